// libFuzzer target of the per-pixel curve file: the input is the file. The
// inspector is constructed on it, then normalizes a 4 x 4 set of result
// maps (reading all 16 entries) and picks on the centroid map with a few
// cursor moves, as a user would right after construction.
#include "FuzzKit.h"

#include "Buttons.h"
#include "TCanvas.h"
#include "TH2.h"
#include "TSeqCollection.h"
#include "TovalinMaps.h"


namespace {

std::string gCurves, gLog;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   FuzzKit::Quiet();
   gCurves = FuzzKit::ScratchPath("curves.root");
   gLog = FuzzKit::ScratchPath("scan.log");
   const std::string log = "#S 12 ascan th 10.25 10.75 16 1\n";
   FuzzKit::WriteBytes(gLog, log.data(), log.size());
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   using namespace TovalinMaps;
   FuzzKit::WriteBytes(gCurves, data, size);
   {
      tovalin t("S", 12, gCurves.c_str(), gLog.c_str());
      gROOT->cd();
      TH2D *maps[kNumMaps];
      for (int m = 0; m < kNumMaps; ++m) {
         maps[m] = new TH2D(kMaps[m].fName, kMaps[m].fMeaning, 4, 0, 4, 4, 0, 4);
         for (int iy = 1; iy <= 4; ++iy)
            for (int ix = 1; ix <= 4; ++ix) maps[m]->SetBinContent(ix, iy, m == kMu ? 7 + 0.1 * ix : 2);
      }
      t.Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
      t.PickOn(maps[kMu]);
      if (TCanvas *c2 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c2"))) {
         const int w = c2->GetWw(), h = c2->GetWh();
         for (int k = 1; k <= 3; ++k) c2->HandleInput(kMouseMotion, w * k / 4, h * k / 4);
      }
   }
   FuzzKit::DeleteLeftHistograms();
   return 0;
}
