// PngImage: a picture file read back for checks of what was painted.
#ifndef TOVALIN_PNGIMAGE_H
#define TOVALIN_PNGIMAGE_H

#include "TColor.h"
#include "TROOT.h"

#include <cairo/cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// A PNG file read back through cairo.
class PngImage {
   std::vector<uint32_t> fPixels;
   int fWidth = 0, fHeight = 0;

public:
   explicit PngImage(const std::string &path)
   {
      cairo_surface_t *surface = cairo_image_surface_create_from_png(path.c_str());
      if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
         cairo_surface_flush(surface);
         fWidth = cairo_image_surface_get_width(surface);
         fHeight = cairo_image_surface_get_height(surface);
         const int stride = cairo_image_surface_get_stride(surface);
         const unsigned char *bytes = cairo_image_surface_get_data(surface);
         for (int y = 0; y < fHeight; ++y)
            for (int x = 0; x < fWidth; ++x)
               fPixels.push_back(*reinterpret_cast<const uint32_t *>(bytes + y * stride + 4 * x));
      }
      cairo_surface_destroy(surface);
   }
   int Width() const { return fWidth; }
   int Height() const { return fHeight; }
   // 0xRRGGBB of the pixel at (x, y), y counted down from the top.
   uint32_t Rgb(int x, int y) const { return fPixels.at(size_t(y) * fWidth + x) & 0xffffff; }
};

// True when the pixel has the colour of that index within 3 levels per channel.
inline bool HasColour(uint32_t rgb, Int_t colorIndex)
{
   const TColor *colour = gROOT->GetColor(colorIndex);
   const Float_t wanted[3] = {colour->GetRed(), colour->GetGreen(), colour->GetBlue()};
   for (int c = 0; c < 3; ++c) {
      const int got = (rgb >> (16 - 8 * c)) & 0xff;
      if (std::abs(got - int(wanted[c] * 255 + 0.5)) > 3) return false;
   }
   return true;
}

#endif
