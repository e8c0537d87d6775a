// Pixel and world coordinates of pads: the frame follows the drawn map and
// the margins, and XtoAbsPixel / AbsPixeltoX agree with each other.
#include "GpadTestHelpers.h"

#include "TF1.h"
#include "TFrame.h"
#include "TList.h"

using namespace gpadtest;

namespace {

struct GeometryCase {
   const char *name;
   Int_t ww, wh;
   Double_t left, right, top, bottom;
   Bool_t paintFirst; // Update before asking, or ask before anything was painted
};

const GeometryCase kGeometries[] = {
   {"ImageCanvas100x50", 940, 500, 50 / 940., 90 / 940., 0.1, 0.1, kTRUE},
   {"ImageCanvasUnpainted", 940, 500, 50 / 940., 90 / 940., 0.1, 0.1, kFALSE},
   {"WideMap", 1473, 500, 50 / 1473.33, 90 / 1473.33, 0.1, 0.1, kTRUE},
   {"TallMap", 340, 500, 50 / 340., 90 / 340., 0.1, 0.1, kFALSE},
   {"NoMargins", 600, 400, 0, 0, 0, 0, kTRUE},
};

class PadCoordinates : public PadTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(PadCoordinates, FrameFollowsMapAndMargins)
{
   const GeometryCase &g = GetParam();
   TCanvas *c = MakeImageCanvas("c2", g.ww, g.wh, g.left, g.right, g.top, g.bottom);
   TH2D *map = MakeMap("hmu", 100, 50, 0.35, 0.175);
   map->Draw("colz");
   if (g.paintFirst) c->Update();

   const Double_t w = c->GetWw(), h = c->GetWh();
   EXPECT_EQ(c->GetWw(), UInt_t(g.ww - 4));
   EXPECT_EQ(c->GetWh(), UInt_t(g.wh - 28));
   EXPECT_NEAR(c->GetUxmin(), 0, 1e-12);
   EXPECT_NEAR(c->GetUxmax(), 0.35, 1e-12);
   EXPECT_NEAR(c->GetUymin(), 0, 1e-12);
   EXPECT_NEAR(c->GetUymax(), 0.175, 1e-12);
   // The frame's corners sit at the margins: the pixel holding the exact
   // position, which truncation gives (never the next one up).
   auto holds = [](Int_t pixel, Double_t exact) { return pixel <= exact + 1e-4 && pixel > exact - 1; };
   EXPECT_PRED2(holds, c->XtoAbsPixel(0), g.left * w);
   EXPECT_PRED2(holds, c->XtoAbsPixel(0.35), (1 - g.right) * w);
   EXPECT_PRED2(holds, c->YtoAbsPixel(0.175), g.top * h);
   EXPECT_PRED2(holds, c->YtoAbsPixel(0), (1 - g.bottom) * h);
   // The pad range is the frame extended by the margins (stored as floats).
   const Double_t lm = c->GetLeftMargin(), rm = c->GetRightMargin();
   const Double_t tm = c->GetTopMargin(), bm = c->GetBottomMargin();
   EXPECT_NEAR(lm, g.left, 1e-7);
   Double_t x1, y1, x2, y2;
   c->GetRange(x1, y1, x2, y2);
   EXPECT_NEAR(x1, -0.35 * lm / (1 - lm - rm), 1e-12);
   EXPECT_NEAR(x2, 0.35 + 0.35 * rm / (1 - lm - rm), 1e-12);
   EXPECT_NEAR(y1, -0.175 * bm / (1 - tm - bm), 1e-12);
   EXPECT_NEAR(y2, 0.175 + 0.175 * tm / (1 - tm - bm), 1e-12);
   // Round trip: a pixel is at most one pixel width away from where it came from.
   const Double_t dx = (x2 - x1) / w, dy = (y2 - y1) / h;
   for (Double_t x : {0.0, 0.01, 0.1234, 0.2, 0.3499}) EXPECT_NEAR(c->AbsPixeltoX(c->XtoAbsPixel(x)), x, dx) << x;
   for (Double_t y : {0.0, 0.02, 0.0875, 0.17}) EXPECT_NEAR(c->AbsPixeltoY(c->YtoAbsPixel(y)), y, dy) << y;
   for (Int_t px : {0, 10, 123, (Int_t)w - 1}) EXPECT_EQ(c->XtoAbsPixel(c->AbsPixeltoX(px)), px);
   for (Int_t py : {0, 17, 250, (Int_t)h - 1}) EXPECT_EQ(c->YtoAbsPixel(c->AbsPixeltoY(py)), py);
   // TPad::XtoAbsPixel adds 0.00005 and truncates toward zero: k + 0.7 is
   // pixel k, a hair below an edge is still its pixel, and positions left of
   // and above the canvas go up to the nearer integer.
   const struct {
      Double_t fOffset;
      Int_t fPixel;
   } offsets[] = {{0.7, 0}, {0.3, 0}, {0.99, 0}, {-0.00001, 0}, {1.5, 1}, {10.7, 10},
                  {-0.4, 0}, {-1.7, -1}, {-2.6, -2}};
   for (const auto &o : offsets) {
      EXPECT_EQ(c->XtoAbsPixel(c->AbsPixeltoX(0) + o.fOffset * dx), o.fPixel) << o.fOffset;
      EXPECT_EQ(c->YtoAbsPixel(c->AbsPixeltoY(0) - o.fOffset * dy), o.fPixel) << o.fOffset;
   }
   // The bin found from a pixel in the middle of a cell is that cell.
   for (Int_t bin : {1, 37, 100}) {
      Int_t px = c->XtoAbsPixel(map->GetXaxis()->GetBinCenter(bin));
      EXPECT_EQ(map->GetXaxis()->FindBin(c->AbsPixeltoX(px)), bin);
   }
   delete map;
}

INSTANTIATE_TEST_SUITE_P(Geometries, PadCoordinates, ::testing::ValuesIn(kGeometries),
                         [](const ::testing::TestParamInfo<GeometryCase> &info) { return info.param.name; });

using PadRange = PadTest;

TEST_F(PadRange, EmptyPadIsUnitSquare)
{
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 700, 500);
   Double_t x1, y1, x2, y2;
   c->GetRange(x1, y1, x2, y2);
   EXPECT_EQ(x1, 0);
   EXPECT_EQ(y1, 0);
   EXPECT_EQ(x2, 1);
   EXPECT_EQ(y2, 1);
   EXPECT_EQ(c->XtoAbsPixel(0), 0);
   EXPECT_EQ(c->XtoAbsPixel(1), 696);
   EXPECT_EQ(c->YtoAbsPixel(1), 0);
   EXPECT_EQ(c->YtoAbsPixel(0), 472);
}

TEST_F(PadRange, CurveFrameHasFivePercentMargins)
{
   TCanvas *c = new TCanvas("c1", "single-pixel rocking curve", 700, 10, 600, 500);
   TH1D *h = MakeCurve("hshow", 100, 17450);
   h->Draw("");
   EXPECT_NEAR(c->GetUxmin(), 0, 1e-12);
   EXPECT_NEAR(c->GetUxmax(), 17450, 1e-9);
   struct Case {
      Double_t shift;    // added to every bin
      Double_t frameMin; // expected bottom of the frame
   };
   const Double_t ymax = h->GetMaximum(), ymin = h->GetMinimum(), span = ymax - ymin;
   const Case cases[] = {{0, ymin - 0.05 * span}, {-ymin + 10, 0}, {-ymin - 100, -100 - 0.05 * span}};
   for (const Case &k : cases) {
      for (Int_t i = 1; i <= 100; ++i) h->SetBinContent(i, h->GetBinContent(i) + k.shift);
      c->Modified();
      EXPECT_NEAR(c->GetUymin(), k.frameMin, 1e-9) << k.shift;
      // The top margin is taken from the range with the bottom margin in it.
      EXPECT_NEAR(c->GetUymax(), h->GetMaximum() + 0.05 * (h->GetMaximum() - k.frameMin), 1e-9) << k.shift;
      for (Int_t i = 1; i <= 100; ++i) h->SetBinContent(i, h->GetBinContent(i) - k.shift);
   }
   h->SetMinimum(50);
   h->SetMaximum(2000);
   c->Modified();
   EXPECT_NEAR(c->GetUymin(), 50, 1e-12);
   EXPECT_NEAR(c->GetUymax(), 2000, 1e-12);
   delete h;
}

// THistPainter::PaintInit: the y range of a 1-D frame takes in the error
// bars and the attached functions, a flat histogram spans [0, 2c], and the
// top margin is 5% of the range that already has its bottom margin.
TEST_F(PadRange, CurveFrameFollowsPaintInit)
{
   struct Case {
      const char *what;
      std::vector<Double_t> contents;
      Double_t error;      // SetBinError on every bin (0: none)
      Double_t function;   // a flat TF1 at this value (0: none)
      const char *option;
      Double_t ymin, ymax;
   };
   const Case cases[] = {
      {"0 to 10", {0, 5, 10}, 0, 0, "", 0, 10.5},
      {"100 to 110", {100, 105, 110}, 0, 0, "", 99.5, 110.525},
      {"flat", {3, 3, 3}, 0, 0, "", 0, 6.3},
      {"empty", {0, 0, 0}, 0, 0, "", 0, 1.05},
      {"flat negative", {-2, -2, -2}, 0, 0, "", -4.2, 0.21},
      {"error bars", {100, 105, 110}, 2, 0, "", 97.3, 112.735},
      {"error bars refused", {100, 105, 110}, 2, 0, "hist", 99.5, 110.525},
      {"function above", {100, 105, 110}, 0, 120, "", 99, 121.05},
      {"function not shown with hist", {100, 105, 110}, 0, 120, "hist", 99.5, 110.525},
   };
   for (const Case &k : cases) {
      TCanvas *c = new TCanvas("c1", "c1", 700, 10, 600, 500);
      TH1D *h = new TH1D("h", "h", (Int_t)k.contents.size(), 0, 3);
      h->SetDirectory(0);
      for (size_t i = 0; i < k.contents.size(); ++i) {
         h->SetBinContent((Int_t)i + 1, k.contents[i]);
         if (k.error > 0) h->SetBinError((Int_t)i + 1, k.error);
      }
      if (k.function != 0) {
         TF1 *f = new TF1("flat", "pol0", 0, 3);
         f->SetParameter(0, k.function);
         h->GetListOfFunctions()->Add(f);
      }
      h->Draw(k.option);
      EXPECT_NEAR(c->GetUymin(), k.ymin, 1e-9) << k.what;
      EXPECT_NEAR(c->GetUymax(), k.ymax, 1e-9) << k.what;
      delete h;
      delete c;
   }
}

TEST_F(PadRange, MarginChangeMovesFrame)
{
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 604, 528);
   TH2D *map = MakeMap("m", 10, 10, 1, 1);
   map->Draw("colz");
   c->Update();
   EXPECT_EQ(c->XtoAbsPixel(0), 60);
   c->SetLeftMargin(0.15f);
   EXPECT_EQ(c->XtoAbsPixel(0), 90);
   EXPECT_EQ(c->GetFrame()->GetX1(), 0);
   delete map;
}

TEST_F(PadRange, IllegalRangeIsRefused)
{
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 700, 500);
   c->Range(0, 0, 2, 3);
   testing::internal::CaptureStderr();
   c->Range(1, 0, 1, 3);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(err, "Error in <TCanvas::Range>: illegal world coordinates range: x1=1.000000, y1=0.000000, "
                  "x2=1.000000, y2=3.000000\n");
   Double_t x1, y1, x2, y2;
   c->GetRange(x1, y1, x2, y2);
   EXPECT_EQ(x2, 2);
   EXPECT_EQ(y2, 3);
}

} // namespace
