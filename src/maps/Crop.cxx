// Image cropping: cuts a map to an inclusive window of bins, or to the box of
// its non-zero pixels for bounds passed as 0, in a new map of the same name.
#include "tovalin.h"

#include "inspector/Report.h"

#include "TAxis.h"
#include "TH2.h"
#include "TString.h"

namespace {

const char *const kMethod = "Crop";

/// Inclusive bin bounds of a window on both axes.
struct Window {
   Int_t fXmin, fXmax, fYmin, fYmax;
};

/// Smallest window holding every pixel whose content is not 0 (NaN and
/// negative values count); false when the map has no such pixel.
Bool_t FindNonZeroBox(const TH2D &map, Window &box)
{
   box = {1000000000, 0, 1000000000, 0};
   for (Int_t ix = 1; ix <= map.GetNbinsX(); ++ix) {
      for (Int_t iy = 1; iy <= map.GetNbinsY(); ++iy) {
         if (map.GetBinContent(ix, iy) == 0)
            continue;
         if (ix < box.fXmin) box.fXmin = ix;
         if (iy < box.fYmin) box.fYmin = iy;
         if (ix > box.fXmax) box.fXmax = ix;
         if (iy > box.fYmax) box.fYmax = iy;
      }
   }
   return box.fXmax > 0;
}

/// Checks 1 <= min <= max <= nbins for one axis, with one error line if not.
Bool_t CheckBounds(const char *axis, Int_t min, Int_t max, Int_t nbins)
{
   if (min > max) {
      TovalinReport::ReportError(kMethod, "reversed %s bounds %d > %d", axis, min, max);
      return kFALSE;
   }
   if (min < 1 || max > nbins) {
      TovalinReport::ReportError(kMethod, "%s bounds %d..%d outside bins 1..%d", axis, min, max, nbins);
      return kFALSE;
   }
   return kTRUE;
}

/// Replaces the bounds given as 0 by those of the non-zero box; false, with
/// one error line, when a box is needed and the map has none.
Bool_t FillAutomaticBounds(const TH2D &map, Window &w)
{
   if (w.fXmin != 0 && w.fXmax != 0 && w.fYmin != 0 && w.fYmax != 0)
      return kTRUE;
   Window box;
   if (!FindNonZeroBox(map, box)) {
      TovalinReport::ReportError(kMethod, "%s has no non-zero pixel to find a bound from", map.GetName());
      return kFALSE;
   }
   if (w.fXmin == 0) w.fXmin = box.fXmin;
   if (w.fXmax == 0) w.fXmax = box.fXmax;
   if (w.fYmin == 0) w.fYmin = box.fYmin;
   if (w.fYmax == 0) w.fYmax = box.fYmax;
   return kTRUE;
}

/// Makes the new map over the window, named and titled as the source, and
/// fills each bin from the source bin under its centre.
TH2D *MakeCroppedMap(TH2D &source, const Window &w)
{
   TAxis *xaxis = source.GetXaxis();
   TAxis *yaxis = source.GetYaxis();
   const TString name = source.GetName();
   const TString title = source.GetTitle();
   // The source gives up its name first, so the new map does not replace it.
   source.SetName("temp_dummy");
   TH2D *hcrop = new TH2D(name.Data(), title.Data(), w.fXmax - w.fXmin + 1, xaxis->GetBinLowEdge(w.fXmin),
                          xaxis->GetBinUpEdge(w.fXmax), w.fYmax - w.fYmin + 1, yaxis->GetBinLowEdge(w.fYmin),
                          yaxis->GetBinUpEdge(w.fYmax));
   for (Int_t ix = 1; ix <= hcrop->GetNbinsX(); ++ix) {
      const Int_t sx = xaxis->FindBin(hcrop->GetXaxis()->GetBinCenter(ix));
      for (Int_t iy = 1; iy <= hcrop->GetNbinsY(); ++iy) {
         const Int_t sy = yaxis->FindBin(hcrop->GetYaxis()->GetBinCenter(iy));
         hcrop->SetBinContent(ix, iy, source.GetBinContent(sx, sy));
      }
   }
   hcrop->GetXaxis()->SetTitle(xaxis->GetTitle());
   hcrop->GetYaxis()->SetTitle(yaxis->GetTitle());
   hcrop->GetYaxis()->SetTitleOffset(1.4);
   return hcrop;
}

} // namespace

/// Cuts rcimage to the window of the four inclusive bin bounds; a bound of
/// 0 is found from the non-zero pixels and written back. The source is
/// deleted and the new map returned, except for a whole-map window, which
/// returns the source itself. Bad bounds leave source and bounds untouched.
TH2D *tovalin::Crop(TH2D *rcimage, int *ixmin, int *ixmax, int *iymin, int *iymax)
{
   if (!rcimage) {
      TovalinReport::ReportError(kMethod, "no map given (null rcimage)");
      return rcimage;
   }
   if (!ixmin || !ixmax || !iymin || !iymax) {
      TovalinReport::ReportError(kMethod, "null bound pointer");
      return rcimage;
   }
   const Int_t nbinx = rcimage->GetNbinsX();
   const Int_t nbiny = rcimage->GetNbinsY();
   Window w = {*ixmin, *ixmax, *iymin, *iymax};
   if (w.fXmin == 1 && w.fXmax == nbinx && w.fYmin == 1 && w.fYmax == nbiny)
      return rcimage;
   if (!FillAutomaticBounds(*rcimage, w) || !CheckBounds("x", w.fXmin, w.fXmax, nbinx) ||
       !CheckBounds("y", w.fYmin, w.fYmax, nbiny))
      return rcimage;
   *ixmin = w.fXmin;
   *ixmax = w.fXmax;
   *iymin = w.fYmin;
   *iymax = w.fYmax;
   TH2D *hcrop = MakeCroppedMap(*rcimage, w);
   delete rcimage;
   return hcrop;
}
