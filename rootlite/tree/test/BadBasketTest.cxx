// Damaged baskets in a copy of a file written by ROOT: each gives one error
// line from GetEntry, which returns -1 and leaves the values read before;
// entries in other baskets still read.
#include "TBranch.h"
#include "TFile.h"
#include "TLeaf.h"
#include "TTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

std::string Scratch(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = env && *env ? env : "/tmp/rootlite_tree_test";
   ::mkdir(dir.c_str(), 0755);
   return dir + "/" + name;
}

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
