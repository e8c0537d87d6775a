// Several scans of one SPEC file in one import: the frames shared out in
// order, one curve file and log line per scan, and what does not add up refused.
#include "Importer.h"

#include "ImportFixtures.h"

#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <memory>
#include <sys/wait.h>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// The first pixel's curve of a curve file.
std::vector<double> FirstCurve(const std::string &path)
{
   std::vector<double> v;
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "READ"));
   if (!f) return v;
   TTree *tree = f->Get<TTree>("rctree");
   TH1D *h = nullptr;
   if (tree && tree->SetBranchAddress("rchist", &h) >= 0 && tree->GetEntry(0) > 0)
      for (int b = 1; b <= h->GetNbinsX(); ++b) v.push_back(h->GetBinContent(b));
   f.reset();
   delete h;
   return v;
}

/// Nine TIFF frames (0..8) in two files and a SPEC file with scans 12 (3
/// points), 13 (2, falling angles) and 14 (4).
ImportOptions NineFrames(const std::string &dir)
{
   WriteTiff(dir + "/a.tif", 0, 5, 2, 3);
   WriteTiff(dir + "/b.tif", 5, 4, 2, 3);
   WriteText(dir + "/scans.spec", SpecText(12, {1.0, 1.1, 1.2}) + SpecText(13, {2.1, 2.0}) +
                                     SpecText(14, {3.0, 3.05, 3.1, 3.15}));
   ImportOptions o;
   o.fInputs = {dir + "/a.tif", dir + "/b.tif"};
   o.fOutput = dir + "/S_scan{scan}_curves.root";
   o.fLog = dir + "/S.log";
   o.fSpecFile = dir + "/scans.spec";
   o.fSpecMotor = "th";
   o.fGeometry.fYFromLast = false; // entry 0 is image row 0, column 0
   return o;
}

double C(int k)
{
   return Count(k, 0, 0);
}

} // namespace

TEST(Scans, FramesSharedOutInOrderOneFileAndLineEach)
{
   const std::string dir = Folder("scans");
   const ImportOptions o = NineFrames(dir);
   std::vector<ImportSummary> summaries;
   std::string err;
   ASSERT_TRUE(ImportScans(o, {12, 13, 14}, summaries, err)) << err;
   ASSERT_EQ(summaries.size(), 3u);
   EXPECT_EQ(FirstCurve(dir + "/S_scan12_curves.root"), (std::vector<double>{C(0), C(1), C(2)}));
   EXPECT_EQ(FirstCurve(dir + "/S_scan13_curves.root"), (std::vector<double>{C(4), C(3)})); // sorted by angle
   EXPECT_EQ(FirstCurve(dir + "/S_scan14_curves.root"), (std::vector<double>{C(5), C(6), C(7), C(8)}));
   EXPECT_EQ(summaries[1].fFrames, 2);
   EXPECT_NEAR(summaries[2].fStep, 0.05, 1e-12);
   EXPECT_EQ(ReadText(o.fLog), "#S 12 ascan th 1 1.2 2 1\n\n#S 13 ascan th 2 2.1 1 1\n\n#S 14 ascan th 3 3.15 3 1\n");
}

TEST(Scans, WhatDoesNotAddUpWritesNothing)
{
   const std::string dir = Folder("scans_bad");
   const ImportOptions o = NineFrames(dir);
   ImportOptions noMark = o, noSpec = o;
   noMark.fOutput = dir + "/curves.root";
   noSpec.fSpecFile.clear();
   struct Case {
      const char *fWhat;
      ImportOptions fOptions;
      std::vector<Int_t> fScans;
      std::string fSays;
   };
   const Case cases[] = {
      {"too few points", o, {12, 13}, dir + "/scans.spec: the 2 scans have 5 points for 9 frames"},
      {"too many points", o, {12, 13, 14, 12}, dir + "/scans.spec: the 4 scans have 12 points for 9 frames"},
      {"a scan not in the file", o, {12, 15, 14}, "scans.spec"},
      {"no {scan} in the name", noMark, {12, 13, 14}, dir + "/curves.root: with several scans the curve file's name needs {scan}"},
      {"no SPEC file", noSpec, {12, 13, 14}, "several scans take their angles from a SPEC file"},
   };
   for (const Case &c : cases) {
      std::vector<ImportSummary> summaries;
      std::string err;
      EXPECT_FALSE(ImportScans(c.fOptions, c.fScans, summaries, err)) << c.fWhat;
      EXPECT_NE(err.find(c.fSays), std::string::npos) << c.fWhat << ": " << err;
      EXPECT_TRUE(summaries.empty()) << c.fWhat;
      for (const auto &e : std::filesystem::directory_iterator(dir))
         EXPECT_EQ(e.path().extension(), e.path().extension() == ".root" ? ".none" : e.path().extension())
            << c.fWhat << ": wrote " << e.path();
      EXPECT_FALSE(std::filesystem::exists(o.fLog)) << c.fWhat;
   }
}

// The tool: one summary line per scan, and a malformed --scan is one line with status 2.
TEST(Scans, ToolLinePerScan)
{
   const std::string dir = Folder("scans_tool");
   NineFrames(dir);
   const std::string base = std::string(TOVALIN_IMPORT_TOOL) + " " + dir + "/a.tif " + dir + "/b.tif -o '" + dir +
                            "/S_scan{scan}_curves.root' --log " + dir + "/S.log --spec " + dir +
                            "/scans.spec --spec-motor th --scan ";
   ASSERT_EQ(std::system((base + "12-14 > " + dir + "/out.txt").c_str()), 0);
   const std::string out = ReadText(dir + "/out.txt");
   for (int scan : {12, 13, 14})
      EXPECT_NE(out.find("wrote " + dir + "/S_scan" + std::to_string(scan) + "_curves.root and \"#S " + std::to_string(scan)),
                std::string::npos)
         << out;
   EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
   for (const char *bad : {"12,", ",12", "14-12", "a", "12-", "-3", "12,,13"}) {
      const int status = std::system((base + "'" + bad + "' 2> " + dir + "/err.txt").c_str());
      EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
      EXPECT_EQ(ReadText(dir + "/err.txt"),
                "tovalin-import: --scan needs a scan number from 0, or several as N,M,... or N-M, got '" + std::string(bad) +
                   "'\n");
   }
   const int status = std::system((base + "12,13,14 --spec-scan 12 2> " + dir + "/err.txt").c_str());
   EXPECT_EQ(WEXITSTATUS(status), 2);
   EXPECT_EQ(ReadText(dir + "/err.txt").rfind("tovalin-import: --spec-scan names one scan", 0), 0u);
}
