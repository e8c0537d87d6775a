// The single-curve fit as the point picker runs it (tovalin::PointFit, which
// makes a mendrak and calls FitRC) on noisy rocking curves of 100 and 1000
// bins and on background pixels (100 bins, no peak), beside its floor: raw
// GSL gsl_multifit_nlinear (trust region, Levenberg-Marquardt, Cholesky,
// the analytic Jacobian below) fitting the same model by the same
// chi-square from the same start values.
//
// At start-up the curves are also written, with their start values, to
// DATA/fit/c<bins>[flat].txt for the SciPy peer (bench/peers/fit_scipy.py).
#include "BenchCommon.h"
#include "GslFloor.h"

#include "tovalin.h"

#include "TAxis.h"
#include "TF1.h"
#include "TH1.h"
#include "TROOT.h"

#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

const int kCurves = 32;
const double kMicroradPerStep = 87.266462599716476; // 0.005 degree, the generated scans' step

/// One generated curve: bins 1..N in microradians from 0, and start values.
struct Curve {
   int fBins;
   std::vector<double> fY;
   double fStart[4]; // base, amp, mu, sigma
};

/// Poisson counts of base + amp exp(-((k - mu)/sigma)^2 / 2) at steps k; flat: no peak.
std::vector<Curve> MakeCurves(int bins, bool flat)
{
   std::mt19937_64 rng(1000 + bins + (flat ? 1 : 0));
   std::uniform_real_distribution<double> u(0, 1);
   std::vector<Curve> curves;
   for (int c = 0; c < kCurves; ++c) {
      const double base = 20 + 10 * u(rng), amp = flat ? 0 : 400 + 800 * u(rng);
      const double mu = (0.5 + 0.2 * (u(rng) - 0.5)) * bins, sigma = 0.03 * bins * (0.7 + 0.6 * u(rng));
      Curve cv;
      cv.fBins = bins;
      std::vector<double> x(bins);
      for (int k = 0; k < bins; ++k) {
         const double d = (k - mu) / sigma;
         std::poisson_distribution<long> counts(base + amp * std::exp(-0.5 * d * d));
         cv.fY.push_back(double(counts(rng)));
         x[k] = (k + 0.5) * kMicroradPerStep;
      }
      bench::StartValues(x, cv.fY, kMicroradPerStep, bins * kMicroradPerStep, cv.fStart);
      curves.push_back(cv);
   }
   return curves;
}

std::string CurveFileName(int bins, bool flat) { return bench::DataDir() + "/fit/c" + std::to_string(bins) + (flat ? "flat" : "") + ".txt"; }

/// "bins xmin xmax base0 amp0 mu0 sigma0 y1 .. yN", one line per curve.
void WriteCurves(int bins, bool flat)
{
   std::filesystem::create_directories(bench::DataDir() + "/fit");
   FILE *out = std::fopen(CurveFileName(bins, flat).c_str(), "w");
   if (!out) return;
   for (const Curve &c : MakeCurves(bins, flat)) {
      std::fprintf(out, "%d 0 %.17g %.17g %.17g %.17g %.17g", c.fBins, c.fBins * kMicroradPerStep, c.fStart[0], c.fStart[1],
                   c.fStart[2], c.fStart[3]);
      for (double y : c.fY) std::fprintf(out, " %.17g", y);
      std::fprintf(out, "\n");
   }
   std::fclose(out);
}

/// tovalin::PointFit on a fresh copy of each curve in turn (copying untimed).
void BM_PointFit(benchmark::State &state)
{
   const int bins = int(state.range(0));
   const bool flat = state.range(1) != 0;
   gROOT->SetBatch(kTRUE);
   TH1::AddDirectory(kFALSE);
   std::vector<TH1D *> hists;
   for (const Curve &c : MakeCurves(bins, flat)) {
      TH1D *h = new TH1D("rchist", "pixel", bins, 0, bins);
      for (int k = 0; k < bins; ++k) h->SetBinContent(k + 1, c.fY[k]);
      h->GetXaxis()->SetLimits(0., bins * kMicroradPerStep); // as the picker rescales it
      hists.push_back(h);
   }
   size_t i = 0;
   long nonfinite = 0, fits = 0;
   for (auto _ : state) {
      TH1D *h = static_cast<TH1D *>(hists[i]->Clone("hshow"));
      const auto t0 = std::chrono::steady_clock::now();
      tovalin::PointFit(h);
      const auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
      if (TF1 *f = h->GetFunction("rcshape")) {
         ++fits;
         for (int p = 0; p < 4; ++p)
            if (!std::isfinite(f->GetParameter(p))) {
               ++nonfinite;
               break;
            }
      }
      delete h;
      i = (i + 1) % hists.size();
   }
   for (TH1D *h : hists) delete h;
   state.counters["fitted"] = double(fits);
   state.counters["nan_fits"] = double(nonfinite);
}

void BM_GslFloor(benchmark::State &state)
{
   const int bins = int(state.range(0));
   const bool flat = state.range(1) != 0;
   gsl_set_error_handler_off();
   const std::vector<Curve> curves = MakeCurves(bins, flat);
   std::vector<bench::FitData> data;
   for (const Curve &c : curves) {
      std::vector<double> x(c.fBins);
      for (int k = 0; k < c.fBins; ++k) x[k] = (k + 0.5) * kMicroradPerStep;
      data.push_back(bench::FitData(x, c.fY));
   }
   size_t i = 0, iterations = 0, total = 0;
   long nonfinite = 0;
   for (auto _ : state) {
      double par[4];
      const auto t0 = std::chrono::steady_clock::now();
      bench::GslFit(data[i], curves[i].fStart, par, iterations);
      const auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
      total += iterations;
      for (double v : par)
         if (!std::isfinite(v)) {
            ++nonfinite;
            break;
         }
      i = (i + 1) % curves.size();
   }
   state.counters["iterations"] = state.iterations() ? double(total) / double(state.iterations()) : 0;
   state.counters["nan_fits"] = double(nonfinite);
}

} // namespace

BENCHMARK(BM_PointFit)->Args({100, 0})->Args({1000, 0})->Args({100, 1})->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_GslFloor)->Args({100, 0})->Args({1000, 0})->Args({100, 1})->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);

int main(int argc, char **argv)
{
   for (int bins : {100, 1000}) WriteCurves(bins, false);
   WriteCurves(100, true);
   benchmark::Initialize(&argc, argv);
   if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}
