// mkscan's detector frames read back by the importer with its default
// orientation: every imported curve equals the one mkscan writes into its
// own curve file, across blocks of rows and passes of TIFF frames.
#include "Importer.h"

#include "../../tools/mkscan/FrameWriter.h"

#include "ImportFixtures.h"

#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <filesystem>

using namespace TovalinImport;

namespace {

/// One curve: title, entries and bin contents (under- and overflow included).
struct Curve {
   std::string fTitle;
   Double_t fEntries = 0;
   std::vector<Double_t> fCells;
   bool operator==(const Curve &c) const { return fTitle == c.fTitle && fEntries == c.fEntries && fCells == c.fCells; }
};

std::vector<Curve> ReadCurves(const std::string &path)
{
   std::vector<Curve> curves;
   TFile *f = TFile::Open(path.c_str(), "READ");
   TTree *tree = f ? f->Get<TTree>("rctree") : nullptr;
   TH1D *h = nullptr;
   if (tree && tree->SetBranchAddress("rchist", &h) >= 0)
      for (Long64_t e = 0; e < tree->GetEntries(); ++e) {
         tree->GetEntry(e);
         curves.push_back(Curve{h->GetTitle(), h->GetEntries(), std::vector<Double_t>(h->GetArray(), h->GetArray() + h->GetNbinsX() + 2)});
      }
   delete f;
   delete h;
   return curves;
}

struct FramesCase {
   const char *fName;
   const char *fFormat;
   Int_t fNx, fNy, fSteps;
   size_t fBlockBytes;   // small: many blocks of rows, the last one partial
   Int_t fFramesPerPass; // small: several TIFF passes over the pixels
};

class GeneratedFrames : public ::testing::TestWithParam<FramesCase> {};

TEST_P(GeneratedFrames, ImportGivesBackMkscansOwnCurves)
{
   const FramesCase &c = GetParam();
   const std::string dir = ImportFixtures::Folder(std::string("generated_") + c.fName);
   mkscan::Options o;
   o.fNx = c.fNx, o.fNy = c.fNy, o.fSteps = c.fSteps, o.fSeed = 5, o.fPrefix = "S", o.fQuiet = true;
   o.fOut = dir + "/curves";
   o.fThreads = 2;
   std::string err;
   ASSERT_TRUE(mkscan::Run(o, err)) << err;
   o.fOut = dir + "/frames";
   o.fFrames = c.fFormat;
   o.fBlockBytes = c.fBlockBytes;
   o.fFramesPerPass = c.fFramesPerPass;
   o.fThreads = 3;
   ASSERT_TRUE(mkscan::RunFrames(o, err)) << err;

   ImportOptions im;
   im.fOutput = dir + "/imported.root";
   im.fLog = dir + "/imported.log";
   im.fScan = o.fScan;
   if (o.fFrames == "tiff") {
      for (Int_t k = 0; k < o.fSteps; ++k) im.fInputs.push_back(mkscan::FrameTiffName(o, k));
      im.fHaveStartStep = true, im.fStart = mkscan::kStartDeg, im.fStep = mkscan::kStepDeg;
   } else {
      im.fInputs = {mkscan::FrameStackName(o)};
   }
   ASSERT_TRUE(Import(im, err)) << err;
   o.fOut = dir + "/curves";
   const std::vector<Curve> own = ReadCurves(mkscan::CurveFileName(o)), imported = ReadCurves(im.fOutput);
   ASSERT_EQ(own.size(), (size_t)c.fNx * c.fNy);
   ASSERT_EQ(imported.size(), own.size());
   for (size_t e = 0; e < own.size(); ++e) ASSERT_TRUE(imported[e] == own[e]) << "entry " << e << " " << own[e].fTitle;
   // The stack's own angles are mkscan's.
   if (o.fFrames == "hdf5") {
      EXPECT_NE(ImportFixtures::ReadText(im.fLog).find(" 10.25 "), std::string::npos);
   }
}

INSTANTIATE_TEST_SUITE_P(Formats, GeneratedFrames,
                         ::testing::Values(FramesCase{"hdf5_one_block", "hdf5", 9, 7, 12, 64 << 20, 256},
                                           FramesCase{"hdf5_blocks", "hdf5", 11, 13, 10, 11 * 10 * 2 * 3, 256},
                                           FramesCase{"tiff_one_pass", "tiff", 9, 7, 12, 64 << 20, 256},
                                           FramesCase{"tiff_passes_blocks", "tiff", 11, 13, 10, 11 * 4 * 2 * 2, 4}),
                         [](const ::testing::TestParamInfo<FramesCase> &i) { return std::string(i.param.fName); });

TEST(GeneratedFrames, BadFramesOptionIsOneLine)
{
   const char *argv[] = {"mkscan", "--frames", "png"};
   mkscan::Options o;
   std::string err;
   EXPECT_FALSE(mkscan::ParseOptions(3, argv, o, err));
   EXPECT_EQ(err, "mkscan: --frames needs hdf5 or tiff, got 'png'");
}

} // namespace
