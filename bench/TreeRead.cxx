// Reading the curve file of a 512 x 512 x 100-step scan: TTree::GetEntry of
// every entry in order and of one random entry, each beside a plain read of
// the same bytes (each entry's record copied out of the mapped file, found
// through the file's own entry index). Both are timed warm: the file's pages
// are resident after a first pass.
#include "BenchCommon.h"

#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

const bench::Scan kScan{512, 512, 100};

/// The open curve file with its tree bound to a histogram buffer.
struct BoundTree {
   TFile *fFile = nullptr;
   TTree *fTree = nullptr;
   TH1D *fHist = nullptr;
   BoundTree()
   {
      if (!bench::EnsureScan(kScan)) return;
      fFile = TFile::Open(kScan.Curves().c_str(), "READ");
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

/// Copies every entry's bytes out of the mapped file, in order.
uint64_t CopyAll(const bench::RawCurveFile &f, std::vector<unsigned char> &buf)
{
   uint64_t total = 0;
   for (uint64_t e = 0; e < f.Entries(); ++e) {
      uint64_t off, len;
      f.Entry(e, off, len);
      if (len > buf.size()) buf.resize(len);
      std::memcpy(buf.data(), f.Base() + off, len);
      benchmark::DoNotOptimize(buf.data());
      total += len;
   }
   return total;
}

/// The scan's curve file, mapped, its pages made resident by one copy of
/// every entry; null (the benchmark skipped) when it cannot be had.
std::unique_ptr<bench::RawCurveFile> WarmRawFile(benchmark::State &state, std::vector<unsigned char> &buf)
{
   if (!bench::EnsureScan(kScan)) {
      state.SkipWithError("cannot make the scan");
      return nullptr;
   }
   std::unique_ptr<bench::RawCurveFile> f(new bench::RawCurveFile(kScan.Curves()));
   if (!f->Ok()) {
      state.SkipWithError("cannot read the curve file");
      return nullptr;
   }
   CopyAll(*f, buf);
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
   BoundTree t;
   if (!t.fTree) {
      state.SkipWithError("no tree");
      return;
   }
   t.ReadAll();
   for (auto _ : state) benchmark::DoNotOptimize(t.ReadAll());
   state.counters["entries"] = double(t.fTree->GetEntries());
   state.SetBytesProcessed(int64_t(t.fFile->GetSize()) * state.iterations());
}

void BM_PlainReadInOrder(benchmark::State &state)
{
   std::vector<unsigned char> buf(1 << 12);
   const std::unique_ptr<bench::RawCurveFile> raw = WarmRawFile(state, buf);
   if (!raw) return;
   const bench::RawCurveFile &f = *raw;
   for (auto _ : state) benchmark::DoNotOptimize(CopyAll(f, buf));
   state.counters["entries"] = double(f.Entries());
   state.SetBytesProcessed(int64_t(f.Size()) * state.iterations());
}

void BM_GetEntryRandom(benchmark::State &state)
{
   BoundTree t;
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

void BM_PlainReadRandom(benchmark::State &state)
{
   std::vector<unsigned char> buf(1 << 12);
   const std::unique_ptr<bench::RawCurveFile> raw = WarmRawFile(state, buf);
   if (!raw) return;
   const bench::RawCurveFile &f = *raw;
   const std::vector<Long64_t> entries = RandomEntries(Long64_t(f.Entries()));
   size_t i = 0;
   for (auto _ : state) {
      uint64_t off, len;
      f.Entry(uint64_t(entries[i]), off, len);
      if (len > buf.size()) buf.resize(len);
      std::memcpy(buf.data(), f.Base() + off, len);
      benchmark::DoNotOptimize(buf.data());
      i = (i + 1) & (entries.size() - 1);
   }
}

} // namespace

BENCHMARK(BM_GetEntryInOrder)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainReadInOrder)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GetEntryRandom)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlainReadRandom)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
