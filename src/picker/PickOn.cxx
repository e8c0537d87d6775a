// Start of picking: brings the result maps into physical units when needed,
// draws the map on the image canvas, attaches the picker's exec hook to it
// and shows the whole-crystal rocking curve, fitted, on a new "c1".
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "inspector/ClassState.h"
#include "inspector/Report.h"
#include "maps/MapRules.h"
#include "picker/PickerRules.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TTree.h"

#include <cmath>
#include <iostream>

namespace TovalinPicker {

const char *const kHookName = "rcPointPicker";
const char *const kHookCommand = "tovalin::PointPicker();";

/// A scale of 0 (no step size in the scan log) or a non-finite one would
/// give an empty axis: the curve is then shown in steps.
void ShowCurve(TH1D *curve, Double_t angleScale, TCanvas *canvas)
{
   const Bool_t inMicrorad = std::isfinite(angleScale) && angleScale > 0;
   curve->GetXaxis()->SetTitle(inMicrorad ? "theta (#mu^{}rad)" : "theta (scan steps)");
   curve->GetYaxis()->SetTitle("intensity (arb. units)");
   curve->GetYaxis()->SetTitleOffset(1.6);
   TAxis *axis = curve->GetXaxis();
   const Double_t nbins = curve->GetNbinsX();
   const Double_t width = nbins > 0 ? (axis->GetXmax() - axis->GetXmin()) / nbins : 0;
   // In scan steps; an axis without extent starts at step 0.
   const Double_t first = width > 0 && std::isfinite(width) ? axis->GetXmin() / width : 0;
   const Double_t perStep = inMicrorad ? angleScale : 1;
   axis->SetLimits(first * perStep, (first + nbins) * perStep);
   tovalin::PointFit(curve);
   curve->Draw("");
   canvas->Update();
}

} // namespace TovalinPicker

namespace {

/// The current directory's object of that name, when it is a TH2D.
TH2D *MapNamed(const char *name)
{
   return dynamic_cast<TH2D *>(gDirectory->Get(name));
}

/// Removes every hook of the picker from the canvas, then attaches one.
void AttachHook(TCanvas *canvas)
{
   while (canvas->GetListOfExecs() && canvas->GetListOfExecs()->FindObject(TovalinPicker::kHookName))
      canvas->DeleteExec(TovalinPicker::kHookName);
   canvas->AddExec(TovalinPicker::kHookName, TovalinPicker::kHookCommand);
}

} // namespace

/// Always returns 0. A null map, a "c2" of another kind or a curve file
/// whose curves cannot be read gets one error line and changes nothing.
/// Without "rcurve" in the current directory (a pick deletes it) the
/// whole-crystal curve is rebuilt from the tree, the maps untouched.
Int_t tovalin::PickOn(TH2D *rcimage)
{
   using namespace TovalinMaps;
   if (!TovalinDisplay::CheckImage("PickOn", rcimage)) return 0;
   if (!TovalinState::CheckCurves("PickOn", fTree, fHist)) return 0;
   GetMicroradPerStep();
   TH2D *maps[kNumMaps];
   for (Int_t i = 0; i < kNumMaps; ++i) maps[i] = MapNamed(MapName(EMap(i)));
   TH1D *rcurve = dynamic_cast<TH1D *>(gDirectory->Get("rcurve"));
   const Double_t mmPerPixel = GetMicronsPerPixel() / 1000;
   for (TH2D *map : maps) {
      if (!map) continue;
      RememberResultGrid(map, fTree, mmPerPixel, mmPerPixel * GetPixelAspectRatio());
      break;
   }
   if (IsInPixelUnits(rcimage)) {
      Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
      if (!fShow) TovalinReport::ReportError("PickOn", "no rocking curve to show");
   } else if (rcurve) {
      fShow = rcurve;
      TovalinState::Watch(fShow);
   } else {
      RebuildWholeCrystalCurve("PickOn", fTree, fHist, fShow, fPrefix, fSeq, GetDispersionSlope(), fAngleScaleFactor);
   }
   if (!TovalinPicker::IsPickable(rcimage, fTree))
      TovalinReport::ReportError("PickOn",
                                 "%s shares no grid with the result maps and its %d x %d bins are not the %lld "
                                 "entries of rctree: picks on it show nothing",
                                 rcimage->GetName(), rcimage->GetNbinsX(), rcimage->GetNbinsY(),
                                 (long long)fTree->GetEntries());
   Draw(rcimage);
   AttachHook(fCanvas2);
   fCanvas1 = TovalinDisplay::MakeCurveCanvas(TovalinDisplay::kPickCanvasX);
   if (fShow) TovalinPicker::ShowCurve(fShow, fAngleScaleFactor, fCanvas1);
   std::cout << "rcPointPicker initialized - move the cursor over the image" << std::endl;
   return 0;
}
