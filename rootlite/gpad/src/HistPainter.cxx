// Histograms on a pad: the frame they set, the title, palette and
// statistics boxes, the painting of 1-D outlines, "col"/"colz" maps and
// attached functions, and what the cursor selects over them.
#include "GPainter.h"

#include "TF1.h"
#include "TFrame.h"
#include "TH1.h"
#include "TList.h"
#include "TPad.h"
#include "TPaletteAxis.h"
#include "TPaveStats.h"
#include "TPaveText.h"
#include "TStyle.h"
#include "TText.h"
#include "TVirtualHistPainter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rootlite {
namespace gpad {
namespace {
const Double_t kHistTopMargin = 0.05;

/// The drawing option in lower case.
TString Lower(const char *option)
{
   TString opt = option ? option : "";
   opt.ToLower();
   return opt;
}

/// Whether the histogram is painted as a map of coloured cells.
Bool_t IsColorMap(TH1 *h, const TString &opt)
{
   return h->GetDimension() >= 2;
}

/// Whether a map's option asks for the colour scale ("z").
Bool_t HasPalette(TH1 *h, const TString &opt)
{
   return h->GetDimension() >= 2 && opt.Contains("z");
}

/// Whether a 1-D histogram is drawn with error bars (THistPainter::MakeChopt):
/// an "E" option asks for them, "HIST" refuses them, and a histogram with a
/// sum-of-squares array gets them by default.
Bool_t ErrorsAsked(TH1 *h, const TString &opt)
{
   if (h->GetDimension() != 1) return kFALSE;
   TString o = opt;
   o.ReplaceAll("sames", "");
   o.ReplaceAll("same", "");
   if (o.Contains("hist")) return kFALSE;
   return o.Contains("e") || h->GetSumw2N() > 0;
}

/// Whether error bars are drawn: asked for and some bin in range has an
/// error above 0 (THistPainter::PaintInit falls back to the outline).
Bool_t ErrorsDrawn(TH1 *h, const TString &opt)
{
   if (!ErrorsAsked(h, opt)) return kFALSE;
   const TAxis *x = h->GetXaxis();
   for (Int_t i = x->GetFirst(); i <= x->GetLast(); ++i)
      if (h->GetBinError(i) > 0) return kTRUE;
   return kFALSE;
}

/// The y range of a 1-D frame before its margins, as THistPainter::PaintInit
/// finds it: contents of bins first..last, the error bars when drawn, the
/// values of the attached TF1s at the bin centres within their range.
void ContentRange(TPad *pad, TH1 *h, const TString &opt, Double_t &ymin, Double_t &ymax)
{
   const TAxis *x = h->GetXaxis();
   const Bool_t logy = pad->GetLogy();
   const Bool_t errors = ErrorsDrawn(h, opt);
   Bool_t any = kFALSE;
   ymin = ymax = 0;
   for (Int_t i = x->GetFirst(); i <= x->GetLast(); ++i) {
      const Double_t c = h->GetBinContent(i);
      if (!std::isfinite(c) || (logy && !(c > 0))) continue;
      Double_t hi = c, lo = c;
      if (errors) {
         const Double_t e = h->GetBinError(i);
         if (std::isfinite(e)) {
            hi = c + e;
            if (!logy || c - e > 0.01 * std::fabs(c)) lo = c - e;
         }
      }
      ymin = any ? std::min(ymin, lo) : lo;
      ymax = any ? std::max(ymax, hi) : hi;
      any = kTRUE;
   }
   TList *functions = h->GetListOfFunctions();
   if (!functions || functions->GetSize() == 0 || opt.Contains("hist")) return;
   TIter next(functions);
   while (TObject *obj = next()) {
      if (std::strcmp(obj->ClassName(), "TF1") != 0) continue;
      TF1 *f = static_cast<TF1 *>(obj);
      const Double_t fmax = f->GetMaximumStored();
      for (Int_t i = x->GetFirst(); i <= x->GetLast(); ++i) {
         const Double_t xc = x->GetBinCenter(i);
         if (xc < f->GetXmin() || xc > f->GetXmax()) continue;
         Double_t v = f->Eval(xc);
         if (fmax != -1111) v = std::min(v, fmax);
         if (!std::isfinite(v)) continue;
         if (!any) {
            ymin = ymax = v;
            any = kTRUE;
         }
         ymax = std::max(ymax, v);
         const Double_t c = h->GetBinContent(i);
         if (logy && c > 0 && v > 0.3 * c) ymin = std::min(ymin, v);
      }
   }
}

/// The object of that name and class attached to the histogram.
template <class T> T *Attached(TH1 *h, const char *name)
{
   TList *functions = h->GetListOfFunctions();
   return functions ? dynamic_cast<T *>(functions->FindObject(name)) : 0;
}

/// Removes and deletes an attached box that is no longer shown.
void DropAttached(TH1 *h, const char *name)
{
   TList *functions = h->GetListOfFunctions();
   TObject *obj = functions ? functions->FindObject(name) : 0;
   if (!obj) return;
   functions->Remove(obj);
   delete obj;
}

/// The frame of the pad in pixels.
void FramePixels(const TPad *pad, Double_t &x1, Double_t &y1, Double_t &x2, Double_t &y2)
{
   x1 = pad->XtoAbsPixelD(pad->GetUxmin());
   x2 = pad->XtoAbsPixelD(pad->GetUxmax());
   y1 = pad->YtoAbsPixelD(pad->GetUymax());
   y2 = pad->YtoAbsPixelD(pad->GetUymin());
}


/// The title box of the pad: a TPaveText "title" centred at the top.
void LayoutTitle(TPad *pad, TH1 *h)
{
   TList *primitives = pad->GetListOfPrimitives();
   TPaveText *title = dynamic_cast<TPaveText *>(primitives->FindObject("title"));
   Bool_t shown = gStyle->GetOptTitle() && !h->TestBit(TH1::kNoTitle) && h->GetTitle() && *h->GetTitle();
   if (!shown) {
      if (title) {
         primitives->Remove(title);
         delete title;
      }
      return;
   }
   Double_t ht = gStyle->GetTitleH();
   if (ht <= 0) ht = 1.1 * gStyle->GetTitleFontSize();
   if (ht <= 0) ht = 0.05;
   Double_t left, top, width, height;
   pad->GetPixelBox(left, top, width, height);
   Double_t wt = gStyle->GetTitleW();
   if (wt <= 0) {
      Double_t textPx = 0.8 * ht * height;
      wt = std::min(0.7, 0.02 + TextWidth(h->GetTitle(), textPx, 42) / width);
   }
   Double_t xpos = gStyle->GetTitleX(), ypos = gStyle->GetTitleY();
   if (!title) {
      title = new TPaveText(xpos - 0.5 * wt, ypos - ht, xpos + 0.5 * wt, ypos, "blNDC");
      title->SetName("title");
      title->SetBorderSize(0);
      title->SetTextFont(42);
      title->SetBit(TObject::kCanDelete);
      title->SetBit(TObject::kMustCleanup);
      primitives->Add(title);
   }
   title->SetX1NDC(xpos - 0.5 * wt);
   title->SetX2NDC(xpos + 0.5 * wt);
   title->SetY1NDC(ypos - ht);
   title->SetY2NDC(ypos);
   title->Clear();
   title->AddText(h->GetTitle());
}

/// The colour scale of a map: a TPaletteAxis "palette" attached to the
/// histogram, in the right margin beside the frame.
void LayoutPalette(TPad *pad, TH1 *h)
{
   TPaletteAxis *palette = Attached<TPaletteAxis>(h, "palette");
   if (!palette) {
      palette = new TPaletteAxis();
      palette->SetName("palette");
      palette->SetBit(TObject::kMustCleanup);
      h->GetListOfFunctions()->Add(palette);
   }
   palette->SetHistogram(h);
   Double_t x1 = pad->GetX1(), x2 = pad->GetX2(), y1 = pad->GetY1(), y2 = pad->GetY2();
   Double_t xr = 0.05 * (x2 - x1);
   Double_t xup = pad->GetUxmax();
   Double_t xmin = xup + 0.1 * xr, xmax = xup + xr;
   if (xmax > x2) xmax = x2 - 0.01 * xr;
   palette->SetX1NDC((xmin - x1) / (x2 - x1));
   palette->SetX2NDC((xmax - x1) / (x2 - x1));
   palette->SetY1NDC((pad->GetUymin() - y1) / (y2 - y1));
   palette->SetY2NDC((pad->GetUymax() - y1) / (y2 - y1));
}

/// The value as the format string of the style shows it.
TString FormatValue(const char *format, Double_t value)
{
   TString fmt = TString::Format("%%%s", format);
   return TString::Format(fmt.Data(), value).Strip(TString::kBoth);
}

/// The first function attached to the histogram: the fit to report.
TF1 *FittedFunction(TH1 *h)
{
   TIter next(h->GetListOfFunctions());
   while (TObject *obj = next())
      if (TF1 *f = dynamic_cast<TF1 *>(obj)) return f;
   return 0;
}

/// The lines of the statistics box for the statistics digits "iourmen".
void StatLines(TH1 *h, Int_t dostat, std::vector<TString> &lines)
{
   const char *fmt = gStyle->GetStatFormat();
   if (dostat % 10) lines.push_back(h->GetName());
   if (dostat / 10 % 10) lines.push_back(TString::Format("Entries = %.0f", h->GetEntries()));
   Bool_t twoD = h->GetDimension() >= 2;
   if (dostat / 100 % 10) {
      lines.push_back(TString(twoD ? "Mean x = " : "Mean = ") + FormatValue(fmt, h->GetMean(1)));
      if (twoD) lines.push_back(TString("Mean y = ") + FormatValue(fmt, h->GetMean(2)));
   }
   if (dostat / 1000 % 10) {
      lines.push_back(TString(twoD ? "Std Dev x = " : "Std Dev = ") + FormatValue(fmt, h->GetStdDev(1)));
      if (twoD) lines.push_back(TString("Std Dev y = ") + FormatValue(fmt, h->GetStdDev(2)));
   }
   if (!twoD && dostat / 10000 % 10)
      lines.push_back(TString("Underflow = ") + FormatValue(fmt, h->GetBinContent(0)));
   if (!twoD && dostat / 100000 % 10)
      lines.push_back(TString("Overflow = ") + FormatValue(fmt, h->GetBinContent(h->GetNbinsX() + 1)));
   if (dostat / 1000000 % 10) lines.push_back(TString("Integral = ") + FormatValue(fmt, h->Integral()));
}

/// THistPainter::GetBestFormat: the format for the error of a value that
/// prints as "%" + format gives, with as many decimals as the value shows.
TString BestFormat(Double_t value, const char *format)
{
   TString text = TString::Format(TString::Format("%%%s", format).Data(), value);
   Ssiz_t exponent = text.Index("e");
   if (exponent == kNPOS) exponent = text.Index("E");
   const Ssiz_t dot = text.Index(".");
   if (exponent != kNPOS) {
      if (text.Contains("+") && std::fabs(value) < 1) return "%.1f";
      const Ssiz_t digits = dot == kNPOS ? 0 : exponent - dot - 1;
      return TString::Format("%%.%d%c", (Int_t)digits, text[exponent]);
   }
   if (dot == kNPOS) return "%.1f";
   return TString::Format("%%.%df", (Int_t)(text.Length() - dot - 1));
}

/// TMath::Prob: the probability that a chi-square of ndf degrees of freedom
/// exceeds chi2 (the regularized upper incomplete gamma function).
Double_t ChisquareProb(Double_t chi2, Int_t ndf)
{
   if (ndf <= 0) return 0;
   if (!(chi2 > 0)) return 1;
   const Double_t a = 0.5 * ndf, x = 0.5 * chi2, lg = std::lgamma(a);
   if (x < a + 1) {
      Double_t term = 1 / a, sum = term;
      for (Int_t n = 1; n < 500 && std::fabs(term) > 1e-15 * std::fabs(sum); ++n) sum += term *= x / (a + n);
      return std::max(0.0, 1 - sum * std::exp(-x + a * std::log(x) - lg));
   }
   Double_t b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
   for (Int_t i = 1; i < 500; ++i) {
      const Double_t an = -i * (i - a);
      b += 2;
      d = an * d + b;
      if (std::fabs(d) < 1e-300) d = 1e-300;
      c = b + an / c;
      if (std::fabs(c) < 1e-300) c = 1e-300;
      d = 1 / d;
      const Double_t delta = d * c;
      h *= delta;
      if (std::fabs(delta - 1) < 1e-15) break;
   }
   return std::exp(-x + a * std::log(x) - lg) * h;
}

/// Whether parameter i of f is fixed (TF1::FixParameter sets equal limits).
Bool_t IsFixed(TF1 *f, Int_t i)
{
   Double_t parmin = 0, parmax = 0;
   f->GetParLimits(i, parmin, parmax);
   return parmin * parmax != 0 && parmin >= parmax;
}

/// The fit lines of THistPainter::PaintStat for the fit digits, lowest
/// first: values (2 also shows fixed parameters), errors, chi-square,
/// probability. Values are printed with the style's fit format and errors
/// with the best format for their value; fixed parameters are hidden.
void FitLines(TF1 *f, Int_t dofit, std::vector<TString> &lines)
{
   const char *fmt = gStyle->GetFitFormat();
   const Int_t v = dofit % 10, e = dofit / 10 % 10, c = dofit / 100 % 10, p = dofit / 1000 % 10;
   const TString valueFmt = TString::Format("%%%s", fmt);
   if (c)
      lines.push_back(TString::Format((TString("#chi^{2} / ndf = ") + valueFmt + " / %d").Data(),
                                      (Float_t)f->GetChisquare(), f->GetNDF()));
   if (p)
      lines.push_back(TString::Format((TString("Prob  = ") + valueFmt).Data(),
                                      (Float_t)ChisquareProb(f->GetChisquare(), f->GetNDF())));
   if (!v && !e) return;
   for (Int_t i = 0; i < f->GetNpar(); ++i) {
      if (v < 2 && IsFixed(f, i)) continue;
      const Float_t value = (Float_t)f->GetParameter(i);
      if (e) {
         const TString errorFmt = BestFormat(value, fmt);
         lines.push_back(TString::Format((TString("%-8s = ") + valueFmt + " #pm " + errorFmt + " ").Data(),
                                         f->GetParName(i), value, (Float_t)f->GetParError(i)));
      } else {
         lines.push_back(TString::Format((TString("%-8s = ") + valueFmt + " ").Data(), f->GetParName(i), value));
      }
   }
}

/// The statistics box (THistPainter::PaintStat): a TPaveStats "stats"
/// attached to the histogram. A new box is placed at the style's StatX/StatY
/// corner, 1.8 times StatW wide with a fit, as high as its line count asks;
/// an existing box keeps its place and is refilled.
void LayoutStats(TH1 *h, const TString &opt)
{
   if ((opt.Contains("same") && !opt.Contains("sames")) || h->TestBit(TH1::kNoStats)) return;
   Int_t dostat = gStyle->GetOptStat();
   Int_t dofit = gStyle->GetOptFit();
   TF1 *fit = FittedFunction(h);
   if (!fit) dofit = 0;
   if (dostat == 1) dostat = 1111;
   if (dofit == 1) dofit = 111;
   if (dostat == 0 && dofit == 0) {
      DropAttached(h, "stats");
      return;
   }
   std::vector<TString> lines;
   StatLines(h, dostat, lines);
   if (fit && dofit) FitLines(fit, dofit, lines);
   TPaveStats *stats = Attached<TPaveStats>(h, "stats");
   if (!stats) {
      Int_t nlines = 0;
      for (Int_t d = dostat; d > 0; d /= 10) nlines += d % 10;
      Int_t nlinesf = 0;
      if (fit && dofit) {
         const Int_t v = dofit % 10;
         nlinesf = v + dofit / 100 % 10 + dofit / 1000 % 10 + (v < 2 ? fit->GetNumberFreeParameters() : fit->GetNpar());
      }
      const Double_t statw = fit && dofit ? 1.8 * gStyle->GetStatW() : gStyle->GetStatW();
      Double_t stath = (nlines + nlinesf) * gStyle->GetStatFontSize();
      if (stath <= 0 || gStyle->GetStatFont() % 10 == 3) stath = 0.25 * (nlines + nlinesf) * gStyle->GetStatH();
      stats = new TPaveStats();
      stats->SetName("stats");
      stats->SetBorderSize(1);
      stats->SetBit(TObject::kMustCleanup);
      stats->SetX1NDC(gStyle->GetStatX() - statw);
      stats->SetX2NDC(gStyle->GetStatX());
      stats->SetY1NDC(gStyle->GetStatY() - stath);
      stats->SetY2NDC(gStyle->GetStatY());
      h->GetListOfFunctions()->Add(stats);
   }
   stats->SetParent(h);
   stats->SetOptStat(dostat);
   stats->SetOptFit(dofit);
   stats->SetTextFont(gStyle->GetStatFont());
   stats->Clear();
   for (const TString &line : lines) stats->AddText(line);
}

/// The contour bands of a map as the cell painter reads them: the levels,
/// the band of a value found by binary search (levels in increasing order)
/// and the colour of every band resolved once, so that a cell's colour costs
/// no lookup in the colour table.
class BandTable {
   std::vector<Double_t> fLevels;
   std::vector<Int_t> fColors; // colour index per band
   Bool_t fSorted = kTRUE;

public:
   explicit BandTable(TH1 *h)
   {
      const Int_t n = h->GetContour();
      const Int_t ncolors = gStyle->GetNumberOfColors();
      if (n <= 0 || ncolors <= 0) return;
      fLevels.resize(n);
      fColors.resize(n);
      for (Int_t k = 0; k < n; ++k) {
         fLevels[k] = h->GetContourLevel(k);
         if (k > 0 && !(fLevels[k] >= fLevels[k - 1])) fSorted = kFALSE;
         const Int_t index = std::min((Int_t)((k + 0.99) * ncolors / n), ncolors - 1);
         fColors[k] = gStyle->GetColorPalette(index);
      }
   }
   Int_t GetN() const { return (Int_t)fLevels.size(); }
   Int_t GetColor(Int_t band) const { return fColors[band]; }
   /// The band of z: the highest level not above it (-1 below the lowest).
   Int_t Band(Double_t z) const
   {
      if (fLevels.empty() || !(z >= fLevels[0])) return -1;
      if (fSorted) return (Int_t)(std::upper_bound(fLevels.begin(), fLevels.end(), z) - fLevels.begin()) - 1;
      Int_t k = (Int_t)fLevels.size() - 1;
      while (k > 0 && z < fLevels[k]) --k;
      return k;
   }
};

/// Fills the cells of a map with the colours of their contour bands. Cells
/// are gathered per band, runs of equal cells in a row as one rectangle, and
/// each band is filled once: the picture is the same as one fill per cell,
/// since the cells' pixel rectangles do not overlap.
void PaintCells(cairo_t *cr, TPad *pad, TH1 *h)
{
   Int_t ndiv = h->GetContour();
   if (ndiv == 0)
      h->SetContour(gStyle->GetNumberContours());
   else if (!h->TestBit(TH1::kUserContour))
      h->SetContour(ndiv);
   if (IsClippedAway(cr)) return;
   const TAxis *xa = h->GetXaxis();
   const TAxis *ya = h->GetYaxis();
   const Int_t i0 = xa->GetFirst(), i1 = xa->GetLast(), j0 = ya->GetFirst(), j1 = ya->GetLast();
   if (i1 < i0 || j1 < j0) return;
   Double_t hmin = 0;
   Bool_t any = kFALSE;
   for (Int_t j = j0; j <= j1; ++j)
      for (Int_t i = i0; i <= i1; ++i) {
         Double_t z = h->GetBinContent(i, j);
         if (std::isfinite(z)) hmin = any ? std::min(hmin, z) : z, any = kTRUE;
      }
   const Bool_t paintZero = any && hmin < 0;
   const BandTable bands(h);
   if (bands.GetN() == 0) return;
   // Pixel edges of the columns and rows, worked out once.
   std::vector<Double_t> colLeft(i1 - i0 + 1), colRight(i1 - i0 + 1);
   for (Int_t i = i0; i <= i1; ++i) {
      colLeft[i - i0] = std::round(pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinLowEdge(i))));
      colRight[i - i0] = std::round(pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinUpEdge(i))));
   }
   struct Rect {
      Double_t x, y, w, h;
   };
   std::vector<std::vector<Rect>> perBand(bands.GetN());
   for (Int_t j = j0; j <= j1; ++j) {
      const Double_t top = std::round(pad->YtoAbsPixelD(pad->YtoPad(ya->GetBinUpEdge(j))));
      const Double_t bottom = std::round(pad->YtoAbsPixelD(pad->YtoPad(ya->GetBinLowEdge(j))));
      Int_t runBand = -1;
      Double_t runLeft = 0, runRight = 0;
      auto flush = [&]() {
         if (runBand >= 0) perBand[runBand].push_back({runLeft, top, runRight - runLeft, bottom - top});
         runBand = -1;
      };
      for (Int_t i = i0; i <= i1; ++i) {
         const Double_t z = h->GetBinContent(i, j);
         const Int_t band = (!std::isfinite(z) || (z == 0 && !paintZero)) ? -1 : bands.Band(z);
         const Double_t left = colLeft[i - i0], right = colRight[i - i0];
         if (band >= 0 && band == runBand && left == runRight) {
            runRight = right;
            continue;
         }
         flush();
         if (band < 0) continue;
         runBand = band;
         runLeft = left;
         runRight = right;
      }
      flush();
   }
   cairo_save(cr);
   cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
   for (Int_t k = 0; k < bands.GetN(); ++k) {
      if (perBand[k].empty()) continue;
      SetSourceColor(cr, bands.GetColor(k));
      for (const Rect &r : perBand[k]) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_fill(cr);
   }
   cairo_restore(cr);
}

/// Draws a 1-D histogram as a step line over its bins, closed down to the
/// bottom of the frame at both ends.
void PaintOutline(cairo_t *cr, TPad *pad, TH1 *h)
{
   if (IsClippedAway(cr)) return;
   const TAxis *xa = h->GetXaxis();
   Double_t base = pad->YtoAbsPixelD(pad->GetUymin());
   Double_t top = pad->YtoAbsPixelD(pad->GetUymax());
   auto ypix = [&](Double_t c) {
      Double_t y = pad->YtoAbsPixelD(pad->YtoPad(c));
      return std::isfinite(y) ? std::min(std::max(y, top - 1e4), base + 1e4) : base;
   };
   cairo_save(cr);
   Int_t first = xa->GetFirst(), last = xa->GetLast();
   cairo_move_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinLowEdge(first))), base);
   for (Int_t i = first; i <= last; ++i) {
      Double_t y = ypix(h->GetBinContent(i));
      cairo_line_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinLowEdge(i))), y);
      cairo_line_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinUpEdge(i))), y);
   }
   cairo_line_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xa->GetBinUpEdge(last))), base);
   // Fill colour 0 is "no fill", as in ROOT.
   if (h->GetFillStyle() != 0 && h->GetFillColor() != 0) {
      SetSourceColor(cr, h->GetFillColor());
      cairo_fill_preserve(cr);
   }
   SetSourceColor(cr, h->GetLineColor());
   cairo_set_line_width(cr, std::max<Width_t>(h->GetLineWidth(), 1));
   cairo_stroke(cr);
   cairo_restore(cr);
}

/// Draws a 1-D histogram with error bars as THistPainter::PaintErrors does
/// for option "E": at every bin a vertical bar over content ± error, a
/// horizontal bar over the bin (the style's ErrorX, 0.5, of the bin width
/// on each side) and the marker at the content.
void PaintErrors(cairo_t *cr, TPad *pad, TH1 *h)
{
   if (IsClippedAway(cr)) return;
   const Double_t kErrorX = 0.5;
   const TAxis *xa = h->GetXaxis();
   const Double_t base = pad->YtoAbsPixelD(pad->GetUymin()), top = pad->YtoAbsPixelD(pad->GetUymax());
   auto ypix = [&](Double_t v) {
      Double_t y = pad->YtoAbsPixelD(pad->YtoPad(v));
      return std::isfinite(y) ? std::min(std::max(y, top - 1e4), base + 1e4) : base + 1e4;
   };
   cairo_save(cr);
   SetSourceColor(cr, h->GetLineColor());
   cairo_set_line_width(cr, std::max<Width_t>(h->GetLineWidth(), 1));
   for (Int_t i = xa->GetFirst(); i <= xa->GetLast(); ++i) {
      const Double_t c = h->GetBinContent(i), e = h->GetBinError(i);
      if (!std::isfinite(c)) continue;
      const Double_t xc = xa->GetBinCenter(i), ex = kErrorX * xa->GetBinWidth(i);
      // On pixel centres, so that the one-pixel bars are crisp.
      const Double_t px = std::floor(pad->XtoAbsPixelD(pad->XtoPad(xc))) + 0.5, py = std::floor(ypix(c)) + 0.5;
      if (std::isfinite(e) && e > 0) {
         cairo_move_to(cr, px, ypix(c - e));
         cairo_line_to(cr, px, ypix(c + e));
      }
      cairo_move_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xc - ex)), py);
      cairo_line_to(cr, pad->XtoAbsPixelD(pad->XtoPad(xc + ex)), py);
      cairo_rectangle(cr, px - 0.5, py - 0.5, 1, 1);
   }
   cairo_stroke(cr);
   cairo_restore(cr);
}

/// The frame border and the x and y axes.
void PaintAxes(cairo_t *cr, TPad *pad, TH1 *h)
{
   Double_t x1, y1, x2, y2;
   FramePixels(pad, x1, y1, x2, y2);
   cairo_save(cr);
   SetSourceColor(cr, 1);
   cairo_set_line_width(cr, 1);
   cairo_rectangle(cr, std::floor(x1) + 0.5, std::floor(y1) + 0.5, std::floor(x2) - std::floor(x1),
                   std::floor(y2) - std::floor(y1));
   cairo_stroke(cr);
   cairo_restore(cr);
   Double_t tick = std::min(x2 - x1, y2 - y1);
   PaintAxis(cr, pad, kAxisBottom, x1, x2, std::floor(y2) + 0.5, pad->GetUxmin(), pad->GetUxmax(), *h->GetXaxis(),
             h->GetXaxis()->GetTitle(), h->GetXaxis()->GetTickLength() * tick, pad->GetLogx());
   PaintAxis(cr, pad, kAxisLeft, y2, y1, std::floor(x1) + 0.5, pad->GetUymin(), pad->GetUymax(), *h->GetYaxis(),
             h->GetYaxis()->GetTitle(), h->GetYaxis()->GetTickLength() * tick, pad->GetLogy());
}

/// The range of values the colour scale spans. For a map whose contents are
/// all equal TPaletteAxis::Paint widens [w, w] by 10% of w on each side
/// (0.1 when w is 0).
void PaletteRange(TH1 *h, Double_t &zmin, Double_t &zmax)
{
   const Double_t wmin = h->GetMinimum(), wmax = h->GetMaximum();
   if (!(wmax - wmin > 0) && std::isfinite(wmin) && std::isfinite(wmax)) {
      const Double_t mz = wmin != 0 ? 0.1 * wmin : 0.1;
      zmin = std::min(wmin - mz, wmax + mz);
      zmax = std::max(wmin - mz, wmax + mz);
      return;
   }
   Int_t n = h->GetContour();
   zmin = n > 0 ? h->GetContourLevel(0) : wmin;
   zmax = wmax;
   if (n > 0) zmax = std::max(zmax, h->GetContourLevel(n - 1));
   if (!(zmax > zmin)) zmax = zmin + 1;
}
} // namespace

/// Sets the pad range so that the frame spans the given axis ranges inside
/// the margins, and places the TFrame there.
void ApplyFrame(TPad *pad, Double_t xmin, Double_t xmax, Double_t ymin, Double_t ymax)
{
   Double_t lm = pad->GetLeftMargin(), rm = pad->GetRightMargin();
   Double_t bm = pad->GetBottomMargin(), tm = pad->GetTopMargin();
   Double_t fw = std::max(1 - lm - rm, 0.01), fh = std::max(1 - bm - tm, 0.01);
   Double_t dx = (xmax - xmin) / fw, dy = (ymax - ymin) / fh;
   // TPad::Range and RangeAxis refuse a range of no width (with an error):
   // the pad and its frame keep their former range.
   pad->Range(xmin - lm * dx, ymin - bm * dy, xmax + rm * dx, ymax + tm * dy);
   if (!(xmin < xmax) || !(ymin < ymax)) {
      pad->RangeAxis(xmin, ymin, xmax, ymax);
      return;
   }
   pad->RangeAxis(xmin, ymin, xmax, ymax);
   TFrame *frame = pad->GetFrame();
   frame->SetX1(xmin);
   frame->SetX2(xmax);
   frame->SetY1(ymin);
   frame->SetY2(ymax);
}

/// Axis ranges of the frame (pad coordinates): bins first..last of the x
/// (and y) axis; for a 1-D histogram the y range of THistPainter::PaintInit:
/// contents, error bars and functions, SetMinimum/SetMaximum, a flat range
/// widened to [0, 2c], 5% margins (none below a zero base), log10 on log
/// scales. An x range of no width is left as it is: the pad refuses it.
void FrameRange(TPad *pad, TH1 *h, const char *option, Double_t &xmin, Double_t &xmax, Double_t &ymin,
                Double_t &ymax)
{
   const TString opt = Lower(option);
   const TAxis *xa = h->GetXaxis();
   xmin = xa->GetBinLowEdge(xa->GetFirst());
   xmax = xa->GetBinUpEdge(xa->GetLast());
   if (pad->GetLogx()) {
      xmin = xmin > 0 ? std::log10(xmin) : std::log10(std::max(xmax, 1e-300)) - 3;
      xmax = std::log10(std::max(xmax, 1e-300));
   }
   if (h->GetDimension() >= 2) {
      const TAxis *ya = h->GetYaxis();
      ymin = ya->GetBinLowEdge(ya->GetFirst());
      ymax = ya->GetBinUpEdge(ya->GetLast());
      if (pad->GetLogy()) {
         ymin = ymin > 0 ? std::log10(ymin) : std::log10(std::max(ymax, 1e-300)) - 3;
         ymax = std::log10(std::max(ymax, 1e-300));
      }
      return;
   }
   const Bool_t logy = pad->GetLogy();
   ContentRange(pad, h, opt, ymin, ymax);
   if (logy && ymin <= 0) ymin = ymax >= 1 ? std::max(0.005, 1e-10 * ymax) : 0.001 * ymax;
   const Bool_t maxSet = h->GetMaximumStored() != -1111, minSet = h->GetMinimumStored() != -1111;
   if (maxSet) ymax = h->GetMaximumStored();
   if (minSet) ymin = h->GetMinimumStored();
   if (logy && minSet && ymin <= 0) ymin = ymax >= 1 ? std::max(0.005, 1e-10 * ymax) : 0.001 * ymax;
   if (logy && ymax <= 0) {
      ymin = 0.01;
      ymax = 10;
   }
   if (ymin >= ymax) {
      if (logy) {
         ymin = 0.001 * ymax;
      } else if (ymin > 0) {
         ymin = 0;
         ymax *= 2;
      } else if (ymin < 0) {
         ymin *= 2;
         ymax = 0;
      } else {
         ymin = 0;
         ymax = 1;
      }
   }
   if (std::fabs(ymax - ymin) <= 1e-15 * std::max(std::fabs(ymin), std::fabs(ymax))) {
      ymin *= 1 - 1e-14;
      ymax *= 1 + 1e-14;
   }
   if (logy) {
      ymin = std::log10(ymin);
      ymax = std::log10(ymax);
      if (!minSet) ymin += std::log10(0.5);
      if (!maxSet) ymax += std::log10(2 * 0.9 / 0.95);
   } else {
      if (!minSet) {
         const Double_t d = kHistTopMargin * (ymax - ymin);
         ymin = (ymin >= 0 && ymin - d <= 0) ? 0 : ymin - d;
      }
      if (!maxSet) ymax += kHistTopMargin * (ymax - ymin);
   }
   if (!std::isfinite(ymin) || !std::isfinite(ymax) || !(ymax > ymin)) {
      ymin = std::isfinite(ymin) ? ymin : 0;
      ymax = ymin + 1;
   }
}

/// Frame, title, palette and statistics box of a histogram a pad shows.
void LayoutHistogram(TPad *pad, TH1 *h, const char *option)
{
   TString opt = Lower(option);
   Double_t xmin, xmax, ymin, ymax;
   FrameRange(pad, h, option, xmin, xmax, ymin, ymax);
   ApplyFrame(pad, xmin, xmax, ymin, ymax);
   LayoutTitle(pad, h);
   if (HasPalette(h, opt))
      LayoutPalette(pad, h);
   else
      DropAttached(h, "palette");
   LayoutStats(h, opt);
}

/// Colour of a cell of value z: the palette entry of its contour band.
Int_t CellColor(TH1 *h, Double_t z)
{
   const BandTable bands(h);
   const Int_t band = bands.Band(z);
   return band < 0 ? -1 : bands.GetColor(band);
}

/// Paints a histogram: contents, attached functions, axes (unless "same"),
/// then the attached boxes.
void PaintHistogram(cairo_t *cr, TPad *pad, TH1 *h, const char *option)
{
   TString opt = Lower(option);
   Bool_t same = opt.Contains("same");
   Double_t x1, y1, x2, y2;
   FramePixels(pad, x1, y1, x2, y2);
   cairo_save(cr);
   cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
   cairo_clip(cr);
   if (IsColorMap(h, opt))
      PaintCells(cr, pad, h);
   else if (ErrorsDrawn(h, opt))
      PaintErrors(cr, pad, h);
   else
      PaintOutline(cr, pad, h);
   // The functions paint themselves over the contents, the other attached
   // objects (boxes) after the axes, each with its own option.
   TList *functions = h->GetListOfFunctions();
   TIter next(functions);
   while (TObject *obj = next()) {
      TF1 *f = dynamic_cast<TF1 *>(obj);
      if (f && !f->TestBit(TF1::kNotDraw)) f->Paint("lsame");
   }
   cairo_restore(cr);
   if (!same) PaintAxes(cr, pad, h);
   for (Int_t i = 0; functions && i < functions->GetSize(); ++i) {
      TObject *obj = functions->At(i);
      if (!obj || dynamic_cast<TF1 *>(obj)) continue;
      if (dynamic_cast<TPaletteAxis *>(obj)) {
         if (HasPalette(h, opt)) obj->Paint();
      } else if (!same || !dynamic_cast<TPave *>(obj)) {
         obj->Paint(functions->GetOptionAt(i));
      }
   }
}

/// Draws a function as a smooth curve over its range within the frame.
void PaintFunction(cairo_t *cr, TPad *pad, TF1 *f)
{
   if (!cr || IsClippedAway(cr)) return;
   Double_t xmin = std::max(f->GetXmin(), pad->PadtoX(pad->GetUxmin()));
   Double_t xmax = std::min(f->GetXmax(), pad->PadtoX(pad->GetUxmax()));
   if (!(xmax > xmin)) return;
   Double_t x1, y1, x2, y2;
   FramePixels(pad, x1, y1, x2, y2);
   Int_t npoints = std::max(200, (Int_t)(pad->XtoAbsPixelD(pad->XtoPad(xmax)) - pad->XtoAbsPixelD(pad->XtoPad(xmin))));
   cairo_save(cr);
   cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
   cairo_clip(cr);
   SetSourceColor(cr, f->GetLineColor());
   cairo_set_line_width(cr, std::max<Width_t>(f->GetLineWidth(), 1));
   cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
   Bool_t drawing = kFALSE;
   for (Int_t k = 0; k <= npoints; ++k) {
      Double_t x = xmin + k * (xmax - xmin) / npoints;
      Double_t y = f->Eval(x);
      Double_t py = pad->YtoAbsPixelD(pad->YtoPad(y));
      if (!std::isfinite(py)) {
         drawing = kFALSE;
         continue;
      }
      py = std::min(std::max(py, y1 - 1e4), y2 + 1e4);
      Double_t px = pad->XtoAbsPixelD(pad->XtoPad(x));
      if (drawing)
         cairo_line_to(cr, px, py);
      else
         cairo_move_to(cr, px, py);
      drawing = kTRUE;
   }
   cairo_stroke(cr);
   cairo_restore(cr);
}

/// The colour scale: one band per contour level in the palette's colour,
/// framed, with the value axis and the z title on its right.
void PaintPalette(cairo_t *cr, TPad *pad, TPaletteAxis *palette)
{
   TH1 *h = palette->GetHistogram();
   if (!cr || !h || IsClippedAway(cr)) return;
   Double_t left, top, right, bottom;
   palette->GetPixelBox(left, top, right, bottom);
   Double_t zmin, zmax;
   PaletteRange(h, zmin, zmax);
   Int_t n = h->GetContour();
   Int_t ncolors = gStyle->GetNumberOfColors();
   auto ypix = [&](Double_t z) { return bottom - (z - zmin) * (bottom - top) / (zmax - zmin); };
   cairo_save(cr);
   cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
   for (Int_t k = 0; k < n && ncolors > 0; ++k) {
      Double_t lo = std::max(h->GetContourLevel(k), zmin);
      Double_t hi = std::min(k + 1 < n ? h->GetContourLevel(k + 1) : zmax, zmax);
      if (!(hi > lo)) continue;
      Int_t index = std::min((Int_t)((k + 0.99) * ncolors / n), ncolors - 1);
      SetSourceColor(cr, gStyle->GetColorPalette(index));
      Double_t yt = std::round(ypix(hi)), yb = std::round(ypix(lo));
      cairo_rectangle(cr, std::round(left), yt, std::round(right) - std::round(left), yb - yt);
      cairo_fill(cr);
   }
   cairo_restore(cr);
   cairo_save(cr);
   SetSourceColor(cr, 1);
   cairo_set_line_width(cr, 1);
   cairo_rectangle(cr, std::round(left) + 0.5, std::round(top) + 0.5, std::round(right) - std::round(left) - 1,
                   std::round(bottom) - std::round(top) - 1);
   cairo_stroke(cr);
   cairo_restore(cr);
   const TAxis *za = h->GetZaxis();
   PaintAxis(cr, pad, kAxisRight, bottom, top, std::round(right) - 0.5, zmin, zmax, *za, za->GetTitle(),
             0.3 * (right - left));
}

/// A pave: its fill, its border, and for text paves its lines ("key =
/// value" lines of a statistics box key left, value right).
void PaintPave(cairo_t *cr, TPad *pad, TPave *pave)
{
   if (!cr || IsClippedAway(cr)) return;
   Double_t left, top, right, bottom;
   pave->GetPixelBox(left, top, right, bottom);
   cairo_save(cr);
   if (pave->GetFillStyle() != 0) {
      SetSourceColor(cr, pave->GetFillColor());
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      cairo_fill(cr);
   }
   if (pave->GetBorderSize() > 0) {
      SetSourceColor(cr, pave->GetLineColor());
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, std::round(left) + 0.5, std::round(top) + 0.5, std::round(right - left) - 1,
                      std::round(bottom - top) - 1);
      cairo_stroke(cr);
   }
   cairo_restore(cr);
   TPaveText *text = dynamic_cast<TPaveText *>(pave);
   if (!text || text->GetSize() == 0) return;
   Bool_t isStats = dynamic_cast<TPaveStats *>(pave) != 0;
   Int_t nlines = text->GetSize();
   Double_t lineH = (bottom - top) / nlines;
   Double_t margin = 0.03 * (right - left) + 2;
   Double_t sizePx = text->GetTextSize() > 0 && !isStats ? TextSizePx(pad, text->GetTextSize(), text->GetTextFont())
                                                         : 0.8 * lineH;
   Int_t font = text->GetTextFont();
   for (Int_t i = 0; i < nlines; ++i) {
      TString line = text->GetLine(i)->GetTitle();
      Ssiz_t eq = isStats ? line.Index("=") : kNPOS;
      Double_t need = eq == kNPOS ? TextWidth(line, sizePx, font)
                                  : TextWidth(TString(line.Data(), eq), sizePx, font) +
                                       TextWidth(line.Data() + eq + 1, sizePx, font) + 0.5 * sizePx;
      if (need > right - left - 2 * margin) sizePx *= (right - left - 2 * margin) / need;
   }
   for (Int_t i = 0; i < nlines; ++i) {
      TString line = text->GetLine(i)->GetTitle();
      Double_t y = top + (i + 0.5) * lineH;
      Ssiz_t eq = isStats ? line.Index("=") : kNPOS;
      if (eq == kNPOS) {
         DrawText(cr, 0.5 * (left + right), y, line, sizePx, font, text->GetTextColor(), 22);
         continue;
      }
      TString key(line.Data(), eq);
      TString value(line.Data() + eq + 1);
      DrawText(cr, left + margin, y, key.Strip(TString::kBoth), sizePx, font, text->GetTextColor(), 12);
      DrawText(cr, right - margin, y, value.Strip(TString::kBoth), sizePx, font, text->GetTextColor(), 32);
   }
}

/// Distance from (px, py) to a drawn histogram, in THistPainter's order:
/// the y-axis and x-axis label bands select the axis; on a map with a colour
/// scale the scale's right edge selects the z axis; a map is itself hit only
/// strictly more than 5 pixels inside the frame; elsewhere the bin under the
/// cursor is hit within 7 pixels of its content; then the attached objects.
Int_t HistDistance(TPad *pad, TH1 *h, const char *option, Int_t px, Int_t py)
{
   const Int_t big = 9999;
   const Int_t kMaxDiff = 7;
   TString opt = Lower(option);
   const Bool_t same = opt.Contains("same");
   const Int_t puxmin = pad->XtoAbsPixel(pad->GetUxmin());
   const Int_t puymin = pad->YtoAbsPixel(pad->GetUymin());
   const Int_t puxmax = pad->XtoAbsPixel(pad->GetUxmax());
   const Int_t puymax = pad->YtoAbsPixel(pad->GetUymax());
   Int_t curdist = big;
   TAxis *xaxis = h->GetXaxis(), *yaxis = h->GetYaxis();
   const Int_t dyaxis = Int_t(2 * (puymin - puymax) * std::max<Double_t>(yaxis->GetLabelSize(), 0.03));
   const Int_t xyaxis = puxmin - Int_t((puxmax - puxmin) * yaxis->GetLabelOffset());
   if (!same && px >= xyaxis - dyaxis && px <= xyaxis && py > puymax && py < puymin) {
      pad->SetSelected(yaxis);
      return 0;
   }
   const Int_t dxaxis = Int_t((puymin - puymax) * std::max<Double_t>(xaxis->GetLabelSize(), 0.03));
   const Int_t yxaxis = std::max(puymin, puymin + Int_t((puymin - puymax) * xaxis->GetLabelOffset()));
   if (!same && py <= yxaxis + dxaxis && py >= yxaxis && px < puxmax && px > puxmin) {
      pad->SetSelected(xaxis);
      return 0;
   }
   if (h->GetDimension() == 2) {
      if (HasPalette(h, opt)) {
         const Double_t xr = 0.05 * (pad->GetX2() - pad->GetX1());
         const Double_t xmax = std::min(pad->GetUxmax() + 0.1 * xr + xr, pad->GetX2());
         if (std::abs(px - pad->XtoAbsPixel(xmax)) <= kMaxDiff && py >= puymax && py <= puymin) {
            h->GetZaxis()->SetBit(TAxis::kPalette);
            pad->SetSelected(h->GetZaxis());
            return 0;
         }
      }
      const Int_t delta2 = 5; // leaves a margin in which the frame can be selected
      if (px > puxmin + delta2 && px < puxmax - delta2 && py > puymax + delta2 && py < puymin - delta2) return 0;
   }
   if (px > puxmin && px < puxmax) {
      const Int_t bin = xaxis->FindFixBin(pad->PadtoX(pad->AbsPixeltoX(px)));
      const Int_t binsup = xaxis->FindFixBin(pad->PadtoX(pad->AbsPixeltoX(px + 1)));
      const Double_t binval = h->GetBinContent(bin);
      Int_t pybin = pad->YtoAbsPixel(pad->YtoPad(binval));
      if (binval == 0 && pybin < puymin) pybin = 10000;
      if (binsup - bin > 1) {
         // Several bins in one pixel column: anywhere between their extremes.
         Double_t lo = binval, hi = binval;
         for (Int_t b = bin + 1; b < binsup; ++b) {
            lo = std::min(lo, h->GetBinContent(b));
            hi = std::max(hi, h->GetBinContent(b));
         }
         if (py <= pad->YtoAbsPixel(pad->YtoPad(lo)) && py >= pad->YtoAbsPixel(pad->YtoPad(hi))) return 0;
      }
      if (std::abs(py - pybin) <= kMaxDiff) return std::abs(py - pybin);
   }
   TIter next(h->GetListOfFunctions());
   while (TObject *f = next()) {
      const Int_t dist = dynamic_cast<TF1 *>(f) ? f->DistancetoPrimitive(-px, py) : f->DistancetoPrimitive(px, py);
      if (dist < kMaxDiff) {
         pad->SetSelected(f);
         return dist;
      }
   }
   return curdist;
}

/// Distance from (px, py) to a function's curve, measured vertically at the
/// cursor's x within the function's range (a negative px comes from the
/// histogram holding the function).
Int_t FunctionDistance(TPad *pad, TF1 *f, Int_t px, Int_t py)
{
   const Int_t big = 9999;
   if (f->TestBit(TF1::kNotDraw)) return big;
   px = std::abs(px);
   Double_t x = pad->PadtoX(pad->AbsPixeltoX(px));
   if (x < f->GetXmin() || x > f->GetXmax()) return big;
   Double_t y = pad->YtoPad(f->Eval(x));
   if (!std::isfinite(y)) return big;
   return std::min(std::abs(py - pad->YtoAbsPixel(y)), big);
}

namespace {
/// THistPainter: paints and picks one histogram (or, unbound, functions)
/// on the current pad, in the context being painted.
class THistPainter : public TVirtualHistPainter {
   TH1 *fH = 0;

   static TPad *CurrentPad() { return dynamic_cast<TPad *>((TVirtualPad *)gPad); }

public:
   void SetHistogram(TH1 *h) override { fH = h; }
   void Paint(Option_t *option) override
   {
      TPad *pad = CurrentPad();
      if (fH && pad && CurrentContext()) PaintHistogram(CurrentContext(), pad, fH, option);
   }
   Int_t DistancetoPrimitive(Int_t px, Int_t py) override
   {
      TPad *pad = CurrentPad();
      return fH && pad ? HistDistance(pad, fH, pad->GetPickOption(), px, py) : 9999;
   }
   void ExecuteEvent(Int_t, Int_t, Int_t) override {}
   void PaintStat(Int_t, TF1 *) override
   {
      if (fH) {
         if (TPaveStats *stats = Attached<TPaveStats>(fH, "stats")) stats->Paint();
      }
   }
   void PaintFunction(TF1 *f, Option_t *) override
   {
      TPad *pad = CurrentPad();
      if (f && pad && CurrentContext()) rootlite::gpad::PaintFunction(CurrentContext(), pad, f);
   }
   Int_t DistancetoFunction(TF1 *f, Int_t px, Int_t py) override
   {
      TPad *pad = CurrentPad();
      return f && pad ? FunctionDistance(pad, f, px, py) : 9999;
   }
};

/// Installs the painter class when the library is loaded.
struct HistPainterInstaller {
   HistPainterInstaller()
   {
      TVirtualHistPainter::SetPainterFactory([](TH1 *) -> TVirtualHistPainter * { return new THistPainter; });
   }
} gHistPainterInstaller;
} // namespace

} // namespace gpad
} // namespace rootlite
