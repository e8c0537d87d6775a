// Helpers of the file tests: a scratch folder, capture of the error stream,
// and small files written with the framework's API.
#ifndef ROOTLITE_IO_TEST_HELPERS
#define ROOTLITE_IO_TEST_HELPERS

#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TList.h"
#include "TSeqCollection.h"
#include "TTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace iotest {

/// A scratch folder for this test program (made once).
inline std::string Dir()
{
   static std::string dir = [] {
      const char *env = std::getenv("TOVALIN_TEST_DATA");
      std::string d = env && *env ? env : "/tmp/rootlite_io_test";
      ::mkdir(d.c_str(), 0755);
      return d;
   }();
   return dir;
}

inline std::string Path(const std::string &name)
{
   return Dir() + "/" + name;
}

/// The lines a call writes on standard error.
template <class F> std::vector<std::string> ErrorLines(F &&f)
{
   testing::internal::CaptureStderr();
   f();
   std::istringstream in(testing::internal::GetCapturedStderr());
   std::vector<std::string> lines;
   for (std::string l; std::getline(in, l);) lines.push_back(l);
   return lines;
}

inline std::vector<unsigned char> ReadBytes(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string &path, const std::vector<unsigned char> &b)
{
   std::ofstream out(path, std::ios::binary | std::ios::trunc);
   out.write(reinterpret_cast<const char *>(b.data()), (std::streamsize)b.size());
}

/// Curve e of the test trees: nbins bins on [0, nbins), bin b holds e*1000 + b.
inline TH1D *MakeCurve(Int_t e, Int_t nbins)
{
   TH1D *h = new TH1D("rc", Form("pixel (%d, 1)", e + 1), nbins, 0, nbins);
   h->SetDirectory(0);
   for (Int_t b = 0; b <= nbins + 1; ++b) h->SetBinContent(b, e * 1000.0 + b);
   return h;
}

/// Writes a file with tree "rctree" (branch "rchist", n curves of nbins
/// bins) and a TH2D "hmu"; the file is closed again.
inline void WriteCurveFile(const std::string &path, Int_t n, Int_t nbins = 20)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(f, nullptr);
   TTree *t = new TTree("rctree", "curves");
   TH1D *h = 0;
   t->Branch("rchist", &h);
   for (Int_t e = 0; e < n; ++e) {
      delete h;
      h = MakeCurve(e, nbins);
      t->Fill();
   }
   TH2D *m = new TH2D("hmu", "centroid", 4, 0, 4, 3, 0, 3);
   m->SetBinContent(2, 3, 7.5);
   f->Write();
   delete f;
   delete h;
}

/// The expected line with the path put in for "%s".
inline std::string WithPath(std::string line, const std::string &path)
{
   size_t at = line.find("%s");
   if (at != std::string::npos) line.replace(at, 2, path);
   return line;
}

// A curve file opened for reading, its tree "rctree" bound to fHist.
struct BoundCurves {
   TFile *fFile;
   TTree *fTree = 0;
   TH1D *fHist = 0;
   explicit BoundCurves(const std::string &path) : fFile(TFile::Open(path.c_str()))
   {
      if (fFile) fTree = fFile->Get<TTree>("rctree");
      if (fTree) fTree->SetBranchAddress("rchist", &fHist);
   }
   ~BoundCurves()
   {
      if (fTree && fFile && fFile->IsOpen()) fTree->ResetBranchAddresses();
      delete fFile;
      delete fHist;
   }
   BoundCurves(const BoundCurves &) = delete;
   BoundCurves &operator=(const BoundCurves &) = delete;
};

/// Little-endian integer of the given width at offset at.
inline unsigned long long Le(const std::vector<unsigned char> &b, size_t at, int width)
{
   unsigned long long v = 0;
   for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
   return v;
}

inline void PutLe(std::vector<unsigned char> &b, size_t at, int width, unsigned long long v)
{
   for (int i = 0; i < width; ++i, v >>= 8) b[at + i] = (unsigned char)(v & 0xff);
}

// A key of the key directory as the file stores it, with where its fields are.
struct KeyInfo {
   std::string fName, fClass;
   unsigned long long fSeek, fNbytes;
   size_t fSeekAt, fNbytesAt;
};

/// The keys of a file's bytes, from the header's key-directory fields.
inline std::vector<KeyInfo> Keys(const std::vector<unsigned char> &b, size_t *countAt = 0)
{
   size_t at = (size_t)Le(b, 24, 8);
   if (countAt) *countAt = at;
   unsigned long long n = Le(b, at, 4);
   at += 4;
   std::vector<KeyInfo> keys;
   auto str = [&](std::string &s) {
      size_t len = (size_t)Le(b, at, 4);
      s.assign(reinterpret_cast<const char *>(&b[at + 4]), len);
      at += 4 + len + 1; // length, bytes, NUL
   };
   for (unsigned long long i = 0; i < n; ++i) {
      KeyInfo k;
      std::string title;
      str(k.fName);
      str(k.fClass);
      str(title);
      k.fSeekAt = at;
      k.fSeek = Le(b, at, 8);
      k.fNbytesAt = at + 8;
      k.fNbytes = Le(b, at + 8, 8);
      at += 16;
      keys.push_back(k);
   }
   return keys;
}

inline const KeyInfo &Key(const std::vector<KeyInfo> &keys, const std::string &name)
{
   for (const KeyInfo &k : keys)
      if (k.fName == name) return k;
   static KeyInfo none;
   ADD_FAILURE() << "no key " << name;
   return none;
}

/// The tests that include these helpers are about rootlite's former private
/// format, which is still read: their fixtures are written in it (ROOT's
/// format, the default, has its own tests, which ask for it).
class FormerFormatEnvironment : public testing::Environment {
public:
   void SetUp() override { rootlite::io::SetWritesRootFormat(false); }
};
inline testing::Environment *const gFormerFormat = testing::AddGlobalTestEnvironment(new FormerFormatEnvironment);

} // namespace iotest

#endif
