// Progress of the program's long steps on a terminal.
#include "Progress.h"

#include "../../src/inspector/Progress.h"
#include "../../tools/fit/ProgressLine.h"

#include <cstdio>
#include <iostream>

namespace TovalinApp {

namespace {

const auto kPeriod = std::chrono::milliseconds(250);

// The pass shown: when it started and when its text was last written.
std::chrono::steady_clock::time_point gStart, gShown;

/// Writes the pass's share and time left after the cursor, and puts the
/// cursor back (the terminal's save and restore), or erases the text at
/// the end of the pass.
void ShowPass(Long64_t done, Long64_t total)
{
   const auto now = std::chrono::steady_clock::now();
   if (done <= 0) gStart = gShown = now;
   if (done >= total) {
      std::fputs("\033[K", stderr);
      std::fflush(stderr);
      return;
   }
   if (now - gShown < kPeriod) return;
   gShown = now;
   const double seconds = std::chrono::duration<double>(now - gStart).count();
   const double left = done > 0 ? seconds * (total - done) / done : 0;
   std::fprintf(stderr, "\0337 %.0f%%, %.0f s left\033[K\0338", 100.0 * done / total, left);
   std::fflush(stderr);
}

} // namespace

CurvePassProgress::CurvePassProgress()
{
   if (TovalinTools::ProgressWanted(false)) TovalinProgress::SetCallback(&ShowPass);
}

CurvePassProgress::~CurvePassProgress()
{
   TovalinProgress::SetCallback(nullptr);
}

StepLine::StepLine(const std::string &what) : fOn(TovalinTools::ProgressWanted(false))
{
   if (!fOn) return;
   std::cout.flush();
   std::fprintf(stderr, "tovalin: %s...", what.c_str());
   std::fflush(stderr);
}

StepLine::~StepLine()
{
   if (!fOn) return;
   std::fputs("\r\033[K", stderr);
   std::fflush(stderr);
}

} // namespace TovalinApp
