// Axes: ticks at "nice" values (primary and secondary divisions as the
// framework's ndivisions code asks), labels and the axis title.
#include "GPainter.h"

#include "TAttAxis.h"
#include "TError.h"
#include "TPad.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rootlite {
namespace gpad {
namespace {
/// The smallest nice step (1, 2 or 5 times a power of ten) not below raw.
Double_t NiceStep(Double_t raw, Int_t &mantissa)
{
   Double_t power = std::pow(10.0, std::floor(std::log10(raw)));
   const Int_t nice[] = {1, 2, 5, 10};
   for (Int_t m : nice) {
      if (m * power >= raw * (1 - 1e-9)) {
         mantissa = m == 10 ? 1 : m;
         return m * power;
      }
   }
   mantissa = 1;
   return 10 * power;
}

/// Power of ten shown once at the end of an axis whose labels would need
/// more than five digits (0 when none is needed).
Int_t AxisExponent(Double_t wmin, Double_t wmax)
{
   Double_t biggest = std::max(std::fabs(wmin), std::fabs(wmax));
   if (!(biggest > 0)) return 0;
   Int_t e = (Int_t)std::floor(std::log10(biggest) + 1e-9);
   return (e >= 5 || e <= -4) ? e : 0;
}
} // namespace

/// Primary ticks at multiples of a nice step with at most ndiv%100 intervals
/// over [wmin, wmax], and the number of secondary intervals per step. As
/// THLimitsFinder::Optimize does, a range tiny against its values (more than
/// 1e9 steps from zero) keeps its limits unrounded: the ticks divide
/// [wmin, wmax] evenly. The work is bounded by the number of divisions.
void OptimizeTicks(Double_t wmin, Double_t wmax, Int_t ndiv, std::vector<Double_t> &primary, Double_t &step,
                   Int_t &nsecondary)
{
   primary.clear();
   step = 0;
   nsecondary = 0;
   if (!(wmax > wmin) || !std::isfinite(wmin) || !std::isfinite(wmax)) return;
   Int_t n1 = std::abs(ndiv) % 100;
   Int_t n2 = (std::abs(ndiv) / 100) % 100;
   if (n1 <= 0) n1 = 10;
   Double_t raw = (wmax - wmin) / n1;
   if (!(raw > 0) || !std::isfinite(raw) || std::fabs(std::log10(raw)) > 290) return;
   if (std::max(std::fabs(wmin), std::fabs(wmax)) / raw > 1e9) {
      step = raw;
      for (Int_t i = 0; i <= n1; ++i) primary.push_back(i == n1 ? wmax : wmin + i * raw);
      return;
   }
   Int_t mantissa = 1;
   step = NiceStep(raw, mantissa);
   nsecondary = n2;
   if (mantissa == 2 && n2 == 5) nsecondary = 4;
   Double_t eps = 1e-9 * step;
   const Double_t first = std::ceil((wmin - eps) / step);
   const Int_t count = std::min((Int_t)(std::floor((wmax + eps) / step) - first) + 1, n1 + 2);
   for (Int_t i = 0; i < count; ++i) {
      Double_t v = (first + i) * step;
      if (std::fabs(v) < eps) v = 0;
      primary.push_back(v);
   }
}

/// A label with as many decimals as the step needs, trailing zeros removed.
std::string FormatLabel(Double_t value, Double_t step)
{
   Int_t decimals = 0;
   while (step > 0 && decimals < 15) {
      Double_t scaled = step * std::pow(10.0, decimals);
      if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
      ++decimals;
   }
   char buf[64];
   std::snprintf(buf, sizeof(buf), "%.*f", decimals, value);
   std::string s = buf;
   if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
   }
   if (s == "-0") s = "0";
   return s;
}

namespace {

/// Where a tick label at pixel p sits, outside the axis line at.
void LabelAnchor(EAxisSide side, Double_t at, Double_t p, Double_t offsetPx, Double_t &x, Double_t &y, Int_t &align)
{
   if (side == kAxisBottom)
      x = p, y = at + offsetPx, align = 23;
   else if (side == kAxisLeft)
      x = at - offsetPx - 2, y = p, align = 32;
   else
      x = at + offsetPx + 2, y = p, align = 12;
}

/// Whether a box in cr's device pixels lies within the pad.
Bool_t InsidePad(cairo_t *cr, const TPad *pad, const TextBox &box)
{
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   Double_t x0 = left, y0 = top, x1 = left + width, y1 = top + height;
   cairo_user_to_device(cr, &x0, &y0);
   cairo_user_to_device(cr, &x1, &y1);
   return box.fX0 >= std::min(x0, x1) && box.fX1 <= std::max(x0, x1) && box.fY0 >= std::min(y0, y1) &&
          box.fY1 <= std::max(y0, y1);
}

/// How far a box reaches past the pad's edge on the axis's side (bottom:
/// below the pad, left: left of it, right: right of it), in pixels.
Double_t PastPad(cairo_t *cr, const TPad *pad, const TextBox &box, EAxisSide side)
{
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   Double_t x0 = left, y0 = top, x1 = left + width, y1 = top + height;
   cairo_user_to_device(cr, &x0, &y0);
   cairo_user_to_device(cr, &x1, &y1);
   if (side == kAxisBottom) return box.fY1 - std::max(y0, y1);
   if (side == kAxisLeft) return std::min(x0, x1) - box.fX0;
   return box.fX1 - std::max(x0, x1);
}

/// Draws a tick label at pixel p unless it would touch a text already
/// painted or reach out of the pad (where its cut digits would read as
/// another number).
void DrawTickLabel(cairo_t *cr, const TPad *pad, EAxisSide side, Double_t at, Double_t p, const char *label,
                   Double_t labelPx, Double_t offsetPx, const TAttAxis &att)
{
   Double_t x, y;
   Int_t align;
   LabelAnchor(side, at, p, offsetPx, x, y, align);
   if (!InsidePad(cr, pad, MeasureText(cr, x, y, label, labelPx, att.GetLabelFont(), align))) return;
   DrawTextIfFree(cr, x, y, label, labelPx, att.GetLabelFont(), att.GetLabelColor(), align);
}

/// A tick label: its value's pixel, its text and its ink box.
struct AxisLabel {
   Double_t fPixel;
   std::string fText;
   TextBox fBox;
};

/// The labels of the ticks, measured where they would be drawn.
std::vector<AxisLabel> MeasureLabels(cairo_t *cr, EAxisSide side, Double_t at, const std::vector<Double_t> &pixels,
                                     const std::vector<std::string> &texts, Double_t labelPx, Double_t offsetPx,
                                     const TAttAxis &att)
{
   std::vector<AxisLabel> labels;
   for (size_t i = 0; i < pixels.size(); ++i) {
      Double_t x, y;
      Int_t align;
      LabelAnchor(side, at, pixels[i], offsetPx, x, y, align);
      labels.push_back({pixels[i], texts[i], MeasureText(cr, x, y, texts[i].c_str(), labelPx, att.GetLabelFont(), align)});
   }
   return labels;
}

/// Whether two neighbouring labels touch.
Bool_t NeighboursCollide(const std::vector<AxisLabel> &labels)
{
   for (size_t i = 1; i < labels.size(); ++i)
      if (BoxesCollide(labels[i - 1].fBox, labels[i].fBox)) return kTRUE;
   return kFALSE;
}

/// Keeps the first label and every later one clear of the last kept.
void ThinLabels(std::vector<AxisLabel> &labels)
{
   std::vector<AxisLabel> kept;
   for (const AxisLabel &l : labels)
      if (kept.empty() || !BoxesCollide(kept.back().fBox, l.fBox)) kept.push_back(l);
   labels.swap(kept);
}

/// The box the labels cover together (empty when there are none).
Bool_t LabelsExtent(const std::vector<AxisLabel> &labels, TextBox &extent)
{
   Bool_t any = kFALSE;
   for (const AxisLabel &l : labels) {
      const TextBox &b = l.fBox;
      if (!(b.fX1 > b.fX0)) continue;
      if (!any) extent = b;
      extent.fX0 = std::min(extent.fX0, b.fX0), extent.fX1 = std::max(extent.fX1, b.fX1);
      extent.fY0 = std::min(extent.fY0, b.fY0), extent.fY1 = std::max(extent.fY1, b.fY1);
      any = kTRUE;
   }
   return any;
}

/// The axis title, right- (top-) adjusted at the title offset, moved beyond
/// the labels' real extent when they reach further, kept inside the pad.
void PaintAxisTitle(cairo_t *cr, const TPad *pad, EAxisSide side, Double_t a, Double_t b, Double_t at,
                    const TAttAxis &att, const char *title, const std::vector<AxisLabel> &labels = {})
{
   if (!title || !*title) return;
   Double_t titlePx = TextSizePx(pad, att.GetTitleSize(), att.GetTitleFont());
   Double_t toffset = att.GetTitleOffset() > 0 ? att.GetTitleOffset() : 1;
   Double_t pl, pt, pw, ph;
   pad->GetPixelBox(pl, pt, pw, ph);
   Double_t inset = 0.6 * titlePx; // keeps the title inside the pad
   const Int_t font = att.GetTitleFont();
   TextBox extent{0, 0, 0, 0, ""};
   const Bool_t hasLabels = LabelsExtent(labels, extent);
   const Double_t gap = 2 * kTextGap;
   if (side == kAxisBottom) {
      Double_t y = at + 1.6 * toffset * titlePx;
      if (hasLabels) {
         const TextBox box = MeasureText(cr, b, y, title, titlePx, font, 32);
         y += std::max(0.0, extent.fY1 + gap - box.fY0);
      }
      y = std::min(y, pt + ph - inset);
      y -= std::max(0.0, PastPad(cr, pad, MeasureText(cr, b, y, title, titlePx, font, 32), kAxisBottom));
      DrawText(cr, b, y, title, titlePx, font, att.GetTitleColor(), 32);
      return;
   }
   const Double_t top = std::min(a, b);
   Double_t x = side == kAxisLeft ? at - 2.3 * toffset * titlePx : at + 2.3 * toffset * titlePx;
   if (hasLabels) {
      const TextBox box = MeasureText(cr, x, top, title, titlePx, font, 32, 90);
      if (side == kAxisLeft)
         x -= std::max(0.0, box.fX1 - (extent.fX0 - gap));
      else
         x += std::max(0.0, extent.fX1 + gap - box.fX0);
   }
   x = side == kAxisLeft ? std::max(x, pl + inset) : std::min(x, pl + pw - inset);
   const Double_t past = PastPad(cr, pad, MeasureText(cr, x, top, title, titlePx, font, 32, 90), side);
   x += side == kAxisLeft ? std::max(0.0, past) : -std::max(0.0, past);
   DrawText(cr, x, top, title, titlePx, font, att.GetTitleColor(), 32, 90);
}

/// Adds one tick of length len at pixel p along the axis line at, pointing
/// into the frame.
void AddTick(cairo_t *cr, EAxisSide side, Double_t at, Double_t p, Double_t len)
{
   const Double_t dir = side == kAxisLeft ? 1 : -1; // towards the inside
   if (side == kAxisBottom) {
      cairo_move_to(cr, p, at);
      cairo_line_to(cr, p, at + dir * len);
   } else {
      cairo_move_to(cr, at, p);
      cairo_line_to(cr, at + dir * len, p);
   }
}

} // namespace

/// Paints a logarithmic axis over pad coordinates wmin..wmax (log10 of the
/// values): primary ticks and labels "10^{k}" at decades, secondary ticks
/// at 2..9 times them.
void PaintLogAxis(cairo_t *cr, const TPad *pad, EAxisSide side, Double_t a, Double_t b, Double_t at, Double_t wmin,
                  Double_t wmax, const TAttAxis &att, Double_t tickLength)
{
   if (!cr || !(wmax > wmin) || wmax - wmin > 300 || std::fabs(wmin) > 400 || std::fabs(wmax) > 400) return;
   auto toPixel = [&](Double_t w) { return a + (w - wmin) * (b - a) / (wmax - wmin); };
   cairo_save(cr);
   SetSourceColor(cr, att.GetAxisColor());
   cairo_set_line_width(cr, 1);
   Double_t labelPx = TextSizePx(pad, att.GetLabelSize(), att.GetLabelFont());
   Double_t offsetPx = TextSizePx(pad, att.GetLabelOffset(), 42);
   for (Int_t k = (Int_t)std::floor(wmin); k <= (Int_t)std::ceil(wmax); ++k) {
      for (Int_t m = 1; m <= 9; ++m) {
         Double_t w = k + std::log10((Double_t)m);
         if (w < wmin - 1e-9 || w > wmax + 1e-9) continue;
         Double_t p = std::floor(toPixel(w)) + 0.5;
         AddTick(cr, side, at, p, m == 1 ? tickLength : tickLength / 2);
         cairo_stroke(cr);
         if (m != 1) continue;
         std::string label = k == 0 ? "1" : (k == 1 ? "10" : "10^{" + std::to_string(k) + "}");
         DrawTickLabel(cr, pad, side, at, p, label.c_str(), labelPx, offsetPx, att);
      }
   }
   cairo_restore(cr);
}

/// Paints one axis: the primary and secondary ticks on the inner side, the
/// labels outside, the title right- (top-) adjusted beyond them.
void PaintAxis(cairo_t *cr, const TPad *pad, EAxisSide side, Double_t a, Double_t b, Double_t at, Double_t wmin,
               Double_t wmax, const TAttAxis &att, const char *title, Double_t tickLength, Bool_t logScale)
{
   if (!cr) return;
   if (!(wmax > wmin) || !std::isfinite(wmin) || !std::isfinite(wmax)) {
      // TGaxis::PaintAxis: an axis over no range gets no ticks or labels.
      if (wmin == wmax) ::Error("TGaxis::PaintAxis", "wmin (%f) == wmax (%f)", wmin, wmax);
      PaintAxisTitle(cr, pad, side, a, b, at, att, title);
      return;
   }
   if (IsClippedAway(cr)) return;
   if (logScale) {
      PaintAxisTitle(cr, pad, side, a, b, at, att, title);
      PaintLogAxis(cr, pad, side, a, b, at, wmin, wmax, att, tickLength);
      return;
   }
   Double_t labelPx = TextSizePx(pad, att.GetLabelSize(), att.GetLabelFont());
   Double_t offsetPx = TextSizePx(pad, att.GetLabelOffset(), 42);
   Int_t exponent = AxisExponent(wmin, wmax);
   Double_t scale = std::pow(10.0, -exponent);
   auto toPixel = [&](Double_t w) { return a + (w - wmin) * (b - a) / (wmax - wmin); };
   // Fewer divisions while neighbouring labels would touch; at one division
   // still touching, every label that touches the last one kept is left out.
   std::vector<Double_t> ticks;
   Double_t step = 0;
   Int_t nsub = 0;
   std::vector<AxisLabel> labels;
   const Int_t ndiv = std::abs(att.GetNdivisions());
   const Int_t n2 = ndiv / 100 % 100;
   for (Int_t n1 = ndiv % 100 > 0 ? ndiv % 100 : 10; n1 >= 1; --n1) {
      OptimizeTicks(wmin, wmax, n2 * 100 + n1, ticks, step, nsub);
      std::vector<Double_t> pixels;
      std::vector<std::string> texts;
      for (Double_t w : ticks) {
         pixels.push_back(toPixel(w));
         texts.push_back(FormatLabel(w * scale, step * scale));
      }
      labels = MeasureLabels(cr, side, at, pixels, texts, labelPx, offsetPx, att);
      if (!NeighboursCollide(labels)) break;
      if (n1 == 1) ThinLabels(labels);
   }

   cairo_save(cr);
   SetSourceColor(cr, att.GetAxisColor());
   cairo_set_line_width(cr, 1);
   auto tick = [&](Double_t w, Double_t len) { AddTick(cr, side, at, std::floor(toPixel(w)) + 0.5, len); };
   if (nsub > 1 && step > 0) {
      // At most nsub secondary ticks per primary interval, and one more interval.
      Double_t sub = step / nsub;
      Double_t eps = 1e-9 * step;
      const Double_t first = std::ceil((wmin - eps) / sub);
      const Int_t count = std::min((Int_t)(std::floor((wmax + eps) / sub) - first) + 1,
                                   ((Int_t)ticks.size() + 1) * nsub + 1);
      for (Int_t i = 0; i < count; ++i) tick((first + i) * sub, tickLength / 2);
   }
   for (Double_t w : ticks) tick(w, tickLength);
   cairo_stroke(cr);
   cairo_restore(cr);

   // The title first, beyond the labels: a label it still covers is left out.
   PaintAxisTitle(cr, pad, side, a, b, at, att, title, labels);
   for (const AxisLabel &l : labels)
      DrawTickLabel(cr, pad, side, at, l.fPixel, l.fText.c_str(), labelPx, offsetPx, att);
   if (exponent != 0) {
      std::string factor = "#times10^{" + std::to_string(exponent) + "}";
      if (side == kAxisBottom)
         DrawTextIfFree(cr, b, at + offsetPx + 1.2 * labelPx, factor.c_str(), labelPx, att.GetLabelFont(), 1, 33);
      else
         DrawTextIfFree(cr, at, b - 0.3 * labelPx, factor.c_str(), labelPx, att.GetLabelFont(), 1,
                        side == kAxisLeft ? 21 : 11);
   }
}

} // namespace gpad
} // namespace rootlite
