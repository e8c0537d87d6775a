// The picker's handler driven by canvas events: the curve of the pixel under
// the cursor, events that change nothing, the end of picking.
#include "PickerTestKit.h"

#include "TVirtualPad.h"

namespace {

using namespace PickerKit;

struct PixelCase {
   const char *fName;
   Int_t fIx, fIy;
};

const PixelCase kPixelCases[] = {
   {"first_pixel", 1, 1}, {"end_of_first_row", kNx, 1}, {"inner", 2, 3}, {"last_pixel", kNx, kNy}};

class PickPixel : public PickerTest, public testing::WithParamInterface<PixelCase> {};

TEST_P(PickPixel, MotionShowsThatPixelsCurve)
{
   const PixelCase &c = GetParam();
   StartPicking();
   SendAtBin(kMouseMotion, Map(), c.fIx, c.fIy);
   EXPECT_EQ(Map(), ImageCanvas()->GetSelected());
   TH1D *shown = InspectorProbe::fShow;
   ASSERT_NE(nullptr, shown);
   EXPECT_STREQ("hshow", shown->GetName());
   EXPECT_STREQ(CurveTitle(c.fIx, c.fIy).c_str(), shown->GetTitle());
   ExpectShownCurve(shown, kMicroradPerStep, "theta (#mu^{}rad)");
   EXPECT_NE(nullptr, InspectorProbe::fCanvas1->GetListOfPrimitives()->FindObject(shown));
   EXPECT_EQ(1, HookCount());
}

INSTANTIATE_TEST_SUITE_P(Picker, PickPixel, testing::ValuesIn(kPixelCases),
                         [](const testing::TestParamInfo<PixelCase> &info) { return info.param.fName; });

TEST_F(PickerTest, EventsOverPaletteAndTitleChangeNothing)
{
   StartPicking();
   TH1D *shown = InspectorProbe::fShow;
   TCanvas *c2 = ImageCanvas();
   const Int_t frameRight = c2->XtoAbsPixel(Map()->GetXaxis()->GetXmax());
   const Int_t middle = c2->YtoAbsPixel(0.5 * Map()->GetYaxis()->GetXmax());
   const Int_t centre = c2->XtoAbsPixel(0.5 * Map()->GetXaxis()->GetXmax());
   bool palette = false, title = false;
   for (EEventType event : {kMouseMotion, kButton1Down}) {
      for (Int_t px = frameRight + 1; px < Int_t(c2->GetWw()); ++px) {
         c2->HandleInput(event, px, middle);
         palette = palette || (c2->GetSelected() && c2->GetSelected()->InheritsFrom("TPaletteAxis"));
      }
      for (Int_t py = 0; py < c2->YtoAbsPixel(Map()->GetYaxis()->GetXmax()); ++py) {
         c2->HandleInput(event, centre, py);
         title = title || (c2->GetSelected() && TString(c2->GetSelected()->GetName()) == "title");
      }
   }
   EXPECT_TRUE(palette);
   EXPECT_TRUE(title);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_STREQ("rcurve", shown->GetName());
   EXPECT_EQ(1, HookCount());
}

TEST_F(PickerTest, FirstButtonOverTheMapEndsPicking)
{
   StartPicking();
   SendAtBin(kMouseMotion, Map(), 2, 2);
   TH1D *shown = InspectorProbe::fShow;
   SendAtBin(kButton1Down, Map(), 3, 3);
   EXPECT_EQ(0, HookCount());
   EXPECT_EQ(shown, InspectorProbe::fShow);
   SendAtBin(kMouseMotion, Map(), 1, 1);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_STREQ(CurveTitle(2, 2).c_str(), shown->GetTitle());
}

TEST_F(PickerTest, ImageCanvasIsCurrentAfterAPick)
{
   StartPicking();
   SendAtBin(kMouseMotion, Map(), 3, 2);
   InspectorProbe::fCanvas1->cd();
   tovalin::PointPicker(); // the same event again, as the hook runs it
   EXPECT_EQ(ImageCanvas(), gPad);
   EXPECT_STREQ(CurveTitle(3, 2).c_str(), InspectorProbe::fShow->GetTitle());
}

TEST_F(PickerTest, ClosedCurveCanvasIsMadeAgain)
{
   StartPicking();
   CloseCanvases();
   StartPicking();
   delete gROOT->GetListOfCanvases()->FindObject("c1");
   SendAtBin(kMouseMotion, Map(), 2, 1);
   TCanvas *c1 = InspectorProbe::fCanvas1;
   ASSERT_EQ(c1, gROOT->GetListOfCanvases()->FindObject("c1"));
   EXPECT_EQ(600u, c1->GetWindowWidth()); // batch: the canvas size, no window position
   EXPECT_EQ(596u, c1->GetWw());
   EXPECT_FLOAT_EQ(0.12f, c1->GetTopMargin());
   EXPECT_FLOAT_EQ(0.15f, c1->GetLeftMargin());
   EXPECT_NE(nullptr, c1->GetListOfPrimitives()->FindObject(InspectorProbe::fShow));
   EXPECT_STREQ(CurveTitle(2, 1).c_str(), InspectorProbe::fShow->GetTitle());
}

TEST_F(PickerTest, OtherMapOnTheImageCanvasIsPickedByItsOwnBins)
{
   StartPicking();
   // A map one column wider than the scan: its bin (2, 1) is entry 1, and
   // its bin (5, 3), entry 16, lies past the 12 entries of the tree.
   TH2D wide("hwide", "hwide", kNx + 1, 0., (kNx + 1) * kMm, kNy, 0., kNy * kMm);
   ASSERT_EQ(0, fInspector->Draw(&wide));
   SendAtBin(kMouseMotion, &wide, 2, 1);
   TH1D *shown = InspectorProbe::fShow;
   EXPECT_STREQ(CurveTitle(2, 1).c_str(), shown->GetTitle());
   SendAtBin(kMouseMotion, &wide, kNx + 1, kNy);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_STREQ(CurveTitle(2, 1).c_str(), shown->GetTitle());
}

TEST_F(PickerTest, NoOpenTreeMeansNoPick)
{
   StartPicking();
   TH1D *shown = InspectorProbe::fShow;
   fInspector.reset();
   ASSERT_EQ(nullptr, InspectorProbe::fTree);
   SendAtBin(kMouseMotion, Map(), 2, 2);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_EQ(1, HookCount());
}

} // namespace
