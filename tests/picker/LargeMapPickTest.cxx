// Picking on maps of more bins than the image canvas has pixels: a tall map
// whose bins are a fraction of a screen pixel each way, and a map so wide
// that its canvas is bounded to the largest picture the painter can make.
// The cursor at a known canvas position shows the curve of the pixel there.
#include "PickerTestKit.h"

#include <cmath>

namespace {

using namespace PickerKit;

struct LargeMap {
   const char *fName;
   Int_t fNx, fNy;
   bool fBounded; // the canvas the map asks for is wider than a picture can be
};

const LargeMap kLargeMaps[] = {{"tall", 64, 1024, false}, {"bounded_wide", 8192, 8, true}};

class LargeMapPick : public testing::TestWithParam<LargeMap> {};

TEST_P(LargeMapPick, PositionShowsThePixelUnderIt)
{
   const LargeMap &m = GetParam();
   gROOT->SetBatch(kTRUE);
   for (const char *name : {"c1", "c2"}) delete gROOT->GetListOfCanvases()->FindObject(name);
   // Curves of three steps, each titled after its pixel.
   const std::string curves = ScanFixture::DataPath(std::string("large_") + m.fName + "_curves.root");
   ScanFixture::WriteCurveFile(curves, Long64_t(m.fNx) * m.fNy, [&](Long64_t e, TH1D &curve) {
      ScanFixture::SetCurve(curve, 3, 0, 3, [](Int_t bin) { return 10.0 + bin; });
      curve.SetTitle(CurveTitle(Int_t(e % m.fNx) + 1, Int_t(e / m.fNx) + 1).c_str());
   });
   const std::string log = ScanFixture::DataPath("large_scan.log");
   ScanFixture::WriteText(log, ScanFixture::ScanLogLine(12, "10.25", "10.75", "50"));
   ScanFixture::Maps maps = ScanFixture::MakeMaps(m.fNx, m.fNy, GoodPixel);
   std::unique_ptr<tovalin> t;
   ScanFixture::Capture([&] { t.reset(new tovalin("S1", 12, curves.c_str(), log.c_str())); });
   gROOT->cd();
   TH2D *map = maps[ScanFixture::kMu];
   ScanFixture::Capture([&] { EXPECT_EQ(0, t->PickOn(map)); });
   TCanvas *c2 = InspectorProbe::fCanvas2;
   ASSERT_NE(nullptr, c2);
   EXPECT_LE(c2->GetWw(), 32767u) << "bounded to a picture the painter can make";
   EXPECT_EQ(c2->GetWindowWidth() < 400.0 * m.fNx / m.fNy + 140, m.fBounded);
   const TAxis *x = map->GetXaxis(), *y = map->GetYaxis();
   // The frame from the margins: pixel positions beyond 32000 are clamped
   // by the conversions, as the framework's are, and the bounded canvas
   // reaches past them.
   const Double_t left = c2->GetLeftMargin() * c2->GetWw(), right = (1 - c2->GetRightMargin()) * c2->GetWw();
   const Double_t top = c2->GetTopMargin() * c2->GetWh(), bottom = (1 - c2->GetBottomMargin()) * c2->GetWh();
   if (!m.fBounded) {
      EXPECT_LT(bottom - top, m.fNy / 2) << "bins finer than the screen's pixels";
   }
   const Double_t binsPerPixelX = Double_t(m.fNx) / (right - left), binsPerPixelY = Double_t(m.fNy) / (bottom - top);
   // Positions inside the frame, clear of its edge rows, where the frame is selected.
   for (Double_t fu : {0.05, 0.37, 0.5, 0.83, 0.995})
      for (Double_t fv : {0.12, 0.41, 0.77, 0.88}) {
         const Int_t px = Int_t(std::lround(left + fu * (right - left)));
         const Int_t py = Int_t(std::lround(bottom - fv * (bottom - top)));
         c2->HandleInput(kMouseMotion, px, py);
         const Int_t ix = x->FindFixBin(c2->AbsPixeltoX(px)), iy = y->FindFixBin(c2->AbsPixeltoY(py));
         ASSERT_NE(nullptr, InspectorProbe::fShow);
         EXPECT_STREQ(CurveTitle(ix, iy).c_str(), InspectorProbe::fShow->GetTitle()) << "at " << px << ", " << py;
         // The pixel lies where the position lies on the map, to within the bins of one screen pixel.
         EXPECT_LE(std::fabs(ix - 0.5 - fu * m.fNx), binsPerPixelX + 1) << "at " << px << ", " << py;
         EXPECT_LE(std::fabs(iy - 0.5 - fv * m.fNy), binsPerPixelY + 1) << "at " << px << ", " << py;
      }
   for (const char *name : {"c1", "c2"}) delete gROOT->GetListOfCanvases()->FindObject(name);
   t.reset();
   ScanFixture::DeleteMaps(maps);
   ScanFixture::RemoveFile(curves);
}

INSTANTIATE_TEST_SUITE_P(Picker, LargeMapPick, testing::ValuesIn(kLargeMaps),
                         [](const testing::TestParamInfo<LargeMap> &info) { return info.param.fName; });

} // namespace
