// PointFit: which curves are fitted, decided on the entry count recomputed
// from the bins, and the fitted shape made visible.
#include "InspectorProbe.h"

#include "TF1.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// A noiseless peak of height 100 at 10 on a base of 5, 20 bins over 0..20.
void FillPeak(TH1D &h)
{
   for (Int_t bin = 1; bin <= h.GetNbinsX(); ++bin) {
      const Double_t x = h.GetBinCenter(bin) - 10;
      h.SetBinContent(bin, 5 + 100 * std::exp(-0.5 * x * x / 4));
   }
}

struct FitCase {
   const char *fName;
   bool fPeak;          // contents: the peak, else all zero
   Double_t fEntries;   // entry count carried before the call (stale)
   bool fFitted;
};

const FitCase kFitCases[] = {
   {"all_zero_curve", false, 0, false},
   {"all_zero_with_stale_count", false, 100, false},
   {"peak_with_stale_zero_count", true, 0, true},
   {"peak", true, 20, true},
};

class PointFit : public testing::TestWithParam<FitCase> {
protected:
   void SetUp() override { gROOT->SetBatch(kTRUE); }
};

TEST_P(PointFit, FitsOnlyCurvesWithContents)
{
   const FitCase &c = GetParam();
   TH1D source("source", "curve", 20, 0., 20.);
   if (c.fPeak) FillPeak(source);
   std::unique_ptr<TH1D> curve(static_cast<TH1D *>(source.Clone("hshow")));
   curve->SetEntries(c.fEntries);
   tovalin::PointFit(curve.get());
   const TF1 *shape = curve->GetFunction("rcshape");
   if (!c.fFitted) {
      EXPECT_EQ(nullptr, shape);
      EXPECT_EQ(0, curve->GetListOfFunctions()->GetEntries());
      return;
   }
   ASSERT_NE(nullptr, shape);
   EXPECT_FALSE(shape->TestBit(TF1::kNotDraw));
   EXPECT_NEAR(105., shape->Eval(10.), 1.);
   EXPECT_NEAR(5., shape->Eval(0.5), 1.);
}

INSTANTIATE_TEST_SUITE_P(Fit, PointFit, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase> &info) { return info.param.fName; });

TEST(PointFitInput, NullCurveIsIgnored)
{
   tovalin::PointFit(nullptr);
   SUCCEED();
}

} // namespace
