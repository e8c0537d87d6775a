// Cells, entries, statistics, contours, interpolation, registration and
// lifetime of TH1D and TH2D.
#include "TDirectory.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

/// Keeps tests from registering in gROOT's memory unless they want to.
class DetachedHistograms : public ::testing::Test {
protected:
   // The switch is static state shared by all histograms, so TearDown has to turn it back on. Left
   // off, it would make the Registration tests fail, since they expect new histograms to land in
   // the current directory.
   void SetUp() override { TH1::AddDirectory(kFALSE); }
   void TearDown() override
   {
      TH1::AddDirectory(kTRUE);
      gROOT->cd();
   }
};

/// A 4-bin histogram on [0, 4] holding the given contents in bins 1..4 and
/// 1000 in the under/overflow cells.
std::unique_ptr<TH1D> MakeSteps(const Double_t (&y)[4])
{
   // Bins are one unit wide, so the centres sit at 0.5, 1.5, 2.5 and 3.5. The 1000s stand out in a
   // maximum, a sum or an interpolation that wrongly reaches the outer cells. The six
   // SetBinContent calls also leave the entry count at 6.
   std::unique_ptr<TH1D> h(new TH1D("hsteps", "steps", 4, 0, 4));
   h->SetBinContent(0, 1000);
   h->SetBinContent(5, 1000);
   for (Int_t i = 0; i < 4; ++i) h->SetBinContent(i + 1, y[i]);
   return h;
}

// A one-parameter line through the origin: with p[0] = 2.5 it gives 5 at x = 2, which the clone
// test relies on.
Double_t Dummy(Double_t *x, Double_t *p)
{
   return p[0] * x[0];
}

// One row of the table below; fWhat is only printed when the check fails.
struct InterpolateCase {
   const char *fWhat;
   Double_t fX;
   Double_t fExpected;
};

// Contents 10, 20, 40, 80 at centres 0.5, 1.5, 2.5, 3.5.
const InterpolateCase kInterpolateCases[] = {
   {"far below the first centre: first content", -5.0, 10},
   {"inside the first half bin: first content", 0.2, 10},
   {"at the first centre", 0.5, 10},
   {"between the first two centres", 1.0, 15},
   {"at an inner centre", 1.5, 20},
   {"between inner centres", 2.0, 30},
   {"between the last two centres", 3.0, 60},
   {"inside the last half bin: last content", 3.7, 80},
   {"far above the last centre: last content", 50.0, 80},
};

class InterpolateTest : public ::testing::TestWithParam<InterpolateCase> {};

TEST_P(InterpolateTest, LinearBetweenCentresFlatOutside)
{
   // This fixture has no SetUp of its own, so the body turns registration off and on again.
   // EXPECT_NEAR does not leave the test on failure, so the switch is restored then too.
   TH1::AddDirectory(kFALSE);
   auto h = MakeSteps({10, 20, 40, 80});
   // For x = 3.0 the centres are 2.5 and 3.5, so the result is 40 + 0.5 * (80 - 40) = 60.
   EXPECT_NEAR(h->Interpolate(GetParam().fX), GetParam().fExpected, 1e-12) << GetParam().fWhat;
   TH1::AddDirectory(kTRUE);
}

INSTANTIATE_TEST_SUITE_P(Hist, InterpolateTest, ::testing::ValuesIn(kInterpolateCases));

/// ROOT's TH1::Interpolate, written out: FindFixBin, then the pair of
/// centres around x, then y0 + (x - x0) * ((y1 - y0) / (x1 - x0)).
Double_t RootInterpolate(const TH1D &h, Double_t x)
{
   const TAxis *a = h.GetXaxis();
   // For x outside the axis xbin is an underflow or overflow cell, but the two returns below come
   // before it is used.
   Int_t n = a->GetNbins(), xbin = a->FindFixBin(x);
   if (x <= a->GetBinCenter(1)) return h.GetBinContent(1);
   if (x >= a->GetBinCenter(n)) return h.GetBinContent(n);
   // An x exactly on a centre takes the pair that ends there, not the one that starts there. Both
   // give the same value on paper, but rounding can differ in the last bit, and the caller
   // compares exactly.
   Int_t left = x <= a->GetBinCenter(xbin) ? xbin - 1 : xbin;
   Double_t x0 = a->GetBinCenter(left), x1 = a->GetBinCenter(left + 1);
   Double_t y0 = h.GetBinContent(left), y1 = h.GetBinContent(left + 1);
   // Keep this order of operations: dividing the slope first rounds differently from multiplying
   // first.
   return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

// The division-free search for the pair of centres gives exactly ROOT's
// TH1::Interpolate result, at centres, edges and between them, on axes
// whose width is not a round number.
TEST_F(DetachedHistograms, InterpolateEqualsRootsFormulaExactly)
{
   // The third axis has bins of about 0.0038 near one million, where edges and centres lose many
   // digits to rounding, so a wrongly chosen pair of centres is most likely to show.
   const Double_t limits[][2] = {{0, 37.3}, {-4.1, 9.7}, {1e6, 1e6 + 0.37}};
   for (const auto &l : limits) {
      TH1D h("hexact", "", 97, l[0], l[1]);
      for (Int_t b = 1; b <= 97; ++b) h.SetBinContent(b, std::sin(0.37 * b) * 1000 + b);
      const TAxis *a = h.GetXaxis();
      // Cells 0 and 98 are the underflow and overflow, which brings in x values beyond both ends
      // of the axis.
      for (Int_t b = 0; b <= 98; ++b) {
         // The nextafter values lie one representable step above the lower edge and one below the
         // centre, right beside the points where the bin or the pair of centres changes.
         const Double_t xs[] = {a->GetBinCenter(b), a->GetBinLowEdge(b), std::nextafter(a->GetBinLowEdge(b), 1e300),
                                std::nextafter(a->GetBinCenter(b), -1e300), a->GetBinLowEdge(b) + 0.3 * a->GetBinWidth(b)};
         // EXPECT_EQ on doubles allows no tolerance, so a difference in the last bit fails.
         for (Double_t x : xs) EXPECT_EQ(h.Interpolate(x), RootInterpolate(h, x)) << l[0] << " bin " << b << " x " << x;
      }
   }
}

// ROOT's TH1::SetContour without levels: levels from GetMinimum() and
// GetMaximum() over the display range (stored values honoured), and
// GetMaximum/GetMinimum skip cells outside it.
TEST_F(DetachedHistograms, ContourLevelsFollowTheDisplayRangeExtrema)
{
   TH2D h("hlevels", "", 4, 0, 4, 3, 0, 3);
   // Cell (x, y) holds 10x + y, so the displayed cells run from 11 at (1, 1) to 43 at (4, 3),
   // while the outer cells reach 54.
   for (Int_t x = 0; x <= 5; ++x)
      for (Int_t y = 0; y <= 4; ++y) h.SetBinContent(x, y, 10 * x + y);
   h.SetBinContent(0, 0, -1000); // underflow: outside the range
   // Four levels over 11 to 43 are 8 apart, starting at the minimum: 11, 19, 27, 35. The maximum
   // itself is not a level.
   h.SetContour(4);
   EXPECT_EQ(h.GetContourLevel(0), 11.0);
   EXPECT_EQ(h.GetContourLevel(1), 11.0 + 32.0 / 4);
   // Only columns 2 and 3 remain, so the extrema become 21 at (2, 1) and 33 at (3, 3).
   h.GetXaxis()->SetRange(2, 3);
   EXPECT_EQ(h.GetMaximum(), 33.0);
   EXPECT_EQ(h.GetMinimum(), 21.0);
   // The stored minimum replaces 21 while the maximum is still searched, so two levels over 0 to
   // 33 fall at 0 and 16.5.
   h.SetMinimum(0);
   h.SetContour(2);
   EXPECT_EQ(h.GetContourLevel(1), 33.0 / 2);
}

TEST_F(DetachedHistograms, InterpolateOfNaNIsNaN)
{
   auto h = MakeSteps({10, 20, 40, 80});
   // Comparisons with NaN are false, so tests against the first and last centre do not catch it;
   // the result must still be NaN and not some cell's content.
   EXPECT_TRUE(std::isnan(h->Interpolate(std::numeric_limits<Double_t>::quiet_NaN())));
}

TEST_F(DetachedHistograms, InterpolateAfterSetLimitsOnVariableBinsStaysInside)
{
   const Double_t edges[] = {0, 1, 2, 3, 4};
   TH1D h("hvar", "", 4, edges);
   for (Int_t i = 1; i <= 4; ++i) h.SetBinContent(i, i);
   h.GetXaxis()->SetLimits(2, 8); // old edges kept inside, new outer tests
   // 1.0 is below the new lower limit but within the old edges, while 3.9 is within both. Only a
   // finite result is required, not a particular value.
   EXPECT_TRUE(std::isfinite(h.Interpolate(1.0)));
   EXPECT_TRUE(std::isfinite(h.Interpolate(3.9)));
}

struct CellCase {
   const char *fWhat;
   Int_t fBin;
   Bool_t fStored;
};

const CellCase kCellCases[] = {
   {"negative cell refused", -1, kFALSE},
   {"underflow stored", 0, kTRUE},
   {"inner stored", 3, kTRUE},
   {"overflow stored", 5, kTRUE},
   {"beyond overflow refused", 6, kFALSE},
};

TEST_F(DetachedHistograms, SetBinContentCountsOneEntryPerCallEvenWhenRefused)
{
   TH1D h("hcells", "", 4, 0, 4);
   Int_t calls = 0;
   // The cases share one histogram and run in table order, so the expected entry count is the
   // number of calls so far, refused ones included.
   for (const CellCase &c : kCellCases) {
      h.SetBinContent(c.fBin, 7.0);
      ++calls;
      EXPECT_EQ(h.GetEntries(), Double_t(calls)) << c.fWhat;
      // Refused cells are not read back, because reads clamp: asking for cell 6 returns cell 5,
      // which already holds 7 and would look like a stored value.
      if (c.fStored) {
         EXPECT_EQ(h.GetBinContent(c.fBin), 7.0) << c.fWhat;
      }
   }
   EXPECT_EQ(h.GetBinContent(-3), h.GetBinContent(0)); // clamped reads
   EXPECT_EQ(h.GetBinContent(99), h.GetBinContent(5));
}

TEST_F(DetachedHistograms, OneDimensionalHistogramHasOneBinInYAndZ)
{
   TH1D h("h1", "", 4, 0, 4);
   EXPECT_EQ(h.GetNbinsY(), 1);
   EXPECT_EQ(h.GetNbinsZ(), 1);
   // Four bins plus underflow and overflow; the single bins in y and z add no cells.
   EXPECT_EQ(h.GetNcells(), 6);
   h.SetBinContent(2, 5, 3.0); // extra index ignored on 1-D
   EXPECT_EQ(h.GetBinContent(2), 3.0);
   EXPECT_EQ(h.GetBinContent(2, 9), 3.0);
}

TEST_F(DetachedHistograms, ResetStatsFixesTheStaleEntryCountOfAClone)
{
   auto h = MakeSteps({10, -30, 40, 5}); // 6 SetBinContent calls, contents sum 25
   // Replaces the count of 6 with a value unrelated to the contents, so that the clone visibly
   // carries it over.
   h->SetEntries(1234);
   std::unique_ptr<TH1D> clone(static_cast<TH1D *>(h->Clone("hclone")));
   EXPECT_EQ(clone->GetEntries(), 1234.0);
   clone->ResetStats();
   EXPECT_DOUBLE_EQ(clone->GetEntries(), 25.0); // under/overflow left out
   // The mean is rebuilt from bin centres weighted by content: (5 - 45 + 100 + 17.5) / 25 = 3.1.
   EXPECT_DOUBLE_EQ(clone->GetMean(), (10 * 0.5 - 30 * 1.5 + 40 * 2.5 + 5 * 3.5) / 25);
   // The entry count is the absolute value of the content sum: 10 - 30 - 40 + 5 = -55 gives 55.
   clone->SetBinContent(3, -40); // contents now sum to -55
   clone->ResetStats();
   EXPECT_DOUBLE_EQ(clone->GetEntries(), 55.0);
}

TEST_F(DetachedHistograms, ResetStatsOfAnAllZeroCurveGivesNoEntries)
{
   TH1D h("hzero", "", 10, 0, 10);
   for (Int_t i = 1; i <= 10; ++i) h.SetBinContent(i, 0.0);
   // Ten calls count as ten entries even though they store zeros; ResetStats then goes by the sum
   // of contents, which is 0.
   EXPECT_EQ(h.GetEntries(), 10.0);
   h.ResetStats();
   EXPECT_EQ(h.GetEntries(), 0.0);
}

TEST_F(DetachedHistograms, FillCountsEntriesAndLeavesOutOfRangeFromSums)
{
   TH1D h("hfill", "", 4, 0, 4);
   EXPECT_EQ(h.Fill(1.5), 2);
   // An out-of-range fill returns -1 instead of the cell number, yet it still counts as an entry
   // and adds to the underflow cell checked below.
   EXPECT_EQ(h.Fill(-1), -1);
   EXPECT_EQ(h.Fill(2.5, 3.0), 3);
   EXPECT_EQ(h.GetEntries(), 3.0);
   EXPECT_EQ(h.GetBinContent(0), 1.0);
   // The weights in range are 1 and 3, so the mean is 9 / 4 = 2.25; the fill at -1 takes no part.
   EXPECT_DOUBLE_EQ(h.GetMean(), (1.5 + 3 * 2.5) / 4);
   // The error is sqrt(3 * 3) = 3; from the content alone it would be sqrt(3).
   EXPECT_DOUBLE_EQ(h.GetBinError(3), 3.0); // squared weights kept after w != 1
}

TEST_F(DetachedHistograms, DefaultBinErrorIsSqrtOfAbsContent)
{
   TH1D h("herr", "", 3, 0, 3);
   h.SetBinContent(1, 16);
   h.SetBinContent(2, -9);
   EXPECT_DOUBLE_EQ(h.GetBinError(1), 4.0);
   EXPECT_DOUBLE_EQ(h.GetBinError(2), 3.0);
   h.SetBinError(3, 0.5);
   EXPECT_DOUBLE_EQ(h.GetBinError(3), 0.5);
}

TEST_F(DetachedHistograms, ContoursAreNoneUntilSetThenEquidistant)
{
   TH2D h("hcont", "", 2, 0, 2, 1, 0, 1);
   h.SetBinContent(1, 1, 0.0);
   h.SetBinContent(2, 1, 10.0);
   EXPECT_EQ(h.GetContour(), 0);
   h.SetContour(5);
   EXPECT_EQ(h.GetContour(), 5);
   const Double_t expected[] = {0, 2, 4, 6, 8};
   for (Int_t i = 0; i < 5; ++i) EXPECT_NEAR(h.GetContourLevel(i), expected[i], 1e-12) << i;
   // Computed levels leave the bit clear; only levels passed in by the caller set it, as the next
   // test shows.
   EXPECT_FALSE(h.TestBit(TH1::kUserContour));
   h.SetContour(100);
   EXPECT_EQ(h.GetContour(), 100);
   h.SetContour(0);
   EXPECT_EQ(h.GetContour(), 0);
}

TEST_F(DetachedHistograms, GetContourWithArrayMakesTwentyLevelsWhenNone)
{
   TH1D h("hc20", "", 2, 0, 2);
   h.SetBinContent(1, 0.0);
   h.SetBinContent(2, 20.0);
   // The caller provides the room: GetContour writes as many values as it returns, 20 when no
   // levels were set.
   Double_t levels[20];
   EXPECT_EQ(h.GetContour(levels), 20);
   // Twenty levels over 0 to 20 are 1 apart, so the last is 19, one step below the maximum.
   EXPECT_NEAR(levels[19], 19.0, 1e-12);
   const Double_t user[] = {1, 5};
   h.SetContour(2, user);
   EXPECT_TRUE(h.TestBit(TH1::kUserContour));
   EXPECT_EQ(h.GetContour(levels), 2);
   EXPECT_EQ(levels[1], 5.0);
}

TEST_F(DetachedHistograms, StoredMinimumAndMaximumWin)
{
   auto h = MakeSteps({10, 20, 40, 80});
   EXPECT_EQ(h->GetMaximum(), 80.0);
   EXPECT_EQ(h->GetMinimum(), 10.0);
   // The stored 50 is returned although a bin holds 80: stored limits replace the search and do
   // not merely widen it.
   h->SetMaximum(50);
   h->SetMinimum(-5);
   EXPECT_EQ(h->GetMaximum(), 50.0);
   EXPECT_EQ(h->GetMinimum(), -5.0);
}

// fKeepsFunctions also decides whether the contour levels survive.
struct ResetCase {
   const char *fOption;
   Bool_t fKeepsFunctions;
   Bool_t fKeepsEntries;
};

const ResetCase kResetCases[] = {
   {"", kFALSE, kFALSE},
   {"ICES", kTRUE, kFALSE},
   {"ICE", kTRUE, kTRUE},
};

TEST_F(DetachedHistograms, ResetRemovesFunctionsAndContoursUnlessKept)
{
   for (const ResetCase &c : kResetCases) {
      // Built inside the loop so that each option starts from one entry, ten levels and one
      // function, and so that the destructor deletes any function that Reset kept.
      TH1D h("hreset", "", 4, 0, 4);
      h.SetBinContent(2, 5.0);
      h.SetContour(10);
      // kAdd also puts the function in the global list, where its deletion can be observed by
      // name.
      TF1 *f = new TF1("freset", Dummy, 0, 4, 1, 1, TF1::EAddToList::kAdd);
      h.GetListOfFunctions()->Add(f);
      h.Reset(c.fOption);
      EXPECT_EQ(h.GetBinContent(2), 0.0) << c.fOption;
      EXPECT_EQ(h.GetListOfFunctions()->GetSize(), c.fKeepsFunctions ? 1 : 0) << c.fOption;
      EXPECT_EQ(h.GetContour(), c.fKeepsFunctions ? 10 : 0) << c.fOption;
      EXPECT_EQ(h.GetEntries(), c.fKeepsEntries ? 1.0 : 0.0) << c.fOption;
      // A deleted function has left the global list too.
      EXPECT_EQ(gROOT->GetListOfFunctions()->FindObject("freset") != 0, c.fKeepsFunctions) << c.fOption;
   }
   // The functions kept by Reset went with their histograms at the end of each pass.
   EXPECT_EQ(gROOT->GetListOfFunctions()->FindObject("freset"), nullptr);
}

// ROOT's TH1::Reset zeroes fSumw2 (TArrayD::Reset) and keeps its size:
// errors stay on and read 0 until refilled.
TEST_F(DetachedHistograms, ResetKeepsTheZeroedErrorArray)
{
   TH1D h("hsumw2", "", 4, 0, 4);
   h.Sumw2();
   h.Fill(1.5, 3.0);
   ASSERT_EQ(h.GetBinError(2), 3.0);
   h.Reset();
   EXPECT_EQ(h.GetSumw2N(), h.GetNcells());
   // Without an error array this content would give an error of 4; the zeroed array gives 0
   // instead.
   h.SetBinContent(2, 16);
   EXPECT_EQ(h.GetBinError(2), 0.0);
   // The counterpart: Reset does not create an error array where there was none.
   TH1D plain("hplain", "", 4, 0, 4);
   plain.Reset();
   EXPECT_EQ(plain.GetSumw2N(), 0);
}

TEST_F(DetachedHistograms, TitleSplitsIntoAxisTitles)
{
   TH1D h("htitle", "main;x title;y title", 2, 0, 1);
   EXPECT_STREQ(h.GetTitle(), "main");
   EXPECT_STREQ(h.GetXaxis()->GetTitle(), "x title");
   EXPECT_STREQ(h.GetYaxis()->GetTitle(), "y title");
   // A title without a semicolon leaves the axis titles as they were.
   h.SetTitle("hmu, S1 scan 12");
   EXPECT_STREQ(h.GetTitle(), "hmu, S1 scan 12");
   EXPECT_STREQ(h.GetXaxis()->GetTitle(), "x title");
   // "#;" stands for a literal semicolon, so the main title is "a;b" and u, v, w go to the x, y
   // and z axes.
   h.SetTitle("a#;b;u;v;w");
   EXPECT_STREQ(h.GetTitle(), "a;b");
   EXPECT_STREQ(h.GetZaxis()->GetTitle(), "w");
}

TEST_F(DetachedHistograms, SetBinsRefillsInPlaceAndRefusesBadBins)
{
   TH1D h("hbins", "", 4, 0, 4);
   h.SetBins(10, 0, 20);
   EXPECT_EQ(h.GetNbinsX(), 10);
   EXPECT_EQ(h.GetNcells(), 12);
   // Cell 11 is the new overflow and lies beyond the old six cells, so this shows that the storage
   // grew with the axis.
   h.SetBinContent(11, 2.0);
   EXPECT_EQ(h.GetBinContent(11), 2.0);
   const Double_t edges[] = {0, 1, 5};
   h.SetBins(2, edges);
   EXPECT_TRUE(h.GetXaxis()->IsVariableBinSize());
   EXPECT_EQ(h.GetNcells(), 4);
   // Zero bins are refused and the previous two-bin axis stays.
   h.SetBins(0, 0, 1);
   EXPECT_EQ(h.GetNbinsX(), 2);
}

TEST_F(DetachedHistograms, TwoDimensionalCellsAndClamping)
{
   TH2D h("h2", "", 3, 0, 3, 2, 0, 2);
   // A row takes 3 + 2 = 5 cells, so the cell number is x + 5 * y, here 7.
   EXPECT_EQ(h.GetBin(2, 1), 2 + 5 * 1);
   EXPECT_EQ(h.GetBin(-4, 9), 0 + 5 * 3); // clamped to underflow column, overflow row
   h.SetBinContent(3, 2, 4.5);
   EXPECT_EQ(h.GetBinContent(3, 2), 4.5);
   EXPECT_EQ(h.GetBinContent(h.GetBin(3, 2)), 4.5);
   EXPECT_EQ(h.FindFixBin(2.5, 1.5), h.GetBin(3, 2));
   EXPECT_EQ(h.GetNbinsY(), 2);
}

TEST_F(DetachedHistograms, TwoDimensionalInterpolationIsBilinear)
{
   TH2D h("h2i", "", 2, 0, 2, 2, 0, 2);
   h.SetBinContent(1, 1, 0.0);
   h.SetBinContent(2, 1, 10.0);
   h.SetBinContent(1, 2, 20.0);
   h.SetBinContent(2, 2, 30.0);
   // The point (1, 1) is equally far from all four centres, so the result is their average, 60 / 4
   // = 15.
   EXPECT_NEAR(h.Interpolate(1.0, 1.0), 15.0, 1e-12);
   EXPECT_NEAR(h.Interpolate(0.5, 0.5), 0.0, 1e-12);
   EXPECT_NEAR(h.Interpolate(1.5, 0.5), 10.0, 1e-12);
   EXPECT_EQ(h.Interpolate(5.0, 0.5), 0.0); // outside: error and 0
}

TEST_F(DetachedHistograms, TwoDimensionalHistogramInheritsFromTH2)
{
   TH2D h("h2c", "", 1, 0, 1, 1, 0, 1);
   const TObject &obj = h;
   EXPECT_STREQ(obj.ClassName(), "TH2D");
   EXPECT_TRUE(obj.InheritsFrom("TH2"));
   EXPECT_TRUE(obj.InheritsFrom("TH1"));
   EXPECT_TRUE(obj.InheritsFrom("TNamed"));
   // TH2D and TH1D are siblings under TH1, so a cast from one to the other would be wrong.
   EXPECT_FALSE(obj.InheritsFrom("TH1D"));
   TH1D h1("h1c", "", 1, 0, 1);
   EXPECT_FALSE(static_cast<const TObject &>(h1).InheritsFrom("TH2"));
}

TEST_F(DetachedHistograms, ProjectionSumsAllRowsByDefault)
{
   TH2D h("hp", "", 2, 0, 2, 2, 0, 2);
   h.SetBinContent(1, 1, 1.0);
   h.SetBinContent(1, 2, 2.0);
   h.SetBinContent(1, 3, 4.0); // overflow row
   std::unique_ptr<TH1D> px(h.ProjectionX());
   EXPECT_STREQ(px->GetName(), "hp_px");
   // The default range includes the overflow row: 1 + 2 + 4 = 7.
   EXPECT_EQ(px->GetBinContent(1), 7.0);
   // Only column 1 is summed, and the rows become bins; the overflow row lands in the projection's
   // own overflow, bin 3.
   std::unique_ptr<TH1D> py(h.ProjectionY("col", 1, 1));
   EXPECT_EQ(py->GetBinContent(2), 2.0);
   EXPECT_EQ(py->GetBinContent(3), 4.0);
}

TEST_F(DetachedHistograms, CloneIsADeepCopyWithItsOwnFunctions)
{
   auto h = MakeSteps({1, 2, 3, 4});
   h->SetContour(3);
   TF1 *f = new TF1("fclone", Dummy, 0, 4, 1, 1, TF1::EAddToList::kNo);
   f->SetParameter(0, 2.5);
   h->GetListOfFunctions()->Add(f);
   std::unique_ptr<TH1D> c(static_cast<TH1D *>(h->Clone("hcopy")));
   EXPECT_STREQ(c->GetName(), "hcopy");
   EXPECT_EQ(c->GetBinContent(4), 4.0);
   EXPECT_EQ(c->GetContour(), 3);
   TF1 *fc = c->GetFunction("fclone");
   ASSERT_NE(fc, nullptr);
   EXPECT_NE(fc, f);
   EXPECT_EQ(fc->GetParameter(0), 2.5);
   c->SetBinContent(4, 9.0);
   EXPECT_EQ(h->GetBinContent(4), 4.0);
   // Destroying the original first matters: a function shared between the two would be gone before
   // Eval below, which expects 2.5 * 2 = 5.
   h.reset(); // the original's functions go, the clone's stay
   EXPECT_EQ(c->GetFunction("fclone")->Eval(2), 5.0);
}

TEST_F(DetachedHistograms, CopyConstructorLeavesFunctionsBehind)
{
   auto h = MakeSteps({1, 2, 3, 4});
   h->GetListOfFunctions()->Add(new TF1("fcopyctor", Dummy, 0, 4, 1, 1, TF1::EAddToList::kNo));
   TH1D copy(*h);
   EXPECT_EQ(copy.GetBinContent(3), 3.0);
   EXPECT_EQ(copy.GetListOfFunctions()->GetSize(), 0);
}

// ---------------------------------------------------------- registration

class Registration : public ::testing::Test {
protected:
   // Tests here make local directories current, so the next one must start from gROOT again.
   void TearDown() override { gROOT->cd(); }
};

TEST_F(Registration, NamedHistogramRegistersAndDeletionUnregisters)
{
   TH1D *h = new TH1D("hregistered", "", 4, 0, 4);
   EXPECT_EQ(h->GetDirectory(), static_cast<TDirectory *>(gROOT));
   EXPECT_EQ(gROOT->FindObject("hregistered"), h);
   delete h;
   EXPECT_EQ(gROOT->FindObject("hregistered"), nullptr);
   EXPECT_EQ(gDirectory->Get("hregistered"), nullptr);
}

TEST_F(Registration, DefaultConstructedHistogramIsNotRegistered)
{
   TH1D h;
   EXPECT_EQ(h.GetDirectory(), nullptr);
   // One bin plus underflow and overflow.
   EXPECT_EQ(h.GetNcells(), 3);
}

TEST_F(Registration, SameNameReplacesAndDetachesTheOlder)
{
   TDirectory dir("dreplace", "");
   dir.cd();
   // Once replaced, this histogram no longer belongs to the directory, so the test deletes it
   // itself; the newer one goes with dir.
   TH1D *older = new TH1D("hsame", "", 2, 0, 1);
   TH1D *newer = new TH1D("hsame", "", 2, 0, 1);
   EXPECT_EQ(dir.Get("hsame"), newer);
   EXPECT_EQ(older->GetDirectory(), nullptr);
   EXPECT_EQ(dir.GetList()->GetSize(), 1);
   // Deleting the detached histogram must not remove the newer one that shares its name.
   delete older;
   EXPECT_EQ(dir.Get("hsame"), newer);
}

TEST_F(Registration, CloneAppendsToTheCurrentDirectoryWithoutReplacing)
{
   TDirectory source("dsource", ""), target("dtarget", "");
   source.cd();
   TH1D *h = new TH1D("hcurve", "", 4, 0, 4);
   target.cd();
   TH1D *existing = new TH1D("hshow", "", 2, 0, 1);
   // The clone goes to the directory current at the time of the call, not to the one holding h.
   TH1D *clone = static_cast<TH1D *>(h->Clone("hshow"));
   EXPECT_EQ(clone->GetDirectory(), &target);
   EXPECT_EQ(existing->GetDirectory(), &target); // not detached
   EXPECT_EQ(target.GetList()->GetSize(), 2);
   EXPECT_EQ(target.Get("hshow"), existing); // first of the name wins
   EXPECT_EQ(source.Get("hcurve"), h);
   delete existing;
   EXPECT_EQ(target.Get("hshow"), clone);
}

TEST_F(Registration, SetNameReRegistersUnderTheNewName)
{
   TDirectory dir("drename", "");
   dir.cd();
   TH1D *h = new TH1D("hold", "", 2, 0, 1);
   h->SetNameTitle("rcurve", "whole crystal");
   EXPECT_EQ(dir.Get("rcurve"), h);
   EXPECT_EQ(dir.Get("hold"), nullptr);
   EXPECT_STREQ(h->GetTitle(), "whole crystal");
}

TEST_F(Registration, ClosingTheDirectoryDeletesItsHistograms)
{
   TDirectory *dir = new TDirectory("dclose", "");
   dir->cd();
   // No pointer is kept because the directory owns the histogram and deletes it when closed.
   new TH1D("hinside", "", 2, 0, 1);
   TH1D *moved = new TH1D("hmoved", "", 2, 0, 1);
   // Detaching has to come before the directory is deleted; from here on the test owns the
   // histogram.
   moved->SetDirectory(0);
   delete dir;
   EXPECT_EQ(moved->GetDirectory(), nullptr);
   EXPECT_EQ(gROOT->FindObject("hinside"), nullptr);
   delete moved;
}

TEST_F(Registration, AddDirectoryOffKeepsNewHistogramsDetached)
{
   TH1::AddDirectory(kFALSE);
   TH1D h("hfree", "", 2, 0, 1);
   // The switch takes effect at construction, so turning it on again does not register h
   // afterwards.
   TH1::AddDirectory(kTRUE);
   EXPECT_EQ(h.GetDirectory(), nullptr);
   EXPECT_FALSE(TH1::AddDirectoryStatus() == kFALSE);
}

} // namespace
