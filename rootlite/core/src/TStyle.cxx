// TStyle: the global style with ROOT's defaults.
#include "TStyle.h"

#include "TColor.h"
#include "TError.h"

namespace {
/// The style in force when the library loads.
TStyle *MakeDefaultStyle()
{
   return new TStyle("Modern", "Modern Style");
}
} // namespace

TStyle *gStyle = MakeDefaultStyle();

TStyle::TStyle() : TStyle("Default", "Default Style") {}

TStyle::TStyle(const char *name, const char *title) : TNamed(name, title)
{
   fPalette = TColor::PaletteIndices(57, 0, 1.);
}

TStyle::~TStyle()
{
   if (gStyle == this) gStyle = 0;
}

/// ncolors <= 0 or 1 with no array: the classic 50-colour spectrum; an
/// array: a user palette; a number above 50 with no array: that predefined
/// palette.
void TStyle::SetPalette(Int_t ncolors, Int_t *colors, Float_t alpha)
{
   fPalette = TColor::PaletteIndices(ncolors, colors, alpha);
}

Int_t TStyle::GetColorPalette(Int_t i) const
{
   Int_t n = (Int_t)fPalette.size();
   if (n == 0) return 1;
   if (i < 0) i = 0;
   if (i >= n) i = n - 1;
   return fPalette[i];
}

void TStyle::SetNumberContours(Int_t number)
{
   if (number > 0 && number < 1000) {
      fNumberContours = number;
      return;
   }
   ::Error("TStyle::SetNumberContours", "Illegal number of contours: %d, must be > 0 and < 1000", number);
}

void TStyle::SetOptStat(Int_t stat)
{
   fOptStat = stat;
}

/// Letters: n name, e entries, m mean, r rms, u underflow, o overflow, i integral.
void TStyle::SetOptStat(Option_t *stat)
{
   TString opt(stat);
   Int_t mode = 0;
   if (opt.Contains("n")) mode += 1;
   if (opt.Contains("e")) mode += 10;
   if (opt.Contains("m")) mode += 100;
   if (opt.Contains("M")) mode += 200;
   if (opt.Contains("r")) mode += 1000;
   if (opt.Contains("R")) mode += 2000;
   if (opt.Contains("u")) mode += 10000;
   if (opt.Contains("o")) mode += 100000;
   if (opt.Contains("i")) mode += 1000000;
   fOptStat = mode;
}
