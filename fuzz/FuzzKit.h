// What the library's fuzz targets share: a reader of the fuzzer's bytes, a
// scratch folder, curve files written with the framework's API, and quiet
// standard streams (the library's notices would only slow the run).
#ifndef TOVALIN_FUZZ_FUZZKIT_H
#define TOVALIN_FUZZ_FUZZKIT_H

#include "tovalin.h"

#include "TCollection.h"
#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"
#include "TTree.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace FuzzKit {

/// Takes numbers and text from the fuzzer's bytes, front to back; past the
/// end every number is 0.
class Input {
public:
   Input(const uint8_t *data, size_t size) : fData(data), fSize(size) {}

   bool Empty() const { return fPos >= fSize; }
   size_t Left() const { return fSize - fPos; }

   uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }

   /// A number in [0, n).
   unsigned Below(unsigned n) { return n ? Byte() % n : 0; }

   int16_t Short()
   {
      uint16_t v = Byte();
      v = uint16_t(v | (Byte() << 8));
      int16_t s;
      std::memcpy(&s, &v, sizeof s);
      return s;
   }

   double Raw()
   {
      uint8_t b[8] = {};
      for (uint8_t &x : b) x = Byte();
      double d;
      std::memcpy(&d, b, sizeof d);
      return d;
   }

   /// A value of the kinds that matter to maps and curves: ordinary ones,
   /// zero, signs, tiny and huge magnitudes, near-equal neighbours, NaN and
   /// infinities, or any double.
   double Value()
   {
      static const double kTable[] = {0,       1,      -1,    0.5,   2,     7.25,  15.5,   100,
                                      1e-300, -1e-300, 1e300, -1e300, 1e15,  1e-15, 42,    -42,
                                      1 + 1e-15, 1 - 1e-16, 3.5,  80,    800,   0.25,  -0.5,   1e6};
      const uint8_t kind = Byte();
      if (kind < 24)
         return kTable[kind];
      if (kind == 24)
         return std::numeric_limits<double>::quiet_NaN();
      if (kind == 25)
         return std::numeric_limits<double>::infinity();
      if (kind == 26)
         return -std::numeric_limits<double>::infinity();
      if (kind == 27)
         return Raw();
      return (kind - 28) * 4.0; // 0 .. 908, steps of 4
   }

   /// The rest of the input up to a byte sep (consumed), or to the end.
   std::string Text(uint8_t sep)
   {
      std::string s;
      while (fPos < fSize && fData[fPos] != sep) s.push_back(char(fData[fPos++]));
      if (fPos < fSize) ++fPos;
      return s;
   }

private:
   const uint8_t *fData;
   size_t fSize;
   size_t fPos = 0;
};

/// A scratch folder of this process, made once and removed at exit.
inline const std::string &ScratchDir()
{
   static const std::string dir = [] {
      char tmpl[] = "/tmp/tovalin_fuzz_XXXXXX";
      if (!::mkdtemp(tmpl)) {
         std::perror("mkdtemp");
         std::abort();
      }
      return std::string(tmpl);
   }();
   // Registered after dir is made, so it runs before dir is destroyed.
   static const bool removed = std::atexit([] { std::filesystem::remove_all(ScratchDir()); }) == 0;
   (void)removed;
   return dir;
}

inline std::string ScratchPath(const char *name)
{
   return ScratchDir() + "/" + name;
}

/// Writes bytes into the file at path, replacing it.
inline void WriteBytes(const std::string &path, const void *data, size_t size)
{
   FILE *f = std::fopen(path.c_str(), "wb");
   if (!f)
      return;
   if (size)
      std::fwrite(data, 1, size, f);
   std::fclose(f);
}

/// A per-pixel curve file: tree "rctree", branch "rchist", entries TH1D of
/// steps bins over 0 .. steps, bin content content(entry, bin).
template <class Content>
void WriteCurveFile(const std::string &path, int entries, int steps, Content content)
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE");
   if (!file)
      std::abort();
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   const Bool_t status = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D("rchist", "rocking curve", steps, 0, steps);
   tree->Branch("rchist", &curve);
   for (int e = 0; e < entries; ++e) {
      curve->Reset();
      for (int b = 1; b <= steps; ++b) curve->SetBinContent(b, content(e, b));
      tree->Fill();
   }
   file->Write();
   delete file;
   delete curve;
   TH1::AddDirectory(status);
   gDirectory = saved;
}

/// A rocking curve: background plus a Gaussian peak that moves with the entry.
inline double PeakContent(int entry, int bin, int steps)
{
   const double centre = 0.3 * steps + (entry % 7) * 0.05 * steps;
   const double x = bin - 0.5 - centre;
   return 20 + 500 * std::exp(-x * x / (2 * 2.0 * 2.0));
}

/// Sends standard output to /dev/null (libFuzzer reports on standard error)
/// and puts the framework in batch mode.
inline void Quiet()
{
   std::fflush(stdout);
   const int null = ::open("/dev/null", O_WRONLY);
   if (null >= 0) {
      ::dup2(null, 1);
      ::close(null);
   }
   gROOT->SetBatch(kTRUE);
}

/// Reaches the inspector's class-wide state (protected) for clean-up between runs.
struct State : public tovalin {
   using tovalin::fAngleScaleFactor;
   using tovalin::fHist;
   using tovalin::fShow;
};

/// Deletes the histograms a run left in memory, except those the class holds.
inline void DeleteLeftHistograms()
{
   std::vector<TObject *> left;
   TIter next(gROOT->GetList());
   while (TObject *obj = next())
      if (obj->InheritsFrom("TH1") && obj != State::fShow && obj != State::fHist)
         left.push_back(obj);
   for (TObject *obj : left) delete obj;
}

} // namespace FuzzKit

#endif
