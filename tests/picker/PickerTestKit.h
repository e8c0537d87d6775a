// Helpers of the picker tests: a scan of 4 x 3 pixels whose stored curves are
// titled after their pixel, its raw result maps, the inspector opened on it,
// and events sent to the image canvas at a map position.
#ifndef TOVALIN_PICKERTESTKIT_H
#define TOVALIN_PICKERTESTKIT_H

#include "EventPixel.h"
#include "InspectorProbe.h"
#include "ScanFixture.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TMath.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace PickerKit {

const Int_t kNx = 4, kNy = 3, kSteps = 20;
const Double_t kMm = 0.0035;
// "#S 12 ascan th 10.25 10.75 50 1": 0.01 degree per step.
const Double_t kMicroradPerStep = TMath::Pi() / 180 * (0.5 / 50) * 1000000;

/// Title of the curve stored for pixel (ix, iy).
inline std::string CurveTitle(Int_t ix, Int_t iy)
{
   return std::string(TString::Format("pixel %d %d", ix, iy).Data());
}

/// Writes the curve file once: a peak on a flat base, its centre moving with
/// the pixel, in walk order (row by row).
inline const std::string &CurveFile()
{
   static const std::string path = [] {
      const std::string p = ScanFixture::DataPath("picker_curves.root");
      ScanFixture::WriteCurveFile(p, kNx * kNy, [](Long64_t e, TH1D &curve) {
         const Int_t ix = Int_t(e % kNx) + 1, iy = Int_t(e / kNx) + 1;
         const Double_t mu = 8 + 0.5 * ix + 0.3 * iy;
         ScanFixture::SetCurve(curve, kSteps, 0, kSteps, [&](Int_t bin) {
            const Double_t x = bin - 0.5 - mu;
            return 10 + 100 * std::exp(-0.5 * x * x / 4);
         });
         curve.SetTitle(CurveTitle(ix, iy).c_str());
      });
      return p;
   }();
   return path;
}

/// Pixel values that pass the validity cut.
inline ScanFixture::PixelValues GoodPixel(Int_t ix, Int_t iy)
{
   const Double_t mu = 8 + 0.5 * ix + 0.3 * iy;
   return {10, 100, mu, 2, mu, 2, 110, mu};
}

/// Fresh scan per test: curve file, scan log, raw maps and the inspector; no
/// canvases "c1"/"c2" before and after.
class PickerTest : public testing::Test {
protected:
   ScanFixture::Maps fMaps{};
   std::unique_ptr<tovalin> fInspector;
   std::string fScanLog;

   void SetUp() override
   {
      gROOT->SetBatch(kTRUE);
      CloseCanvases();
      fScanLog = ScanFixture::DataPath("picker_scan.log");
      WriteScanLog(ScanFixture::ScanLogLine(12, "10.25", "10.75", "50"));
      fMaps = ScanFixture::MakeMaps(kNx, kNy, GoodPixel);
      ScanFixture::Capture([&] { fInspector.reset(new tovalin("S1", 12, CurveFile().c_str(), fScanLog.c_str())); });
      ASSERT_NE(nullptr, InspectorProbe::fTree);
      gROOT->cd(); // opening the curve file made it current; the maps are in memory
   }
   void TearDown() override
   {
      CloseCanvases();
      ScanFixture::DeleteMaps(fMaps);
      fInspector.reset();
   }

   void WriteScanLog(const std::string &text) { ScanFixture::WriteText(fScanLog, text); }

   static void CloseCanvases()
   {
      for (const char *name : {"c1", "c2"})
         delete gROOT->GetListOfCanvases()->FindObject(name);
   }

   TH2D *Map() const { return fMaps[ScanFixture::kMu]; }

   /// PickOn on the centroid map, with its stream output swallowed.
   ScanFixture::Streams StartPicking() { return StartPicking(Map()); }
   ScanFixture::Streams StartPicking(TH2D *map)
   {
      return ScanFixture::Capture([&] { EXPECT_EQ(0, fInspector->PickOn(map)); });
   }

   static TCanvas *ImageCanvas() { return InspectorProbe::fCanvas2; }

   /// Sends event to the image canvas at the centre of bin (ix, iy) of map.
   static void SendAtBin(EEventType event, TH2 *map, Int_t ix, Int_t iy)
   {
      TCanvas *c2 = ImageCanvas();
      c2->HandleInput(event, EventPixel::Column(c2, map, ix), EventPixel::Row(c2, map, iy));
   }

   /// Number of picker hooks on the image canvas.
   static Int_t HookCount()
   {
      TList *execs = ImageCanvas()->GetListOfExecs();
      Int_t n = 0;
      if (execs)
         for (TObject *exec : *execs)
            n += TString(exec->GetName()) == "rcPointPicker";
      return n;
   }
};

/// Checks a curve shown during picking: one step per bin in microradians
/// from 0, the display titles and a fitted shape that is drawn.
inline void ExpectShownCurve(const TH1D *curve, Double_t stepWidth, const char *xtitle)
{
   ASSERT_NE(nullptr, curve);
   EXPECT_DOUBLE_EQ(0., curve->GetXaxis()->GetXmin());
   EXPECT_NEAR(kSteps * stepWidth, curve->GetXaxis()->GetXmax(), 1e-9);
   EXPECT_STREQ(xtitle, curve->GetXaxis()->GetTitle());
   EXPECT_STREQ("intensity (arb. units)", curve->GetYaxis()->GetTitle());
   EXPECT_FLOAT_EQ(1.6f, curve->GetYaxis()->GetTitleOffset());
   const TF1 *shape = curve->GetFunction("rcshape");
   ASSERT_NE(nullptr, shape);
   EXPECT_FALSE(shape->TestBit(TF1::kNotDraw));
}

} // namespace PickerKit

#endif
