// Trees of files written by ROOT itself (5.34 to 6.28, every compression,
// baskets stored uncompressed in compressed files, cycles, subdirectories),
// read and compared with what JSROOT reads from them: the basket tables of
// every branch, the numeric leaves' values and a histogram per entry.
#include "TBranch.h"
#include "TBranchElement.h"
#include "TBranchObject.h"
#include "TFile.h"
#include "TH2F.h"
#include "TLeaf.h"
#include "TObjArray.h"
#include "TTree.h"

#include "CorpusFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Files where JSROOT itself reports trouble: its dump is no reference.
const std::set<std::string> kJsrootTrouble = {"go-hep/tlv-split01"};

bool HaveCorpus()
{
   return std::ifstream(corpus::Path("README.md")).good();
}

#define SKIP_WITHOUT_CORPUS()                                                                               \
   if (!HaveCorpus()) {                                                                                      \
      GTEST_SKIP() << "the ROOT files are not at " TOVALIN_ROOTFILES_DIR " (../shared/rootfiles)";            \
   }

json Dump(const std::string &name)
{
   std::ifstream in(corpus::Path(name + ".jsroot.json"));
   return json::parse(in);
}

struct TreeKey {
   std::string fPath; // "dir/name;cycle"
   json fTree;
};

void CollectTrees(const json &keys, const std::string &dir, std::vector<TreeKey> &out)
{
   for (const json &k : keys) {
      const std::string name = dir + k["name"].get<std::string>();
      if (k.contains("tree")) out.push_back({name + ";" + std::to_string(k["cycle"].get<int>()), k["tree"]});
      if (k.contains("directory")) CollectTrees(k["directory"], name + "/", out);
   }
}

/// A leaf's value(s) against JSROOT's: numbers and booleans, or lists of them.
void ExpectLeafValues(const json &want, const TLeaf *leaf, const std::string &what)
{
   if (want.is_number() || want.is_boolean()) {
      EXPECT_EQ(want.is_boolean() ? (want.get<bool>() ? 1.0 : 0.0) : want.get<double>(), leaf->GetValue(0)) << what;
   } else if (want.is_array() && (want.empty() || want[0].is_number() || want[0].is_boolean())) {
      ASSERT_EQ((Int_t)want.size(), leaf->GetNdata()) << what;
      for (size_t i = 0; i < want.size(); ++i)
         EXPECT_EQ(want[i].is_boolean() ? (want[i].get<bool>() ? 1.0 : 0.0) : want[i].get<double>(), leaf->GetValue(i))
            << what << "[" << i << "]";
   }
}

/// A branch's stored tables against the dump's.
void ExpectBranch(const json &want, TBranch *b, const std::string &what)
{
   ASSERT_TRUE(b) << what;
   EXPECT_EQ(want["_typename"].get<std::string>(), b->ClassName()) << what;
   EXPECT_EQ(want["fEntries"].get<Long64_t>(), b->GetEntries()) << what;
   EXPECT_EQ(want["fWriteBasket"].get<Int_t>(), b->GetWriteBasket()) << what;
   EXPECT_EQ(want["fBasketSize"].get<Int_t>(), b->GetBasketSize()) << what;
   EXPECT_EQ(want["fSplitLevel"].get<Int_t>(), b->GetSplitLevel()) << what;
   const json &entry = want["fBasketEntry"], &seek = want["fBasketSeek"];
   for (size_t i = 0; i < entry.size(); ++i) EXPECT_EQ(entry[i].get<Long64_t>(), b->GetBasketEntry()[i]) << what;
   for (size_t i = 0; i < seek.size(); ++i) EXPECT_EQ(seek[i].get<Long64_t>(), b->GetBasketSeek()[i]) << what;
   if (want.contains("fClassName")) {
      EXPECT_EQ(want["fClassName"].get<std::string>(), b->GetClassName()) << what;
   }
   const json &leaves = want["leaves"];
   if (!b->WhyUnreadable().empty()) return; // leaves of classes rootlite lacks are not kept
   ASSERT_EQ((Int_t)leaves.size(), b->GetListOfLeaves()->GetEntriesFast()) << what;
   for (size_t i = 0; i < leaves.size(); ++i) {
      TLeaf *l = static_cast<TLeaf *>(b->GetListOfLeaves()->At((Int_t)i));
      if (!l) continue; // a leaf class rootlite does not have (TLeafC, TLeafF16, ...)
      EXPECT_EQ(leaves[i]["name"].get<std::string>(), l->GetName()) << what;
      EXPECT_EQ(leaves[i]["_typename"].get<std::string>(), l->ClassName()) << what;
      EXPECT_EQ(leaves[i]["fLen"].get<Int_t>(), l->GetLen()) << what;
      EXPECT_EQ(leaves[i]["fLenType"].get<Int_t>(), l->GetLenType()) << what;
   }
}

} // namespace

TEST(CorpusTrees, EveryTreeHasJsrootsBranchesBasketsAndNumericValues)
{
   SKIP_WITHOUT_CORPUS();
   Int_t trees = 0, values = 0;
   for (const std::string &name : corpus::DumpNames()) {
      if (kJsrootTrouble.count(name)) continue;
      const json dump = Dump(name);
      std::vector<TreeKey> keys;
      CollectTrees(dump["keys"], "", keys);
      if (keys.empty()) continue;
      std::unique_ptr<TFile> f(TFile::Open(corpus::Path(name + ".root").c_str()));
      ASSERT_TRUE(f) << name;
      for (const TreeKey &k : keys) {
         const std::string what = name + " " + k.fPath;
         TTree *t = dynamic_cast<TTree *>(f->Get(k.fPath.c_str()));
         ASSERT_TRUE(t) << what;
         ++trees;
         EXPECT_EQ(k.fTree["fEntries"].get<Long64_t>(), t->GetEntries()) << what;
         EXPECT_EQ(k.fTree["fTotBytes"].get<Long64_t>(), t->GetTotBytes()) << what;
         EXPECT_EQ(k.fTree["fZipBytes"].get<Long64_t>(), t->GetZipBytes()) << what;
         EXPECT_EQ(k.fTree["fAutoFlush"].get<Long64_t>(), t->GetAutoFlush()) << what;
         const json &branches = k.fTree["branches"];
         ASSERT_EQ((Int_t)branches.size(), t->GetListOfBranches()->GetEntriesFast()) << what;
         for (const json &b : branches) ExpectBranch(b, t->GetBranch(b["name"].get<std::string>().c_str()), what + " " + b["name"].get<std::string>());
         if (!k.fTree.contains("data")) continue;
         // Entry by entry (count leaves first, as the tree reads its branches in order).
         std::set<Long64_t> entries;
         for (auto &d : k.fTree["data"].items())
            if (d.value().contains("entries"))
               for (auto &e : d.value()["entries"].items()) entries.insert(std::stoll(e.key()));
         for (Long64_t e : entries) {
            ASSERT_GE(t->GetEntry(e), 0) << what << " entry " << e;
            for (auto &d : k.fTree["data"].items()) {
               TBranch *b = t->GetBranch(d.key().c_str());
               if (!b || !d.value().contains("entries") || !d.value()["entries"].contains(std::to_string(e))) continue;
               if (b->GetListOfLeaves()->GetEntriesFast() != 1 || *b->GetClassName() || !b->WhyUnreadable().empty()) continue;
               ExpectLeafValues(d.value()["entries"][std::to_string(e)], static_cast<TLeaf *>(b->GetListOfLeaves()->At(0)),
                                what + " " + d.key() + " entry " + std::to_string(e));
               ++values;
            }
         }
      }
   }
   EXPECT_GT(trees, 25);
   EXPECT_GT(values, 400);
}

TEST(CorpusTrees, HistogramPerEntryOfAnObjectBranch)
{
   SKIP_WITHOUT_CORPUS();
   const std::string name = "scikit-hep-testdata/uproot-issue-tbranch-of-th2";
   const json want = Dump(name)["keys"][0]["directory"][0]["tree"]["data"]["histogram"]["entries"]["0"];
   std::unique_ptr<TFile> f(TFile::Open(corpus::Path(name + ".root").c_str()));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("g4SimHits/tree");
   ASSERT_TRUE(t);
   TH2F *h = 0;
   ASSERT_EQ(t->SetBranchAddress("histogram", &h), 0);
   ASSERT_GT(t->GetEntry(0), 0);
   ASSERT_TRUE(h);
   EXPECT_STREQ(want["fName"].get<std::string>().c_str(), h->GetName());
   EXPECT_STREQ(want["fTitle"].get<std::string>().c_str(), h->GetTitle());
   EXPECT_EQ(want["fEntries"].get<double>(), h->GetEntries());
   EXPECT_EQ(want["fNcells"].get<Int_t>(), h->GetNcells());
   EXPECT_EQ(want["fXaxis"]["fNbins"].get<Int_t>(), h->GetNbinsX());
   EXPECT_EQ(want["fYaxis"]["fXmax"].get<double>(), h->GetYaxis()->GetXmax());
   const json &cells = want["fArray"];
   const json &head = cells["head"];
   for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(head[i].get<double>(), h->GetBinContent((Int_t)i)) << i;
   double sum = 0;
   for (Int_t i = 0; i < h->GetNcells(); ++i) sum += h->GetBinContent(i);
   EXPECT_NEAR(cells["sum"].get<double>(), sum, 1e-9 * sum);
   delete h;
}

TEST(CorpusTrees, UnsplitElementBranchOfAUserClassIsDescribedAndRefused)
{
   SKIP_WITHOUT_CORPUS();
   std::unique_ptr<TFile> f(TFile::Open(corpus::Path("scikit-hep-testdata/uproot-small-evnt-tree-nosplit.root").c_str()));
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("tree");
   ASSERT_TRUE(t);
   TBranchElement *b = dynamic_cast<TBranchElement *>(t->GetBranch("evt"));
   ASSERT_TRUE(b);
   EXPECT_STREQ("Event", b->GetClassName());
   EXPECT_EQ(-1, b->GetID());
   EXPECT_EQ(0, b->GetType());
   EXPECT_EQ(-1, b->GetStreamerType());
   EXPECT_EQ(0, b->GetSplitLevel());
   // rootlite has no class Event: binding gives one line, reading nothing.
   testing::internal::CaptureStderr();
   TObject *obj = 0;
   EXPECT_LT(t->SetBranchAddress("evt", &obj), 0);
   const std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
}
