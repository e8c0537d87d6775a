// Framework-style messages on standard error: "Error in <location>: text".
#include "TError.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// Formats printf-style messages and writes them to standard error. The four public functions
// differ only in the level and label they hand to Report, which drops a message whose level is
// below this threshold; a level equal to it is still printed. Each wrapper starts and ends its own
// argument list, so Report may walk it just once.
Int_t gErrorIgnoreLevel = kUnset;

namespace {

/// Writes one message line when its level is not ignored.
void Report(Int_t level, const char *kind, const char *location, const char *fmt, va_list ap)
{
   if (level < gErrorIgnoreLevel) return;
   // Longer text is cut to 2047 characters plus the terminator.
   char buf[2048];
   std::vsnprintf(buf, sizeof(buf), fmt ? fmt : "", ap);
   if (location && *location)
      std::fprintf(stderr, "%s in <%s>: %s\n", kind, location, buf);
   else
      std::fprintf(stderr, "%s: %s\n", kind, buf);
   std::fflush(stderr);
}

} // namespace

void Info(const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   Report(kInfo, "Info", location, fmt, ap);
   va_end(ap);
}

void Warning(const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   Report(kWarning, "Warning", location, fmt, ap);
   va_end(ap);
}

void Error(const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   Report(kError, "Error", location, fmt, ap);
   va_end(ap);
}

void SysError(const char *location, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   Report(kSysError, "SysError", location, fmt, ap);
   va_end(ap);
}
