// ClassState: what the inspector keeps beside its fixed class declaration:
// the watch on the objects its class-wide pointers hold, whether the curve
// file's branch could be bound, and the grid of the result maps.
#ifndef TOVALIN_CLASSSTATE_H
#define TOVALIN_CLASSSTATE_H

#include "RtypesCore.h"

class TH1D;
class TObject;
class TTree;

namespace TovalinState {

// Watches obj through gROOT's list of cleanups: when it is deleted anywhere,
// the class-wide pointer that holds it is cleared (the tree with its file).
void Watch(TObject *obj);

// Whether the last construction bound the "rchist" branch to the buffer.
void SetBranchBound(Bool_t bound);

// True when curves can be read: a tree is open and its branch is bound.
// Otherwise writes one error line for method and returns kFALSE.
Bool_t CheckCurves(const char *method, const TTree *tree, const TH1D *hist);

// The same for a caller that runs on every event: the line is written once
// until the next construction.
Bool_t CheckCurvesOnce(const char *method, const TTree *tree, const TH1D *hist);

// The grid of the result maps, as remembered when they were resolved: bin
// counts, and the axis limits raw (pixels) and normalized (millimetres).
struct Grid {
   Int_t fNbinsX = 0, fNbinsY = 0;
   Double_t fRaw[4] = {0, 0, 0, 0};        // xmin, xmax, ymin, ymax
   Double_t fNormalized[4] = {0, 0, 0, 0}; // xmin, xmax, ymin, ymax
};

// The grid remembered last; null while none is known.
const Grid *ResultGrid();
void RememberGrid(const Grid &grid);

} // namespace TovalinState

#endif
