// One picking event end to end: TCanvas::HandleInput(kMouseMotion, px, py)
// on the image canvas "c2" after PickOn on the centroid map of a 512 x 512
// pixel, 100-step scan, and of a 2048 x 2048 one (BM_FullSizePickEvent: 4
// megapixels, 20 steps; five bins to a screen pixel each way), at random
// pixels, in batch mode. Each event is timed
// on its own; the median and the 99th percentile of the events are reported
// (there is no floor: the event's work is the library's own).
#include "BenchCommon.h"

#include "tovalin.h"

#include "Buttons.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

const bench::Scan kScan{512, 512, 100};
const bench::Scan kFullSize{2048, 2048, 20};

/// Motion events over random pixels of the map; the events of a warm-up
/// round are not counted.
void PickEvents(benchmark::State &state, const bench::Scan &scan)
{
   if (!bench::EnsureScan(scan)) {
      state.SkipWithError("cannot make the scan");
      return;
   }
   gROOT->SetBatch(kTRUE);
   TFile *maps = TFile::Open(scan.Maps().c_str(), "READ");
   if (!maps) {
      state.SkipWithError("cannot open the maps");
      return;
   }
   for (const char *name : bench::kMapNames) maps->Get(name);
   TH2D *hmu = dynamic_cast<TH2D *>(maps->Get("hmu"));
   tovalin *t = new tovalin(bench::kPrefix, bench::kScanNumber, scan.Curves().c_str(), scan.Log().c_str());
   {
      bench::QuietStdout quiet;
      t->PickOn(hmu);
   }
   TCanvas *c2 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c2"));
   TCanvas *c1 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c1"));
   if (!hmu || !c1 || !c2) {
      state.SkipWithError("PickOn made no canvases");
      return;
   }
   const Int_t nx = hmu->GetNbinsX(), ny = hmu->GetNbinsY();
   std::mt19937_64 rng(7);
   // Pixels away from the map's edge, where a cursor mostly is.
   const Int_t margin = std::max(1, nx / 32);
   std::uniform_int_distribution<Int_t> bx(1 + margin, nx - margin), by(1 + margin, ny - margin);
   std::vector<Int_t> px(1024), py(1024);
   for (size_t i = 0; i < px.size(); ++i) {
      px[i] = c2->XtoAbsPixel(hmu->GetXaxis()->GetBinCenter(bx(rng)));
      py[i] = c2->YtoAbsPixel(hmu->GetYaxis()->GetBinCenter(by(rng)));
   }
   for (size_t i = 0; i < 20; ++i) c2->HandleInput(kMouseMotion, px[i], py[i]);
   std::vector<double> us;
   size_t i = 20, wrong = 0;
   for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      c2->HandleInput(kMouseMotion, px[i], py[i]);
      const auto t1 = std::chrono::steady_clock::now();
      const double s = std::chrono::duration<double>(t1 - t0).count();
      state.SetIterationTime(s);
      us.push_back(s * 1e6);
      // The curve shown must be the one of the pixel under the cursor.
      TH1 *shown = dynamic_cast<TH1 *>(c1->GetPrimitive("hshow"));
      char want[64];
      std::snprintf(want, sizeof want, "pixel (%d, %d)", hmu->GetXaxis()->FindBin(c2->AbsPixeltoX(px[i])),
                    hmu->GetYaxis()->FindBin(c2->AbsPixeltoY(py[i])));
      if (!shown || std::strcmp(shown->GetTitle(), want) != 0) ++wrong;
      i = (i + 1) % px.size();
   }
   state.counters["median_us"] = bench::Percentile(us, 0.5);
   state.counters["p99_us"] = bench::Percentile(us, 0.99);
   state.counters["max_us"] = us.empty() ? 0 : *std::max_element(us.begin(), us.end());
   state.counters["wrong_curve"] = double(wrong);
   delete t;
   delete maps;
}

void BM_PickEvent(benchmark::State &state) { PickEvents(state, kScan); }
void BM_FullSizePickEvent(benchmark::State &state) { PickEvents(state, kFullSize); }

} // namespace

BENCHMARK(BM_PickEvent)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FullSizePickEvent)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

BENCHMARK_MAIN();
