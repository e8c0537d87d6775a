// The rocking-curve fitter: exact recovery, errors on noisy curves, sane
// results on degenerate curves, and what it leaves on the histogram.
#include "mendrak.h"

#include "TF1.h"
#include "TFile.h"
#include "TFitResult.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <limits>
#include <memory>
#include <string>
#include <random>
#include <thread>
#include <vector>

namespace {

// The reference curve that the tests compare the fit against, computed apart from the fitter's own
// shape function. The fields follow the fitter's parameter order, so Shape{20, 300, 47, 8} is base
// 20, amplitude 300, centre 47 and width 8. fSigma must be non-zero because operator() divides by
// it.
struct Shape {
   Double_t fBase, fAmp, fMu, fSigma;
   Double_t operator()(Double_t x) const
   {
      Double_t a = (x - fMu) / fSigma;
      return fBase + fAmp * std::exp(-0.5 * a * a);
   }
};

// Indexed like Result::fPar. These are the names FitRC gives the function's parameters, and they
// also label failures in the parameter loops.
const char *kParNames[] = {"base", "amp", "mu", "sigma"};

/// A detached curve of nbins on [0, xmax] following shape; with a non-zero
/// seed, Gaussian noise of sqrt(true content), which is also the bin error
/// (errors from the noisy contents would bias the baseline low).
std::unique_ptr<TH1D> MakeCurve(Int_t nbins, Double_t xmax, const Shape &shape, unsigned seed = 0)
{
   // The switch is global to ROOT and is read when a histogram is constructed. With it off no
   // directory owns the curve, so the unique_ptr is its sole owner; it is turned on again right
   // after construction.
   TH1::AddDirectory(kFALSE);
   std::unique_ptr<TH1D> h(new TH1D("rchist", "curve", nbins, 0, xmax));
   TH1::AddDirectory(kTRUE);
   std::mt19937 rng(seed);
   std::normal_distribution<Double_t> noise(0, 1);
   for (Int_t bin = 1; bin <= nbins; ++bin) {
      Double_t y = shape(h->GetXaxis()->GetBinCenter(bin));
      Double_t err = std::sqrt(std::fabs(y));
      h->SetBinContent(bin, seed ? y + err * noise(rng) : y);
      // Without a seed no errors are stored, and the histogram reports sqrt(|content|) for each
      // bin. The fit is then weighted the same way, but the contents lie exactly on the shape.
      if (seed) h->SetBinError(bin, err);
   }
   return h;
}

/// A detached curve with the given contents in bins 1..N on [0, N].
std::unique_ptr<TH1D> MakeCurve(const std::vector<Double_t> &y)
{
   TH1::AddDirectory(kFALSE);
   std::unique_ptr<TH1D> h(new TH1D("rchist", "curve", Int_t(y.size()), 0, Double_t(y.size())));
   TH1::AddDirectory(kTRUE);
   // No errors are set here either, so a bin's error is sqrt(|content|). A bin holding 0 therefore
   // has error 0 and drops out of the chi-square, while a negative bin keeps a positive error.
   for (size_t i = 0; i < y.size(); ++i) h->SetBinContent(Int_t(i) + 1, y[i]);
   return h;
}

// Needs a function already left on the histogram, as the lookup is not checked for null. Callers
// assert the status of FitRC first.
Double_t Par(const TH1D &h, Int_t i)
{
   return h.GetFunction("rcshape")->GetParameter(i);
}

TEST(Mendrak, NoiselessCurveIsRecoveredExactly)
{
   const Shape truth{20, 300, 47, 8};
   auto h = MakeCurve(100, 100, truth);
   mendrak fitter(0);
   TFitResultPtr r = fitter.FitRC(h.get());
   ASSERT_EQ(Int_t(r), 0);
   const Double_t expected[] = {truth.fBase, truth.fAmp, truth.fMu, truth.fSigma};
   // The tolerance is relative: 2e-5 on the base of 20, 3e-4 on the amplitude of 300.
   for (Int_t i = 0; i < 4; ++i) EXPECT_NEAR(Par(*h, i), expected[i], 1e-6 * expected[i]) << kParNames[i];
}

TEST(Mendrak, NoisyCurveWithinThreeErrors)
{
   const Shape truth{50, 400, 61.3, 6.5};
   const Double_t expected[] = {truth.fBase, truth.fAmp, truth.fMu, truth.fSigma};
   // The seeds are fixed, so a run repeats the same curves and a failure can be reproduced.
   for (unsigned seed : {1u, 2u, 3u}) {
      auto h = MakeCurve(100, 100, truth, seed);
      mendrak fitter(0);
      ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0) << seed;
      TF1 *f = h->GetFunction("rcshape");
      for (Int_t i = 0; i < 4; ++i) {
         EXPECT_GT(f->GetParError(i), 0) << kParNames[i];
         EXPECT_LT(std::fabs(f->GetParameter(i) - expected[i]), 3 * f->GetParError(i))
            << kParNames[i] << " seed " << seed;
      }
   }
}

TEST(Mendrak, MicroradianAxis)
{
   // 50 scan steps of 174.5 microradians each.
   const Int_t nbins = 50;
   // The width of 600 spans about 3.4 bins of 174.5. The parameters range from 5 to 4100, so the
   // solver has to cope with very different scales.
   const Shape truth{5, 1000, 4100, 600};
   auto h = MakeCurve(nbins, nbins * 174.5, truth);
   mendrak fitter(0);
   ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   EXPECT_NEAR(Par(*h, 2), 4100, 1e-3);
   EXPECT_NEAR(Par(*h, 3), 600, 1e-3);
   EXPECT_NEAR(Par(*h, 1), 1000, 1e-3);
   TF1 *f = h->GetFunction("rcshape");
   // The function's range is taken from the axis limits, not from the first and last bin centres.
   EXPECT_DOUBLE_EQ(f->GetXmin(), 0.0);
   EXPECT_DOUBLE_EQ(f->GetXmax(), nbins * 174.5);
}

TEST(Mendrak, LeavesRcshapeMarkedNotToBeDrawnAfterTheFitterIsGone)
{
   auto h = MakeCurve(100, 100, Shape{20, 300, 47, 8}, 7);
   {
      mendrak fitter(0);
      EXPECT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   }
   TF1 *f = h->GetFunction("rcshape");
   ASSERT_NE(f, nullptr);
   for (Int_t i = 0; i < 4; ++i) EXPECT_STREQ(f->GetParName(i), kParNames[i]);
   EXPECT_TRUE(f->TestBit(TF1::kNotDraw));
   EXPECT_EQ(f->GetNDF(), 100 - 4) << "every bin has an error";
   // With 96 degrees of freedom the chi-square is expected near 96 with a spread of sqrt(2 * 96),
   // about 14, so both bounds lie more than three spreads away.
   EXPECT_GT(f->GetChisquare(), 50);
   EXPECT_LT(f->GetChisquare(), 150);
   EXPECT_EQ(f->GetParent(), h.get());
   EXPECT_TRUE(std::isfinite(f->Eval(47)));
   EXPECT_EQ(h->GetListOfFunctions()->GetSize(), 1);
}

// FitRC deletes the functions it finds in the histogram's list before adding its own. The list
// belongs to the histogram, so a second fitter replaces the shape of the first, and a TF1 pointer
// taken before a refit is dangling after it.
TEST(Mendrak, RefitReplacesTheEarlierShape)
{
   auto h = MakeCurve(100, 100, Shape{20, 300, 47, 8}, 8);
   mendrak fitter(0);
   fitter.FitRC(h.get());
   fitter.FitRC(h.get());
   mendrak other(0);
   other.FitRC(h.get());
   EXPECT_EQ(h->GetListOfFunctions()->GetSize(), 1);
}

struct DegenerateCase {
   const char *fWhat;
   std::vector<Double_t> fY;
   Bool_t fHasShape; // whether a function is left on the histogram: only for a fitted peak
};

const Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();

const DegenerateCase kDegenerateCases[] = {
   {"all zero", std::vector<Double_t>(20, 0.0), kFALSE},
   {"one bin", {42}, kFALSE},            // fewer points than parameters
   {"two bins", {3, 9}, kFALSE},
   {"flat", std::vector<Double_t>(20, 7.0), kFALSE}, // no peak
   {"peak at the first bin", {100, 60, 30, 12, 5, 3, 2, 2, 2, 2}, kTRUE},
   {"peak at the last bin", {2, 2, 2, 2, 3, 5, 12, 30, 60, 100}, kTRUE},
   {"single spike", {0, 0, 0, 0, 50, 0, 0, 0, 0, 0}, kFALSE}, // one bin with an error
   {"NaN contents", {1, 2, kNaN, 20, 40, 20, kNaN, 2, 1, 1}, kFALSE}, // steps this large are noise
   {"all NaN", std::vector<Double_t>(8, kNaN), kFALSE},
   {"negative curve", {-5, -6, -20, -6, -5, -5}, kFALSE}, // a dip, no peak
};

class DegenerateTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateTest, FiniteResultsOrNoFunction)
{
   const DegenerateCase &c = GetParam();
   auto h = MakeCurve(c.fY);
   mendrak fitter(0);
   TFitResultPtr r = fitter.FitRC(h.get());
   TF1 *f = h->GetFunction("rcshape");
   EXPECT_EQ(f != nullptr, c.fHasShape) << c.fWhat;
   // Without a function the status has to tell the caller so. With one, the status is left open,
   // since a failed fit also stores finite start values.
   if (!f) {
      EXPECT_NE(Int_t(r), 0) << c.fWhat;
      return;
   }
   for (Int_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(std::isfinite(f->GetParameter(i))) << c.fWhat << " " << kParNames[i];
      EXPECT_TRUE(std::isfinite(f->GetParError(i))) << c.fWhat << " " << kParNames[i];
   }
   // Holds even when no width can be read off the curve, because the start width is at least half
   // a bin.
   EXPECT_GT(f->GetParameter(3), 0) << c.fWhat;
   for (Int_t bin = 1; bin <= h->GetNbinsX(); ++bin)
      EXPECT_TRUE(std::isfinite(f->Eval(h->GetXaxis()->GetBinCenter(bin)))) << c.fWhat;
}

INSTANTIATE_TEST_SUITE_P(Mendrak, DegenerateTest, ::testing::ValuesIn(kDegenerateCases));

TEST(Mendrak, FlatCurveGivesItsLevelAndIsNotFitted)
{
   std::vector<Double_t> x(20), y(20, 7.0), e(20, std::sqrt(7.0));
   for (Int_t k = 0; k < 20; ++k) x[k] = k;
   const mendrak::Result r = mendrak::FitArrays(20, x.data(), y.data(), e.data());
   EXPECT_FALSE(r.fPeak);
   EXPECT_NEAR(r.fPar[0], 7.0, 1e-9);
   EXPECT_EQ(r.fPar[1], 0);
   auto h = MakeCurve(y);
   mendrak fitter(0);
   EXPECT_EQ(Int_t(fitter.FitRC(h.get())), 1);
   EXPECT_EQ(h->GetFunction("rcshape"), nullptr) << "no shape shows a flat curve as fitted";
}

TEST(Mendrak, CurvesThatGiveNoPeakAreNotFitted)
{
   // Fewer points than parameters (a peak at the middle of 3 bins), and a
   // refit that loses its peak drops the earlier shape.
   const struct {
      const char *fWhat;
      std::vector<Double_t> fY;
   } cases[] = {{"three bins", {10, 400, 10}}, {"one bin", {500}}};
   for (const auto &c : cases) {
      auto h = MakeCurve(c.fY);
      mendrak fitter(0);
      EXPECT_NE(Int_t(fitter.FitRC(h.get())), 0) << c.fWhat;
      EXPECT_EQ(h->GetFunction("rcshape"), nullptr) << c.fWhat;
      std::vector<Double_t> x(c.fY.size()), e(c.fY.size());
      for (size_t k = 0; k < x.size(); ++k) x[k] = Double_t(k), e[k] = std::sqrt(c.fY[k]);
      EXPECT_FALSE(mendrak::FitArrays(Int_t(x.size()), x.data(), c.fY.data(), e.data()).fPeak) << c.fWhat;
   }
   auto h = MakeCurve(100, 100, Shape{20, 300, 47, 8});
   mendrak fitter(0);
   ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   for (Int_t bin = 1; bin <= 100; ++bin) h->SetBinContent(bin, 20);
   EXPECT_EQ(Int_t(fitter.FitRC(h.get())), 1);
   EXPECT_EQ(h->GetFunction("rcshape"), nullptr);
}

TEST(Mendrak, ModelFreeShapeFromTheOutermostHalfMaximumCrossings)
{
   const Double_t nan = std::numeric_limits<Double_t>::quiet_NaN();
   const struct {
      const char *fWhat;
      std::vector<Double_t> fY;
      Bool_t fWidth;
      Double_t fFwhm, fMidpoint, fCentreOfMass;
   } cases[] = {
      {"triangle", {0, 0, 10, 20, 10, 0, 0}, kTRUE, 2, 3, 3},
      {"on a baseline", {5, 5, 5, 15, 25, 15, 5, 5, 5, 5}, kTRUE, 2, 4, 4},
      // Crossings at 1 + 6/12 and 4 - 2/12.
      {"interpolated", {0, 4, 16, 20, 8, 0, 0}, kTRUE, 7.0 / 3, 8.0 / 3, 128.0 / 48},
      {"two peaks: the outermost crossings", {0, 20, 0, 0, 0, 20, 0}, kTRUE, 5, 3, 3},
      {"a NaN bin left out", {0, 0, 10, nan, 10, 0, 0}, kTRUE, 3, 3, 3},
      {"peak at the first bin", {20, 10, 5, 0, 0, 0}, kFALSE, 0, 0, 20.0 / 35},
   };
   for (const auto &c : cases) {
      std::vector<Double_t> x(c.fY.size());
      for (size_t k = 0; k < x.size(); ++k) x[k] = Double_t(k);
      const mendrak::Shape shape = mendrak::MeasureShape(Int_t(x.size()), x.data(), c.fY.data());
      EXPECT_EQ(shape.fWidth, c.fWidth) << c.fWhat;
      EXPECT_TRUE(shape.fMass) << c.fWhat;
      EXPECT_NEAR(shape.fCentreOfMass, c.fCentreOfMass, 1e-12) << c.fWhat;
      if (!shape.fWidth) continue;
      EXPECT_NEAR(shape.fFwhm, c.fFwhm, 1e-12) << c.fWhat;
      EXPECT_NEAR(shape.fMidpoint, c.fMidpoint, 1e-12) << c.fWhat;
   }
   // Nothing above the baseline, no finite bin, no bins: nothing measured.
   const std::vector<Double_t> flat(10, 3.0), none(4, nan);
   for (const std::vector<Double_t> *y : {&flat, &none}) {
      std::vector<Double_t> x(y->size(), 1.0);
      for (size_t k = 0; k < x.size(); ++k) x[k] = Double_t(k);
      const mendrak::Shape shape = mendrak::MeasureShape(Int_t(x.size()), x.data(), y->data());
      EXPECT_FALSE(shape.fWidth);
      EXPECT_FALSE(shape.fMass);
   }
   EXPECT_FALSE(mendrak::MeasureShape(0, nullptr, nullptr).fMass);
   // A finely sampled Gaussian: 2 sqrt(2 ln 2) sigma, centred on its mean.
   std::vector<Double_t> x(400), y(400);
   for (Int_t k = 0; k < 400; ++k) x[k] = 0.1 * k, y[k] = 7 + 50 * std::exp(-0.5 * std::pow((x[k] - 21.3) / 2.5, 2));
   const mendrak::Shape g = mendrak::MeasureShape(400, x.data(), y.data());
   EXPECT_NEAR(g.fFwhm, 2.3548200 * 2.5, 2e-3);
   EXPECT_NEAR(g.fMidpoint, 21.3, 1e-3);
   EXPECT_NEAR(g.fCentreOfMass, 21.3, 1e-3);
}

TEST(Mendrak, NaNBinsAreLeftOut)
{
   const Shape truth{10, 200, 30, 5};
   auto h = MakeCurve(60, 60, truth);
   h->SetBinContent(12, kNaN);
   // Bin 31 is centred at 30.5, right beside the peak at 30, so the fit has to recover the centre
   // without one of its highest samples. Bin 12 lies out on the baseline.
   h->SetBinContent(31, kNaN);
   mendrak fitter(0);
   ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   EXPECT_NEAR(Par(*h, 2), 30, 1e-6);
   EXPECT_NEAR(Par(*h, 3), 5, 1e-6);
}

TEST(Mendrak, ZeroWidthAxisIsReportedAndLeavesNoFunction)
{
   auto h = MakeCurve(50, 50, Shape{5, 100, 25, 4});
   // The limits change after filling, so the contents stay valid and the axis check alone rejects
   // the curve, before any bin is read.
   h->GetXaxis()->SetLimits(0, 0); // an angle scale of 0
   mendrak fitter(0);
   testing::internal::CaptureStderr();
   TFitResultPtr r = fitter.FitRC(h.get());
   EXPECT_EQ(testing::internal::GetCapturedStderr(),
             "mendrak::FitRC error - the x axis of the curve has no extent\n");
   EXPECT_EQ(Int_t(r), -1);
   EXPECT_EQ(h->GetFunction("rcshape"), nullptr);
}

TEST(Mendrak, NullHistogramIsReported)
{
   mendrak fitter(0);
   testing::internal::CaptureStderr();
   TFitResultPtr r = fitter.FitRC(0);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "mendrak::FitRC error - histogram is null\n");
   EXPECT_EQ(Int_t(r), -1);
}

TEST(Mendrak, BackgroundCurveGetsItsLevelAndNoPeak)
{
   // Counting noise on a flat level: no significant peak, so amplitude 0,
   // the error-weighted mean as baseline, and no search for a peak.
   for (unsigned seed : {11u, 12u, 13u, 14u}) {
      auto h = MakeCurve(100, 100 * 87.27, Shape{25, 0, 4000, 300}, seed);
      mendrak fitter(0);
      EXPECT_EQ(Int_t(fitter.FitRC(h.get())), 1) << "no peak";
      EXPECT_EQ(h->GetFunction("rcshape"), nullptr) << seed;
      std::vector<Double_t> x(100), y(100), e(100);
      for (Int_t k = 0; k < 100; ++k)
         x[k] = h->GetXaxis()->GetBinCenter(k + 1), y[k] = h->GetBinContent(k + 1), e[k] = h->GetBinError(k + 1);
      const mendrak::Result r = mendrak::FitArrays(100, x.data(), y.data(), e.data());
      EXPECT_FALSE(r.fPeak) << seed;
      EXPECT_EQ(r.fPar[1], 0) << seed;
      EXPECT_NEAR(r.fPar[0], 25, 3 * r.fErr[0]) << seed;
      EXPECT_GT(r.fPar[3], 0);
      EXPECT_EQ(r.fNdf, 99);
      for (Int_t i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(r.fPar[i]));
   }
}

TEST(Mendrak, WeakButSignificantPeakIsFitted)
{
   // 15 noise deviations high: well above the significance threshold.
   const Shape truth{100, 150, 40, 4};
   auto h = MakeCurve(80, 80, truth, 21);
   mendrak fitter(0);
   ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   TF1 *f = h->GetFunction("rcshape");
   EXPECT_LT(std::fabs(f->GetParameter(2) - truth.fMu), 3 * f->GetParError(2));
   EXPECT_LT(std::fabs(f->GetParameter(1) - truth.fAmp), 3 * f->GetParError(1));
}

TEST(Mendrak, NarrowPeakFarFromMostBinsStaysFinite)
{
   // exp of -(x - mu)^2 / (2 sigma^2) far below the smallest double.
   const Shape truth{3, 5000, 500.5, 0.7};
   auto h = MakeCurve(1000, 1000, truth);
   mendrak fitter(0);
   ASSERT_EQ(Int_t(fitter.FitRC(h.get())), 0);
   EXPECT_NEAR(Par(*h, 2), truth.fMu, 1e-6);
   EXPECT_NEAR(Par(*h, 3), truth.fSigma, 1e-6);
}

TEST(Mendrak, ArraysInStepsAsTheBatchFitsThem)
{
   const Shape truth{20, 400, 33.25, 2.5};
   std::vector<Double_t> x(64), y(64), e(64);
   for (Int_t k = 0; k < 64; ++k) {
      // Positions are step numbers from 0, not bin centres, so the fitted centre comes out in
      // steps. FitArrays derives a bin width of 63 / 63 = 1 from them.
      x[k] = k;
      y[k] = truth(k);
      e[k] = std::sqrt(y[k]);
   }
   mendrak::Result r = mendrak::FitArrays(64, x.data(), y.data(), e.data());
   EXPECT_EQ(r.fStatus, 0);
   EXPECT_TRUE(r.fPeak);
   const Double_t expected[] = {truth.fBase, truth.fAmp, truth.fMu, truth.fSigma};
   for (Int_t i = 0; i < 4; ++i) EXPECT_NEAR(r.fPar[i], expected[i], 1e-6 * expected[i]) << kParNames[i];
   EXPECT_EQ(r.fNdf, 60);
   EXPECT_LT(r.fChi2, 1e-12);
}

TEST(Mendrak, WritesNothingOnStdoutForAGoodFit)
{
   auto h = MakeCurve(100, 100, Shape{20, 300, 47, 8}, 4);
   mendrak fitter(0);
   testing::internal::CaptureStdout();
   fitter.FitRC(h.get());
   EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Mendrak, BatchFitMatchesSingleFitsOnAnyNumberOfThreads)
{
   // Many more blocks of curves than threads, an uneven last one, and curves
   // that differ from one to the next (peak or none, set errors or counts, a
   // NaN bin), so that a curve fitted with another's leftovers shows.
   const Int_t nx = 31, ny = 23, n = 64;
   TH1::AddDirectory(kFALSE);
   TH1D *h = new TH1D("rchist", "curve", n, -0.5, n - 0.5);
   auto fill = [&](TTree &tree) {
      tree.Branch("rchist", &h);
      std::mt19937 rng(7);
      std::normal_distribution<Double_t> noise(0, 1);
      for (Int_t e = 0; e < nx * ny; ++e) {
         h->Reset();
         h->Sumw2(kFALSE);
         const Shape shape{30.0 + e % 7, e % 3 ? 200.0 + e % 11 : 0.0, 10.0 + e % 29, 2.0 + e % 4};
         for (Int_t bin = 1; bin <= n; ++bin) {
            const Double_t y = shape(bin - 0.5);
            h->SetBinContent(bin, y + std::sqrt(y) * noise(rng));
            if (e % 5 == 1) h->SetBinError(bin, 0.5 * std::sqrt(y));
         }
         if (e % 13 == 2) h->SetBinContent(n / 2, kNaN);
         tree.Fill();
      }
   };
   TTree tree("rctree", "curves");
   fill(tree);
   // The same curves in a file, which every further thread opens again to
   // read its own chunks (here a block or two, several to a basket).
   const char *dir = std::getenv("TOVALIN_TEST_DATA");
   const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/mendrak_batch_curves.root";
   std::filesystem::create_directories(std::filesystem::path(path).parent_path());
   {
      TFile *file = TFile::Open(path.c_str(), "RECREATE");
      TTree *stored = new TTree("rctree", "curves");
      fill(*stored);
      stored->Write();
      delete file;
   }
   std::unique_ptr<TFile> file(TFile::Open(path.c_str(), "READ"));
   ASSERT_TRUE(file && !file->IsZombie());
   TTree *fromFile = file->Get<TTree>("rctree");
   ASSERT_NE(fromFile, nullptr);
   auto fit = [&](Int_t threads, std::vector<std::pair<Long64_t, Long64_t>> *calls, TTree *source = nullptr) {
      std::vector<TH2D *> maps = mendrak::NewMaps(nx, ny);
      mendrak fitter(source ? source : &tree);
      const std::thread::id caller = std::this_thread::get_id();
      mendrak::Progress progress;
      if (calls)
         progress = [&](Long64_t done, Long64_t total) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            calls->emplace_back(done, total);
         };
      EXPECT_EQ(fitter.FitMaps(maps.data(), threads, progress), 0) << threads << " threads";
      return maps;
   };
   std::vector<TH2D *> one = fit(1, 0);
   // Each pixel as its curve fitted on its own.
   std::vector<Double_t> steps(n), y(n), err(n);
   for (Int_t k = 0; k < n; ++k) steps[k] = k;
   for (Int_t e = 0; e < nx * ny; ++e) {
      ASSERT_GT(tree.GetEntry(e), 0);
      for (Int_t k = 0; k < n; ++k) {
         y[k] = h->GetBinContent(k + 1);
         err[k] = h->GetBinError(k + 1);
      }
      const mendrak::Result r = mendrak::FitArrays(n, steps.data(), y.data(), err.data());
      const Int_t ix = e % nx + 1, iy = e / nx + 1;
      ASSERT_EQ(one[TovalinMaps::kAmp]->GetBinContent(ix, iy), r.fPeak ? r.fPar[1] : 0) << "curve " << e;
      ASSERT_EQ(one[TovalinMaps::kMu]->GetBinContent(ix, iy), r.fPeak ? r.fPar[2] : -1) << "curve " << e;
   }
   struct Run {
      Int_t fThreads;
      TTree *fSource;
   };
   for (const Run &run : {Run{2, &tree}, Run{4, &tree}, Run{7, &tree}, Run{0, &tree}, Run{1, fromFile},
                          Run{3, fromFile}, Run{0, fromFile}}) {
      const Int_t threads = run.fThreads;
      std::vector<std::pair<Long64_t, Long64_t>> calls;
      std::vector<TH2D *> many = fit(threads, &calls, run.fSource);
      for (Int_t m = 0; m < TovalinMaps::kNumMaps; ++m) {
         for (Int_t iy = 1; iy <= ny; ++iy)
            for (Int_t ix = 1; ix <= nx; ++ix) {
               const Double_t a = one[m]->GetBinContent(ix, iy), b = many[m]->GetBinContent(ix, iy);
               ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                  << TovalinMaps::kMaps[m].fName << " (" << ix << ", " << iy << ") with " << threads << " threads"
                  << (run.fSource == fromFile ? " on the file" : "");
            }
         delete many[m];
      }
      ASSERT_GE(calls.size(), 2u);
      EXPECT_EQ(calls.front(), std::make_pair(0LL, Long64_t(nx * ny)));
      EXPECT_EQ(calls.back(), std::make_pair(Long64_t(nx * ny), Long64_t(nx * ny)));
      for (size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);
   }
   for (TH2D *m : one) delete m;
   delete h;
   TH1::AddDirectory(kTRUE);
}

} // namespace
