// The exec hook's handler: on each event over a map on the image canvas it
// shows the rocking curve of the pixel under the cursor, rescaled and fitted,
// on the single-curve canvas; a first-button press over the map ends picking.
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "inspector/ClassState.h"
#include "picker/PickerRules.h"

#include "Buttons.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TTree.h"

#include <cmath>

namespace {

/// Bin of x on nbins equal bins over [xmin, xmax), as TAxis::FindFixBin
/// finds it; 0 for a point outside (or not a number).
Int_t FixedBin(Double_t x, Int_t nbins, Double_t xmin, Double_t xmax)
{
   if (!(x >= xmin) || !(x < xmax)) return 0;
   const Int_t bin = 1 + Int_t(nbins * (x - xmin) / (xmax - xmin));
   return bin > nbins ? nbins : bin;
}

/// True when two bin widths agree within rounding.
Bool_t SameWidth(Double_t a, Double_t b)
{
   return std::fabs(a - b) <= 1e-6 * std::fabs(b);
}

/// True when the map's bins are as wide as those of the grid over these
/// limits (xmin, xmax, ymin, ymax), on both axes.
Bool_t SharesGrid(const TH2 *map, const TovalinState::Grid &grid, const Double_t limits[4])
{
   const Double_t gx = (limits[1] - limits[0]) / grid.fNbinsX;
   const Double_t gy = (limits[3] - limits[2]) / grid.fNbinsY;
   if (!(gx > 0) || !(gy > 0)) return kFALSE;
   const TAxis *xaxis = map->GetXaxis();
   const TAxis *yaxis = map->GetYaxis();
   const Double_t mx = (xaxis->GetXmax() - xaxis->GetXmin()) / map->GetNbinsX();
   const Double_t my = (yaxis->GetXmax() - yaxis->GetXmin()) / map->GetNbinsY();
   return SameWidth(mx, gx) && SameWidth(my, gy);
}

/// The limits of the remembered grid that map shares, or null.
const Double_t *SharedLimits(const TH2 *map)
{
   const TovalinState::Grid *grid = TovalinState::ResultGrid();
   if (!grid) return 0;
   if (SharesGrid(map, *grid, grid->fNormalized)) return grid->fNormalized;
   if (SharesGrid(map, *grid, grid->fRaw)) return grid->fRaw;
   return 0;
}

/// True when the map has one bin per entry of the tree.
Bool_t HasOneBinPerEntry(const TH2 *map, const TTree *tree)
{
   return tree && Long64_t(map->GetNbinsX()) * map->GetNbinsY() == tree->GetEntries();
}

/// The map under the cursor at (x, y): the selected two-dimensional
/// histogram; or, where the framework selects the frame or the canvas
/// itself (the few pixels along the frame's border, where a map is not
/// selected so that the frame can be), the last map drawn on the canvas
/// when (x, y) lies on it. Null otherwise.
TH2 *MapUnder(TCanvas *canvas, TObject *selected, Double_t x, Double_t y)
{
   if (!selected) return 0;
   if (selected->InheritsFrom("TH2")) return static_cast<TH2 *>(selected);
   if (!selected->InheritsFrom("TFrame") && selected != canvas) return 0;
   TH2 *map = 0;
   TIter next(canvas->GetListOfPrimitives());
   while (TObject *obj = next())
      if (obj->InheritsFrom("TH2")) map = static_cast<TH2 *>(obj);
   if (!map) return 0;
   const TAxis *xaxis = map->GetXaxis(), *yaxis = map->GetYaxis();
   const Bool_t on = x >= xaxis->GetXmin() && x < xaxis->GetXmax() && y >= yaxis->GetXmin() && y < yaxis->GetXmax();
   return on ? map : 0;
}

} // namespace

namespace TovalinPicker {

Bool_t EntryAt(const TH2 *map, Double_t x, Double_t y, const TTree *tree, Long64_t &entry)
{
   Int_t nbinx = 0, nbiny = 0, ix = 0, iy = 0;
   if (const Double_t *limits = SharedLimits(map)) {
      const TovalinState::Grid *grid = TovalinState::ResultGrid();
      nbinx = grid->fNbinsX;
      nbiny = grid->fNbinsY;
      ix = FixedBin(x, nbinx, limits[0], limits[1]);
      iy = FixedBin(y, nbiny, limits[2], limits[3]);
   } else if (HasOneBinPerEntry(map, tree)) {
      nbinx = map->GetNbinsX();
      nbiny = map->GetNbinsY();
      ix = map->GetXaxis()->FindFixBin(x);
      iy = map->GetYaxis()->FindFixBin(y);
   } else {
      return kFALSE;
   }
   if (ix < 1 || ix > nbinx || iy < 1 || iy > nbiny) return kFALSE;
   entry = Long64_t(iy - 1) * nbinx + (ix - 1);
   return kTRUE;
}

Bool_t IsPickable(const TH2 *map, const TTree *tree)
{
   return SharedLimits(map) || HasOneBinPerEntry(map, tree);
}

} // namespace TovalinPicker

/// Events with no map under the cursor, off the pixels, or past the tree's
/// end change nothing; neither does a missing tree. Every pixel of the map
/// is picked, those along the frame's border included. Entering and leaving
/// a pad carry the position of the motion that follows, which shows the
/// pixel itself: they change nothing either, so a move is fitted once and a
/// leave never picks a pixel beside the map.
void tovalin::PointPicker()
{
   if (!TovalinDisplay::IsLiveCanvas(fCanvas2, "c2")) return;
   const Int_t event = fCanvas2->GetEvent();
   if (event == kMouseEnter || event == kMouseLeave) return;
   const Double_t x = fCanvas2->AbsPixeltoX(fCanvas2->GetEventX());
   const Double_t y = fCanvas2->AbsPixeltoY(fCanvas2->GetEventY());
   TH2 *map = MapUnder(fCanvas2, fCanvas2->GetSelected(), x, y);
   if (!map) return;
   if (event == kButton1Down) {
      fCanvas2->DeleteExec(TovalinPicker::kHookName);
      return;
   }
   if (!TovalinState::CheckCurvesOnce("PointPicker", fTree, fHist)) return;
   Long64_t entry = 0;
   if (!TovalinPicker::EntryAt(map, x, y, fTree, entry)) return;
   if (entry >= fTree->GetEntries()) return;
   fTree->GetEntry(entry, 0);
   TovalinDisplay::UseCurveCanvas(fCanvas1, TovalinDisplay::kPickCanvasX);
   delete fShow;
   fShow = static_cast<TH1D *>(fHist->Clone("hshow"));
   TovalinState::Watch(fShow);
   TovalinPicker::ShowCurve(fShow, fAngleScaleFactor, fCanvas1);
   fCanvas2->cd(0);
}
