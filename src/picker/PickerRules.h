// Rules shared by PickOn and the point picker: how a curve is rescaled,
// fitted and shown on the single-curve canvas, and which tree entry holds
// the curve under the cursor.
#ifndef TOVALIN_PICKERRULES_H
#define TOVALIN_PICKERRULES_H

#include "RtypesCore.h"

class TCanvas;
class TH1D;
class TH2;
class TTree;

namespace TovalinPicker {

// Name and command text of the exec hook that drives the picker.
extern const char *const kHookName;
extern const char *const kHookCommand;

// Gives the curve its axis titles and an x axis of one scan step per bin
// (in microradians, or in steps when the angle scale is not usable) that
// keeps the stored axis's origin: a position x / w of the stored axis (w its
// bin width) lands on (x / w) scan steps, as the batch fit counts them. The
// tools centre bin k + 1 on step k, so the first frame's angle is 0. Then
// fits it, draws it on the current pad and updates canvas.
void ShowCurve(TH1D *curve, Double_t angleScale, TCanvas *canvas);

// Tree entry of the curve under (x, y) of map. On a map that shares the
// coordinates of the result maps (their bin widths, raw or normalized; a
// cropped map does) the point is taken to the result grid, whose entry is
// (iy - 1) * nbinx + (ix - 1); a map that shares neither is read by its own
// bins when it has one bin per entry of tree. Returns kFALSE when the point
// is off the grid or the map matches no grid.
Bool_t EntryAt(const TH2 *map, Double_t x, Double_t y, const TTree *tree, Long64_t &entry);

// True when picks on map can find its pixels (see EntryAt).
Bool_t IsPickable(const TH2 *map, const TTree *tree);

} // namespace TovalinPicker

#endif
