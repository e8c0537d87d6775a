// The real scan SA1 end to end: 101 NeXus/HDF4 images of a diamond crystal
// imported into a curve file and a scan log, every pixel fitted, then the
// inspector's normalization, display and picking through its public API,
// checked against what the physics of this crystal says.
#include "Hdf4Reader.h"
#include "Importer.h"
#include "PickedCentroids.h"
#include "mendrak.h"
#include "tovalin.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <queue>

namespace {

const char *const kSa1 = TOVALIN_SA1_DIR;
const Int_t kNx = 83, kNy = 115, kFrames = 101;
const Double_t kMicroradPerStep = 3.4907; // 0.0002 degree

/// Where the test writes its files.
std::string DataPath(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = env && *env ? env : "/tmp/tovalin_e2e_test";
   std::filesystem::create_directories(dir);
   return dir + "/" + name;
}

/// The SA1 image files in name order (the order of the scan).
std::vector<std::string> Sa1Files()
{
   std::vector<std::string> files;
   for (const auto &e : std::filesystem::directory_iterator(kSa1))
      if (e.path().extension() == ".hdf") files.push_back(e.path().string());
   std::sort(files.begin(), files.end());
   return files;
}

/// Pixels of a map for which keep(value) holds, as (ix, iy).
std::vector<std::pair<Int_t, Int_t>> Pixels(const TH2D *map, const std::function<bool(Double_t)> &keep)
{
   std::vector<std::pair<Int_t, Int_t>> px;
   for (Int_t iy = 1; iy <= map->GetNbinsY(); ++iy)
      for (Int_t ix = 1; ix <= map->GetNbinsX(); ++ix)
         if (keep(map->GetBinContent(ix, iy))) px.emplace_back(ix, iy);
   return px;
}

/// Size of the largest 4-connected group of the given pixels.
size_t LargestGroup(const std::vector<std::pair<Int_t, Int_t>> &px)
{
   std::vector<int> grid((kNx + 2) * (kNy + 2), 0);
   for (auto p : px) grid[p.second * (kNx + 2) + p.first] = 1;
   size_t best = 0;
   for (auto p : px) {
      if (grid[p.second * (kNx + 2) + p.first] != 1) continue;
      size_t n = 0;
      std::queue<int> todo;
      todo.push(p.second * (kNx + 2) + p.first);
      grid[todo.front()] = 2;
      while (!todo.empty()) {
         int c = todo.front();
         todo.pop();
         ++n;
         for (int d : {1, -1, kNx + 2, -(kNx + 2)})
            if (grid[c + d] == 1) grid[c + d] = 2, todo.push(c + d);
      }
      best = std::max(best, n);
   }
   return best;
}

/// Median of values.
Double_t Median(std::vector<Double_t> v)
{
   std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
   return v[v.size() / 2];
}

using TovalinE2e::ShownCurve;

TEST(Sa1EndToEnd, ImportFitNormalizeDrawPick)
{
   if (!std::filesystem::is_directory(kSa1))
      GTEST_SKIP() << "the real scan SA1 is not at " << kSa1 << " (a clone has no ../shared/data); nothing to check";
   gROOT->SetBatch(kTRUE);

   // Import: 101 frames of 83 x 115 pixels, 0.0002 degree apart.
   TovalinImport::ImportOptions o;
   o.fInputs = Sa1Files();
   o.fOutput = DataPath("SA1_scan1_curves.root");
   o.fLog = DataPath("SA1.log");
   o.fScan = 1;
   std::filesystem::remove(o.fLog);
   std::string err;
   TovalinImport::ImportSummary s;
   ASSERT_TRUE(TovalinImport::Import(o, err, &s)) << err;
   EXPECT_EQ(s.fFrames, kFrames);
   EXPECT_EQ(s.fNx, kNx);
   EXPECT_EQ(s.fNy, kNy);
   EXPECT_NEAR(s.fStart, 17.4628, 1e-9);
   EXPECT_NEAR(s.fStep, 0.0002, 1e-12);

   // The image as viewers show it: the first image row is the map's top row,
   // the first column its left one. Map pixel (ix, iy) holds, at the first
   // angle, the first image's pixel at row kNy - iy, column ix - 1.
   {
      std::vector<TovalinImport::Frame> first;
      TovalinImport::Hdf4Reader reader;
      ASSERT_TRUE(reader.Read(Sa1Files().front(),
                              [&](TovalinImport::Frame &f, std::string &) {
                                 first.push_back(f);
                                 return true;
                              },
                              err))
         << err;
      ASSERT_EQ(first.size(), 1u);
      ASSERT_EQ(first[0].fRows, kNy);
      ASSERT_EQ(first[0].fCols, kNx);
      ASSERT_NEAR(first[0].fAngle, 17.4628, 1e-9) << "the first file is the first angle";
      TFile *file = TFile::Open(o.fOutput.c_str(), "READ");
      ASSERT_NE(file, nullptr);
      TTree *tree = file->Get<TTree>("rctree");
      TH1D *curve = nullptr;
      tree->SetBranchAddress("rchist", &curve);
      Long64_t mismatches = 0;
      for (Int_t iy = 1; iy <= kNy; ++iy)
         for (Int_t ix = 1; ix <= kNx; ++ix) {
            tree->GetEntry(Long64_t(iy - 1) * kNx + (ix - 1));
            const double image = first[0].fPixels[size_t(kNy - iy) * kNx + (ix - 1)];
            if (curve->GetBinContent(1) != image) ++mismatches;
         }
      EXPECT_EQ(mismatches, 0) << "pixels not where an image viewer shows them";
      delete file;
      delete curve; // the reader's histogram belongs to the caller
   }

   // Fit every pixel into the eight raw maps, kept in memory for the inspector.
   std::vector<TH2D *> maps = mendrak::NewMaps(kNx, kNy);
   {
      TFile *file = TFile::Open(o.fOutput.c_str(), "READ");
      ASSERT_NE(file, nullptr);
      TTree *tree = file->Get<TTree>("rctree");
      ASSERT_NE(tree, nullptr);
      ASSERT_EQ(tree->GetEntries(), kNx * kNy);
      mendrak fitter(tree);
      ASSERT_EQ(fitter.FitMaps(maps.data()), 0);
      delete file;
   }
   for (TH2D *m : maps) m->SetDirectory(gROOT);
   TH2D *hamp = maps[TovalinMaps::kAmp], *hmu = maps[TovalinMaps::kMu], *hsigma = maps[TovalinMaps::kSigma];
   std::unique_ptr<TH2D> rawMu((TH2D *)hmu->Clone("hmu_raw"));
   rawMu->SetDirectory(nullptr);

   tovalin t("SA1", 1, o.fOutput.c_str(), o.fLog.c_str());
   gROOT->cd(); // the curve file became current; the maps live in memory
   EXPECT_NEAR(t.GetMicroradPerStep(), kMicroradPerStep, 5e-5);

   // The crystal: pixels with a fitted peak, one compact region well inside the image.
   auto crystal = Pixels(hamp, [](Double_t a) { return a > 0; });
   ASSERT_GT(crystal.size(), 500u);
   Int_t x0 = kNx, x1 = 0, y0 = kNy, y1 = 0;
   for (auto p : crystal) {
      x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
      y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
   }
   const size_t group = LargestGroup(crystal);
   const Double_t filled = (Double_t)crystal.size() / ((x1 - x0 + 1) * (y1 - y0 + 1));
   EXPECT_GT(group, 0.95 * crystal.size()); // one piece, a few stray pixels at most
   EXPECT_GT(filled, 0.5);                  // compact: fills most of its bounding box
   EXPECT_LT(crystal.size(), 0.8 * kNx * kNy); // with background around it
   for (Int_t margin : {x0 - 1, kNx - x1, y0 - 1, kNy - y1}) EXPECT_GE(margin, 5) << "well inside the image";

   // Normalize: background cleared, crystal pixels in microradians.
   ASSERT_EQ(t.Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]), 0);
   auto kept = Pixels(hamp, [](Double_t a) { return a != 0; });
   Int_t edgeKept = 0;
   for (auto p : kept) edgeKept += p.first == 1 || p.first == kNx || p.second == 1 || p.second == kNy;
   EXPECT_EQ(edgeKept, 0) << "background pixels along the image's edges must be cleared";
   for (Int_t iy = 1; iy <= kNy; ++iy)
      for (Int_t ix = 1; ix <= kNx; ++ix)
         if (hamp->GetBinContent(ix, iy) == 0) {
            ASSERT_EQ(hmu->GetBinContent(ix, iy), 0) << ix << " " << iy;
            ASSERT_EQ(hsigma->GetBinContent(ix, iy), 0) << ix << " " << iy;
         }

   // The whole-crystal curve peaks inside the scan.
   TH1D *rcurve = (TH1D *)gROOT->FindObject("rcurve");
   ASSERT_NE(rcurve, nullptr);
   ASSERT_EQ(rcurve->GetNbinsX(), kFrames);
   const Int_t peak = rcurve->GetMaximumBin();
   EXPECT_GT(peak, 5);
   EXPECT_LT(peak, kFrames - 5);
   EXPECT_GT(rcurve->GetBinContent(peak), 1.1 * std::max(rcurve->GetBinContent(1), rcurve->GetBinContent(kFrames)));

   // Rocking-curve widths: a few scan steps, tens of microradians.
   std::vector<Double_t> widths;
   for (auto p : kept) widths.push_back(hsigma->GetBinContent(p.first, p.second));
   ASSERT_FALSE(widths.empty());
   const Double_t width = Median(widths);
   EXPECT_GT(width, 1 * kMicroradPerStep);
   EXPECT_LT(width, 10 * kMicroradPerStep);

   // Display and picking through the public API; the colour scale starts at
   // the lowest kept centroid, so that cleared pixels stay blank.
   Double_t lowest = 1e300;
   for (auto p : kept) lowest = std::min(lowest, hmu->GetBinContent(p.first, p.second));
   hmu->SetMinimum(std::floor(lowest));
   EXPECT_EQ(t.Draw(hmu), 0);
   TCanvas *c2 = (TCanvas *)gROOT->GetListOfCanvases()->FindObject("c2");
   ASSERT_NE(c2, nullptr);
   c2->SaveAs(DataPath("sa1_centroid_map.png").c_str());
   EXPECT_EQ(t.PickOn(hmu), 0);
   c2 = (TCanvas *)gROOT->GetListOfCanvases()->FindObject("c2");
   ASSERT_NE(c2, nullptr);
   ASSERT_NE(ShownCurve("c1"), nullptr);
   // A crystal pixel near the middle of the region.
   Int_t ix = (x0 + x1) / 2, iy = (y0 + y1) / 2;
   for (Int_t d = 0; hamp->GetBinContent(ix, iy) == 0 && d < 20; ++d) ++ix;
   ASSERT_NE(hamp->GetBinContent(ix, iy), 0);
   c2->HandleInput(kMouseMotion, EventPixel::Column(c2, hmu, ix), EventPixel::Row(c2, hmu, iy));
   TH1D *picked = ShownCurve("c1");
   ASSERT_NE(picked, nullptr);
   EXPECT_EQ(std::string(picked->GetTitle()).find("pixel (" + std::to_string(ix) + ", " + std::to_string(iy) + ")"),
             0u)
      << picked->GetTitle();
   // Bin k + 1 centred on step k: the axis runs from -1/2 to 100 + 1/2 steps.
   EXPECT_NEAR(picked->GetXaxis()->GetXmin(), -0.5 * kMicroradPerStep, 1e-2);
   EXPECT_NEAR(picked->GetXaxis()->GetXmax(), (kFrames - 0.5) * kMicroradPerStep, 1e-2);
   TF1 *shape = picked->GetFunction("rcshape");
   ASSERT_NE(shape, nullptr);
   const Double_t pickedMax = picked->GetMaximum();
   EXPECT_GT(pickedMax, 3500); // the peak stands well above the dark counts of about 2700
   TCanvas *c1 = (TCanvas *)gROOT->GetListOfCanvases()->FindObject("c1");
   ASSERT_NE(c1, nullptr);
   c1->SaveAs(DataPath("sa1_picked_curve.png").c_str());
   c2->HandleInput(kButton1Down, EventPixel::Column(c2, hmu, ix), EventPixel::Row(c2, hmu, iy));

   // Every crystal pixel: the map's centroid is the one the picker fits.
   EXPECT_EQ(t.PickOn(hmu), 0);
   const size_t checked = TovalinE2e::CheckPickedCentroids(hmu, *rawMu, *maps[TovalinMaps::kBase], t.GetMicroradPerStep());
   EXPECT_EQ(checked, kept.size());
   TH1D *last = ShownCurve("c1");
   ASSERT_NE(last, nullptr);
   EXPECT_NEAR(last->GetXaxis()->GetBinCenter(1), 0, 1e-9) << "x = 0 is the first frame's angle";

   std::printf("SA1: %.5f urad/step; crystal %zu pixels in x %d..%d, y %d..%d (%.0f%% of its box, largest piece "
               "%zu); %zu kept after the cut; rcurve peak at bin %d of %d; median width %.2f urad (%.2f steps); "
               "picked pixel (%d, %d) max %.0f\n",
               t.GetMicroradPerStep(), crystal.size(), x0, x1, y0, y1, 100 * filled, group, kept.size(), peak,
               kFrames, width, width / kMicroradPerStep, ix, iy, pickedMax);
}

} // namespace
