// PngImage: a picture file read back for checks of what was painted.
#ifndef TOVALIN_PNGIMAGE_H
#define TOVALIN_PNGIMAGE_H

#include "TColor.h"
#include "TROOT.h"

#include <cairo/cairo.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// A PNG file read back through cairo, which the painter links already; its
// functions are looked up at run time so that the test needs no link flag.
class PngImage {
   std::vector<uint32_t> fPixels;
   int fWidth = 0, fHeight = 0;

public:
   explicit PngImage(const std::string &path)
   {
      void *lib = dlopen("libcairo.so.2", RTLD_NOW);
      if (!lib) return;
      auto load = reinterpret_cast<decltype(&cairo_image_surface_create_from_png)>(
         dlsym(lib, "cairo_image_surface_create_from_png"));
      auto status = reinterpret_cast<decltype(&cairo_surface_status)>(dlsym(lib, "cairo_surface_status"));
      auto flush = reinterpret_cast<decltype(&cairo_surface_flush)>(dlsym(lib, "cairo_surface_flush"));
      auto data = reinterpret_cast<decltype(&cairo_image_surface_get_data)>(dlsym(lib, "cairo_image_surface_get_data"));
      auto width = reinterpret_cast<decltype(&cairo_image_surface_get_width)>(dlsym(lib, "cairo_image_surface_get_width"));
      auto height = reinterpret_cast<decltype(&cairo_image_surface_get_height)>(dlsym(lib, "cairo_image_surface_get_height"));
      auto stride = reinterpret_cast<decltype(&cairo_image_surface_get_stride)>(dlsym(lib, "cairo_image_surface_get_stride"));
      auto destroy = reinterpret_cast<decltype(&cairo_surface_destroy)>(dlsym(lib, "cairo_surface_destroy"));
      cairo_surface_t *surface = load(path.c_str());
      if (status(surface) == CAIRO_STATUS_SUCCESS) {
         flush(surface);
         fWidth = width(surface);
         fHeight = height(surface);
         const unsigned char *bytes = data(surface);
         for (int y = 0; y < fHeight; ++y)
            for (int x = 0; x < fWidth; ++x)
               fPixels.push_back(*reinterpret_cast<const uint32_t *>(bytes + y * stride(surface) + 4 * x));
      }
      destroy(surface);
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
