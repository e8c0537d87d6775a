// The event pixel of a map bin under ROOT's conversion: TPad::AbsPixeltoX
// of the pixel, then TAxis::FindBin, must give the bin. XtoAbsPixel of the
// bin centre truncates, so on a narrow bin it can name the pixel whose left
// (or lower) edge lies in the previous bin; the pixel nearest to the centre
// that lands in the bin is taken instead.
#ifndef TOVALIN_TEST_EVENTPIXEL_H
#define TOVALIN_TEST_EVENTPIXEL_H

#include "TAxis.h"
#include "TH2.h"
#include "TVirtualPad.h"

#include <cmath>

namespace EventPixel {

/// The pixel column of pad whose position lies in x bin ix of map, nearest
/// to the bin centre; -1 when the bin covers no pixel.
inline Int_t Column(TVirtualPad *pad, const TH2 *map, Int_t ix)
{
   const TAxis *axis = map->GetXaxis();
   const Int_t lo = pad->XtoAbsPixel(axis->GetBinLowEdge(ix)), hi = pad->XtoAbsPixel(axis->GetBinUpEdge(ix));
   const Int_t centre = pad->XtoAbsPixel(axis->GetBinCenter(ix));
   Int_t best = -1;
   for (Int_t px = lo; px <= hi + 1; ++px)
      if (axis->FindFixBin(pad->AbsPixeltoX(px)) == ix && (best < 0 || std::abs(px - centre) < std::abs(best - centre)))
         best = px;
   return best;
}

/// The pixel row of pad whose position lies in y bin iy of map, nearest to
/// the bin centre; -1 when the bin covers no pixel.
inline Int_t Row(TVirtualPad *pad, const TH2 *map, Int_t iy)
{
   const TAxis *axis = map->GetYaxis();
   const Int_t top = pad->YtoAbsPixel(axis->GetBinUpEdge(iy)), bottom = pad->YtoAbsPixel(axis->GetBinLowEdge(iy));
   const Int_t centre = pad->YtoAbsPixel(axis->GetBinCenter(iy));
   Int_t best = -1;
   for (Int_t py = top; py <= bottom + 1; ++py)
      if (axis->FindFixBin(pad->AbsPixeltoY(py)) == iy && (best < 0 || std::abs(py - centre) < std::abs(best - centre)))
         best = py;
   return best;
}

} // namespace EventPixel

#endif
