// Input events on canvases: what the cursor selects, the event state seen
// by exec hooks, which events run hooks, and hooks that change the lists.
#include "GpadTestHelpers.h"

#include "RootliteInterpreter.h"
#include "TExec.h"
#include "TAxis.h"
#include "TFrame.h"
#include "TList.h"
#include "TPaletteAxis.h"
#include "TPaveText.h"

#include <functional>

using namespace gpadtest;

namespace {

// What the hook "gpadtest::Record();" saw on each run.
struct Seen {
   // Record fills this struct by position from a braced list, so the order of these fields must
   // match the order of the getters there.
   Int_t event, px, py;
   // Kept as bare pointers and compared by address only. A hook may delete the canvas it ran on,
   // so these must not be dereferenced after the event.
   TObject *selected;
   TVirtualPad *pad;
};
// One entry per hook run, in the order the hooks ran. Tests that send several events clear it just
// before the one they measure, so that the size is the number of runs of that event.
std::vector<Seen> gSeen;
// Extra work for the hook to do after it has recorded. It may capture locals of a test by
// reference, so it must not outlive the test; an empty function means record only.
std::function<void()> gHookAction;

/// Registers the commands the hooks of these tests run.
void RegisterHooks()
{
   // The state is read through gPad, so a run also shows which pad was current for the hook.
   // Recording comes before the action because the action may delete that pad, and so that
   // gSeen.size() already counts the current run when the action looks at it.
   rootlite::RegisterCommand("gpadtest::Record", [](const std::vector<TString> &) -> Long_t {
      gSeen.push_back({gPad->GetEvent(), gPad->GetEventX(), gPad->GetEventY(), gPad->GetSelected(), gPad});
      if (gHookAction) gHookAction();
      return 0;
   });
}

// Each test starts with one painted canvas, "c2", which shows a colour map, and with the Record
// command registered but no hook attached. Tests call AddExec themselves, which lets them settle
// the selection first.
class Events : public PadTest {
protected:
   TCanvas *fCanvas = 0;
   TH2D *fMap = 0;
   void SetUp() override
   {
      // The base class must go first: it deletes leftover canvases and sets the palette and
      // contour count that the painting below uses.
      PadTest::SetUp();
      RegisterHooks();
      gSeen.clear();
      gHookAction = nullptr;
      // Margins are fractions of the pad: 50/940 and 90/940 leave 800/940 of the width to the
      // frame, and 0.1 at top and bottom leave 0.8 of the height. The wide right margin holds the
      // colour scale.
      fCanvas = MakeImageCanvas("c2", 940, 500, 50 / 940., 90 / 940., 0.1, 0.1);
      fMap = MakeMap("hmu", 100, 50, 0.35, 0.175);
      fMap->GetZaxis()->SetTitle("#mu^{}rad");
      fMap->Draw("colz");
      // Draw only puts the map in the canvas's list. Painting creates the palette and the title
      // and sets the axis ranges, so the pixel conversions in the tests depend on this call.
      fCanvas->Update();
   }
   void TearDown() override
   {
      // Cleared before the canvases go, so that no late hook run can reach captured locals of the
      // finished test.
      gHookAction = nullptr;
      PadTest::TearDown();
      // MakeMap detaches the map from any directory, so the fixture owns it. It is deleted after
      // the canvases that show it; a test that deletes it earlier must set fMap to 0, which makes
      // this a no-op.
      delete fMap;
   }
   // The pixel at the centre of a pave.
   void PaveCentre(TPave *pave, Int_t &px, Int_t &py)
   {
      // NDC values are fractions of the pad, so the midpoint converts directly: edges at 0.2 and
      // 0.4 give the pixel at 0.3 of the width.
      px = fCanvas->UtoAbsPixel(0.5 * (pave->GetX1NDC() + pave->GetX2NDC()));
      py = fCanvas->VtoAbsPixel(0.5 * (pave->GetY1NDC() + pave->GetY2NDC()));
   }
};

TEST_F(Events, SelectsWhatIsUnderTheCursor)
{
   // The palette hangs on the histogram's function list and the title on the canvas's primitives.
   // The cast gives null both for a missing object and for one of the wrong class, so the
   // assertions below cover both.
   TPaletteAxis *palette = dynamic_cast<TPaletteAxis *>(fMap->GetListOfFunctions()->FindObject("palette"));
   TPaveText *title = dynamic_cast<TPaveText *>(fCanvas->GetListOfPrimitives()->FindObject("title"));
   ASSERT_TRUE(palette);
   ASSERT_TRUE(title);
   Int_t palX, palY, titleX, titleY;
   PaveCentre(palette, palX, palY);
   PaveCentre(title, titleX, titleY);
   struct Case {
      const char *what;
      Int_t px, py;
      const char *className;
      Bool_t isMap;
   };
   // For the corner case, 0.001 of the 0.35 range is about 0.3 % of the frame width, some 2 pixels
   // in a frame of roughly 800, so the frame wins over the map although the cursor is inside a
   // cell.
   const Case cases[] = {
      {"map centre", fCanvas->XtoAbsPixel(0.175), fCanvas->YtoAbsPixel(0.0875), "TH2D", kTRUE},
      {"map corner cell, within 5 px of the frame", fCanvas->XtoAbsPixel(0.001), fCanvas->YtoAbsPixel(0.174), "TFrame",
       kFALSE},
      {"palette", palX, palY, "TPaletteAxis", kFALSE},
      {"title", titleX, titleY, "TPaveText", kFALSE},
      {"left margin", 5, 200, "TCanvas", kFALSE},
      {"below the frame", 400, fCanvas->YtoAbsPixel(0) + 20, "TCanvas", kFALSE},
   };
   for (const Case &k : cases) {
      fCanvas->HandleInput(kMouseMotion, k.px, k.py);
      TObject *sel = fCanvas->GetSelected();
      ASSERT_TRUE(sel) << k.what;
      EXPECT_STREQ(sel->ClassName(), k.className) << k.what;
      EXPECT_EQ(sel->InheritsFrom("TH2"), k.isMap) << k.what;
      // No hook is attached in this test, so these checks show that the canvas stores the event
      // state whether or not anything runs.
      EXPECT_EQ(fCanvas->GetEvent(), kMouseMotion);
      EXPECT_EQ(fCanvas->GetEventX(), k.px);
      EXPECT_EQ(fCanvas->GetEventY(), k.py);
   }
   EXPECT_TRUE(palette->InheritsFrom("TPave"));
   EXPECT_STREQ(title->GetName(), "title");
}

TEST_F(Events, CurveCanvasSelectsFrameOffTheLine)
{
   TCanvas *c1 = new TCanvas("c1", "single-pixel rocking curve", 700, 10, 600, 500);
   TH1D *curve = MakeCurve("hshow", 100, 100);
   curve->Draw("");
   c1->Update();
   // Bin 6 of 100 bins over 0 to 100 spans 5 to 6, so 5.5 is its centre and the cursor lies on the
   // drawn line.
   c1->HandleInput(kMouseMotion, c1->XtoAbsPixel(5.5), c1->YtoAbsPixel(curve->GetBinContent(6)));
   EXPECT_EQ(c1->GetSelected(), curve);
   // The curve is about 100 high at this x and peaks near 1100, so 600 is inside the frame but far
   // from the line.
   c1->HandleInput(kMouseMotion, c1->XtoAbsPixel(5.5), c1->YtoAbsPixel(600));
   EXPECT_STREQ(c1->GetSelected()->ClassName(), "TFrame");
   c1->HandleInput(kMouseMotion, 2, 2);
   EXPECT_EQ(c1->GetSelected(), c1);
   delete curve;
}

// TCanvas::HandleInput: which events run the hooks of the selected object's
// pad. The cursor stays over the map, so the selection never changes; a
// canvas kMouseLeave runs the hooks with the selection cleared meanwhile.
TEST_F(Events, HookRunsOncePerEventWithTheEventState)
{
   const Int_t px = fCanvas->XtoAbsPixel(0.1), py = fCanvas->YtoAbsPixel(0.1);
   // Sent before the hook is added, so the map is already selected. Otherwise the first motion of
   // the table would change the selection and record leave and enter runs as well.
   fCanvas->HandleInput(kMouseMotion, px, py);
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   struct Case {
      EEventType event;
      Bool_t runs;
      TObject *selected;
   };
   TObject *map = fMap;
   const Case cases[] = {{kMouseMotion, kTRUE, map},   {kButton1Down, kTRUE, map},   {kButton1Motion, kTRUE, map},
                         {kButton1Up, kTRUE, map},     {kButton1Double, kTRUE, map}, {kKeyPress, kTRUE, map},
                         {kButton2Up, kTRUE, map},     {kButton3Down, kFALSE, 0},    {kButton3Up, kFALSE, 0},
                         {kWheelUp, kFALSE, 0},        {kWheelDown, kFALSE, 0},      {kMouseEnter, kFALSE, 0},
                         {kMouseLeave, kTRUE, nullptr}, {kButton2Down, kFALSE, 0}};
   for (const Case &k : cases) {
      gSeen.clear();
      fCanvas->HandleInput(k.event, px, py);
      // This must stop the test on a mismatch, since the lines below read gSeen[0]. Rows that
      // expect no run skip those lines, so their selected value is not used.
      ASSERT_EQ(gSeen.size(), k.runs ? 1u : 0u) << "event " << k.event;
      if (!k.runs) continue;
      EXPECT_EQ(gSeen[0].event, k.event);
      EXPECT_EQ(gSeen[0].px, px);
      EXPECT_EQ(gSeen[0].py, py);
      EXPECT_EQ(gSeen[0].selected, k.selected) << "event " << k.event;
      EXPECT_EQ(gSeen[0].pad, fCanvas);
      // For kMouseLeave the hook saw no selection, yet the map is selected again once HandleInput
      // has returned.
      EXPECT_EQ(fCanvas->GetSelected(), fMap) << "event " << k.event;
   }
}

// TCanvas::EnterLeave: when a motion changes the selection, the hooks run
// with kMouseLeave, then kMouseEnter, then the motion's own kMouseMotion, all
// at the motion's position and with the new selection.
TEST_F(Events, ChangedSelectionRunsLeaveEnterThenMotion)
{
   const Int_t mapX = fCanvas->XtoAbsPixel(0.1), mapY = fCanvas->YtoAbsPixel(0.1);
   // Puts the selection on the canvas itself before the hook exists, which is the starting point
   // the first row needs.
   fCanvas->HandleInput(kMouseMotion, 5, 200);
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   struct Case {
      const char *what;
      Int_t px, py;
      std::vector<Int_t> events;
      TObject *selected;
   };
   // The rows depend on their order: each one starts from the selection the previous one left. The
   // second moves 3 pixels within the map and so gives a single motion.
   const Case cases[] = {
      {"margin to map", mapX, mapY, {kMouseLeave, kMouseEnter, kMouseMotion}, fMap},
      {"within the map", mapX + 3, mapY, {kMouseMotion}, fMap},
      {"map to margin", 5, 200, {kMouseLeave, kMouseEnter, kMouseMotion}, fCanvas},
   };
   for (const Case &k : cases) {
      gSeen.clear();
      fCanvas->HandleInput(kMouseMotion, k.px, k.py);
      std::vector<Int_t> events;
      for (const Seen &seen : gSeen) {
         events.push_back(seen.event);
         EXPECT_EQ(seen.px, k.px) << k.what;
         EXPECT_EQ(seen.py, k.py) << k.what;
         EXPECT_EQ(seen.selected, k.selected) << k.what;
      }
      // Comparing the whole list catches a missing, extra or misplaced run at once. Afterwards the
      // canvas must report the motion, not the leave or enter sent on the way.
      EXPECT_EQ(events, k.events) << k.what;
      EXPECT_EQ(fCanvas->GetEvent(), kMouseMotion) << k.what;
   }
}

// THistPainter::DistancetoPrimitive: a map is selected only strictly more
// than 5 pixels inside the frame (the frame is selected nearer its edge);
// the label bands select the axes and the colour scale's right edge the z
// axis.
TEST_F(Events, MapIsSelectedOnlyMoreThanFivePixelsInsideTheFrame)
{
   const Int_t left = fCanvas->XtoAbsPixel(fCanvas->GetUxmin());
   const Int_t right = fCanvas->XtoAbsPixel(fCanvas->GetUxmax());
   // Pixel y grows downwards, so the largest user y gives the top edge and the smaller pixel
   // number.
   const Int_t top = fCanvas->YtoAbsPixel(fCanvas->GetUymax());
   const Int_t bottom = fCanvas->YtoAbsPixel(fCanvas->GetUymin());
   const Int_t midX = (left + right) / 2, midY = (top + bottom) / 2;
   // One twentieth of the full pad width in user units. The colour scale's right edge lies 1.1
   // times this past the frame, or 0.055 of the pad width, which is about 52 pixels out of 940.
   const Double_t xr = 0.05 * (fCanvas->GetX2() - fCanvas->GetX1());
   const Int_t paletteEdge = fCanvas->XtoAbsPixel(fCanvas->GetUxmax() + 1.1 * xr);
   struct Case {
      const char *what;
      Int_t px, py;
      TObject *selected;
   };
   const Case cases[] = {
      {"6 px inside the left edge", left + 6, midY, fMap},
      {"5 px inside the left edge", left + 5, midY, fCanvas->GetFrame()},
      {"6 px inside the right edge", right - 6, midY, fMap},
      {"5 px inside the right edge", right - 5, midY, fCanvas->GetFrame()},
      {"6 px below the top edge", midX, top + 6, fMap},
      {"5 px below the top edge", midX, top + 5, fCanvas->GetFrame()},
      {"y-axis label band", left - 3, midY, fMap->GetYaxis()},
      {"x-axis label band", midX, bottom + 8, fMap->GetXaxis()},
      {"colour scale's right edge", paletteEdge, midY, fMap->GetZaxis()},
   };
   for (const Case &k : cases) {
      fCanvas->HandleInput(kMouseMotion, k.px, k.py);
      EXPECT_EQ(fCanvas->GetSelected(), k.selected) << k.what;
   }
   EXPECT_TRUE(fMap->GetZaxis()->TestBit(TAxis::kPalette));
}

// TCanvas::HandleInput: kButton1Up acts on the selection of the last motion
// or press and does not pick; outside the canvas nothing is picked and the
// canvas stays the current pad.
TEST_F(Events, ReleaseUsesTheLastPickAndOutsideNothingRuns)
{
   fCanvas->AddExec("h", "gpadtest::Record();");
   TCanvas *other = new TCanvas("c1", "c1", 700, 10, 600, 500);
   // Nothing has been picked yet, so the release has no selection to act on: no hook runs and the
   // newer canvas stays current.
   fCanvas->HandleInput(kButton1Up, 300, 200);
   EXPECT_TRUE(gSeen.empty());
   EXPECT_EQ(gPad, other);
   fCanvas->HandleInput(kButton1Down, fCanvas->XtoAbsPixel(0.1), fCanvas->YtoAbsPixel(0.1));
   // Drops what the press recorded, so that only the release is counted. The release is then sent
   // from the left margin but must still report the map.
   gSeen.clear();
   fCanvas->HandleInput(kButton1Up, 5, 200);
   ASSERT_EQ(gSeen.size(), 1u);
   EXPECT_EQ(gSeen[0].selected, fMap);
   // Moves gPad away first, so that the last check can see the event make fCanvas current.
   other->cd();
   gSeen.clear();
   fCanvas->HandleInput(kMouseMotion, 5000, 200);
   EXPECT_TRUE(gSeen.empty());
   EXPECT_EQ(gPad, fCanvas);
}

TEST_F(Events, AutoExecOffRunsNoHook)
{
   fCanvas->AddExec("h", "gpadtest::Record();");
   // The hook stays attached and the motion lands on the map, so only the cleared bit can explain
   // an empty record.
   fCanvas->ResetBit(TCanvas::kAutoExec);
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   EXPECT_TRUE(gSeen.empty());
}

TEST_F(Events, UnknownCommandReportsOnStandardError)
{
   // Settles the selection before the hook exists. The second motion, one pixel on, then runs the
   // hook once and gives exactly one message instead of three.
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   fCanvas->AddExec("bad", "nosuch::Handler();");
   testing::internal::CaptureStderr();
   fCanvas->HandleInput(kMouseMotion, 301, 200);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(err, "Error in <TROOT::ProcessLine>: cannot run \"nosuch::Handler();\": not known to the "
                  "interpreter\n");
   // A command that fails does not detach its hook.
   EXPECT_EQ(fCanvas->GetListOfExecs()->GetSize(), 1);
}

TEST_F(Events, PreviousPadIsCurrentAgain)
{
   TCanvas *other = new TCanvas("c1", "c1", 700, 10, 600, 500);
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   fCanvas->AddExec("h", "gpadtest::Record();");
   other->cd();
   fCanvas->HandleInput(kMouseMotion, 301, 200);
   ASSERT_EQ(gSeen.size(), 1u);
   EXPECT_EQ(gSeen[0].pad, fCanvas);
   // After an event inside the canvas the former pad is current again, unlike after one outside
   // it, where the canvas stays current.
   EXPECT_EQ(gPad, other);
}

TEST_F(Events, DeleteExecRemovesOnlyTheFirst)
{
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   fCanvas->AddExec("other", "gpadtest::Record();");
   // This command is not registered, which does no harm because the test sends no event. It only
   // tells the two hooks of the same name apart.
   fCanvas->AddExec("rcPointPicker", "gpadtest::Second();");
   TList *execs = fCanvas->GetListOfExecs();
   ASSERT_EQ(execs->GetSize(), 3);
   fCanvas->DeleteExec("rcPointPicker");
   ASSERT_EQ(execs->GetSize(), 2);
   EXPECT_STREQ(execs->At(0)->GetName(), "other");
   EXPECT_STREQ(execs->At(1)->GetTitle(), "gpadtest::Second();");
   fCanvas->DeleteExec("missing");
   EXPECT_EQ(execs->GetSize(), 2);
}

TEST_F(Events, HookMayRemoveItselfWhileRunning)
{
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   fCanvas->AddExec("after", "gpadtest::Record();");
   gHookAction = [this] {
      // The size is 1 only while the first hook runs, so the removal happens once. The loop over
      // the hooks must survive losing the entry it is on and still reach "after".
      if (gSeen.size() == 1) fCanvas->DeleteExec("rcPointPicker");
   };
   fCanvas->HandleInput(kButton1Down, 300, 200);
   // One run from each hook: a press that picks a new object does not add leave and enter runs.
   EXPECT_EQ(gSeen.size(), 2u);
   ASSERT_EQ(fCanvas->GetListOfExecs()->GetSize(), 1);
   EXPECT_STREQ(fCanvas->GetListOfExecs()->At(0)->GetName(), "after");
}

TEST_F(Events, HookMayDeleteAndMakeCanvasesAndHistograms)
{
   TCanvas *c1 = new TCanvas("c1", "c1", 700, 10, 600, 500);
   TH1D *shown = MakeCurve("hshow", 50, 50);
   shown->Draw("");
   c1->Update();
   c1->cd();
   fCanvas->HandleInput(kMouseMotion, 290, 200);
   c1->cd();
   fCanvas->AddExec("pick", "gpadtest::Record();");
   // Capturing by reference lets each run replace shown, so the delete at the end of the test
   // frees the last histogram made.
   gHookAction = [&] {
      // Looked up by name on each run because the previous run replaced the canvas. Every run
      // leaves a new "c1" behind, so the lookup succeeds next time.
      TCanvas *now = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c1"));
      now->cd();
      delete shown;
      shown = MakeCurve("hshow", 50, 50);
      shown->Draw("");
      now->Update();
      new TCanvas("c1", "replaced", 700, 10, 600, 500); // deletes the pad that was current
      fCanvas->cd();
   };
   testing::internal::CaptureStderr();
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   fCanvas->HandleInput(kMouseMotion, 310, 200);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(gSeen.size(), 2u);
   EXPECT_EQ(gPad, fCanvas);
   // One warning for each of the two events, and nothing else on standard error.
   EXPECT_EQ(err, "Warning in <TCanvas::Constructor>: Deleting canvas with same name: c1\n"
                  "Warning in <TCanvas::Constructor>: Deleting canvas with same name: c1\n");
   delete shown;
}

TEST_F(Events, HookMayDeleteItsOwnCanvas)
{
   fCanvas->AddExec("close", "gpadtest::Record();");
   fCanvas->AddExec("never", "gpadtest::Record();");
   gHookAction = [this] {
      delete fCanvas;
      // HandleInput is still running on the deleted canvas here and must not touch its members
      // again, so the second hook never runs.
      fCanvas = 0;
   };
   fCanvas->HandleInput(kButton1Down, 300, 200);
   EXPECT_EQ(gSeen.size(), 1u);
   EXPECT_FALSE(gROOT->GetListOfCanvases()->FindObject("c2"));
}

TEST_F(Events, SelectionForgetsDeletedObjects)
{
   fCanvas->HandleInput(kMouseMotion, fCanvas->XtoAbsPixel(0.1), fCanvas->YtoAbsPixel(0.1));
   ASSERT_EQ(fCanvas->GetSelected(), fMap);
   delete fMap;
   // Keeps TearDown from deleting the map twice.
   fMap = 0;
   EXPECT_EQ(fCanvas->GetSelected(), nullptr);
   fCanvas->HandleInput(kButton1Up, 300, 200);
   EXPECT_EQ(fCanvas->GetSelected(), nullptr);
   // A release does not pick, so the selection stayed empty until this motion. With the map gone,
   // the same place now gives the frame.
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   EXPECT_STREQ(fCanvas->GetSelected()->ClassName(), "TFrame");
}

TEST(TExecTest, RunsTitleThenNameThenMacro)
{
   Long_t calls = 0;
   rootlite::RegisterCommand("gpadtest::Count", [&calls](const std::vector<TString> &) -> Long_t { return ++calls; });
   TExec byTitle("e", "gpadtest::Count();");
   byTitle.Exec();
   EXPECT_EQ(calls, 1);
   // With an empty title the name is used: one written as a call runs as it stands, while a plain
   // name such as "picker" below becomes ".x picker.C".
   TExec byName("gpadtest::Count()", "");
   byName.Exec();
   EXPECT_EQ(calls, 2);
   // The argument is run instead of the title, not in addition to it, so the count goes from 2 to
   // 3.
   byTitle.Exec("gpadtest::Count();");
   EXPECT_EQ(calls, 3);
   TExec macro("picker", "");
   testing::internal::CaptureStderr();
   macro.Exec();
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(err, "Error in <TROOT::ProcessLine>: cannot run \".x picker.C\": not known to the interpreter\n");
   // The first lambda refers to calls, which ends with this test, so the name is registered again
   // with one that captures nothing.
   rootlite::RegisterCommand("gpadtest::Count", [](const std::vector<TString> &) -> Long_t { return 0; });
}

} // namespace
