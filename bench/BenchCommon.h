// Shared pieces of the benchmark programs: where the generated scans live,
// making them with tools/mkscan when they are missing, a minimal reader of
// the curve file's raw bytes for the floors, and small process helpers.
#ifndef TOVALIN_BENCH_COMMON_H
#define TOVALIN_BENCH_COMMON_H

#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace bench {

const char *const kMapNames[8] = {"hbase", "hamp", "hmu", "hsigma", "hmean", "hrms", "hmax", "hpeak"};
const char *const kPrefix = "S1";
const int kScanNumber = 12;

/// Folder of the generated scans and dumps: $TOVALIN_BENCH_DATA, or
/// /tmp/tovalin_bench.
inline std::string DataDir()
{
   const char *dir = std::getenv("TOVALIN_BENCH_DATA");
   return dir && *dir ? dir : "/tmp/tovalin_bench";
}

/// One generated scan: nx x ny pixels, steps angles, in its own folder.
struct Scan {
   int fNx, fNy, fSteps;
   std::string Dir() const { return DataDir() + "/" + std::to_string(fNx) + "x" + std::to_string(fNy) + "x" + std::to_string(fSteps); }
   std::string Curves() const { return Dir() + "/S1_scan12_curves.root"; }
   std::string Maps() const { return Dir() + "/S1_scan12_maps.root"; }
   std::string Log() const { return Dir() + "/S1.log"; }
};

inline bool FileExists(const std::string &path)
{
   struct stat st;
   return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

/// Runs a program with its arguments, without a shell; true on exit status 0.
inline bool RunProgram(const std::vector<std::string> &args)
{
   std::vector<char *> argv;
   for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
   argv.push_back(nullptr);
   pid_t pid;
   if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
   int status = 0;
   if (::waitpid(pid, &status, 0) != pid) return false;
   return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Makes the scan with tools/mkscan unless its files are there; false when
/// they cannot be made.
inline bool EnsureScan(const Scan &s)
{
   if (FileExists(s.Curves()) && FileExists(s.Maps()) && FileExists(s.Log())) return true;
   std::fprintf(stderr, "making the scan %s with mkscan\n", s.Dir().c_str());
   return RunProgram({TOVALIN_MKSCAN, "--nx", std::to_string(s.fNx), "--ny", std::to_string(s.fNy), "--steps",
                      std::to_string(s.fSteps), "--scan", std::to_string(kScanNumber), "--prefix", kPrefix, "--out",
                      s.Dir()}) &&
          FileExists(s.Curves());
}

/// The eight raw maps of a scan, read once, in no directory (the caller
/// clones them into gROOT as needed).
inline std::vector<TH2D *> ReadMaps(const Scan &s)
{
   TDirectory *saved = gDirectory;
   const Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   std::vector<TH2D *> maps;
   TFile *file = TFile::Open(s.Maps().c_str(), "READ");
   for (const char *name : kMapNames) {
      TH2D *m = file ? dynamic_cast<TH2D *>(file->Get(name)) : nullptr;
      maps.push_back(m ? static_cast<TH2D *>(m->Clone(name)) : nullptr);
   }
   delete file;
   TH1::AddDirectory(add);
   if (saved) saved->cd();
   return maps;
}

/// A field of /proc/self/status in kB ("VmHWM:", "VmRSS:", "RssAnon:", "RssFile:").
inline long StatusKB(const char *field)
{
   std::ifstream st("/proc/self/status");
   std::string key;
   long v = 0;
   while (st >> key)
      if (key == field) {
         st >> v;
         return v;
      }
   return 0;
}

/// Resets the process's peak resident size to its current size.
inline void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// Sends standard output to /dev/null while alive (progress text of the
/// library would otherwise mix with the benchmark's table).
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
   QuietStdout(const QuietStdout &) = delete;
   QuietStdout &operator=(const QuietStdout &) = delete;

private:
   int fSaved;
};

/// The curve file's bytes, mapped read-only, with the entry index of tree
/// "rctree" (layout: rootlite/io/FORMAT.md). Only what the floors need:
/// where each entry lies and where its cells begin.
class RawCurveFile {
public:
   explicit RawCurveFile(const std::string &path)
   {
      const int fd = ::open(path.c_str(), O_RDONLY);
      struct stat st;
      if (fd < 0 || ::fstat(fd, &st) != 0) {
         if (fd >= 0) ::close(fd);
         return;
      }
      fSize = size_t(st.st_size);
      void *p = ::mmap(nullptr, fSize, PROT_READ, MAP_PRIVATE, fd, 0);
      ::close(fd);
      if (p == MAP_FAILED) return;
      fBase = static_cast<const unsigned char *>(p);
      ReadIndex();
   }
   ~RawCurveFile()
   {
      if (fBase) ::munmap(const_cast<unsigned char *>(fBase), fSize);
   }
   RawCurveFile(const RawCurveFile &) = delete;
   RawCurveFile &operator=(const RawCurveFile &) = delete;

   bool Ok() const { return fEntries > 0; }
   uint64_t Entries() const { return fEntries; }
   size_t Size() const { return fSize; }
   const unsigned char *Base() const { return fBase; }

   /// Offset and length of entry e (its branch length word and record).
   void Entry(uint64_t e, uint64_t &offset, uint64_t &length) const
   {
      const unsigned char *ix = e / fBlockSize < fBlocks.size() ? fBase + fBlocks[e / fBlockSize] + 16 * (e % fBlockSize)
                                                                 : fTail + 16 * (e - fBlockSize * fBlocks.size());
      std::memcpy(&offset, ix, 8);
      std::memcpy(&length, ix + 8, 8);
   }

   /// Binning of the one-dimensional histogram of an entry, and the address
   /// of its bin 1 (cells are doubles, possibly unaligned).
   const unsigned char *Cells(uint64_t e, int *nbins = nullptr, double *xmin = nullptr, double *xmax = nullptr) const
   {
      uint64_t off, len;
      Entry(e, off, len);
      size_t p = off + 4 + 2;      // branch length, record version
      p = SkipString(SkipString(p)); // name, title
      p += 1;                        // dimension
      p = SkipString(p) + 4;         // axis title and its offset
      const int32_t n = At<int32_t>(p);
      if (nbins) *nbins = n;
      if (xmin) *xmin = At<double>(p + 4);
      if (xmax) *xmax = At<double>(p + 12);
      p += 4 + 16;
      if (fBase[p++]) p += 8 * size_t(n + 1); // variable edges
      p = SkipString(p) + 4;                  // y-axis title and offset
      p += 24;                                // entries, maximum, minimum
      p += 4 + 8 * size_t(At<uint32_t>(p));   // statistics
      const int32_t levels = At<int32_t>(p);
      p += 4 + 1 + 8 * size_t(levels > 0 ? levels : 0);
      p += 8;                 // cell count
      return fBase + p + 8; // skip the underflow cell
   }

   template <class T> T At(size_t off) const
   {
      T v;
      std::memcpy(&v, fBase + off, sizeof v);
      return v;
   }

private:
   size_t SkipString(size_t off) const { return off + 4 + At<uint32_t>(off) + 1; }

   void ReadIndex()
   {
      if (fSize < 40 || std::memcmp(fBase, "RLROOT\x1a\n", 8) != 0) return;
      const size_t dir = At<uint64_t>(24);
      const uint32_t keys = At<uint32_t>(dir);
      size_t off = dir + 4;
      for (uint32_t k = 0; k < keys; ++k) {
         const bool tree = std::strcmp(reinterpret_cast<const char *>(fBase + off + 4), "rctree") == 0;
         off = SkipString(SkipString(SkipString(off)));
         const size_t record = At<uint64_t>(off);
         off += 16;
         if (!tree) continue;
         size_t p = SkipString(SkipString(record + 2));
         const uint32_t branches = At<uint32_t>(p);
         p += 4;
         for (uint32_t b = 0; b < branches; ++b) p = SkipString(SkipString(p));
         fEntries = At<uint64_t>(p);
         fBlockSize = At<uint32_t>(p + 8);
         const uint64_t blocks = At<uint64_t>(p + 12);
         p += 20;
         fBlocks.clear();
         for (uint64_t b = 0; b < blocks; ++b, p += 8) fBlocks.push_back(At<uint64_t>(p));
         fTail = fBase + p + 8;
      }
   }

   const unsigned char *fBase = nullptr;
   size_t fSize = 0;
   uint64_t fEntries = 0, fBlockSize = 1;
   std::vector<uint64_t> fBlocks;
   const unsigned char *fTail = nullptr;
};

/// Unaligned double i of a cell array.
inline double Cell(const unsigned char *cells, int i)
{
   double v;
   std::memcpy(&v, cells + 8 * size_t(i), 8);
   return v;
}

/// The q-quantile of v (0.5: the median), the nearest of its values; 0 when empty.
inline double Percentile(std::vector<double> v, double q)
{
   if (v.empty()) return 0;
   const size_t k = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
   std::nth_element(v.begin(), v.begin() + long(k), v.end());
   return v[k];
}

} // namespace bench

#endif
