// TColor: colour indices, RGB values and the predefined palettes.
#include "TColor.h"

#include "TList.h"
#include "TROOT.h"

#include <cmath>

namespace {

// Keeps a table of numbered colours in gROOT's colour list and builds palettes as lists of those
// numbers. A TColor enters the list in its constructor, so code here creates one with new and
// drops the pointer. MakeBasicColors fills the fixed numbers once, and both GetColor and
// PaletteIndices call it before they use the table. Palettes come from the caller's array, the
// fixed spectrum or Gradient, which interpolates between colour stops. HLS2RGB calls HueToValue
// once per component.
float HueToValue(float rn1, float rn2, float huei)
{
   float hue = huei;
   if (hue > 360) hue -= 360;
   if (hue < 0) hue += 360;
   if (hue < 60) return rn1 + (rn2 - rn1) * hue / 60;
   if (hue < 180) return rn2;
   if (hue < 240) return rn1 + (rn2 - rn1) * (240 - hue) / 60;
   return rn1;
}

/// The basic colours 0..9 and the classic spectrum 51..100, made once.
void MakeBasicColors()
{
   static bool done = false;
   if (done) return;
   // Set before the colours are made, so a nested call would return at once instead of making them
   // twice.
   done = true;
   const float basic[10][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                               {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0.35f, 0.83f, 0.33f}, {0.35f, 0.33f, 0.85f}};
   for (int i = 0; i < 10; ++i) new TColor(i, basic[i][0], basic[i][1], basic[i][2]);
   // Grey shades 10..19 as ROOT's (10 white, then darker).
   for (int i = 10; i < 20; ++i) {
      // Runs from 1.0 at index 10 down to 0.1 at index 19.
      float v = 1.0f - (i - 10) * 0.1f;
      new TColor(i, v, v, v);
   }
   new TColor(600, 0, 0, 1);    // kBlue
   new TColor(602, 0, 0, 0.6f); // kBlue+2, the default histogram line
   for (int i = 0; i < 50; ++i) {
      float r, g, b;
      // The hue falls in steps of 5.6 degrees, from 274.4 for index 51 to 0 (red) for index 100.
      TColor::HLS2RGB(280.f - (i + 1) * 280.f / 50.f, 0.5f, 1.f, r, g, b);
      new TColor(51 + i, r, g, b);
   }
}

/// Colour indices for a gradient through the given stops, from first.
std::vector<Int_t> Gradient(Int_t first, const double *stops, const double *red, const double *green,
                            const double *blue, int nstops, int ncolors)
{
   std::vector<Int_t> out;
   for (int i = 0; i < ncolors; ++i) {
      // Spreads the entries over 0..1 with both ends included: with 255 colours, i = 127 gives
      // 0.5. A single colour takes position 0, which avoids dividing by zero.
      double x = ncolors > 1 ? double(i) / (ncolors - 1) : 0;
      // Finds the segment holding x; the bound nstops - 2 keeps k + 1 a valid stop. With stops 0,
      // 0.25, 0.5, 0.75, 1 and x = 0.5, k is 1 and f is 1, so the colour is exactly that of stop
      // 2.
      int k = 0;
      while (k < nstops - 2 && x > stops[k + 1]) ++k;
      double f = (x - stops[k]) / (stops[k + 1] - stops[k]);
      Int_t index = first + i;
      // An index already in the table is reused, so asking for the same palette again adds no
      // colours.
      if (!gROOT->GetColor(index))
         new TColor(index, red[k] + f * (red[k + 1] - red[k]), green[k] + f * (green[k + 1] - green[k]),
                    blue[k] + f * (blue[k + 1] - blue[k]));
      out.push_back(index);
   }
   return out;
}

} // namespace

TColor::TColor(Int_t color, Float_t r, Float_t g, Float_t b, const char *name, Float_t a)
   : TNamed(name && *name ? name : Form("Color%d", color), ""), fNumber(color), fRed(r), fGreen(g), fBlue(b),
     fAlpha(a)
{
   // The list is how the colour is found again, since creators here do not keep the pointer.
   static_cast<TList *>(gROOT->GetListOfColors())->Add(this);
}

TColor::~TColor()
{
   // During process exit the registry may already be gone, so the list is touched only while it is
   // alive.
   if (ROOT::Internal::RootIsAlive()) gROOT->GetListOfColors()->Remove(this);
}

/// HLS to RGB with hue in degrees, lightness and saturation in 0..1.
void TColor::HLS2RGB(Float_t h, Float_t l, Float_t s, Float_t &r, Float_t &g, Float_t &b)
{
   // For l = 0.5 and s = 1 these become rh = 1 and rl = 0, so hue 0 gives r = 1, g = 0, b = 0.
   float rh = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
   float rl = 2.0f * l - rh;
   if (s == 0) {
      r = g = b = l;
      return;
   }
   // The shifts by 120 degrees can leave 0..360, and HueToValue wraps once, which is enough for h
   // within 0..360.
   r = HueToValue(rl, rh, h + 120);
   g = HueToValue(rl, rh, h);
   b = HueToValue(rl, rh, h - 120);
}

/// The index of a colour with these components, made anew when unknown.
Int_t TColor::GetColor(Float_t r, Float_t g, Float_t b, Float_t a)
{
   MakeBasicColors();
   TSeqCollection *colors = gROOT->GetListOfColors();
   Int_t highest = 0;
   for (Int_t i = 0; i < colors->GetSize(); ++i) {
      TColor *c = static_cast<TColor *>(colors->At(i));
      if (!c) continue;
      // Components match within 0.001, and the first match in list order wins.
      if (std::fabs(c->fRed - r) < 1e-3f && std::fabs(c->fGreen - g) < 1e-3f && std::fabs(c->fBlue - b) < 1e-3f &&
          std::fabs(c->fAlpha - a) < 1e-3f)
         return c->fNumber;
      if (c->fNumber > highest) highest = c->fNumber;
   }
   // New numbers start at 2000, above the gradient ranges, and then follow the highest in use:
   // 2000 is followed by 2001.
   Int_t index = highest < 2000 ? 2000 : highest + 1;
   new TColor(index, r, g, b, "", a);
   return index;
}

void TColor::SetPalette(Int_t ncolors, Int_t *colors, Float_t alpha)
{
   (void)PaletteIndices(ncolors, colors, alpha);
}

std::vector<Int_t> TColor::PaletteIndices(Int_t ncolors, const Int_t *colors, Float_t)
{
   MakeBasicColors();
   std::vector<Int_t> out;
   if (colors && ncolors > 0) {
      // The caller's indices are copied as they are, without checking that such colours exist.
      out.assign(colors, colors + ncolors);
      return out;
   }
   if (ncolors <= 50) {
      // The classic 50-colour spectrum, violet to red (also for ncolors <= 0).
      for (Int_t i = 0; i < 50; ++i) out.push_back(51 + i);
      return out;
   }
   if (ncolors == 112) { // kViridis
      const double s[] = {0.0, 0.25, 0.5, 0.75, 1.0};
      const double r[] = {0.267, 0.230, 0.128, 0.369, 0.993};
      const double g[] = {0.005, 0.322, 0.567, 0.789, 0.906};
      const double b[] = {0.329, 0.546, 0.551, 0.383, 0.144};
      // Occupies indices 1300 to 1554, clear of the 1000 to 1254 used by the default gradient
      // below.
      return Gradient(1300, s, r, g, b, 5, 255);
   }
   // kBird (57) and any other predefined number.
   const double s[] = {0.0000, 0.1250, 0.2500, 0.3750, 0.5000, 0.6250, 0.7500, 0.8750, 1.0000};
   const double r[] = {0.2082, 0.0592, 0.0780, 0.0232, 0.1802, 0.5301, 0.8186, 0.9956, 0.9764};
   const double g[] = {0.1664, 0.3599, 0.5041, 0.6419, 0.7178, 0.7492, 0.7328, 0.7862, 0.9832};
   const double b[] = {0.5293, 0.8684, 0.8385, 0.7914, 0.6425, 0.4662, 0.3498, 0.1968, 0.0539};
   return Gradient(1000, s, r, g, b, 9, 255);
}
