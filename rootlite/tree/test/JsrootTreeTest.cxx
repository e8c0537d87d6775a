// JSROOT, the ROOT project's own reader, reads the curve trees rootlite
// writes: the branch as ROOT lays it out, every entry's histogram equal to
// what was filled, bit for bit, and no message.
#include "JsrootReader.h"
#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

using nlohmann::json;

namespace {

#ifndef TOVALIN_JSROOT_TREE_SCRIPT
#define TOVALIN_JSROOT_TREE_SCRIPT ""
#endif

std::string Scratch(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = env && *env ? env : "/tmp/rootlite_tree_test";
   ::mkdir(dir.c_str(), 0755);
   return dir + "/" + name;
}

/// JSROOT's reading of every entry of the branch, as JSON.
json ReadWithJsroot(const std::string &path, const char *tree, const char *branch)
{
   const std::string script = std::string(TOVALIN_JSROOT_DIR) + "/tree.mjs";
   {
      std::ifstream in(TOVALIN_JSROOT_TREE_SCRIPT);
      std::ofstream out(script);
      out << in.rdbuf();
   }
   std::string cmd = "node '" + script + "' '" + path + "' " + tree + " " + branch + " 2>&1";
   std::string text;
   if (FILE *p = ::popen(cmd.c_str(), "r")) {
      char buf[65536];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0) text.append(buf, n);
      ::pclose(p);
   }
   return json::parse(text, nullptr, false);
}

/// The curve of pixel e (nbins steps), errors set, different for every e.
void Curve(TH1D &h, Long64_t e)
{
   h.Reset();
   h.SetTitle(Form("pixel (%lld, 1)", e + 1));
   for (Int_t b = 1; b <= h.GetNbinsX(); ++b) {
      h.SetBinContent(b, 3 + 500.0 / (1 + (b - 40.0 - e % 9) * (b - 40.0 - e % 9)) + 1.0 / (e + 7));
      h.SetBinError(b, 0.25 + b * 1e-3 + e * 1e-6);
   }
   h.SetEntries(1000 + e);
}

class JsrootTreeTest : public testing::TestWithParam<int> {};

} // namespace

TEST_P(JsrootTreeTest, ReadsEveryEntryBitForBit)
{
   const std::string why = jsroot::Install();
   if (!why.empty()) GTEST_SKIP() << "JSROOT unavailable: " << why;
   const Int_t compress = GetParam(), nbins = 80;
   const Long64_t n = 300;
   const std::string path = Scratch("jsroot_curves_" + std::to_string(compress) + ".root");
   {
      const bool was = rootlite::io::WritesRootFormat();
      rootlite::io::SetWritesRootFormat(true);
      std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE", "", compress));
      rootlite::io::SetWritesRootFormat(was);
      ASSERT_TRUE(f);
      TTree *t = new TTree("rctree", "per-pixel rocking curves");
      TH1::AddDirectory(kFALSE);
      TH1D *h = new TH1D("rchist", "", nbins, -0.5, nbins - 0.5);
      TH1::AddDirectory(kTRUE);
      h->Sumw2();
      t->Branch("rchist", &h);
      for (Long64_t e = 0; e < n; ++e) {
         Curve(*h, e);
         ASSERT_GT(t->Fill(), 0);
      }
      f->Write();
      f->Close();
      delete h;
   }
   const json got = ReadWithJsroot(path, "rctree", "rchist");
   ASSERT_TRUE(got.is_object()) << "JSROOT's output is not JSON";
   EXPECT_TRUE(got["messages"].empty()) << got["messages"].dump();
   EXPECT_EQ(n, got["fEntries"].get<Long64_t>());
   const json &b = got["branch"];
   EXPECT_EQ("TBranchElement", b["_typename"]);
   EXPECT_EQ("TH1D", b["fClassName"]);
   EXPECT_EQ(0, b["fType"]);
   EXPECT_EQ(-1, b["fStreamerType"]);
   EXPECT_EQ(-1, b["fID"]);
   EXPECT_EQ(0, b["fSplitLevel"]);
   EXPECT_EQ(32000, b["fBasketSize"]);
   EXPECT_EQ(compress, b["fCompress"]);
   ASSERT_EQ((size_t)n, got["entries"].size());
   TH1D want("want", "", nbins, -0.5, nbins - 0.5);
   want.SetDirectory(0);
   want.Sumw2();
   for (Long64_t e = 0; e < n; ++e) {
      const json &h = got["entries"][e];
      Curve(want, e);
      EXPECT_EQ(want.GetTitle(), h["fTitle"].get<std::string>()) << e;
      EXPECT_EQ("rchist", h["fName"].get<std::string>()) << e;
      EXPECT_EQ(want.GetEntries(), h["fEntries"].get<double>()) << e;
      ASSERT_EQ((size_t)nbins + 2, h["fArray"].size()) << e;
      ASSERT_EQ((size_t)nbins + 2, h["fSumw2"].size()) << e;
      for (Int_t i = 0; i < nbins + 2; ++i) {
         EXPECT_EQ(want.GetBinContent(i), h["fArray"][i].get<double>()) << e << " " << i;
         EXPECT_EQ(want.GetSumw2()->At(i), h["fSumw2"][i].get<double>()) << e << " " << i;
      }
   }
}

INSTANTIATE_TEST_SUITE_P(Compressions, JsrootTreeTest, testing::Values(0, 101, 404, 505));
