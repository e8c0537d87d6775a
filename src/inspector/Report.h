// Report: the one-line messages the inspector writes on failure. Method
// errors read "tovalin::<Method> error - <text>"; the constructor and the
// scan-log reader write their own fixed prefixes through ReportLine.
#ifndef TOVALIN_REPORT_H
#define TOVALIN_REPORT_H

#include <cstdarg>
#include <cstdio>
#include <string>

namespace TovalinReport {

/// Formats a printf-style text into a string.
inline std::string FormatText(const char *fmt, va_list ap)
{
   va_list copy;
   va_copy(copy, ap);
   const int n = std::vsnprintf(nullptr, 0, fmt, copy);
   va_end(copy);
   if (n <= 0)
      return std::string();
   std::string text(static_cast<size_t>(n) + 1, '\0');
   std::vsnprintf(&text[0], text.size(), fmt, ap);
   text.resize(static_cast<size_t>(n));
   return text;
}

/// Writes "tovalin::<method> <kind> - <text>" and a line end to standard error.
inline void ReportMethodLine(const char *kind, const char *method, const char *fmt, va_list ap)
{
   const std::string text = FormatText(fmt, ap);
   std::fprintf(stderr, "tovalin::%s %s - %s\n", method, kind, text.c_str());
}

/// Writes "tovalin::<method> error - <text>": the call failed.
inline void ReportError(const char *method, const char *fmt, ...)
#if defined(__GNUC__)
   __attribute__((format(printf, 2, 3)))
#endif
   ;

inline void ReportError(const char *method, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   ReportMethodLine("error", method, fmt, ap);
   va_end(ap);
}

/// Writes "tovalin::<method> warning - <text>": the call went through, with
/// something the user should know.
inline void ReportWarning(const char *method, const char *fmt, ...)
#if defined(__GNUC__)
   __attribute__((format(printf, 2, 3)))
#endif
   ;

inline void ReportWarning(const char *method, const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   ReportMethodLine("warning", method, fmt, ap);
   va_end(ap);
}

/// Writes one formatted line, without the class prefix, to standard error.
inline void ReportLine(const char *fmt, ...)
#if defined(__GNUC__)
   __attribute__((format(printf, 1, 2)))
#endif
   ;

inline void ReportLine(const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   const std::string text = FormatText(fmt, ap);
   va_end(ap);
   std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace TovalinReport

#endif
