// The statistics and the colour range the program computes over the crystal.
#include "Statistics.h"

#include "AppTestKit.h"
#include "PngImage.h"

#include "TCanvas.h"

#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace TovalinApp;

TEST(StatisticsTest, MomentsAndExtremes)
{
   struct Case {
      const char *fWhat;
      std::vector<double> fValues;
      double fMean, fStdDev, fMin, fMax;
   };
   const Case cases[] = {
      {"none", {}, 0, 0, 0, 0},
      {"one", {5}, 5, 0, 5, 5},
      {"symmetric", {1, 2, 3, 4, 5}, 3, std::sqrt(2.0), 1, 5},
      {"large offset", {1e9 + 1, 1e9 + 3}, 1e9 + 2, 1, 1e9 + 1, 1e9 + 3},
   };
   for (const Case &c : cases) {
      const MapStatistics s = ComputeStatistics(c.fValues);
      EXPECT_EQ(s.fPixels, (int)c.fValues.size()) << c.fWhat;
      EXPECT_DOUBLE_EQ(s.fMean, c.fMean) << c.fWhat;
      EXPECT_NEAR(s.fStdDev, c.fStdDev, 1e-12) << c.fWhat;
      EXPECT_EQ(s.fMin, c.fMin) << c.fWhat;
      EXPECT_EQ(s.PeakToValley(), c.fMax - c.fMin) << c.fWhat;
   }
}

// Median and the 5th and 95th percentiles interpolate between ranks, as
// the usual tools compute them, whatever the order of the values.
TEST(StatisticsTest, PercentilesInterpolateBetweenRanks)
{
   struct Case {
      const char *fWhat;
      std::vector<double> fValues;
      double fMedian, fP5, fP95;
   };
   std::vector<double> hundredAndOne;
   for (int i = 100; i >= 0; --i) hundredAndOne.push_back(i);
   const Case cases[] = {
      {"none", {}, 0, 0, 0},
      {"one", {7}, 7, 7, 7},
      {"two", {2, 0}, 1, 0.1, 1.9},
      {"odd count", {5, 1, 3}, 3, 1.2, 4.8},
      {"even count", {4, 1, 3, 2}, 2.5, 1.15, 3.85},
      {"0 to 100, reversed", hundredAndOne, 50, 5, 95},
      {"ties", {1, 1, 1, 9}, 1, 1, 7.8},
   };
   for (const Case &c : cases) {
      const MapStatistics s = ComputeStatistics(c.fValues);
      EXPECT_NEAR(s.fMedian, c.fMedian, 1e-12) << c.fWhat;
      EXPECT_NEAR(s.fP5, c.fP5, 1e-12) << c.fWhat;
      EXPECT_NEAR(s.fP95, c.fP95, 1e-12) << c.fWhat;
   }
}

// Kept pixels: baseline not 0 and finite; the values of a cropped map are
// matched with the full grid's baseline through the crop's first bin.
TEST(StatisticsTest, KeptPixelsFollowTheBaseline)
{
   TH1::AddDirectory(kFALSE);
   TH2D base("base", "", 3, 0, 3, 2, 0, 2), map("map", "", 3, 0, 3, 2, 0, 2);
   const double nan = std::numeric_limits<double>::quiet_NaN();
   const double bases[2][3] = {{20, 0, 21}, {nan, 22, 23}};
   const double values[2][3] = {{1, 2, nan}, {4, 5, 6}};
   for (int iy = 1; iy <= 2; ++iy)
      for (int ix = 1; ix <= 3; ++ix) {
         base.SetBinContent(ix, iy, bases[iy - 1][ix - 1]);
         map.SetBinContent(ix, iy, values[iy - 1][ix - 1]);
      }
   EXPECT_EQ(KeptValues(map, base), (std::vector<double>{1, 5, 6}));
   TH2D crop("crop", "", 2, 1, 3, 1, 1, 2); // bins 2..3 of row 2
   crop.SetBinContent(1, 1, 7);
   crop.SetBinContent(2, 1, 8);
   EXPECT_EQ(KeptValues(crop, base, 2, 2), (std::vector<double>{7, 8}));
   TH1::AddDirectory(kTRUE);
}

// The colour range leaves out the stray 1 % at both ends, keeps the unit
// marker (the number of contour levels) and spans a single value too.
TEST(StatisticsTest, ReadableScaleSpansTheCrystal)
{
   TH1::AddDirectory(kFALSE);
   TH2D base("base", "", 100, 0, 100, 2, 0, 2), map("map", "", 100, 0, 100, 2, 0, 2);
   for (int ix = 1; ix <= 100; ++ix) {
      base.SetBinContent(ix, 1, 1);
      map.SetBinContent(ix, 1, ix);
   }
   map.SetBinContent(1, 1, -1e6); // a stray pixel each way
   map.SetBinContent(100, 1, 1e6);
   map.SetContour(100);
   ApplyReadableScale(map, base);
   EXPECT_EQ(map.GetMinimumStored(), 2);
   EXPECT_EQ(map.GetMaximumStored(), 99);
   EXPECT_EQ(map.GetContour(), 100);
   EXPECT_DOUBLE_EQ(map.GetContourLevel(0), 2);

   TH2D flat("flat", "", 2, 0, 2, 1, 0, 1);
   flat.SetBinContent(1, 1, 50);
   flat.SetBinContent(2, 1, 50);
   TH2D flatBase("flatBase", "", 2, 0, 2, 1, 0, 1);
   flatBase.SetBinContent(1, 1, 1);
   flatBase.SetBinContent(2, 1, 1);
   ApplyReadableScale(flat, flatBase);
   EXPECT_LT(flat.GetMinimumStored(), 50);
   EXPECT_GT(flat.GetMaximumStored(), 50);
   TH1::AddDirectory(kTRUE);
}

TEST(StatisticsTest, FitOfACurve)
{
   TH1::AddDirectory(kFALSE);
   TH1D curve("curve", "pixel (1, 2)", 10, 0, 10);
   EXPECT_FALSE(FitOf(curve).fOk);
   EXPECT_EQ(DescribeCurve(curve), "pixel (1, 2): not fitted");
   TF1 *shape = new TF1("rcshape", "gaus", 0, 10);
   shape->SetParameters(1, 4.5, -2); // gaus: constant, mean, sigma
   shape->SetParName(1, "mu");
   shape->SetParName(2, "sigma");
   curve.GetListOfFunctions()->Add(shape);
   const CurveFit fit = FitOf(curve);
   ASSERT_TRUE(fit.fOk);
   EXPECT_EQ(fit.fCentroid, 4.5);
   EXPECT_EQ(fit.fWidth, 2);
   EXPECT_NEAR(fit.Fwhm(), 2.354820045 * 2, 1e-8);
   EXPECT_EQ(DescribeCurve(curve), "pixel (1, 2): centroid 4.5 µrad, width 2.0 µrad");
   TH1::AddDirectory(kTRUE);
}

// The program's colour rule, checked on the painted picture: every kept pixel
// gets a palette colour, the strays beyond the readable scale included; only
// cleared pixels stay blank, whatever the sign of the crystal's values.
TEST(StatisticsTest, PictureColoursEveryKeptPixel)
{
   TH1::AddDirectory(kFALSE);
   gROOT->SetBatch(kTRUE);
   struct Case {
      const char *fWhat;
      double fOffset; // added to every kept value
   };
   const Case cases[] = {{"positive values", 100}, {"around zero", -50}, {"negative values", -500}};
   const int nx = 100, ny = 2;
   for (const Case &c : cases) {
      TH2D base("base", "", nx, 0, nx, ny, 0, ny), map("map", "", nx, 0, nx, ny, 0, ny);
      for (int ix = 1; ix <= nx; ++ix) {
         base.SetBinContent(ix, 1, 1); // row 1 kept, row 2 cleared
         map.SetBinContent(ix, 1, ix + c.fOffset);
      }
      map.SetBinContent(1, 1, -1e6 + c.fOffset); // strays below and above the 1..99 % range
      map.SetBinContent(nx, 1, 1e6 + c.fOffset);
      map.SetBinContent(50, 1, 0); // a kept pixel whose value is 0
      map.SetContour(100);
      MakePicture(map, base);
      TCanvas canvas("picture", "", 0, 0, 1200, 300);
      map.Draw("colz");
      canvas.Update();
      const std::string path = apptest::FreshFolder("picture") + "/picture.png";
      canvas.SaveAs(path.c_str());
      const PngImage image(path);
      ASSERT_EQ(image.Width(), int(canvas.GetWw())) << c.fWhat;
      for (int iy = 1; iy <= ny; ++iy)
         for (int ix = 1; ix <= nx; ++ix) {
            const int px = canvas.XtoAbsPixel(ix - 0.5), py = canvas.YtoAbsPixel(iy - 0.5);
            const bool blank = image.Rgb(px, py) == 0xffffff;
            EXPECT_EQ(blank, iy == 2) << c.fWhat << ": bin " << ix << ", " << iy;
         }
   }
   TH1::AddDirectory(kTRUE);
}

// A map finer than its pad is drawn in blocks of bins: each cell shows the
// bin at its block's centre as the full picture colours it, blocks that do
// not divide the grid end at the map's own edge, and the colour scale is
// the whole map's.
TEST(StatisticsTest, BlockPictureShowsTheBinAtEachBlocksCentre)
{
   TH1::AddDirectory(kFALSE);
   const double nan = std::numeric_limits<double>::quiet_NaN();
   const int nx = 7, ny = 5;
   TH2D base("base", "", nx, 0, 3.5, ny, 1, 3.5), map("map", "", nx, 0, 3.5, ny, 1, 3.5);
   for (int iy = 1; iy <= ny; ++iy)
      for (int ix = 1; ix <= nx; ++ix) {
         base.SetBinContent(ix, iy, ix == 2 && iy == 2 ? 0 : 1); // one cleared pixel
         map.SetBinContent(ix, iy, 10 * iy + ix);
      }
   map.SetBinContent(5, 2, nan); // a kept pixel without a value
   struct Case {
      int fKx, fKy;
      std::vector<double> fXEdges; // of the picture's cells
      std::vector<int> fShownX, fShownY; // the bin each column and row of cells shows
   };
   const Case cases[] = {
      {1, 1, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
      {2, 2, {0, 1, 2, 3, 3.5}, {1, 3, 5, 7}, {1, 3, 5}},
      {3, 2, {0, 1.5, 3, 3.5}, {2, 5, 7}, {1, 3, 5}},
      {7, 5, {0, 3.5}, {4}, {3}},
   };
   for (const Case &c : cases) {
      std::unique_ptr<TH2D> picture(NewBlockPicture(map, base, c.fKx, c.fKy, 100, "picture"));
      const std::string what = std::to_string(c.fKx) + " x " + std::to_string(c.fKy);
      ASSERT_EQ(picture->GetNbinsX(), (int)c.fXEdges.size() - 1) << what;
      ASSERT_EQ(picture->GetNbinsY(), (int)c.fShownY.size()) << what;
      for (int cx = 1; cx <= picture->GetNbinsX(); ++cx)
         EXPECT_DOUBLE_EQ(picture->GetXaxis()->GetBinLowEdge(cx), c.fXEdges[cx - 1]) << what;
      EXPECT_DOUBLE_EQ(picture->GetXaxis()->GetXmax(), 3.5) << what;
      EXPECT_DOUBLE_EQ(picture->GetYaxis()->GetXmax(), 3.5) << what;
      EXPECT_EQ(picture->GetContour(), 100) << what;
      const double lo = picture->GetMinimumStored(), hi = picture->GetMaximumStored();
      double wantLo = 0, wantHi = 0;
      ASSERT_TRUE(PercentileRange(KeptValues(map, base), wantLo, wantHi));
      EXPECT_EQ(lo, wantLo) << what << ": the scale of the whole map";
      EXPECT_EQ(hi, wantHi) << what;
      for (int cy = 1; cy <= picture->GetNbinsY(); ++cy)
         for (int cx = 1; cx <= picture->GetNbinsX(); ++cx) {
            const int ix = c.fShownX[cx - 1], iy = c.fShownY[cy - 1];
            const double v = map.GetBinContent(ix, iy), shown = picture->GetBinContent(cx, cy);
            if (base.GetBinContent(ix, iy) == 0 || !std::isfinite(v))
               EXPECT_LT(shown, lo) << what << ": cell " << cx << ", " << cy << " blank";
            else
               EXPECT_EQ(shown, std::min(std::max(v, lo), hi)) << what << ": cell " << cx << ", " << cy;
         }
   }
   TH1::AddDirectory(kTRUE);
}
