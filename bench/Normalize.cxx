// Normalize on generated scans (256 x 256 and 512 x 512 pixels of 100 steps,
// 512 x 512 of 400 steps) beside its streaming floor: a plain loop over the
// curves read in place from the curve file's mapped bytes, doing the same
// arithmetic on arrays (row-shifted linear interpolation summed into the
// whole-crystal curve, the validity cut, the conversion of the maps).
//
//   bench_Normalize [benchmark flags]
//   bench_Normalize --dump NX NY STEPS   raw float64 copy of a scan's curves and
//                                        maps, for the NumPy peers (bench/peers)
#include "BenchCommon.h"

#include "tovalin.h"

#include "TAxis.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bench::Scan;

/// The scales Normalize reads, taken once from the inspector's getters.
struct Scales {
   double fAngle, fMillimetres, fAspect, fSlope;
};

Scales ReadScales(tovalin &t)
{
   Scales s;
   s.fAngle = t.GetMicroradPerStep();
   s.fMillimetres = t.GetMicronsPerPixel() / 1000;
   s.fAspect = t.GetPixelAspectRatio();
   s.fSlope = t.GetDispersionSlope();
   return s;
}

Scan ScanOf(const benchmark::State &state) { return Scan{int(state.range(0)), int(state.range(0)), int(state.range(1))}; }

/// The scan with its curve file stored uncompressed.
Scan RawScanOf(const benchmark::State &state)
{
   Scan s = ScanOf(state);
   s.fCompress = 0;
   return s;
}

/// Megabytes of the process's anonymous memory that a call added at its peak:
/// the peak resident size since the reset minus the resident size before,
/// less the pages of mapped files that the call brought in.
struct PeakMeter {
   long fRss = 0, fFile = 0;
   void Start()
   {
      bench::ResetPeakRss();
      fRss = bench::StatusKB("VmRSS:");
      fFile = bench::StatusKB("RssFile:");
   }
   double StopMB() const
   {
      const long peak = bench::StatusKB("VmHWM:"), file = bench::StatusKB("RssFile:");
      return double(peak - fRss - (file - fFile)) / 1024;
   }
};

double MapsMB(const Scan &s) { return 8.0 * (s.fNx + 2) * (s.fNy + 2) * 8 / (1024 * 1024); }

/// tovalin::Normalize with all eight maps passed, on fresh copies of the
/// raw maps (copying is not timed).
void NormalizeOn(benchmark::State &state, const Scan &scan)
{
   if (!bench::EnsureScan(scan)) {
      state.SkipWithError("cannot make the scan");
      return;
   }
   gROOT->SetBatch(kTRUE);
   std::vector<TH2D *> pristine = bench::ReadMaps(scan);
   tovalin t(bench::kPrefix, bench::kScanNumber, scan.Curves().c_str(), scan.Log().c_str());
   t.GetMicroradPerStep(); // reads the scan log once, outside the timing
   {
      // One untimed call first, so that every timed call finds the file's pages mapped.
      bench::QuietStdout quiet;
      gROOT->cd();
      std::vector<TH2D *> maps;
      for (TH2D *m : pristine) maps.push_back(static_cast<TH2D *>(m->Clone()));
      t.Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
      for (TH2D *m : maps) delete m;
   }
   double extra = 0;
   for (auto _ : state) {
      state.PauseTiming();
      gROOT->cd();
      std::vector<TH2D *> maps;
      for (TH2D *m : pristine) maps.push_back(static_cast<TH2D *>(m->Clone()));
      Int_t result;
      {
         bench::QuietStdout quiet;
         PeakMeter meter;
         meter.Start();
         state.ResumeTiming();
         result = t.Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
         state.PauseTiming();
         extra = std::max(extra, meter.StopMB());
      }
      if (result != 0) state.SkipWithError("Normalize failed");
      for (TH2D *m : maps) delete m;
      state.ResumeTiming();
   }
   for (TH2D *m : pristine) delete m;
   state.counters["peak_extra_MB"] = extra;
   state.counters["maps_MB"] = MapsMB(scan);
   state.counters["pixel_steps"] = double(scan.fNx) * scan.fNy * scan.fSteps;
}

void BM_Normalize(benchmark::State &state) { NormalizeOn(state, ScanOf(state)); }

/// The same on the scan whose curve file is stored uncompressed.
void BM_NormalizeUncompressed(benchmark::State &state) { NormalizeOn(state, RawScanOf(state)); }

/// The eight maps as plain arrays, iy outer, ix inner (no under- or overflow).
struct PlainMaps {
   int fNx = 0, fNy = 0;
   std::vector<double> fValues; // map k at fValues[k * nx * ny]
   double *Map(int k) { return fValues.data() + size_t(k) * fNx * fNy; }
};

PlainMaps ToPlain(const std::vector<TH2D *> &maps)
{
   PlainMaps p;
   p.fNx = maps[0]->GetNbinsX();
   p.fNy = maps[0]->GetNbinsY();
   p.fValues.resize(size_t(8) * p.fNx * p.fNy);
   for (int k = 0; k < 8; ++k)
      for (int iy = 1; iy <= p.fNy; ++iy)
         for (int ix = 1; ix <= p.fNx; ++ix) p.Map(k)[size_t(iy - 1) * p.fNx + (ix - 1)] = maps[k]->GetBinContent(ix, iy);
   return p;
}

/// The scan's raw maps as plain arrays, read from its maps file.
PlainMaps ReadPlainMaps(const Scan &scan)
{
   std::vector<TH2D *> maps = bench::ReadMaps(scan);
   PlainMaps plain = ToPlain(maps);
   for (TH2D *m : maps) delete m;
   return plain;
}

/// The scan's scales, read through an inspector on its files.
Scales ReadScales(const Scan &scan)
{
   bench::QuietStdout quiet;
   tovalin t(bench::kPrefix, bench::kScanNumber, scan.Curves().c_str(), scan.Log().c_str());
   return ReadScales(t);
}

/// Adds curve c sampled at the row's points to sums: cell 0 before i0, the
/// pair (i + k, i + k + 1) at weight w up to i1, cell nb - 1 after.
inline void Sample(const double *c, int nb, int i0, int i1, int k, double w, std::vector<double> &sums)
{
   for (int i = 0; i < i0; ++i) sums[i] += c[0];
   for (int i = i0; i < i1; ++i) sums[i] += c[i + k] + w * (c[i + k + 1] - c[i + k]);
   for (int i = i1; i < nb; ++i) sums[i] += c[nb - 1];
}

/// One streaming pass: every curve read once from the mapped file, sampled
/// at the row-shifted centres of the whole-crystal curve with the rule of
/// linear interpolation between bin centres (flat in the outer half bins),
/// and each pixel's maps cut and converted. The shift is one per row and the
/// bins are uniform, so within a row every inner point sits the same number
/// of cells off and at the same fraction between two centres.
void FloorPass(const bench::RawCurveFile &file, const Scales &sc, PlainMaps &m, std::vector<double> &sums,
               bool rowSums = false)
{
   enum { kBase, kAmp, kMu, kSigma, kMean, kRms, kMax, kPeak };
   const int nx = m.fNx, ny = m.fNy;
   int nb;
   double xmin, xmax;
   file.Cells(0, &nb, &xmin, &xmax);
   const double bw = (xmax - xmin) / nb, first = xmin + 0.5 * bw, last = xmin + (nb - 0.5) * bw;
   const double ybw = sc.fMillimetres * sc.fAspect, steps = nb - 1, a = sc.fAngle;
   sums.assign(nb, 0.0);
   double *mp[8];
   for (int k = 0; k < 8; ++k) mp[k] = m.Map(k);
   std::vector<double> y(nb + 1), row(nb + 1);
   uint64_t e = 0;
   for (int iy = 1; iy <= ny; ++iy) {
      const double dmu = sc.fSlope * ((iy - 0.5) * ybw - (ny / 2 - 0.5) * ybw);
      // Points before the first centre take cell 0, after the last cell nb - 1,
      // the points [i0, i1) interpolate between cells i + k and i + k + 1.
      int i0 = 0, i1 = nb;
      const double dx = dmu / a * bw;
      while (i0 < nb && xmin + (i0 + 0.5) * bw - dx <= first) ++i0;
      while (i1 > i0 && xmin + (i1 - 0.5) * bw - dx >= last) --i1;
      // The library converts the row shift (microradians) to the curves' own
      // abscissa, one scan step per bin width, before sampling.
      const double shift = -dx / bw;
      const int k = int(std::floor(shift));
      const double w = shift - k;
      if (rowSums) std::fill(row.begin(), row.end(), 0.0);
      for (int ix = 0; ix < nx; ++ix, ++e) {
         if (rowSums) {
            // The sampling is linear in the curve: the row's curves are added
            // first and the row's sum sampled once.
            const unsigned char *cells = file.Cells(e);
            for (int i = 0; i < nb; ++i) row[i] += bench::Cell(cells, i);
         } else {
            std::memcpy(y.data(), file.Cells(e), 8 * size_t(nb));
            Sample(y.data(), nb, i0, i1, k, w, sums);
         }
         const size_t p = size_t(iy - 1) * nx + ix;
         const double base = mp[kBase][p], amp = mp[kAmp][p], mu = mp[kMu][p], sg = mp[kSigma][p], mx = mp[kMax][p];
         // The library's cut: a non-finite fit value clears the pixel too, and
         // the curve statistics are converted either way.
         if (!std::isfinite(base) || !std::isfinite(amp) || !std::isfinite(mu) || !std::isfinite(sg) ||
             !std::isfinite(mx) || mu < 0 || mu > steps || amp * sg < 1.0 || base == 0 || mx < 1.0) {
            mp[kBase][p] = mp[kAmp][p] = mp[kMu][p] = mp[kSigma][p] = 0;
         } else {
            mp[kMu][p] = mu * a + dmu;
            mp[kSigma][p] = sg * a;
         }
         mp[kMean][p] *= a;
         mp[kRms][p] *= a;
         mp[kPeak][p] *= a;
      }
      if (rowSums) Sample(row.data(), nb, i0, i1, k, w, sums);
   }
}

void NormalizeFloor(benchmark::State &state, bool rowSums)
{
   const Scan scan = ScanOf(state);
   if (!bench::EnsureScan(scan)) {
      state.SkipWithError("cannot make the scan");
      return;
   }
   gROOT->SetBatch(kTRUE);
   const PlainMaps pristine = ReadPlainMaps(scan);
   const Scales sc = ReadScales(scan);
   bench::RawCurveFile file(scan.Curves());
   if (!file.Ok() || file.Entries() < uint64_t(scan.fNx) * scan.fNy) {
      state.SkipWithError("cannot read the curve file");
      return;
   }
   std::vector<double> sums;
   PlainMaps work = pristine;
   FloorPass(file, sc, work, sums); // untimed, so that the file's pages are mapped
   double extra = 0;
   for (auto _ : state) {
      state.PauseTiming();
      work = pristine;
      PeakMeter meter;
      meter.Start();
      state.ResumeTiming();
      FloorPass(file, sc, work, sums, rowSums);
      benchmark::DoNotOptimize(sums.data());
      benchmark::DoNotOptimize(work.fValues.data());
      benchmark::ClobberMemory();
      state.PauseTiming();
      extra = std::max(extra, meter.StopMB());
      state.ResumeTiming();
   }
   state.counters["peak_extra_MB"] = extra;
   state.counters["maps_MB"] = MapsMB(scan);
   state.counters["pixel_steps"] = double(scan.fNx) * scan.fNy * scan.fSteps;
}

void BM_NormalizeFloor(benchmark::State &state) { NormalizeFloor(state, false); }

/// The same floor with each row's curves added before they are sampled.
void BM_NormalizeFloorRowSums(benchmark::State &state) { NormalizeFloor(state, true); }

/// Checks that the floor computes what Normalize computes: the whole-crystal
/// curve and the converted maps, within rounding. Prints the largest
/// relative differences; 1 when they are not small.
int Compare(const Scan &scan, const bench::RawCurveFile &file, const Scales &sc, const PlainMaps &raw)
{
   PlainMaps floor = raw;
   std::vector<double> sums;
   FloorPass(file, sc, floor, sums);
   PlainMaps again = raw;
   std::vector<double> rowSums;
   FloorPass(file, sc, again, rowSums, true);
   double rows = 0;
   for (size_t i = 0; i < sums.size(); ++i) rows = std::max(rows, std::fabs(rowSums[i] - sums[i]) / std::max(1.0, std::fabs(sums[i])));
   std::vector<TH2D *> pristine = bench::ReadMaps(scan);
   gROOT->cd();
   std::vector<TH2D *> maps;
   for (TH2D *m : pristine) maps.push_back(static_cast<TH2D *>(m->Clone()));
   for (TH2D *m : pristine) delete m;
   double curve = 0, values = 0;
   {
      bench::QuietStdout quiet;
      tovalin t(bench::kPrefix, bench::kScanNumber, scan.Curves().c_str(), scan.Log().c_str());
      t.Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
      const TH1 *rcurve = dynamic_cast<TH1 *>(gROOT->FindObject("rcurve"));
      for (size_t i = 0; rcurve && i < sums.size(); ++i)
         curve = std::max(curve, std::fabs(rcurve->GetBinContent(int(i) + 1) - sums[i]) / std::max(1.0, std::fabs(sums[i])));
      const PlainMaps ours = ToPlain(maps);
      for (size_t i = 0; i < ours.fValues.size(); ++i) {
         const double a = ours.fValues[i], b = floor.fValues[i];
         if (std::isnan(a) && std::isnan(b)) continue;
         values = std::max(values, std::fabs(a - b) / std::max(1.0, std::fabs(b)));
      }
   }
   for (TH2D *m : maps) delete m;
   std::printf("%dx%dx%d: floor against Normalize, largest relative difference: rcurve %.2g (row-summed %.2g), maps %.2g\n",
               scan.fNx, scan.fNy, scan.fSteps, curve, rows, values);
   return curve < 1e-9 && rows < 1e-9 && values < 1e-12 ? 0 : 1;
}

/// Writes DIR/dump/{meta.txt,curves.f64,maps.f64}: the scan's scales and
/// binning, every curve's bins 1..N in entry order, the eight maps (iy outer).
int Dump(const Scan &scan)
{
   if (!bench::EnsureScan(scan)) return 1;
   gROOT->SetBatch(kTRUE);
   const std::string dir = scan.Dir() + "/dump";
   std::filesystem::create_directories(dir);
   PlainMaps plain = ReadPlainMaps(scan);
   const Scales sc = ReadScales(scan);
   bench::RawCurveFile file(scan.Curves());
   if (!file.Ok()) return 1;
   int nb;
   double xmin, xmax;
   file.Cells(0, &nb, &xmin, &xmax);
   FILE *meta = std::fopen((dir + "/meta.txt").c_str(), "w");
   std::fprintf(meta, "%d %d %d %.17g %.17g %.17g %.17g %.17g %.17g\n", plain.fNx, plain.fNy, nb, xmin, xmax, sc.fAngle,
                sc.fMillimetres, sc.fAspect, sc.fSlope);
   std::fclose(meta);
   FILE *curves = std::fopen((dir + "/curves.f64").c_str(), "wb");
   for (uint64_t e = 0; e < uint64_t(plain.fNx) * plain.fNy; ++e) std::fwrite(file.Cells(e), 8, nb, curves);
   std::fclose(curves);
   FILE *out = std::fopen((dir + "/maps.f64").c_str(), "wb");
   std::fwrite(plain.fValues.data(), 8, plain.fValues.size(), out);
   std::fclose(out);
   return Compare(scan, file, sc, plain);
}

} // namespace

BENCHMARK(BM_Normalize)->Args({256, 100})->Args({512, 100})->Args({512, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NormalizeUncompressed)->Args({512, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NormalizeFloorRowSums)->Args({256, 100})->Args({512, 100})->Args({512, 400})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NormalizeFloor)->Args({256, 100})->Args({512, 100})->Args({512, 400})->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
   if (argc == 5 && std::strcmp(argv[1], "--dump") == 0)
      return Dump(Scan{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])});
   benchmark::Initialize(&argc, argv);
   if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   return 0;
}
