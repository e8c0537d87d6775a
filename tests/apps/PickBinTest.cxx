// Picking named bins on a map with more bins than the canvas has screen
// pixels: every bin shows its own curve, the edge bins included, and the
// curves saved (text and ROOT file) are the pixels' own.
#include "AppTestKit.h"
#include "Render.h"
#include "ScanWriter.h"
#include "Session.h"

#include "TCanvas.h"
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"
#include "TROOT.h"
#include "TTree.h"

#include "JsrootReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

/// Picks every bin of a generated nx × ny map, drawn with fewer screen
/// pixels than bins along at least one axis, and checks each shown curve
/// against its tree entry.
void CheckEveryBin(int nx, int ny)
{
   mkscan::Options scan;
   scan.fNx = nx, scan.fNy = ny;
   scan.fSteps = 30;
   scan.fQuiet = true;
   scan.fPrefix = "big" + std::to_string(nx) + "x" + std::to_string(ny);
   const char *dir = std::getenv("TOVALIN_TEST_DATA");
   scan.fOut = (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/tovalin_pick_bin";
   std::string error;
   ASSERT_TRUE(mkscan::Run(scan, error)) << error;

   // The curves as the tree holds them, entry (iy - 1) * nx + (ix - 1).
   std::vector<std::vector<double>> curves;
   {
      std::unique_ptr<TFile> file(TFile::Open(mkscan::CurveFileName(scan).c_str(), "READ"));
      ASSERT_TRUE(file && !file->IsZombie());
      TTree *tree = file->Get<TTree>("rctree");
      ASSERT_NE(tree, nullptr);
      TH1D *curve = nullptr;
      tree->SetBranchAddress("rchist", &curve);
      for (Long64_t e = 0; e < tree->GetEntries(); ++e) {
         tree->GetEntry(e);
         curves.emplace_back(curve->GetArray() + 1, curve->GetArray() + 1 + scan.fSteps);
      }
      tree->ResetBranchAddresses();
      delete curve;
   }

   gROOT->SetBatch(kTRUE);
   TovalinApp::Options opt;
   opt.fCurves = mkscan::CurveFileName(scan);
   opt.fLog = mkscan::LogFileName(scan);
   opt.fMaps = mkscan::MapsFileName(scan);
   opt.fSample = scan.fPrefix;
   opt.fScan = scan.fScan;
   TovalinApp::Session session;
   ASSERT_TRUE(session.Open(opt, error)) << error;
   testing::internal::CaptureStdout();
   TovalinApp::StartPicking(session, opt);
   testing::internal::GetCapturedStdout();
   TCanvas *c2 = TovalinApp::FindCanvas("c2");
   ASSERT_NE(c2, nullptr);
   const unsigned ww = c2->GetWw(), wh = c2->GetWh();
   ASSERT_TRUE(ww < unsigned(nx) || wh < unsigned(ny)) << "the map is drawn with fewer screen pixels than bins";
   size_t wrong = 0;
   {
      TovalinApp::BinPicker picker(c2, session.Map(opt.fMap));
      EXPECT_LE(double(c2->GetWw()) * c2->GetWh(), 64e6) << "enlarged only where the bins need it";
      for (int iy = 1; iy <= scan.fNy; ++iy)
         for (int ix = 1; ix <= scan.fNx; ++ix) {
            ASSERT_TRUE(picker.Show(ix, iy)) << ix << ", " << iy;
            TH1 *shown = TovalinApp::ShownCurve(TovalinApp::FindCanvas("c1"));
            ASSERT_NE(shown, nullptr);
            const std::vector<double> &expected = curves[size_t(iy - 1) * scan.fNx + (ix - 1)];
            bool same = shown->GetNbinsX() == scan.fSteps;
            for (int k = 0; same && k < scan.fSteps; ++k) same = shown->GetBinContent(k + 1) == expected[k];
            if (!same && ++wrong <= 5) ADD_FAILURE() << "bin (" << ix << ", " << iy << ") shows " << shown->GetTitle();
         }
   }
   EXPECT_EQ(wrong, 0u);
   EXPECT_EQ(c2->GetWw(), ww) << "the canvas gets its size back";
   EXPECT_EQ(c2->GetWh(), wh);
}

TEST(PickBin, EveryBinOfA512By512MapShowsItsOwnCurve)
{
   // The image canvas is 400 pixels high whatever the map: 512 rows and columns are below one pixel each.
   CheckEveryBin(512, 512);
}

/// The numbers of a saved curve's text: angle and intensity per bin, after
/// the header lines.
std::vector<std::pair<double, double>> SavedCurve(const std::string &path)
{
   std::vector<std::pair<double, double>> rows;
   std::ifstream in(path);
   for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      double theta = 0, y = 0;
      if (s >> theta >> y) rows.emplace_back(theta, y);
   }
   return rows;
}

/// The saved ROOT file of a picked curve: one TH1D, read by rootlite and by
/// JSROOT (no message), its bins the tree entry's bit for bit, its angles
/// and title those of the text file.
void ExpectSavedRootCurve(const std::string &stem, const TH1D &entry,
                          const std::vector<std::pair<double, double>> &text)
{
   std::ifstream header(stem + ".txt");
   std::string title;
   std::getline(header, title);
   std::unique_ptr<TFile> f(TFile::Open((stem + ".root").c_str(), "READ"));
   ASSERT_TRUE(f && !f->IsZombie()) << stem;
   ASSERT_EQ(f->GetListOfKeys()->GetSize(), 1) << stem;
   TH1D *saved = dynamic_cast<TH1D *>(static_cast<TKey *>(f->GetListOfKeys()->At(0))->ReadObj());
   ASSERT_NE(saved, nullptr) << stem;
   EXPECT_EQ("# " + std::string(saved->GetTitle()), title) << stem;
   ASSERT_EQ(saved->GetNbinsX(), entry.GetNbinsX()) << stem;
   for (int k = 1; k <= entry.GetNbinsX(); ++k) {
      EXPECT_EQ(saved->GetBinContent(k), entry.GetBinContent(k)) << stem << " bin " << k;
      EXPECT_NEAR(saved->GetXaxis()->GetBinCenter(k), text[k - 1].first, 1e-6 * (1 + std::abs(text[k - 1].first)));
   }
   delete saved;
   const std::string why = jsroot::Install();
   if (!why.empty()) {
      std::cout << "JSROOT unavailable, the saved curve is read by rootlite only: " << why << "\n";
      return;
   }
   const nlohmann::json dump = nlohmann::json::parse(jsroot::Dump(stem + ".root"), nullptr, false);
   ASSERT_FALSE(dump.is_discarded()) << stem;
   EXPECT_TRUE(dump["jsroot_messages"].empty()) << dump["jsroot_messages"].dump();
   std::vector<std::string> classes;
   for (const nlohmann::json &k : dump["keys"]) {
      EXPECT_EQ(k["read"], "ok") << stem << " " << k["name"];
      classes.push_back(k["class"]);
   }
   EXPECT_EQ(classes, (std::vector<std::string>{"TH1D", "TList"})) << "the curve and the StreamerInfo";
   const nlohmann::json &cells = dump["keys"][0]["object"]["fArray"];
   ASSERT_EQ(cells.size(), size_t(entry.GetNbinsX() + 2)) << stem;
   for (int k = 0; k <= entry.GetNbinsX() + 1; ++k)
      EXPECT_EQ(cells[k].get<double>(), entry.GetBinContent(k)) << stem << " cell " << k;
}

TEST(PickBin, ProgramPicksTheCornerBinsAndSavesTheirCurves)
{
   const apptest::Scan &scan = apptest::GeneratedScan();
   const int nx = scan.fOptions.fNx, ny = scan.fOptions.fNy;
   const std::string out = apptest::FreshFolder("pick-corners");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   const std::vector<std::pair<int, int>> bins = {{1, 1}, {nx, ny}, {1, ny}, {nx, 1}, {2, 2}};
   for (const auto &b : bins) {
      args.push_back("--pick-bin");
      args.push_back(std::to_string(b.first) + "," + std::to_string(b.second));
   }
   args.insert(args.end(), {"--batch", "--out", out});
   const apptest::Result r = apptest::RunTovalin(args);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   std::unique_ptr<TFile> file(TFile::Open(scan.fCurves.c_str(), "READ"));
   ASSERT_TRUE(file && !file->IsZombie());
   TTree *tree = file->Get<TTree>("rctree");
   ASSERT_NE(tree, nullptr);
   TH1D *curve = nullptr;
   tree->SetBranchAddress("rchist", &curve);
   for (const auto &b : bins) {
      const std::string stem = out + "/curve_" + std::to_string(b.first) + "_" + std::to_string(b.second);
      EXPECT_TRUE(apptest::LooksWritten(stem + ".png")) << stem;
      const std::vector<std::pair<double, double>> saved = SavedCurve(stem + ".txt");
      ASSERT_GT(tree->GetEntry(Long64_t(b.second - 1) * nx + (b.first - 1)), 0);
      ASSERT_EQ(saved.size(), size_t(curve->GetNbinsX())) << stem;
      for (int k = 0; k < curve->GetNbinsX(); ++k) ASSERT_DOUBLE_EQ(saved[k].second, curve->GetBinContent(k + 1)) << stem << " bin " << k + 1;
      EXPECT_NEAR(saved.front().first, 0, 1e-9) << "the first frame's angle is 0";
      ExpectSavedRootCurve(stem, *curve, saved);
   }
   tree->ResetBranchAddresses();
   delete curve;
}

} // namespace
