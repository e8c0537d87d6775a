// Reading a 512 x 512 x 100-step curve file: every entry in order with
// GetEntry against a plain sequential read of the same bytes, and the
// latency of one random GetEntry.
#include "../tools/mkscan/ScanWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

/// The options of the benchmark scan, in a temporary folder.
const mkscan::Options &ScanOptions()
{
   static mkscan::Options o = [] {
      mkscan::Options s;
      s.fNx = s.fNy = 512;
      s.fSteps = 100;
      s.fPrefix = "bench";
      s.fOut = (std::filesystem::temp_directory_path() / "tovalin_bench").string();
      return s;
   }();
   return o;
}

/// The curve file, made by the scan generator when absent or unreadable.
const std::string &CurveFile()
{
   static std::string path = [] {
      std::string p = mkscan::CurveFileName(ScanOptions());
      TFile *f = std::filesystem::exists(p) ? TFile::Open(p.c_str()) : 0;
      bool ok = f && f->Get<TTree>("rctree") && f->Get<TTree>("rctree")->GetEntries() == 512 * 512;
      delete f;
      std::string err;
      if (!ok && !mkscan::Run(ScanOptions(), err)) std::fprintf(stderr, "%s\n", err.c_str());
      return p;
   }();
   return path;
}

/// Reads the whole file in 1 MiB blocks; returns the bytes read.
size_t PlainRead(const std::string &path, std::vector<char> &buf)
{
   int fd = ::open(path.c_str(), O_RDONLY);
   size_t total = 0;
   for (ssize_t n; fd >= 0 && (n = ::read(fd, buf.data(), buf.size())) > 0;) {
      benchmark::DoNotOptimize(buf.data());
      total += (size_t)n;
   }
   if (fd >= 0) ::close(fd);
   return total;
}

// The open curve file with its tree bound to a histogram buffer.
struct BoundTree {
   TFile *fFile;
   TTree *fTree = 0;
   TH1D *fHist = 0;
   explicit BoundTree(const std::string &path) : fFile(TFile::Open(path.c_str()))
   {
      if (fFile) fTree = fFile->Get<TTree>("rctree");
      if (fTree) fTree->SetBranchAddress("rchist", &fHist);
   }
   ~BoundTree()
   {
      delete fFile;
      delete fHist;
   }
   /// Reads every entry in order; returns the sum of GetEntry's results.
   long long ReadAll()
   {
      long long bytes = 0;
      for (Long64_t e = 0, n = fTree->GetEntries(); e < n; ++e) bytes += fTree->GetEntry(e);
      return bytes;
   }
};

void BM_PlainSequentialRead(benchmark::State &state)
{
   std::vector<char> buf(1 << 20);
   const std::string &path = CurveFile();
   size_t bytes = 0;
   for (auto _ : state) bytes = PlainRead(path, buf);
   state.SetBytesProcessed((int64_t)(bytes * state.iterations()));
}

void BM_GetEntryInOrder(benchmark::State &state)
{
   BoundTree t(CurveFile());
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   Long64_t size = t.fFile->GetSize();
   t.ReadAll(); // the first pass maps the pages; both reads are timed warm
   for (auto _ : state) benchmark::DoNotOptimize(t.ReadAll());
   state.SetBytesProcessed(size * state.iterations());
   state.counters["entries/s"] = benchmark::Counter((double)t.fTree->GetEntries() * state.iterations(), benchmark::Counter::kIsRate);
}

/// Both reads in each iteration, timed apart: the ratio of their rates.
void BM_GetEntryAgainstPlainRead(benchmark::State &state)
{
   BoundTree t(CurveFile());
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   std::vector<char> buf(1 << 20);
   t.ReadAll();
   double plain = 0, tree = 0;
   for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(PlainRead(CurveFile(), buf));
      auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(t.ReadAll());
      auto t2 = std::chrono::steady_clock::now();
      plain += std::chrono::duration<double>(t1 - t0).count();
      tree += std::chrono::duration<double>(t2 - t1).count();
   }
   state.counters["getentry_rate_over_plain"] = plain / tree;
   state.counters["plain_MB/s"] = t.fFile->GetSize() * state.iterations() / plain / 1e6;
   state.counters["getentry_MB/s"] = t.fFile->GetSize() * state.iterations() / tree / 1e6;
}

void BM_GetEntryRandom(benchmark::State &state)
{
   BoundTree t(CurveFile());
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   mkscan::Random rng(42);
   const Long64_t n = t.fTree->GetEntries();
   std::vector<double> us;
   us.reserve(1 << 20);
   for (auto _ : state) {
      Long64_t e = (Long64_t)rng.Integer(n);
      auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(t.fTree->GetEntry(e));
      auto t1 = std::chrono::steady_clock::now();
      if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
   }
   std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
   state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
}

} // namespace

BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEntryInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEntryAgainstPlainRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GetEntryRandom)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
