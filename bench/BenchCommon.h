// Shared pieces of the benchmark programs: where the generated scans live,
// making them with tools/mkscan when they are missing, a minimal reader of
// the curve file's raw bytes for the floors, and small process helpers.
#ifndef TOVALIN_BENCH_COMMON_H
#define TOVALIN_BENCH_COMMON_H

#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "RZip.h"
#include "TROOT.h"
#include "TTree.h"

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

/// One generated scan: nx x ny pixels, steps angles, in its own folder;
/// fCompress 0 gives a copy whose curve file is stored uncompressed (else
/// mkscan's default, ROOT's zlib level 1).
struct Scan {
   int fNx, fNy, fSteps;
   int fCompress = -1;
   std::string Dir() const
   {
      return DataDir() + "/" + std::to_string(fNx) + "x" + std::to_string(fNy) + "x" + std::to_string(fSteps) +
             (fCompress == 0 ? "_raw" : "");
   }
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

inline bool EnsureScan(const Scan &s);

/// Copies src to dst byte for byte.
inline bool CopyFile(const std::string &src, const std::string &dst)
{
   std::ifstream in(src, std::ios::binary);
   std::ofstream out(dst, std::ios::binary);
   out << in.rdbuf();
   return in && out;
}

/// The scan's uncompressed copy: the log and maps copied, the curves written
/// again with compression 0.
inline bool EnsureUncompressedScan(const Scan &s)
{
   Scan from = s;
   from.fCompress = -1;
   if (!EnsureScan(from)) return false;
   ::mkdir(s.Dir().c_str(), 0755);
   if (!CopyFile(from.Log(), s.Log()) || !CopyFile(from.Maps(), s.Maps())) return false;
   TDirectory *saved = gDirectory;
   const Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   bool ok = false;
   TFile *in = TFile::Open(from.Curves().c_str(), "READ");
   TTree *t = in ? dynamic_cast<TTree *>(in->Get("rctree")) : nullptr;
   TH1D *h = nullptr;
   if (t && t->SetBranchAddress("rchist", &h) >= 0) {
      TFile *out = TFile::Open(s.Curves().c_str(), "RECREATE", "", 0);
      if (out) {
         TTree *copy = new TTree("rctree", t->GetTitle());
         TH1D *w = nullptr;
         ok = t->GetEntry(0) > 0 && (w = static_cast<TH1D *>(h->Clone("rchist"))) && copy->Branch("rchist", &w);
         for (Long64_t e = 0; ok && e < t->GetEntries(); ++e) {
            ok = t->GetEntry(e) > 0;
            if (ok) h->Copy(*w);
            ok = ok && copy->Fill() > 0;
         }
         out->Write();
         delete out;
         delete w;
      }
   }
   delete in;
   delete h;
   TH1::AddDirectory(add);
   if (saved) saved->cd();
   return ok;
}

/// Makes the scan with tools/mkscan unless its files are there; false when
/// they cannot be made.
inline bool EnsureScan(const Scan &s)
{
   if (FileExists(s.Curves()) && FileExists(s.Maps()) && FileExists(s.Log())) return true;
   if (s.fCompress == 0) return EnsureUncompressedScan(s);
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

/// The curve file of a scan as the floors see it: its baskets (where they
/// lie is asked once of the tree "rctree", branch "rchist"; everything else
/// is read here from the raw bytes), and the cells of every entry decoded
/// once into host order. BasketPass is the plain loop the tree reading is
/// measured against: every basket read from the file, decompressed and its
/// bytes summed.
class RawCurveFile {
public:
   explicit RawCurveFile(const std::string &path) : fPath(path)
   {
      struct stat st;
      if (::stat(path.c_str(), &st) != 0) return;
      fSize = size_t(st.st_size);
      if (!ReadTables() || !DecodeCells()) fEntries = 0;
   }
   RawCurveFile(const RawCurveFile &) = delete;
   RawCurveFile &operator=(const RawCurveFile &) = delete;

   bool Ok() const { return fEntries > 0; }
   uint64_t Entries() const { return fEntries; }
   size_t Size() const { return fSize; }
   uint64_t Baskets() const { return fSeek.size(); }
   /// Bytes of the baskets once decompressed.
   uint64_t UnzippedBytes() const { return fUnzipped; }

   /// Bin 1 of entry e's cells, host-order doubles; nbins, xmin, xmax of its axis.
   const unsigned char *Cells(uint64_t e, int *nbins = nullptr, double *xmin = nullptr, double *xmax = nullptr) const
   {
      if (nbins) *nbins = fNbins;
      if (xmin) *xmin = fXmin;
      if (xmax) *xmax = fXmax;
      return reinterpret_cast<const unsigned char *>(fCells.data() + e * size_t(fNbins));
   }

   /// The plain loop: every basket read with pread, decompressed (when it
   /// is stored compressed) and its bytes summed as 64-bit words.
   uint64_t BasketPass(std::vector<char> &raw, std::vector<char> &out) const
   {
      const int fd = ::open(fPath.c_str(), O_RDONLY);
      uint64_t sum = 0;
      for (size_t b = 0; b < fSeek.size(); ++b) sum += ReadBasket(fd, b, raw, out);
      ::close(fd);
      return sum;
   }

   /// One basket read and decompressed alone, its sum (a random read's floor).
   uint64_t BasketOf(uint64_t e, std::vector<char> &raw, std::vector<char> &out) const
   {
      size_t b = size_t(std::upper_bound(fFirst.begin(), fFirst.end(), (long long)e) - fFirst.begin()) - 1;
      const int fd = ::open(fPath.c_str(), O_RDONLY);
      const uint64_t sum = ReadBasket(fd, b, raw, out);
      ::close(fd);
      return sum;
   }

private:
   /// Basket b into out (the bytes after its key header); returns their sum.
   uint64_t ReadBasket(int fd, size_t b, std::vector<char> &raw, std::vector<char> &out) const
   {
      raw.resize(size_t(fBytes[b]));
      if (::pread(fd, raw.data(), raw.size(), fSeek[b]) != (ssize_t)raw.size()) return 0;
      const int keylen = Be16(raw.data() + 14), objlen = Be32(raw.data() + 6);
      out.resize(size_t(objlen) + 8);
      if (fBytes[b] - keylen == objlen) {
         std::memcpy(out.data(), raw.data() + keylen, size_t(objlen));
      } else {
         int srcsize = fBytes[b] - keylen, tgtsize = objlen, irep = 0;
         R__unzip(&srcsize, reinterpret_cast<unsigned char *>(raw.data() + keylen), &tgtsize,
                  reinterpret_cast<unsigned char *>(out.data()), &irep);
         if (irep != objlen) return 0;
      }
      uint64_t sum = 0;
      for (int i = 0; i + 8 <= objlen; i += 8) {
         uint64_t w;
         std::memcpy(&w, out.data() + i, 8);
         sum += w;
      }
      return sum;
   }

   static int Be16(const char *p) { return (int)(short)((unsigned char)p[0] << 8 | (unsigned char)p[1]); }
   static int Be32(const char *p)
   {
      return (int)((uint32_t)(unsigned char)p[0] << 24 | (uint32_t)(unsigned char)p[1] << 16 |
                   (uint32_t)(unsigned char)p[2] << 8 | (uint32_t)(unsigned char)p[3]);
   }
   static double BeDouble(const char *p)
   {
      uint64_t w = 0;
      for (int i = 0; i < 8; ++i) w = w << 8 | (unsigned char)p[i];
      double v;
      std::memcpy(&v, &w, 8);
      return v;
   }

   /// Where the baskets lie (the tree's tables), and the axis of entry 0.
   bool ReadTables()
   {
      TDirectory *saved = gDirectory;
      const Bool_t add = TH1::AddDirectoryStatus();
      TH1::AddDirectory(kFALSE);
      TFile *f = TFile::Open(fPath.c_str(), "READ");
      TTree *t = f ? dynamic_cast<TTree *>(f->Get("rctree")) : nullptr;
      TBranch *b = t ? t->GetBranch("rchist") : nullptr;
      TH1D *h = nullptr;
      if (b && t->SetBranchAddress("rchist", &h) >= 0 && t->GetEntry(0) > 0 && h) {
         fEntries = uint64_t(t->GetEntries());
         fNbins = h->GetNbinsX();
         fXmin = h->GetXaxis()->GetXmin();
         fXmax = h->GetXaxis()->GetXmax();
         for (Int_t i = 0; i < b->GetWriteBasket(); ++i) {
            fSeek.push_back(b->GetBasketSeek()[i]);
            fBytes.push_back(b->GetBasketBytes()[i]);
            fFirst.push_back(b->GetBasketEntry()[i]);
         }
      }
      delete f;
      delete h;
      TH1::AddDirectory(add);
      if (saved) saved->cd();
      return !fSeek.empty();
   }

   /// Every entry's cells (bins 1 to nbins) in host order: each entry is the
   /// histogram's TH1 record (its byte count leads it) and its TArrayD: the
   /// count, then the cells, big-endian.
   bool DecodeCells()
   {
      fCells.assign(fEntries * size_t(fNbins), 0);
      std::vector<char> raw, out;
      const int fd = ::open(fPath.c_str(), O_RDONLY);
      uint64_t e = 0;
      for (size_t b = 0; b < fSeek.size(); ++b) {
         ReadBasket(fd, b, raw, out);
         const int keylen = Be16(raw.data() + 14), last = Be32(raw.data() + keylen - 5);
         const int nev = Be32(raw.data() + keylen - 9);
         fUnzipped += size_t(Be32(raw.data() + 6));
         // The offset table follows the entries: a count, then where each starts.
         const char *table = out.data() + (last - keylen) + 4;
         for (int i = 0; i < nev && e < fEntries; ++i, ++e) {
            const char *entry = out.data() + (Be32(table + 4 * i) - keylen);
            const int th1 = (int)(Be32(entry) & ~0x40000000);
            const char *cells = entry + 4 + th1 + 4;
            for (int k = 0; k < fNbins; ++k) fCells[e * size_t(fNbins) + k] = BeDouble(cells + 8 * (k + 1));
         }
      }
      ::close(fd);
      return e == fEntries;
   }

   std::string fPath;
   size_t fSize = 0;
   uint64_t fEntries = 0, fUnzipped = 0;
   int fNbins = 0;
   double fXmin = 0, fXmax = 0;
   std::vector<long long> fSeek, fFirst;
   std::vector<int> fBytes;
   std::vector<double> fCells;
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
