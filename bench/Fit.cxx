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

#include "tovalin.h"

#include "TAxis.h"
#include "TF1.h"
#include "TH1.h"
#include "TROOT.h"

#include <benchmark/benchmark.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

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

/// Start values read off the curve, by the fitter's rules: baseline the 0.1
/// quantile, amplitude and centre from the maximum, sigma from the width at
/// half maximum (one side doubled at an edge, the range when no side falls),
/// at least half a bin.
void StartValues(const std::vector<double> &x, const std::vector<double> &y, double bw, double range, double p[4])
{
   const size_t n = y.size();
   size_t imax = 0;
   for (size_t i = 1; i < n; ++i)
      if (y[i] > y[imax]) imax = i;
   std::vector<double> s = y;
   const size_t k = std::min(n - 1, size_t(0.1 * (n - 1) + 0.5));
   std::nth_element(s.begin(), s.begin() + long(k), s.end());
   const double base = s[k], amp = y[imax] - base, mu = x[imax], half = base + amp / 2;
   auto cross = [&](long step, bool &found) {
      found = false;
      for (long i = long(imax) + step; i >= 0 && i < long(n); i += step)
         if (y[size_t(i)] <= half) {
            found = true;
            const size_t a = size_t(i - step), b = size_t(i);
            return y[a] == y[b] ? x[b] : x[a] + (x[b] - x[a]) * (y[a] - half) / (y[a] - y[b]);
         }
      return step > 0 ? x.back() : x.front();
   };
   bool left, right;
   const double xl = cross(-1, left), xr = cross(+1, right);
   const double fwhm = left && right ? xr - xl : (left ? 2 * (mu - xl) : (right ? 2 * (xr - mu) : range));
   p[0] = base, p[1] = amp, p[2] = mu, p[3] = std::max(fwhm / 2.3548200450309493, bw / 2);
}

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
      StartValues(x, cv.fY, kMicroradPerStep, bins * kMicroradPerStep, cv.fStart);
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

/// The data of one fit: abscissae, counts and weights 1/sqrt(y) of the
/// non-empty bins.
struct FitData {
   std::vector<double> fX, fY, fW;
};

FitData DataOf(const Curve &c)
{
   FitData d;
   for (int k = 0; k < c.fBins; ++k)
      if (c.fY[k] > 0) {
         d.fX.push_back((k + 0.5) * kMicroradPerStep);
         d.fY.push_back(c.fY[k]);
         d.fW.push_back(1 / std::sqrt(c.fY[k]));
      }
   return d;
}

int Residuals(const gsl_vector *p, void *data, gsl_vector *f)
{
   const FitData &d = *static_cast<const FitData *>(data);
   const double b = gsl_vector_get(p, 0), a = gsl_vector_get(p, 1), m = gsl_vector_get(p, 2), s = gsl_vector_get(p, 3);
   for (size_t i = 0; i < d.fX.size(); ++i) {
      const double t = (d.fX[i] - m) / s;
      gsl_vector_set(f, i, (b + a * std::exp(-0.5 * t * t) - d.fY[i]) * d.fW[i]);
   }
   return GSL_SUCCESS;
}

int Jacobian(const gsl_vector *p, void *data, gsl_matrix *J)
{
   const FitData &d = *static_cast<const FitData *>(data);
   const double a = gsl_vector_get(p, 1), m = gsl_vector_get(p, 2), s = gsl_vector_get(p, 3);
   for (size_t i = 0; i < d.fX.size(); ++i) {
      const double t = (d.fX[i] - m) / s, e = std::exp(-0.5 * t * t), w = d.fW[i];
      gsl_matrix_set(J, i, 0, w);
      gsl_matrix_set(J, i, 1, w * e);
      gsl_matrix_set(J, i, 2, w * a * e * t / s);
      gsl_matrix_set(J, i, 3, w * a * e * t * t / s);
   }
   return GSL_SUCCESS;
}

/// One raw GSL fit from the start values; the parameters and status returned.
int GslFit(FitData &d, const double start[4], double par[4], size_t &iterations)
{
   gsl_multifit_nlinear_fdf fdf;
   fdf.f = Residuals;
   fdf.df = Jacobian;
   fdf.fvv = nullptr;
   fdf.n = d.fX.size();
   fdf.p = 4;
   fdf.params = &d;
   gsl_multifit_nlinear_parameters prm = gsl_multifit_nlinear_default_parameters();
   prm.solver = gsl_multifit_nlinear_solver_cholesky;
   gsl_multifit_nlinear_workspace *ws = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &prm, fdf.n, 4);
   double p0[4] = {start[0], start[1], start[2], start[3]};
   gsl_vector_view p = gsl_vector_view_array(p0, 4);
   int info = 0;
   gsl_multifit_nlinear_init(&p.vector, &fdf, ws);
   const int status = gsl_multifit_nlinear_driver(1000, 1e-10, 1e-10, 0.0, nullptr, nullptr, &info, ws);
   for (int k = 0; k < 4; ++k) par[k] = gsl_vector_get(ws->x, k);
   iterations = gsl_multifit_nlinear_niter(ws);
   gsl_multifit_nlinear_free(ws);
   return status;
}

void BM_GslFloor(benchmark::State &state)
{
   const int bins = int(state.range(0));
   const bool flat = state.range(1) != 0;
   gsl_set_error_handler_off();
   const std::vector<Curve> curves = MakeCurves(bins, flat);
   std::vector<FitData> data;
   for (const Curve &c : curves) data.push_back(DataOf(c));
   size_t i = 0, iterations = 0, total = 0;
   long nonfinite = 0;
   for (auto _ : state) {
      double par[4];
      const auto t0 = std::chrono::steady_clock::now();
      GslFit(data[i], curves[i].fStart, par, iterations);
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
