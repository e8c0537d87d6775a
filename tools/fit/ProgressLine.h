// A progress line on the terminal for long work: done and total, rate and
// time left, rewritten in place on standard error. Silent when standard
// error is not a terminal, in CI (CI set to anything but "false" or "0") and
// when asked to be quiet.
#ifndef TOVALIN_TOOLS_PROGRESSLINE_H
#define TOVALIN_TOOLS_PROGRESSLINE_H

#include "RtypesCore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace TovalinTools {

/// Whether a progress line belongs on this terminal.
inline bool ProgressWanted(bool quiet)
{
   if (quiet || !isatty(fileno(stderr))) return false;
   const char *ci = std::getenv("CI");
   return !(ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0);
}

/// The text of one progress line, e.g.
/// "fitting: 12288 / 262144 curves (4.7%), 41250 /s, 6 s left".
inline std::string ProgressText(const char *what, const char *unit, Long64_t done, Long64_t total, double seconds)
{
   char line[160];
   double rate = seconds > 0 ? done / seconds : 0;
   double pct = total > 0 ? 100.0 * done / total : 100;
   if (done >= total)
      std::snprintf(line, sizeof(line), "%s: %lld %s in %.1f s, %.0f /s", what, (long long)done, unit, seconds, rate);
   else if (rate > 0)
      std::snprintf(line, sizeof(line), "%s: %lld / %lld %s (%.1f%%), %.0f /s, %.0f s left", what, (long long)done,
                    (long long)total, unit, pct, rate, (total - done) / rate);
   else
      std::snprintf(line, sizeof(line), "%s: %lld / %lld %s", what, (long long)done, (long long)total, unit);
   return line;
}

/// Receives (done, total) now and then; draws the line when wanted.
class ProgressLine {
   const char *fWhat, *fUnit;
   bool fOn;
   mutable bool fOpen = false; // a line is drawn and not yet ended
   std::chrono::steady_clock::time_point fStart = std::chrono::steady_clock::now();

public:
   ProgressLine(const char *what, const char *unit, bool quiet) : fWhat(what), fUnit(unit), fOn(ProgressWanted(quiet)) {}
   ProgressLine(const ProgressLine &) = delete;
   ProgressLine &operator=(const ProgressLine &) = delete;
   /// Ends a line that the work left unfinished, so what follows starts afresh.
   ~ProgressLine()
   {
      if (fOpen) std::fputc('\n', stderr);
   }
   void operator()(Long64_t done, Long64_t total) const
   {
      if (!fOn) return;
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count();
      std::fprintf(stderr, "\r%s\033[K%s", ProgressText(fWhat, fUnit, done, total, s).c_str(), done >= total ? "\n" : "");
      std::fflush(stderr);
      fOpen = done < total;
   }
};

} // namespace TovalinTools

#endif
