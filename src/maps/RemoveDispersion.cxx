// Dispersion removal: adds each row's dispersion shift to the positive values
// of a centroid map, with a given slope or else the default one.
#include "tovalin.h"

#include "inspector/Report.h"
#include "maps/MapRules.h"

#include "TH2.h"

/// Adds the row shift to every positive value of hmu, in place; a dthetady
/// above 0 replaces the default slope. Each call adds the shift again.
Int_t tovalin::RemoveDispersion(TH2D *hmu, Double_t dthetady)
{
   if (!hmu) {
      TovalinReport::ReportError("RemoveDispersion", "no map given (null hmu)");
      return 1;
   }
   Double_t dispersionSlope = GetDispersionSlope();
   if (dthetady > 0)
      dispersionSlope = dthetady;
   const Int_t nbinx = hmu->GetNbinsX();
   const Int_t nbiny = hmu->GetNbinsY();
   for (Int_t iy = 1; iy <= nbiny; ++iy) {
      const Double_t dmu = TovalinMaps::RowDispersionShift(hmu, iy, dispersionSlope);
      for (Int_t ix = 1; ix <= nbinx; ++ix) {
         const Double_t mu = hmu->GetBinContent(ix, iy);
         if (mu > 0)
            hmu->SetBinContent(ix, iy, mu + dmu);
      }
   }
   return 0;
}
