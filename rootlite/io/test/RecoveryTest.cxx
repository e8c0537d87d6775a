// Files that were cut short, never closed, or changed under an open reader:
// recovered up to their last checkpoint as ROOT's TFile::Init and
// TFile::Recover do, or reported with one line, never a crash.
#include "IoTestHelpers.h"

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace iotest;

namespace {

const Int_t kBins = 20;

/// Checks that tree "rctree" of f holds exactly curves 0..n-1.
void ExpectCurves(TFile *f, Long64_t n)
{
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_NE(t, nullptr);
   ASSERT_EQ(t->GetEntries(), n);
   TH1D *h = 0;
   t->SetBranchAddress("rchist", &h);
   for (Long64_t e = 0; e < n; ++e) {
      ASSERT_GT(t->GetEntry(e), 0) << e;
      ASSERT_EQ(h->GetBinContent(3), e * 1000.0 + 3) << e;
   }
   t->ResetBranchAddresses();
   delete h;
}

// ROOT's TFile::Init on a file cut after its header: "truncated ..., trying
// to recover", then TFile::Recover keeps every object whose record lies
// wholly before the cut; with none the file is a zombie (Open gives null).
TEST(Recovery, TruncatedFileKeepsTheObjectsBeforeTheCut)
{
   const std::string good = Path("recover_good.root"), path = Path("recover_cut.root");
   WriteCurveFile(good, 3, kBins);
   const std::vector<unsigned char> bytes = ReadBytes(good);
   const std::vector<KeyInfo> keys = Keys(bytes);
   std::vector<size_t> cuts = {40, 41, bytes.size() - 1};
   for (const KeyInfo &k : keys) {
      cuts.push_back((size_t)k.fSeek);
      cuts.push_back((size_t)(k.fSeek + k.fNbytes / 2));
      cuts.push_back((size_t)(k.fSeek + k.fNbytes));
   }
   for (size_t cut : cuts) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
      size_t whole = 0;
      for (const KeyInfo &k : keys) whole += k.fSeek + k.fNbytes <= cut;
      TFile *f = 0;
      std::vector<std::string> err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
      ASSERT_GE(err.size(), 2u);
      EXPECT_EQ(err[0], WithPath("Error in <TFile::Init>: file %s is truncated at " + std::to_string(cut) +
                                    " bytes: should be " + std::to_string(bytes.size()) + ", trying to recover",
                                 path));
      if (whole == 0) {
         EXPECT_EQ(f, nullptr);
         EXPECT_EQ(err.back(), "Warning in <TFile::Init>: no keys recovered, file has been made a Zombie");
         continue;
      }
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->TestBit(TFile::kRecovered));
      EXPECT_EQ(err.back(), "Warning in <TFile::Init>: successfully recovered " + std::to_string(whole) + " keys");
      EXPECT_EQ(f->GetListOfKeys()->GetEntries(), (Int_t)whole);
      for (const KeyInfo &k : keys) {
         if (k.fSeek + k.fNbytes <= cut) {
            EXPECT_NE(f->Get(k.fName.c_str()), nullptr) << k.fName;
         }
      }
      if (f->FindKey("rctree")) ExpectCurves(f, 3);
      delete f;
   }
}

// How a writer checkpoints, and the records recovered (every written copy
// counts, as ROOT counts each cycle).
struct KilledWriter {
   const char *fName;
   void (*fCheckpoint)(TFile *f, TTree *t);
   Int_t fRecovered;
};

const KilledWriter kKilledWriters[] = {
   {"TTree::AutoSave", [](TFile *, TTree *t) { t->AutoSave(); }, 2},
   {"TTree::AutoSave SaveSelf", [](TFile *, TTree *t) { t->AutoSave("SaveSelf"); }, 2},
   {"TObject::Write", [](TFile *, TTree *t) { t->Write(); }, 2},
   {"TFile::Write", [](TFile *f, TTree *) { f->Write(); }, 3}, // hmu written twice
};

const Int_t kSaved = 5000;  // curves filled at the last checkpoint
const Int_t kAfter = 12000; // curves filled after it, then SIGKILL

/// In a child: writes kSaved curves and a histogram, checkpoints, fills
/// kAfter more, tells the parent and waits to be killed.
void WriteUntilKilled(const std::string &path, const KilledWriter &w, int ready)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("rctree", "curves");
   TH1D *h = 0;
   t->Branch("rchist", &h);
   TH2D *m = new TH2D("hmu", "centroid", 4, 0, 4, 3, 0, 3);
   m->Write();
   for (Int_t e = 0; e < kSaved + kAfter; ++e) {
      if (e == kSaved) w.fCheckpoint(f, t);
      delete h;
      h = MakeCurve(e, kBins);
      t->Fill();
   }
   char c = 1;
   if (::write(ready, &c, 1) != 1) _exit(2);
   for (;;) ::pause();
}

// ROOT's TFile::Init and TFile::Recover on the file of a writer killed with
// SIGKILL: "probably not closed, trying to recover", the tree as saved at
// its last checkpoint (TTree::AutoSave, TObject::Write or TFile::Write)
// with its entries intact, the file marked kRecovered. rootlite adds one
// line counting the entries that reached the file after the checkpoint.
TEST(Recovery, KilledWriterKeepsTheLastCheckpoint)
{
   for (const KilledWriter &w : kKilledWriters) {
      SCOPED_TRACE(w.fName);
      const std::string path = Path("recover_killed.root");
      std::remove(path.c_str());
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      std::fflush(nullptr);
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
         ::close(fds[0]);
         WriteUntilKilled(path, w, fds[1]);
      }
      ::close(fds[1]);
      char c = 0;
      ASSERT_EQ(::read(fds[0], &c, 1), 1);
      ::close(fds[0]);
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));

      TFile *f = 0;
      std::vector<std::string> err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->TestBit(TFile::kRecovered));
      ASSERT_GE(err.size(), 3u);
      EXPECT_EQ(err[0], "Warning in <TFile::Init>: file " + path + " probably not closed, trying to recover");
      EXPECT_EQ(err.back(), "Warning in <TFile::Init>: successfully recovered " + std::to_string(w.fRecovered) + " keys");
      const std::string lost = "Warning in <TFile::Recover>: ";
      const std::string &report = err[err.size() - 2];
      ASSERT_EQ(report.substr(0, lost.size()), lost);
      long long n = std::atoll(report.c_str() + lost.size());
      EXPECT_GT(n, 0);
      EXPECT_LE(n, kAfter);
      EXPECT_NE(f->Get<TH2D>("hmu"), nullptr);
      ExpectCurves(f, kSaved);
      delete f;

      // Opened for update, the recovered file takes new objects and closes whole.
      ErrorLines([&] { f = TFile::Open(path.c_str(), "UPDATE"); });
      ASSERT_NE(f, nullptr);
      TH1D *extra = MakeCurve(7, kBins);
      extra->SetName("extra");
      f->WriteTObject(extra);
      delete extra;
      delete f;
      err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
      EXPECT_TRUE(err.empty()) << err[0];
      ASSERT_NE(f, nullptr);
      EXPECT_FALSE(f->TestBit(TFile::kRecovered));
      EXPECT_NE(f->Get("extra"), nullptr);
      ExpectCurves(f, kSaved);
      delete f;
   }
}

// ROOT's TFile::Close saves the key directory and header
// (TDirectoryFile::Save), not the objects: entries filled after the last
// TFile::Write are not in the tree, and the closed file opens without
// recovery.
TEST(Recovery, ClosedFileOpensWithoutRecovery)
{
   const std::string path = Path("closed_after_fill.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("rctree", "curves");
   TH1D *h = 0;
   t->Branch("rchist", &h);
   for (Int_t e = 0; e < 30; ++e) {
      if (e == 10) f->Write();
      delete h;
      h = MakeCurve(e, kBins);
      t->Fill();
   }
   delete f;
   delete h;
   std::vector<std::string> err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
   EXPECT_TRUE(err.empty()) << err[0];
   ASSERT_NE(f, nullptr);
   EXPECT_FALSE(f->TestBit(TFile::kRecovered));
   ExpectCurves(f, 10);
   delete f;
}

// ROOT's TFile::Init on a file with only its header ("has no keys"), and a
// killed writer that never reached a checkpoint ("no keys recovered").
TEST(Recovery, UnclosedFileWithoutCheckpoint)
{
   const std::string path = Path("recover_none.root");
   std::remove(path.c_str());
   std::fflush(nullptr);
   pid_t pid = ::fork();
   if (pid == 0) {
      TFile *f = TFile::Open(path.c_str(), "RECREATE");
      (void)f;
      ::raise(SIGKILL);
   }
   ::waitpid(pid, 0, 0);
   TFile *f = 0;
   std::vector<std::string> err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
   ASSERT_NE(f, nullptr);
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Warning in <TFile::Init>: file " + path + " has no keys");
   delete f;

   std::remove(path.c_str());
   std::fflush(nullptr);
   pid = ::fork();
   if (pid == 0) {
      TFile::Open(path.c_str(), "RECREATE");
      TTree *t = new TTree("rctree", "curves");
      TH1D *h = 0;
      t->Branch("rchist", &h);
      for (Int_t e = 0; e < 10000; ++e) {
         delete h;
         h = MakeCurve(e, kBins);
         t->Fill();
      }
      ::raise(SIGKILL);
   }
   ::waitpid(pid, 0, 0);
   err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
   EXPECT_EQ(f, nullptr);
   ASSERT_GE(err.size(), 2u);
   EXPECT_EQ(err.back(), "Warning in <TFile::Init>: no keys recovered, file has been made a Zombie");
}

// A curve file truncated or rewritten in place under an open reader: a read
// past the file's current end is ROOT's TFile::ReadBuffer error and
// GetEntry returns -1, the buffer unchanged; nothing crashes.
TEST(ChangedFile, ReadPastTheCurrentEndIsAReadError)
{
   const std::string path = Path("changed.root");
   WriteCurveFile(path, 3000, kBins);
   const std::vector<unsigned char> bytes = ReadBytes(path);
   BoundCurves c(path);
   TTree *t = c.fTree;
   ASSERT_NE(t, nullptr);
   ASSERT_GT(t->GetEntry(10), 0);
   TH1D *&h = c.fHist;

   ASSERT_EQ(::truncate(path.c_str(), (off_t)(bytes.size() / 2)), 0);
   ASSERT_GT(t->GetEntry(11), 0); // before the cut
   std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(t->GetEntry(2999), -1); });
   ASSERT_EQ(err.size(), 1u);
   const std::string want = "Error in <TFile::ReadBuffer>: error reading all requested bytes from file " + path + ", got ";
   EXPECT_EQ(err[0].substr(0, want.size()), want);
   EXPECT_EQ(h->GetBinContent(3), 11 * 1000.0 + 3);

   // Rewritten in place with other contents (same inode): every read either
   // succeeds or fails with one line.
   std::vector<unsigned char> other = bytes;
   for (size_t i = 40; i < other.size(); i += 7) other[i] ^= 0x5a;
   WriteBytes(path, other);
   for (Long64_t e : {0, 1, 1500, 2998, 2999}) {
      Int_t got = 0;
      err = ErrorLines([&] { got = t->GetEntry(e); });
      EXPECT_LE(err.size(), 1u) << e;
      EXPECT_TRUE(got > 0 || (got == -1 && err.size() == 1)) << e;
   }
   ASSERT_EQ(::truncate(path.c_str(), 0), 0);
   err = ErrorLines([&] { EXPECT_EQ(t->GetEntry(5), -1); });
   EXPECT_EQ(err.size(), 1u);
}

/// Payload offset and length of each entry frame in a file's bytes, in order.
std::vector<std::pair<size_t, size_t>> EntryFrames(const std::vector<unsigned char> &b)
{
   std::vector<std::pair<size_t, size_t>> frames;
   for (size_t at = 40; at + 12 <= b.size() && b[at] == 'R' && b[at + 1] == 'L';) {
      const size_t len = (size_t)Le(b, at + 4, 8);
      if (b[at + 2] == 'E') frames.emplace_back(at + 12, len);
      at += 12 + len;
   }
   return frames;
}

// A file opened for reading is cut in the middle of an in-order read: the
// entries wholly before the cut read as before; the first one past it is
// ROOT's TFile::ReadBuffer error with the bytes left of it, GetEntry returns
// -1 and the buffer keeps the last curve read; the next ones fail the same
// way, and entries before the cut still read. The cut falls on a page
// boundary, inside a page (its bytes after the cut read as zeros, not as a
// fault), at the end of an entry and inside a frame header.
TEST(ChangedFile, CutDuringAnInOrderRead)
{
   const std::string good = Path("cut_good.root"), path = Path("cut_inorder.root");
   WriteCurveFile(good, 3000, kBins);
   const std::vector<unsigned char> bytes = ReadBytes(good);
   const std::vector<std::pair<size_t, size_t>> frames = EntryFrames(bytes);
   ASSERT_EQ(frames.size(), 3000u);
   auto end = [&](size_t e) { return frames[e].first + frames[e].second; };
   const size_t page = (size_t)::sysconf(_SC_PAGESIZE);
   const size_t boundary = frames[1500].first / page * page + page;
   size_t straddling = 1500;
   while (end(straddling) <= boundary) ++straddling;
   const struct {
      const char *fWhat;
      size_t fAt;
   } cuts[] = {
      {"on a page boundary", boundary},
      {"inside a page", boundary + page / 2},
      {"at the end of an entry", end(straddling)},
      {"inside a frame header", end(straddling) + 5},
   };
   for (const auto &c : cuts) {
      SCOPED_TRACE(c.fWhat);
      WriteBytes(path, bytes);
      BoundCurves r(path);
      TTree *t = r.fTree;
      ASSERT_NE(t, nullptr);
      size_t cut = 0; // the first entry not wholly before the cut
      while (end(cut) <= c.fAt) ++cut;
      for (size_t e = 0; e < cut - 20; ++e) ASSERT_GT(t->GetEntry(e), 0) << e;
      ASSERT_EQ(::truncate(path.c_str(), (off_t)c.fAt), 0);
      for (size_t e = cut - 20; e < cut; ++e) {
         ASSERT_GT(t->GetEntry(e), 0) << e;
         ASSERT_EQ(r.fHist->GetBinContent(kBins), e * 1000.0 + kBins) << e;
      }
      for (size_t e = cut; e < cut + 3; ++e) {
         std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(t->GetEntry(e), -1) << e; });
         const size_t got = c.fAt > frames[e].first ? c.fAt - frames[e].first : 0;
         ASSERT_EQ(err.size(), 1u) << e;
         EXPECT_EQ(err[0], "Error in <TFile::ReadBuffer>: error reading all requested bytes from file " + path + ", got " +
                              std::to_string(got) + " of " + std::to_string(frames[e].second));
         EXPECT_EQ(r.fHist->GetBinContent(kBins), (cut - 1) * 1000.0 + kBins);
      }
      ASSERT_GT(t->GetEntry(7), 0);
      EXPECT_EQ(r.fHist->GetBinContent(3), 7003);
   }
}

// The same for the other reads of a file opened for reading, cut inside
// the index block of entries 0 to 4095 after it was opened: the index of an
// entry lone in its block (just its index entry is read) or of one read
// after another in that block (the whole block is read) is the
// TFile::ReadBuffer error; an object cut short is corrupted.
TEST(ChangedFile, CutInsideAnIndexBlockOrAnObject)
{
   const std::string good = Path("cut_index_good.root"), path = Path("cut_index.root");
   WriteCurveFile(good, 5000, kBins);
   const std::vector<unsigned char> bytes = ReadBytes(good);
   size_t block = 0; // payload of the one full index block
   for (size_t at = 40; at + 12 <= bytes.size() && !block; at += 12 + (size_t)Le(bytes, at + 4, 8))
      if (bytes[at + 2] == 'I') block = at + 12;
   ASSERT_GT(block, 0u);
   const std::string fail = "Error in <TFile::ReadBuffer>: error reading all requested bytes from file " + path + ", got ";
   const struct {
      Long64_t fBefore; // read before the cut (-1: none)
      Long64_t fEntry;
      std::string fLine;
   } reads[] = {
      {-1, 0, fail + "8 of 16"},
      {-1, 100, fail + "0 of 16"},
      {50, 60, fail + "8 of 65536"},
   };
   for (const auto &c : reads) {
      SCOPED_TRACE(c.fEntry);
      WriteBytes(path, bytes);
      BoundCurves r(path);
      ASSERT_NE(r.fTree, nullptr);
      if (c.fBefore >= 0) {
         ASSERT_GT(r.fTree->GetEntry(c.fBefore), 0);
      }
      ASSERT_EQ(::truncate(path.c_str(), (off_t)(block + 8)), 0);
      for (int again = 0; again < 2; ++again) { // the second read takes the whole block
         std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(r.fTree->GetEntry(c.fEntry), -1); });
         ASSERT_EQ(err.size(), 1u);
         EXPECT_EQ(err[0], again ? fail + "8 of 65536" : c.fLine);
      }
   }
   // Cut inside the object's cells, in the page that holds its start: the
   // zeros after the cut would make a well-formed record.
   const KeyInfo hmu = Key(Keys(bytes), "hmu");
   WriteBytes(path, bytes);
   BoundCurves r(path);
   ASSERT_EQ(::truncate(path.c_str(), (off_t)(hmu.fSeek + hmu.fNbytes - 64)), 0);
   TObject *m = 0;
   std::vector<std::string> err = ErrorLines([&] { m = r.fFile->Get("hmu"); });
   EXPECT_EQ(m, nullptr);
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TKey::ReadObj>: object hmu of class TH2D in file " + path + " is corrupted");
}

// The action in place before the first file was opened, and how a bus
// error not in a file mapping is raised: it still reaches that action.
struct ForeignBusError {
   const char *fWhat;
   void (*fInstall)();
   void (*fRaise)();
   int fExit; // exit status the previous action gives, 0: killed by SIGBUS
};

void InstallInfoAction()
{
   struct sigaction sa = {};
   sa.sa_sigaction = [](int, siginfo_t *, void *) { _exit(3); };
   sa.sa_flags = SA_SIGINFO;
   ::sigaction(SIGBUS, &sa, 0);
}

void InstallPlainAction()
{
   struct sigaction sa = {};
   sa.sa_handler = [](int) { _exit(4); };
   ::sigaction(SIGBUS, &sa, 0);
}

void InstallDefaultAction()
{
   std::signal(SIGBUS, SIG_DFL);
}

void RaiseBus()
{
   ::raise(SIGBUS);
}

/// A genuine fault: a page of a file of our own mapped, then cut away.
void FaultBus()
{
   const std::string path = Path("foreign_fault.bin");
   const long page = ::sysconf(_SC_PAGESIZE);
   int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
   if (fd < 0 || ::ftruncate(fd, page) != 0) _exit(10);
   void *m = ::mmap(0, (size_t)page, PROT_READ, MAP_SHARED, fd, 0);
   if (m == MAP_FAILED || ::ftruncate(fd, 0) != 0) _exit(11);
   (void)*static_cast<volatile const char *>(m);
   _exit(12);
}

const ForeignBusError kForeignBusErrors[] = {
   {"raised, to an SA_SIGINFO action", &InstallInfoAction, &RaiseBus, 3},
   {"a fault, to an SA_SIGINFO action", &InstallInfoAction, &FaultBus, 3},
   {"a fault, to a plain action", &InstallPlainAction, &FaultBus, 4},
   {"raised, to the default action", &InstallDefaultAction, &RaiseBus, 0},
   {"a fault, to the default action", &InstallDefaultAction, &FaultBus, 0},
};

TEST(MappedFileDeathTest, ForeignBusErrorsReachThePreviousAction)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: the handler is not installed yet
   const std::string path = Path("foreign_bus.root");
   WriteCurveFile(path, 10, kBins);
   for (const ForeignBusError &c : kForeignBusErrors) {
      SCOPED_TRACE(c.fWhat);
      auto run = [&] {
         c.fInstall();
         TFile *f = TFile::Open(path.c_str());
         if (!f || !f->Get<TTree>("rctree")) _exit(13);
         c.fRaise();
         _exit(14);
      };
      if (c.fExit)
         EXPECT_EXIT(run(), testing::ExitedWithCode(c.fExit), "");
      else
         EXPECT_EXIT(run(), testing::KilledBySignal(SIGBUS), "");
   }
}

} // namespace
