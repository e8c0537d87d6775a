// Files written in ROOT's format: read back by rootlite and by JSROOT bit for
// bit, every compression, cycles and subdirectories, the StreamerInfo of ROOT
// 6.22, free segments reused by checkpoints, recovery and damaged records.
#include "IoTestHelpers.h"
#include "jsroot/JsrootReader.h"

#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "THashList.h"
#include "TKey.h"
#include "TList.h"
#include "TNamed.h"
#include "TStreamerInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <set>
#include <type_traits>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TError.h"

using namespace iotest;
using nlohmann::json;

namespace {

/// The ROOT writer for the tests of this file, whatever the default is.
struct RootWriter : testing::Test {
   bool fWas = rootlite::io::WritesRootFormat();
   void SetUp() override { rootlite::io::SetWritesRootFormat(true); }
   void TearDown() override { rootlite::io::SetWritesRootFormat(fWas); }
};

// The objects of the fixture: a variable-bin TH1D with sums of squares, a
// TH2D, a TH1F, and a TNamed in a subdirectory; numbers easy to state.
const Double_t kEdges[] = {0, 0.5, 1.5, 3, 5};

void WriteFixture(const std::string &path, Int_t compress)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE", "fixture", compress);
   ASSERT_NE(f, nullptr);
   TH1D *h = new TH1D("curve", "a curve;angle;counts", 4, kEdges);
   h->Sumw2();
   for (int i = 0; i < 400; ++i) h->Fill(0.0125 * i, 1 + 0.25 * (i % 4));
   TH2D *m = new TH2D("map", "a map", 30, 0, 30, 20, -1, 1);
   for (int i = 0; i < 600; ++i) m->SetBinContent(i % 30 + 1, i % 20 + 1, 1.0 / (i + 1));
   TH1F *hf = new TH1F("floats", "floats", 3, 0, 3);
   hf->SetBinContent(2, 0.1);
   h->Write();
   h->Fill(4.5);
   h->Write(); // cycle 2; the file's Write makes cycle 3
   TDirectory *sub = f->mkdir("meta", "metadata");
   sub->cd();
   TNamed("pixel", "0.055 mm").Write();
   f->cd();
   f->Write();
   f->Close();
   delete f;
}

/// The compression tag of a key's record ("" when stored as it is).
std::string RecordTag(TKey *key)
{
   if (key->GetNbytes() - key->GetKeylen() == key->GetObjlen()) return "";
   std::vector<unsigned char> b = ReadBytes(key->GetFile()->GetName());
   return std::string((const char *)b.data() + key->GetSeekKey() + key->GetKeylen(), 2);
}

TEST_F(RootWriter, EveryCompressionReadsBack)
{
   struct Case {
      Int_t compress;
      const char *tag;
   } cases[] = {{0, ""}, {101, "ZL"}, {1, "ZL"}, {404, "L4"}, {505, "ZS"}, {207, "XZ"}};
   for (const Case &c : cases) {
      SCOPED_TRACE(c.compress);
      std::string path = Path("write_" + std::to_string(c.compress) + ".root");
      WriteFixture(path, c.compress);
      TFile *f = TFile::Open(path.c_str());
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->GetCompressionSettings(), c.compress);
      // The newest cycle first: Get of a name finds a histogram already read.
      TH1D *h2 = f->Get<TH1D>("curve"), *h1 = f->Get<TH1D>("curve;1");
      ASSERT_TRUE(h1 && h2);
      EXPECT_EQ(h1->GetEntries(), 400);
      EXPECT_EQ(h2->GetEntries(), 401);
      EXPECT_EQ(h2->GetXaxis()->GetXbins()->fN, 5);
      EXPECT_EQ(h2->GetBinContent(1), 10 * (1 + 1.25 + 1.5 + 1.75));
      EXPECT_EQ(f->Get<TH1D>("curve;2")->GetEntries(), 401);
      TH2D *m = f->Get<TH2D>("map");
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->GetBinContent(30, 20), 1.0 / 600);
      TH1F *hf = f->Get<TH1F>("floats");
      ASSERT_NE(hf, nullptr);
      EXPECT_EQ(hf->GetBinContent(2), (Double_t)0.1f);
      std::unique_ptr<TNamed> n(f->Get<TNamed>("meta/pixel")); // the caller's, as in ROOT
      ASSERT_NE(n, nullptr);
      EXPECT_STREQ(n->GetTitle(), "0.055 mm");
      TKey *k = f->FindKey("map");
      EXPECT_EQ(RecordTag(k), c.tag);
      std::vector<std::string> order;
      TIter next(f->GetListOfKeys());
      while (TKey *key = (TKey *)next()) order.push_back(std::string(key->GetName()) + ";" + std::to_string(key->GetCycle()));
      EXPECT_EQ(order, (std::vector<std::string>{"curve;3", "curve;2", "curve;1", "meta;1", "map;1", "floats;1"}));
      delete f;
   }
}

TEST_F(RootWriter, JsrootReadsWhatWasWrittenBitForBit)
{
   std::string why = jsroot::Install();
   if (!why.empty()) GTEST_SKIP() << "JSROOT unavailable: " << why;
   for (Int_t compress : {101, 404, 505, 0}) {
      SCOPED_TRACE(compress);
      std::string path = Path("jsroot_" + std::to_string(compress) + ".root");
      WriteFixture(path, compress);
      json dump = json::parse(jsroot::Dump(path), nullptr, false);
      ASSERT_FALSE(dump.is_discarded()) << jsroot::Dump(path);
      EXPECT_TRUE(dump["jsroot_messages"].empty()) << dump["jsroot_messages"].dump();
      TFile *f = TFile::Open(path.c_str());
      ASSERT_NE(f, nullptr);
      int objects = 0;
      for (const json &k : dump["keys"]) {
         EXPECT_EQ(k["read"], "ok") << k["name"];
         if (!k.contains("object") || k["class"] == "TList") continue;
         std::string namecycle = k["name"].get<std::string>() + ";" + std::to_string(k["cycle"].get<int>());
         TH1 *h = dynamic_cast<TH1 *>(f->Get(namecycle.c_str()));
         if (!h) continue;
         const json &o = k["object"];
         ASSERT_EQ(o["fArray"].size(), (size_t)h->GetNcells()) << namecycle;
         for (Int_t i = 0; i < h->GetNcells(); ++i) EXPECT_EQ(o["fArray"][i].get<double>(), h->GetBinContent(i)) << i;
         const TArrayD *sw2 = h->GetSumw2();
         ASSERT_EQ(o["fSumw2"].size(), (size_t)sw2->fN);
         for (Int_t i = 0; i < sw2->fN; ++i) EXPECT_EQ(o["fSumw2"][i].get<double>(), sw2->fArray[i]);
         EXPECT_EQ(o["fEntries"].get<double>(), h->GetEntries());
         EXPECT_EQ(o["fTitle"], h->GetTitle());
         EXPECT_EQ(o["fXaxis"]["fNbins"].get<int>(), h->GetNbinsX());
         ++objects;
      }
      EXPECT_EQ(objects, 5);
      json meta;
      for (const json &k : dump["keys"])
         if (k["name"] == "meta") meta = k["directory"];
      ASSERT_EQ(meta.size(), 1u);
      EXPECT_EQ(meta[0]["object"]["fTitle"], "0.055 mm");
      delete f;
   }
}

// The StreamerInfo written names ROOT 6.22's classes, versions and checksums.
TEST_F(RootWriter, StreamerInfoIsRoot622s)
{
   std::string dumpPath = std::string(TOVALIN_ROOTFILES_DIR) + "/scikit-hep-testdata/uproot-issue-513.jsroot.json";
   std::ifstream in(dumpPath);
   if (!in) GTEST_SKIP() << "the ROOT file corpus is absent (" << dumpPath << ")";
   std::set<std::string> root622;
   const json dump = json::parse(in);
   for (const json &s : dump["streamerinfo"]) root622.insert(s.get<std::string>());
   std::string path = Path("infos.root");
   {
      TFile f(path.c_str(), "RECREATE");
      TH1D h("h", "h", 3, 0, 3);
      h.Write();
   }
   TFile f(path.c_str());
   std::vector<std::string> names;
   TIter next(f.GetStreamerInfoList());
   while (TStreamerInfo *info = (TStreamerInfo *)next()) {
      std::string line = std::string(info->GetName()) + " v" + std::to_string(info->GetClassVersion()) + " checksum " +
                         std::to_string(info->GetCheckSum());
      EXPECT_TRUE(root622.count(line)) << line;
      names.push_back(info->GetName());
   }
   EXPECT_EQ(names, (std::vector<std::string>{"TH1D", "TH1", "TNamed", "TObject", "TAttLine", "TAttFill", "TAttMarker",
                                              "TAxis", "TAttAxis", "THashList", "TList", "TSeqCollection",
                                              "TCollection", "TString"}));
}

// A file checkpointed often reuses the records each checkpoint frees.
TEST_F(RootWriter, CheckpointsReuseFreedSegments)
{
   std::string path = Path("checkpoints.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TH1D *h = new TH1D("h", "h", 100, 0, 1);
   f->Write();
   Long64_t first = f->GetEND();
   for (int i = 0; i < 200; ++i) {
      h->Fill(i / 200.0);
      f->Write("", TObject::kOverwrite);
   }
   EXPECT_LT(f->GetEND(), first + 4 * 1024) << "200 checkpoints";
   f->Close();
   delete f;
   f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   EXPECT_EQ(f->Get<TH1D>("h")->GetEntries(), 200);
   delete f;
}

TEST_F(RootWriter, CutFileIsRecoveredAsRootDoes)
{
   std::string path = Path("cut.root"), cut = Path("cut_copy.root");
   WriteFixture(path, 101);
   std::vector<unsigned char> bytes = ReadBytes(path);
   TFile *f = TFile::Open(path.c_str());
   const Long64_t end = f->FindKey("floats")->GetSeekKey() + f->FindKey("floats")->GetNbytes();
   delete f;
   bytes.resize(end);
   WriteBytes(cut, bytes);
   std::vector<std::string> lines = ErrorLines([&] { f = TFile::Open(cut.c_str()); });
   ASSERT_NE(f, nullptr);
   EXPECT_TRUE(f->TestBit(TFile::kRecovered));
   ASSERT_GE(lines.size(), 2u);
   EXPECT_EQ(lines[0], "Error in <TFile::Init>: file " + cut + " is truncated at " + std::to_string(end) +
                          " bytes: should be " + std::to_string(bytes.size() > 0 ? ReadBytes(path).size() : 0) +
                          ", trying to recover");
   EXPECT_EQ(lines.back(), "Warning in <TFile::Init>: successfully recovered 5 keys");
   ASSERT_NE(f->Get<TH2D>("map"), nullptr);
   EXPECT_EQ(f->Get<TH1D>("curve")->GetEntries(), 401);
   delete f;
}

// A cut file gets back the subdirectories of its top directory, with the keys
// their last written key list holds (ROOT's recovery reads only the top
// directory's records); one whose key list was cut away is skipped.
TEST_F(RootWriter, CutFileRecoversSubdirectoriesAsTheirKeyListsStand)
{
   std::string path = Path("cut_dirs.root");
   WriteFixture(path, 101);
   const std::vector<unsigned char> whole = ReadBytes(path);
   TFile *f = TFile::Open(path.c_str());
   TDirectoryFile *meta = dynamic_cast<TDirectoryFile *>(f->Get("meta"));
   ASSERT_NE(meta, nullptr);
   const Long64_t list = meta->GetSeekKeys();
   const Long64_t floats = f->FindKey("floats")->GetSeekKey() + f->FindKey("floats")->GetNbytes();
   delete f;
   const Int_t listBytes = whole[list] << 24 | whole[list + 1] << 16 | whole[list + 2] << 8 | whole[list + 3];
   ASSERT_LE(floats, list) << "the fixture writes the subdirectory's key list after its objects";
   struct Case {
      const char *fWhat;
      Long64_t fCut;
      Int_t fKeys;
      Bool_t fMeta;
   } const cases[] = {{"cut after the subdirectory's key list", list + listBytes, 6, kTRUE},
                      {"cut before it", floats, 5, kFALSE}};
   for (const Case &c : cases) {
      SCOPED_TRACE(c.fWhat);
      std::string cut = Path("cut_dirs_copy.root");
      WriteBytes(cut, std::vector<unsigned char>(whole.begin(), whole.begin() + c.fCut));
      std::vector<std::string> lines = ErrorLines([&] { f = TFile::Open(cut.c_str()); });
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->TestBit(TFile::kRecovered));
      EXPECT_EQ(lines.back(), "Warning in <TFile::Init>: successfully recovered " + std::to_string(c.fKeys) + " keys");
      const std::string skipped = "Warning in <TFile::Recover>: " + cut + ", directory meta at address ";
      Int_t warned = 0;
      for (const std::string &l : lines)
         warned += l.rfind(skipped, 0) == 0 && l.find("cannot be read; skipped") != std::string::npos;
      EXPECT_EQ(warned, c.fMeta ? 0 : 1);
      TNamed *pixel = dynamic_cast<TNamed *>(f->Get("meta/pixel"));
      EXPECT_EQ(pixel != nullptr, c.fMeta);
      if (pixel) {
         EXPECT_STREQ(pixel->GetTitle(), "0.055 mm");
      }
      delete pixel; // objects other than histograms and trees are the caller's
      EXPECT_EQ(f->FindKey("meta") != nullptr, c.fMeta);
      ASSERT_NE(f->Get<TH2D>("map"), nullptr);
      delete f;
   }
}

// A damaged record refuses its object with one error line; the file stays usable.
TEST_F(RootWriter, DamagedRecordsAreRefused)
{
   std::string path = Path("damaged.root");
   WriteFixture(path, 101);
   TFile *f = TFile::Open(path.c_str());
   TKey *k = f->FindKey("map");
   const size_t body = (size_t)(k->GetSeekKey() + k->GetKeylen());
   delete f;
   struct Case {
      const char *what;
      std::function<void(std::vector<unsigned char> &)> damage;
   } cases[] = {
      {"bomb: block claims 16 MB", [body](auto &b) { b[body + 6] = b[body + 7] = b[body + 8] = 0xff; }},
      {"compressed bytes changed", [body](auto &b) { b[body + 20] ^= 0x55; b[body + 21] ^= 0x55; }},
      {"unknown block magic", [body](auto &b) { b[body] = 'Q'; }},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<unsigned char> bytes = ReadBytes(path);
      c.damage(bytes);
      std::string bad = Path("damaged_copy.root");
      WriteBytes(bad, bytes);
      f = TFile::Open(bad.c_str());
      ASSERT_NE(f, nullptr);
      TObject *obj = (TObject *)1;
      std::vector<std::string> lines = ErrorLines([&] { obj = f->Get("map"); });
      EXPECT_EQ(obj, nullptr);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind("Error in <TKey::ReadObj>: object map of class TH2D in file " + bad, 0), 0u) << lines[0];
      EXPECT_NE(f->Get<TH1D>("curve"), nullptr);
      delete f;
   }
}

} // namespace

namespace {

// A disk that fills during a checkpoint (here a file-size limit) stops all
// writing: the header keeps pointing at the last complete checkpoint.
TEST_F(RootWriter, FullDiskKeepsTheLastCheckpoint)
{
   std::string path = Path("fulldisk.root");
   std::remove(path.c_str());
   pid_t pid = fork();
   ASSERT_GE(pid, 0);
   if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      gErrorIgnoreLevel = kFatal;
      TFile *f = TFile::Open(path.c_str(), "RECREATE", "", 0);
      TH1D *h = new TH1D("h", "kept", 10, 0, 10);
      h->Fill(1);
      f->Write();
      struct stat st;
      ::stat(path.c_str(), &st);
      struct rlimit limit = {(rlim_t)st.st_size + 600, (rlim_t)st.st_size + 600};
      setrlimit(RLIMIT_FSIZE, &limit);
      TH1D *big = new TH1D("big", "lost", 20000, 0, 1);
      big->Fill(0.5);
      big->Write();
      h->Fill(2);
      f->Write();
      f->Close();
      _exit(f->TestBit(TFile::kWriteError) ? 0 : 3);
   }
   int status = 0;
   waitpid(pid, &status, 0);
   ASSERT_TRUE(WIFEXITED(status));
   EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write is reported";
   TFile *f = nullptr;
   std::vector<std::string> lines = ErrorLines([&] { f = TFile::Open(path.c_str()); });
   ASSERT_NE(f, nullptr);
   EXPECT_TRUE(lines.empty()) << lines[0];
   TH1D *h = f->Get<TH1D>("h");
   ASSERT_NE(h, nullptr);
   EXPECT_EQ(h->GetEntries(), 1);
   EXPECT_EQ(f->FindKey("big"), nullptr);
   delete f;
}

} // namespace

namespace {

/// The classes of the records TFile::Map lists, one line per record, then END.
TEST_F(RootWriter, MapListsEveryRecord)
{
   std::string path = Path("map.root");
   WriteFixture(path, 101);
   TFile *f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   testing::internal::CaptureStdout();
   f->Map();
   std::istringstream out(testing::internal::GetCapturedStdout());
   std::vector<std::string> classes;
   Long64_t next = f->GetBEGIN();
   for (std::string line; std::getline(out, line);) {
      std::istringstream words(line);
      std::string date, at, n, cls;
      words >> date >> at >> n >> cls;
      EXPECT_EQ(at, "At:" + std::to_string(next)) << line;
      next += std::stoll(n.substr(2));
      classes.push_back(cls);
   }
   EXPECT_EQ(classes, (std::vector<std::string>{"TFile", "TH1D", "TH1D", "TDirectory", "TNamed", "TH1D", "TH2D", "TH1F",
                                                "TDirectory", "TFile", "TList", "TFile", "END"}));
   EXPECT_EQ(next, f->GetEND() + 1);
   delete f;
}

} // namespace

namespace {

/// The labels of an axis as (bin, label), in the list's order.
std::vector<std::pair<UInt_t, std::string>> Labels(const TAxis *a)
{
   std::vector<std::pair<UInt_t, std::string>> out;
   if (THashList *l = a->GetLabels())
      for (Int_t i = 0; i < l->GetSize(); ++i) out.push_back({l->At(i)->GetUniqueID(), l->At(i)->GetName()});
   return out;
}

// Bin labels (set out of order, one relabelled, one long) are stored as ROOT
// stores them: rootlite and JSROOT read them back, with TObjString's layout.
TEST_F(RootWriter, BinLabelsRoundTrip)
{
   const std::vector<std::pair<UInt_t, std::string>> want = {{3, "c"}, {1, "a, relabelled"}, {2, std::string(300, 'l')}};
   std::string path = Path("labels.root");
   {
      TFile f(path.c_str(), "RECREATE");
      TH2D m("m", "labelled map", 3, 0, 3, 2, 0, 2);
      m.GetXaxis()->SetBinLabel(3, "c");
      m.GetXaxis()->SetBinLabel(1, "a");
      m.GetXaxis()->SetBinLabel(2, want[2].second.c_str());
      m.GetXaxis()->SetBinLabel(1, "a, relabelled");
      m.GetYaxis()->SetBinLabel(2, "top");
      m.Write();
      TH1D("plain", "plain", 2, 0, 1).Write();
   }
   TFile *f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   TH2D *m = f->Get<TH2D>("m");
   ASSERT_NE(m, nullptr);
   EXPECT_EQ(Labels(m->GetXaxis()), want);
   EXPECT_EQ(Labels(m->GetYaxis()), (std::vector<std::pair<UInt_t, std::string>>{{2, "top"}}));
   EXPECT_EQ(f->Get<TH1D>("plain")->GetXaxis()->GetLabels(), nullptr);
   std::set<std::string> infos;
   TIter next(f->GetStreamerInfoList());
   while (TStreamerInfo *info = (TStreamerInfo *)next())
      infos.insert(std::string(info->GetName()) + " v" + std::to_string(info->GetClassVersion()) + " checksum " +
                   std::to_string(info->GetCheckSum()));
   EXPECT_TRUE(infos.count("TObjString v1 checksum 2626570240"));
   delete f;

   std::string why = jsroot::Install();
   if (!why.empty()) GTEST_SKIP() << "JSROOT unavailable: " << why;
   json dump = json::parse(jsroot::Dump(path), nullptr, false);
   ASSERT_FALSE(dump.is_discarded());
   EXPECT_TRUE(dump["jsroot_messages"].empty()) << dump["jsroot_messages"].dump();
   ASSERT_EQ(dump["keys"][0]["name"], "m");
   const json &labels = dump["keys"][0]["object"]["fXaxis"]["fLabels"];
   EXPECT_EQ(labels["_typename"], "THashList");
   ASSERT_EQ(labels["arr"].size(), want.size()) << labels.dump();
   for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(labels["arr"][i]["fUniqueID"].get<UInt_t>(), want[i].first);
      EXPECT_EQ(labels["arr"][i]["fString"].get<std::string>(), want[i].second);
   }
   EXPECT_EQ(dump["keys"][0]["object"]["fYaxis"]["fLabels"]["arr"][0]["fString"], "top");
   EXPECT_TRUE(dump["keys"][1]["object"]["fXaxis"]["fLabels"].is_null());
}

} // namespace

namespace {

// ROOT 6.22's signatures.
static_assert(std::is_constructible<TKey, const TObject *, const char *, Int_t, TDirectory *>::value,
              "TKey(const TObject *obj, const char *name, Int_t bufsize, TDirectory *motherDir)");
static_assert(std::is_same<decltype(static_cast<Int_t (TKey::*)(Int_t, TFile *)>(&TKey::WriteFile)),
                           Int_t (TKey::*)(Int_t, TFile *)>::value,
              "Int_t TKey::WriteFile(Int_t cycle = 1, TFile *f = 0)");
static_assert(std::is_same<decltype(static_cast<Int_t (TDirectoryFile::*)(TKey *)>(&TDirectoryFile::AppendKey)),
                           Int_t (TDirectoryFile::*)(TKey *)>::value,
              "Int_t TDirectoryFile::AppendKey(TKey *key)");

// ROOT's way of writing an object by hand: a TKey made for it in a directory
// joins the key list with the next cycle, WriteFile writes its record (with
// a cycle of its own when given); JSROOT reads both.
TEST_F(RootWriter, KeysWrittenByHandAreReadByJsroot)
{
   std::string path = Path("by_key.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(f, nullptr);
   TDirectory *sub = f->mkdir("sub");
   TH1D h("h", "by hand", 300, 0, 3);
   for (int i = 0; i < 300; ++i) h.SetBinContent(i + 1, i * 0.5);
   TKey *first = new TKey(&h, "curve", 0, f);
   EXPECT_EQ(first->GetCycle(), 1);
   EXPECT_GT(first->GetSeekKey(), 0);
   EXPECT_EQ(first->WriteFile(0), first->GetNbytes());
   TKey *second = new TKey(&h, "curve", 0, f);
   EXPECT_EQ(second->GetCycle(), 2);
   EXPECT_GT(second->WriteFile(7), 0);
   EXPECT_EQ(second->GetCycle(), 7);
   TKey *inner = new TKey(&h, "", 0, sub);
   EXPECT_STREQ(inner->GetName(), "h");
   EXPECT_GT(inner->WriteFile(), 0);
   EXPECT_EQ(f->GetListOfKeys()->At(1), second) << "before the older cycle";
   // Bad uses: one error line each, nothing written or listed.
   TFile *read = nullptr;
   std::vector<std::string> lines = ErrorLines([&] {
      TKey none(nullptr, "none", 0, f);
      EXPECT_EQ(none.GetSeekKey(), 0);
      EXPECT_EQ(none.WriteFile(), -1);
      TKey nowhere(&h, "nowhere", 0, nullptr);
      EXPECT_EQ(nowhere.GetSeekKey(), 0);
   });
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "Error in <TKey::TKey>: cannot make a key for none: there is no object",
                       "Error in <TKey::WriteFile>: key none has no record to write",
                       "Error in <TKey::TKey>: cannot make a key for nowhere: its directory is not in a file open for writing"}));
   EXPECT_EQ(f->GetListOfKeys()->GetSize(), 3);
   f->Close();
   delete f;

   read = TFile::Open(path.c_str());
   ASSERT_NE(read, nullptr);
   ASSERT_NE(read->Get<TH1D>("curve;7"), nullptr);
   EXPECT_EQ(read->Get<TH1D>("curve;1")->GetBinContent(300), 149.5);
   EXPECT_EQ(read->Get<TH1D>("sub/h")->GetBinContent(2), 0.5);
   delete read;
   std::string why = jsroot::Install();
   if (!why.empty()) GTEST_SKIP() << "JSROOT unavailable: " << why;
   json dump = json::parse(jsroot::Dump(path), nullptr, false);
   ASSERT_FALSE(dump.is_discarded());
   EXPECT_TRUE(dump["jsroot_messages"].empty()) << dump["jsroot_messages"].dump();
   std::vector<std::string> keys;
   for (const json &k : dump["keys"]) {
      EXPECT_EQ(k["read"], "ok") << k["name"];
      keys.push_back(k["name"].get<std::string>() + ";" + std::to_string(k["cycle"].get<int>()));
      if (k["name"] == "curve") {
         ASSERT_EQ(k["object"]["fArray"].size(), 302u);
         for (int i = 0; i < 300; ++i) EXPECT_EQ(k["object"]["fArray"][i + 1].get<double>(), i * 0.5);
      }
   }
   EXPECT_EQ(keys, (std::vector<std::string>{"sub;1", "curve;7", "curve;1", "StreamerInfo;1"}));
}

} // namespace
