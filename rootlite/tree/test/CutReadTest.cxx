// A curve file in ROOT's format, opened to be read (so mapped), cut under
// its reader in the middle of an in-order read: entries whose basket lies
// wholly before the cut read as before; the first one past it gets ROOT's
// TFile::ReadBuffer error line with the bytes the file still had, GetEntry
// returns -1 and the histogram keeps the last curve read; the next ones
// fail the same way; entries before the cut still read. The cut falls on
// a page boundary, inside a page (its bytes after the cut read as zeros,
// not as a fault), inside the basket being read and inside a key header;
// the file is stored uncompressed (baskets read in place) and compressed.
#include "TBranch.h"
#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include "TreeTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const Int_t kBins = 100;
const Long64_t kEntries = 1500;

using treetest::Scratch;

/// Bin b of entry e holds e * 1000 + b.
void WriteCurves(const std::string &path, Int_t compress)
{
   const bool root = rootlite::io::WritesRootFormat();
   rootlite::io::SetWritesRootFormat(true);
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE", "", compress));
   ASSERT_TRUE(f);
   TTree *tree = new TTree("rctree", "curves");
   TH1::AddDirectory(kFALSE);
   TH1D *h = new TH1D("rchist", "", kBins, 0, kBins);
   TH1::AddDirectory(kTRUE);
   tree->Branch("rchist", &h);
   for (Long64_t e = 0; e < kEntries; ++e) {
      for (Int_t b = 1; b <= kBins; ++b) h->SetBinContent(b, e * 1000.0 + b);
      ASSERT_GT(tree->Fill(), 0);
   }
   f->Write();
   f->Close();
   delete h;
   rootlite::io::SetWritesRootFormat(root);
}

std::vector<char> ReadBytes(const std::string &path)
{
   std::vector<char> bytes;
   FILE *in = std::fopen(path.c_str(), "rb");
   if (!in) return bytes;
   char buf[1 << 16];
   for (size_t n; (n = std::fread(buf, 1, sizeof(buf), in)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
   std::fclose(in);
   return bytes;
}

void WriteBytes(const std::string &path, const std::vector<char> &bytes)
{
   FILE *out = std::fopen(path.c_str(), "wb");
   ASSERT_TRUE(out);
   ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
   std::fclose(out);
}

/// The lines written to stderr while f runs.
template <class F> std::vector<std::string> ErrorLines(F f)
{
   testing::internal::CaptureStderr();
   f();
   const std::string err = testing::internal::GetCapturedStderr();
   std::vector<std::string> lines;
   for (size_t at = 0, nl; (nl = err.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(err.substr(at, nl - at));
   return lines;
}

/// Where the baskets of branch rchist lie.
struct Baskets {
   std::vector<Long64_t> fSeek, fFirst;
   std::vector<Int_t> fBytes;
   explicit Baskets(TBranch *b)
   {
      for (Int_t i = 0; i < b->GetWriteBasket(); ++i) {
         fSeek.push_back(b->GetBasketSeek()[i]);
         fBytes.push_back(b->GetBasketBytes()[i]);
         fFirst.push_back(b->GetBasketEntry()[i]);
      }
      fFirst.push_back(b->GetEntries());
   }
   size_t Holding(Long64_t at) const // the basket whose record holds byte at
   {
      size_t k = 0;
      while (k + 1 < fSeek.size() && fSeek[k] + fBytes[k] <= at) ++k;
      return k;
   }
};

enum EWhere { kPageBoundary, kInsidePage, kInsideBasketBeingRead, kInsideKeyHeader };

struct Cut {
   const char *fWhat;
   Int_t fCompress;
   EWhere fWhere;
};

void PrintTo(const Cut &c, std::ostream *os)
{
   *os << c.fWhat;
}

class CutReadTest : public testing::TestWithParam<Cut> {};

/// The byte to cut the file at; reading has reached entry `reading` then.
Long64_t CutAt(const Baskets &k, EWhere where, Long64_t &reading)
{
   const Long64_t page = ::sysconf(_SC_PAGESIZE);
   size_t b = k.fSeek.size() / 2;
   if (where == kPageBoundary || where == kInsidePage) {
      // A basket with a page boundary well inside it.
      while (b + 1 < k.fSeek.size() && (k.fSeek[b] + 200) / page * page + page >= k.fSeek[b] + k.fBytes[b]) ++b;
   }
   EXPECT_LT((k.fSeek[b] + 200) / page * page + page, k.fSeek[b] + k.fBytes[b]) << "no basket holds a page boundary";
   reading = k.fFirst[b] - 2;
   const Long64_t boundary = (k.fSeek[b] + 200) / page * page + page;
   switch (where) {
   case kPageBoundary: return boundary;
   case kInsidePage: return boundary - page / 2 > k.fSeek[b] ? boundary - page / 2 : boundary + 7;
   case kInsideBasketBeingRead: reading = k.fFirst[b] + 1; return k.fSeek[b] + k.fBytes[b] * 2 / 3;
   case kInsideKeyHeader: return k.fSeek[b] + 10;
   }
   return 0;
}

} // namespace

TEST_P(CutReadTest, TheFirstEntryPastTheCutIsTheReadErrorAndTheCurveIsKept)
{
   const Cut &c = GetParam();
   const std::string good = Scratch(std::string("cutread_good_") + std::to_string(c.fCompress) + ".root");
   const std::string path = Scratch(std::string("cutread_") + c.fWhat + ".root");
   WriteCurves(good, c.fCompress);
   WriteBytes(path, ReadBytes(good));
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "READ"));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   TH1D *h = nullptr;
   t->SetBranchAddress("rchist", &h);
   const Baskets k(t->GetBranch("rchist"));
   ASSERT_GT(k.fSeek.size(), 8u);
   Long64_t reading = 0;
   const Long64_t at = CutAt(k, c.fWhere, reading);
   for (Long64_t e = 0; e <= reading; ++e) ASSERT_GT(t->GetEntry(e), 0) << e;
   ASSERT_EQ(::truncate(path.c_str(), (off_t)at), 0);

   // Entries of baskets wholly before the cut still read; so does the rest
   // of a basket being read when it was decompressed before the cut.
   const size_t cut = k.Holding(at);
   const size_t held = (size_t)(std::upper_bound(k.fFirst.begin(), k.fFirst.end(), reading) - k.fFirst.begin()) - 1;
   const bool inPlace = held == cut && c.fCompress == 0;
   const size_t bad = held == cut && !inPlace ? cut + 1 : cut; // the first basket read after the cut
   ASSERT_LT(bad, k.fSeek.size());
   const Long64_t failing = inPlace ? reading + 1 : k.fFirst[bad];
   for (Long64_t e = reading + 1; e < failing; ++e) {
      ASSERT_GT(t->GetEntry(e), 0) << e;
      ASSERT_EQ(h->GetBinContent(kBins), e * 1000.0 + kBins) << e;
   }
   const Long64_t got = at > k.fSeek[bad] ? at - k.fSeek[bad] : 0;
   const std::string line = "Error in <TFile::ReadBuffer>: error reading all requested bytes from file " + path +
                            ", got " + std::to_string(got) + " of " + std::to_string(k.fBytes[bad]);
   for (Long64_t e = failing; e < failing + 3; ++e) {
      const std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(t->GetEntry(e), -1) << e; });
      ASSERT_EQ(err.size(), 1u) << e;
      EXPECT_EQ(err[0], line);
      EXPECT_EQ(h->GetBinContent(kBins), (failing - 1) * 1000.0 + kBins);
   }
   ASSERT_GT(t->GetEntry(7), 0);
   EXPECT_EQ(h->GetBinContent(3), 7003);
   delete h;
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutReadTest,
                         testing::Values(Cut{"uncompressed_page_boundary", 0, kPageBoundary},
                                         Cut{"uncompressed_inside_page", 0, kInsidePage},
                                         Cut{"uncompressed_basket_being_read", 0, kInsideBasketBeingRead},
                                         Cut{"uncompressed_key_header", 0, kInsideKeyHeader},
                                         Cut{"zlib_page_boundary", 101, kPageBoundary},
                                         Cut{"zlib_inside_page", 101, kInsidePage},
                                         Cut{"zlib_basket_being_read", 101, kInsideBasketBeingRead},
                                         Cut{"zlib_key_header", 101, kInsideKeyHeader}),
                         [](const testing::TestParamInfo<Cut> &i) { return std::string(i.param.fWhat); });
