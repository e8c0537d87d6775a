// Files written by ROOT itself (5.34 to 6.28, every compression), read and
// compared with what JSROOT, the ROOT project's own JavaScript reader, reads
// from them: every key of every file, and every TH1/TH2 (D and F) exactly.
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "THashList.h"
#include "TKey.h"
#include "TList.h"

#include "jsroot/CorpusFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Files where JSROOT itself reports trouble: its dump is no reference.
const std::set<std::string> kJsrootTrouble = {"go-hep/tlv-split01", "go-hep/x-flat-tree"};

int gLabelled = 0; // axes with labels compared

/// A dumped array (or its summary, for long ones) against the cells.
void ExpectArray(const json &want, const std::vector<Double_t> &got, const std::string &what)
{
   if (want.is_array()) {
      ASSERT_EQ(want.size(), got.size()) << what;
      for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(want[i].get<double>(), got[i]) << what << "[" << i << "]";
      return;
   }
   ASSERT_EQ(want["length"].get<size_t>(), got.size()) << what;
   const json &head = want["head"], &tail = want["tail"];
   for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(head[i].get<double>(), got[i]) << what << " head " << i;
   for (size_t i = 0; i < tail.size(); ++i)
      EXPECT_EQ(tail[i].get<double>(), got[got.size() - tail.size() + i]) << what << " tail " << i;
   double sum = 0;
   size_t nonzero = 0;
   for (double v : got) sum += v, nonzero += v != 0;
   EXPECT_NEAR(want["sum"].get<double>(), sum, 1e-9 * (std::abs(sum) + 1)) << what;
   EXPECT_EQ(want["nonzero"].get<size_t>(), nonzero) << what;
}

void ExpectAxis(const json &want, const TAxis *a, const std::string &what)
{
   EXPECT_EQ(want["fNbins"].get<int>(), a->GetNbins()) << what;
   EXPECT_EQ(want["fXmin"].get<double>(), a->GetXmin()) << what;
   EXPECT_EQ(want["fXmax"].get<double>(), a->GetXmax()) << what;
   EXPECT_EQ(want["fTitle"].get<std::string>(), a->GetTitle()) << what;
   const TArrayD *edges = a->GetXbins();
   ExpectArray(want["fXbins"], std::vector<Double_t>(edges->fArray, edges->fArray + edges->fN), what + " edges");
   // The bin labels, in their stored order, each with its bin number.
   const json none = json::array();
   const json &labels = want.contains("fLabels") && want["fLabels"].is_array() ? want["fLabels"] : none;
   THashList *got = a->GetLabels();
   ASSERT_EQ(labels.size(), got ? (size_t)got->GetSize() : 0u) << what << " labels";
   for (size_t i = 0; i < labels.size(); ++i) {
      const TObject *label = got->At((Int_t)i);
      EXPECT_EQ(labels[i]["name"].get<std::string>(), label->GetName()) << what << " label " << i;
      EXPECT_EQ(labels[i]["index"].get<UInt_t>(), label->GetUniqueID()) << what << " label " << i;
      EXPECT_STREQ(a->GetBinLabel(labels[i]["index"].get<int>()), label->GetName()) << what << " label " << i;
   }
   if (!labels.empty()) ++gLabelled;
}

void ExpectHist(const json &want, TH1 *h, const std::string &what)
{
   EXPECT_EQ(want["fName"].get<std::string>(), h->GetName()) << what;
   EXPECT_EQ(want["fTitle"].get<std::string>(), h->GetTitle()) << what;
   ASSERT_EQ(want["fNcells"].get<int>(), h->GetNcells()) << what;
   EXPECT_EQ(want["fEntries"].get<double>(), h->GetEntries()) << what;
   EXPECT_EQ(want["fMaximum"].get<double>(), h->GetMaximumStored()) << what;
   EXPECT_EQ(want["fMinimum"].get<double>(), h->GetMinimumStored()) << what;
   ExpectAxis(want["fXaxis"], h->GetXaxis(), what + " x");
   if (h->GetDimension() == 2) ExpectAxis(want["fYaxis"], h->GetYaxis(), what + " y");
   std::vector<Double_t> cells(h->GetNcells());
   for (Int_t i = 0; i < h->GetNcells(); ++i) cells[i] = h->GetBinContent(i);
   ExpectArray(want["fArray"], cells, what + " contents");
   const TArrayD *sw2 = h->GetSumw2();
   ExpectArray(want["fSumw2"], std::vector<Double_t>(sw2->fArray, sw2->fArray + sw2->fN), what + " sumw2");
   // The stored sums (ROOT's GetStats recomputes them when fTsumw is 0).
   if (want["fTsumw"].get<double>() != 0) {
      Double_t stats[7] = {0};
      h->GetStats(stats);
      const char *names[7] = {"fTsumw", "fTsumw2", "fTsumwx", "fTsumwx2", "fTsumwy", "fTsumwy2", "fTsumwxy"};
      for (int i = 0; i < (h->GetDimension() == 2 ? 7 : 4); ++i)
         EXPECT_EQ(want[names[i]].get<double>(), stats[i]) << what << " " << names[i];
   }
}

/// Every key of a directory, in order, and its histograms; subdirectories too.
void ExpectDirectory(const json &all, TDirectory *dir, const std::string &where, int &hists)
{
   // JSROOT lists the StreamerInfo record as a key of the top directory; ROOT does not.
   json keys = json::array();
   for (const json &k : all)
      if (!(where.empty() && k["name"] == "StreamerInfo" && k["class"] == "TList")) keys.push_back(k);
   TList *list = static_cast<TDirectoryFile *>(dir)->GetListOfKeys();
   ASSERT_EQ(keys.size(), (size_t)list->GetSize()) << where;
   for (size_t i = 0; i < keys.size(); ++i) {
      const json &k = keys[i];
      TKey *key = static_cast<TKey *>(list->At((Int_t)i));
      std::string what = where + k["name"].get<std::string>();
      EXPECT_EQ(k["name"].get<std::string>(), key->GetName()) << what;
      EXPECT_EQ(k["cycle"].get<int>(), key->GetCycle()) << what;
      EXPECT_EQ(k["class"].get<std::string>(), key->GetClassName()) << what;
      EXPECT_EQ(k["title"].get<std::string>(), key->GetTitle()) << what;
      if (k.contains("directory")) {
         TDirectory *sub = dynamic_cast<TDirectory *>(dir->Get(key->GetName()));
         ASSERT_NE(sub, nullptr) << what;
         ExpectDirectory(k["directory"], sub, what + "/", hists);
      }
      std::string cls = key->GetClassName();
      if (k.contains("object") && (cls == "TH1D" || cls == "TH1F" || cls == "TH2D" || cls == "TH2F")) {
         std::string namecycle = std::string(key->GetName()) + ";" + std::to_string(key->GetCycle());
         TH1 *h = dynamic_cast<TH1 *>(dir->Get(namecycle.c_str()));
         ASSERT_NE(h, nullptr) << what;
         EXPECT_STREQ(h->ClassName(), cls.c_str()) << what;
         ExpectHist(k["object"], h, what);
         ++hists;
      }
   }
}

TEST(Corpus, EveryKeyAndHistogramAsJsrootReadsThem)
{
   std::vector<std::string> files = corpus::DumpNames();
   if (files.empty()) GTEST_SKIP() << "the ROOT file corpus is absent (" << TOVALIN_ROOTFILES_DIR << ")";
   int hists = 0, compared = 0;
   for (const std::string &base : files) {
      SCOPED_TRACE(base);
      std::string path = corpus::Path(base);
      TFile *f = TFile::Open((path + ".root").c_str());
      ASSERT_NE(f, nullptr);
      if (!kJsrootTrouble.count(base)) {
         std::ifstream in(path + ".jsroot.json");
         json dump = json::parse(in);
         ExpectDirectory(dump["keys"], f, "", hists);
         ++compared;
      }
      delete f;
   }
   EXPECT_EQ(compared + (int)kJsrootTrouble.size(), (int)files.size());
   EXPECT_GE(hists, 50) << "histograms compared";
   EXPECT_GE(gLabelled, 3) << "labelled axes compared";
}

/// A class rootlite does not have is listed with its class name and refused
/// with one error line.
TEST(Corpus, ObjectsOfUnknownClassesAreRefused)
{
   std::string path = std::string(TOVALIN_ROOTFILES_DIR) + "/scikit-hep-testdata/uproot-issue38c.root";
   TFile *f = TFile::Open(path.c_str());
   if (!f) GTEST_SKIP() << "the ROOT file corpus is absent";
   TKey *key = f->FindKey("TEfficiencyName");
   ASSERT_NE(key, nullptr);
   EXPECT_STREQ(key->GetClassName(), "TEfficiency");
   testing::internal::CaptureStderr();
   EXPECT_EQ(f->Get("TEfficiencyName"), nullptr);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in <TKey::ReadObj>: Unknown class TEfficiency\n");
   delete f;
}

} // namespace
