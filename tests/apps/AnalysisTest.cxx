// Slope maps, curvature, regions and the pixel size option, on small maps
// whose answers are plain.
#include "Analysis.h"

#include "TH2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TovalinApp;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A baseline map that keeps every pixel, and a centroid map of a plane a + b·u + c·v
/// on bins of 0.5 mm along u and 0.25 mm along v.
struct PlaneMaps {
   TH2D fBase, fMu;
   PlaneMaps(int nx, int ny, double a, double b, double c)
      : fBase("base", "", nx, 0, 0.5 * nx, ny, 0, 0.25 * ny), fMu("mu", "", nx, 0, 0.5 * nx, ny, 0, 0.25 * ny)
   {
      for (int iy = 1; iy <= ny; ++iy)
         for (int ix = 1; ix <= nx; ++ix) {
            fBase.SetBinContent(ix, iy, 10);
            fMu.SetBinContent(ix, iy,
                              a + b * fMu.GetXaxis()->GetBinCenter(ix) + c * fMu.GetYaxis()->GetBinCenter(iy));
         }
   }
};

class AnalysisTest : public ::testing::Test {
protected:
   void SetUp() override { TH1::AddDirectory(kFALSE); }
   void TearDown() override { TH1::AddDirectory(kTRUE); }
};

} // namespace

// Central differences give a plane's gradient exactly; a pixel without kept
// neighbours on both sides along an axis is blank on that axis only, and a
// cleared or NaN pixel is blank itself and counts as no neighbour.
TEST_F(AnalysisTest, SlopesUseKeptNeighboursOnBothSides)
{
   PlaneMaps p(6, 5, 1000, 3, -7);
   p.fBase.SetBinContent(3, 3, 0); // cleared by the cut
   p.fMu.SetBinContent(5, 2, kNaN); // a fit that gave NaN
   const SlopeMaps s = ComputeSlopes(p.fMu, p.fBase);
   struct Case {
      const char *fWhat;
      int fIx, fIy;
      bool fHasU, fHasV;
   };
   const Case cases[] = {
      {"inside", 2, 2, true, true},
      {"first column", 1, 2, false, true},
      {"last row", 2, 5, true, false},
      {"corner", 6, 5, false, false},
      {"left of a cleared pixel", 2, 3, false, true},
      {"below a cleared pixel", 3, 2, true, false},
      {"the cleared pixel", 3, 3, false, false},
      {"the NaN pixel", 5, 2, false, false},
      {"above the NaN pixel", 5, 3, true, false},
   };
   for (const Case &c : cases) {
      const double gu = s.fU->GetBinContent(c.fIx, c.fIy), gv = s.fV->GetBinContent(c.fIx, c.fIy);
      if (c.fHasU)
         EXPECT_NEAR(gu, 3, 1e-9) << c.fWhat;
      else
         EXPECT_TRUE(std::isnan(gu)) << c.fWhat;
      if (c.fHasV)
         EXPECT_NEAR(gv, -7, 1e-9) << c.fWhat;
      else
         EXPECT_TRUE(std::isnan(gv)) << c.fWhat;
      const double magnitude = s.fMagnitude->GetBinContent(c.fIx, c.fIy);
      if (c.fHasU && c.fHasV)
         EXPECT_NEAR(magnitude, std::sqrt(58.0), 1e-9) << c.fWhat;
      else
         EXPECT_TRUE(std::isnan(magnitude)) << c.fWhat;
   }
   // The slope maps lie on the centroid map's grid.
   EXPECT_EQ(s.fU->GetNbinsX(), 6);
   EXPECT_EQ(s.fV->GetYaxis()->GetXmax(), p.fMu.GetYaxis()->GetXmax());
}

// The plane through the kept centroids: exact on a tilted plane, blind to
// pixels outside the crystal, and no fit when the pixels cannot fix a plane.
TEST_F(AnalysisTest, CurvatureIsTheInverseMeanSlope)
{
   PlaneMaps p(8, 6, 4000, 2, -0.5);
   p.fBase.SetBinContent(1, 1, 0);
   p.fMu.SetBinContent(1, 1, 1e9); // outside the crystal: not counted
   p.fMu.SetBinContent(4, 4, kNaN);
   const Curvature c = FitCurvature(p.fMu, p.fBase);
   ASSERT_TRUE(c.fOk);
   EXPECT_EQ(c.fPixels, 8 * 6 - 2);
   EXPECT_NEAR(c.fSlopeU, 2, 1e-9);
   EXPECT_NEAR(c.fSlopeV, -0.5, 1e-9);
   EXPECT_NEAR(c.RadiusU(), 500, 1e-6); // 2 µrad/mm is 2 mrad/m
   EXPECT_NEAR(c.RadiusV(), -2000, 1e-5);

   PlaneMaps row(5, 1, 10, 1, 1); // one row: v cannot be fitted
   EXPECT_FALSE(FitCurvature(row.fMu, row.fBase).fOk);
   PlaneMaps two(2, 1, 10, 1, 1);
   EXPECT_FALSE(FitCurvature(two.fMu, two.fBase).fOk);
   PlaneMaps flat(4, 4, 10, 0, 0);
   const Curvature f = FitCurvature(flat.fMu, flat.fBase);
   ASSERT_TRUE(f.fOk);
   EXPECT_TRUE(std::isinf(f.RadiusU()));
}

// Regions in millimetres take the bins whose centres lie inside; bin windows
// are checked against the grid; each region gets its own name.
TEST_F(AnalysisTest, RegionsResolveOnTheGrid)
{
   TH2D grid("grid", "", 10, 0, 5, 8, 0, 2); // 0.5 mm by 0.25 mm bins
   struct Case {
      const char *fWhat;
      std::vector<double> fMm;
      std::vector<int> fBins;
      int fIx0, fIx1, fIy0, fIy1;
      const char *fError; // null: resolves
   };
   const Case cases[] = {
      {"whole bins", {1, 2, 0.5, 1}, {}, 3, 4, 3, 4, nullptr},
      {"edges at centres", {0.25, 0.75, 0.125, 0.125}, {}, 1, 2, 1, 1, nullptr},
      {"beyond the map", {-10, 10, -10, 10}, {}, 1, 10, 1, 8, nullptr},
      {"between two centres", {0.3, 0.7, 0, 2}, {}, 0, 0, 0, 0, "--roi 0.3,0.7,0,2 holds no pixel centre"},
      {"outside the map", {6, 7, 0, 2}, {}, 0, 0, 0, 0, "--roi 6,7,0,2 holds no pixel centre"},
      {"bins", {}, {2, 9, 1, 8}, 2, 9, 1, 8, nullptr},
      {"one bin", {}, {10, 10, 8, 8}, 10, 10, 8, 8, nullptr},
      {"bin 0", {}, {0, 3, 1, 2}, 0, 0, 0, 0, "--roi-bins 0,3,1,2 is not a bin window within 1..10, 1..8"},
      {"reversed", {}, {4, 3, 1, 2}, 0, 0, 0, 0, "--roi-bins 4,3,1,2 is not a bin window"},
      {"past the last row", {}, {1, 2, 1, 9}, 0, 0, 0, 0, "--roi-bins 1,2,1,9 is not a bin window"},
   };
   for (const Case &c : cases) {
      Options opt;
      if (!c.fMm.empty()) opt.fRois.push_back(c.fMm);
      if (!c.fBins.empty()) opt.fRoiBins.push_back(c.fBins);
      std::vector<Region> regions;
      std::string error;
      const bool ok = ResolveRegions(opt, grid, regions, error);
      if (c.fError) {
         EXPECT_FALSE(ok) << c.fWhat;
         EXPECT_EQ(error.rfind(c.fError, 0), 0u) << c.fWhat << ": " << error;
         continue;
      }
      ASSERT_TRUE(ok) << c.fWhat << ": " << error;
      ASSERT_EQ(regions.size(), 1u);
      const Region &r = regions[0];
      EXPECT_EQ(r.fName, "roi1");
      EXPECT_EQ(std::vector<int>({r.fIx0, r.fIx1, r.fIy0, r.fIy1}), std::vector<int>({c.fIx0, c.fIx1, c.fIy0, c.fIy1}))
         << c.fWhat;
   }
   Options two;
   two.fRois = {{0, 5, 0, 2}};
   two.fRoiBins = {{1, 1, 1, 1}};
   std::vector<Region> regions;
   std::string error;
   ASSERT_TRUE(ResolveRegions(two, grid, regions, error));
   ASSERT_EQ(regions.size(), 2u);
   EXPECT_EQ(regions[1].fName, "roi2");
   EXPECT_EQ(DescribeRegion(regions[1], grid), "u 0 to 0.5 mm, v 0 to 0.25 mm (bins 1..1, 1..1)");
}

// Only kept pixels with a value inside the box count.
TEST_F(AnalysisTest, RegionValuesAreKeptPixelsInTheBox)
{
   PlaneMaps p(4, 3, 0, 1, 0); // values 0.25, 0.75, 1.25, 1.75 along u
   p.fBase.SetBinContent(2, 2, 0);
   p.fMu.SetBinContent(3, 2, kNaN);
   Region r;
   r.fIx0 = 2, r.fIx1 = 4, r.fIy0 = 2, r.fIy1 = 3;
   EXPECT_EQ(KeptValuesIn(p.fMu, p.fBase, r), (std::vector<double>{1.75, 0.75, 1.25, 1.75}));
}

TEST_F(AnalysisTest, PixelSizeText)
{
   struct Case {
      const char *fText;
      bool fOk;
      double fU, fV;
   };
   const Case cases[] = {
      {"60", true, 60, 60},         {"55,60", true, 55, 60},      {"0.65", true, 0.65, 0.65},
      {"", false, 0, 0},            {"0", false, 0, 0},           {"-60", false, 0, 0},
      {"60,", false, 0, 0},         {",60", false, 0, 0},         {"60,0", false, 0, 0},
      {"60,60,60", false, 0, 0},    {"60um", false, 0, 0},        {"nan", false, 0, 0},
      {"inf", false, 0, 0},
   };
   for (const Case &c : cases) {
      double u = 0, v = 0;
      EXPECT_EQ(ParsePixelSize(c.fText, u, v), c.fOk) << c.fText;
      if (!c.fOk) continue;
      EXPECT_EQ(u, c.fU) << c.fText;
      EXPECT_EQ(v, c.fV) << c.fText;
   }
}

// The model-free maps in microradians: widths scaled, positions scaled and
// shifted by their row's dispersion as the centroids are, the fitter's
// markers of "none" blank.
TEST_F(AnalysisTest, ShapeMapsInMicroradians)
{
   TH2D grid("grid", "", 2, 0, 1, 4, 0, 4); // y bin centres 0.5 .. 3.5, bin 4 / 2 = 2 at 1.5
   EXPECT_EQ(RowShifts(grid, -0.5), (std::vector<double>{0.5, 0, -0.5, -1}));
   TH2D raw("hmid", "midpoint", 2, 0, 2, 4, 0, 4);
   const double values[4][2] = {{10, -1}, {0, 2.5}, {kNaN, 4}, {1, 3}};
   for (int iy = 1; iy <= 4; ++iy)
      for (int ix = 1; ix <= 2; ++ix) raw.SetBinContent(ix, iy, values[iy - 1][ix - 1]);
   const std::vector<double> shifts = {0.5, 0, -0.5, -1};
   const auto position = NormalizeShapeMap(raw, grid, true, 2, shifts);
   const auto width = NormalizeShapeMap(raw, grid, false, 2, shifts);
   struct Case {
      int fIx, fIy;
      double fPosition, fWidth; // NaN: blank
   };
   const Case cases[] = {
      {1, 1, 20.5, 20}, {2, 1, kNaN, -2}, {1, 2, kNaN, kNaN}, {2, 2, 5, 5},
      {1, 3, kNaN, kNaN}, {2, 3, 7.5, 8}, {1, 4, 1, 2},     {2, 4, 5, 6},
   };
   for (const Case &c : cases) {
      const double p = position->GetBinContent(c.fIx, c.fIy), w = width->GetBinContent(c.fIx, c.fIy);
      if (std::isnan(c.fPosition))
         EXPECT_TRUE(std::isnan(p)) << c.fIx << "," << c.fIy;
      else
         EXPECT_DOUBLE_EQ(p, c.fPosition) << c.fIx << "," << c.fIy;
      if (std::isnan(c.fWidth))
         EXPECT_TRUE(std::isnan(w)) << c.fIx << "," << c.fIy;
      else
         EXPECT_DOUBLE_EQ(w, c.fWidth) << c.fIx << "," << c.fIy;
   }
   EXPECT_EQ(position->GetXaxis()->GetXmax(), 1) << "on the grid's axes";
   EXPECT_STREQ(position->GetName(), "hmid");
}
