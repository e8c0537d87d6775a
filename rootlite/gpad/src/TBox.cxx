#include "TBox.h"

#include "GPainter.h"
#include "TPad.h"

#include <cairo.h>
#include <cmath>

TBox::~TBox() {}

/// A copy of the box.
TObject *TBox::Clone(const char *) const
{
   return new TBox(*this);
}

/// Zero inside a filled box; for a hollow one the distance to its border.
Int_t TBox::DistancetoPrimitive(Int_t px, Int_t py)
{
   TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad);
   if (!pad) return 9999;
   Int_t x1 = pad->XtoAbsPixel(fX1), x2 = pad->XtoAbsPixel(fX2);
   Int_t y1 = pad->YtoAbsPixel(fY2), y2 = pad->YtoAbsPixel(fY1);
   if (x1 > x2) std::swap(x1, x2);
   if (y1 > y2) std::swap(y1, y2);
   Bool_t inside = px >= x1 && px <= x2 && py >= y1 && py <= y2;
   if (GetFillStyle() != 0) return inside ? 0 : 9999;
   if (!inside) return 9999;
   return std::min(std::min(px - x1, x2 - px), std::min(py - y1, y2 - py));
}

/// Fills and outlines the box in the context being painted.
void TBox::Paint(Option_t *)
{
   cairo_t *cr = rootlite::gpad::CurrentContext();
   TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad);
   if (!cr || !pad) return;
   Double_t x1 = pad->XtoAbsPixelD(fX1), x2 = pad->XtoAbsPixelD(fX2);
   Double_t y1 = pad->YtoAbsPixelD(fY2), y2 = pad->YtoAbsPixelD(fY1);
   cairo_save(cr);
   cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
   if (GetFillStyle() != 0) {
      rootlite::gpad::SetSourceColor(cr, GetFillColor());
      cairo_fill_preserve(cr);
   }
   rootlite::gpad::SetSourceColor(cr, GetLineColor());
   cairo_set_line_width(cr, std::max<Width_t>(GetLineWidth(), 1));
   cairo_stroke(cr);
   cairo_restore(cr);
}
