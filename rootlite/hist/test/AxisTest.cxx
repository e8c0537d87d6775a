// Bin lookup, edges and limits of fixed and variable axes, and bin labels.
#include "TAxis.h"
#include "THashList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds small axes and compares what they report with values worked out by hand. The lookup table
// feeds a parameterized test, one run per row, while the plain tests build their own axis and
// change it step by step. Several of them share these edges, which make three bins of widths 1, 2
// and 4, so a change here moves expected numbers in many places. Cell 0 is the underflow and cell
// nbins + 1 the overflow.
const Double_t kEdges[] = {0, 1, 3, 7};
const Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();

struct FindBinCase {
   const char *fWhat;
   Bool_t fVariable;
   Double_t fX;
   Int_t fBin;
};

// Fixed: 10 bins on [0, 10]. Variable: edges 0, 1, 3, 7.
const FindBinCase kFindBinCases[] = {
   {"fixed below xmin is underflow", kFALSE, -0.1, 0},
   {"fixed lower edge is bin 1", kFALSE, 0.0, 1},
   {"fixed inside", kFALSE, 5.0, 6},
   {"fixed just below the upper edge", kFALSE, 9.999, 10},
   {"fixed upper edge is overflow", kFALSE, 10.0, 11},
   {"fixed above is overflow", kFALSE, 11.0, 11},
   {"fixed NaN is overflow", kFALSE, kNaN, 11},
   {"variable below is underflow", kTRUE, -1.0, 0},
   {"variable lower edge", kTRUE, 0.0, 1},
   {"variable inner edge starts the next bin", kTRUE, 3.0, 3},
   {"variable inside a wide bin", kTRUE, 2.9, 2},
   {"variable upper edge is overflow", kTRUE, 7.0, 4},
   {"variable NaN is overflow", kTRUE, kNaN, 4},
};

class FindBinTest : public ::testing::TestWithParam<FindBinCase> {};

TEST_P(FindBinTest, GivesTheBinOfX)
{
   const FindBinCase &c = GetParam();
   // The variable constructor takes the number of bins, one less than the number of edges: 3 for
   // the four in kEdges.
   TAxis axis = c.fVariable ? TAxis(3, kEdges) : TAxis(10, 0, 10);
   EXPECT_EQ(axis.FindFixBin(c.fX), c.fBin) << c.fWhat;
   // The axis is not const, so this picks the non-const FindBin. It must give the outer cell for
   // an x out of range, not extend the axis.
   EXPECT_EQ(axis.FindBin(c.fX), c.fBin) << c.fWhat;
}

INSTANTIATE_TEST_SUITE_P(Axis, FindBinTest, ::testing::ValuesIn(kFindBinCases));

TEST(Axis, DefaultIsOneBinOnUnitRange)
{
   TAxis axis;
   EXPECT_EQ(axis.GetNbins(), 1);
   EXPECT_EQ(axis.GetXmin(), 0);
   EXPECT_EQ(axis.GetXmax(), 1);
}

TEST(Axis, OuterBinsOfVariableAxisUseTheLimitFormulas)
{
   TAxis axis(3, kEdges);
   // No edges exist outside the bins, so the mean width 7 / 3 stands in: cell 0 starts at 0 - w,
   // and cell 4 runs from 3w = 7 to 4w, with its centre at 3.5w.
   const Double_t w = 7.0 / 3;
   const Double_t tol = 1e-12;
   EXPECT_NEAR(axis.GetBinLowEdge(0), -w, tol);
   EXPECT_NEAR(axis.GetBinCenter(0), -w / 2, tol);
   EXPECT_NEAR(axis.GetBinUpEdge(4), 4 * w, tol);
   EXPECT_NEAR(axis.GetBinCenter(4), 3.5 * w, tol);
   EXPECT_DOUBLE_EQ(axis.GetBinCenter(2), 2.0);
   EXPECT_DOUBLE_EQ(axis.GetBinWidth(3), 4.0);
   EXPECT_DOUBLE_EQ(axis.GetBinWidth(99), 4.0); // index clamped
   EXPECT_TRUE(axis.IsVariableBinSize());
   ASSERT_EQ(axis.GetXbins()->fN, 4);
   EXPECT_EQ(axis.GetXbins()->fArray[2], 3.0);
}

TEST(Axis, SetLimitsRescalesFixedBins)
{
   TAxis axis(4, 0, 4);
   // The count stays 4 while the width goes from 1 to 2, so bin 4 now covers 6 to 8.
   axis.SetLimits(0, 8);
   EXPECT_DOUBLE_EQ(axis.GetBinCenter(1), 1.0);
   EXPECT_DOUBLE_EQ(axis.GetBinUpEdge(4), 8.0);
   EXPECT_EQ(axis.FindFixBin(7.9), 4);
   EXPECT_EQ(axis.FindFixBin(8.0), 5);
   EXPECT_EQ(axis.GetNbins(), 4);
}

TEST(Axis, SetLimitsKeepsVariableEdgesInsideAndMovesOuterTests)
{
   TAxis axis(3, kEdges);
   axis.SetLimits(0, 14);
   EXPECT_EQ(axis.GetXmax(), 14.0);
   EXPECT_DOUBLE_EQ(axis.GetBinCenter(2), 2.0);  // old edges
   EXPECT_DOUBLE_EQ(axis.GetBinUpEdge(3), 7.0);  // old edges
   EXPECT_EQ(axis.FindFixBin(10.0), 4);          // past the old last edge: overflow cell
   EXPECT_EQ(axis.FindFixBin(-0.5), 0);
   EXPECT_EQ(axis.FindFixBin(14.0), 4);          // overflow by the new limit
   // The outer cells follow the new limits: the mean width is 14 / 3, and the centre of cell 0
   // lies half of that below 0.
   EXPECT_NEAR(axis.GetBinCenter(0), -14.0 / 6, 1e-12);
   EXPECT_TRUE(axis.IsVariableBinSize());
}

TEST(Axis, SetWithFixedBinsDropsVariableEdges)
{
   TAxis axis(3, kEdges);
   axis.Set(5, 0, 10);
   EXPECT_FALSE(axis.IsVariableBinSize());
   EXPECT_DOUBLE_EQ(axis.GetBinCenter(2), 3.0);
}

TEST(Axis, RefusedBinningChangesNothing)
{
   TAxis axis(4, 0, 4);
   const Double_t decreasing[] = {0, 2, 1};
   axis.Set(2, decreasing);
   axis.Set(0, 0, 1);
   // The cast picks the Double_t overload; a bare 0 would fit the Float_t one equally well.
   axis.Set(3, static_cast<const Double_t *>(0));
   EXPECT_EQ(axis.GetNbins(), 4);
   EXPECT_FALSE(axis.IsVariableBinSize());
   EXPECT_EQ(axis.GetXmax(), 4.0);
}

TEST(Axis, RangeDefaultsToAllBins)
{
   TAxis axis(10, 0, 10);
   EXPECT_EQ(axis.GetFirst(), 1);
   EXPECT_EQ(axis.GetLast(), 10);
   axis.SetRange(3, 5);
   EXPECT_EQ(axis.GetFirst(), 3);
   EXPECT_EQ(axis.GetLast(), 5);
   axis.SetRange();
   EXPECT_EQ(axis.GetFirst(), 1);
   EXPECT_EQ(axis.GetLast(), 10);
}

TEST(Axis, TitleAndOffset)
{
   TAxis axis(2, 0, 1);
   axis.SetTitle("u (mm)");
   axis.SetTitleOffset(1.4);
   EXPECT_STREQ(axis.GetTitle(), "u (mm)");
   EXPECT_FLOAT_EQ(axis.GetTitleOffset(), 1.4f);
}

} // namespace

TEST(Axis, FindBinStaysInRangeWithExtremeLimits)
{
   // Limits whose arithmetic overflows give some cell of the axis, never an
   // undefined conversion.
   const Double_t inf = std::numeric_limits<Double_t>::infinity();
   // Each row is xmin, xmax and x. In the third, xmax - xmin is 2e308, beyond the largest
   // Double_t; in the last, 10 bins times x is 9e308.
   const Double_t limits[][3] = {{0, inf, 5}, {-inf, 0, -5}, {-1e308, 1e308, 0}, {0, 1e308, 9e307}};
   for (const auto &l : limits) {
      TAxis axis(10, l[0], l[1]);
      const Int_t bin = axis.FindFixBin(l[2]);
      EXPECT_GE(bin, 0) << l[0] << " " << l[1];
      EXPECT_LE(bin, 11) << l[0] << " " << l[1];
   }
   // A finite distance over an infinite range is 0, which is the start of bin 1.
   EXPECT_EQ(TAxis(10, 0, inf).FindFixBin(5), 1);
}

namespace {
// Labels of a 4-bin axis: bin 2 relabelled, bin 3 unlabelled, bad bins refused.
TAxis LabelledAxis()
{
   TAxis axis(4, 0, 4);
   axis.SetBinLabel(4, "four");
   axis.SetBinLabel(2, "two");
   axis.SetBinLabel(1, "one");
   axis.SetBinLabel(2, "deux");
   return axis;
}
} // namespace

TEST(Axis, BinLabelsAreKeptByBinNumber)
{
   testing::internal::CaptureStderr();
   TAxis axis = LabelledAxis();
   axis.SetBinLabel(0, "under");
   axis.SetBinLabel(5, "over");
   EXPECT_EQ(testing::internal::GetCapturedStderr(),
             "Error in <TAxis::SetBinLabel>: Illegal bin number: 0\nError in <TAxis::SetBinLabel>: Illegal bin number: 5\n");
   struct {
      Int_t fBin;
      const char *fLabel;
   } const cases[] = {{0, ""}, {1, "one"}, {2, "deux"}, {3, ""}, {4, "four"}, {5, ""}};
   for (const auto &c : cases) EXPECT_STREQ(axis.GetBinLabel(c.fBin), c.fLabel) << c.fBin;
   // The list keeps the order they were first set in, the bin as unique ID.
   ASSERT_NE(axis.GetLabels(), nullptr);
   ASSERT_EQ(axis.GetLabels()->GetSize(), 3);
   EXPECT_STREQ(axis.GetLabels()->At(0)->GetName(), "four");
   EXPECT_EQ(axis.GetLabels()->At(1)->GetUniqueID(), 2u);
   EXPECT_EQ(axis.FindFixBin("deux"), 2);
   EXPECT_EQ(axis.FindFixBin("two"), -1);
   EXPECT_EQ(axis.FindBin("four"), 4);
   EXPECT_EQ(TAxis(2, 0, 1).GetLabels(), nullptr);
   EXPECT_STREQ(TAxis(2, 0, 1).GetBinLabel(1), "");
}

TEST(Axis, CopiesOwnTheirLabels)
{
   TAxis copy;
   {
      TAxis axis = LabelledAxis();
      copy = axis;
      axis.SetBinLabel(1, "changed");
      TAxis plain(4, 0, 4);
      TAxis other(plain);
      EXPECT_EQ(other.GetLabels(), nullptr);
   }
   EXPECT_STREQ(copy.GetBinLabel(1), "one");
   EXPECT_STREQ(copy.GetBinLabel(2), "deux");
   copy = TAxis(4, 0, 4);
   EXPECT_EQ(copy.GetLabels(), nullptr);
}
