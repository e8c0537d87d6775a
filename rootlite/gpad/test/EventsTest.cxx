// Input events on canvases: what the cursor selects, the event state seen
// by exec hooks, which events run hooks, and hooks that change the lists.
#include "GpadTestHelpers.h"

#include "RootliteInterpreter.h"
#include "TExec.h"
#include "TFrame.h"
#include "TList.h"
#include "TPaletteAxis.h"
#include "TPaveText.h"

#include <functional>

using namespace gpadtest;

namespace {

// What the hook "gpadtest::Record();" saw on each run.
struct Seen {
   Int_t event, px, py;
   TObject *selected;
   TVirtualPad *pad;
};
std::vector<Seen> gSeen;
std::function<void()> gHookAction;

/// Registers the commands the hooks of these tests run.
void RegisterHooks()
{
   rootlite::RegisterCommand("gpadtest::Record", [](const std::vector<TString> &) -> Long_t {
      gSeen.push_back({gPad->GetEvent(), gPad->GetEventX(), gPad->GetEventY(), gPad->GetSelected(), gPad});
      if (gHookAction) gHookAction();
      return 0;
   });
}

class Events : public PadTest {
protected:
   TCanvas *fCanvas = 0;
   TH2D *fMap = 0;
   void SetUp() override
   {
      PadTest::SetUp();
      RegisterHooks();
      gSeen.clear();
      gHookAction = nullptr;
      fCanvas = MakeImageCanvas("c2", 940, 500, 50 / 940., 90 / 940., 0.1, 0.1);
      fMap = MakeMap("hmu", 100, 50, 0.35, 0.175);
      fMap->GetZaxis()->SetTitle("#mu^{}rad");
      fMap->Draw("colz");
      fCanvas->Update();
   }
   void TearDown() override
   {
      gHookAction = nullptr;
      PadTest::TearDown();
      delete fMap;
   }
   // The pixel at the centre of a pave.
   void PaveCentre(TPave *pave, Int_t &px, Int_t &py)
   {
      px = fCanvas->UtoAbsPixel(0.5 * (pave->GetX1NDC() + pave->GetX2NDC()));
      py = fCanvas->VtoAbsPixel(0.5 * (pave->GetY1NDC() + pave->GetY2NDC()));
   }
};

TEST_F(Events, SelectsWhatIsUnderTheCursor)
{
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
   const Case cases[] = {
      {"map centre", fCanvas->XtoAbsPixel(0.175), fCanvas->YtoAbsPixel(0.0875), "TH2D", kTRUE},
      {"map corner cell", fCanvas->XtoAbsPixel(0.001), fCanvas->YtoAbsPixel(0.174), "TH2D", kTRUE},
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
   c1->HandleInput(kMouseMotion, c1->XtoAbsPixel(5.5), c1->YtoAbsPixel(curve->GetBinContent(6)));
   EXPECT_EQ(c1->GetSelected(), curve);
   c1->HandleInput(kMouseMotion, c1->XtoAbsPixel(5.5), c1->YtoAbsPixel(600));
   EXPECT_STREQ(c1->GetSelected()->ClassName(), "TFrame");
   c1->HandleInput(kMouseMotion, 2, 2);
   EXPECT_EQ(c1->GetSelected(), c1);
   delete curve;
}

TEST_F(Events, HookRunsOncePerEventWithTheEventState)
{
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   const Int_t px = fCanvas->XtoAbsPixel(0.1), py = fCanvas->YtoAbsPixel(0.1);
   struct Case {
      EEventType event;
      Bool_t runs;
   };
   const Case cases[] = {{kMouseMotion, kTRUE},     {kButton1Down, kTRUE},   {kButton1Motion, kTRUE},
                         {kButton1Up, kTRUE},       {kButton1Double, kTRUE}, {kKeyPress, kTRUE},
                         {kButton2Up, kTRUE},       {kButton3Down, kFALSE},  {kButton3Up, kFALSE},
                         {kWheelUp, kFALSE},        {kWheelDown, kFALSE},    {kMouseEnter, kFALSE},
                         {kMouseLeave, kFALSE},     {kButton2Down, kFALSE}};
   for (const Case &k : cases) {
      gSeen.clear();
      fCanvas->HandleInput(k.event, px, py);
      ASSERT_EQ(gSeen.size(), k.runs ? 1u : 0u) << "event " << k.event;
      if (!k.runs) continue;
      EXPECT_EQ(gSeen[0].event, k.event);
      EXPECT_EQ(gSeen[0].px, px);
      EXPECT_EQ(gSeen[0].py, py);
      EXPECT_EQ(gSeen[0].selected, fMap);
      EXPECT_EQ(gSeen[0].pad, fCanvas);
   }
}

TEST_F(Events, AutoExecOffRunsNoHook)
{
   fCanvas->AddExec("h", "gpadtest::Record();");
   fCanvas->ResetBit(TCanvas::kAutoExec);
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   EXPECT_TRUE(gSeen.empty());
}

TEST_F(Events, UnknownCommandReportsOnStandardError)
{
   fCanvas->AddExec("bad", "nosuch::Handler();");
   testing::internal::CaptureStderr();
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(err, "Error in <TROOT::ProcessLine>: cannot run \"nosuch::Handler();\": not known to the "
                  "interpreter\n");
   EXPECT_EQ(fCanvas->GetListOfExecs()->GetSize(), 1);
}

TEST_F(Events, PreviousPadIsCurrentAgain)
{
   TCanvas *other = new TCanvas("c1", "c1", 700, 10, 600, 500);
   fCanvas->AddExec("h", "gpadtest::Record();");
   other->cd();
   fCanvas->HandleInput(kMouseMotion, 300, 200);
   ASSERT_EQ(gSeen.size(), 1u);
   EXPECT_EQ(gSeen[0].pad, fCanvas);
   EXPECT_EQ(gPad, other);
}

TEST_F(Events, DeleteExecRemovesOnlyTheFirst)
{
   fCanvas->AddExec("rcPointPicker", "gpadtest::Record();");
   fCanvas->AddExec("other", "gpadtest::Record();");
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
      if (gSeen.size() == 1) fCanvas->DeleteExec("rcPointPicker");
   };
   fCanvas->HandleInput(kButton1Down, 300, 200);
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
   fCanvas->AddExec("pick", "gpadtest::Record();");
   gHookAction = [&] {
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
      fCanvas = 0;
   };
   fCanvas->HandleInput(kButton1Up, 300, 200);
   EXPECT_EQ(gSeen.size(), 1u);
   EXPECT_FALSE(gROOT->GetListOfCanvases()->FindObject("c2"));
}

TEST_F(Events, SelectionForgetsDeletedObjects)
{
   fCanvas->HandleInput(kMouseMotion, fCanvas->XtoAbsPixel(0.1), fCanvas->YtoAbsPixel(0.1));
   ASSERT_EQ(fCanvas->GetSelected(), fMap);
   delete fMap;
   fMap = 0;
   EXPECT_EQ(fCanvas->GetSelected(), nullptr);
   fCanvas->HandleInput(kButton1Up, 300, 200);
   EXPECT_STREQ(fCanvas->GetSelected()->ClassName(), "TFrame");
}

TEST(TExecTest, RunsTitleThenNameThenMacro)
{
   Long_t calls = 0;
   rootlite::RegisterCommand("gpadtest::Count", [&calls](const std::vector<TString> &) -> Long_t { return ++calls; });
   TExec byTitle("e", "gpadtest::Count();");
   byTitle.Exec();
   EXPECT_EQ(calls, 1);
   TExec byName("gpadtest::Count()", "");
   byName.Exec();
   EXPECT_EQ(calls, 2);
   byTitle.Exec("gpadtest::Count();");
   EXPECT_EQ(calls, 3);
   TExec macro("picker", "");
   testing::internal::CaptureStderr();
   macro.Exec();
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(err, "Error in <TROOT::ProcessLine>: cannot run \".x picker.C\": not known to the interpreter\n");
   rootlite::RegisterCommand("gpadtest::Count", [](const std::vector<TString> &) -> Long_t { return 0; });
}

} // namespace
