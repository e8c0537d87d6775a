// The synthetic scan generator behind mkscan: a model crystal, its per-pixel
// rocking curves with counting noise, their result maps fitted by mendrak's
// batch fit, and the scan log with its companion file. Header-only, written with ROOT's API, so
// that the tool, the tests and the benchmarks make the same files.
#ifndef TOVALIN_MKSCAN_SCANWRITER_H
#define TOVALIN_MKSCAN_SCANWRITER_H

#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TMath.h"
#include "TTree.h"
#include "TovalinMaps.h"
#include "mendrak.h"

#include "../fit/ProgressLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mkscan {

// What to make; each field is one command-line option.
struct Options {
   unsigned long long fSeed = 1;
   Int_t fNx = 128;
   Int_t fNy = 128;
   Int_t fSteps = 100;
   Int_t fScan = 12;
   std::string fPrefix = "sample";
   std::string fOut = ".";
   Int_t fThreads = 0;  // fitting and generating threads; 0: every core
   bool fQuiet = false; // no progress line
   std::string fFrames; // "hdf5" or "tiff": detector frames instead of the curve and maps files
   // Not options: the frame writers' working sizes (tests make them small to cross block boundaries).
   size_t fBlockBytes = 64 << 20; // 16-bit counts one block of image rows may take, over its frames
   Int_t fFramesPerPass = 256;    // TIFF frames written per pass over the pixels (one open file each)
};

// Angular range of one scan of the log.
struct ScanRange {
   Int_t fNumber;
   Double_t fStartDeg;
   Double_t fStepDeg;
   Int_t fSteps;
   Double_t EndDeg() const { return fStartDeg + fStepDeg * fSteps; }
};

// Constants of the model crystal (README.md states them).
const Double_t kStartDeg = 10.25;    // first angle of the scan
const Double_t kStepDeg = 0.005;     // angle step
const Double_t kBaseline = 20;       // background counts at the left edge
const Double_t kBaselineSlope = 5;   // extra background across x
const Double_t kPeakCounts = 800;    // peak counts above background at the centre
const Double_t kCrystalU = 0.42;     // crystal ellipse semi-axes, sample fractions
const Double_t kCrystalV = 0.45;
const Double_t kDispersion = 0.20;   // centroid trend along y, scan fractions
const Double_t kCurvature = 0.08;    // centroid bowl, scan fractions at unit radius
const Double_t kDomainJump = 0.04;   // centroid jump across the domain boundary
const Double_t kWidth = 0.03;        // rocking-curve sigma, scan fractions
const Double_t kWidthSwing = 0.35;   // relative variation of the width
const Double_t kHotCounts = 5000;    // mean counts of a hot pixel
const Int_t kMaxSide = 8192;
const Int_t kMaxSteps = 100000;

// Kinds of pixel the model makes.
enum EPixel : unsigned char { kCrystal, kBackground, kDead, kHot, kFitBefore, kFitAfter, kFitNoBase, kFitNaN };

// xoshiro256** seeded through splitmix64: fast, and the same on every platform.
class Random {
   uint64_t fS[4];
   static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

public:
   explicit Random(uint64_t seed)
   {
      for (uint64_t &s : fS) {
         seed += 0x9e3779b97f4a7c15ull;
         uint64_t z = seed;
         z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
         z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
         s = z ^ (z >> 31);
      }
   }
   uint64_t Next()
   {
      uint64_t r = Rotl(fS[1] * 5, 7) * 9, t = fS[1] << 17;
      fS[2] ^= fS[0];
      fS[3] ^= fS[1];
      fS[1] ^= fS[2];
      fS[0] ^= fS[3];
      fS[2] ^= t;
      fS[3] = Rotl(fS[3], 45);
      return r;
   }
   /// Uniform in [0, 1).
   Double_t Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
   /// Uniform integer in [0, n).
   uint64_t Integer(uint64_t n) { return (uint64_t)(Uniform() * n); }

   /// Poisson-distributed count: multiplication for small means, Hoermann's
   /// transformed rejection (PTRS) for larger ones.
   Double_t Poisson(Double_t mean)
   {
      if (!(mean > 0)) return 0;
      if (mean < 10) {
         Double_t limit = std::exp(-mean), p = Uniform();
         Int_t k = 0;
         while (p > limit) {
            p *= Uniform();
            ++k;
         }
         return k;
      }
      const Double_t slam = std::sqrt(mean), loglam = std::log(mean);
      const Double_t b = 0.931 + 2.53 * slam, a = -0.059 + 0.02483 * b;
      const Double_t invalpha = 1.1239 + 1.1328 / (b - 3.4), vr = 0.9277 - 3.6224 / (b - 2);
      while (true) {
         Double_t u = Uniform() - 0.5, v = Uniform(), us = 0.5 - std::fabs(u);
         Double_t k = std::floor((2 * a / us + b) * u + mean + 0.43);
         if (us >= 0.07 && v <= vr) return k;
         if (k < 0 || (us < 0.013 && v > us)) continue;
         if (std::log(v * invalpha / (a / (us * us) + b)) <= -mean + k * loglam - std::lgamma(k + 1)) return k;
      }
   }
};

// The true rocking curve of one pixel.
struct Truth {
   EPixel fKind;
   Double_t fBase, fAmp, fMu, fSigma; // counts, counts, steps from 0, steps
};

/// The file names the generator writes, inside the output folder.
inline std::string CurveFileName(const Options &o)
{
   return o.fOut + "/" + o.fPrefix + "_scan" + std::to_string(o.fScan) + "_curves.root";
}
inline std::string MapsFileName(const Options &o)
{
   return o.fOut + "/" + o.fPrefix + "_scan" + std::to_string(o.fScan) + "_maps.root";
}
/// The HDF5 frame stack, and the folder of TIFF frames, of --frames.
inline std::string FrameStackName(const Options &o)
{
   return o.fOut + "/" + o.fPrefix + "_scan" + std::to_string(o.fScan) + "_frames.h5";
}
inline std::string FrameFolderName(const Options &o)
{
   return o.fOut + "/" + o.fPrefix + "_scan" + std::to_string(o.fScan) + "_frames";
}
/// TIFF frame k: "frame_NNNN.tif", with as many digits as the last frame
/// needs (at least four), so that the names sort in step order.
inline std::string FrameTiffName(const Options &o, Int_t k)
{
   const size_t digits = std::max<size_t>(4, std::to_string(o.fSteps - 1).size());
   std::string number = std::to_string(k);
   if (number.size() < digits) number.insert(0, digits - number.size(), '0');
   return FrameFolderName(o) + "/frame_" + number + ".tif";
}
inline std::string LogFileName(const Options &o)
{
   return o.fOut + "/" + o.fPrefix + ".log";
}

/// Reads one integer option value within [lo, hi].
inline bool ParseInteger(const std::string &opt, const char *text, long long lo, long long hi, long long &out,
                         std::string &err)
{
   char *end = 0;
   errno = 0;
   long long v = std::strtoll(text, &end, 10);
   if (!*text || *end || errno || v < lo || v > hi) {
      err = "mkscan: " + opt + " needs an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
            ", got '" + text + "'";
      return false;
   }
   out = v;
   return true;
}

/// Reads the command line ("--opt value" or "--opt=value"); false with err set on bad input.
inline bool ParseOptions(int argc, const char *const *argv, Options &o, std::string &err)
{
   for (int i = 1; i < argc; ++i) {
      std::string opt = argv[i], value;
      if (opt == "--quiet") {
         o.fQuiet = true;
         continue;
      }
      size_t eq = opt.find('=');
      if (eq != std::string::npos) {
         value = opt.substr(eq + 1);
         opt.erase(eq);
      } else if (i + 1 < argc) {
         value = argv[++i];
      } else {
         err = "mkscan: option " + opt + " needs a value";
         return false;
      }
      long long v = 0;
      bool ok = true;
      if (opt == "--frames") {
         if (value != "hdf5" && value != "tiff") {
            err = "mkscan: --frames needs hdf5 or tiff, got '" + value + "'";
            return false;
         }
         o.fFrames = value;
      } else if (opt == "--seed")
         ok = ParseInteger(opt, value.c_str(), 0, std::numeric_limits<long long>::max(), v, err), o.fSeed = v;
      else if (opt == "--nx")
         ok = ParseInteger(opt, value.c_str(), 1, kMaxSide, v, err), o.fNx = (Int_t)v;
      else if (opt == "--ny")
         ok = ParseInteger(opt, value.c_str(), 1, kMaxSide, v, err), o.fNy = (Int_t)v;
      else if (opt == "--steps")
         ok = ParseInteger(opt, value.c_str(), 2, kMaxSteps, v, err), o.fSteps = (Int_t)v;
      else if (opt == "--scan")
         ok = ParseInteger(opt, value.c_str(), 0, 999999999, v, err), o.fScan = (Int_t)v;
      else if (opt == "--threads")
         ok = ParseInteger(opt, value.c_str(), 1, 4096, v, err), o.fThreads = (Int_t)v;
      else if (opt == "--prefix")
         o.fPrefix = value;
      else if (opt == "--out")
         o.fOut = value;
      else {
         err = "mkscan: unknown option " + opt;
         return false;
      }
      if (!ok) return false;
   }
   if (o.fPrefix.empty() || o.fPrefix.find('/') != std::string::npos) {
      err = "mkscan: --prefix needs a non-empty name without '/', got '" + o.fPrefix + "'";
      return false;
   }
   if (o.fOut.empty()) {
      err = "mkscan: --out needs a folder name";
      return false;
   }
   return true;
}

// The model crystal: what each pixel's true curve is.
class Crystal {
   const Options &fOpt;
   std::vector<unsigned char> fKind;

   /// Marks count pixels of the crystal, chosen at random, with kind.
   void Scatter(Random &rng, Int_t count, EPixel kind)
   {
      for (Int_t placed = 0, tries = 0; placed < count && tries < 100 * count; ++tries) {
         uint64_t p = rng.Integer(fKind.size());
         if (fKind[p] != kCrystal) continue;
         fKind[p] = kind;
         ++placed;
      }
   }

public:
   explicit Crystal(const Options &o) : fOpt(o), fKind((size_t)o.fNx * o.fNy)
   {
      for (Int_t iy = 1; iy <= o.fNy; ++iy)
         for (Int_t ix = 1; ix <= o.fNx; ++ix) {
            Double_t du = (U(ix) - 0.5) / kCrystalU, dv = (V(iy) - 0.5) / kCrystalV;
            fKind[Index(ix, iy)] = du * du + dv * dv <= 1 ? kCrystal : kBackground;
         }
      Random rng(o.fSeed ^ 0x5eedull);
      Int_t defects = std::max<Int_t>(1, (Int_t)(fKind.size() / 1000));
      Int_t failures = std::max<Int_t>(1, (Int_t)(fKind.size() / 2000));
      Scatter(rng, defects, kDead);
      Scatter(rng, defects, kHot);
      Scatter(rng, failures, kFitBefore);
      Scatter(rng, failures, kFitAfter);
      Scatter(rng, failures, kFitNoBase);
      Scatter(rng, failures, kFitNaN);
   }

   /// Position of a pixel centre as a fraction of the sample.
   Double_t U(Int_t ix) const { return (ix - 0.5) / fOpt.fNx; }
   Double_t V(Int_t iy) const { return (iy - 0.5) / fOpt.fNy; }
   /// Entry of pixel (ix, iy): row by row from the first row.
   size_t Index(Int_t ix, Int_t iy) const { return (size_t)(iy - 1) * fOpt.fNx + (ix - 1); }
   EPixel Kind(Int_t ix, Int_t iy) const { return (EPixel)fKind[Index(ix, iy)]; }

   /// True centroid in steps from 0: scan middle, dispersion along y, a
   /// curvature bowl, and a jump across a slanted domain boundary.
   Double_t Centroid(Int_t ix, Int_t iy) const
   {
      Double_t u = U(ix) - 0.5, v = V(iy) - 0.5, s = fOpt.fSteps;
      Double_t mu = 0.5 * (s - 1) + kDispersion * s * v + kCurvature * s * (u * u + v * v);
      if (U(ix) > 0.62 + 0.1 * v) mu += kDomainJump * s;
      return mu;
   }

   /// The true curve of a pixel.
   Truth At(Int_t ix, Int_t iy) const
   {
      Double_t u = U(ix), s = fOpt.fSteps;
      Double_t du = (u - 0.5) / kCrystalU, dv = (V(iy) - 0.5) / kCrystalV;
      Truth t{Kind(ix, iy), kBaseline + kBaselineSlope * u, 0, Centroid(ix, iy), 0};
      t.fSigma = kWidth * s * (1 + kWidthSwing * std::sin(2 * TMath::Pi() * u) * std::cos(TMath::Pi() * (V(iy) - 0.5)));
      if (t.fKind != kBackground && t.fKind != kDead && t.fKind != kHot)
         t.fAmp = kPeakCounts * (1 - 0.5 * (du * du + dv * dv));
      return t;
   }
};

/// Fills counts[0..steps) with one pixel's noisy curve.
inline void MakeCurve(const Truth &t, Random &rng, std::vector<Double_t> &counts)
{
   for (size_t k = 0; k < counts.size(); ++k) {
      Double_t mean;
      if (t.fKind == kDead)
         mean = 0;
      else if (t.fKind == kHot)
         mean = kHotCounts;
      else {
         Double_t z = (k - t.fMu) / t.fSigma;
         mean = t.fBase + t.fAmp * std::exp(-0.5 * z * z);
      }
      counts[k] = rng.Poisson(mean);
   }
}

/// The noisy curve of pixel (ix, iy) from its own random stream: the same
/// counts whichever file the pixel goes to and in whatever order pixels are made.
inline void PixelCurve(const Options &o, const Crystal &crystal, Int_t ix, Int_t iy, std::vector<Double_t> &counts)
{
   Random rng(o.fSeed * 0x100000001b3ull + crystal.Index(ix, iy));
   MakeCurve(crystal.At(ix, iy), rng, counts);
}

/// Threads for generating: the option, else every core.
inline Int_t GeneratorThreads(const Options &o)
{
   return o.fThreads > 0 ? o.fThreads : std::max(1u, std::thread::hardware_concurrency());
}

/// Image rows r0 .. r0 + rows − 1 of frames k0 .. k1 − 1 as 16-bit counts,
/// out[(k − k0)][r − r0][column]. Image row r (from 0, the top) is map row
/// ny − r and column c is ix = c + 1: the importer's default orientation
/// gives back pixel (ix, iy). Rows are shared out between threads; each
/// pixel's counts come from its own stream, so the result is the same for
/// any number of threads.
inline void MakeFrameRows(const Options &o, const Crystal &crystal, Int_t r0, Int_t rows, Int_t k0, Int_t k1,
                          uint16_t *out)
{
   const size_t frameRows = (size_t)rows * o.fNx;
   auto work = [&](Int_t first, Int_t stride) {
      std::vector<Double_t> counts(o.fSteps);
      for (Int_t r = first; r < rows; r += stride)
         for (Int_t ix = 1; ix <= o.fNx; ++ix) {
            PixelCurve(o, crystal, ix, o.fNy - (r0 + r), counts);
            for (Int_t k = k0; k < k1; ++k)
               out[(k - k0) * frameRows + (size_t)r * o.fNx + (ix - 1)] =
                  (uint16_t)std::min<Double_t>(counts[k], 65535);
         }
   };
   const Int_t threads = std::min(GeneratorThreads(o), rows);
   std::vector<std::thread> pool;
   for (Int_t t = 1; t < threads; ++t) pool.emplace_back(work, t, threads);
   work(0, threads);
   for (std::thread &t : pool) t.join();
}

/// Overwrites the fitted values of a pixel whose fit the model declares
/// unusable (maps in the order of TovalinMaps::EMap).
inline void SpoilFit(EPixel kind, Int_t steps, const std::vector<TH2D *> &maps, Int_t ix, Int_t iy)
{
   using namespace TovalinMaps;
   const Double_t nan = std::numeric_limits<Double_t>::quiet_NaN();
   if (kind == kFitBefore) maps[kMu]->SetBinContent(ix, iy, -3);
   if (kind == kFitAfter) maps[kMu]->SetBinContent(ix, iy, steps + 2);
   if (kind == kFitNoBase) maps[kBase]->SetBinContent(ix, iy, 0);
   if (kind == kFitNaN)
      for (EMap m : {kBase, kAmp, kMu, kSigma}) maps[m]->SetBinContent(ix, iy, nan);
}

/// The scans of the log: the previous one, the requested one, and a later
/// one whose number begins with the same digits (10 N: none for scan 0, whose
/// tenfold is itself, nor where 10 N passes the largest scan number).
inline std::vector<ScanRange> LogScans(const Options &o)
{
   std::vector<ScanRange> scans;
   if (o.fScan > 1) scans.push_back(ScanRange{o.fScan - 1, 10.1, kStepDeg, o.fSteps});
   scans.push_back(ScanRange{o.fScan, kStartDeg, kStepDeg, o.fSteps});
   if (o.fScan > 0 && o.fScan <= 999999999 / 10) scans.push_back(ScanRange{o.fScan * 10, 11.0, 0.004, 50});
   return scans;
}

/// Writes the scan log "<prefix>.log" and its companion "<prefix>.log.info".
inline bool WriteLogs(const Options &o, std::string &err)
{
   std::ofstream log(LogFileName(o)), info(LogFileName(o) + ".info");
   if (!log || !info) {
      err = "mkscan: cannot write " + LogFileName(o) + " or its .info file";
      return false;
   }
   char line[256];
   log << "#F " << o.fPrefix << ".log\n#E 1700000000\n#D Tue Nov 14 22:13:20 2023\n#C " << o.fPrefix
       << "  User = tovalin\n";
   info << "# scan summary of " << o.fPrefix << "\n";
   for (const ScanRange &s : LogScans(o)) {
      std::snprintf(line, sizeof(line), "#S %d ascan th %.10g %.10g %d 1\n", s.fNumber, s.fStartDeg, s.EndDeg(),
                    s.fSteps);
      log << "\n" << line << "#D Tue Nov 14 22:13:20 2023\n#N 3\n#L th  Epoch  Detector\n";
      for (Int_t k = 0; k < 3; ++k) log << s.fStartDeg + k * s.fStepDeg << " " << k << " " << 20 + k << "\n";
      std::snprintf(line, sizeof(line), "scan %d from %.10g deg to %.10g deg in %d steps of %.10g deg\n", s.fNumber,
                    s.fStartDeg, s.EndDeg(), s.fSteps, s.fStepDeg);
      info << line;
   }
   log << "#C end of log\n";
   if (!log.flush() || !info.flush()) {
      err = "mkscan: error writing " + LogFileName(o);
      return false;
   }
   return true;
}

/// Writes the curve file.
inline bool WriteCurves(const Options &o, const Crystal &crystal, std::string &err)
{
   TFile *file = TFile::Open(CurveFileName(o).c_str(), "RECREATE");
   if (!file) {
      err = "mkscan: cannot create " + CurveFileName(o);
      return false;
   }
   Bool_t addStatus = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   // Bin k + 1 is centred on step k: x = 0 is the first frame's angle.
   TH1D *curve = new TH1D("rchist", "", o.fSteps, -0.5, o.fSteps - 0.5);
   TH1::AddDirectory(addStatus);
   curve->GetXaxis()->SetTitle("scan step");
   curve->GetYaxis()->SetTitle("counts");
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   tree->Branch("rchist", &curve);
   std::vector<Double_t> counts(o.fSteps);
   char title[64];
   bool ok = true;
   TovalinTools::ProgressLine progress("mkscan: writing", "curves", o.fQuiet);
   const Long64_t total = (Long64_t)o.fNx * o.fNy;
   for (Int_t iy = 1; iy <= o.fNy && ok; ++iy) {
      progress((Long64_t)(iy - 1) * o.fNx, total);
      for (Int_t ix = 1; ix <= o.fNx && ok; ++ix) {
         PixelCurve(o, crystal, ix, iy, counts);
         Double_t *cells = curve->GetArray();
         Double_t total = 0;
         cells[0] = cells[o.fSteps + 1] = 0;
         for (Int_t k = 0; k < o.fSteps; ++k) total += (cells[k + 1] = counts[k]);
         std::snprintf(title, sizeof(title), "pixel (%d, %d)", ix, iy);
         curve->SetTitle(title);
         curve->SetEntries(total);
         ok = tree->Fill() > 0;
      }
   }
   ok = ok && tree->Write() > 0;
   if (ok) progress(total, total);
   delete file; // closes it, deleting the tree
   delete curve;
   if (!ok) err = "mkscan: error writing " + CurveFileName(o);
   return ok;
}

/// Fits the curves of the curve file with mendrak's batch fit into the
/// eight maps (not attached to any directory; the caller deletes them), then
/// spoils the maps of the pixels whose fit the model declares unusable.
inline bool FitMaps(const Options &o, const Crystal &crystal, std::vector<TH2D *> &maps, std::string &err)
{
   TFile *file = TFile::Open(CurveFileName(o).c_str(), "READ");
   TTree *tree = file ? dynamic_cast<TTree *>(file->Get("rctree")) : 0;
   maps = mendrak::NewMaps(o.fNx, o.fNy);
   bool ok = tree != 0;
   if (ok) {
      mendrak fitter(tree);
      TovalinTools::ProgressLine progress("mkscan: fitting", "curves", o.fQuiet);
      ok = fitter.FitMaps(maps.data(), o.fThreads, std::ref(progress)) == 0;
   }
   delete file;
   if (!ok) {
      err = "mkscan: cannot fit the curves of " + CurveFileName(o);
      return false;
   }
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) SpoilFit(crystal.Kind(ix, iy), o.fSteps, maps, ix, iy);
   return true;
}

/// Writes the eight maps into "<prefix>_scan<N>_maps.root".
inline bool WriteMaps(const Options &o, const std::vector<TH2D *> &maps, std::string &err)
{
   TFile *file = TFile::Open(MapsFileName(o).c_str(), "RECREATE");
   bool ok = file != 0;
   for (size_t m = 0; ok && m < maps.size(); ++m) ok = file->WriteTObject(maps[m]) > 0;
   delete file;
   if (!ok) err = "mkscan: error writing " + MapsFileName(o);
   return ok;
}

/// Creates folder (and its parents) when missing; false with err set.
inline bool MakeFolder(const std::string &folder, std::string &err)
{
   std::error_code ec;
   std::filesystem::create_directories(folder, ec);
   if (ec || !std::filesystem::is_directory(folder)) {
      err = "mkscan: cannot create folder " + folder + (ec ? " (" + ec.message() + ")" : "");
      return false;
   }
   return true;
}

/// Makes the output folder and writes all four files; false with err set.
inline bool Run(const Options &o, std::string &err)
{
   if (!MakeFolder(o.fOut, err)) return false;
   TDirectory *previous = gDirectory;
   Crystal crystal(o);
   std::vector<TH2D *> maps;
   bool ok = WriteLogs(o, err) && WriteCurves(o, crystal, err) && FitMaps(o, crystal, maps, err) &&
             WriteMaps(o, maps, err);
   for (TH2D *m : maps) delete m;
   if (previous) previous->cd();
   return ok;
}

} // namespace mkscan

#endif
