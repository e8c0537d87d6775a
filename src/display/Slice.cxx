// Row and column slices: the values of one column (SliceX) or one row
// (SliceY) of a map as a one-dimensional profile in millimetres, shown on
// the single-curve canvas "c1" in place of the curve shown before.
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "inspector/ClassState.h"
#include "inspector/Report.h"

#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"

namespace {

// What tells a column slice from a row slice.
struct SliceKind {
   const char *fMethod;      // method name in error lines
   const char *fArgument;    // index argument name in error lines
   const char *fName;        // histogram name
   const char *fTitleFormat; // title from the map's title and the index
};

const SliceKind kColumn = {"SliceX", "ix", "xslice", "slice of %s through column %d"};
const SliceKind kRow = {"SliceY", "iy", "yslice", "slice of %s through row %d"};

/// Accepts 0 <= index < count; otherwise writes the range error line.
Bool_t IndexInRange(const SliceKind &kind, Int_t index, Int_t count)
{
   if (index >= 0 && index < count) return kTRUE;
   TovalinReport::ReportError(kind.fMethod, "argument %s must be between 0 and %d", kind.fArgument, count);
   return kFALSE;
}

/// Deletes the shown histogram and puts an empty slice of nbins bins over
/// 0..length in its place; the title shows the index as the caller gave it.
TH1D *NewSlice(const SliceKind &kind, TH1D *&show, const TH2D *rcimage, Int_t index, Int_t nbins, Double_t length)
{
   delete show;
   show = nullptr;
   const TString title = TString::Format(kind.fTitleFormat, rcimage->GetTitle(), index);
   show = new TH1D(kind.fName, title, nbins, 0., length);
   TovalinState::Watch(show);
   return show;
}

/// Draws the slice on the single-curve canvas, making "c1" when none is known
/// or the known one has been closed; the margins are set every time.
void ShowSlice(TCanvas *&canvas1, TH1D *slice)
{
   TovalinDisplay::UseCurveCanvas(canvas1, TovalinDisplay::kSliceCanvasX);
   canvas1->SetLeftMargin(0.15f);
   canvas1->SetTopMargin(0.12f);
   slice->Draw("");
   canvas1->Update();
}

} // namespace

/// Shows column ix (counted from 0, so bin ix + 1) of the map against v in mm.
Int_t tovalin::SliceX(TH2D *rcimage, Int_t ix)
{
   if (!TovalinDisplay::CheckImage(kColumn.fMethod, rcimage)) return 1;
   Draw(rcimage);
   const Int_t nbinx = rcimage->GetNbinsX();
   const Int_t nbiny = rcimage->GetNbinsY();
   if (!IndexInRange(kColumn, ix, nbinx)) return 1;
   const Double_t distanceScale = GetMicronsPerPixel() / 1000.;
   const Double_t uvratio = GetPixelAspectRatio();
   TH1D *slice = NewSlice(kColumn, fShow, rcimage, ix, nbiny, (nbiny * distanceScale) * uvratio);
   for (Int_t iy = 1; iy <= nbiny; ++iy)
      slice->SetBinContent(iy, rcimage->GetBinContent(ix + 1, iy));
   ShowSlice(fCanvas1, slice);
   return 0;
}

/// Shows row iy (counted from 0, so bin iy + 1) of the map against u in mm.
Int_t tovalin::SliceY(TH2D *rcimage, Int_t iy)
{
   if (!TovalinDisplay::CheckImage(kRow.fMethod, rcimage)) return 1;
   Draw(rcimage);
   const Int_t nbinx = rcimage->GetNbinsX();
   const Int_t nbiny = rcimage->GetNbinsY();
   if (!IndexInRange(kRow, iy, nbiny)) return 1;
   const Double_t distanceScale = GetMicronsPerPixel() / 1000.;
   TH1D *slice = NewSlice(kRow, fShow, rcimage, iy, nbinx, nbinx * distanceScale);
   for (Int_t ix = 1; ix <= nbinx; ++ix)
      slice->SetBinContent(ix, rcimage->GetBinContent(ix, iy + 1));
   ShowSlice(fCanvas1, slice);
   return 0;
}
