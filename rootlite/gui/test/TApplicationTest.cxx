// TApplication: options taken off the command line, one instance only, and
// Run serving windows until Terminate or until no window is left.
#include "XvfbServer.h"

#include "RootliteInterpreter.h"
#include "TApplication.h"
#include "TCanvas.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// fArgs is the command line before the constructor runs, fKept what must be left of it, in the
// same order.
struct OptionsCase {
   const char *fName;
   std::vector<std::string> fArgs;
   std::vector<std::string> fKept;
   bool fBatch;
};

// In "mixed", -l, -b and -q are taken out, so argc drops from 6 to 3 and "12" stays as an ordinary
// argument. The last case keeps -z but removes -n.
const OptionsCase kOptionsCases[] = {
   {"none", {"inspect"}, {"inspect"}, false},
   {"batch", {"inspect", "-b"}, {"inspect"}, true},
   {"mixed", {"inspect", "-l", "scan.root", "-b", "-q", "12"}, {"inspect", "scan.root", "12"}, true},
   {"unknown kept", {"inspect", "-z", "-n"}, {"inspect", "-z"}, false},
};

TEST(Application, TakesTheFrameworksOptionsOffArgv)
{
   for (const OptionsCase &c : kOptionsCases) {
      SCOPED_TRACE(c.fName);
      // Owns the writable characters that argv points to, so it must not be resized once the
      // pointers are taken and must outlive the application.
      std::vector<std::string> storage = c.fArgs;
      std::vector<char *> argv;
      for (std::string &s : storage) argv.push_back(&s[0]);
      argv.push_back(nullptr);
      Int_t argc = (Int_t)c.fArgs.size();
      // Batch mode is global: without this reset the "unknown kept" case would start with the
      // value "mixed" left behind.
      gROOT->SetBatch(kFALSE);
      {
         TApplication app("guitest", &argc, argv.data());
         EXPECT_EQ(gApplication, &app);
         // Fatal on purpose, as the loop below indexes fKept up to argc.
         ASSERT_EQ(argc, (Int_t)c.fKept.size());
         EXPECT_EQ(app.Argc(), argc);
         for (Int_t i = 0; i < argc; ++i) EXPECT_EQ(std::string(app.Argv(i)), c.fKept[i]);
         // The terminating null has to move down with the kept arguments.
         EXPECT_EQ(argv[argc], nullptr);
         EXPECT_EQ(gROOT->IsBatch(), c.fBatch);
      }
      // Leaving the block destroyed the application; the next case can only construct its own if
      // the global pointer was cleared.
      EXPECT_EQ(gApplication, nullptr);
   }
   gROOT->SetBatch(kFALSE);
}

// The rejected instance becomes a zombie and leaves gApplication on the first. Asking for an
// argument when none were given yields null without a message.
TEST(Application, OnlyOneInstance)
{
   TApplication first("first", nullptr, nullptr);
   testing::internal::CaptureStderr();
   TApplication second("second", nullptr, nullptr);
   EXPECT_EQ(testing::internal::GetCapturedStderr(),
             "Error in <TApplication::TApplication>: only one instance of TApplication allowed\n");
   EXPECT_TRUE(second.IsZombie());
   EXPECT_EQ(gApplication, &first);
   testing::internal::CaptureStderr();
   EXPECT_EQ(first.Argv(0), nullptr);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// kTRUE makes Run come back to the caller instead of ending the process; with no window open there
// is nothing to wait for.
TEST(Application, RunReturnsAtOnceWithoutWindows)
{
   TApplication app("guitest", nullptr, nullptr);
   app.Run(kTRUE);
   EXPECT_FALSE(app.IsRunning());
}

// The last window closing ends Run, whether the window manager asks the
// window to close or another program destroys it (DestroyNotify); the
// canvas is then closed as TCanvas::Close does and its object stays valid.
TEST(Application, RunReturnsWhenTheLastWindowIsClosed)
{
   REQUIRE_TEST_DISPLAY();
   for (bool destroyed : {false, true}) {
      SCOPED_TRACE(destroyed ? "destroyed from outside" : "close request");
      TApplication app("guitest", nullptr, nullptr);
      TCanvas *canvas = new TCanvas("crun", "closed while running", 100, 100, 300, 228);
      guitest::Settle();
      Window window = guitest::FindWindow("closed while running");
      ASSERT_NE(window, 0u);
      if (destroyed) {
         // Leads the pump to DestroyNotify, where the window is forgotten before the canvas is
         // closed; the other branch goes through the client message.
         XDestroyWindow(guitest::TestDisplay(), window);
         guitest::Sync();
      } else {
         guitest::SendDeleteRequest(window);
      }
      // The capture spans Run and the later Update, so an X error from touching the vanished
      // window would show up as a line here.
      testing::internal::CaptureStderr();
      app.Run(kTRUE);
      canvas->Update();
      guitest::Settle();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(gROOT->GetListOfCanvases()->FindObject("crun"), nullptr);
      EXPECT_EQ(guitest::FindWindow("closed while running"), 0u);
      EXPECT_STREQ(canvas->GetName(), "crun");
      // Closing did not free the object, so the test still owns it.
      delete canvas;
   }
}

/// Exec hook body: ends the application's event loop.
Long_t Quit(const std::vector<TString> &)
{
   gApplication->Terminate(0);
   return 0;
}

TEST(Application, TerminateFromAHookEndsRun)
{
   REQUIRE_TEST_DISPLAY();
   rootlite::RegisterCommand("guitest::Quit", &Quit);
   TApplication app("guitest", nullptr, nullptr);
   TCanvas canvas("cquit", "quit from a hook", 100, 100, 300, 228);
   canvas.AddExec("quit", "guitest::Quit()");
   guitest::Settle();
   Window window = guitest::FindWindow("quit from a hook");
   ASSERT_NE(window, 0u);
   // Queued before Run starts, so the hook fires from inside the event loop.
   guitest::MovePointer(window, 30, 30);
   app.Run(kTRUE);
   EXPECT_FALSE(app.IsRunning());
   // The window is still open, which shows that Terminate ended Run and not the closing of the
   // last window.
   EXPECT_NE(guitest::FindWindow("quit from a hook"), 0u);
}

/// Runs an application that is not to return: the process ends with the status.
void RunAndExit(Int_t status)
{
   // Status 0 relies on Run ending by itself for lack of windows; another status is handed to
   // Terminate first. If the function returned, EXPECT_EXIT would fail.
   TApplication app("guitest", nullptr, nullptr);
   if (status != 0) app.Terminate(status);
   app.Run();
}

TEST(Application, WithoutReturnTheProcessExitsWithTheStatus)
{
   // This style starts the test program anew for the child process instead of continuing from a
   // fork of the current state.
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(RunAndExit(0), ::testing::ExitedWithCode(0), "");
   EXPECT_EXIT(RunAndExit(7), ::testing::ExitedWithCode(7), "");
}

} // namespace
