// PickOn: normalization of raw maps, the hook on the image canvas, the new
// single-curve canvas with the fitted whole-crystal curve, refused input.
#include "PickerTestKit.h"

#include <vector>

namespace {

using namespace PickerKit;

// Drives PickOn through StartPicking, which captures both streams and expects a return of 0 even
// for refused input. A refusal therefore shows only in the error text, the absence of canvases and
// an x axis that still ends at 4. Accepted calls are checked through the class-wide canvas and
// curve pointers, which later calls and picks replace. The first accepted call normalizes the raw
// maps; tests that call again rely on that step not being repeated.
TEST_F(PickerTest, RawMapIsNormalizedAndTheWholeCrystalCurveShown)
{
   const ScanFixture::Streams s = StartPicking();
   EXPECT_EQ("Normalizing...done\nrcPointPicker initialized - move the cursor over the image\n", s.fOut);
   EXPECT_EQ("", s.fErr);
   EXPECT_DOUBLE_EQ(kNx * kMm, Map()->GetXaxis()->GetXmax());

   TH1D *shown = InspectorProbe::fShow;
   ASSERT_NE(nullptr, shown);
   EXPECT_STREQ("rcurve", shown->GetName());
   // One step is pi / 180 * 0.01 * 1e6, about 174.53 microradians, so the 20 bins must end near
   // 3490.7.
   ExpectShownCurve(shown, kMicroradPerStep, "theta (#mu^{}rad)");

   TCanvas *c1 = InspectorProbe::fCanvas1;
   ASSERT_EQ(c1, gROOT->GetListOfCanvases()->FindObject("c1"));
   EXPECT_STREQ("single-pixel rocking curve", c1->GetTitle());
   // Batch: ROOT shows no window, so its position and size read 0 once asked
   // (TCanvas::GetWindowTopX); the drawable keeps the canvas size.
   EXPECT_EQ(600u, c1->GetWindowWidth());
   EXPECT_EQ(500u, c1->GetWindowHeight());
   // The drawable is smaller than the requested 600 x 500: ROOT takes off 4 pixels in width and 28
   // in height.
   EXPECT_EQ(596u, c1->GetWw());
   EXPECT_EQ(472u, c1->GetWh());
   EXPECT_EQ(0, c1->GetWindowTopX());
   EXPECT_EQ(0, c1->GetWindowTopY());
   EXPECT_FLOAT_EQ(0.12f, c1->GetTopMargin());
   EXPECT_FLOAT_EQ(0.15f, c1->GetLeftMargin());
   EXPECT_NE(nullptr, c1->GetListOfPrimitives()->FindObject(shown));
   // PickOn leaves the curve canvas current, whereas a pick leaves the image canvas current.
   EXPECT_EQ(c1, gPad);

   // Must hold before the next line, which dereferences the hook it finds by name. The hook's
   // title is the command the canvas runs on its events.
   ASSERT_EQ(1, HookCount());
   EXPECT_STREQ("tovalin::PointPicker();", ImageCanvas()->GetListOfExecs()->FindObject("rcPointPicker")->GetTitle());
   EXPECT_NE(nullptr, ImageCanvas()->GetListOfPrimitives()->FindObject(Map()));
}

TEST_F(PickerTest, SecondCallLeavesOneHookAndAFreshCurveCanvas)
{
   StartPicking();
   const ScanFixture::Streams s = StartPicking();
   EXPECT_EQ("rcPointPicker initialized - move the cursor over the image\n", s.fOut);
   EXPECT_EQ(1, HookCount());
   Int_t curveCanvases = 0;
   // Counted by hand because FindObject stops at the first match and would hide a second "c1".
   for (TObject *canvas : *gROOT->GetListOfCanvases())
      curveCanvases += TString(canvas->GetName()) == "c1";
   EXPECT_EQ(1, curveCanvases);
   EXPECT_EQ(InspectorProbe::fCanvas1, gROOT->GetListOfCanvases()->FindObject("c1"));
   EXPECT_STREQ("rcurve", InspectorProbe::fShow->GetName());
}

TEST_F(PickerTest, ZeroAngleScaleShowsCurvesInScanSteps)
{
   StartPicking();
   WriteScanLog("#S 13 ascan th 10.25 10.75 50 1\n");
   // The zero scale makes the next PickOn search the log again. The log now lists only scan 13, so
   // the search for scan 12 fails and the axis falls back to one unit per step, 0 to 20.
   InspectorProbe::fAngleScaleFactor = 0;
   const ScanFixture::Streams s = StartPicking();
   EXPECT_EQ("looked for but did not find line with pattern /#S 12/\n"
             "rcPointPicker initialized - move the cursor over the image\n",
             s.fOut);
   EXPECT_STREQ("rcurve", InspectorProbe::fShow->GetName());
   ExpectShownCurve(InspectorProbe::fShow, 1., "theta (scan steps)");
   SendAtBin(kMouseMotion, Map(), 3, 1);
   EXPECT_STREQ(CurveTitle(3, 1).c_str(), InspectorProbe::fShow->GetTitle());
   ExpectShownCurve(InspectorProbe::fShow, 1., "theta (scan steps)");
}

TEST_F(PickerTest, NullMapIsRefused)
{
   const ScanFixture::Streams s = StartPicking(nullptr);
   EXPECT_EQ("tovalin::PickOn error - rcimage histogram is null\n", s.fErr);
   EXPECT_EQ("", s.fOut);
   EXPECT_EQ(0, gROOT->GetListOfCanvases()->GetEntries());
   EXPECT_DOUBLE_EQ(kNx, Map()->GetXaxis()->GetXmax());
}

TEST_F(PickerTest, ImageCanvasNameTakenByAnotherObjectIsRefused)
{
   // Registers itself in the current directory, gROOT, where a lookup of "c2" by name finds it. It
   // lives on the stack and must not be deleted by anyone else.
   TH1D impostor("c2", "not a canvas", 1, 0., 1.);
   const ScanFixture::Streams s = StartPicking();
   EXPECT_EQ("tovalin::PickOn error - object c2 is a TH1D, not a canvas\n", s.fErr);
   EXPECT_EQ("", s.fOut);
   EXPECT_EQ(0, gROOT->GetListOfCanvases()->GetEntries());
   // The axis still ends at 4 rather than 0.014, so the refusal came before any normalization.
   EXPECT_DOUBLE_EQ(kNx, Map()->GetXaxis()->GetXmax());
}

TEST_F(PickerTest, WholeCrystalCurveDeletedByAPickIsRebuilt)
{
   StartPicking();
   TH1D *first = InspectorProbe::fShow;
   // Copied now because the pick below deletes the histogram and leaves the pointer first
   // dangling.
   std::vector<Double_t> sums;
   for (Int_t bin = 1; bin <= first->GetNbinsX(); ++bin) sums.push_back(first->GetBinContent(bin));
   SendAtBin(kMouseMotion, Map(), 2, 2); // the pick deletes "rcurve"
   ASSERT_EQ(nullptr, gDirectory->Get("rcurve"));
   const Double_t mu = Map()->GetBinContent(2, 2);
   const ScanFixture::Streams s = StartPicking();
   // Comparing the whole text shows that ROOT's notice about replacing the old c1 is the only
   // message, with no error from the rebuild.
   EXPECT_EQ("Warning in <TCanvas::Constructor>: Deleting canvas with same name: c1\n", s.fErr);
   EXPECT_EQ("rcPointPicker initialized - move the cursor over the image\n", s.fOut);
   TH1D *shown = InspectorProbe::fShow;
   ASSERT_NE(nullptr, shown);
   EXPECT_STREQ("rcurve", shown->GetName());
   EXPECT_STREQ("whole crystal rocking curve of sample S1 scan 12", shown->GetTitle());
   EXPECT_EQ(shown, gDirectory->Get("rcurve"));
   ASSERT_EQ(Int_t(sums.size()), shown->GetNbinsX());
   // ROOT numbers bins from 1 and the vector from 0, so sums[0] belongs to bin 1; the size check
   // above keeps the index in range.
   for (Int_t bin = 1; bin <= shown->GetNbinsX(); ++bin)
      EXPECT_DOUBLE_EQ(sums[bin - 1], shown->GetBinContent(bin)) << "bin " << bin;
   ExpectShownCurve(shown, kMicroradPerStep, "theta (#mu^{}rad)");
   EXPECT_EQ(mu, Map()->GetBinContent(2, 2)) << "the maps are untouched";
   SendAtBin(kMouseMotion, Map(), 3, 1);
   EXPECT_STREQ(CurveTitle(3, 1).c_str(), InspectorProbe::fShow->GetTitle()) << "picking goes on";
}

} // namespace
