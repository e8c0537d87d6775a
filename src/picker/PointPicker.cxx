// The exec hook's handler: on each event over a map on the image canvas it
// shows the rocking curve of the pixel under the cursor, rescaled and fitted,
// on the single-curve canvas; a first-button press over the map ends picking.
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "picker/PickerRules.h"

#include "Buttons.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"
#include "TTree.h"

namespace TovalinPicker {

/// Bins count from 1; anything off 1..n on either axis is no pixel.
Bool_t EntryAt(TH2 *map, Double_t x, Double_t y, Long64_t &entry)
{
   const Int_t ix = map->GetXaxis()->FindBin(x);
   const Int_t iy = map->GetYaxis()->FindBin(y);
   const Int_t width = map->GetNbinsX();
   if (ix < 1 || ix > width || iy < 1 || iy > map->GetNbinsY()) return kFALSE;
   entry = Long64_t(iy - 1) * width + (ix - 1);
   return kTRUE;
}

} // namespace TovalinPicker

/// Events with nothing or no two-dimensional histogram selected, off the
/// map's bins, or past the tree's end change nothing; neither does a missing
/// tree. The entry formula assumes the map has the result maps' grid.
void tovalin::PointPicker()
{
   if (!TovalinDisplay::IsLiveCanvas(fCanvas2, "c2")) return;
   TObject *selected = fCanvas2->GetSelected();
   if (!selected || !selected->InheritsFrom("TH2")) return;
   if (fCanvas2->GetEvent() == kButton1Down) {
      fCanvas2->DeleteExec(TovalinPicker::kHookName);
      return;
   }
   const Double_t x = fCanvas2->AbsPixeltoX(fCanvas2->GetEventX());
   const Double_t y = fCanvas2->AbsPixeltoY(fCanvas2->GetEventY());
   Long64_t entry = 0;
   if (!TovalinPicker::EntryAt(static_cast<TH2 *>(selected), x, y, entry)) return;
   if (!fTree || !fHist || entry >= fTree->GetEntries()) return;
   fTree->GetEntry(entry, 0);
   if (TovalinDisplay::IsLiveCanvas(fCanvas1, "c1"))
      fCanvas1->cd(0);
   else
      fCanvas1 = TovalinPicker::OpenCurveCanvas();
   delete fShow;
   fShow = static_cast<TH1D *>(fHist->Clone("hshow"));
   TovalinPicker::ShowCurve(fShow, fAngleScaleFactor, fCanvas1);
   fCanvas2->cd(0);
}
