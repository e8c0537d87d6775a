// rootlite's stand-in for the interpreter: command texts registered by a
// library's dictionary registration are what gROOT->ProcessLine can run.
#ifndef ROOTLITE_RootliteInterpreter
#define ROOTLITE_RootliteInterpreter

#include "RtypesCore.h"
#include "TString.h"
#include <functional>
#include <vector>

namespace rootlite {

// A callable reached by the qualified function name of a command text
// ("ns::Func" for "ns::Func(args);"); it gets the argument texts, trimmed.
using Command = std::function<Long_t(const std::vector<TString> &args)>;

void RegisterCommand(const char *qualifiedName, Command command);
Bool_t IsCommandRegistered(const char *qualifiedName);

// Runs one command text of the form "Name(arg, ...);" (a trailing ';' and
// white space are optional). Returns kFALSE when the text is not a call of a
// registered command; result receives what the command returned.
Bool_t RunCommand(const char *line, Long_t &result);

// Parses a pointer argument written as "0x1234" or "(T*)0x1234".
void *ParsePointer(const TString &arg);

} // namespace rootlite

#endif
