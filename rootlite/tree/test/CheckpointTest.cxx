// Checkpoints of a curve tree in ROOT's format: a writer killed or stopped
// by a full disk leaves a file that opens (recovered) with the tree as of
// its last AutoSave, every entry of it readable; and a checkpoint frees the
// tree record it replaces.
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"
#include "TTree.h"

#include "TreeTestHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using treetest::Scratch;

long FileSize(const std::string &path)
{
   struct stat st;
   return ::stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

/// Fills entries into an open file's curve tree, AutoSave every `every`
/// entries; returns the entries filled before Fill first failed.
Long64_t FillCurves(TTree *tree, TH1D *h, Long64_t n, Long64_t every, const char *option = "SaveSelf")
{
   for (Long64_t e = 0; e < n; ++e) {
      h->Reset();
      h->SetTitle(Form("pixel (%lld, 1)", e + 1));
      for (Int_t b = 1; b <= h->GetNbinsX(); ++b) h->SetBinContent(b, e + b);
      if (tree->Fill() <= 0) return e;
      if ((e + 1) % every == 0 && tree->AutoSave(option) <= 0) return e + 1;
   }
   return n;
}

/// Opens path and checks that its tree holds the first n curves, each right.
void ExpectCurves(const std::string &path, Long64_t atLeast, Long64_t atMost)
{
   testing::internal::CaptureStderr();
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   testing::internal::GetCapturedStderr();
   ASSERT_TRUE(f);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   EXPECT_GE(t->GetEntries(), atLeast);
   EXPECT_LE(t->GetEntries(), atMost);
   TH1D *h = 0;
   ASSERT_EQ(0, t->SetBranchAddress("rchist", &h));
   for (Long64_t e = 0; e < t->GetEntries(); ++e) {
      ASSERT_GT(t->GetEntry(e), 0) << e;
      ASSERT_EQ(Form("pixel (%lld, 1)", e + 1), std::string(h->GetTitle()));
      ASSERT_EQ(e + 7, h->GetBinContent(7)) << e;
   }
   delete h;
}

} // namespace

TEST(Checkpoints, AKilledWriterLeavesTheTreeOfItsLastAutoSave)
{
   const std::string path = Scratch("killed.root");
   const pid_t pid = ::fork();
   ASSERT_GE(pid, 0);
   if (pid == 0) {
      TFile::Open(path.c_str(), "RECREATE"); // the current directory: the tree goes there
      TTree *tree = new TTree("rctree", "per-pixel rocking curves");
      TH1D *h = new TH1D("rchist", "", 50, -0.5, 49.5);
      h->SetDirectory(0);
      tree->Branch("rchist", &h);
      FillCurves(tree, h, 1250, 400); // checkpoints at 400, 800 and 1200
      std::_Exit(0);                  // killed: no Close
   }
   int status = 0;
   ::waitpid(pid, &status, 0);
   ASSERT_TRUE(WIFEXITED(status));
   ExpectCurves(path, 1200, 1200);
}

TEST(Checkpoints, AFullDiskLeavesThePreviousCheckpoint)
{
   const std::string path = Scratch("full.root");
   const pid_t pid = ::fork();
   ASSERT_GE(pid, 0);
   if (pid == 0) {
      // The disk is full at 300 kB: writes beyond fail (EFBIG), as on ENOSPC.
      std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim = {300000, 300000};
      ::setrlimit(RLIMIT_FSIZE, &lim);
      testing::internal::CaptureStderr();
      TFile::Open(path.c_str(), "RECREATE"); // the current directory: the tree goes there
      TTree *tree = new TTree("rctree", "per-pixel rocking curves");
      TH1D *h = new TH1D("rchist", "", 50, -0.5, 49.5);
      h->SetDirectory(0);
      tree->Branch("rchist", &h);
      const Long64_t filled = FillCurves(tree, h, 100000, 300);
      std::_Exit(filled < 100000 ? 0 : 1);
   }
   int status = 0;
   ::waitpid(pid, &status, 0);
   ASSERT_TRUE(WIFEXITED(status));
   ASSERT_EQ(0, WEXITSTATUS(status)) << "the full disk was not seen";
   ASSERT_LE(FileSize(path), 300000);
   ExpectCurves(path, 300, 100000);
}

TEST(Checkpoints, ReplacedTreeRecordsAreFreed)
{
   const std::string path = Scratch("reused.root");
   {
      std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "RECREATE"));
      TTree *tree = new TTree("rctree", "per-pixel rocking curves");
      TH1D *h = new TH1D("rchist", "", 50, -0.5, 49.5);
      h->SetDirectory(0);
      tree->Branch("rchist", &h);
      FillCurves(tree, h, 2000, 20, ""); // a hundred checkpoints of the tree record alone
      f->Write();
      f->Close();
      delete h;
   }
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   ASSERT_TRUE(f);
   // Each checkpoint deletes the tree record it replaces; as in ROOT, the
   // last one stays beside the cycle that Write adds.
   Int_t trees = 0, recordBytes = 0;
   TIter next(f->GetListOfKeys());
   while (TKey *k = static_cast<TKey *>(next()))
      if (std::string(k->GetClassName()) == "TTree") {
         ++trees;
         recordBytes = k->GetNbytes();
      }
   EXPECT_EQ(2, trees);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_TRUE(t);
   // Beyond its baskets the file grows by less than a tree record per
   // checkpoint (the replaced records are free segments that later records
   // fill when they fit), not by a buffer's worth.
   EXPECT_LT(FileSize(path) - t->GetZipBytes(), 100 * recordBytes);
   ExpectCurves(path, 2000, 2000);
}
