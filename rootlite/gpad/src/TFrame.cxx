#include "TFrame.h"

#include "GPainter.h"
#include "TPad.h"

#include <cairo.h>

/// A white frame with a black border, as the default style has it.
TFrame::TFrame()
{
   SetFillColor(0);
   SetFillStyle(1001);
   SetLineColor(1);
}

/// A frame with corners (x1, y1) and (x2, y2) in world coordinates.
TFrame::TFrame(Double_t x1, Double_t y1, Double_t x2, Double_t y2) : TWbox(x1, y1, x2, y2)
{
   SetFillColor(0);
   SetFillStyle(1001);
   SetLineColor(1);
}

TFrame::~TFrame() {}

/// A copy of the frame.
TObject *TFrame::Clone(const char *) const
{
   return new TFrame(*this);
}

/// Zero anywhere inside the frame.
Int_t TFrame::DistancetoPrimitive(Int_t px, Int_t py)
{
   return TBox::DistancetoPrimitive(px, py);
}

/// Fills the frame; its border is drawn with the axes, over the contents.
void TFrame::Paint(Option_t *)
{
   cairo_t *cr = rootlite::gpad::CurrentContext();
   TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad);
   if (!cr || !pad || GetFillStyle() == 0) return;
   Double_t x1 = pad->XtoAbsPixelD(fX1), x2 = pad->XtoAbsPixelD(fX2);
   Double_t y1 = pad->YtoAbsPixelD(fY2), y2 = pad->YtoAbsPixelD(fY1);
   cairo_save(cr);
   rootlite::gpad::SetSourceColor(cr, GetFillColor());
   cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
   cairo_fill(cr);
   cairo_restore(cr);
}
