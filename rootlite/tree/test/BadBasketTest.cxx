// Damaged baskets in a copy of a file written by ROOT: each gives one error
// line from GetEntry, which returns -1 and leaves the values read before;
// entries in other baskets still read. Entry counts that the baskets' bytes
// cannot hold are not taken for entries.
#include "TBranch.h"
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TLeaf.h"
#include "TTree.h"

#include "TreeTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

#ifndef TOVALIN_ROOTFILES_DIR
#define TOVALIN_ROOTFILES_DIR ""
#endif

// 100000 entries of int32_array = i in 13 baskets stored uncompressed; the
// first basket (entries 0 to 7979) is the record at 272, 31996 bytes with a
// 76-byte header.
const char *kSource = TOVALIN_ROOTFILES_DIR "/UnROOT.jl/tree_with_large_array_lz4.root";
const long kFirstBasket = 272;

using treetest::Scratch;

/// A copy of the source with len bytes at offset replaced by fill.
std::string Damaged(const std::string &name, long offset, size_t len, char fill)
{
   std::ifstream in(kSource, std::ios::binary);
   std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   for (size_t i = 0; i < len && offset + (long)i < (long)bytes.size(); ++i) bytes[offset + i] = fill;
   const std::string path = Scratch(name);
   std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
   return path;
}

struct Damage {
   const char *fName;
   long fOffset;
   size_t fLength;
   char fFill;
};

class BadBasketTest : public testing::TestWithParam<Damage> {};

} // namespace

TEST_P(BadBasketTest, OneErrorLineMinusOneAndTheValueKept)
{
   if (!std::ifstream(kSource).good()) GTEST_SKIP() << "the ROOT files are not at " TOVALIN_ROOTFILES_DIR;
   const Damage &d = GetParam();
   std::unique_ptr<TFile> f(TFile::Open(Damaged(std::string(d.fName) + ".root", d.fOffset, d.fLength, d.fFill).c_str()));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("t1");
   ASSERT_TRUE(t);
   TBranch *b = t->GetBranch("int32_array");
   ASSERT_TRUE(b);
   const TLeaf *leaf = static_cast<const TLeaf *>(b->GetListOfLeaves()->At(0));
   ASSERT_GT(b->GetEntry(8000), 0); // second basket: intact
   EXPECT_EQ(8000, leaf->GetValue(0));
   testing::internal::CaptureStderr();
   EXPECT_EQ(-1, b->GetEntry(5));
   const std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
   EXPECT_NE(std::string::npos, err.find("entry 5 of branch int32_array of tree t1")) << err;
   EXPECT_EQ(8000, leaf->GetValue(0));
   EXPECT_EQ(4, b->GetEntry(8001));
   EXPECT_EQ(8001, leaf->GetValue(0));
}

INSTANTIATE_TEST_SUITE_P(Baskets, BadBasketTest,
                         testing::Values(Damage{"size_lies", kFirstBasket, 4, 0x7f},        // fNbytes
                                         Damage{"objlen_lies", kFirstBasket + 6, 4, 0x7f},   // fObjlen
                                         Damage{"keylen_lies", kFirstBasket + 14, 2, 0x7f},  // fKeylen
                                         Damage{"class_lies", kFirstBasket + 35, 3, 'X'},    // "TBasket"
                                         Damage{"entries_lie", kFirstBasket + 67, 4, 0x01},  // fNevBuf
                                         Damage{"last_lies", kFirstBasket + 71, 4, 0x7f},    // fLast
                                         Damage{"zeroed", kFirstBasket, 76, 0}),
                         [](const testing::TestParamInfo<Damage> &i) { return std::string(i.param.fName); });

namespace {

const Long64_t kCurves = 400;

/// A curve tree of kCurves TH1D entries written uncompressed by rootlite,
/// so that its records can be changed in place.
std::string WriteCurveTree(const std::string &name)
{
   const std::string path = Scratch(name);
   const bool root = rootlite::io::WritesRootFormat();
   rootlite::io::SetWritesRootFormat(true);
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE", "", 0));
   TTree *tree = new TTree("rctree", "curves");
   TH1::AddDirectory(kFALSE);
   TH1D *h = new TH1D("rchist", "", 100, 0, 100);
   TH1::AddDirectory(kTRUE);
   tree->Branch("rchist", &h);
   for (Long64_t e = 0; e < kCurves; ++e) {
      h->SetBinContent(1, (Double_t)e);
      tree->Fill();
   }
   f->Write();
   f->Close();
   delete h;
   rootlite::io::SetWritesRootFormat(root);
   return path;
}

void PutBig(std::vector<char> &bytes, size_t at, uint64_t v, int n)
{
   for (int i = n - 1; i >= 0; --i, v >>= 8) bytes[at + (size_t)i] = (char)(v & 0xff);
}

/// Every 8-byte big-endian kCurves in [from, to) becomes claimed: the
/// tree's and the branch's entries and the last basket's end in the tables.
void ClaimInTreeRecord(std::vector<char> &bytes, size_t from, size_t to, uint64_t claimed)
{
   std::vector<char> want(8);
   PutBig(want, 0, (uint64_t)kCurves, 8);
   for (size_t at = from; at + 8 <= to; ++at)
      if (std::equal(want.begin(), want.end(), bytes.begin() + (long)at)) PutBig(bytes, at, claimed, 8);
}

struct Claim {
   const char *fName;
   Long64_t fClaimed;   // entries the tree record claims
   bool fBasketAgrees; // the last basket's own entry count claims the same
};

void PrintTo(const Claim &c, std::ostream *os)
{
   *os << c.fName;
}

class LyingCountTest : public testing::TestWithParam<Claim> {};

} // namespace

// A tree record (and a basket) claiming more entries than the last
// basket's bytes hold: one error line at reading the tree, whose entries
// are then those the baskets before it hold; nothing is allocated for the
// claim, and the entries held read as written.
TEST_P(LyingCountTest, TheTreeHasTheEntriesItsBasketsHold)
{
   const Claim &c = GetParam();
   const std::string good = WriteCurveTree("lying_good.root");
   Long64_t treeSeek = 0, treeBytes = 0, lastSeek = 0, lastFirst = 0;
   {
      std::unique_ptr<TFile> f(TFile::Open(good.c_str()));
      ASSERT_TRUE(f);
      TKey *key = f->FindKey("rctree");
      ASSERT_TRUE(key);
      treeSeek = key->GetSeekKey();
      treeBytes = key->GetNbytes();
      TBranch *b = f->Get<TTree>("rctree")->GetBranch("rchist");
      ASSERT_GT(b->GetWriteBasket(), 2);
      lastSeek = b->GetBasketSeek()[b->GetWriteBasket() - 1];
      lastFirst = b->GetBasketEntry()[b->GetWriteBasket() - 1];
   }
   std::ifstream in(good, std::ios::binary);
   std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   ClaimInTreeRecord(bytes, (size_t)treeSeek, (size_t)(treeSeek + treeBytes), (uint64_t)c.fClaimed);
   if (c.fBasketAgrees) {
      const size_t keylen = (size_t)(((unsigned char)bytes[lastSeek + 14]) << 8 | (unsigned char)bytes[lastSeek + 15]);
      PutBig(bytes, (size_t)lastSeek + keylen - 9, (uint64_t)(c.fClaimed - lastFirst), 4); // its fNevBuf
   }
   const std::string path = Scratch(std::string(c.fName) + ".root");
   std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());

   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   ASSERT_TRUE(f);
   TTree *t = nullptr;
   testing::internal::CaptureStderr();
   t = f->Get<TTree>("rctree");
   const std::string err = testing::internal::GetCapturedStderr();
   ASSERT_TRUE(t);
   EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
   EXPECT_NE(std::string::npos, err.find("branch rchist of tree rctree")) << err;
   EXPECT_EQ(lastFirst, t->GetEntries());
   EXPECT_EQ(lastFirst, t->GetBranch("rchist")->GetEntries());
   TH1D *h = nullptr;
   t->SetBranchAddress("rchist", &h);
   ASSERT_GT(t->GetEntry(lastFirst - 1), 0);
   EXPECT_EQ(lastFirst - 1, h->GetBinContent(1));
   EXPECT_EQ(0, t->GetEntry(lastFirst));
   delete h;
}

INSTANTIATE_TEST_SUITE_P(Claims, LyingCountTest,
                         testing::Values(Claim{"tree_claims_2_to_the_40", 1LL << 40, false},
                                         Claim{"tree_claims_one_more", kCurves + 1, false},
                                         Claim{"tree_and_basket_claim_1e8", 100000000, true}),
                         [](const testing::TestParamInfo<Claim> &i) { return std::string(i.param.fName); });
