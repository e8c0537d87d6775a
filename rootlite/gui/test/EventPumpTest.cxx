// The event pump: real pointer events (XTest) reach the canvas under the
// pointer with canvas pixel coordinates, run its exec hook once per served
// event, and queued motion of one window is served at its latest position.
#include "XvfbServer.h"

#include "../src/TX11EventPump.h"

#include "RootliteInterpreter.h"
#include "TCanvas.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TSystem.h"
#include "TVirtualPad.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One hook run as the current pad reported it. All four fields take part in the comparison, so an
// expected list pins down event code, position, pad and, through the vector, the order.
struct Served {
   int fEvent, fX, fY;
   std::string fPad;
   bool operator==(const Served &o) const { return fEvent == o.fEvent && fX == o.fX && fY == o.fY && fPad == o.fPad; }
};

// GoogleTest finds this by argument-dependent lookup when it prints a mismatch, so it has to stay
// in the namespace of Served.
std::ostream &operator<<(std::ostream &os, const Served &s)
{
   return os << "{" << s.fEvent << ", " << s.fX << ", " << s.fY << ", " << s.fPad << "}";
}

// Filled by the hooks and read by the tests; it is cleared after the setup's own events and before
// each step.
std::vector<Served> gServed;

/// Exec hook body: records what the current pad says about the event.
Long_t Record(const std::vector<TString> &)
{
   gServed.push_back({gPad->GetEvent(), gPad->GetEventX(), gPad->GetEventY(), gPad->GetName()});
   return 0;
}

/// Exec hook body: records the event, then deletes the canvas "cpb".
Long_t DeleteOther(const std::vector<TString> &args)
{
   // Recorded first, so the event that triggers the deletion still shows up in the expectation.
   Record(args);
   // The hook runs again for the next event of "cpa"; FindObject then returns null and the delete
   // does nothing.
   delete gROOT->GetListOfCanvases()->FindObject("cpb");
   return 0;
}

// A press or release has no target of its own: it lands wherever the last move left the pointer.
struct Action {
   enum EKind { kMove, kPress, kRelease } fKind;
   int fCanvas; // 0: "cpa", 1: "cpb" (moves only)
   int fX, fY;
};

struct Step {
   const char *fName;
   std::vector<Action> fActions;
   std::vector<Served> fExpect;
};

/// Two canvases side by side, each recording its served events.
class PumpTest : public ::testing::Test {
protected:
   void SetUp() override
   {
      if (!guitest::TestDisplay()) GTEST_SKIP() << "Xvfb is not available";
      rootlite::RegisterCommand("guitest::Record", &Record);
      rootlite::RegisterCommand("guitest::DeleteOther", &DeleteOther);
      // The first window spans x 100 to about 500 and the second starts at 600, so they do not
      // overlap and a move reaches the intended one.
      fA = new TCanvas("cpa", "pump a", 100, 100, 400, 328);
      fB = new TCanvas("cpb", "pump b", 600, 100, 400, 328);
      // Only "cpb" gets its hook here; each test gives "cpa" the hook it needs.
      fB->AddExec("record", "guitest::Record()");
      // Serves what creating the windows queued, so that it does not mix with the events a test
      // sends.
      gSystem->ProcessEvents();
      fWindows[0] = guitest::FindWindow("pump a");
      fWindows[1] = guitest::FindWindow("pump b");
      ASSERT_NE(fWindows[0], 0u);
      ASSERT_NE(fWindows[1], 0u);
      gServed.clear();
   }
   void TearDown() override
   {
      // Looked up by name rather than through fA and fB, because a hook may already have deleted a
      // canvas and left the pointer dangling. This also covers a skipped setup, where neither
      // canvas exists.
      delete gROOT->GetListOfCanvases()->FindObject("cpa");
      delete gROOT->GetListOfCanvases()->FindObject("cpb");
   }
   void Perform(const Action &a)
   {
      if (a.fKind == Action::kMove)
         guitest::MovePointer(fWindows[a.fCanvas], a.fX, a.fY);
      else
         guitest::Button(1, a.fKind == Action::kPress);
   }

   TCanvas *fA = nullptr;
   TCanvas *fB = nullptr;
   Window fWindows[2] = {0, 0};
};

/// Pointer motion to a pixel of canvas 0 ("cpa") or 1 ("cpb").
Action Move(int canvas, int x, int y)
{
   return {Action::kMove, canvas, x, y};
}

const Action kPress = {Action::kPress, 0, 0, 0};
const Action kRelease = {Action::kRelease, 0, 0, 0};

// The steps depend on their order, since pointer position and selected canvas carry over. The
// click expects 90,100 because the first step ended there, and the fourth step has no kMouseEnter
// for "cpa" because it is still selected.
TEST_F(PumpTest, EventsReachTheCanvasUnderThePointer)
{
   fA->AddExec("record", "guitest::Record()");
   const Step steps[] = {
      // The first motion selects the canvas: TCanvas::EnterLeave runs the
      // hook with kMouseEnter before the motion's own run.
      {"motion run served once, at its end",
       {Move(0, 50, 60), Move(0, 70, 80), Move(0, 90, 100)},
       {{kMouseEnter, 90, 100, "cpa"}, {kMouseMotion, 90, 100, "cpa"}}},
      {"click", {kPress, kRelease}, {{kButton1Down, 90, 100, "cpa"}, {kButton1Up, 90, 100, "cpa"}}},
      {"drag",
       {kPress, Move(0, 120, 130), kRelease},
       {{kButton1Down, 90, 100, "cpa"}, {kButton1Motion, 120, 130, "cpa"}, {kButton1Up, 120, 130, "cpa"}}},
      {"runs of two windows stay apart",
       {Move(0, 10, 20), Move(1, 30, 40), Move(1, 35, 45)},
       {{kMouseMotion, 10, 20, "cpa"}, {kMouseEnter, 35, 45, "cpb"}, {kMouseMotion, 35, 45, "cpb"}}},
      {"nothing queued, nothing served", {}, {}},
   };
   for (const Step &step : steps) {
      SCOPED_TRACE(step.fName);
      gServed.clear();
      // Everything is sent before the one ProcessEvents call, so that motions wait in the queue
      // together. Serving after each move would record 50,60 and 70,80 too.
      for (const Action &a : step.fActions) Perform(a);
      EXPECT_FALSE(gSystem->ProcessEvents());
      EXPECT_EQ(gServed, step.fExpect);
   }
}

// Both moves over "cpb" are already queued when the hook deletes it. Dispatch then finds no canvas
// for their window and drops them, so no "cpb" entry appears although that canvas records its
// events.
TEST_F(PumpTest, EventsOfACanvasDeletedByAHookAreDropped)
{
   fA->AddExec("delete", "guitest::DeleteOther()");
   Perform(Move(0, 10, 10));
   Perform(Move(1, 20, 20));
   Perform(Move(1, 30, 30));
   gSystem->ProcessEvents();
   const std::vector<Served> expect = {{kMouseEnter, 10, 10, "cpa"}, {kMouseMotion, 10, 10, "cpa"}};
   EXPECT_EQ(gServed, expect);
   EXPECT_EQ(gROOT->GetListOfCanvases()->FindObject("cpb"), nullptr);
   guitest::Settle();
   EXPECT_EQ(guitest::FindWindow("pump b"), 0u);
}

// Got and expected code side by side; fGot is computed when the table is initialised, which needs
// no display because the mapping functions look only at their argument.
struct CodeCase {
   const char *fName;
   EEventType fGot, fExpect;
};

// Shift sets no button bit, so it stays plain motion. Button 8 and the wheel release give
// kNoEvent, which Dispatch does not pass on; one wheel step thus counts once, at its press.
const CodeCase kCodeCases[] = {
   {"motion", TX11EventPump::MotionCode(0), kMouseMotion},
   {"motion with shift only", TX11EventPump::MotionCode(ShiftMask), kMouseMotion},
   {"motion, button 1 held", TX11EventPump::MotionCode(Button1Mask), kButton1Motion},
   {"motion, button 2 held", TX11EventPump::MotionCode(Button2Mask), kButton2Motion},
   {"motion, button 3 held", TX11EventPump::MotionCode(Button3Mask), kButton3Motion},
   {"press 1", TX11EventPump::PressCode(Button1), kButton1Down},
   {"press 2", TX11EventPump::PressCode(Button2), kButton2Down},
   {"press 3", TX11EventPump::PressCode(Button3), kButton3Down},
   {"wheel up", TX11EventPump::PressCode(Button4), kWheelUp},
   {"wheel down", TX11EventPump::PressCode(Button5), kWheelDown},
   {"press 8", TX11EventPump::PressCode(8), kNoEvent},
   {"release 1", TX11EventPump::ReleaseCode(Button1), kButton1Up},
   {"release 2", TX11EventPump::ReleaseCode(Button2), kButton2Up},
   {"release 3", TX11EventPump::ReleaseCode(Button3), kButton3Up},
   {"wheel release", TX11EventPump::ReleaseCode(Button4), kNoEvent},
};

TEST(PumpCodes, XEventsMapToTheFrameworksCodes)
{
   for (const CodeCase &c : kCodeCases) EXPECT_EQ(c.fGot, c.fExpect) << c.fName;
}

} // namespace
