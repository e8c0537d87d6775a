// MapRules: what every map operation shares: the names of the result maps,
// whether a map is still in pixel units, and the dispersion shift of a row.
#ifndef TOVALIN_MAPRULES_H
#define TOVALIN_MAPRULES_H

#include "TAxis.h"
#include "TH2.h"
#include "TovalinMaps.h"

namespace TovalinMaps {

constexpr const char *kMapNames[kNumMaps] = {kMaps[kBase].fName, kMaps[kAmp].fName,   kMaps[kMu].fName,
                                             kMaps[kSigma].fName, kMaps[kMean].fName, kMaps[kRms].fName,
                                             kMaps[kMax].fName,  kMaps[kPeak].fName};

/// True while a map's x axis still ends at its number of x bins (raw maps);
/// a NaN edge never equals, so such a map counts as converted.
inline Bool_t IsInPixelUnits(const TH2D *map)
{
   return map->GetXaxis()->GetXmax() == static_cast<Double_t>(map->GetNbinsX());
}

/// Dispersion shift of row iy: slope times the distance, on the map's own y
/// axis, from the centre of the reference row nbiny / 2 (integer division,
/// so a single row is measured from the underflow bin 0).
inline Double_t RowDispersionShift(const TH2D *map, Int_t iy, Double_t slope)
{
   const TAxis *yaxis = map->GetYaxis();
   const Int_t reference = map->GetNbinsY() / 2;
   const Double_t ydisp = yaxis->GetBinCenter(iy) - yaxis->GetBinCenter(reference);
   return slope * ydisp;
}

} // namespace TovalinMaps

#endif
