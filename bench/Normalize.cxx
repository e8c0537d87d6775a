// Normalization of a 512 x 512 pixel, 100-step scan, beside its floor: a
// plain loop that streams the same curves from the same file and does the
// same interpolation arithmetic on arrays, with nothing of the maps.
#include "tovalin.h"

#include "TAxis.h"
#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TMath.h"
#include "TROOT.h"
#include "TString.h"
#include "TTree.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const Int_t kNx = 512;
const Int_t kNy = 512;
const Int_t kSteps = 100;
const Int_t kSeq = 7;
const char *const kMapNames[8] = {"hbase", "hamp", "hmu", "hsigma", "hmean", "hrms", "hmax", "hpeak"};

/// Directory of the benchmark's files: $TOVALIN_BENCH_DATA or /tmp.
std::string DataPath(const char *name)
{
   const char *dir = std::getenv("TOVALIN_BENCH_DATA");
   return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

std::string CurvePath() { return DataPath("tovalin_bench_curves.root"); }
std::string LogPath() { return DataPath("tovalin_bench_scan.log"); }

/// True when the curve file exists with one entry per pixel.
bool CurveFileReady()
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(CurvePath().c_str(), "READ");
   bool ready = false;
   if (file) {
      TTree *tree = dynamic_cast<TTree *>(file->Get("rctree"));
      ready = tree && tree->GetEntries() == Long64_t(kNx) * kNy;
      delete file;
   }
   gDirectory = saved;
   return ready;
}

/// Writes the scan once: a Gaussian rocking curve per pixel whose centre
/// drifts across the sample, and the scan log giving its angle step.
void PrepareScan()
{
   std::ofstream(LogPath().c_str()) << "#S 7 ascan th 10.25 10.75 100 1\n";
   if (CurveFileReady())
      return;
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(CurvePath().c_str(), "RECREATE");
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D("rchist", "rocking curve", kSteps, 0, kSteps);
   TH1::AddDirectory(kTRUE);
   tree->Branch("rchist", &curve);
   for (Int_t iy = 0; iy < kNy; ++iy)
      for (Int_t ix = 0; ix < kNx; ++ix) {
         const Double_t centre = 40 + 20.0 * ix / kNx + 5.0 * iy / kNy;
         for (Int_t b = 1; b <= kSteps; ++b) {
            const Double_t d = (b - 0.5 - centre) / 6;
            curve->SetBinContent(b, 10 + 1000 * std::exp(-0.5 * d * d));
         }
         tree->Fill();
      }
   file->Write();
   delete file;
   delete curve;
   gDirectory = saved;
}

/// Anonymous resident memory of the process in MB (heap and stacks, not the
/// pages of mapped files), from /proc/self/status; 0 where it is not there.
double AnonResidentMB()
{
   std::ifstream status("/proc/self/status");
   std::string key;
   while (status >> key) {
      if (key == "RssAnon:") {
         double kb = 0;
         status >> kb;
         return kb / 1024;
      }
   }
   return 0;
}

/// Makes the eight raw maps in gROOT with values that pass the cut.
std::array<TH2D *, 8> MakeMaps()
{
   static const Double_t values[8] = {10, 1000, 50, 6, 50, 6, 1010, 50};
   std::array<TH2D *, 8> maps;
   for (Int_t i = 0; i < 8; ++i) {
      maps[i] = new TH2D(kMapNames[i], kMapNames[i], kNx, 0, kNx, kNy, 0, kNy);
      for (Int_t iy = 1; iy <= kNy; ++iy)
         for (Int_t ix = 1; ix <= kNx; ++ix)
            maps[i]->SetBinContent(ix, iy, values[i]);
   }
   return maps;
}

/// Sends standard output to /dev/null while alive, so that the progress
/// text of every iteration does not mix with the benchmark's table.
class QuietStdout {
public:
   QuietStdout() : fSaved(::dup(1))
   {
      std::fflush(stdout);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::close(null);
   }
   ~QuietStdout()
   {
      std::fflush(stdout);
      ::dup2(fSaved, 1);
      ::close(fSaved);
   }

private:
   int fSaved;
};

/// Normalize on freshly made raw maps; making the maps is not timed.
void BM_Normalize(benchmark::State &state)
{
   PrepareScan();
   for (auto _ : state) {
      state.PauseTiming();
      std::array<TH2D *, 8> maps = MakeMaps();
      tovalin *t = new tovalin("S1", kSeq, CurvePath().c_str(), LogPath().c_str());
      gROOT->cd();
      Int_t result = -1;
      {
         QuietStdout quiet;
         state.ResumeTiming();
         result = t->Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
         state.PauseTiming();
      }
      if (result != 0)
         state.SkipWithError("Normalize failed");
      state.counters["anon_MB"] = AnonResidentMB();
      for (TH2D *map : maps)
         delete map;
      delete t;
      gROOT->cd();
      state.ResumeTiming();
   }
}

/// The floor: read every curve of the open file and sum it, shifted by a per-row amount, at
/// the bin centres with linear interpolation between centres, on arrays.
void BM_PlainLoop(benchmark::State &state)
{
   PrepareScan();
   TFile *file = TFile::Open(CurvePath().c_str(), "READ");
   TTree *tree = dynamic_cast<TTree *>(file->Get("rctree"));
   TH1D *curve = new TH1D();
   tree->SetBranchAddress("rchist", &curve);
   for (auto _ : state) {
      tree->GetEntry(0, 0);
      const Int_t n = curve->GetNbinsX();
      const Double_t xmin = curve->GetXaxis()->GetXmin();
      const Double_t width = (curve->GetXaxis()->GetXmax() - xmin) / n;
      std::vector<Double_t> centres(n), sums(n, 0.0);
      for (Int_t i = 0; i < n; ++i)
         centres[i] = xmin + (i + 0.5) * width;
      Long64_t e = 0;
      for (Int_t iy = 1; iy <= kNy; ++iy) {
         const Double_t shift = -0.5 * (iy - kNy / 2) * 0.0035 / 174.5329 * width;
         for (Int_t ix = 1; ix <= kNx; ++ix) {
            tree->GetEntry(e++, 0);
            const Double_t *cells = curve->GetArray();
            for (Int_t i = 0; i < n; ++i) {
               const Double_t x = centres[i] - shift;
               Double_t y;
               if (x <= centres[0]) {
                  y = cells[1];
               } else if (x >= centres[n - 1]) {
                  y = cells[n];
               } else {
                  const Int_t bin = 1 + Int_t((x - xmin) / width);
                  const Int_t left = x <= centres[bin - 1] ? bin - 1 : bin;
                  const Double_t x0 = centres[left - 1];
                  y = cells[left] + (x - x0) * ((cells[left + 1] - cells[left]) / width);
               }
               sums[i] += y;
            }
         }
      }
      benchmark::DoNotOptimize(sums.data());
      benchmark::ClobberMemory();
      state.counters["anon_MB"] = AnonResidentMB();
   }
   delete file;
   delete curve;
   gROOT->cd();
}

} // namespace

BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Normalize)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
