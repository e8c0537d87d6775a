// Reading the curve file of a 512 x 512 x 100-step scan, stored as mkscan
// writes it (ROOT's default, zlib level 1: argument 1) and uncompressed
// (argument 0): TTree::GetEntry of every entry in order and of one random
// entry, each beside the plain loop over the same file's baskets (each read
// with pread, decompressed when stored so, its bytes summed; a random read:
// its basket alone). Timed warm: the file's pages are cached after a first pass.
#include "BenchCommon.h"

#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

bench::Scan ScanOf(const benchmark::State &state)
{
   bench::Scan s{512, 512, 100};
   s.fCompress = state.range(0) ? -1 : 0;
   return s;
}

/// The open curve file with its tree bound to a histogram buffer.
struct BoundTree {
   TFile *fFile = nullptr;
   TTree *fTree = nullptr;
   TH1D *fHist = nullptr;
   explicit BoundTree(const bench::Scan &scan)
   {
      if (!bench::EnsureScan(scan)) return;
      fFile = TFile::Open(scan.Curves().c_str(), "READ");
      if (fFile) fTree = dynamic_cast<TTree *>(fFile->Get("rctree"));
      if (fTree) fTree->SetBranchAddress("rchist", &fHist);
   }
   ~BoundTree()
   {
      delete fFile;
      delete fHist;
   }
   Long64_t ReadAll()
   {
      Long64_t bytes = 0;
      for (Long64_t e = 0, n = fTree->GetEntries(); e < n; ++e) bytes += fTree->GetEntry(e);
      return bytes;
   }
};

/// The scan's curve file for the floors, its pages cached by one pass; null
/// (the benchmark skipped) when it cannot be had.
std::unique_ptr<bench::RawCurveFile> WarmRawFile(benchmark::State &state, std::vector<char> &raw, std::vector<char> &out)
{
   const bench::Scan scan = ScanOf(state);
   if (!bench::EnsureScan(scan)) {
      state.SkipWithError("cannot make the scan");
      return nullptr;
   }
   std::unique_ptr<bench::RawCurveFile> f(new bench::RawCurveFile(scan.Curves()));
   if (!f->Ok()) {
      state.SkipWithError("cannot read the curve file");
      return nullptr;
   }
   f->BasketPass(raw, out);
   return f;
}

std::vector<Long64_t> RandomEntries(Long64_t n)
{
   std::mt19937_64 rng(42);
   std::uniform_int_distribution<Long64_t> pick(0, n - 1);
   std::vector<Long64_t> v(1 << 16);
   for (Long64_t &e : v) e = pick(rng);
   return v;
}

void BM_GetEntryInOrder(benchmark::State &state)
{
   BoundTree t(ScanOf(state));
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   t.ReadAll();
   for (auto _ : state) benchmark::DoNotOptimize(t.ReadAll());
   state.counters["entries"] = double(t.fTree->GetEntries());
   state.counters["file_MB"] = double(t.fFile->GetSize()) / (1024 * 1024);
   state.SetBytesProcessed(int64_t(t.fFile->GetSize()) * state.iterations());
}

void BM_BasketsInOrder(benchmark::State &state)
{
   std::vector<char> raw, out;
   const std::unique_ptr<bench::RawCurveFile> f = WarmRawFile(state, raw, out);
   if (!f) return;
   for (auto _ : state) benchmark::DoNotOptimize(f->BasketPass(raw, out));
   state.counters["baskets"] = double(f->Baskets());
   state.counters["file_MB"] = double(f->Size()) / (1024 * 1024);
   state.counters["unzipped_MB"] = double(f->UnzippedBytes()) / (1024 * 1024);
   state.SetBytesProcessed(int64_t(f->Size()) * state.iterations());
}

void BM_GetEntryRandom(benchmark::State &state)
{
   BoundTree t(ScanOf(state));
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   t.ReadAll();
   const std::vector<Long64_t> entries = RandomEntries(t.fTree->GetEntries());
   size_t i = 0;
   for (auto _ : state) {
      benchmark::DoNotOptimize(t.fTree->GetEntry(entries[i]));
      i = (i + 1) & (entries.size() - 1);
   }
}

void BM_BasketRandom(benchmark::State &state)
{
   std::vector<char> raw, out;
   const std::unique_ptr<bench::RawCurveFile> f = WarmRawFile(state, raw, out);
   if (!f) return;
   const std::vector<Long64_t> entries = RandomEntries(Long64_t(f->Entries()));
   size_t i = 0;
   for (auto _ : state) {
      benchmark::DoNotOptimize(f->BasketOf(uint64_t(entries[i]), raw, out));
      i = (i + 1) & (entries.size() - 1);
   }
}

} // namespace

BENCHMARK(BM_GetEntryInOrder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BasketsInOrder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GetEntryRandom)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BasketRandom)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
