// Batch fitting of every curve of a 512 x 512 pixel, 100-step scan into the
// eight result maps (mendrak::FitMaps on all cores), beside its floor: a raw
// GSL fit of the same model (GslFloor.h) on a sample of the same curves, read
// from the curve file's mapped bytes, on one core. The time is per fit per
// core: wall time x threads / curves. The scaling over cores is measured on
// a 128 x 128 scan: the time on one thread over the time on all of them,
// medians of a few runs each.
//
// BM_BatchFitScaling sets the threads against the machine's own ceiling on
// a 256 x 256 scan: for N = 1, 2, 4, 8 and every core, the speedup of
// FitMaps on N threads over one thread, and the throughput of N independent
// processes, each fitting the whole scan on one thread, over one such
// process (what N cores give at most when nothing is shared). Their ratio
// is the share of the ceiling the threads reach (target 0.8 or more).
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
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const bench::Scan kScan{512, 512, 100};
const bench::Scan kSmall{128, 128, 100};
const bench::Scan kScaling{256, 256, 100};
const int kScalingRuns = 5;
const int kCeilingRuns = 3;
const char *const kFitProcess = "--fit-process"; // PROGRAM --fit-process CURVES NX NY RESULT
const char *gProgram = nullptr;                  // this program, for the processes of the ceiling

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

/// One process of the ceiling: fits the curve file on one thread and writes
/// the seconds FitMaps took into result; the exit status tells success.
int FitProcess(const char *curves, int nx, int ny, const char *result)
{
   TFile *file = TFile::Open(curves, "READ");
   TTree *tree = file ? dynamic_cast<TTree *>(file->Get("rctree")) : nullptr;
   if (!tree) return 1;
   std::vector<TH2D *> maps = mendrak::NewMaps(nx, ny);
   mendrak fitter(tree);
   const auto t0 = std::chrono::steady_clock::now();
   const bool ok = fitter.FitMaps(maps.data(), 1) == 0;
   const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
   std::ofstream(result) << s << "\n";
   for (TH2D *h : maps) delete h;
   delete file;
   return ok ? 0 : 1;
}

/// Seconds until the slowest of n processes, started together, has fitted
/// the scan on one thread (each process's own FitMaps time); 0 on failure.
double ProcessesSeconds(const bench::Scan &scan, int n)
{
   std::vector<pid_t> pids;
   std::vector<std::string> results;
   bool ok = true;
   for (int i = 0; i < n && ok; ++i) {
      results.push_back(bench::DataDir() + "/fit_process_" + std::to_string(i) + ".txt");
      std::remove(results.back().c_str());
      const std::string nx = std::to_string(scan.fNx), ny = std::to_string(scan.fNy), curves = scan.Curves();
      const char *argv[] = {gProgram, kFitProcess, curves.c_str(), nx.c_str(), ny.c_str(), results.back().c_str(), nullptr};
      pid_t pid;
      ok = posix_spawn(&pid, gProgram, nullptr, nullptr, const_cast<char **>(argv), environ) == 0;
      if (ok) pids.push_back(pid);
   }
   for (pid_t pid : pids) {
      int status = 0;
      ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
   }
   double slowest = 0;
   for (const std::string &r : results) {
      double s = 0;
      ok = ok && (std::ifstream(r) >> s) && s > 0;
      slowest = std::max(slowest, s);
      std::remove(r.c_str());
   }
   return ok ? slowest : 0;
}

void BM_BatchFitScaling(benchmark::State &state)
{
   if (!bench::EnsureScan(kScaling)) {
      state.SkipWithError("cannot make the scan");
      return;
   }
   gROOT->SetBatch(kTRUE);
   const int cores = mendrak::NumberOfCores();
   std::vector<int> counts;
   for (int n : {1, 2, 4, 8, cores})
      if (n <= cores && std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
   double load[1] = {0};
   getloadavg(load, 1);
   bool ok = true;
   for (auto _ : state) {
      bench::QuietStdout quiet;
      FitSeconds(kScaling, cores, ok); // the file's pages in memory
      // Medians of runs taken in turns, threads and processes alike.
      std::vector<std::vector<double>> threads(counts.size()), processes(counts.size());
      for (int r = 0; r < kCeilingRuns && ok; ++r)
         for (size_t i = 0; i < counts.size() && ok; ++i) {
            threads[i].push_back(FitSeconds(kScaling, counts[i], ok));
            processes[i].push_back(ProcessesSeconds(kScaling, counts[i]));
            ok = ok && processes[i].back() > 0;
         }
      if (!ok) {
         state.SkipWithError("a fit failed");
         break;
      }
      const double thread1 = bench::Percentile(threads[0], 0.5), process1 = bench::Percentile(processes[0], 0.5);
      double worst = 1e9;
      for (size_t i = 0; i < counts.size(); ++i) {
         const int n = counts[i];
         const double speedup = thread1 / bench::Percentile(threads[i], 0.5);
         const double ceiling = n * process1 / bench::Percentile(processes[i], 0.5);
         const std::string at = std::to_string(n) + (n == cores ? "_all" : "");
         state.counters["speedup_" + at] = speedup;
         state.counters["ceiling_" + at] = ceiling;
         state.counters["share_" + at] = speedup / ceiling;
         worst = std::min(worst, speedup / ceiling);
      }
      state.counters["worst_share"] = worst;
      state.counters["meets_target"] = worst >= 0.8;
      state.SetIterationTime(thread1);
   }
   state.counters["cores"] = cores;
   state.counters["load"] = load[0];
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
BENCHMARK(BM_BatchFitScaling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/// Google Benchmark's main, or one process of the ceiling.
int main(int argc, char **argv)
{
   gProgram = "/proc/self/exe";
   if (argc == 6 && std::strcmp(argv[1], kFitProcess) == 0)
      return FitProcess(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
   benchmark::Initialize(&argc, argv);
   if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}
