// MapRules: what every map operation shares: whether a map is still in
// pixel units, the dispersion shift of a row, the result maps' grid, and the
// whole-crystal curve made from the pixel curves.
#ifndef TOVALIN_MAPRULES_H
#define TOVALIN_MAPRULES_H

#include "TAxis.h"
#include "TH2.h"
#include "TString.h"
#include "TovalinMaps.h"

class TH1D;
class TTree;

namespace TovalinMaps {

/// True while a map's x axis still ends at its number of x bins (raw maps);
/// a NaN edge never equals, so such a map counts as converted.
inline Bool_t IsInPixelUnits(const TH2D *map)
{
   return map->GetXaxis()->GetXmax() == static_cast<Double_t>(map->GetNbinsX());
}

/// Dispersion shift of row iy on a y axis of nbiny rows: slope times the
/// distance from the centre of the reference row nbiny / 2 (integer
/// division, so a single row is measured from the underflow bin 0).
inline Double_t RowDispersionShift(const TAxis &yaxis, Int_t nbiny, Int_t iy, Double_t slope)
{
   const Int_t reference = nbiny / 2;
   const Double_t ydisp = yaxis.GetBinCenter(iy) - yaxis.GetBinCenter(reference);
   return slope * ydisp;
}

/// The same on a map's own y axis.
inline Double_t RowDispersionShift(const TH2D *map, Int_t iy, Double_t slope)
{
   return RowDispersionShift(*map->GetYaxis(), map->GetNbinsY(), iy, slope);
}

/// Remembers the grid of a resolved result map when it has one bin per
/// tree entry (a map cropped before it was resolved has fewer). The limits
/// of the other unit are those normalization gives, with mmPerPixelX and
/// mmPerPixelY millimetres per pixel.
void RememberResultGrid(const TH2D *map, const TTree *tree, Double_t mmPerPixelX, Double_t mmPerPixelY);

/// Builds "rcurve" of sample prefix, scan seq, from the tree as
/// normalization does, on the remembered grid, without touching any map:
/// show is replaced by the new curve. Returns kFALSE, after one error line
/// for method, when no grid in millimetres is known or the angle scale is
/// not usable.
Bool_t RebuildWholeCrystalCurve(const char *method, TTree *tree, TH1D *const &hist, TH1D *&show,
                                const TString &prefix, Int_t seq, Double_t slope, Double_t angleScale);

} // namespace TovalinMaps

#endif
