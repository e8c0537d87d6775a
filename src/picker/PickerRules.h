// Rules shared by PickOn and the point picker: the single-curve canvas they
// make, how a curve is rescaled, fitted and shown on it, and which tree
// entry holds the curve of a map bin.
#ifndef TOVALIN_PICKERRULES_H
#define TOVALIN_PICKERRULES_H

#include "RtypesCore.h"

class TCanvas;
class TH1D;
class TH2;

namespace TovalinPicker {

// Name and command text of the exec hook that drives the picker.
extern const char *const kHookName;
extern const char *const kHookCommand;

// Makes the single-curve canvas "c1" of picking; it becomes the current pad.
TCanvas *OpenCurveCanvas();

// Gives the curve its axis titles and an x axis of one scan step per bin
// starting at 0 (in microradians, or in steps when the angle scale is not
// usable), fits it, draws it on the current pad and updates canvas.
void ShowCurve(TH1D *curve, Double_t angleScale, TCanvas *canvas);

// Tree entry of the curve under (x, y) of map, in the walk order of the maps:
// (iy - 1) * nbinx + (ix - 1). Returns kFALSE when (x, y) is off the bins.
Bool_t EntryAt(TH2 *map, Double_t x, Double_t y, Long64_t &entry);

} // namespace TovalinPicker

#endif
