// TNamed: name and title.
#include "TNamed.h"

#include "TBuffer.h"
#include "TClass.h"

#include <cstdio>
#include <functional>
#include <string>

// Gives an object a name and a title and carries both through copying, printing and hashing.
// Copies go through TObject first, so the base part follows its own rules for the status bits.
TNamed::TNamed(const TNamed &named) : TObject(named), fName(named.fName), fTitle(named.fTitle) {}

TNamed &TNamed::operator=(const TNamed &rhs)
{
   if (this != &rhs) {
      TObject::operator=(rhs);
      fName = rhs.fName;
      fTitle = rhs.fTitle;
   }
   return *this;
}

TNamed::~TNamed() {}

TObject *TNamed::Clone(const char *newname) const
{
   TNamed *named = new TNamed(*this);
   // A null or empty newname keeps the copied name.
   if (newname && *newname) named->SetName(newname);
   return named;
}

void TNamed::Copy(TObject &obj) const
{
   TObject::Copy(obj);
   // A target that is not a TNamed receives just the TObject part.
   if (TNamed *named = dynamic_cast<TNamed *>(&obj)) {
      named->fName = fName;
      named->fTitle = fTitle;
   }
}

void TNamed::SetName(const char *name)
{
   fName = name;
}

void TNamed::SetNameTitle(const char *name, const char *title)
{
   fName = name;
   fTitle = title;
}

void TNamed::SetTitle(const char *title)
{
   fTitle = title;
}

void TNamed::Print(Option_t *) const
{
   std::printf("OBJ: %s\t%s\t%s\n", ClassName(), GetName(), GetTitle());
}

void TNamed::ls(Option_t *) const
{
   std::printf("OBJ: %s\t%s\t%s\n", ClassName(), GetName(), GetTitle());
}

ULong_t TNamed::Hash() const
{
   // The hash depends on the name alone, so renaming an object changes it.
   return std::hash<std::string>()(fName.String());
}

/// ROOT's TNamed record (version 1): byte count, TObject, fName, fTitle.
void TNamed::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      UInt_t start = 0, count = 0;
      b.ReadVersion(&start, &count);
      TObject::Streamer(b);
      b.ReadTString(fName);
      b.ReadTString(fTitle);
      b.CheckByteCount(start, count, "TNamed");
      return;
   }
   UInt_t pos = b.WriteVersion(TClass::GetClass("TNamed"), kTRUE);
   TObject::Streamer(b);
   b.WriteTString(fName);
   b.WriteTString(fTitle);
   b.SetByteCount(pos, kTRUE);
}
