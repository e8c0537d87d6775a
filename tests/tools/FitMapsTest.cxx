// The batch fit of a scan's curves into the eight maps (mendrak::FitMaps),
// on mkscan's model crystal and on hand-made curves, and tovalin-fit's file
// handling and progress line.
#include "../../tools/fit/FitCurves.h"
#include "../../tools/mkscan/ScanWriter.h"
#include "FileContents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

namespace {

using namespace TovalinMaps;

// Falls back to /tmp when TOVALIN_TEST_DATA is unset or empty. The folder is created here, and one
// left by an earlier run is kept with its files, so a test that checks for a missing file must
// remove it first.
std::string OutDir(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = std::string(env && *env ? env : "/tmp/tovalin_tools_test") + "/fit_" + name;
   std::filesystem::create_directories(dir);
   return dir;
}

// Reads the whole file for byte-by-byte comparison. A file that cannot be opened gives an empty
// string, so callers check that the run succeeded before they compare two results.
std::string Bytes(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A model scan of 48 × 40 pixels and 100 steps, written once.
const mkscan::Options &ModelScan()
{
   // The initialiser runs mkscan on the first call only; later tests share its files and must not
   // change them. The lambda returns a value, so it has to use EXPECT_TRUE: an ASSERT macro
   // returns void and would not compile here.
   static mkscan::Options o = [] {
      mkscan::Options s;
      s.fNx = 48;
      s.fNy = 40;
      s.fOut = OutDir("model");
      s.fQuiet = true;
      std::string err;
      EXPECT_TRUE(mkscan::Run(s, err)) << err;
      return s;
   }();
   return o;
}

/// The values of one pixel of a maps file.
struct MapsFile {
   // Owns the open file. With TH1::AddDirectory on, the histograms read from it belong to its
   // directory, so the fMap pointers are good only as long as this member lives.
   std::unique_ptr<TFile> fFile;
   TH2D *fMap[kNumMaps];
   // If the file does not open, every map pointer is null, as is that of a map the file lacks.
   // operator() dereferences them unchecked, so tests assert on fMap before they read values.
   explicit MapsFile(const std::string &path) : fFile(TFile::Open(path.c_str()))
   {
      for (Int_t m = 0; m < kNumMaps; ++m) fMap[m] = fFile ? fFile->Get<TH2D>(kMaps[m].fName) : 0;
   }
   Double_t operator()(EMap m, Int_t ix, Int_t iy) const { return fMap[m]->GetBinContent(ix, iy); }
};

// Builds the crystal model again from the same options that wrote the scan and compares its truth,
// pixel by pixel, with the maps that were fitted to the noisy curves.
TEST(FitMaps, ModelTruthRecoveredOnEveryCrystalPixelAndBackgroundCleared)
{
   const mkscan::Options &o = ModelScan();
   mkscan::Crystal crystal(o);
   MapsFile maps(mkscan::MapsFileName(o));
   for (Int_t m = 0; m < kNumMaps; ++m) ASSERT_NE(maps.fMap[m], nullptr) << kMaps[m].fName;
   Int_t crystalPixels = 0, cleared = 0;
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) {
         // Pixel indices run from 1, as histogram bins do, so the same pair addresses both the
         // model and the maps.
         const mkscan::Truth t = crystal.At(ix, iy);
         const Double_t amp = maps(kAmp, ix, iy), sigma = maps(kSigma, ix, iy);
         if (t.fKind == mkscan::kCrystal) {
            ++crystalPixels;
            // Errors expected of Poisson counts: a few hundredths of a step
            // in centre and width, a few per cent in height.
            EXPECT_NEAR(maps(kMu, ix, iy), t.fMu, 0.25) << ix << "," << iy;
            EXPECT_NEAR(sigma, t.fSigma, 0.1 * t.fSigma) << ix << "," << iy;
            EXPECT_NEAR(amp, t.fAmp, 0.1 * t.fAmp) << ix << "," << iy;
            EXPECT_NEAR(maps(kBase, ix, iy), t.fBase, 3) << ix << "," << iy;
            EXPECT_GE(amp * sigma, 1.0) << "kept by the validity cut";
         } else if (t.fKind == mkscan::kBackground || t.fKind == mkscan::kDead || t.fKind == mkscan::kHot) {
            // These kinds must have a height of exactly 0, so that amp * sigma stays under the cut
            // at 1. A pixel of a kind named in neither branch is not checked.
            ++cleared;
            EXPECT_EQ(amp, 0) << "no significant peak at " << ix << "," << iy;
            EXPECT_LT(amp * sigma, 1.0);
         }
      }
   // Keeps the loop from passing with little checked: of 1920 pixels, more than 960 must be
   // crystal and more than 192 cleared.
   EXPECT_GT(crystalPixels, o.fNx * o.fNy / 2);
   EXPECT_GT(cleared, o.fNx * o.fNy / 10);
}

TEST(FitMaps, MomentsMaximumAndPeakPosition)
{
   // Curve of pixel (1, 1): baseline 10 and a triangle at steps 3..5; pixel (2, 1): all zero.
   TH1::AddDirectory(kFALSE);
   TTree tree("rctree", "curves");
   TH1D *h = new TH1D("rchist", "", 10, -0.5, 9.5);
   tree.Branch("rchist", &h);
   const Double_t first[10] = {10, 10, 10, 30, 50, 30, 10, 10, 10, 10};
   for (Int_t k = 0; k < 10; ++k) h->SetBinContent(k + 1, first[k]);
   tree.Fill();
   h->Reset();
   tree.Fill();
   std::vector<TH2D *> maps = mendrak::NewMaps(2, 1);
   mendrak fitter(&tree);
   ASSERT_EQ(fitter.FitMaps(maps.data(), 2), 0);
   EXPECT_EQ(maps[kMax]->GetBinContent(1, 1), 50);
   EXPECT_EQ(maps[kPeak]->GetBinContent(1, 1), 4) << "steps counted from 0";
   const Double_t base = maps[kBase]->GetBinContent(1, 1);
   EXPECT_NEAR(base, 10, 0.5);
   Double_t w = 0, wk = 0, wkk = 0;
   for (Int_t k = 0; k < 10; ++k) {
      Double_t a = std::max(0.0, first[k] - base); // weights above the fitted baseline
      w += a;
      wk += a * k;
      wkk += a * k * k;
   }
   EXPECT_NEAR(maps[kMean]->GetBinContent(1, 1), wk / w, 1e-9);
   EXPECT_NEAR(maps[kRms]->GetBinContent(1, 1), std::sqrt(wkk / w - (wk / w) * (wk / w)), 1e-9);
   EXPECT_NEAR(maps[kMu]->GetBinContent(1, 1), 4, 1e-6) << "symmetric peak";
   for (Int_t m = 0; m < kNumMaps; ++m)
      EXPECT_EQ(maps[m]->GetBinContent(2, 1), m == kMu ? -1 : 0) << "dead pixel, " << kMaps[m].fName;
   for (TH2D *m : maps) delete m;
   delete h;
   TH1::AddDirectory(kTRUE);
}

TEST(FitMaps, DegenerateCurvesGiveFiniteValues)
{
   const Double_t nan = std::numeric_limits<Double_t>::quiet_NaN();
   const std::vector<std::vector<Double_t>> curves = {
      {nan, nan, nan, nan, nan, nan},  {0, 0, 0, 900, 0, 0},  {5, 5, 5, 5, 5, 5},
      {1000, 500, 100, 20, 20, 20},    {20, nan, 20, 400, 20, 20}, {-5, -6, -20, -6, -5, -5},
   };
   TH1::AddDirectory(kFALSE);
   TTree tree("rctree", "curves");
   TH1D *h = new TH1D("rchist", "", 6, -0.5, 5.5);
   tree.Branch("rchist", &h);
   for (const std::vector<Double_t> &c : curves) {
      for (Int_t k = 0; k < 6; ++k) h->SetBinContent(k + 1, c[k]);
      tree.Fill();
   }
   std::vector<TH2D *> maps = mendrak::NewMaps((Int_t)curves.size(), 1);
   mendrak fitter(&tree);
   ASSERT_EQ(fitter.FitMaps(maps.data(), 3), 0);
   for (Int_t ix = 1; ix <= (Int_t)curves.size(); ++ix)
      for (Int_t m = 0; m < kNumMaps; ++m)
         EXPECT_TRUE(std::isfinite(maps[m]->GetBinContent(ix, 1))) << "curve " << ix << " " << kMaps[m].fName;
   EXPECT_EQ(maps[kAmp]->GetBinContent(3, 1), 0) << "flat";
   EXPECT_NEAR(maps[kBase]->GetBinContent(3, 1), 5, 1e-9);
   EXPECT_NEAR(maps[kMu]->GetBinContent(5, 1), 3, 0.2) << "a NaN bin is left out";
   for (TH2D *m : maps) delete m;
   delete h;
   TH1::AddDirectory(kTRUE);
}

TEST(FitMaps, BinErrorsAsTheHistogramGivesThem)
{
   // No peak in either curve: the baseline is the error-weighted mean, with
   // errors √content for plain counts and the set errors for the second.
   TH1::AddDirectory(kFALSE);
   TTree tree("rctree", "curves");
   TH1D *h = new TH1D("rchist", "", 6, -0.5, 5.5);
   tree.Branch("rchist", &h);
   for (Int_t k = 0; k < 6; ++k) h->SetBinContent(k + 1, k % 2 ? 20 : 10);
   tree.Fill();
   for (Int_t k = 0; k < 6; ++k) h->SetBinError(k + 1, 1);
   tree.Fill();
   std::vector<TH2D *> maps = mendrak::NewMaps(2, 1);
   mendrak fitter(&tree);
   ASSERT_EQ(fitter.FitMaps(maps.data(), 1), 0);
   EXPECT_NEAR(maps[kBase]->GetBinContent(1, 1), 6 / (3 / 10.0 + 3 / 20.0), 1e-9);
   EXPECT_NEAR(maps[kBase]->GetBinContent(2, 1), 15, 1e-9);
   EXPECT_EQ(maps[kAmp]->GetBinContent(1, 1), 0);
   for (TH2D *m : maps) delete m;
   delete h;
   TH1::AddDirectory(kTRUE);
}

TEST(FitMaps, BadInputIsReportedAndTheMapsStayUntouched)
{
   TH1::AddDirectory(kFALSE);
   TTree tree("rctree", "curves");
   TH1D *h = new TH1D("rchist", "", 5, -0.5, 4.5);
   tree.Branch("rchist", &h);
   for (Int_t e = 0; e < 6; ++e) tree.Fill();
   TTree other("other", "no rchist");
   TH1D *g = new TH1D("g", "", 5, -0.5, 4.5);
   other.Branch("curve", &g);
   for (Int_t e = 0; e < 6; ++e) other.Fill();
   std::vector<TH2D *> good = mendrak::NewMaps(3, 2), wrong = mendrak::NewMaps(3, 3);
   std::vector<TH2D *> mixed = good;
   mixed[kRms] = wrong[kRms];
   std::vector<TH2D *> withNull = good;
   withNull[kPeak] = 0;
   for (TH2D *m : good) m->SetBinContent(1, 1, 42);
   struct Case {
      TTree *fTree;
      TH2D *const *fMaps;
      const char *fError;
   } cases[] = {
      {0, good.data(), "mendrak::FitMaps error - no tree of curves to fit\n"},
      {&tree, 0, "mendrak::FitMaps error - no maps to fill\n"},
      {&tree, withNull.data(), "mendrak::FitMaps error - hpeak map is null\n"},
      {&tree, mixed.data(), "mendrak::FitMaps error - hrms map does not have the 3 x 2 pixels of hbase\n"},
      {&tree, wrong.data(), "mendrak::FitMaps error - the tree holds 6 curves for 3 x 3 pixels\n"},
      {&other, good.data(), "mendrak::FitMaps error - the tree has no branch rchist\n"},
   };
   for (const Case &c : cases) {
      mendrak fitter(c.fTree);
      testing::internal::CaptureStderr();
      EXPECT_EQ(fitter.FitMaps(c.fMaps), 1);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), c.fError);
   }
   for (TH2D *m : good) EXPECT_EQ(m->GetBinContent(1, 1), 42);
   for (TH2D *m : good) delete m;
   for (TH2D *m : wrong) delete m;
   delete h;
   delete g;
   TH1::AddDirectory(kTRUE);
}

TEST(FitMaps, CurveUnreadableHalfWayLeavesTheMapsAsTheyWere)
{
   // A curve file whose later baskets are damaged: the curves before them
   // are fitted, and their values written, before the read fails.
   const std::string path = OutDir("damaged") + "/curves.root";
   const Int_t nx = 40, ny = 25, n = 50;
   {
      TFile *f = TFile::Open(path.c_str(), "RECREATE");
      TTree *t = new TTree("rctree", "");
      TH1D *c = new TH1D("rchist", "", n, -0.5, n - 0.5);
      c->SetDirectory(0);
      t->Branch("rchist", &c, 4000);
      std::mt19937 rng(3);
      std::poisson_distribution<int> counts(400);
      for (Int_t e = 0; e < nx * ny; ++e) {
         for (Int_t bin = 1; bin <= n; ++bin) c->SetBinContent(bin, 20 + (std::abs(bin - 25) < 4 ? counts(rng) : 0));
         t->Fill();
      }
      t->Write();
      delete f;
      delete c;
   }
   {
      std::fstream damage(path, std::ios::in | std::ios::out | std::ios::binary);
      damage.seekp((Long64_t)std::filesystem::file_size(path) * 3 / 5);
      damage << std::string(64, '\x5a');
   }
   std::unique_ptr<TFile> file(TFile::Open(path.c_str()));
   ASSERT_TRUE(file && !file->IsZombie());
   TTree *tree = file->Get<TTree>("rctree");
   ASSERT_NE(tree, nullptr);
   std::vector<TH2D *> empty = mendrak::NewMaps(nx, ny), filled = mendrak::NewMaps(nx, ny);
   for (TH2D *m : filled)
      for (Int_t ix = 1; ix <= nx; ++ix) m->SetBinContent(ix, ix % ny + 1, ix % 3 ? 42.0 : -0.0);
   auto cells = [](const TH2D *m) { return std::vector<Double_t>(m->GetArray(), m->GetArray() + m->GetNcells()); };
   for (std::vector<TH2D *> *maps : {&empty, &filled}) {
      std::vector<std::vector<Double_t>> before;
      for (TH2D *m : *maps) before.push_back(cells(m));
      const Double_t entries = (*maps)[kBase]->GetEntries();
      for (Int_t threads : {1, 3}) {
         mendrak fitter(tree);
         testing::internal::CaptureStderr();
         EXPECT_EQ(fitter.FitMaps(maps->data(), threads), 1);
         const std::string said = testing::internal::GetCapturedStderr();
         EXPECT_NE(said.find("mendrak::FitMaps error - cannot read curve "), std::string::npos) << said;
         for (Int_t m = 0; m < kNumMaps; ++m) {
            const std::vector<Double_t> after = cells((*maps)[m]);
            ASSERT_EQ(std::memcmp(after.data(), before[m].data(), after.size() * sizeof(Double_t)), 0)
               << kMaps[m].fName << " with " << threads << " threads";
         }
         EXPECT_EQ((*maps)[kBase]->GetEntries(), entries);
      }
   }
   for (TH2D *m : empty) delete m;
   for (TH2D *m : filled) delete m;
}

TEST(FitMaps, SameSeedSameMapsWithAnyNumberOfThreads)
{
   mkscan::Options one = ModelScan(), many = ModelScan();
   one.fOut = OutDir("threads1");
   one.fThreads = 1;
   many.fOut = OutDir("threads4");
   many.fThreads = 4;
   std::string err;
   ASSERT_TRUE(mkscan::Run(one, err)) << err;
   ASSERT_TRUE(mkscan::Run(many, err)) << err;
   EXPECT_EQ(testfiles::Contents(mkscan::MapsFileName(one)), testfiles::Contents(mkscan::MapsFileName(many)));
   EXPECT_EQ(testfiles::Contents(mkscan::MapsFileName(one)), testfiles::Contents(mkscan::MapsFileName(ModelScan())));
   EXPECT_EQ(testfiles::Contents(mkscan::CurveFileName(one)), testfiles::Contents(mkscan::CurveFileName(many)));
}

TEST(TovalinFit, WritesTheMapsOfTheCurves)
{
   const mkscan::Options &o = ModelScan();
   TovalinTools::FitOptions f;
   f.fCurves = mkscan::CurveFileName(o);
   f.fMaps = OutDir("tool") + "/maps.root";
   f.fThreads = 2;
   f.fQuiet = true;
   std::string err;
   Int_t nx = 0, ny = 0;
   ASSERT_TRUE(TovalinTools::FitCurveFile(f, err, &nx, &ny)) << err;
   EXPECT_EQ(nx, o.fNx) << "grid from the last curve's title";
   EXPECT_EQ(ny, o.fNy);
   MapsFile ours(f.fMaps), model(mkscan::MapsFileName(o));
   mkscan::Crystal crystal(o);
   for (Int_t m = 0; m < kNumMaps; ++m) {
      ASSERT_NE(ours.fMap[m], nullptr);
      EXPECT_EQ(ours.fMap[m]->GetXaxis()->GetXmax(), (Double_t)o.fNx) << "pixel units";
   }
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix)
         if (crystal.Kind(ix, iy) == mkscan::kCrystal || crystal.Kind(ix, iy) == mkscan::kBackground) {
            for (Int_t m = 0; m < kNumMaps; ++m) ASSERT_EQ(ours(EMap(m), ix, iy), model(EMap(m), ix, iy));
         }
   // Beside the eight, unchanged: the model-free maps, each pixel's curve
   // measured on its own axis.
   std::unique_ptr<TFile> curves(TFile::Open(f.fCurves.c_str()));
   ASSERT_TRUE(curves && !curves->IsZombie());
   TTree *tree = curves->Get<TTree>("rctree");
   ASSERT_NE(tree, nullptr);
   TH1D *curve = nullptr;
   tree->SetBranchAddress("rchist", &curve);
   TH2D *fwhm = ours.fFile->Get<TH2D>("hfwhm"), *mid = ours.fFile->Get<TH2D>("hmid"), *com = ours.fFile->Get<TH2D>("hcom");
   ASSERT_TRUE(fwhm && mid && com);
   Int_t measured = 0;
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) {
         ASSERT_GT(tree->GetEntry(Long64_t(iy - 1) * o.fNx + (ix - 1)), 0);
         std::vector<Double_t> x(curve->GetNbinsX());
         for (Int_t k = 0; k < curve->GetNbinsX(); ++k) x[k] = curve->GetXaxis()->GetBinCenter(k + 1);
         const mendrak::Shape shape = mendrak::MeasureShape(curve->GetNbinsX(), x.data(), curve->GetArray() + 1);
         ASSERT_EQ(fwhm->GetBinContent(ix, iy), shape.fWidth ? shape.fFwhm : 0) << ix << ", " << iy;
         ASSERT_EQ(mid->GetBinContent(ix, iy), shape.fWidth ? shape.fMidpoint : -1) << ix << ", " << iy;
         ASSERT_EQ(com->GetBinContent(ix, iy), shape.fMass ? shape.fCentreOfMass : 0) << ix << ", " << iy;
         if (crystal.Kind(ix, iy) == mkscan::kCrystal) {
            // A Gaussian crystal curve: its FWHM is close to the fitted 2.3548 sigma.
            EXPECT_NEAR(shape.fFwhm, 2.3548 * ours(kSigma, ix, iy), 0.25 * 2.3548 * ours(kSigma, ix, iy));
            ++measured;
         }
      }
   EXPECT_GT(measured, 100);
   tree->ResetBranchAddresses();
   delete curve;

   f.fNx = o.fNy; // a wrong grid that still divides: accepted as given
   f.fMaps = OutDir("tool") + "/transposed.root";
   EXPECT_TRUE(TovalinTools::FitCurveFile(f, err, &nx, &ny)) << err;
   EXPECT_EQ(nx, o.fNy);
}

TEST(TovalinFit, BadInputLeavesNoMapsFile)
{
   const std::string dir = OutDir("bad");
   std::filesystem::remove(dir + "/out.root");
   {
      std::ofstream(dir + "/garbage.root") << "not a curve file";
      TFile *f = TFile::Open((dir + "/notree.root").c_str(), "RECREATE");
      TH1D h("h", "", 3, 0, 3);
      h.SetDirectory(0);
      f->WriteTObject(&h);
      delete f;
      // A tree without pixel titles: its grid must be given.
      f = TFile::Open((dir + "/untitled.root").c_str(), "RECREATE");
      TTree *t = new TTree("rctree", "");
      TH1D *c = new TH1D("rchist", "", 4, -0.5, 3.5);
      c->SetDirectory(0);
      t->Branch("rchist", &c);
      for (Int_t e = 0; e < 6; ++e) t->Fill();
      t->Write();
      delete f;
      delete c;
   }
   struct Case {
      std::string fCurves;
      Int_t fNx;
      std::string fError;
   } cases[] = {
      {dir + "/missing.root", 0, dir + "/missing.root: no such file"},
      {dir + "/garbage.root", 0, dir + "/garbage.root: cannot be read as a curve file"},
      {dir + "/notree.root", 0, dir + "/notree.root: no tree rctree"},
      {dir + "/untitled.root", 0, dir + "/untitled.root: cannot tell the pixel grid from the curves' titles; give --nx"},
      {dir + "/untitled.root", 4, dir + "/untitled.root: 6 curves do not make rows of 4 pixels"},
      {dir + "/maps.root", 0, dir + "/maps.root: the maps file would replace the curve file"},
   };
   std::ofstream(dir + "/maps.root") << "x";
   std::filesystem::remove(dir + "/out.root"); // left by an earlier run
   for (const Case &c : cases) {
      TovalinTools::FitOptions f;
      f.fCurves = c.fCurves;
      f.fMaps = c.fCurves == dir + "/maps.root" ? c.fCurves : dir + "/out.root";
      f.fNx = c.fNx;
      f.fQuiet = true;
      std::string err;
      testing::internal::CaptureStderr();
      EXPECT_FALSE(TovalinTools::FitCurveFile(f, err));
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "our one line only";
      EXPECT_EQ(err, c.fError);
   }
   EXPECT_EQ(Bytes(dir + "/maps.root"), "x");
   for (const auto &entry : std::filesystem::directory_iterator(dir))
      EXPECT_NE(entry.path().filename(), "out.root") << "no maps file after a failure";
   TovalinTools::FitOptions f;
   f.fCurves = dir + "/untitled.root";
   f.fNx = 3;
   f.fMaps = dir + "/no/such/folder/maps.root";
   std::string err;
   testing::internal::CaptureStderr();
   EXPECT_FALSE(TovalinTools::FitCurveFile(f, err));
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
   EXPECT_EQ(err, "cannot write " + f.fMaps);
   f.fMaps = dir + "/out.root";
   EXPECT_TRUE(TovalinTools::FitCurveFile(f, err)) << err;
   for (const auto &entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

TEST(TovalinFit, ProgressLine)
{
   // 100 curves in 2 s are 50 per second, and the 300 left take 6 s. A finished count gives total
   // time and mean rate instead, and with nothing done there is no rate or time left to show.
   EXPECT_EQ(TovalinTools::ProgressText("fit", "curves", 100, 400, 2.0), "fit: 100 / 400 curves (25.0%), 50 /s, 6 s left");
   EXPECT_EQ(TovalinTools::ProgressText("fit", "curves", 400, 400, 4.0), "fit: 400 curves in 4.0 s, 100 /s");
   EXPECT_EQ(TovalinTools::ProgressText("fit", "curves", 0, 400, 0.0), "fit: 0 / 400 curves");
   EXPECT_FALSE(TovalinTools::ProgressWanted(true));
   const char *ci = std::getenv("CI");
   // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
   // The variable is put back at the end for later tests.
   std::string saved = ci ? ci : "";
   setenv("CI", "true", 1);
   EXPECT_FALSE(TovalinTools::ProgressWanted(false));
   if (ci)
      setenv("CI", saved.c_str(), 1);
   else
      unsetenv("CI");
}

} // namespace
