// Whole imports: the curve file as the inspector reads it, the scan-log
// line and its angle scale, repeatability, and the log's other lines kept.
#include "Importer.h"

#include "ImportFixtures.h"

#include "TFile.h"
#include "TH1.h"
#include "TMath.h"
#include "TROOT.h"
#include "TTree.h"
#include "tovalin.h"
#include "FileContents.h"

#include <cmath>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// Pixel curves of a curve file, in entry order, and their bin counts.
struct Curves {
   std::vector<std::vector<double>> fEntries;
   std::vector<std::string> fTitles;
   int fBins = 0;
   double fXmin = 0, fXmax = 0;
};

Curves ReadCurves(const std::string &path)
{
   Curves c;
   TFile *f = TFile::Open(path.c_str(), "READ");
   EXPECT_NE(f, nullptr) << path;
   if (!f) return c;
   TTree *tree = f->Get<TTree>("rctree");
   EXPECT_NE(tree, nullptr);
   TH1D *h = nullptr;
   if (tree && tree->SetBranchAddress("rchist", &h) >= 0)
      for (Long64_t e = 0; e < tree->GetEntries(); ++e) {
         tree->GetEntry(e);
         std::vector<double> v;
         for (int b = 1; b <= h->GetNbinsX(); ++b) v.push_back(h->GetBinContent(b));
         c.fEntries.push_back(v);
         c.fTitles.push_back(h->GetTitle());
         c.fBins = h->GetNbinsX();
         c.fXmin = h->GetXaxis()->GetXmin();
         c.fXmax = h->GetXaxis()->GetXmax();
      }
   delete f;
   delete h;
   return c;
}

/// Options for an import of files into dir.
ImportOptions Options(const std::string &dir, std::vector<std::string> inputs, int scan = 3)
{
   ImportOptions o;
   o.fInputs = std::move(inputs);
   o.fOutput = dir + "/curves.root";
   o.fLog = dir + "/scan.log";
   o.fScan = scan;
   return o;
}

/// Angle scale the inspector reads from the log for this scan.
double InspectorScale(const ImportOptions &o)
{
   tovalin t("s", o.fScan, o.fOutput.c_str(), o.fLog.c_str());
   return t.GetMicroradPerStep();
}

TEST(Import, Hdf4FilesGiveCurvesInWalkOrderSortedByAngle)
{
   std::string dir = Folder("import_hdf4");
   // Three files given out of angle order: frame k at 17.4628 + 0.0002 k degrees.
   const char *angles[] = {"17.46280", "17.46300", "17.46320"};
   for (int k : {2, 0, 1}) WriteHdf4(dir + "/f" + std::to_string(k) + ".hdf", k, 3, 2, angles[k]);
   ImportOptions o = Options(dir, {dir + "/f2.hdf", dir + "/f0.hdf", dir + "/f1.hdf"});
   std::string err;
   ImportSummary s;
   ASSERT_TRUE(Import(o, err, &s)) << err;
   EXPECT_EQ(s.fLogLine, "#S 3 ascan rotation_motor 17.4628 17.4632 2 1");
   Curves c = ReadCurves(o.fOutput);
   ASSERT_EQ(c.fEntries.size(), 6u); // 2 columns × 3 rows
   EXPECT_EQ(c.fBins, 3);
   // Bin k + 1 centred on step k: the first frame's angle is x = 0.
   EXPECT_DOUBLE_EQ(c.fXmin, -0.5);
   EXPECT_DOUBLE_EQ(c.fXmax, 2.5);
   for (int iy = 1; iy <= 3; ++iy)
      for (int ix = 1; ix <= 2; ++ix) {
         size_t e = (iy - 1) * 2 + (ix - 1);
         // The first image row is the map's top row (y bin 3).
         for (int k = 0; k < 3; ++k) EXPECT_EQ(c.fEntries[e][k], Count(k, 3 - iy, ix - 1)) << e << " " << k;
         EXPECT_EQ(c.fTitles[e], "pixel (" + std::to_string(ix) + ", " + std::to_string(iy) + ")");
      }
   EXPECT_NEAR(InspectorScale(o), 3.4907, 5e-5);
   EXPECT_FALSE(std::filesystem::exists(PartName(o.fOutput)));
}

TEST(Import, SameInputTwiceGivesTheSameFiles)
{
   std::string dir = Folder("import_twice");
   WriteHdf5(dir + "/stack.h5", 0, 4, 3, 5, {1.0, 1.25, 1.5, 1.75});
   ImportOptions o = Options(dir, {dir + "/stack.h5"});
   std::string err;
   ASSERT_TRUE(Import(o, err)) << err;
   // The same objects: ROOT stamps each file with its time and a unique id.
   std::string curves = testfiles::Contents(o.fOutput), log = ReadText(o.fLog);
   ASSERT_NE(curves, "");
   ASSERT_TRUE(Import(o, err)) << err;
   EXPECT_TRUE(curves == testfiles::Contents(o.fOutput));
   EXPECT_EQ(log, ReadText(o.fLog));
   EXPECT_EQ(log, "#S 3 ascan rotation_angle 1 1.75 3 1\n");
   EXPECT_NEAR(InspectorScale(o), TMath::Pi() / 180 * 0.25 * 1e6, 1e-6);
}

TEST(Import, TiffWithSpecAnglesOrStartAndStep)
{
   std::string dir = Folder("import_tiff");
   WriteTiff(dir + "/a.tif", 0, 2, 2, 3);
   WriteTiff(dir + "/b.tif", 2, 1, 2, 3);
   WriteText(dir + "/scan.spec", SpecText(8, {5.02, 5.01, 5.00}));
   ImportOptions spec = Options(dir, {dir + "/a.tif", dir + "/b.tif"});
   spec.fSpecFile = dir + "/scan.spec";
   spec.fSpecScan = 8;
   spec.fSpecMotor = "th";
   ImportOptions step = spec;
   step.fSpecFile.clear();
   step.fHaveStartStep = true;
   step.fStart = 5.02;
   step.fStep = -0.01;
   for (const ImportOptions &o : {spec, step}) {
      std::string err;
      ImportSummary s;
      ASSERT_TRUE(Import(o, err, &s)) << err;
      EXPECT_NEAR(s.fStart, 5.0, 1e-12);
      EXPECT_NEAR(s.fStep, 0.01, 1e-12);
      // Sorted by angle: frame 2 (5.00), frame 1 (5.01), frame 0 (5.02).
      Curves c = ReadCurves(o.fOutput);
      ASSERT_EQ(c.fEntries.size(), 6u);
      // Entry 4 is map pixel (2, 2), the top row: image row 0.
      EXPECT_EQ(c.fEntries[4], (std::vector<double>{(double)Count(2, 0, 1), (double)Count(1, 0, 1), (double)Count(0, 0, 1)}));
   }
}

TEST(Import, BinnedRegion)
{
   std::string dir = Folder("import_bin");
   WriteHdf5(dir + "/stack.h5", 0, 2, 6, 8, {0.0, 0.1});
   ImportOptions o = Options(dir, {dir + "/stack.h5"});
   o.fGeometry = Geometry{2, 1, 4, 4, 2};
   std::string err;
   ASSERT_TRUE(Import(o, err)) << err;
   Curves c = ReadCurves(o.fOutput);
   ASSERT_EQ(c.fEntries.size(), 4u);
   // Map pixel (2, 1), the bottom row: image rows 3-4, columns 4-5 of frame 1.
   double sum = Count(1, 3, 4) + Count(1, 3, 5) + Count(1, 4, 4) + Count(1, 4, 5);
   EXPECT_EQ(c.fEntries[1][1], sum);
}

TEST(UpdatedLog, ReplacesOrAppendsTheLineOfTheScan)
{
   const std::string line = "#S 12 ascan th 1 2 10 1";
   struct Case {
      const char *fName;
      // An appended line is set off by a blank one, and lines of other scans are kept. "#S 120"
      // begins with the same text as "#S 12", so a later one sends the new line to the end, while
      // an earlier "#S 121" does not. A line with equal start, end and interval count stays as
      // written, even if its last number differs (0.5 against 1).
      std::string fOld, fNew;
   } cases[] = {
      {"new log", "", line + "\n"},
      {"appended after other scans", "#F x\n#S 11 a b 0 1 5 1\n1 2\n",
       "#F x\n#S 11 a b 0 1 5 1\n1 2\n\n" + line + "\n"},
      {"replaced in place, block kept", "#F x\n\n#S 12 old th 5 6 7 1\n#L th  I\n1 2\n#S 13 a b 0 1 5 1\n",
       "#F x\n\n" + line + "\n#L th  I\n1 2\n#S 13 a b 0 1 5 1\n"},
      {"every line of the scan replaced", "#S 12 a\n  #S 12 b\n", line + "\n" + line + "\n"},
      {"scan 120 later would shadow it: moved to the end", "#S 12 a th 0 1 1 1\n#S 120 th 0 9 1 1\n",
       "#S 120 th 0 9 1 1\n\n" + line + "\n"},
      {"a line giving the same angles is kept as it is", "#S 12  ascan  th 1.0 2.00 10 0.5\n#L th  I\n",
       "#S 12  ascan  th 1.0 2.00 10 0.5\n#L th  I\n"},
      {"scan 121 earlier is no match", "#S 121 th 0 9 1 1\n#S 12 a th 0 1 1 1\n", "#S 121 th 0 9 1 1\n" + line + "\n"},
   };
   for (const Case &c : cases) EXPECT_EQ(UpdatedLog(c.fOld, 12, line), c.fNew) << c.fName;
}

} // namespace
