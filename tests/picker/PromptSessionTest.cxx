// The README's session at the ROOT prompt, call for call: construct, open
// the maps file, pick, slice, crop, close the maps file (which deletes what
// was registered in it, the shown curves included) and construct again.
#include "EventPixel.h"
#include "PickerTestKit.h"

#include "TFile.h"

namespace {

using namespace PickerKit;

/// Moves the cursor over bin (ix, iy) of map on the image canvas.
void MoveOver(TH2 *map, Int_t ix, Int_t iy)
{
   TCanvas *c2 = InspectorProbe::fCanvas2;
   c2->HandleInput(kMouseMotion, EventPixel::Column(c2, map, ix), EventPixel::Row(c2, map, iy));
}

/// Writes the raw maps of the picker's scan into a maps file.
std::string MapsFile()
{
   const std::string path = ScanFixture::DataPath("session_maps.root");
   ScanFixture::Maps maps = ScanFixture::MakeMaps(kNx, kNy, GoodPixel);
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE");
   for (TH2D *map : maps) map->Write();
   file->Close();
   delete file;
   gDirectory = saved;
   ScanFixture::DeleteMaps(maps);
   return path;
}

TEST(PromptSession, RunsToTheEndAndAgain)
{
   gROOT->SetBatch(kTRUE);
   const std::string log = ScanFixture::DataPath("session_scan.log");
   ScanFixture::WriteText(log, ScanFixture::ScanLogLine(12, "10.25", "10.75", "50"));
   const std::string maps = MapsFile();
   ScanFixture::Capture([&] {
      // root [1] tovalin t("S1", 12, "S1_scan12_curves.root", "S1.log");
      tovalin t("S1", 12, CurveFile().c_str(), log.c_str());
      // root [2] TFile *f = TFile::Open("S1_scan12_maps.root");
      TFile *f = TFile::Open(maps.c_str());
      ASSERT_NE(nullptr, f);
      TH2D *hmu = dynamic_cast<TH2D *>(gDirectory->Get("hmu"));
      TH2D *hsigma = dynamic_cast<TH2D *>(gDirectory->Get("hsigma"));
      ASSERT_NE(nullptr, hmu);
      ASSERT_NE(nullptr, hsigma);
      // root [3] t.PickOn(hmu)
      EXPECT_EQ(0, t.PickOn(hmu));
      EXPECT_EQ(f, InspectorProbe::fShow->GetDirectory()) << "rcurve lives in the maps file";
      for (Int_t ix = 1; ix <= kNx; ++ix) MoveOver(hmu, ix, 2);
      EXPECT_STREQ(CurveTitle(kNx, 2).c_str(), InspectorProbe::fShow->GetTitle());
      // root [4] t.SliceX(hmu, 2)
      EXPECT_EQ(0, t.SliceX(hmu, 2));
      MoveOver(hmu, 1, 1);
      // root [5] int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      // root [6] TH2D *h = t.Crop(hsigma, &x0, &x1, &y0, &y1)
      int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      TH2D *h = t.Crop(hsigma, &x0, &x1, &y0, &y1);
      ASSERT_NE(nullptr, h);
      EXPECT_EQ(kNx, x1);
      // root [7] f->Close()
      f->Close();
      EXPECT_EQ(nullptr, InspectorProbe::fShow) << "the shown curve went with the file";
      TCanvas *c2 = InspectorProbe::fCanvas2;
      ASSERT_NE(nullptr, c2);
      c2->HandleInput(kMouseMotion, c2->GetWw() / 2, c2->GetWh() / 2);
      // root [8] tovalin t2("S1", 12, "S1_scan12_curves.root", "S1.log");
      tovalin t2("S1", 12, CurveFile().c_str(), log.c_str());
      EXPECT_NE(nullptr, InspectorProbe::fTree);
      delete f;
   });
   for (const char *name : {"c1", "c2"}) delete gROOT->GetListOfCanvases()->FindObject(name);
}

} // namespace
