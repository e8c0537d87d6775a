// Batch fitting of every curve of a 512 x 512 pixel, 100-step scan into the
// eight result maps (mendrak::FitMaps on all cores), beside its floor: a raw
// GSL fit of the same model (GslFloor.h) on a sample of the same curves, read
// from the curve file's mapped bytes, on one core. The time is per fit per
// core: wall time x threads / curves. The scaling over cores is measured on
// a 128 x 128 scan: the time on one thread over the time on all of them,
// medians of a few runs each.
#include "BenchCommon.h"
#include "GslFloor.h"

#include "mendrak.h"

#include "TFile.h"
#include "TH2.h"
#include "TROOT.h"
#include "TTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const bench::Scan kScan{512, 512, 100};
const bench::Scan kSmall{128, 128, 100};
const int kScalingRuns = 5;

/// Wall seconds of one FitMaps of the scan's tree with the given threads.
double FitSeconds(const bench::Scan &scan, int threads, bool &ok)
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(scan.Curves().c_str(), "READ");
   TTree *tree = file ? dynamic_cast<TTree *>(file->Get("rctree")) : nullptr;
   ok = tree != nullptr;
   double s = 0;
   if (tree) {
      std::vector<TH2D *> maps = mendrak::NewMaps(scan.fNx, scan.fNy);
      TH2D *m[8];
      for (int k = 0; k < 8; ++k) m[k] = maps[k];
      mendrak fitter(tree);
      const auto t0 = std::chrono::steady_clock::now();
      ok = fitter.FitMaps(m, threads) == 0;
      const auto t1 = std::chrono::steady_clock::now();
      s = std::chrono::duration<double>(t1 - t0).count();
      for (TH2D *h : maps) delete h;
   }
   delete file;
   if (saved) saved->cd();
   return s;
}

void BM_BatchFit(benchmark::State &state)
{
   if (!bench::EnsureScan(kScan) || !bench::EnsureScan(kSmall)) {
      state.SkipWithError("cannot make the scans");
      return;
   }
   gROOT->SetBatch(kTRUE);
   const int cores = mendrak::NumberOfCores();
   const double curves = double(kScan.fNx) * kScan.fNy;
   bool ok = true;
   for (auto _ : state) {
      bench::QuietStdout quiet;
      const double s = FitSeconds(kScan, cores, ok);
      state.SetIterationTime(s * cores / curves);
      if (!ok) {
         state.SkipWithError("FitMaps failed");
         break;
      }
   }
   // Scaling on the small scan: one thread against all cores, the medians
   // of runs taken in turns (a single pair swings with the other load of
   // the machine), after a run that maps the file's pages. load is the
   // machine's one-minute load average before these runs.
   double load[1] = {0};
   getloadavg(load, 1);
   std::vector<double> one, all;
   {
      bench::QuietStdout quiet;
      FitSeconds(kSmall, cores, ok);
      for (int r = 0; r < kScalingRuns && ok; ++r) {
         one.push_back(FitSeconds(kSmall, 1, ok));
         all.push_back(FitSeconds(kSmall, cores, ok));
      }
   }
   const double oneMedian = bench::Percentile(one, 0.5), allMedian = bench::Percentile(all, 0.5);
   state.counters["cores"] = cores;
   state.counters["load"] = load[0];
   state.counters["scaling"] = allMedian > 0 ? oneMedian / allMedian : 0;
   state.counters["one_thread_us_per_fit"] = oneMedian * 1e6 / (double(kSmall.fNx) * kSmall.fNy);
}

/// Whether a curve has a peak worth fitting: its maximum stands more than
/// five counting-noise units above the mean of its outer steps (the first and
/// last twentieth of the scan), the decision behind the generator's maps.
bool HasPeak(const std::vector<double> &y)
{
   const size_t n = y.size(), edge = std::max<size_t>(1, n / 20);
   double base = 0, top = y[0];
   for (size_t k = 0; k < edge; ++k) base += y[k] + y[n - 1 - k];
   base /= double(2 * edge);
   for (double v : y) top = std::max(top, v);
   return top - base > 5 * std::sqrt(std::max(base, 1.0));
}

/// The floor on one core: every 64th curve of the scan (4096 curves),
/// steps 0..N-1 as abscissae; a curve without a peak is not fitted, as the
/// batch fit clears it.
void BM_GslBatchFloor(benchmark::State &state)
{
   if (!bench::EnsureScan(kScan)) {
      state.SkipWithError("cannot make the scan");
      return;
   }
   gsl_set_error_handler_off();
   bench::RawCurveFile file(kScan.Curves());
   if (!file.Ok()) {
      state.SkipWithError("cannot read the curve file");
      return;
   }
   int nb;
   file.Cells(0, &nb);
   std::vector<double> x(nb), y(nb);
   for (int k = 0; k < nb; ++k) x[k] = k;
   uint64_t e = 0;
   long fitted = 0;
   for (auto _ : state) {
      const unsigned char *cells = file.Cells(e);
      for (int k = 0; k < nb; ++k) y[k] = bench::Cell(cells, k);
      double start[4], par[4];
      size_t iterations;
      if (HasPeak(y)) {
         bench::StartValues(x, y, 1.0, nb, start);
         bench::FitData d(x, y);
         bench::GslFit(d, start, par, iterations);
         benchmark::DoNotOptimize(par);
         ++fitted;
      }
      e = (e + 64) % file.Entries();
   }
   state.counters["fitted_fraction"] = state.iterations() ? double(fitted) / double(state.iterations()) : 0;
}

} // namespace

BENCHMARK(BM_BatchFit)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_GslBatchFloor)->Unit(benchmark::kMicrosecond)->Iterations(4096);

BENCHMARK_MAIN();
