#include "TPaletteAxis.h"

#include "GPainter.h"
#include "TH1.h"
#include "TPad.h"

/// An unplaced colour scale.
TPaletteAxis::TPaletteAxis()
{
   fName = "palette";
   fBorderSize = 1;
}

/// A colour scale for h with corners in world coordinates of the current pad.
TPaletteAxis::TPaletteAxis(Double_t x1, Double_t y1, Double_t x2, Double_t y2, TH1 *h)
   : TPave(x1, y1, x2, y2, 1, "br"), fH(h)
{
   fName = "palette";
}

TPaletteAxis::~TPaletteAxis() {}

/// A copy of the colour scale.
TObject *TPaletteAxis::Clone(const char *newname) const
{
   TPaletteAxis *copy = new TPaletteAxis(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// Colour index of value zc: the palette colour of its contour band.
Int_t TPaletteAxis::GetValueColor(Double_t zc)
{
   return fH ? rootlite::gpad::CellColor(fH, zc) : -1;
}

/// Colour index of cell (i, j) of the histogram.
Int_t TPaletteAxis::GetBinColor(Int_t i, Int_t j)
{
   return fH ? rootlite::gpad::CellColor(fH, fH->GetBinContent(i, j)) : -1;
}

/// Paints the colour scale on the pad being painted.
void TPaletteAxis::Paint(Option_t *)
{
   rootlite::gpad::PaintPalette(rootlite::gpad::CurrentContext(), dynamic_cast<TPad *>((TVirtualPad *)gPad), this);
}
