// Text with the framework's markup ("#mu", "^{...}", "_{...}", ...) drawn
// with cairo's text API.
#include "GPainter.h"

#include "TPad.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace rootlite {
namespace gpad {
namespace {

// One piece of laid-out text: a string at a size and height relative to
// the base size (scale 1, rise 0), or a gap of the given width in em.
struct Run {
   std::string fText;
   Double_t fScale;
   Double_t fRise;
   Double_t fGap;
};

/// The glyphs of the markup's named symbols.
const std::map<std::string, std::string> &Symbols()
{
   static const std::map<std::string, std::string> symbols = {
      {"alpha", "\u03B1"},   {"beta", "\u03B2"},    {"gamma", "\u03B3"},   {"delta", "\u03B4"},
      {"epsilon", "\u03B5"}, {"zeta", "\u03B6"},    {"eta", "\u03B7"},     {"theta", "\u03B8"},
      {"iota", "\u03B9"},    {"kappa", "\u03BA"},   {"lambda", "\u03BB"},  {"mu", "\u03BC"},
      {"nu", "\u03BD"},      {"xi", "\u03BE"},      {"omicron", "\u03BF"}, {"pi", "\u03C0"},
      {"rho", "\u03C1"},     {"sigma", "\u03C3"},   {"tau", "\u03C4"},     {"upsilon", "\u03C5"},
      {"phi", "\u03C6"},     {"chi", "\u03C7"},     {"psi", "\u03C8"},     {"omega", "\u03C9"},
      {"Alpha", "\u0391"},   {"Beta", "\u0392"},    {"Gamma", "\u0393"},   {"Delta", "\u0394"},
      {"Epsilon", "\u0395"}, {"Zeta", "\u0396"},    {"Eta", "\u0397"},     {"Theta", "\u0398"},
      {"Iota", "\u0399"},    {"Kappa", "\u039A"},   {"Lambda", "\u039B"},  {"Mu", "\u039C"},
      {"Nu", "\u039D"},      {"Xi", "\u039E"},      {"Omicron", "\u039F"}, {"Pi", "\u03A0"},
      {"Rho", "\u03A1"},     {"Sigma", "\u03A3"},   {"Tau", "\u03A4"},     {"Upsilon", "\u03A5"},
      {"Phi", "\u03A6"},     {"Chi", "\u03A7"},     {"Psi", "\u03A8"},     {"Omega", "\u03A9"},
      {"varepsilon", "\u03B5"}, {"vartheta", "\u03D1"}, {"varphi", "\u03C6"}, {"varsigma", "\u03C2"},
      {"pm", "\u00B1"},      {"mp", "\u2213"},      {"times", "\u00D7"},   {"cdot", "\u00B7"},
      {"div", "\u00F7"},     {"circ", "\u00B0"},    {"deg", "\u00B0"},     {"infty", "\u221E"},
      {"leq", "\u2264"},     {"geq", "\u2265"},     {"neq", "\u2260"},     {"approx", "\u2248"},
      {"sqrt", "\u221A"},    {"partial", "\u2202"}, {"hbar", "\u0127"},    {"AA", "\u00C5"},
      {"ell", "\u2113"},     {"rightarrow", "\u2192"}, {"leftarrow", "\u2190"}, {"int", "\u222B"},
      {"sum", "\u2211"},     {"prod", "\u220F"},    {"perp", "\u22A5"},    {"propto", "\u221D"},
      {"LT", "<"},           {"GT", ">"},           {"minus", "\u2212"},   {"#", "#"}};
   return symbols;
}

class MarkupParser {
   const char *fText;
   size_t fPos = 0;
   std::vector<Run> &fRuns;

   /// Appends text at the given scale and rise, merging with the last run.
   void Emit(const std::string &text, Double_t scale, Double_t rise)
   {
      if (!fRuns.empty() && fRuns.back().fGap == 0 && fRuns.back().fScale == scale && fRuns.back().fRise == rise) {
         fRuns.back().fText += text;
         return;
      }
      fRuns.push_back({text, scale, rise, 0});
   }

   /// The argument of a command: a braced group or one character.
   void ParseArgument(Double_t scale, Double_t rise)
   {
      if (fText[fPos] == '{') {
         ++fPos;
         size_t before = fRuns.size();
         Parse(scale, rise, kTRUE);
         if (fRuns.size() == before) fRuns.push_back({"", scale, rise, 0.12});
         return;
      }
      if (fText[fPos]) ParseOne(scale, rise);
   }

   /// A "#name" command: a symbol, a style group or literal text.
   void ParseCommand(Double_t scale, Double_t rise)
   {
      size_t start = ++fPos;
      while (std::isalpha((unsigned char)fText[fPos])) ++fPos;
      std::string name(fText + start, fPos - start);
      if (name.empty() && fText[fPos] == '#') {
         ++fPos;
         Emit("#", scale, rise);
         return;
      }
      auto it = Symbols().find(name);
      if (it != Symbols().end()) {
         Emit(it->second, scale, rise);
         return;
      }
      if (name == "bf" || name == "it" || name == "color" || name == "font") {
         if (name == "color" || name == "font") SkipBracketArgument();
         ParseArgument(scale, rise);
         return;
      }
      if (name == "frac" || name == "splitline") {
         ParseArgument(scale, rise);
         Emit(name == "frac" ? "/" : " ", scale, rise);
         ParseArgument(scale, rise);
         return;
      }
      Emit("#" + name, scale, rise);
   }

   /// Skips a "[...]" option of a style command.
   void SkipBracketArgument()
   {
      if (fText[fPos] != '[') return;
      while (fText[fPos] && fText[fPos] != ']') ++fPos;
      if (fText[fPos]) ++fPos;
   }

   /// One element: a command, a script, a group or a character.
   void ParseOne(Double_t scale, Double_t rise)
   {
      char c = fText[fPos];
      if (c == '#') {
         ParseCommand(scale, rise);
      } else if (c == '^' || c == '_') {
         ++fPos;
         Double_t sub = scale * 0.7;
         ParseArgument(sub, rise + (c == '^' ? 0.45 : -0.22) * scale);
      } else if (c == '{') {
         ++fPos;
         Parse(scale, rise, kTRUE);
      } else {
         Emit(std::string(1, c), scale, rise);
         ++fPos;
      }
   }

public:
   MarkupParser(const char *text, std::vector<Run> &runs) : fText(text), fRuns(runs) {}

   /// Parses up to the end (or the closing brace of a group).
   void Parse(Double_t scale, Double_t rise, Bool_t inGroup)
   {
      while (fText[fPos]) {
         if (inGroup && fText[fPos] == '}') {
            ++fPos;
            return;
         }
         ParseOne(scale, rise);
      }
   }
};

/// The runs of a text with markup.
std::vector<Run> Layout(const char *text)
{
   std::vector<Run> runs;
   if (!text) return runs;
   MarkupParser parser(text, runs);
   parser.Parse(1, 0, kFALSE);
   return runs;
}

/// Selects the face matching a framework font number: Helvetica, Times and
/// Courier metrics (URW clones; fontconfig falls back to DejaVu).
void SelectFont(cairo_t *cr, Int_t font)
{
   Int_t family = font / 10;
   const char *face = "Nimbus Sans";
   if (family == 1 || family == 2 || family == 3 || family == 13) face = "Nimbus Roman";
   if (family >= 8 && family <= 11) face = "Nimbus Mono PS";
   Bool_t italic = family == 1 || family == 3 || family == 5 || family == 7 || family == 9 || family == 11;
   Bool_t bold = family == 2 || family == 3 || family == 6 || family == 7 || family == 10 || family == 11;
   cairo_select_font_face(cr, face, italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                          bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

/// Width of the runs at base size sizePx.
Double_t RunsWidth(cairo_t *cr, const std::vector<Run> &runs, Double_t sizePx)
{
   Double_t width = 0;
   for (const Run &run : runs) {
      if (run.fGap > 0) {
         width += run.fGap * sizePx * run.fScale;
         continue;
      }
      cairo_set_font_size(cr, sizePx * run.fScale);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, run.fText.c_str(), &ext);
      width += ext.x_advance;
   }
   return width;
}

/// A context for measuring text outside painting.
cairo_t *MeasureContext()
{
   static cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
   static cairo_t *cr = cairo_create(surface);
   return cr;
}

} // namespace

/// Text size in pixels: fonts of precision 3 are sized in pixels, the others
/// as a fraction of the smaller side of the pad.
Double_t TextSizePx(const TPad *pad, Double_t size, Int_t font)
{
   if (font % 10 == 3) return size;
   if (!pad) return size * 500;
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   return size * std::min(width, height);
}

/// Width in pixels of a text with markup at size sizePx.
Double_t TextWidth(const char *text, Double_t sizePx, Int_t font)
{
   cairo_t *cr = MeasureContext();
   SelectFont(cr, font);
   return RunsWidth(cr, Layout(text), sizePx);
}

namespace {

std::vector<TextBox> *gRecorded = nullptr;
std::vector<TextBox> gPlaced; // the texts of the picture being painted

/// Whether two boxes share any pixel, or come nearer than gap.
Bool_t Collide(const TextBox &a, const TextBox &b, Double_t gap)
{
   return a.fX0 < b.fX1 + gap && b.fX0 < a.fX1 + gap && a.fY0 < b.fY1 + gap && b.fY0 < a.fY1 + gap;
}

/// Walks the runs of a text placed as DrawText places it, in a context
/// already moved to the anchor and turned: each run's pen position and
/// baseline, after its font size is set.
template <class Visit>
void PlaceRuns(cairo_t *cr, const std::vector<Run> &runs, Double_t sizePx, Int_t align, Visit visit)
{
   const Double_t width = RunsWidth(cr, runs, sizePx);
   const Int_t h = align / 10, v = align % 10;
   const Double_t dx = h == 2 ? -width / 2 : (h == 3 ? -width : 0);
   const Double_t capHeight = 0.72 * sizePx;
   const Double_t dy = v == 2 ? capHeight / 2 : (v == 3 ? capHeight : -0.2 * sizePx);
   Double_t pen = dx;
   for (const Run &run : runs) {
      if (run.fGap > 0) {
         pen += run.fGap * sizePx * run.fScale;
         continue;
      }
      cairo_set_font_size(cr, sizePx * run.fScale);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, run.fText.c_str(), &ext);
      visit(run, pen, dy - run.fRise * sizePx, ext);
      pen += ext.x_advance;
   }
}

/// The device box of the runs' ink, in a context placed as for drawing.
TextBox InkBox(cairo_t *cr, const std::vector<Run> &runs, Double_t sizePx, Int_t align)
{
   Bool_t any = kFALSE;
   TextBox box{0, 0, 0, 0, ""};
   PlaceRuns(cr, runs, sizePx, align, [&](const Run &run, Double_t pen, Double_t base, const cairo_text_extents_t &e) {
      box.fText += run.fText;
      if (!(e.width > 0) || !(e.height > 0)) return;
      const Double_t xs[2] = {pen + e.x_bearing, pen + e.x_bearing + e.width};
      const Double_t ys[2] = {base + e.y_bearing, base + e.y_bearing + e.height};
      for (Double_t ux : xs)
         for (Double_t uy : ys) {
            Double_t dx = ux, dy = uy;
            cairo_user_to_device(cr, &dx, &dy);
            box.fX0 = any ? std::min(box.fX0, dx) : dx;
            box.fX1 = any ? std::max(box.fX1, dx) : dx;
            box.fY0 = any ? std::min(box.fY0, dy) : dy;
            box.fY1 = any ? std::max(box.fY1, dy) : dy;
            any = kTRUE;
         }
   });
   return box;
}

} // namespace

void RecordTexts(std::vector<TextBox> *boxes)
{
   gRecorded = boxes;
}

void ForgetPlacedTexts()
{
   gPlaced.clear();
}

Bool_t IsFree(const TextBox &box)
{
   for (const TextBox &placed : gPlaced)
      if (Collide(box, placed, kTextGap)) return kFALSE;
   return kTRUE;
}

Bool_t BoxesCollide(const TextBox &a, const TextBox &b)
{
   return Collide(a, b, kTextGap);
}

/// Measures first: a text that would touch one already painted is left out.
Bool_t DrawTextIfFree(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font,
                      Int_t color, Int_t align, Double_t angle)
{
   if (!cr || !text || !*text || !(sizePx > 0) || IsClippedAway(cr)) return kFALSE;
   if (!IsFree(MeasureText(cr, x, y, text, sizePx, font, align, angle))) return kFALSE;
   DrawText(cr, x, y, text, sizePx, font, color, align, angle);
   return kTRUE;
}

/// Measures in a scratch context with cr's device placement.
TextBox MeasureText(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font, Int_t align,
                    Double_t angle)
{
   cairo_t *m = MeasureContext();
   cairo_save(m);
   cairo_matrix_t matrix;
   if (cr)
      cairo_get_matrix(cr, &matrix);
   else
      cairo_matrix_init_identity(&matrix);
   cairo_set_matrix(m, &matrix);
   SelectFont(m, font);
   cairo_translate(m, x, y);
   cairo_rotate(m, -angle * M_PI / 180);
   const TextBox box = InkBox(m, Layout(text), sizePx, align);
   cairo_restore(m);
   return box;
}

/// Draws the text anchored at (x, y) as align says: horizontal 1 left,
/// 2 centre, 3 right; vertical 1 bottom, 2 middle, 3 top.
void DrawText(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font, Int_t color,
              Int_t align, Double_t angle)
{
   if (!cr || !text || !*text || !(sizePx > 0) || IsClippedAway(cr)) return;
   std::vector<Run> runs = Layout(text);
   cairo_save(cr);
   SelectFont(cr, font);
   SetSourceColor(cr, color);
   cairo_translate(cr, x, y);
   cairo_rotate(cr, -angle * M_PI / 180);
   const TextBox box = InkBox(cr, runs, sizePx, align);
   if (box.fX1 > box.fX0) {
      gPlaced.push_back(box);
      if (gRecorded) gRecorded->push_back(box);
   }
   PlaceRuns(cr, runs, sizePx, align, [&](const Run &run, Double_t pen, Double_t base, const cairo_text_extents_t &) {
      cairo_move_to(cr, pen, base);
      cairo_show_text(cr, run.fText.c_str());
   });
   cairo_restore(cr);
}

/// The glyphs of a text with markup, without scripts' positions.
std::string PlainText(const char *text)
{
   std::string out;
   for (const Run &run : Layout(text)) out += run.fText;
   return out;
}

} // namespace gpad
} // namespace rootlite
