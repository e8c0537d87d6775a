// Chi-square fits of TF1s to histograms: recovery of known parameters and
// what each option stores.
#include "TF1.h"
#include "TFitResult.h"
#include "TFitResultPtr.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

/// Baseline plus Gaussian: p = (base, amp, mu, sigma).
Double_t BasePlusGaus(Double_t *x, Double_t *p)
{
   Double_t a = (x[0] - p[2]) / p[3];
   return p[0] + p[1] * std::exp(-0.5 * a * a);
}

// In the order BasePlusGaus reads them, so index 2 is mu and index 3 is sigma throughout the
// tests.
const Double_t kTrue[] = {20.0, 300.0, 47.0, 8.0};

/// A detached 100-bin curve on [0, 100] of the true shape; with a non-zero
/// seed, Gaussian noise of sqrt(true content), which is also the bin error.
std::unique_ptr<TH1D> MakeCurve(unsigned seed)
{
   // The switch is global. It is off just while the histogram is constructed, so that no directory
   // registers and later deletes an object the unique_ptr owns.
   TH1::AddDirectory(kFALSE);
   std::unique_ptr<TH1D> h(new TH1D("hcurve", "curve", 100, 0, 100));
   TH1::AddDirectory(kTRUE);
   std::mt19937 rng(seed);
   std::normal_distribution<Double_t> noise(0, 1);
   // A writable copy, since BasePlusGaus takes a non-const pointer and kTrue is const.
   Double_t p[4] = {kTrue[0], kTrue[1], kTrue[2], kTrue[3]};
   for (Int_t bin = 1; bin <= 100; ++bin) {
      Double_t x = h->GetXaxis()->GetBinCenter(bin);
      Double_t y = BasePlusGaus(&x, p);
      // Seed 0 gives the exact curve and sets no errors, which leaves the default sqrt(content).
      // The baseline of 20 keeps y, and so each error, above zero.
      h->SetBinContent(bin, seed ? y + std::sqrt(y) * noise(rng) : y);
      if (seed) h->SetBinError(bin, std::sqrt(y));
   }
   return h;
}

/// The fit function, started away from the truth.
std::unique_ptr<TF1> MakeShape(const char *name = "fshape")
{
   // kNo keeps the function out of the global list, so the unique_ptr is its one owner and several
   // tests can use the same name.
   std::unique_ptr<TF1> f(new TF1(name, BasePlusGaus, 0, 100, 4, 1, TF1::EAddToList::kNo));
   f->SetParNames("base", "amp", "mu", "sigma");
   // Some tests compare mu with the 40 set here to tell whether a fit changed the function, so it
   // must differ from the true 47.
   f->SetParameters(10, 200, 40, 12);
   return f;
}

TEST(Fit, NoisyCurveGivesTheTrueParametersWithinThreeErrors)
{
   auto h = MakeCurve(12345);
   auto f = MakeShape();
   // "S" asks for the full result, which the r-> calls below need; without it the pointer carries
   // just the status. The fixed seed makes the three-error bound repeatable.
   TFitResultPtr r = h->Fit(f.get(), "Q0S");
   ASSERT_EQ(Int_t(r), 0);
   for (Int_t i = 0; i < 4; ++i) {
      EXPECT_GT(f->GetParError(i), 0) << f->GetParName(i);
      EXPECT_LT(std::fabs(f->GetParameter(i) - kTrue[i]), 3 * f->GetParError(i)) << f->GetParName(i);
      EXPECT_DOUBLE_EQ(r->Parameter(i), f->GetParameter(i));
      EXPECT_DOUBLE_EQ(r->ParError(i), f->GetParError(i));
   }
   // 100 bins less 4 free parameters.
   EXPECT_EQ(r->Ndf(), 96u);
   EXPECT_EQ(f->GetNDF(), 96);
   // A good fit: chi2 near ndf (within 5 standard deviations of sqrt(2 ndf)).
   EXPECT_LT(std::fabs(r->Chi2() - 96), 5 * std::sqrt(2 * 96.0));
   // The diagonal of the covariance matrix holds the squared parameter errors.
   EXPECT_NEAR(r->CovMatrix(2, 2), f->GetParError(2) * f->GetParError(2), 1e-12);
}

TEST(Fit, NoiselessCurveIsRecoveredExactly)
{
   auto h = MakeCurve(0);
   auto f = MakeShape();
   ASSERT_EQ(Int_t(h->Fit(f.get(), "Q0")), 0);
   for (Int_t i = 0; i < 4; ++i) EXPECT_NEAR(f->GetParameter(i), kTrue[i], 1e-6 * kTrue[i]) << f->GetParName(i);
   EXPECT_LT(f->GetChisquare(), 1e-12);
}

TEST(Fit, ErrorsAreNotScaledByChi2)
{
   // Doubling every bin error doubles the parameter errors; a chi2/ndf
   // scaling would cancel that.
   auto h = MakeCurve(777);
   auto f = MakeShape();
   h->Fit(f.get(), "Q0");
   Double_t err = f->GetParError(2);
   // The contents stay, so the minimum stays too, while chi2 falls to a quarter. Scaling by
   // sqrt(chi2/ndf) would halve the errors again and hide the doubling.
   for (Int_t bin = 1; bin <= 100; ++bin) h->SetBinError(bin, 2 * h->GetBinError(bin));
   auto g = MakeShape();
   h->Fit(g.get(), "Q0");
   EXPECT_NEAR(g->GetParError(2), 2 * err, 1e-4 * err);
   EXPECT_NEAR(g->GetParameter(2), f->GetParameter(2), 1e-6);
}

// A fit option and the number of bins the fit should then use.
struct PointsCase {
   const char *fOption;
   Int_t fPoints;
};

TEST(Fit, EmptyBinsAreSkippedUnlessAsked)
{
   // Default errors are sqrt(content): the three empty bins carry none.
   TH1::AddDirectory(kFALSE);
   TH1D h("hgaps", "", 10, 0, 10);
   TH1::AddDirectory(kTRUE);
   const Double_t y[] = {4, 0, 9, 16, 0, 25, 16, 0, 9, 4};
   for (Int_t bin = 1; bin <= 10; ++bin) h.SetBinContent(bin, y[bin - 1]);
   // Three of the ten contents are 0, which leaves 7 points. "W" gives the filled bins equal
   // weight but still skips the empty ones; "WW" takes those in as well.
   const PointsCase cases[] = {{"Q0", 7}, {"Q0W", 7}, {"Q0WW", 10}};
   for (const PointsCase &c : cases) {
      // A new function for each case, so the point count cannot be left over from the previous
      // fit.
      TF1 line("fgap", "pol0", 0, 10, TF1::EAddToList::kNo);
      h.Fit(&line, c.fOption);
      EXPECT_EQ(line.GetNumberFitPoints(), c.fPoints) << c.fOption;
   }
}

// One row: a fit, perhaps after an earlier one, and what the histogram's function list should hold
// afterwards.
struct OptionCase {
   const char *fWhat;
   const char *fFirst;  // option of an earlier fit, or null
   const char *fOption; // option of the fit under test
   Int_t fStored;       // functions in the list afterwards
   Bool_t fNotDraw;     // the last stored function carries kNotDraw
};

const OptionCase kOptionCases[] = {
   {"0 stores a copy marked not to be drawn", 0, "Q0", 1, kTRUE},
   {"N stores nothing", 0, "QN", 0, kFALSE},
   {"a second fit replaces the first", "Q0", "Q0", 1, kTRUE},
   {"+ keeps the earlier function", "Q0", "Q0+", 2, kTRUE},
   {"N after a fit keeps what was stored", "Q0", "QN", 1, kTRUE},
};

class FitOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(FitOptionTest, StoresAsTheFrameworkDoes)
{
   const OptionCase &c = GetParam();
   auto h = MakeCurve(99);
   auto first = MakeShape("ffirst");
   // The two functions have different names, so the replacement tested here does not depend on a
   // matching name.
   if (c.fFirst) h->Fit(first.get(), c.fFirst);
   auto f = MakeShape("fsecond");
   ASSERT_EQ(Int_t(h->Fit(f.get(), c.fOption)), 0) << c.fWhat;
   TList *list = h->GetListOfFunctions();
   // Must stop the test on a mismatch, because the last entry is dereferenced below.
   ASSERT_EQ(list->GetSize(), c.fStored) << c.fWhat;
   if (c.fStored == 0) return;
   TF1 *last = static_cast<TF1 *>(list->Last());
   EXPECT_EQ(last->TestBit(TF1::kNotDraw), c.fNotDraw) << c.fWhat;
   EXPECT_NE(last, f.get()) << c.fWhat; // a copy, not the function passed
   // The original received the fitted parameters, and so did the copy.
   if (TString(c.fOption).Contains("N")) return;
   // Not reached with "N", where the last entry is still the copy of ffirst from the earlier fit.
   EXPECT_EQ(h->GetFunction("fsecond"), last) << c.fWhat;
   EXPECT_DOUBLE_EQ(last->GetParameter(2), f->GetParameter(2)) << c.fWhat;
   // Having left the starting value shows that the fit wrote to the function passed in, not just
   // to the stored copy.
   EXPECT_NE(f->GetParameter(2), 40.0) << c.fWhat;
}

INSTANTIATE_TEST_SUITE_P(Fit, FitOptionTest, ::testing::ValuesIn(kOptionCases));

TEST(Fit, ResetBitLetsTheStoredFunctionBeDrawn)
{
   auto h = MakeCurve(5);
   auto f = MakeShape("rcshape");
   h->Fit(f.get(), "Q0");
   TF1 *stored = h->GetFunction("rcshape");
   ASSERT_NE(stored, nullptr);
   // Option "0" set this bit on the stored copy, so it is cleared there and not on f.
   stored->ResetBit(TF1::kNotDraw);
   EXPECT_FALSE(stored->TestBit(TF1::kNotDraw));
   EXPECT_EQ(stored->GetParent(), h.get());
}

TEST(Fit, EmptyDataGivesStatusMinusOneAndStoresNothing)
{
   TH1::AddDirectory(kFALSE);
   TH1D h("hempty", "", 20, 0, 20);
   TH1::AddDirectory(kTRUE);
   auto f = MakeShape();
   // With all contents 0, the default errors are 0 as well and no bin is left to fit.
   EXPECT_EQ(Int_t(h.Fit(f.get(), "Q0")), -1);
   EXPECT_EQ(h.GetListOfFunctions()->GetSize(), 0);
   EXPECT_EQ(f->GetParameter(2), 40.0);
}

TEST(Fit, RangeRestrictsThePoints)
{
   auto h = MakeCurve(0);
   auto f = MakeShape();
   // With "R" the function's own range selects the bins: centres 30.5 to 69.5 make 40 points.
   f->SetRange(30, 70);
   h->Fit(f.get(), "Q0R");
   EXPECT_EQ(f->GetNumberFitPoints(), 40);
   auto g = MakeShape();
   // Without "R" the range of g, 0 to 100, does not matter; the arguments select centres 10.5 to
   // 19.5, which is 10 points.
   h->Fit(g.get(), "Q0", "", 10, 20);
   EXPECT_EQ(g->GetNumberFitPoints(), 10);
}

TEST(Fit, ParameterLimitsAreHonoured)
{
   auto h = MakeCurve(3);
   auto f = MakeShape();
   // The starting sigma of 12 is outside the limits too, so the fit has to bring it inside.
   f->SetParLimits(3, 1, 5); // truth 8 lies outside
   h->Fit(f.get(), "Q0");
   EXPECT_LE(f->GetParameter(3), 5.0);
   EXPECT_GE(f->GetParameter(3), 1.0);
   auto g = MakeShape();
   // A fixed parameter is not counted as free, hence 100 - 3 = 97 degrees of freedom, and its
   // error is 0.
   g->FixParameter(0, 20.0);
   h->Fit(g.get(), "Q0");
   EXPECT_EQ(g->GetParameter(0), 20.0);
   EXPECT_EQ(g->GetParError(0), 0.0);
   EXPECT_EQ(g->GetNDF(), 97);
}

TEST(Fit, BuiltinFunctionsByName)
{
   TH1::AddDirectory(kFALSE);
   TH1D h("hgaus", "", 60, -3, 3);
   TH1::AddDirectory(kTRUE);
   for (Int_t bin = 1; bin <= 60; ++bin) {
      Double_t x = h.GetXaxis()->GetBinCenter(bin);
      // A Gaussian of mean 0.3 and variance 0.25, so sigma 0.5, on a baseline of 5.
      h.SetBinContent(bin, 5 + 100 * std::exp(-0.5 * (x - 0.3) * (x - 0.3) / 0.25));
   }
   ASSERT_EQ(Int_t(h.Fit("pol0", "Q0")), 0);
   EXPECT_NE(h.GetFunction("pol0"), nullptr);
   auto g = MakeCurve(0);
   TF1 line("fline", "pol1", 0, 100, TF1::EAddToList::kNo);
   ASSERT_EQ(Int_t(g->Fit(&line, "Q0")), 0);
   TH1D peak(h);
   // The copy was made with directory registration on again, so it is detached by hand; it lives
   // on the stack and no directory may delete it.
   peak.SetDirectory(0);
   // "gaus" has no constant term, so the baseline has to go before mean and sigma can come out
   // exactly.
   for (Int_t bin = 1; bin <= 60; ++bin) peak.SetBinContent(bin, h.GetBinContent(bin) - 5);
   ASSERT_EQ(Int_t(peak.Fit("gaus", "Q0")), 0);
   TF1 *gaus = peak.GetFunction("gaus");
   ASSERT_NE(gaus, nullptr);
   EXPECT_NEAR(gaus->GetParameter(1), 0.3, 1e-6);
   EXPECT_NEAR(gaus->GetParameter(2), 0.5, 1e-6);
   EXPECT_STREQ(gaus->GetParName(1), "Mean");
}

TEST(Fit, UnknownFunctionNameIsReported)
{
   auto h = MakeCurve(0);
   // The capture surrounds the fit alone, so the comparison with the complete message sees no
   // other output.
   testing::internal::CaptureStdout();
   TFitResultPtr r = h->Fit("nosuchfunction", "Q");
   EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown function: nosuchfunction\n");
   EXPECT_EQ(Int_t(r), -1);
   EXPECT_EQ(h->GetListOfFunctions()->GetSize(), 0);
}

TEST(Fit, NullFunctionIsRefused)
{
   auto h = MakeCurve(0);
   // The cast chooses the TF1 overload; a plain 0 could also mean a null function name.
   EXPECT_EQ(Int_t(h->Fit(static_cast<TF1 *>(0), "Q")), -1);
}

TEST(Fit, SummaryUnlessQuiet)
{
   auto h = MakeCurve(0);
   auto f = MakeShape();
   testing::internal::CaptureStdout();
   h->Fit(f.get(), "0");
   std::string out = testing::internal::GetCapturedStdout();
   EXPECT_NE(out.find(" FCN="), std::string::npos);
   EXPECT_NE(out.find("sigma"), std::string::npos);
   testing::internal::CaptureStdout();
   h->Fit(f.get(), "Q0");
   EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(FitResultPtr, WithoutFullResultOnlyTheStatus)
{
   // Built from a status alone, so there is no result object and Get() is null, yet the arrow
   // operator must still return something usable.
   TFitResultPtr r(0);
   EXPECT_EQ(Int_t(r), 0);
   EXPECT_EQ(r.Get(), nullptr);
   EXPECT_TRUE(r->IsEmpty()); // reported, not a crash
}

TEST(TF1Basics, ParametersNamesAndRegistration)
{
   // Without the kNo argument the function registers itself in the global list.
   TF1 *f = new TF1("fglobal", BasePlusGaus, 0, 10, 4);
   EXPECT_EQ(gROOT->GetListOfFunctions()->FindObject("fglobal"), f);
   EXPECT_STREQ(f->GetParName(3), "p3");
   EXPECT_STREQ(f->GetParName(4), "");
   f->SetParameters(1, 2, 3, 4);
   EXPECT_EQ(f->GetParameter(3), 4.0);
   // Valid indices are 0 to 3. Reading past them gives 0 and writing past them does nothing.
   EXPECT_EQ(f->GetParameter(9), 0.0);
   f->SetParameter(9, 1.0); // ignored
   f->SetParameter(TString("p1"), 5.0);
   EXPECT_EQ(f->GetParameters()[1], 5.0);
   // The second function of this name takes over the list entry. The first is marked kNotGlobal
   // but stays alive, so the test deletes both.
   TF1 *g = new TF1("fglobal", BasePlusGaus, 0, 10, 4);
   EXPECT_EQ(gROOT->GetListOfFunctions()->FindObject("fglobal"), g);
   EXPECT_TRUE(f->TestBit(TF1::kNotGlobal));
   delete f;
   delete g;
   EXPECT_EQ(gROOT->GetListOfFunctions()->FindObject("fglobal"), nullptr);
   EXPECT_EQ(TF1::kNotDraw, BIT(9));
}

TEST(TF1Basics, CallableAndMemberFunctionForms)
{
   struct Line {
      Double_t fOffset = 1;
      Double_t Eval(Double_t *x, Double_t *p) { return fOffset + p[0] * x[0]; }
   } line;
   // The function calls Eval on line through a pointer, so line must outlive it. The trailing
   // numbers are the range 0 to 1, one parameter and one dimension.
   TF1 member("fmember", &line, &Line::Eval, 0, 1, 1, 1, TF1::EAddToList::kNo);
   member.SetParameter(0, 2);
   // 1 + 2 * 3 = 7; x = 3 lies outside the range, which does not restrict Eval.
   EXPECT_EQ(member.Eval(3), 7.0);
   TF1 lambda("flambda", [](Double_t *x, Double_t *p) { return p[0] - x[0]; }, 0, 1, 1, 1, TF1::EAddToList::kNo);
   lambda.SetParameter(0, 10);
   EXPECT_EQ(lambda.Eval(4), 6.0);
   Double_t x = 2, p = 3;
   // Uses the parameter passed in, 3 - 2 = 1, and not the stored 10.
   EXPECT_EQ(lambda.EvalPar(&x, &p), 1.0);
   std::unique_ptr<TF1> copy(static_cast<TF1 *>(lambda.Clone("fcopy")));
   EXPECT_STREQ(copy->GetName(), "fcopy");
   // The clone carries both the callable and the parameter: 10 - 4 = 6.
   EXPECT_EQ(copy->Eval(4), 6.0);
}

} // namespace

namespace {

TEST(TF1Basics, BuiltinsAreMadeThroughTheInterpreterCommand)
{
   gROOT->ProcessLine("TF1::InitStandardFunctions();");
   // The cast gives null for an object that is not a TF1, which the assertion then catches.
   TF1 *pol1 = dynamic_cast<TF1 *>(gROOT->GetFunction("pol1"));
   ASSERT_NE(pol1, nullptr);
   pol1->SetParameters(1, 2);
   EXPECT_EQ(pol1->Eval(3), 7.0);
   EXPECT_EQ(pol1->GetNumber(), 301);
}

} // namespace

namespace {

TEST(Fit, RefittingTheStoredFunctionReusesIt)
{
   auto h = MakeCurve(21);
   auto f = MakeShape("fstored");
   h->Fit(f.get(), "Q0");
   TF1 *stored = h->GetFunction("fstored");
   ASSERT_NE(stored, nullptr);
   // Moves the function off the minimum, so the second fit has to find it again.
   stored->SetParameters(15, 250, 45, 10);
   ASSERT_EQ(Int_t(h->Fit(stored, "Q0")), 0);
   EXPECT_EQ(h->GetListOfFunctions()->GetSize(), 1);
   // A fit without "+" replaces what the list held. Here the function to fit is itself in that
   // list, so it must survive with the same address.
   EXPECT_EQ(h->GetFunction("fstored"), stored);
   EXPECT_NEAR(stored->GetParameter(2), f->GetParameter(2), 1e-4);
   EXPECT_TRUE(stored->TestBit(TF1::kNotDraw));
}


// ROOT's HFitImpl StoreAndDrawFitFunction: the stored copy's range is the
// data range (the Fit arguments when xmin < xmax, else with "R" the
// function's range), else the histogram's drawn x range; the function
// passed keeps its own range.
struct StoredRangeCase {
   const char *fOption;
   // Equal arguments, as in 0 and 0, mean that no range was given.
   Double_t fArgMin, fArgMax;
   Double_t fWantMin, fWantMax;
};

const StoredRangeCase kStoredRangeCases[] = {
   {"Q0", 0, 0, 10, 90},   // no data range: bins 11..90 of the axis range
   {"Q0", 20, 80, 20, 80}, // the arguments
   {"Q0R", 0, 0, 30, 70},  // the function's range
   {"Q0R", 20, 80, 20, 80}, // arguments win over "R"
};

TEST(Fit, StoredFunctionCoversTheFitRange)
{
   for (const StoredRangeCase &c : kStoredRangeCases) {
      auto h = MakeCurve(0);
      // Bins 11 to 90 have unit width and span x from 10 to 90.
      h->GetXaxis()->SetRange(11, 90);
      auto f = MakeShape("franged");
      f->SetRange(30, 70);
      h->Fit(f.get(), c.fOption, "", c.fArgMin, c.fArgMax);
      TF1 *stored = h->GetFunction("franged");
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(stored->GetXmin(), c.fWantMin) << c.fOption << " " << c.fArgMin;
      EXPECT_EQ(stored->GetXmax(), c.fWantMax) << c.fOption << " " << c.fArgMin;
      EXPECT_EQ(f->GetXmin(), 30.0);
      EXPECT_EQ(f->GetXmax(), 70.0);
   }
}

// ROOT's HFit::FillData/AdjustError keep bins with a NaN or infinite
// content or error (they add nothing to the chi-square) and skip only bins
// whose error is <= 0; FitResult's NDF is the kept points minus the free
// parameters.
TEST(Fit, NdfCountsNonFiniteBinsAndSkipsZeroErrors)
{
   auto h = MakeCurve(0);
   h->SetBinContent(10, std::nan(""));
   h->SetBinContent(20, std::numeric_limits<Double_t>::infinity());
   // The NaN and infinite bins still count, so one bin drops out: 99 points, and 99 - 4 = 95
   // degrees of freedom.
   h->SetBinContent(60, 0); // error 0: skipped
   auto f = MakeShape();
   ASSERT_EQ(Int_t(h->Fit(f.get(), "Q0")), 0);
   EXPECT_EQ(f->GetNumberFitPoints(), 99);
   EXPECT_EQ(f->GetNDF(), 95);
   EXPECT_NEAR(f->GetParameter(2), kTrue[2], 1e-3);
   EXPECT_TRUE(std::isfinite(f->GetChisquare()));
}

} // namespace
