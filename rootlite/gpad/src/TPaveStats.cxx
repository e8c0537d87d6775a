#include "TPaveStats.h"

#include "GPainter.h"
#include "TPad.h"

/// An empty statistics box.
TPaveStats::TPaveStats()
{
   fName = "stats";
}

/// A statistics box with corners in NDC or world coordinates.
TPaveStats::TPaveStats(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Option_t *option)
   : TPaveText(x1, y1, x2, y2, option)
{
   fName = "stats";
}

TPaveStats::~TPaveStats() {}

/// A copy of the box and its lines.
TObject *TPaveStats::Clone(const char *newname) const
{
   TPaveStats *copy = new TPaveStats(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// Paints the box on the pad being painted.
void TPaveStats::Paint(Option_t *)
{
   rootlite::gpad::PaintPave(rootlite::gpad::CurrentContext(), dynamic_cast<TPad *>((TVirtualPad *)gPad), this);
}
