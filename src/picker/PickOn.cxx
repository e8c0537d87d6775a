// Start of picking: brings the result maps into physical units when needed,
// draws the map on the image canvas, attaches the picker's exec hook to it
// and shows the whole-crystal rocking curve, fitted, on a new "c1".
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "inspector/Report.h"
#include "maps/MapRules.h"
#include "picker/PickerRules.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"

#include <cmath>
#include <iostream>

namespace TovalinPicker {

const char *const kHookName = "rcPointPicker";
const char *const kHookCommand = "tovalin::PointPicker();";

/// Makes "c1" at (700, 10), 600 x 500, with top margin 0.12 and left 0.15.
TCanvas *OpenCurveCanvas()
{
   TCanvas *canvas = new TCanvas("c1", "single-pixel rocking curve", 700, 10, 600, 500);
   canvas->SetTopMargin(0.12f);
   canvas->SetLeftMargin(0.15f);
   return canvas;
}

/// A scale of 0 (no step size in the scan log), a negative or a non-finite
/// one would give an empty or reversed axis: the curve is then shown in steps.
void ShowCurve(TH1D *curve, Double_t angleScale, TCanvas *canvas)
{
   const Bool_t inMicrorad = std::isfinite(angleScale) && angleScale > 0;
   curve->GetXaxis()->SetTitle(inMicrorad ? "theta (#mu^{}rad)" : "theta (scan steps)");
   curve->GetYaxis()->SetTitle("intensity (arb. units)");
   curve->GetYaxis()->SetTitleOffset(1.6);
   const Double_t nbins = curve->GetNbinsX();
   curve->GetXaxis()->SetLimits(0., inMicrorad ? nbins * angleScale : nbins);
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

/// Always returns 0. A null map or a "c2" of another kind gets one error line
/// and changes nothing. Without a whole-crystal curve to show (none found by
/// name, or normalization left none) picking still starts, after one error
/// line, with the curve shown before, if any.
Int_t tovalin::PickOn(TH2D *rcimage)
{
   if (!TovalinDisplay::CheckImage("PickOn", rcimage)) return 0;
   GetMicroradPerStep();
   TH2D *maps[TovalinMaps::kNumMaps];
   for (Int_t i = 0; i < TovalinMaps::kNumMaps; ++i) maps[i] = MapNamed(TovalinMaps::kMapNames[i]);
   TH1D *rcurve = dynamic_cast<TH1D *>(gDirectory->Get("rcurve"));
   if (TovalinMaps::IsInPixelUnits(rcimage)) {
      Normalize(maps[0], maps[1], maps[2], maps[3], maps[4], maps[5], maps[6], maps[7]);
      if (!fShow) TovalinReport::ReportError("PickOn", "no rocking curve to show");
   } else if (rcurve) {
      fShow = rcurve;
   } else {
      TovalinReport::ReportError("PickOn", "rcurve histogram not found");
   }
   Draw(rcimage);
   AttachHook(fCanvas2);
   fCanvas1 = TovalinPicker::OpenCurveCanvas();
   if (fShow) TovalinPicker::ShowCurve(fShow, fAngleScaleFactor, fCanvas1);
   std::cout << "rcPointPicker initialized - move the cursor over the image" << std::endl;
   return 0;
}
