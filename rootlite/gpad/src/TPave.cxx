#include "TPave.h"

#include "GPainter.h"
#include "TPad.h"

/// A white pave with a black border, named after its class.
TPave::TPave() : fName("TPave")
{
   SetFillColor(0);
   SetFillStyle(1001);
   SetLineColor(1);
}

/// A pave with corners (x1, y1) and (x2, y2); with "NDC" in the option the
/// corners are pad fractions, else world coordinates of the current pad.
TPave::TPave(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Int_t bordersize, Option_t *option)
   : TBox(x1, y1, x2, y2), fBorderSize(bordersize), fOption(option), fName("TPave")
{
   SetFillColor(0);
   SetFillStyle(1001);
   SetLineColor(1);
   TString opt = fOption;
   opt.ToUpper();
   TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad);
   if (opt.Contains("NDC") || !pad) {
      fX1NDC = x1;
      fY1NDC = y1;
      fX2NDC = x2;
      fY2NDC = y2;
      return;
   }
   Double_t px1, py1, px2, py2;
   pad->GetRange(px1, py1, px2, py2);
   fX1NDC = (x1 - px1) / (px2 - px1);
   fX2NDC = (x2 - px1) / (px2 - px1);
   fY1NDC = (y1 - py1) / (py2 - py1);
   fY2NDC = (y2 - py1) / (py2 - py1);
}

TPave::~TPave() {}

/// A copy of the pave.
TObject *TPave::Clone(const char *newname) const
{
   TPave *copy = new TPave(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// The pave's box in canvas pixels on the current pad.
void TPave::GetPixelBox(Double_t &left, Double_t &top, Double_t &right, Double_t &bottom) const
{
   TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad);
   left = top = right = bottom = 0;
   if (!pad) return;
   Double_t pl, pt, pw, ph;
   pad->GetPixelBox(pl, pt, pw, ph);
   left = pl + std::min(fX1NDC, fX2NDC) * pw;
   right = pl + std::max(fX1NDC, fX2NDC) * pw;
   top = pt + (1 - std::max(fY1NDC, fY2NDC)) * ph;
   bottom = pt + (1 - std::min(fY1NDC, fY2NDC)) * ph;
}

/// Zero inside the pave, far away outside.
Int_t TPave::DistancetoPrimitive(Int_t px, Int_t py)
{
   Double_t left, top, right, bottom;
   GetPixelBox(left, top, right, bottom);
   return (px >= left && px <= right && py >= top && py <= bottom) ? 0 : 9999;
}

/// Paints the pave on the pad being painted.
void TPave::Paint(Option_t *)
{
   rootlite::gpad::PaintPave(rootlite::gpad::CurrentContext(), dynamic_cast<TPad *>((TVirtualPad *)gPad), this);
}
