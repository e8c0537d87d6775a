// Rules shared by the display and picker methods of tovalin: the single-curve
// canvas, which canvas is still alive, how the image canvas "c2" is found,
// and the checks of a map handed to a display method.
#ifndef TOVALIN_DISPLAYRULES_H
#define TOVALIN_DISPLAYRULES_H

#include "RtypesCore.h"

class TCanvas;
class TH2D;

namespace TovalinDisplay {

// Positions of the single-curve canvas: slices make it at x 610, picking
// at x 700.
const Int_t kSliceCanvasX = 610;
const Int_t kPickCanvasX = 700;

// Makes the single-curve canvas "c1", 600 x 500 at (wtopx, 10) with its
// margins; it becomes the current pad.
TCanvas *MakeCurveCanvas(Int_t wtopx);

// Makes canvas the current pad when it is still "c1", else makes a new
// "c1" at wtopx into it.
void UseCurveCanvas(TCanvas *&canvas, Int_t wtopx);

// True when the canvas is still in gROOT's list of canvases under that name.
// The pointer is looked for before it is used, so a closed canvas is safe to
// test, and the name tells a canvas made later at the same address.
Bool_t IsLiveCanvas(const TCanvas *canvas, const char *name);

// Looks "c2" up in gROOT. Returns kFALSE, with one error line for method,
// when the object of that name is not a canvas; canvas is then untouched.
// Otherwise canvas receives the canvas found, or null when there is none.
Bool_t FindImageCanvas(const char *method, TCanvas *&canvas);

// Checks a map given to a display method: not null, and "c2" (when known) a
// canvas. Returns kFALSE after one error line for method.
Bool_t CheckImage(const char *method, const TH2D *rcimage);

} // namespace TovalinDisplay

#endif
