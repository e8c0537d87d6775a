// Bad files: each gives null from TFile::Open (or a zombie) or a null Get,
// with exactly one error line, and never a crash.
#include "IoTestHelpers.h"

#include <cmath>
#include <functional>

using namespace iotest;

namespace {

// A damaged copy of a good file, made from its bytes.
struct BadFile {
   std::string fName;
   // Edits a private copy of the good bytes in place; the result decides whether the caller writes
   // that copy out.
   std::function<bool(std::vector<unsigned char> &)> fDamage; // false: write no file at all
   // A text ending in a space is compared as a prefix, for cases that leave the rest of the
   // message open; otherwise the whole line must match.
   std::string fError; // expected error line; %s stands for the path
};

/// The good file every case starts from, and its bytes.
const std::vector<unsigned char> &GoodBytes()
{
   // The lambda runs once, on the first call, and has the side effect of writing good.root. A test
   // that opens that file must therefore call GoodBytes() first. Callers get a const reference and
   // copy it before doing damage, so one case cannot spoil the next.
   static std::vector<unsigned char> bytes = [] {
      WriteCurveFile(Path("good.root"), 3);
      return ReadBytes(Path("good.root"));
   }();
   return bytes;
}

/// Cuts the file after n bytes.
std::function<bool(std::vector<unsigned char> &)> TruncateAt(std::function<size_t(const std::vector<unsigned char> &)> n)
{
   // The new length is worked out from the bytes before the cut. A result above the current size
   // would pad the file with zero bytes instead of shortening it.
   return [n](std::vector<unsigned char> &b) {
      b.resize(n(b));
      return true;
   };
}

// Where the key directory starts, taken from the 8-byte header field at offset 24. The directory
// opens with a 4-byte key count, and the first key's name length follows at +4.
size_t KeyDirAt(const std::vector<unsigned char> &b)
{
   return (size_t)Le(b, 24, 8);
}

const std::string kNotRoot = "Error in <TFile::Init>: %s not a ROOT file";
// Ends in a space on purpose: used alone it matches as a prefix, while a case that appends the key
// numbers, such as "0 of 2)", is compared in full.
const std::string kBadKeys = "Error in <TFile::ReadKeys>: file %s has a corrupted key directory (at key ";

std::vector<BadFile> OpenCases()
{
   const size_t size = GoodBytes().size(), dir = KeyDirAt(GoodBytes());
   // Besides the record's place, the key info tells where its offset and length fields lie in the
   // file, so a case can overwrite a single field.
   const KeyInfo tree = Key(Keys(GoodBytes()), "rctree");
   // The lambdas capture by value because they run after this function has returned. Each case
   // damages one thing and leaves the rest consistent: with the directory offset set to size +
   // 100, the length in the header is still the old one, so the message must give size -
   // KeyDirAt() bytes. The good file holds two keys, hence "0 of 2" when the first is unreadable.
   // The largest name length, 0xffffffff, would wrap to 0 if 1 were added to it in 32 bits.
   std::vector<BadFile> cases = {
      {"nonexistent", [](std::vector<unsigned char> &) { return false; }, "Error in <TFile::TFile>: file %s does not exist"},
      {"empty", TruncateAt([](auto &) { return 0; }), kNotRoot},
      {"magic only in part", TruncateAt([](auto &) { return 5; }), kNotRoot},
      {"wrong magic", [](auto &b) { b[1] = 'X'; return true; }, kNotRoot},
      {"text file", [](auto &b) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}); return true; }, kNotRoot},
      {"header cut", TruncateAt([](auto &) { return 20; }),
       "Error in <TFile::Init>: file %s is truncated at 20 bytes: should be at least 40"},
      {"version", [](auto &b) { PutLe(b, 8, 4, 7); return true; },
       "Error in <TFile::Init>: file %s has format version 7; this reader knows versions 1 to 2"},
      {"key directory beyond the end", [size](auto &b) { PutLe(b, 24, 8, size + 100); return true; },
       "Error in <TFile::Init>: file %s has a corrupted header (key directory at " + std::to_string(size + 100) + ", " +
          std::to_string(size - KeyDirAt(GoodBytes())) + " bytes, end " + std::to_string(size) + ")"},
      {"key offset beyond the end", [tree](auto &b) { PutLe(b, tree.fSeekAt, 8, 1ull << 40); return true; }, kBadKeys},
      {"key length beyond the end", [tree](auto &b) { PutLe(b, tree.fNbytesAt, 8, 1ull << 33); return true; }, kBadKeys},
      {"key count beyond what remains", [dir](auto &b) { PutLe(b, dir, 4, 0x7fffffff); return true; },
       kBadKeys + "0 of 2147483647)"},
      {"key name length beyond what remains", [dir](auto &b) { PutLe(b, dir + 4, 4, 0xfffffff0u); return true; },
       kBadKeys + "0 of 2)"},
      {"key name length at its largest", [dir](auto &b) { PutLe(b, dir + 4, 4, 0xffffffffu); return true; },
       kBadKeys + "0 of 2)"},
   };
   // A header cut short cannot be recovered (cuts further on are: RecoveryTest).
   for (size_t at : {8, 39}) {
      // 39 is one byte short of the 40-byte header, so it pins the boundary.
      std::string line = "Error in <TFile::Init>: file %s is truncated at " + std::to_string(at) +
                         " bytes: should be at least 40";
      cases.push_back({"truncated at " + std::to_string(at), TruncateAt([at](auto &) { return at; }), line});
   }
   return cases;
}

// As ROOT's TFile::TFile zombie path: null from TFile::Open, one error line,
// and gROOT (not the directory current before) is the current directory.
TEST(BadFiles, OpenGivesNullAndOneErrorLine)
{
   GoodBytes(); // writes good.root
   // Kept open through the loop to provide a current directory that is not gROOT.
   TFile *other = TFile::Open(Path("good.root").c_str());
   ASSERT_NE(other, nullptr);
   for (const BadFile &c : OpenCases()) {
      SCOPED_TRACE(c.fName);
      std::string path = Path("bad.root");
      // A bad.root left by an earlier case or run would make the "nonexistent" case open a real
      // file.
      std::remove(path.c_str());
      std::vector<unsigned char> bytes = GoodBytes();
      if (c.fDamage(bytes)) WriteBytes(path, bytes);
      // A failed open leaves gROOT current, so without this step every case after the first would
      // pass the gDirectory check even if Open left it alone.
      other->cd();
      // Starts as a non-null marker, so the null seen below must have come from Open.
      TFile *f = (TFile *)1;
      std::vector<std::string> err = ErrorLines([&] { f = TFile::Open(path.c_str()); });
      EXPECT_EQ(f, nullptr);
      EXPECT_EQ(gDirectory, gROOT) << "a failed open makes gROOT the current directory";
      ASSERT_EQ(err.size(), 1u);
      std::string want = WithPath(c.fError, path);
      if (want.back() == ' ')
         EXPECT_EQ(err[0].substr(0, want.size()), want);
      else
         EXPECT_EQ(err[0], want);
   }
   delete other;
}

// Unlike TFile::Open, the constructor cannot return null, so failure shows in the object's state:
// a zombie that is not open, finds no objects and is absent from gROOT's list of files. The caller
// still has to delete it.
TEST(BadFiles, ConstructorGivesZombie)
{
   std::string cases[] = {Path("no_such_file.root"), Dir()};
   std::string lines[] = {"Error in <TFile::TFile>: file " + cases[0] + " does not exist",
                          "Error in <TFile::TFile>: " + cases[1] + " is a directory, not a file"};
   for (int i = 0; i < 2; ++i) {
      TFile *f = 0;
      std::vector<std::string> err = ErrorLines([&] { f = new TFile(cases[i].c_str(), "READ"); });
      EXPECT_TRUE(f->IsZombie());
      EXPECT_FALSE(f->IsOpen());
      EXPECT_EQ(f->Get("rctree"), nullptr);
      ASSERT_EQ(err.size(), 1u);
      EXPECT_EQ(err[0], lines[i]);
      EXPECT_EQ(gROOT->GetListOfFiles()->FindObject(f), nullptr);
      delete f;
   }
}

TEST(BadFiles, CorruptRecordsGiveNullFromGet)
{
   // The tree record ends with: block count, (no blocks), tail count, tail.
   const KeyInfo tree = Key(Keys(GoodBytes()), "rctree");
   // Counted back from the record's end: three tail entries of 16 bytes (offset and length, 8
   // each), then the 8-byte count, 56 bytes in all. With no full blocks, the block count sits 8
   // bytes earlier. DecodeRecord expects 0 blocks and a tail of 3 here, so both damaged counts are
   // refused before anything is resized to them.
   const size_t tailCountAt = tree.fSeek + tree.fNbytes - 3 * 16 - 8;
   const KeyInfo map = Key(Keys(GoodBytes()), "hmu");
   // The offset comes to 249 bytes before the record's end: 1 for the flag, 240 for 30 cells of 8
   // bytes, and 8 for the count itself.
   const size_t cellsAt = map.fSeek + map.fNbytes - 1 - 30 * 8 - 8; // cell count before 4+2 x 3+2 cells and the flag
   // Version, name "hmu", title "centroid", dimension, empty axis title, title offset, bin count.
   const size_t xminAt = map.fSeek + 2 + (4 + 3 + 1) + (4 + 8 + 1) + 1 + (4 + 1) + 4 + 4;
   // This lies in the key directory, not in the record: 18 bytes before the key's offset field,
   // being 9 for the title and its end byte, 4 for the title length, 1 for the class name's end
   // byte and 4 for the name.
   const size_t classAt = Key(Keys(GoodBytes()), "hmu").fSeekAt - (8 + 1) - 4 - 1 - 4; // "TH2D", then the title
   struct {
      const char *fName, *fKey;
      size_t fAt;
      int fWidth;
      unsigned long long fValue;
   } cases[] = {
      {"tree tail count beyond what remains", "rctree", tailCountAt, 8, 0xffffffffffull},
      {"tree block count that does not match", "rctree", tailCountAt - 8, 8, 5},
      {"map cell count that lies", "hmu", cellsAt, 8, 31},
      {"map cell count beyond what remains", "hmu", cellsAt, 8, 1ull << 60},
      {"map axis limit NaN", "hmu", xminAt, 8, 0x7ff8000000000000ull},
      {"map axis limit infinite", "hmu", xminAt + 8, 8, 0x7ff0000000000000ull},
      {"map axis range that overflows", "hmu", xminAt + 8, 8, 0x7fefffffffffffffull}, // DBL_MAX over 4 bins
      {"unknown class", "hmu", classAt + 2, 1, '3'},
   };
   // These checks prove that the computed offsets hit the intended fields. If the format or the
   // sample file changes, the test stops here instead of damaging unrelated bytes.
   ASSERT_EQ(Le(GoodBytes(), xminAt, 8), 0u);
   ASSERT_EQ(Le(GoodBytes(), classAt, 4), 0x44324854u) << "TH2D";
   ASSERT_EQ(Le(GoodBytes(), tailCountAt, 8), 3u);
   ASSERT_EQ(Le(GoodBytes(), cellsAt, 8), 30u);
   for (const auto &c : cases) {
      SCOPED_TRACE(c.fName);
      std::vector<unsigned char> bytes = GoodBytes();
      PutLe(bytes, c.fAt, c.fWidth, c.fValue);
      std::string path = Path("badrecord.root");
      WriteBytes(path, bytes);
      // The open must succeed: the damage shows up when the object is read.
      TFile *f = TFile::Open(path.c_str());
      ASSERT_NE(f, nullptr);
      TObject *obj = (TObject *)1;
      std::vector<std::string> err = ErrorLines([&] { obj = f->Get(c.fKey); });
      EXPECT_EQ(obj, nullptr);
      ASSERT_EQ(err.size(), 1u);
      std::string cls = std::string(c.fKey) == "rctree" ? "TTree" : "TH2D";
      // The class case is the one that writes a single byte, turning TH2D into TH3D, so the width
      // picks the expected message.
      if (c.fWidth == 1)
         EXPECT_EQ(err[0], "Error in <TKey::ReadObj>: Unknown class TH3D");
      else
         EXPECT_EQ(err[0], "Error in <TKey::ReadObj>: object " + std::string(c.fKey) + " of class " + cls +
                              " in file " + path + " is corrupted");
      delete f;
   }
}

TEST(BadFiles, CorruptEntryGivesMinusOneAndKeepsTheBuffer)
{
   std::vector<unsigned char> bytes = GoodBytes();
   // Entry 1 of 3 is the second record after the header: damage its axis bin count.
   const KeyInfo tree = Key(Keys(bytes), "rctree");
   const size_t tail = tree.fSeek + tree.fNbytes - 3 * 16;
   // Index entries are 16 bytes with the offset first, so the offset of entry 1 is at tail + 16.
   const size_t entry1 = (size_t)Le(bytes, tail + 16, 8);
   // Branch length, version, name "rc", title, dimension, empty axis title, title offset.
   const size_t nbinsAt = entry1 + 4 + 2 + (4 + 2 + 1) + (4 + std::string("pixel (2, 1)").size() + 1) + 1 + (4 + 1) + 4;
   ASSERT_EQ(Le(bytes, nbinsAt, 4), 20u);
   // The branch length in front stays right, so ReadEntry still steps through the entry correctly
   // and the failure comes from parsing the histogram.
   PutLe(bytes, nbinsAt, 4, 0x7fffffff);
   std::string path = Path("badentry.root");
   WriteBytes(path, bytes);

   BoundCurves c(path);
   TTree *t = c.fTree;
   ASSERT_NE(t, nullptr);
   // Fills the bound histogram with known contents, against which the failed read is compared.
   ASSERT_GT(t->GetEntry(0), 0);
   TH1D *h = c.fHist;
   Int_t got = 0;
   std::vector<std::string> err = ErrorLines([&] { got = t->GetEntry(1); });
   EXPECT_EQ(got, -1);
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TTree::GetEntry>: entry 1 of tree rctree in file " + path + " is corrupted");
   // ReadEntry parses every branch in use before applying any, so the failure leaves the title and
   // bins of entry 0 in place.
   EXPECT_STREQ(h->GetTitle(), "pixel (1, 1)") << "the buffer keeps entry 0";
   EXPECT_EQ(h->GetBinContent(3), 3);
   // Each entry is found through its own index entry, so damage inside one does not shift the
   // next.
   EXPECT_GT(t->GetEntry(2), 0) << "later entries still read";
}

// A call on the wrong object or in the wrong state, and its one error line.
struct Misuse {
   const char *fName;
   // Makes its own checks and frees what it creates. Error lines are captured over the whole call,
   // so cleanup must be silent too.
   std::function<void(const std::string &path)> fCall;
   std::string fError; // %s stands for the path
};

TEST(BadFiles, MisuseGivesOneErrorLineAndChangesNothing)
{
   // Written once and shared by the cases that take the path; they open it for reading, so their
   // order does not matter.
   WriteCurveFile(Path("misuse.root"), 2);
   const Misuse cases[] = {
      {"open without a name", [](const std::string &) { EXPECT_EQ(TFile::Open(0), nullptr); },
       "Error in <TFile::TFile>: file name is not specified"},
      {"recreate a directory", [](const std::string &) { EXPECT_EQ(TFile::Open(Dir().c_str(), "RECREATE"), nullptr); },
       "Error in <TFile::TFile>: " + Dir() + " is a directory, not a file"},
      {"create in a missing folder",
       [](const std::string &) { EXPECT_EQ(TFile::Open((Dir() + "/no/such/x.root").c_str(), "NEW"), nullptr); },
       "SysError in <TFile::TFile>: file " + Dir() + "/no/such/x.root can not be opened for writing (No such file or "
                                                     "directory)"},
      {"write into a file opened for reading",
       [](const std::string &p) {
          TFile *f = TFile::Open(p.c_str());
          std::unique_ptr<TH1D> h(new TH1D("w", "", 2, 0, 2));
          // Detached so that the unique_ptr is its sole owner; a histogram attached to the file
          // would also be deleted with it.
          h->SetDirectory(0);
          EXPECT_EQ(f->WriteTObject(h.get()), 0);
          delete f;
       },
       "Error in <TFile::WriteTObject>: Directory %s is not writable"},
      {"write a null object",
       [](const std::string &) {
          TFile *f = TFile::Open(Path("null.root").c_str(), "RECREATE");
          EXPECT_EQ(f->WriteTObject(0), 0);
          delete f;
       },
       "Error in <TFile::WriteTObject>: no object to write into " + Path("null.root")},
      {"write a histogram whose axis is not finite",
       [](const std::string &) {
          TFile *f = TFile::Open(Path("inf.root").c_str(), "RECREATE");
          TH1D *h = new TH1D("inf", "", 2, 0, 2);
          h->GetXaxis()->SetLimits(0, HUGE_VAL);
          EXPECT_EQ(f->WriteTObject(h), 0);
          // A refused object must not leave a key behind.
          EXPECT_EQ(f->GetListOfKeys()->GetEntries(), 0);
          delete f;
       },
       "Error in <TFile::WriteTObject>: object inf of class TH1D cannot be stored: its axis limits are not finite"},
      {"fill a tree read from a file opened for reading",
       [](const std::string &p) {
          TFile *f = TFile::Open(p.c_str());
          TTree *t = f->Get<TTree>("rctree");
          TH1D *h = 0;
          t->SetBranchAddress("rchist", &h);
          // Fill checks that the store is writable before it looks at any branch object, so the
          // null h plays no part and the entry count stays at 2.
          EXPECT_EQ(t->Fill(), -1);
          EXPECT_EQ(t->GetEntries(), 2);
          delete f;
          delete h;
       },
       "Error in <TTree::Fill>: tree rctree cannot be filled: file %s is not open for writing"},
      {"read a tree whose file was closed",
       [](const std::string &p) {
          TFile *f = TFile::Open(p.c_str());
          TTree *t = f->Get<TTree>("rctree");
          // Detaching lets the tree outlive the file. As it has entries, UseDirectoryStorage
          // returns early and the tree keeps its store, so GetEntry finds that store closed and
          // reports it.
          t->SetDirectory(0);
          TH1D *h = new TH1D();
          t->SetBranchAddress("rchist", &h);
          delete f;
          EXPECT_EQ(t->GetEntry(0), -1);
          EXPECT_EQ(h->GetEntries(), 0);
          delete t;
          delete h;
       },
       "Error in <TTree::GetEntry>: tree rctree cannot be read: file %s is closed"},
   };
   for (const Misuse &c : cases) {
      SCOPED_TRACE(c.fName);
      std::vector<std::string> err = ErrorLines([&] { c.fCall(Path("misuse.root")); });
      ASSERT_EQ(err.size(), 1u);
      EXPECT_EQ(err[0], WithPath(c.fError, Path("misuse.root")));
   }
}

// The key's name does not decide the type: the untyped Get returns the stored TH1D, while
// Get<TTree> gives null instead of a wrongly cast pointer.
TEST(BadFiles, HistogramUnderTheTreeNameIsReturnedAsIs)
{
   std::string path = Path("notatree.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   // Not kept in a variable: the new histogram attaches to the current directory, the file just
   // opened, which writes it and later deletes it.
   new TH1D("rctree", "a histogram", 3, 0, 3);
   f->Write();
   delete f;
   f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   TObject *obj = f->Get("rctree");
   ASSERT_NE(obj, nullptr);
   EXPECT_STREQ(obj->ClassName(), "TH1D");
   EXPECT_EQ(dynamic_cast<TTree *>(obj), nullptr);
   EXPECT_EQ(f->Get<TTree>("rctree"), nullptr);
   delete f;
}

} // namespace
