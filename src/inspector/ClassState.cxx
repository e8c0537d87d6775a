// The class-wide state of the inspector, shared by every object and by the
// static methods; each member starts at 0 or null when the library loads.
// Beside it, the state the class declaration leaves out: the watch on the
// objects it holds, the branch binding and the result maps' grid.
#include "tovalin.h"

#include "inspector/ClassState.h"
#include "inspector/Report.h"

#include "TCanvas.h"
#include "TFile.h"
#include "TH1.h"
#include "TObject.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TTree.h"

Double_t tovalin::fAngleScaleFactor = 0;
Double_t tovalin::fDistanceScaleFactor = 0;
Double_t tovalin::fPixelAspectRatio = 0;
Double_t tovalin::fDispersionSlope = 0;
TCanvas *tovalin::fCanvas2 = 0;
TCanvas *tovalin::fCanvas1 = 0;
TFile *tovalin::fFile = 0;
TTree *tovalin::fTree = 0;
TH1D *tovalin::fHist = 0;
TH1D *tovalin::fShow = 0;

namespace {

/// Reaches the class-wide pointers, which the class keeps protected.
struct ClassWide : tovalin {
   /// Clears every class-wide pointer that holds obj; a file takes its tree.
   static void Forget(const TObject *obj)
   {
      if (obj == static_cast<const TObject *>(fShow)) fShow = 0;
      if (obj == static_cast<const TObject *>(fHist)) fHist = 0;
      if (obj == static_cast<const TObject *>(fCanvas1)) fCanvas1 = 0;
      if (obj == static_cast<const TObject *>(fCanvas2)) fCanvas2 = 0;
      if (obj == static_cast<const TObject *>(fTree)) fTree = 0;
      if (obj == static_cast<const TObject *>(fFile)) {
         fFile = 0;
         fTree = 0;
      }
   }
};

/// Sits in gROOT's cleanups and hears of every object deleted there.
class Watcher : public TObject {
public:
   void RecursiveRemove(TObject *obj) override { ClassWide::Forget(obj); }
};

Bool_t gBranchBound = kFALSE;
Bool_t gCurvesReported = kFALSE;
Bool_t gGridKnown = kFALSE;
TovalinState::Grid gGrid;

} // namespace

namespace TovalinState {

/// The watcher is made once and never deleted, so that it outlives every
/// object it hears of, up to the end of the process.
void Watch(TObject *obj)
{
   static Watcher *watcher = new Watcher;
   if (!obj) return;
   TSeqCollection *cleanups = gROOT->GetListOfCleanups();
   if (!cleanups->FindObject(watcher)) cleanups->Add(watcher);
   obj->SetBit(TObject::kMustCleanup);
}

void SetBranchBound(Bool_t bound)
{
   gBranchBound = bound;
   gCurvesReported = kFALSE;
}

Bool_t CheckCurves(const char *method, const TTree *tree, const TH1D *hist)
{
   if (!tree) {
      TovalinReport::ReportError(method, "no rctree open to read the pixel curves from");
      return kFALSE;
   }
   if (!gBranchBound || !hist) {
      TovalinReport::ReportError(method, "rctree has no rchist branch of TH1D to read the pixel curves from");
      return kFALSE;
   }
   return kTRUE;
}

Bool_t CheckCurvesOnce(const char *method, const TTree *tree, const TH1D *hist)
{
   if (tree && hist && gBranchBound) return kTRUE;
   if (!gCurvesReported) CheckCurves(method, tree, hist);
   gCurvesReported = kTRUE;
   return kFALSE;
}

const Grid *ResultGrid()
{
   return gGridKnown ? &gGrid : 0;
}

void RememberGrid(const Grid &grid)
{
   gGrid = grid;
   gGridKnown = kTRUE;
}

} // namespace TovalinState
