// The application object and its event loop.
#include "TApplication.h"

#include "TError.h"
#include "TROOT.h"
#include "TSystem.h"

#ifndef ROOTLITE_NO_X11
#include "TX11CanvasImp.h"
#include "TX11Connection.h"
#endif

#include <cstdlib>
#include <cstring>

TApplication *gApplication = nullptr;

namespace {

// How long Run sleeps on the X connection between two drains of the queue.
const Int_t kWaitMilliSec = 20;

// Options the framework takes off the command line; only "-b" acts here.
const char *const kKnownOptions[] = {"-b", "-n", "-l", "-q", "-x", "-splash"};

/// Whether an argument is one of the framework's own options.
Bool_t IsKnownOption(const char *arg)
{
   for (const char *option : kKnownOptions)
      if (std::strcmp(arg, option) == 0) return kTRUE;
   return kFALSE;
}

/// Number of canvas windows still open (none without X11).
Int_t OpenWindows()
{
#ifdef ROOTLITE_NO_X11
   return 0;
#else
   return TX11CanvasImp::GetNumberOfWindows();
#endif
}

/// Sleeps until the window system has something or the wait is over.
void WaitForEvents()
{
#ifndef ROOTLITE_NO_X11
   TX11Connection::WaitForEvents(kWaitMilliSec);
#endif
}

} // namespace

/// Makes the one application object and takes the framework's options off argv.
TApplication::TApplication(const char *appClassName, Int_t *argc, char **argv, void *options, Int_t numOptions)
   : fAppName(appClassName), fArgc(0), fArgv(nullptr), fReturnFromRun(kFALSE), fRunning(kFALSE),
     fTerminated(kFALSE), fExitStatus(0)
{
   if (gApplication) {
      Error("TApplication", "only one instance of TApplication allowed");
      MakeZombie();
      return;
   }
   gApplication = this;
   GetOptions(argc, argv);
   if (argc && argv) {
      fArgc = *argc;
      fArgv = argv;
   }
}

/// Leaves gApplication null when this was the application.
TApplication::~TApplication()
{
   if (gApplication == this) gApplication = nullptr;
}

/// Removes the framework's options from argv (keeping argv[0]); "-b" sets batch mode.
void TApplication::GetOptions(Int_t *argc, char **argv)
{
   if (!argc || !argv || *argc <= 0) return;
   Int_t kept = 1;
   for (Int_t i = 1; i < *argc; ++i) {
      if (!argv[i]) continue;
      if (!IsKnownOption(argv[i])) {
         argv[kept++] = argv[i];
         continue;
      }
      if (std::strcmp(argv[i], "-b") == 0) gROOT->SetBatch(kTRUE);
   }
   for (Int_t i = kept; i < *argc; ++i) argv[i] = nullptr;
   *argc = kept;
}

/// The argument of that index, or null with an error line when out of range.
char *TApplication::Argv(Int_t index) const
{
   if (!fArgv) return nullptr;
   if (index < 0 || index >= fArgc) {
      Error("Argv", "index (%d) out of range [0, %d)", index, fArgc);
      return nullptr;
   }
   return fArgv[index];
}

/// Whether Run goes on: not terminated and some canvas window still open.
Bool_t TApplication::KeepRunning() const
{
   return !fTerminated && OpenWindows() > 0;
}

/// Serves window events until Terminate or until no canvas window is open;
/// then returns when retrn is true and exits with the status otherwise.
void TApplication::Run(Bool_t retrn)
{
   fReturnFromRun = retrn;
   fTerminated = kFALSE;
   fRunning = kTRUE;
   while (KeepRunning()) {
      gSystem->ProcessEvents();
      if (KeepRunning()) WaitForEvents();
   }
   fRunning = kFALSE;
   if (!retrn) std::exit(fExitStatus);
}

/// Ends Run when it is to return; otherwise exits the process with status.
void TApplication::Terminate(Int_t status)
{
   fExitStatus = status;
   if (fReturnFromRun) {
      fTerminated = kTRUE;
      return;
   }
   std::exit(status);
}
