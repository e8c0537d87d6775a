#include "TExec.h"

#include "TROOT.h"

#include <cstring>

TExec::TExec() {}

/// A hook named name whose command text is stored as the title.
TExec::TExec(const char *name, const char *command) : TNamed(name, command) {}

TExec::TExec(const TExec &e) : TNamed(e) {}

TExec::~TExec() {}

/// A copy of the hook, renamed when newname is given.
TObject *TExec::Clone(const char *newname) const
{
   TExec *copy = new TExec(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// Runs the given command if longer than one character, else the title,
/// else the name when it looks like a call, else the macro "<name>.C". The
/// text is copied first: the command may delete this hook.
void TExec::Exec(const char *command)
{
   TString line;
   if (command && std::strlen(command) > 1)
      line = command;
   else if (fTitle.Length() > 0)
      line = fTitle;
   else if (std::strchr(GetName(), '(') || std::strchr(GetName(), '.'))
      line = fName;
   else
      line = TString::Format(".x %s.C", GetName());
   gROOT->ProcessLine(line);
}

/// Painting a hook runs it.
void TExec::Paint(Option_t *)
{
   Exec();
}
