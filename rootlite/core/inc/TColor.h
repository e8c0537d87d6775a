// TColor: a colour index with its RGB value, and the framework's palettes.
// Indices 0..9 are the basic colours, 51..100 the classic 50-colour spectrum,
// and 1000 upward the colours of other palettes.
#ifndef ROOTLITE_TColor
#define ROOTLITE_TColor

#include "TNamed.h"
#include <vector>

class TColor : public TNamed {
   RL_CLASS(TColor, TNamed)
private:
   Int_t fNumber;
   Float_t fRed, fGreen, fBlue, fAlpha;

public:
   TColor(Int_t color, Float_t r, Float_t g, Float_t b, const char *name = "", Float_t a = 1);
   virtual ~TColor();
   Int_t GetNumber() const { return fNumber; }
   Float_t GetRed() const { return fRed; }
   Float_t GetGreen() const { return fGreen; }
   Float_t GetBlue() const { return fBlue; }
   Float_t GetAlpha() const { return fAlpha; }
   void GetRGB(Float_t &r, Float_t &g, Float_t &b) const { r = fRed; g = fGreen; b = fBlue; }

   static void HLS2RGB(Float_t h, Float_t l, Float_t s, Float_t &r, Float_t &g, Float_t &b);
   static Int_t GetColor(Float_t r, Float_t g, Float_t b, Float_t a = 1.);
   // Fills the palette as TStyle::SetPalette asks (ROOT's TColor::SetPalette).
   static void SetPalette(Int_t ncolors, Int_t *colors, Float_t alpha = 1.);
   // rootlite: the colour indices of palette number n (1 = classic spectrum).
   static std::vector<Int_t> PaletteIndices(Int_t ncolors, const Int_t *colors, Float_t alpha);
};

#endif
