// Error reporting in the framework's style: "Error in <location>: message".
#ifndef ROOTLITE_TError
#define ROOTLITE_TError

#include "RtypesCore.h"

const Int_t kUnset = -1;
const Int_t kPrint = 0;
const Int_t kInfo = 1000;
const Int_t kWarning = 2000;
const Int_t kError = 3000;
const Int_t kBreak = 4000;
const Int_t kSysError = 5000;
const Int_t kFatal = 6000;

// Messages below this level are not written.
extern Int_t gErrorIgnoreLevel;

void Info(const char *location, const char *fmt, ...);
void Warning(const char *location, const char *fmt, ...);
void Error(const char *location, const char *fmt, ...);
void SysError(const char *location, const char *fmt, ...);

#endif
