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

TEST_F(PickerTest, EveryScreenPixelOnTheMapPicksTheBinUnderIt)
{
   // Along the middle row and column, the border pixels included (where the
   // framework selects the frame rather than the map): the bin under the
   // pixel's position, as AbsPixeltoX and FindBin place it.
   StartPicking();
   TCanvas *c2 = ImageCanvas();
   const TAxis *xaxis = Map()->GetXaxis(), *yaxis = Map()->GetYaxis();
   const Int_t row = (kNy + 1) / 2, column = (kNx + 1) / 2;
   Int_t picked = 0;
   for (Int_t px = c2->XtoAbsPixel(xaxis->GetXmin()); px <= c2->XtoAbsPixel(xaxis->GetXmax()); ++px) {
      const Double_t x = c2->AbsPixeltoX(px);
      if (x < xaxis->GetXmin() || x >= xaxis->GetXmax()) continue;
      c2->HandleInput(kMouseMotion, px, EventPixel::Row(c2, Map(), row));
      ASSERT_STREQ(CurveTitle(xaxis->FindFixBin(x), row).c_str(), InspectorProbe::fShow->GetTitle()) << "px " << px;
      ++picked;
   }
   for (Int_t py = c2->YtoAbsPixel(yaxis->GetXmax()); py <= c2->YtoAbsPixel(yaxis->GetXmin()); ++py) {
      const Double_t y = c2->AbsPixeltoY(py);
      if (y < yaxis->GetXmin() || y >= yaxis->GetXmax()) continue;
      c2->HandleInput(kMouseMotion, EventPixel::Column(c2, Map(), column), py);
      ASSERT_STREQ(CurveTitle(column, yaxis->FindFixBin(y)).c_str(), InspectorProbe::fShow->GetTitle()) << "py " << py;
      ++picked;
   }
   EXPECT_GT(picked, 2 * (kNx + kNy));
   EXPECT_EQ(1, HookCount());
}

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

// A cropped map keeps the crystal's coordinates but numbers its bins from
// 1: the pixel under the cursor is found on the result maps' grid.
struct CropCase {
   const char *fName;
   Bool_t fNormalizeFirst;  // crop the normalized map, else the raw one
   Int_t fCropX, fCropY;    // bin of the cropped map under the cursor
   Int_t fPixelX, fPixelY;  // the crystal's pixel there
};

const CropCase kCropCases[] = {
   {"NormalizedCropFirstBin", kTRUE, 1, 1, 2, 2},
   {"NormalizedCropLastBin", kTRUE, 3, 2, 4, 3},
   {"RawCropFirstBin", kFALSE, 1, 1, 2, 2},
   {"RawCropInnerBin", kFALSE, 2, 2, 3, 3},
};

class PickCropped : public PickerTest, public testing::WithParamInterface<CropCase> {};

TEST_P(PickCropped, CursorShowsTheCrystalsPixel)
{
   const CropCase &c = GetParam();
   if (c.fNormalizeFirst) StartPicking();
   int x0 = 2, x1 = kNx, y0 = 2, y1 = kNy;
   TH2D *cropped = fInspector->Crop(Map(), &x0, &x1, &y0, &y1);
   fMaps[ScanFixture::kMu] = cropped;
   const ScanFixture::Streams s = StartPicking(cropped);
   EXPECT_EQ(std::string::npos, s.fErr.find("tovalin::")) << s.fErr;
   SendAtBin(kMouseMotion, cropped, c.fCropX, c.fCropY);
   ASSERT_EQ(cropped, ImageCanvas()->GetSelected());
   EXPECT_STREQ(CurveTitle(c.fPixelX, c.fPixelY).c_str(), InspectorProbe::fShow->GetTitle());
}

INSTANTIATE_TEST_SUITE_P(Picker, PickCropped, testing::ValuesIn(kCropCases),
                         [](const testing::TestParamInfo<CropCase> &info) { return info.param.fName; });

TEST_F(PickerTest, MapOfNoKnownGridIsReportedOnceAndShowsNothing)
{
   StartPicking();
   TH2D odd("hodd", "hodd", 2, 0., 1., 2, 0., 1.);
   odd.SetBinContent(1, 1, 1);
   const ScanFixture::Streams s = StartPicking(&odd);
   EXPECT_EQ("tovalin::PickOn error - hodd shares no grid with the result maps and its 2 x 2 bins are not the 12 "
             "entries of rctree: picks on it show nothing\n"
             "Warning in <TCanvas::Constructor>: Deleting canvas with same name: c1\n",
             s.fErr);
   TH1D *shown = InspectorProbe::fShow;
   const ScanFixture::Streams picks = ScanFixture::Capture([&] {
      SendAtBin(kMouseMotion, &odd, 1, 1);
      SendAtBin(kMouseMotion, &odd, 2, 2);
   });
   EXPECT_EQ("", picks.fErr);
   EXPECT_EQ(shown, InspectorProbe::fShow);
}

// Entering and leaving the map come with the motion's position: they pick
// nothing themselves, so a move is fitted once and a leave shows no pixel.
TEST_F(PickerTest, EnterAndLeaveEventsPickNothing)
{
   StartPicking();
   SendAtBin(kMouseMotion, Map(), 2, 2);
   TH1D *shown = InspectorProbe::fShow;
   for (EEventType event : {kMouseLeave, kMouseEnter}) {
      SendAtBin(event, Map(), 3, 1); // the canvas now holds the event and its position
      tovalin::PointPicker();        // as the canvas runs the hook for it
      EXPECT_EQ(shown, InspectorProbe::fShow) << event;
   }
   EXPECT_STREQ(CurveTitle(2, 2).c_str(), shown->GetTitle());
   EXPECT_EQ(1, HookCount());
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
