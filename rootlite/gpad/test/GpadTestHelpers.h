// Small fixtures for the pad tests: batch mode, a map drawn "colz" on an
// image canvas of the inspector's geometry, a curve on a curve canvas, and
// pixels read back from PNG files.
#ifndef ROOTLITE_GpadTestHelpers
#define ROOTLITE_GpadTestHelpers

#include "TCanvas.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TStyle.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace gpadtest {

// Deletes every canvas and starts each test in batch mode with no pad.
class PadTest : public ::testing::Test {
protected:
   void SetUp() override
   {
      gROOT->SetBatch(kTRUE);
      DeleteCanvases();
      gStyle->SetPalette(1, 0, 1.0);
      gStyle->SetNumberContours(50);
      gStyle->SetOptStat(0);
      gStyle->SetOptFit(1);
   }
   void TearDown() override { DeleteCanvases(); }
   static void DeleteCanvases()
   {
      while (TObject *c = gROOT->GetListOfCanvases()->First()) delete c;
   }
};

// A canvas of the image display's geometry: window ww x wh at (50, 10) with
// margins given in pixels of the window width and height.
inline TCanvas *MakeImageCanvas(const char *name, Int_t ww, Int_t wh, Double_t left, Double_t right, Double_t top,
                                Double_t bottom)
{
   TCanvas *c = new TCanvas(name, "rocking curve display", 50, 10, ww, wh);
   c->SetLeftMargin(left);
   c->SetRightMargin(right);
   c->SetTopMargin(top);
   c->SetBottomMargin(bottom);
   return c;
}

// A map of nx x ny cells over [0, xmax] x [0, ymax]; cell (i, j) holds i + j.
inline TH2D *MakeMap(const char *name, Int_t nx, Int_t ny, Double_t xmax, Double_t ymax)
{
   TH2D *h = new TH2D(name, name, nx, 0, xmax, ny, 0, ymax);
   h->SetDirectory(0);
   for (Int_t i = 1; i <= nx; ++i)
      for (Int_t j = 1; j <= ny; ++j) h->SetBinContent(i, j, i + j);
   return h;
}

// A 1-D curve of n bins over [0, xmax], a flat base with a bump in the middle.
inline TH1D *MakeCurve(const char *name, Int_t n, Double_t xmax)
{
   TH1D *h = new TH1D(name, name, n, 0, xmax);
   h->SetDirectory(0);
   for (Int_t i = 1; i <= n; ++i) {
      Double_t d = (i - n / 2.0) / (n / 10.0);
      h->SetBinContent(i, 100 + 1000 * std::exp(-0.5 * d * d));
   }
   return h;
}

// RGB of one pixel of a picture.
struct Rgb {
   Int_t r, g, b;
   bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

inline Rgb PixelAt(cairo_surface_t *s, Int_t x, Int_t y)
{
   cairo_surface_flush(s);
   const unsigned char *data = cairo_image_surface_get_data(s);
   Int_t stride = cairo_image_surface_get_stride(s);
   const uint32_t v = *reinterpret_cast<const uint32_t *>(data + y * stride + 4 * x);
   return {Int_t((v >> 16) & 0xff), Int_t((v >> 8) & 0xff), Int_t(v & 0xff)};
}

// RGB of colour index c, as the painter turns it into 8-bit channels.
Rgb ColorRgb(Int_t c);

inline std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
   return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A file name in the test's scratch directory.
std::string ScratchFile(const char *name);

} // namespace gpadtest

#endif
