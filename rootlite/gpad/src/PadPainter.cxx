// Painting of pads and canvases into cairo surfaces (image, PDF, SVG, PS),
// the per-pad layout step and picking of primitives.
#include "GPainter.h"

#include "TCanvas.h"
#include "TColor.h"
#include "TF1.h"
#include "TFrame.h"
#include "TH1.h"
#include "TList.h"
#include "TPave.h"
#include "TROOT.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rootlite {
namespace gpad {
namespace {
cairo_t *gContext = 0;

/// RGB of colours the colour table may not define (ROOT's kBlue+2 and kin).
Bool_t FallbackRGB(Int_t color, Double_t &r, Double_t &g, Double_t &b)
{
   struct Entry {
      Int_t fIndex;
      Double_t fR, fG, fB;
   };
   static const Entry table[] = {{400, 1, 1, 0},   {416, 0, 1, 0},     {432, 0, 1, 1},   {600, 0, 0, 1},
                                 {602, 0, 0, 0.6}, {616, 1, 0, 1},     {632, 1, 0, 0},   {800, 1, 0.8, 0},
                                 {820, 0.8, 1, 0}, {840, 0, 1, 0.8},   {860, 0, 0.4, 1}, {880, 0.6, 0, 1},
                                 {900, 1, 0, 0.6}, {920, 0.8, 0.8, 0.8}};
   for (const Entry &e : table) {
      if (e.fIndex == color) {
         r = e.fR;
         g = e.fG;
         b = e.fB;
         return kTRUE;
      }
   }
   return kFALSE;
}

/// Paints one pad and, in order, what it holds (sub-pads included).
void PaintPadTree(cairo_t *cr, TPad *pad)
{
   PadGuard guard(pad);
   cairo_t *saved = gContext;
   gContext = cr;
   pad->Layout();
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   cairo_save(cr);
   cairo_rectangle(cr, left, top, width, height);
   cairo_clip(cr);
   SetSourceColor(cr, pad->GetFillColor());
   cairo_paint(cr);
   TList *primitives = pad->GetListOfPrimitives();
   for (Int_t i = 0; i < primitives->GetSize(); ++i) {
      TObject *obj = primitives->At(i);
      if (!obj) continue;
      // Each object paints itself, a sub-pad with itself current.
      obj->Paint(primitives->GetOptionAt(i));
   }
   cairo_restore(cr);
   gContext = saved;
}

/// The lower-case extension of a file name ("" when there is none).
TString Extension(const char *filename)
{
   const char *dot = std::strrchr(filename, '.');
   const char *slash = std::strrchr(filename, '/');
   if (!dot || (slash && dot < slash)) return "";
   TString ext(dot + 1);
   ext.ToLower();
   return ext;
}

/// A vector surface of the given format writing to filename.
cairo_surface_t *VectorSurface(const TString &format, const char *filename, Double_t w, Double_t h)
{
   if (format == "pdf") return cairo_pdf_surface_create(filename, w, h);
   if (format == "svg") return cairo_svg_surface_create(filename, w, h);
   cairo_surface_t *s = cairo_ps_surface_create(filename, w, h);
   if (format == "eps") cairo_ps_surface_set_eps(s, 1);
   return s;
}
} // namespace

/// The cairo context of the pad being painted (null outside painting).
cairo_t *CurrentContext()
{
   return gContext;
}

/// Whether the clip of cr is empty.
Bool_t IsClippedAway(cairo_t *cr)
{
   Double_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
   cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
   return !(x2 > x1) || !(y2 > y1);
}

/// Makes pad current, remembering the pad that was.
PadGuard::PadGuard(TPad *pad) : fSaved(gPad)
{
   gPad = pad;
}

/// Makes the remembered pad current again, if it still exists.
PadGuard::~PadGuard()
{
   TVirtualPad *saved = static_cast<TVirtualPad *>(fSaved);
   gPad = TPad::IsAlive(saved) ? saved : 0;
}

/// Sets the cairo source to a colour index of the colour table.
void SetSourceColor(cairo_t *cr, Int_t color, Double_t alpha)
{
   if (TColor *c = gROOT->GetColor(color)) {
      cairo_set_source_rgba(cr, c->GetRed(), c->GetGreen(), c->GetBlue(), alpha * c->GetAlpha());
      return;
   }
   Double_t r = 0, g = 0, b = 0;
   FallbackRGB(color, r, g, b);
   cairo_set_source_rgba(cr, r, g, b, alpha);
}

/// Works out the frame from the histogram (or function) the pad shows and
/// places the title, palette and statistics boxes.
void LayoutPad(TPad *pad)
{
   TList *primitives = pad->GetListOfPrimitives();
   if (TH1 *h = pad->GetFrameHistogram()) {
      LayoutHistogram(pad, h, primitives->GetOptionAt(primitives->IndexOf(h)));
      return;
   }
   for (Int_t i = 0; i < primitives->GetSize(); ++i) {
      TF1 *f = dynamic_cast<TF1 *>(primitives->At(i));
      if (!f) continue;
      Double_t xmin = f->GetXmin(), xmax = f->GetXmax();
      if (!(xmax > xmin)) return;
      Double_t ymin = 0, ymax = 0;
      Bool_t first = kTRUE;
      for (Int_t k = 0; k <= 200; ++k) {
         Double_t y = f->Eval(xmin + k * (xmax - xmin) / 200);
         if (!std::isfinite(y)) continue;
         ymin = first ? y : std::min(ymin, y);
         ymax = first ? y : std::max(ymax, y);
         first = kFALSE;
      }
      if (!(ymax > ymin)) {
         ymin -= 1;
         ymax += 1;
      }
      Double_t dy = 0.05 * (ymax - ymin);
      ymin -= dy;
      ymax += dy;
      ApplyFrame(pad, xmin, xmax, ymin, ymax);
      return;
   }
}

/// Paints the pad into the context being painted (TPad::Paint).
void PaintPadContents(TPad *pad)
{
   if (gContext) PaintPadTree(gContext, pad);
}

/// Paints pad into surface, whose top-left is canvas pixel (left, top).
void PaintToSurface(TPad *pad, cairo_surface_t *surface, Double_t left, Double_t top)
{
   cairo_t *cr = cairo_create(surface);
   cairo_translate(cr, -left, -top);
   cairo_set_source_rgb(cr, 1, 1, 1);
   cairo_paint(cr);
   ForgetPlacedTexts();
   PaintPadTree(cr, pad);
   cairo_destroy(cr);
}

/// Paints pad into a context whose clip is empty.
void PaintClipped(TPad *pad)
{
   static cairo_surface_t *nowhere = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
   cairo_t *cr = cairo_create(nowhere);
   cairo_rectangle(cr, 0, 0, 0, 0);
   cairo_clip(cr);
   ForgetPlacedTexts();
   PaintPadTree(cr, pad);
   cairo_destroy(cr);
}

namespace {

/// The file named by ROOTLITE_TEXT_BOXES, or null: when set, every picture
/// written appends there one line per text painted into it, its ink box in
/// the picture's pixels: "FILE<tab>X0 Y0 X1 Y1<tab>TEXT" (for tests of
/// layout, which need the painter's own text extents).
const char *TextBoxLog()
{
   const char *path = std::getenv("ROOTLITE_TEXT_BOXES");
   return path && *path ? path : nullptr;
}

void AppendTextBoxes(const char *log, const char *picture, const std::vector<TextBox> &boxes)
{
   FILE *out = std::fopen(log, "a");
   if (!out) return;
   for (const TextBox &b : boxes)
      std::fprintf(out, "%s\t%.2f %.2f %.2f %.2f\t%s\n", picture, b.fX0, b.fY0, b.fX1, b.fY1, b.fText.c_str());
   std::fclose(out);
}

} // namespace

/// Writes the pad as a PNG, PDF, SVG, PS or EPS file of the pad's pixel
/// size; the option may name the format, else the extension does.
void SavePad(const TPad *cpad, const char *filename, const char *option)
{
   const char *log = TextBoxLog();
   TPad *pad = const_cast<TPad *>(cpad);
   TString name = filename && *filename ? TString(filename) : TString::Format("%s.ps", pad->GetName());
   TString format = option && *option ? TString(option) : Extension(name);
   format.ToLower();
   if (format != "png" && format != "pdf" && format != "svg" && format != "ps" && format != "eps") {
      pad->Error("Print", "cannot write %s: format \"%s\" is not supported (png, pdf, svg, ps, eps)", name.Data(),
                 format.Data());
      return;
   }
   TCanvas *canvas = dynamic_cast<TCanvas *>(pad);
   if (format == "png" && canvas && canvas->IsPictureCurrent() && !log) {
      // The canvas's picture is what a repaint would give: write it as it is.
      cairo_status_t status = cairo_surface_write_to_png(canvas->GetImageSurface(), name);
      if (status != CAIRO_STATUS_SUCCESS) {
         pad->Error("Print", "cannot write %s: %s", name.Data(), cairo_status_to_string(status));
         return;
      }
      pad->Info("Print", "%s file %s has been created", format.Data(), name.Data());
      return;
   }
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   Int_t w = std::max(1, (Int_t)std::lround(width)), h = std::max(1, (Int_t)std::lround(height));
   cairo_surface_t *surface = format == "png" ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)
                                              : VectorSurface(format, name, w, h);
   cairo_status_t status = cairo_surface_status(surface);
   std::vector<TextBox> boxes;
   if (status == CAIRO_STATUS_SUCCESS) {
      if (log) RecordTexts(&boxes);
      PaintToSurface(pad, surface, left, top);
      RecordTexts(nullptr);
      if (format == "png") status = cairo_surface_write_to_png(surface, name);
      cairo_surface_finish(surface);
      if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
   }
   cairo_surface_destroy(surface);
   if (status != CAIRO_STATUS_SUCCESS) {
      pad->Error("Print", "cannot write %s: %s", name.Data(), cairo_status_to_string(status));
      return;
   }
   if (log) AppendTextBoxes(log, name.Data(), boxes);
   pad->Info("Print", "%s file %s has been created", format.Data(), name.Data());
}

/// Whether obj is shown in pad: one of its primitives (sub-pads included)
/// or an object attached to a histogram it shows.
Bool_t IsShownIn(const TPad *pad, const TObject *obj)
{
   if (!pad || !obj) return kFALSE;
   if (obj == pad) return kTRUE;
   TIter next(pad->GetListOfPrimitives());
   while (TObject *p = next()) {
      if (p == obj) return kTRUE;
      if (const TPad *sub = dynamic_cast<const TPad *>(p)) {
         if (IsShownIn(sub, obj)) return kTRUE;
      } else if (const TH1 *h = dynamic_cast<const TH1 *>(p)) {
         if (h->GetListOfFunctions() && h->GetListOfFunctions()->FindObject(obj)) return kTRUE;
         if (obj == h->GetXaxis() || obj == h->GetYaxis() || obj == h->GetZaxis()) return kTRUE;
      }
   }
   return kFALSE;
}

} // namespace gpad
} // namespace rootlite
