// Progress of the program's long steps, on a terminal only: silent when
// standard error is not a terminal and in CI, as the tools' progress lines.
#ifndef TOVALIN_APP_PROGRESS_H
#define TOVALIN_APP_PROGRESS_H

#include <chrono>
#include <string>

namespace TovalinApp {

/// While it lives, the library's passes over the curve file (Normalize's,
/// and the rebuilding of "rcurve") show how far they are, just after what
/// the library has written on the line ("Normalizing..."): the share of
/// curves read and the time left. The text is erased at the end of each
/// pass, so the library's "done" follows its own text as it always does.
class CurvePassProgress {
public:
   CurvePassProgress();
   ~CurvePassProgress();
   CurvePassProgress(const CurvePassProgress &) = delete;
   CurvePassProgress &operator=(const CurvePassProgress &) = delete;
};

/// One step of the program: "tovalin: WHAT..." on standard error while it
/// runs, erased when it ends, so the program's own lines read as before.
class StepLine {
   bool fOn;

public:
   explicit StepLine(const std::string &what);
   ~StepLine();
   StepLine(const StepLine &) = delete;
   StepLine &operator=(const StepLine &) = delete;
};

} // namespace TovalinApp

#endif
