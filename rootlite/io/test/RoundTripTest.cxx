// Round trips through files: every stored histogram detail, trees of curves,
// branch binding, ownership of what files hold, and the current directory.
#include "IoTestHelpers.h"

#include "TKey.h"
#include "TList.h"
#include "TSeqCollection.h"

#include <cmath>
#include <functional>

using namespace iotest;

namespace {

// Five edges bound four bins of widths 0.5, 1.5, 0.5 and 4.5, so a histogram built on them must
// ask for 4 bins. No two neighbours are equally wide, so an axis read back as evenly spaced fails
// the edge comparison.
const double kEdgesX[] = {0, 0.5, 2, 2.5, 7};
const double kEdgesY[] = {-3, -1, 0, 4};
const double kLevels[] = {1, 2, 4, 8};

// One histogram to store, made by a helper, with the details it carries.
struct HistCase {
   // Also becomes the test's name suffix once other characters are replaced by underscores, so two
   // cases must still differ after that replacement.
   const char *fName;
   // Called inside the test, so each run builds a fresh histogram, which the caller then owns.
   std::function<TH1 *()> fMake;
};

/// Gives a histogram contents in every cell, titles, offsets and entries.
TH1 *Decorate(TH1 *h)
{
   // Detached from any directory, so deleting a file cannot delete it; the unique_ptr in the test
   // is its only owner.
   h->SetDirectory(0);
   // The loop covers underflow and overflow cells too: 10 bins give 12 cells, from -3 in cell 0 to
   // -0.25 in cell 11. Multiples of 0.25 are exact in binary, so the values can be compared
   // without a tolerance.
   for (Int_t c = 0; c < h->GetNcells(); ++c) h->SetBinContent(c, 0.25 * c - 3);
   h->GetXaxis()->SetTitle("x title");
   h->GetXaxis()->SetTitleOffset(1.7f);
   h->GetYaxis()->SetTitle("y title");
   h->GetYaxis()->SetTitleOffset(0.6f);
   // Set after the contents, because SetBinContent counts entries itself and would change the
   // number.
   h->SetEntries(1234);
   return h;
}

const HistCase kHistCases[] = {
   {"fixed 1-D", [] { return Decorate(new TH1D("h1", "fixed bins", 10, -2, 3)); }},
   {"variable 1-D", [] { return Decorate(new TH1D("h1v", "variable bins", 4, kEdgesX)); }},
   {"1-D with errors and user contours",
    [] {
       TH1 *h = Decorate(new TH1D("h1e", "errors", 5, 0, 5));
       h->Sumw2();
       h->SetBinError(2, 0.125);
       // Explicit levels mark the contours as the user's own. The later case that passes only a
       // count leaves them automatic, so the two cases cover both states of kUserContour.
       h->SetContour(4, kLevels);
       return h;
    }},
   {"fixed 2-D", [] { return Decorate(new TH2D("h2", "map", 4, 0, 4, 3, 0, 3)); }},
   {"2-D, x variable", [] { return Decorate(new TH2D("h2x", "x variable", 4, kEdgesX, 2, 0, 1)); }},
   {"2-D, both variable", [] { return Decorate(new TH2D("h2v", "both variable", 4, kEdgesX, 3, kEdgesY)); }},
   {"2-D with automatic contours",
    [] {
       TH1 *h = Decorate(new TH2D("h2c", "contours", 3, 0, 3, 3, 0, 3));
       h->SetContour(100);
       h->SetMaximum(50);
       return h;
    }},
   {"empty title, one bin", [] { return Decorate(new TH1D("h0", "", 1, 0, 1)); }},
};

/// Expects two axes to agree in binning, title and title offset.
void ExpectSameAxis(const TAxis *a, const TAxis *b)
{
   EXPECT_EQ(a->GetNbins(), b->GetNbins());
   EXPECT_EQ(a->GetXmin(), b->GetXmin());
   EXPECT_EQ(a->GetXmax(), b->GetXmax());
   EXPECT_EQ(a->IsVariableBinSize(), b->IsVariableBinSize());
   // Runs one past the last bin: the low edge of the overflow bin is the upper edge of the axis,
   // so 4 bins give 5 compared edges.
   for (Int_t i = 1; i <= a->GetNbins() + 1; ++i) EXPECT_EQ(a->GetBinLowEdge(i), b->GetBinLowEdge(i));
   EXPECT_STREQ(a->GetTitle(), b->GetTitle());
   EXPECT_EQ(a->GetTitleOffset(), b->GetTitleOffset());
}

/// Expects h (read back) to equal the original in every stored detail.
void ExpectSameHist(TH1 *orig, TH1 *h)
{
   EXPECT_STREQ(h->ClassName(), orig->ClassName());
   EXPECT_STREQ(h->GetName(), orig->GetName());
   EXPECT_STREQ(h->GetTitle(), orig->GetTitle());
   ExpectSameAxis(orig->GetXaxis(), h->GetXaxis());
   if (orig->GetDimension() == 2) ExpectSameAxis(orig->GetYaxis(), h->GetYaxis());
   // The y title and its offset are checked outside the dimension test because a 1-D histogram
   // carries them too, although its y binning is not compared.
   EXPECT_STREQ(h->GetYaxis()->GetTitle(), orig->GetYaxis()->GetTitle());
   EXPECT_EQ(h->GetYaxis()->GetTitleOffset(), orig->GetYaxis()->GetTitleOffset());
   // A differing cell count ends this helper before the cells are compared one by one. It does not
   // end the calling test, which goes on with its next statement.
   ASSERT_EQ(h->GetNcells(), orig->GetNcells());
   for (Int_t c = 0; c < h->GetNcells(); ++c) {
      EXPECT_EQ(h->GetBinContent(c), orig->GetBinContent(c)) << "cell " << c;
      EXPECT_EQ(h->GetBinError(c), orig->GetBinError(c)) << "cell " << c;
   }
   EXPECT_EQ(h->GetEntries(), orig->GetEntries());
   // Without a stored error array GetBinError derives a value from the content, so equal errors
   // alone prove little. The array length shows whether the array itself was kept or left out.
   EXPECT_EQ(h->GetSumw2N(), orig->GetSumw2N());
   EXPECT_EQ(h->GetMaximumStored(), orig->GetMaximumStored());
   EXPECT_EQ(h->GetContour(), orig->GetContour());
   EXPECT_EQ(h->TestBit(TH1::kUserContour), orig->TestBit(TH1::kUserContour));
   for (Int_t i = 0; i < orig->GetContour(); ++i) EXPECT_EQ(h->GetContourLevel(i), orig->GetContourLevel(i));
}

class HistRoundTrip : public testing::TestWithParam<HistCase> {};

// Writes one case to a new file, closes it, reopens it for reading and compares the result with
// the original, which stays in memory throughout.
TEST_P(HistRoundTrip, KeepsEveryStoredDetail)
{
   std::unique_ptr<TH1> orig(GetParam().fMake());
   std::string path = Path("hist.root");
   TFile *out = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(out, nullptr);
   EXPECT_GT(out->WriteTObject(orig.get()), 0);
   // The file must be closed before it is opened again, so that the second TFile reads what was
   // stored and not a file still being written.
   delete out;

   TFile *in = TFile::Open(path.c_str());
   ASSERT_NE(in, nullptr);
   TH1 *h = in->Get<TH1>(orig->GetName());
   ASSERT_NE(h, nullptr);
   ExpectSameHist(orig.get(), h);
   EXPECT_EQ(h->GetDirectory(), in);
   EXPECT_EQ(in->Get(orig->GetName()), h) << "a second Get returns the object in memory";
   // The histogram read belongs to the file and goes with it, so h is not deleted separately and
   // must not be used after this.
   delete in;
}

INSTANTIATE_TEST_SUITE_P(Io, HistRoundTrip, testing::ValuesIn(kHistCases),
                         [](const testing::TestParamInfo<HistCase> &p) {
                            std::string n;
                            // Test names may hold only letters, digits and underscores: "fixed
                            // 1-D" becomes "fixed_1_D".
                            for (const char *c = p.param.fName; *c; ++c) n += std::isalnum(*c) ? *c : '_';
                            return n;
                         });

TEST(TreeRoundTrip, TenThousandCurvesInOrder)
{
   const Int_t n = 10000, nbins = 30;
   std::string path = Path("tree10k.root");
   WriteCurveFile(path, n, nbins);

   TFile *f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   TTree *t = dynamic_cast<TTree *>(f->Get("rctree"));
   ASSERT_NE(t, nullptr);
   EXPECT_STREQ(t->GetTitle(), "curves");
   ASSERT_EQ(t->GetEntries(), n);
   TH1D *h = new TH1D();
   EXPECT_EQ(t->SetBranchAddress("rchist", &h), 0);
   for (Int_t e = 0; e < n; ++e) {
      ASSERT_GT(t->GetEntry(e), 0) << "entry " << e;
      // The expected value encodes both entry and bin: bin 7 of entry 12 holds 12007. A skipped,
      // repeated or shifted entry therefore shows at once.
      ASSERT_EQ(h->GetBinContent(7), e * 1000.0 + 7) << "entry " << e;
   }
   // Random order, and every detail of one curve.
   for (Int_t e : {n - 1, 0, 4095, 4096, 8191, 8192, 1234}) {
      // The jumps include the last and first entries and both sides of 4096 and 8192. The expected
      // curve is rebuilt from the entry number, so titles, axes and errors are compared as well as
      // contents.
      ASSERT_GT(t->GetEntry(e), 0);
      std::unique_ptr<TH1D> want(MakeCurve(e, nbins));
      ExpectSameHist(want.get(), h);
   }
   delete f;
   // The tree goes with its file, but the bound buffer remains the caller's to delete.
   delete h;
}

TEST(TreeRoundTrip, TreeInMemoryIsCopiedIntoTheFile)
{
   // Makes the memory directory current, so the tree belongs to no file until it is written, and
   // the test has to delete it itself.
   gROOT->cd();
   TTree *t = new TTree("memtree", "in memory");
   TH1D *h = MakeCurve(0, 5);
   // The branch is given the address of the pointer, so each Fill stores whatever the histogram
   // holds at that moment: 0, 1 and 2 in bin 2.
   t->Branch("rchist", &h);
   for (Int_t e = 0; e < 3; ++e) {
      h->SetBinContent(2, e);
      t->Fill();
   }
   std::string path = Path("memtree.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   EXPECT_GT(f->WriteTObject(t), 0);
   delete f;
   delete t;

   f = TFile::Open(path.c_str());
   TTree *r = f->Get<TTree>("memtree");
   ASSERT_NE(r, nullptr);
   TH1D *back = 0;
   r->SetBranchAddress("rchist", &back);
   EXPECT_GT(r->GetEntry(2), 0);
   ASSERT_NE(back, nullptr) << "a null buffer gets a new histogram";
   EXPECT_EQ(back->GetBinContent(2), 2);
   delete f;
   // A histogram made by the read for a null pointer belongs to the caller, not to the tree or the
   // file.
   delete back;
   delete h;
}

// Opens a file of 5 curves with 10 bins each, so entries 0 to 4 are valid. The file owns the tree,
// and tests delete only their own buffers.
class TreeReading : public testing::Test {
protected:
   TFile *fFile = 0;
   TTree *fTree = 0;
   void SetUp() override
   {
      WriteCurveFile(Path("reading.root"), 5, 10);
      fFile = TFile::Open(Path("reading.root").c_str());
      ASSERT_NE(fFile, nullptr);
      fTree = dynamic_cast<TTree *>(fFile->Get("rctree"));
      ASSERT_NE(fTree, nullptr);
   }
   void TearDown() override { delete fFile; }
};

TEST_F(TreeReading, EntryOutsideTheTreeReadsNothing)
{
   TH1D *h = new TH1D();
   fTree->SetBranchAddress("rchist", &h);
   ASSERT_GT(fTree->GetEntry(3), 0);
   // Covers the entry before the first, the one just past the last, and 2 to the power 40, whose
   // low 32 bits are zero: cut to 32 bits it would pass for entry 0.
   for (Long64_t e : {-1LL, 5LL, 1LL << 40}) {
      EXPECT_EQ(fTree->GetEntry(e), 0) << e;
      EXPECT_EQ(h->GetBinContent(1), 3001) << "buffer unchanged";
   }
   delete h;
}

TEST_F(TreeReading, BufferArraysAreReusedWhileTheBinningHolds)
{
   TH1D *h = new TH1D();
   fTree->SetBranchAddress("rchist", &h);
   fTree->GetEntry(0);
   // Taken after the first read, when the buffer has already grown from a default histogram to the
   // tree's binning. Later reads with that binning must keep this address.
   const Double_t *cells = h->GetArray();
   TH1D *same = h;
   fTree->GetEntry(4);
   EXPECT_EQ(h, same);
   EXPECT_EQ(h->GetArray(), cells);
   EXPECT_STREQ(h->GetTitle(), "pixel (5, 1)");
   // A rescaled axis (as the picker does) is put back by the next read.
   h->GetXaxis()->SetLimits(0, 1745);
   // Entries 4 and 1 have the same axis, so a read that skipped the axis because it matched the
   // previous entry would leave the upper limit at 1745 rather than 10.
   fTree->GetEntry(1);
   EXPECT_EQ(h->GetXaxis()->GetXmax(), 10);
   delete h;
}

TEST_F(TreeReading, BindingForms)
{
   TH1D *h = 0;
   TH2D *wrong = 0;
   TH1 *base = 0;
   // A non-null marker that is never dereferenced; it shows that the call really writes the branch
   // pointer.
   TBranch *b = (TBranch *)1;
   EXPECT_EQ(fTree->SetBranchAddress("rchist", &base, &b), TTree::kMatch);
   EXPECT_EQ(b, fTree->GetBranch("rchist"));
   EXPECT_GT(fTree->GetEntry(2), 0);
   ASSERT_NE(base, nullptr);
   EXPECT_STREQ(base->ClassName(), "TH1D");
   // The pointer now holds a deleted address, so no entry may be read until the branch is bound to
   // h further down.
   delete base;

   std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(fTree->SetBranchAddress("rchist", &wrong), TTree::kClassMismatch); });
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TTree::SetBranchAddress>: The pointer type given (TH2D) does not correspond to the "
                     "class needed (TH1D) by the branch: rchist");

   Double_t number = 0;
   err = ErrorLines([&] { EXPECT_EQ(fTree->SetBranchAddress("rchist", &number), TTree::kMismatch); });
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TTree::SetBranchAddress>: The pointer type given (double) does not correspond to the "
                     "class needed (TH1D) by the branch: rchist");

   // A void pointer carries no type to compare, so the call reports kVoidPtr instead of a match,
   // and the caller must supply a pointer of the right class.
   EXPECT_EQ(fTree->SetBranchAddress("rchist", (void *)&h), TTree::kVoidPtr);
   EXPECT_GT(fTree->GetEntry(1), 0);
   ASSERT_NE(h, nullptr);
   EXPECT_EQ(h->GetBinContent(1), 1001);

   err = ErrorLines([&] { EXPECT_EQ(fTree->SetBranchAddress("nothere", &h, &b), TTree::kMissingBranch); });
   EXPECT_EQ(b, nullptr);
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TTree::SetBranchAddress>: unknown branch -> nothere");
   delete h;
}

TEST(FileDirectory, OpeningClosingAndOwnership)
{
   WriteCurveFile(Path("own.root"), 2);
   // Fixes the directory that is current before opening, to which closing the file is later
   // expected to return.
   gROOT->cd();
   TFile *f = TFile::Open(Path("own.root").c_str(), "READ");
   ASSERT_NE(f, nullptr);
   EXPECT_EQ(gDirectory, f) << "the opened file becomes current";
   EXPECT_EQ(gROOT->GetListOfFiles()->FindObject(f), f);
   EXPECT_TRUE(f->IsOpen());
   EXPECT_FALSE(f->IsWritable());
   EXPECT_EQ(f->Get("nothing"), nullptr);
   TH2D *m = f->Get<TH2D>("hmu");
   ASSERT_NE(m, nullptr);
   EXPECT_EQ(m->GetBinContent(2, 3), 7.5);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_NE(t, nullptr);
   EXPECT_EQ(f->GetList()->FindObject(m), m);
   EXPECT_EQ(f->GetList()->FindObject(t), t);
   EXPECT_EQ(f->GetListOfKeys()->GetEntries(), 2);

   std::vector<std::string> err = ErrorLines([&] { EXPECT_EQ(f->Write(), 0); });
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TFile::Write>: file " + Path("own.root") + " not opened in write mode");

   // Close deletes the map and the tree read from the file, so m and t dangle from here on. The
   // TFile object itself lives until it is deleted.
   f->Close();
   EXPECT_FALSE(f->IsOpen());
   EXPECT_EQ(gDirectory, gROOT);
   EXPECT_EQ(gROOT->GetListOfFiles()->FindObject(f), nullptr);
   EXPECT_EQ(gROOT->FindObject("hmu"), nullptr) << "the map went with the file";
   EXPECT_EQ(f->Get("hmu"), nullptr);
   delete f;
}

TEST(FileDirectory, OpenModes)
{
   std::string path = Path("modes.root");
   // A file left by an earlier run would make the opening fail, since this mode is for files that
   // do not exist yet.
   std::remove(path.c_str());
   TFile *f = TFile::Open(path.c_str(), "NEW");
   ASSERT_NE(f, nullptr);
   EXPECT_TRUE(f->IsWritable());
   TH1D *h = new TH1D("first", "", 3, 0, 3);
   EXPECT_EQ(h->GetDirectory(), f) << "histograms made while the file is current belong to it";
   f->Write();
   delete f; // deletes h as well

   std::vector<std::string> err;
   err = ErrorLines([&] { EXPECT_EQ(TFile::Open(path.c_str(), "CREATE"), nullptr); });
   ASSERT_EQ(err.size(), 1u);
   EXPECT_EQ(err[0], "Error in <TFile::TFile>: file " + path + " already exists");

   f = TFile::Open(path.c_str(), "UPDATE");
   ASSERT_NE(f, nullptr);
   TH1D *second = new TH1D("second", "added later", 2, 0, 2);
   // Goes to the current directory, which is the file just opened for update; the histogram stored
   // earlier must survive next to it.
   second->Write();
   delete f;

   f = new TFile(path.c_str());
   // A constructor cannot return null as TFile::Open does, so failure has to be read from the
   // zombie state.
   ASSERT_FALSE(f->IsZombie());
   EXPECT_NE(f->Get("first"), nullptr);
   TH1D *back = f->Get<TH1D>("second");
   ASSERT_NE(back, nullptr);
   EXPECT_STREQ(back->GetTitle(), "added later");
   delete f;

   f = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(f, nullptr);
   delete f;
   f = TFile::Open(path.c_str());
   ASSERT_NE(f, nullptr);
   EXPECT_EQ(f->GetListOfKeys()->GetEntries(), 0) << "RECREATE starts empty";
   delete f;
}

TEST(FileDirectory, TreeBeingFilledStreamsIntoItsFile)
{
   std::string path = Path("stream.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("rctree", "streamed");
   EXPECT_EQ(t->GetDirectory(), f);
   TH1D *h = MakeCurve(0, 100);
   t->Branch("rchist", &h);
   Long64_t before = f->GetSize();
   for (Int_t e = 0; e < 3000; ++e) t->Fill();
   // One curve of 100 bins has 102 cells of 8 bytes, or 816 bytes, so 3000 entries must add more
   // than 2,400,000 bytes before the tree itself is written.
   EXPECT_GT(f->GetSize() - before, 3000 * 800) << "entries went to the file as they were filled";
   EXPECT_EQ(t->GetEntries(), 3000);
   // Spoils the buffer, so the 1 found after the read can only have come from the file.
   h->SetBinContent(1, -1);
   EXPECT_GT(t->GetEntry(2999), 0) << "entries read back from a file still being written";
   EXPECT_EQ(h->GetBinContent(1), 1);
   t->Write();
   delete f;
   delete h;
}

} // namespace

namespace {

TEST(FileDirectory, TreeGrowsInAnUpdatedFileAcrossAnIndexBlock)
{
   std::string path = Path("grow.root");
   WriteCurveFile(path, 4000, 3);
   TFile *f = TFile::Open(path.c_str(), "UPDATE");
   ASSERT_NE(f, nullptr);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_NE(t, nullptr);
   TH1D *h = 0;
   t->SetBranchAddress("rchist", &h);
   ASSERT_GT(t->GetEntry(3999), 0) << "entries read back through positioned reads";
   for (Int_t e = 4000; e < 4200; ++e) {
      delete h;
      // The branch follows the pointer variable, so Fill stores the new curve. The old one is
      // deleted first because the test owns every curve it makes or has read.
      h = MakeCurve(e, 3);
      ASSERT_GT(t->Fill(), 0);
   }
   EXPECT_GT(t->Write(), 0);
   delete f;
   delete h;

   f = TFile::Open(path.c_str());
   t = f->Get<TTree>("rctree");
   ASSERT_NE(t, nullptr);
   ASSERT_EQ(t->GetEntries(), 4200);
   // The old buffer was deleted above, so the pointer must be cleared before binding; the first
   // read then makes a new histogram.
   h = 0;
   t->SetBranchAddress("rchist", &h);
   for (Int_t e = 0; e < 4200; ++e) {
      ASSERT_GT(t->GetEntry(e), 0);
      ASSERT_EQ(h->GetBinContent(2), e * 1000.0 + 2) << "entry " << e;
   }
   delete f;
   delete h;
}

} // namespace

namespace {

TEST(TreeRoundTrip, TwoBranchesReadTogetherOrApart)
{
   std::string path = Path("twobranch.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("pair", "two branches");
   TH1D *curve = MakeCurve(0, 4);
   TH2D *map = new TH2D("m", "map", 2, 0, 2, 2, 0, 2);
   // Made while the file is current, the map would otherwise belong to it, and deleting the file
   // would leave the later delete with a dead pointer.
   map->SetDirectory(0);
   t->Branch("curve", &curve);
   t->Branch("map", &map);
   for (Int_t e = 0; e < 3; ++e) {
      curve->SetBinContent(1, e);
      map->SetBinContent(1, 1, 10 * e);
      t->Fill();
   }
   t->Write();
   delete f;
   delete curve;
   delete map;

   f = TFile::Open(path.c_str());
   t = f->Get<TTree>("pair");
   ASSERT_NE(t, nullptr);
   TH1D *c = 0;
   TH2D *m = 0;
   t->SetBranchAddress("curve", &c);
   t->SetBranchAddress("map", &m);
   EXPECT_GT(t->GetEntry(2), 0);
   ASSERT_TRUE(c && m);
   EXPECT_EQ(c->GetBinContent(1), 2);
   EXPECT_EQ(m->GetBinContent(1, 1), 20);

   UInt_t found = 0;
   t->SetBranchStatus("map", 0, &found);
   EXPECT_EQ(found, 1u);
   EXPECT_GT(t->GetEntry(1), 0);
   EXPECT_EQ(c->GetBinContent(1), 1);
   EXPECT_EQ(m->GetBinContent(1, 1), 20) << "a disabled branch is not read";

   // Reading through the branch itself works although the tree's status for it is off, and touches
   // no other branch: the map drops from 20 to 0 while the curve keeps 1 from entry 1.
   EXPECT_GT(t->GetBranch("map")->GetEntry(0), 0) << "a branch reads alone";
   EXPECT_EQ(m->GetBinContent(1, 1), 0);
   EXPECT_EQ(c->GetBinContent(1), 1);
   delete f;
   delete c;
   delete m;
}

} // namespace

namespace {

TEST(TreeRoundTrip, EntriesWhoseAxesChangeReadBackEach)
{
   // Entries alternate between binnings and axis titles, so every read
   // must take its own axes, not those of the entry read before.
   struct Shape {
      Int_t fBins;
      // Null stands for equal bins from 0 to fBins; otherwise it points to fBins + 1 edges.
      const double *fEdges;
      const char *fXTitle;
   };
   const Shape shapes[] = {{4, nullptr, "step"}, {4, nullptr, "step"}, {4, kEdgesX, "step"},
                           {4, nullptr, "angle"}, {7, nullptr, "step"}, {4, nullptr, "step"}};
   std::string path = Path("axes.root");
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("axes", "changing axes");
   TH1D *h = new TH1D("c", "", 4, 0, 4);
   h->SetDirectory(0);
   t->Branch("c", &h);
   for (const Shape &s : shapes) {
      if (s.fEdges)
         h->SetBins(s.fBins, s.fEdges);
      else
         h->SetBins(s.fBins, 0, s.fBins);
      h->GetXaxis()->SetTitle(s.fXTitle);
      // Marks the last bin with the bin count, 4 or 7, so a read that kept the wrong number of
      // bins finds the mark missing.
      h->SetBinContent(s.fBins, s.fBins);
      ASSERT_GT(t->Fill(), 0);
   }
   t->Write();
   delete f;
   delete h;

   f = TFile::Open(path.c_str());
   t = f->Get<TTree>("axes");
   ASSERT_NE(t, nullptr);
   TH1D *r = 0;
   t->SetBranchAddress("c", &r);
   // After one pass in order, the list jumps back to the variable axis, repeats it and returns to
   // the first entry, so axes must be right whichever entry was read before.
   for (Long64_t e : {0, 1, 2, 3, 4, 5, 2, 2, 0}) {
      const Shape &s = shapes[e];
      ASSERT_GT(t->GetEntry(e), 0) << e;
      EXPECT_EQ(r->GetNbinsX(), s.fBins) << e;
      EXPECT_EQ(r->GetXaxis()->IsVariableBinSize(), s.fEdges != nullptr) << e;
      // For the variable shape this is fEdges[4], which is 7; for the others the upper limit
      // equals the bin count.
      EXPECT_DOUBLE_EQ(r->GetXaxis()->GetXmax(), s.fEdges ? s.fEdges[s.fBins] : s.fBins) << e;
      EXPECT_STREQ(r->GetXaxis()->GetTitle(), s.fXTitle) << e;
      EXPECT_EQ(r->GetBinContent(s.fBins), s.fBins) << e;
   }
   delete f;
   delete r;
}

} // namespace
