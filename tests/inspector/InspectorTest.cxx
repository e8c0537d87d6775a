// Construction and destruction of the inspector: the two failure lines, the
// class-wide state after a successful open, and a file released exactly once
// whatever the number and order of objects.
#include "InspectorProbe.h"
#include "ScanFixture.h"

#include "TCollection.h"
#include "TSeqCollection.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace ScanFixture;

namespace {

// These must match the inspector's messages word for word, because they are compared with whole
// lines.
const char *const kOpenError = "Error - unable to open rctree file";
const char *const kTreeError = "Error - unable to find rctree in input file";

// The paths are functions without arguments, so the case tables below can hold them as function
// pointers.
std::string CurvePath() { return DataPath("inspector_curves.root"); }
std::string NoTreePath() { return DataPath("inspector_notree.root"); }
std::string NotATreePath() { return DataPath("inspector_notatree.root"); }
std::string MissingPath() { return DataPath("inspector_missing.root"); }
std::string TextPath() { return DataPath("inspector_text.root"); }
std::string TruncatedPath() { return DataPath("inspector_truncated.root"); }
std::string OtherBranchPath() { return DataPath("inspector_otherbranch.root"); }
std::string ImageBranchPath() { return DataPath("inspector_imagebranch.root"); }

/// Curve of entry e: 5 bins on [0, 5], bin b holding 10 e + b.
void RampCurve(Long64_t e, TH1D &curve)
{
   // Entry and bin can both be read off a value: entry 3 holds 32 in bin 2.
   SetCurve(curve, 5, 0, 5, [e](Int_t b) { return 10.0 * e + b; });
}

/// The lines of a captured text.
std::vector<std::string> Lines(const std::string &text)
{
   // The line ends are dropped, and a last line without one still counts.
   std::vector<std::string> lines;
   std::istringstream in(text);
   for (std::string line; std::getline(in, line);)
      lines.push_back(line);
   return lines;
}

/// Number of times line occurs as a whole line of text.
int CountLine(const std::string &text, const std::string &line)
{
   // Only the wanted line is counted, so messages that ROOT itself writes around it do not matter.
   // The comparison is made before the addition and adds 1 for each match.
   int n = 0;
   for (const std::string &l : Lines(text))
      n += l == line;
   return n;
}

/// Copies the first size bytes of the file at from into the file at to.
void WriteTruncatedCopy(const std::string &from, const std::string &to, size_t size)
{
   std::ifstream in(from.c_str(), std::ios::binary);
   std::string bytes(size, '\0');
   in.read(&bytes[0], size);
   // A source shorter than size gives fewer bytes; the rest of the buffer must not be written as
   // zeros.
   bytes.resize(in.gcount());
   // The stream is a temporary, so the file is complete and closed at the end of this statement.
   std::ofstream(to.c_str(), std::ios::binary | std::ios::trunc) << bytes;
}

/// Number of open files registered with gROOT.
Int_t OpenFiles()
{
   // Other files may be open as well, so the tests compare this number with one taken beforehand.
   return gROOT->GetListOfFiles()->GetEntries();
}

// The input files are made once for each suite and only read afterwards, while the inspector's
// file, tree and histograms are static and shared by all its objects. The order in which a test
// creates and destroys objects is therefore part of what it checks.
class InspectorTest : public testing::Test {
protected:
   static void SetUpTestSuite()
   {
      // This file has to exist before the truncated copy is taken from it. Its four entries follow
      // RampCurve.
      WriteCurveFile(CurvePath(), 4, RampCurve);
      WriteFileWithout(NoTreePath(), "");
      WriteFileWithout(NotATreePath(), "rctree");
      RemoveFile(MissingPath());
      WriteText(TextPath(), "#S 7 not a data file\n");
      WriteTruncatedCopy(CurvePath(), TruncatedPath(), 64);
      // Two trees that can be found but not used: in one the branch has another name, in the other
      // the branch rchist holds images instead of curves.
      WriteTreeFile(OtherBranchPath(), "curves", false, 4);
      WriteTreeFile(ImageBranchPath(), "rchist", true, 4);
   }

   // An opened curve file becomes the current directory, so each test hands back ROOT's memory
   // directory.
   void TearDown() override { gROOT->cd(); }

   /// Constructs an inspector on path, capturing what it writes.
   static std::unique_ptr<InspectorProbe> Make(const std::string &path, Streams *streams = nullptr)
   {
      std::unique_ptr<InspectorProbe> t;
      // The output is captured even when the caller does not ask for it, which keeps expected
      // errors out of the test log.
      Streams s = Capture([&] { t.reset(new InspectorProbe("S1", 7, path.c_str(), "scan.log")); });
      if (streams)
         *streams = s;
      return t;
   }
};

// The path is held as a function, so it is worked out when the test runs and not when the cases
// are registered.
struct UnreadableCase {
   const char *fName;
   std::string (*fPath)();
};

class InspectorUnreadableTest : public InspectorTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(InspectorUnreadableTest, WritesOpenErrorAndKeepsCalibration)
{
   // Each value differs from what a successful open would set, which is 0 for the two scales and
   // 1.0 for the aspect ratio, so an unwanted reset cannot go unnoticed.
   InspectorProbe::fAngleScaleFactor = 174.5;
   InspectorProbe::fDistanceScaleFactor = 3.5;
   InspectorProbe::fPixelAspectRatio = 2.0;
   Streams s;
   auto t = Make(GetParam().fPath(), &s);
   EXPECT_EQ(CountLine(s.fErr, kOpenError), 1) << s.fErr;
   EXPECT_EQ(s.fOut, "");
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   EXPECT_EQ(InspectorProbe::fTree, nullptr);
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, 174.5);
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 3.5);
   EXPECT_EQ(InspectorProbe::fPixelAspectRatio, 2.0);
   // The object keeps the path it was given even though nothing could be opened.
   EXPECT_EQ(t->fRootfile, GetParam().fPath().c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorUnreadableTest,
                         testing::Values(UnreadableCase{"Missing", MissingPath},
                                         UnreadableCase{"NotADataFile", TextPath},
                                         UnreadableCase{"EmptyPath", [] { return std::string(); }}),
                         [](const testing::TestParamInfo<UnreadableCase> &info) { return info.param.fName; });

// A file cut short after its header: whatever the reader manages, the
// inspector reports it and holds no tree it cannot read.
TEST_F(InspectorTest, TruncatedFileIsReportedWithoutCrash)
{
   Streams s;
   auto t = Make(TruncatedPath(), &s);
   // ROOT may refuse the short file or open it in part. Both are accepted, but the message must
   // fit the outcome, and there must be no tree either way.
   const bool opened = InspectorProbe::fFile != nullptr;
   EXPECT_EQ(CountLine(s.fErr, opened ? kTreeError : kOpenError), 1) << s.fErr;
   EXPECT_EQ(InspectorProbe::fTree, nullptr);
}

struct NoTreeCase {
   const char *fName;
   std::string (*fPath)();
};

// Here the file opens but holds no tree named rctree, either because the name is absent or because
// it belongs to a histogram.
class InspectorNoTreeTest : public InspectorTest, public testing::WithParamInterface<NoTreeCase> {};

TEST_P(InspectorNoTreeTest, KeepsFileAndLeavesTreeNull)
{
   InspectorProbe::fAngleScaleFactor = 174.5;
   Streams s;
   auto t = Make(GetParam().fPath(), &s);
   // The whole stream is compared here, since opening a sound file should add no message from
   // ROOT.
   EXPECT_EQ(s.fErr, std::string(kTreeError) + "\n");
   // The file stays open although it has no tree; it is the later clean-up that closes it.
   ASSERT_NE(InspectorProbe::fFile, nullptr);
   EXPECT_TRUE(InspectorProbe::fFile->IsOpen());
   EXPECT_EQ(InspectorProbe::fTree, nullptr);
   // The scales are reset only once a tree was found, so an open file alone does not clear them.
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, 174.5);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorNoTreeTest,
                         testing::Values(NoTreeCase{"NoObjectNamedRctree", NoTreePath},
                                         NoTreeCase{"RctreeIsAHistogram", NotATreePath}),
                         [](const testing::TestParamInfo<NoTreeCase> &info) { return info.param.fName; });

TEST_F(InspectorTest, SuccessReadsEntryZeroAndResetsCalibration)
{
   // All four members start with values that tell a reset from no reset. The two scales must
   // become 0 and the aspect ratio 1.0, while the dispersion slope keeps its -0.5.
   InspectorProbe::fAngleScaleFactor = 174.5;
   InspectorProbe::fDistanceScaleFactor = 3.5;
   InspectorProbe::fPixelAspectRatio = 0;
   InspectorProbe::fDispersionSlope = -0.5;
   Streams s;
   auto t = Make(CurvePath(), &s);
   EXPECT_EQ(s.fErr, "");
   EXPECT_EQ(s.fOut, "");
   ASSERT_NE(InspectorProbe::fFile, nullptr);
   ASSERT_NE(InspectorProbe::fTree, nullptr);
   EXPECT_STREQ(InspectorProbe::fTree->GetName(), "rctree");
   ASSERT_NE(InspectorProbe::fHist, nullptr);
   ASSERT_EQ(InspectorProbe::fHist->GetNbinsX(), 5);
   // The constructor has already read entry 0, where bin b holds 10 * 0 + b.
   for (Int_t b = 1; b <= 5; ++b)
      EXPECT_EQ(InspectorProbe::fHist->GetBinContent(b), b) << "bin " << b;
   ASSERT_NE(InspectorProbe::fShow, nullptr);
   // The shown histogram is an object of its own and starts empty; it must not be the buffer that
   // the tree fills.
   EXPECT_NE(InspectorProbe::fShow, InspectorProbe::fHist);
   EXPECT_EQ(InspectorProbe::fShow->GetEntries(), 0);
   EXPECT_EQ(InspectorProbe::fShow->GetBinContent(1), 0);
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, 0);
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 0);
   EXPECT_EQ(InspectorProbe::fPixelAspectRatio, 1.0);
   EXPECT_EQ(InspectorProbe::fDispersionSlope, -0.5);
}

struct BranchCase {
   const char *fName;
   std::string (*fPath)();
};

class InspectorBranchTest : public InspectorTest, public testing::WithParamInterface<BranchCase> {};

// Without a "rchist" branch of TH1D nothing is ever read into the buffer:
// the constructor says so, and the methods that read curves refuse instead
// of clearing the maps from an empty buffer.
TEST_P(InspectorBranchTest, UnusableCurveBranchIsReportedAndRefused)
{
   Streams s;
   auto t = Make(GetParam().fPath(), &s);
   EXPECT_EQ(CountLine(s.fErr, "Error - unable to read branch rchist of rctree as TH1D"), 1) << s.fErr;
   ASSERT_NE(InspectorProbe::fTree, nullptr);
   // The map is made in memory, not inside the inspector's open file.
   gROOT->cd();
   TH2D map("hbranch", "hbranch", 2, 0, 2, 2, 0, 2);
   // A marked cell and the axis end at 2 show whether the refused call touched the map.
   map.SetBinContent(1, 1, 5);
   // The refusal returns 0, so the start value must be something else.
   Int_t result = -1;
   s = Capture([&] { result = t->PickOn(&map); });
   EXPECT_EQ(result, 0);
   EXPECT_EQ(s.fErr, "tovalin::PickOn error - rctree has no rchist branch of TH1D to read the pixel curves from\n");
   EXPECT_EQ(s.fOut, "");
   // The refusal must come before any canvas is created.
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetEntries(), 0);
   EXPECT_EQ(map.GetBinContent(1, 1), 5);
   EXPECT_EQ(map.GetXaxis()->GetXmax(), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectorBranchTest,
                         testing::Values(BranchCase{"NoBranchNamedRchist", OtherBranchPath},
                                         BranchCase{"RchistHoldsAnImage", ImageBranchPath}),
                         [](const testing::TestParamInfo<BranchCase> &info) { return info.param.fName; });

TEST_F(InspectorTest, BranchBufferFollowsEntries)
{
   auto t = Make(CurvePath());
   // Reading an entry fills fHist in place, as it is the buffer of the branch. Bin 2 of entry 3
   // holds 10 * 3 + 2 = 32.
   InspectorProbe::fTree->GetEntry(3, 0);
   EXPECT_EQ(InspectorProbe::fHist->GetBinContent(2), 32);
}

TEST_F(InspectorTest, TemporaryArgumentsAreCopied)
{
   std::unique_ptr<InspectorProbe> t;
   Capture([&] {
      // These strings are gone when the statement ends, so an object that kept only their pointers
      // would later read freed memory.
      t.reset(new InspectorProbe(std::string("S").append("42").c_str(), 9, std::string(CurvePath()).c_str(),
                                 std::string("scan").append(".log").c_str()));
   });
   EXPECT_EQ(t->fPrefix, "S42");
   EXPECT_EQ(t->fSeq, 9);
   EXPECT_EQ(t->fRootfile, CurvePath().c_str());
   EXPECT_EQ(t->fElogfile, "scan.log");
}

TEST_F(InspectorTest, DestructorClosesFileOnce)
{
   const Int_t before = OpenFiles();
   auto t = Make(CurvePath());
   // A successful construction adds exactly one open file, and the destructor must take away that
   // same one.
   EXPECT_EQ(OpenFiles(), before + 1);
   t.reset();
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   EXPECT_EQ(InspectorProbe::fTree, nullptr);
   EXPECT_EQ(OpenFiles(), before);
}

TEST_F(InspectorTest, DestroyingAFailedObjectReleasesNothing)
{
   auto failed = Make(MissingPath());
   // A failed object owns no file, and its destructor must leave the shared state usable for the
   // next construction.
   failed.reset();
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   auto ok = Make(CurvePath());
   TFile *file = InspectorProbe::fFile;
   ASSERT_NE(file, nullptr);
   ok.reset();
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
}

// The flag selects which of the two objects is destroyed first.
struct TwoObjectCase {
   const char *fName;
   bool fFirstGoesFirst;
};

class InspectorTwoObjectTest : public InspectorTest, public testing::WithParamInterface<TwoObjectCase> {};

// A second construction releases the first object's file; whichever object is
// destroyed first releases the second's, and the other releases nothing.
TEST_P(InspectorTwoObjectTest, FileReleasedOnceInEitherOrder)
{
   const Int_t before = OpenFiles();
   auto first = Make(CurvePath());
   auto second = Make(CurvePath());
   // The second construction closes the first object's file before using its own, so the count has
   // risen by one, not two.
   EXPECT_EQ(OpenFiles(), before + 1);
   ASSERT_NE(InspectorProbe::fTree, nullptr);
   InspectorProbe::fTree->GetEntry(1, 0);
   // The tree and buffer now belong to the second file and still work together: bin 1 of entry 1
   // holds 10 * 1 + 1 = 11.
   EXPECT_EQ(InspectorProbe::fHist->GetBinContent(1), 11);
   if (GetParam().fFirstGoesFirst)
      first.reset();
   else
      second.reset();
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   EXPECT_EQ(OpenFiles(), before);
   // One of these two pointers is already empty, and resetting it does nothing. The other destroys
   // the remaining object, which must find no file left to close.
   first.reset();
   second.reset();
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   EXPECT_EQ(OpenFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Orders, InspectorTwoObjectTest,
                         testing::Values(TwoObjectCase{"FirstDestroyedFirst", true},
                                         TwoObjectCase{"SecondDestroyedFirst", false}),
                         [](const testing::TestParamInfo<TwoObjectCase> &info) { return info.param.fName; });

TEST_F(InspectorTest, FailedConstructionAfterSuccessReleasesEarlierFile)
{
   const Int_t before = OpenFiles();
   auto ok = Make(CurvePath());
   TH1D *hist = InspectorProbe::fHist;
   TH1D *shown = InspectorProbe::fShow;
   auto failed = Make(MissingPath());
   EXPECT_EQ(InspectorProbe::fFile, nullptr);
   EXPECT_EQ(InspectorProbe::fTree, nullptr);
   // The file and tree are gone after the failed open, but the histograms must be the same objects
   // as before, because they do not depend on the file staying open.
   EXPECT_EQ(InspectorProbe::fHist, hist);
   EXPECT_EQ(InspectorProbe::fShow, shown);
   EXPECT_EQ(OpenFiles(), before);
}

// A shown histogram made while the curve file was the current directory
// belongs to that file; closing the file must not delete it under the class.
TEST_F(InspectorTest, ShownHistogramInTheFileSurvivesTheDestructor)
{
   auto t = Make(CurvePath());
   TDirectory *current = gDirectory;
   // The rest of the test needs the curve file to be current, since ROOT puts a cloned histogram
   // into the current directory.
   ASSERT_EQ(current, static_cast<TDirectory *>(InspectorProbe::fFile));
   // The class's own histogram is replaced by a clone that the file owns. ROOT deletes the
   // histograms a file owns when it closes, so the inspector has to detach this one first.
   delete InspectorProbe::fShow;
   InspectorProbe::fShow = static_cast<TH1D *>(InspectorProbe::fHist->Clone("hshow"));
   ASSERT_EQ(InspectorProbe::fShow->GetDirectory(), static_cast<TDirectory *>(InspectorProbe::fFile));
   t.reset();
   ASSERT_NE(InspectorProbe::fShow, nullptr);
   EXPECT_STREQ(InspectorProbe::fShow->GetName(), "hshow");
   // The clone keeps the contents of entry 0, where bin 5 holds 5.
   EXPECT_EQ(InspectorProbe::fShow->GetBinContent(5), 5);
   // The next successful construction must empty the shown histogram that outlived the first
   // object.
   auto next = Make(CurvePath());
   EXPECT_EQ(InspectorProbe::fShow->GetEntries(), 0);
}

} // namespace
