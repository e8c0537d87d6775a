// A generated scan end to end: mkscan's curves fitted by the batch fit, then
// the inspector's normalization and picking on every crystal pixel.
#include "../../tools/mkscan/ScanWriter.h"
#include "PickedCentroids.h"
#include "tovalin.h"

#include "TFile.h"
#include "TH2.h"
#include "TROOT.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

std::string OutDir(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   return std::string(env && *env ? env : "/tmp/tovalin_e2e_test") + "/" + name;
}

TEST(GeneratedScan, MapCentroidTimesScaleIsThePickedCentroid)
{
   gROOT->SetBatch(kTRUE);
   mkscan::Options o;
   o.fNx = 40;
   o.fNy = 30;
   o.fSteps = 41;
   o.fSeed = 3;
   o.fQuiet = true;
   o.fOut = OutDir("generated");
   std::string err;
   ASSERT_TRUE(mkscan::Run(o, err)) << err;

   tovalin t(o.fPrefix.c_str(), o.fScan, mkscan::CurveFileName(o).c_str(), mkscan::LogFileName(o).c_str());
   std::unique_ptr<TFile> maps(TFile::Open(mkscan::MapsFileName(o).c_str(), "READ"));
   ASSERT_TRUE(maps && !maps->IsZombie());
   TH2D *hmu = maps->Get<TH2D>("hmu"), *hbase = maps->Get<TH2D>("hbase");
   ASSERT_TRUE(hmu && hbase);
   std::unique_ptr<TH2D> raw((TH2D *)hmu->Clone("hmu_raw"));
   raw->SetDirectory(nullptr);
   ASSERT_EQ(t.PickOn(hmu), 0);
   const size_t checked = TovalinE2e::CheckPickedCentroids(hmu, *raw, *hbase, t.GetMicroradPerStep());
   EXPECT_GT(checked, 400u) << "the model crystal covers most of the map";
   // The whole-crystal curve and every picked curve start at the first frame's angle.
   TH1D *picked = TovalinE2e::ShownCurve("c1");
   ASSERT_NE(picked, nullptr);
   EXPECT_NEAR(picked->GetXaxis()->GetBinCenter(1), 0, 1e-9);
   EXPECT_NEAR(picked->GetXaxis()->GetBinCenter(o.fSteps), (o.fSteps - 1) * t.GetMicroradPerStep(), 1e-9);
}

} // namespace
