// Curve trees written in ROOT's format and read back: the layout ROOT 6.22
// gives Branch("rchist", &h) of a TH1D, the StreamerInfo it writes beside
// the tree, every entry equal to what was filled, bit for bit, whatever the
// compression, and checkpoints that a cut file is recovered to.
#include "TBranchElement.h"
#include "TFile.h"
#include "TH1.h"
#include "TLeafElement.h"
#include "TList.h"
#include "TObjArray.h"
#include "TStreamerInfo.h"
#include "TTree.h"

#include "TreeTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using treetest::Scratch;

/// ROOT's format for the files of this test, whatever the default.
struct RootFormat {
   bool fWas = rootlite::io::WritesRootFormat();
   RootFormat() { rootlite::io::SetWritesRootFormat(true); }
   ~RootFormat() { rootlite::io::SetWritesRootFormat(fWas); }
};

/// The curve of pixel e: a peak over a baseline, its errors set, so that
/// every entry differs from the next in contents, errors and title.
void MakeCurve(TH1D &h, Long64_t e, Int_t nbins)
{
   h.Reset();
   h.SetTitle(Form("pixel (%lld, 1)", e + 1));
   for (Int_t b = 1; b <= nbins; ++b) {
      const Double_t x = b - nbins / 2.0 - (e % 7);
      h.SetBinContent(b, 10 + e % 5 + 1000.0 / (1 + x * x) + 1.0 / (e + 3));
      h.SetBinError(b, 0.5 + b * 1e-3);
   }
   h.SetEntries(nbins * (e + 1));
}

/// Writes a curve file of n pixels of nbins steps with the compression setting.
void WriteCurves(const std::string &path, Long64_t n, Int_t nbins, Int_t compress)
{
   RootFormat root;
   TFile *f = TFile::Open(path.c_str(), "RECREATE", "", compress);
   ASSERT_TRUE(f);
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   TH1::AddDirectory(kFALSE);
   TH1D *h = new TH1D("rchist", "", nbins, -0.5, nbins - 0.5);
   TH1::AddDirectory(kTRUE);
   h->Sumw2();
   tree->Branch("rchist", &h);
   for (Long64_t e = 0; e < n; ++e) {
      MakeCurve(*h, e, nbins);
      ASSERT_GT(tree->Fill(), 0);
   }
   f->Write();
   f->Close();
   delete f;
   delete h;
}

struct Compression {
   const char *fName;
   Int_t fSetting;
};

class CurveTreeTest : public testing::TestWithParam<Compression> {};

} // namespace

TEST_P(CurveTreeTest, EveryEntryReadsBackBitForBit)
{
   const std::string path = Scratch(std::string("curves_") + GetParam().fName + ".root");
   const Long64_t n = 700;
   const Int_t nbins = 100;
   WriteCurves(path, n, nbins, GetParam().fSetting);
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   ASSERT_TRUE(f);
   EXPECT_EQ(GetParam().fSetting, f->GetCompressionSettings());
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   ASSERT_EQ(n, t->GetEntries());
   TH1D *h = 0;
   ASSERT_EQ(0, t->SetBranchAddress("rchist", &h));
   TH1D want("want", "", nbins, -0.5, nbins - 0.5);
   want.Sumw2();
   for (Long64_t e : {0LL, 1LL, 2LL, 350LL, 31LL, n - 1, 30LL}) {
      ASSERT_GT(t->GetEntry(e), 0) << e;
      MakeCurve(want, e, nbins);
      EXPECT_STREQ(want.GetTitle(), h->GetTitle()) << e;
      EXPECT_STREQ("rchist", h->GetName()) << e;
      EXPECT_EQ(want.GetEntries(), h->GetEntries()) << e;
      ASSERT_EQ(nbins, h->GetNbinsX());
      for (Int_t b = 0; b <= nbins + 1; ++b) {
         EXPECT_EQ(want.GetBinContent(b), h->GetBinContent(b)) << e << " bin " << b;
         EXPECT_EQ(want.GetBinError(b), h->GetBinError(b)) << e << " bin " << b;
      }
   }
   delete h;
}

INSTANTIATE_TEST_SUITE_P(Compressions, CurveTreeTest,
                         testing::Values(Compression{"none", 0}, Compression{"zlib1", 101}, Compression{"lz4", 404},
                                         Compression{"zstd", 505}, Compression{"lzma", 207}),
                         [](const testing::TestParamInfo<Compression> &i) { return std::string(i.param.fName); });

TEST(CurveTree, EntriesReadBackWhileTheTreeIsFilled)
{
   RootFormat root;
   const std::string path = Scratch("filling.root");
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE"));
   ASSERT_TRUE(f);
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   TH1D *h = new TH1D("rchist", "", 60, -0.5, 59.5);
   h->SetDirectory(0);
   tree->Branch("rchist", &h);
   TH1D *r = 0;
   for (Long64_t e = 0; e < 100; ++e) {
      MakeCurve(*h, e, 60);
      ASSERT_GT(tree->Fill(), 0);
   }
   ASSERT_EQ(0, tree->SetBranchAddress("rchist", &r));
   // Entries in baskets written and in the basket being filled alike.
   TH1D want("want", "", 60, -0.5, 59.5);
   want.SetDirectory(0);
   for (Long64_t e : {0LL, 50LL, 99LL}) {
      ASSERT_GT(tree->GetEntry(e), 0) << e;
      MakeCurve(want, e, 60);
      EXPECT_STREQ(want.GetTitle(), r->GetTitle()) << e;
      EXPECT_EQ(want.GetBinContent(30), r->GetBinContent(30)) << e;
   }
   delete r;
   delete h;
}

// Names and titles read back byte for byte whatever they hold: a ';'
// (no axis titles made of it), a zero byte, bytes past 127, more than 254
// bytes (a long length); each entry's differ from the one before, and the
// same ones follow each other too (kept, not set again).
TEST(CurveTree, NamesAndTitlesReadBackByteForByte)
{
   RootFormat root;
   const std::string path = Scratch("titles.root");
   const std::vector<std::pair<std::string, std::string>> texts = {
      {"rchist", "pixel (1, 1)"},
      {"rchist", "pixel (1, 1)"},
      {"a;b", "t;x title;y title"},
      {std::string("ze\0ro", 5), std::string("one\0two\0", 9)},
      {"rchist", "\xff\xfe\x80 high"},
      {"rchist", std::string(300, 'L')},
      {"", ""},
      {"rchist", "pixel (1, 1)"},
   };
   {
      std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE", "", 0));
      ASSERT_TRUE(f);
      TTree *tree = new TTree("rctree", "titles");
      TH1D *h = new TH1D("rchist", "", 10, 0, 10);
      h->SetDirectory(0);
      tree->Branch("rchist", &h);
      for (const auto &t : texts) {
         h->NameBytes() = TString(t.first.data(), (Ssiz_t)t.first.size());
         h->TitleBytes() = TString(t.second.data(), (Ssiz_t)t.second.size());
         h->GetXaxis()->TitleBytes() = h->TitleBytes();
         ASSERT_GT(tree->Fill(), 0);
      }
      f->Write();
      delete h;
   }
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   TH1D *h = 0;
   ASSERT_EQ(0, t->SetBranchAddress("rchist", &h));
   for (size_t e = 0; e < texts.size(); ++e) {
      ASSERT_GT(t->GetEntry((Long64_t)e), 0) << e;
      EXPECT_EQ(texts[e].first, std::string(h->NameBytes().Data(), (size_t)h->NameBytes().Length())) << e;
      EXPECT_EQ(texts[e].second, std::string(h->TitleBytes().Data(), (size_t)h->TitleBytes().Length())) << e;
      const TString &axis = h->GetXaxis()->TitleBytes();
      EXPECT_EQ(texts[e].second, std::string(axis.Data(), (size_t)axis.Length())) << e;
      EXPECT_STREQ("", h->GetYaxis()->GetTitle()) << e;
   }
   delete h;
}

TEST(CurveTree, LayoutIsRootsForAHistogramBranch)
{
   const std::string path = Scratch("layout.root");
   WriteCurves(path, 500, 100, 101);
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   ASSERT_EQ(1, t->GetListOfBranches()->GetEntriesFast());
   TBranchElement *b = dynamic_cast<TBranchElement *>(t->GetListOfBranches()->At(0));
   ASSERT_TRUE(b);
   EXPECT_STREQ("rchist", b->GetName());
   EXPECT_STREQ("rchist", b->GetTitle());
   EXPECT_STREQ("TH1D", b->GetClassName());
   EXPECT_EQ(-1, b->GetID());
   EXPECT_EQ(0, b->GetType());
   EXPECT_EQ(-1, b->GetStreamerType());
   EXPECT_EQ(0, b->GetSplitLevel());
   EXPECT_EQ(32000, b->GetBasketSize());
   EXPECT_EQ(3, b->GetClassVersion());
   EXPECT_EQ(4189148831u, b->GetCheckSum());
   EXPECT_EQ(101, b->GetCompressionSettings());
   // ROOT's rule: 1000 for the first basket, then four times the entries of
   // the last basket written (the 500th entry's).
   const Int_t w = b->GetWriteBasket();
   ASSERT_GT(w, 2);
   const Int_t last = (Int_t)(500 - b->GetBasketEntry()[w - 1]);
   EXPECT_EQ(last < 3 ? 10 : 4 * last, b->GetEntryOffsetLen());
   EXPECT_GE(b->GetMaxBaskets(), b->GetWriteBasket() + 1);
   // Every entry in a basket written, the last one flushed by Write.
   EXPECT_EQ(500, b->GetBasketEntry()[b->GetWriteBasket()]);
   for (Int_t i = 0; i < b->GetWriteBasket(); ++i) {
      EXPECT_LT(b->GetBasketEntry()[i], b->GetBasketEntry()[i + 1]) << i;
      EXPECT_GT(b->GetBasketSeek()[i], 0) << i;
      EXPECT_GT(b->GetBasketBytes()[i], 0) << i;
   }
   TLeafElement *leaf = dynamic_cast<TLeafElement *>(b->GetListOfLeaves()->At(0));
   ASSERT_TRUE(leaf);
   EXPECT_STREQ("rchist", leaf->GetName());
   EXPECT_EQ(-1, leaf->GetID());
   EXPECT_EQ(-1, leaf->GetType());
   EXPECT_EQ(1, leaf->GetLen());
   EXPECT_EQ(0, leaf->GetLenType());
   ASSERT_EQ(1, t->GetListOfLeaves()->GetEntriesFast());
   EXPECT_EQ(leaf, t->GetListOfLeaves()->At(0));
   // The StreamerInfo names the tree's classes as ROOT 6.22 does.
   struct Info {
      const char *fName;
      Int_t fVersion;
      UInt_t fCheckSum;
   };
   for (const Info &i : {Info{"TTree", 20, 1919213695u}, Info{"TBranchElement", 10, 3880738403u},
                         Info{"TBranch", 13, 278366892u}, Info{"TLeafElement", 1, 2689566867u},
                         Info{"TLeaf", 2, 1830715730u}, Info{"ROOT::TIOFeatures", 1, 446770960u},
                         Info{"TObjArray", 3, 2845730130u}, Info{"TBranchRef", 1, 593540093u},
                         Info{"TAttLine", 2, 2483504457u}, Info{"TAttFill", 2, 4292422290u},
                         Info{"TAttMarker", 2, 689802220u}, Info{"TH1D", 3, 4189148831u}, Info{"TH1", 8, 473383108u}}) {
      const TStreamerInfo *info = f->FindStreamerInfo(i.fName, i.fVersion);
      ASSERT_TRUE(info) << i.fName;
      EXPECT_EQ(i.fCheckSum, info->GetCheckSum()) << i.fName;
   }
}
