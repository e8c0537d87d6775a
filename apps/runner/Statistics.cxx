// Map statistics over the crystal, readable colour scales, fitted curves.
#include "Statistics.h"

#include "mendrak.h"

#include "TF1.h"
#include "TH1.h"
#include "TH2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace TovalinApp {

double CurveFit::Fwhm() const
{
   return 2 * std::sqrt(2 * std::log(2.0)) * fWidth;
}

double CurveFit::ReducedChi2() const
{
   return fNdf > 0 ? fChi2 / fNdf : std::numeric_limits<double>::quiet_NaN();
}

double CurveFit::ErrorScale() const
{
   const double reduced = ReducedChi2();
   return reduced > 1 ? std::sqrt(reduced) : 1;
}

CurveShape MeasureCurve(const TH1 &curve)
{
   const int n = curve.GetNbinsX();
   std::vector<double> x(n), y(n);
   for (int i = 0; i < n; ++i) {
      x[i] = curve.GetXaxis()->GetBinCenter(i + 1);
      y[i] = curve.GetBinContent(i + 1);
   }
   const mendrak::Shape shape = mendrak::MeasureShape(n, x.data(), y.data());
   CurveShape c;
   c.fWidth = shape.fWidth, c.fMass = shape.fMass;
   c.fFwhm = shape.fFwhm, c.fMidpoint = shape.fMidpoint, c.fCentreOfMass = shape.fCentreOfMass;
   return c;
}

std::vector<double> KeptValues(const TH2D &map, const TH2D &hbase, int ix0, int iy0)
{
   std::vector<double> values;
   for (int iy = 1; iy <= map.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= map.GetNbinsX(); ++ix) {
         const double base = hbase.GetBinContent(ix + ix0 - 1, iy + iy0 - 1);
         if (base == 0 || !std::isfinite(base)) continue;
         const double v = map.GetBinContent(ix, iy);
         if (std::isfinite(v)) values.push_back(v);
      }
   return values;
}

MapStatistics ComputeStatistics(const std::vector<double> &values)
{
   MapStatistics s;
   s.fPixels = (int)values.size();
   if (values.empty()) return s;
   double sum = 0;
   for (double v : values) sum += v;
   s.fMean = sum / values.size();
   double squares = 0; // about the mean, so that large offsets lose no digits
   for (double v : values) squares += (v - s.fMean) * (v - s.fMean);
   s.fStdDev = std::sqrt(squares / values.size());
   std::vector<double> sorted = values;
   std::sort(sorted.begin(), sorted.end());
   s.fMin = sorted.front();
   s.fMax = sorted.back();
   s.fMedian = Percentile(sorted, 50);
   s.fP5 = Percentile(sorted, 5);
   s.fP95 = Percentile(sorted, 95);
   return s;
}

double Percentile(const std::vector<double> &sorted, double p)
{
   if (sorted.empty()) return 0;
   const double rank = p / 100 * (sorted.size() - 1);
   const size_t below = (size_t)std::floor(rank);
   if (below + 1 >= sorted.size()) return sorted.back();
   const double fraction = rank - below;
   return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

bool PercentileRange(std::vector<double> values, double &lo, double &hi)
{
   if (values.empty()) return false;
   std::sort(values.begin(), values.end());
   const size_t last = values.size() - 1;
   lo = values[(size_t)std::lround(0.01 * last)];
   hi = values[(size_t)std::lround(0.99 * last)];
   return true;
}

bool ApplyReadableScale(TH2D &map, const TH2D &hbase, int ix0, int iy0)
{
   double lo = 0, hi = 0;
   if (!PercentileRange(KeptValues(map, hbase, ix0, iy0), lo, hi)) return false;
   if (!(hi > lo)) { // one value: a band around it
      const double margin = lo != 0 ? 0.01 * std::fabs(lo) : 1;
      lo -= margin;
      hi += margin;
   }
   map.SetMinimum(lo);
   map.SetMaximum(hi);
   // Equidistant levels over the new range, as many as before.
   const int levels = map.GetContour();
   if (levels > 0) map.SetContour(levels);
   return true;
}

void MakePicture(TH2D &picture, const TH2D &hbase, int ix0, int iy0)
{
   const bool scaled = ApplyReadableScale(picture, hbase, ix0, iy0);
   const double lo = picture.GetMinimumStored(), hi = picture.GetMaximumStored();
   // Below the lowest level a cell is not painted, whatever the sign of the values.
   const double blank = scaled ? lo - std::max(1.0, std::fabs(hi - lo)) : 0;
   for (int iy = 1; iy <= picture.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= picture.GetNbinsX(); ++ix) {
         const double base = hbase.GetBinContent(ix + ix0 - 1, iy + iy0 - 1);
         const double v = picture.GetBinContent(ix, iy);
         if (base == 0 || !std::isfinite(base))
            picture.SetBinContent(ix, iy, blank);
         else if (scaled && std::isfinite(v))
            picture.SetBinContent(ix, iy, std::min(std::max(v, lo), hi));
      }
}

bool SliceRange(const TH2D &map, const TH2D &hbase, bool column, int index, double &lo, double &hi)
{
   const int n = column ? map.GetNbinsY() : map.GetNbinsX();
   bool any = false;
   for (int k = 1; k <= n; ++k) {
      const int ix = column ? index + 1 : k, iy = column ? k : index + 1;
      const double base = hbase.GetBinContent(ix, iy), v = map.GetBinContent(ix, iy);
      if (base == 0 || !std::isfinite(base) || !std::isfinite(v)) continue;
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
   }
   if (!any) return false;
   const double margin = hi > lo ? 0.05 * (hi - lo) : (lo != 0 ? 0.01 * std::fabs(lo) : 1);
   lo -= margin;
   hi += margin;
   return true;
}

CurveFit FitOf(const TH1 &curve)
{
   CurveFit fit;
   TF1 *shape = curve.GetFunction("rcshape");
   if (!shape) return fit;
   int mu = 2, sigma = 3; // the fitter's order: base, amp, mu, sigma
   for (int i = 0; i < shape->GetNpar(); ++i) {
      const std::string name = shape->GetParName(i);
      if (name == "mu") mu = i;
      if (name == "sigma") sigma = i;
   }
   if (shape->GetNpar() <= std::max(mu, sigma)) return fit;
   fit.fCentroid = shape->GetParameter(mu);
   fit.fCentroidError = shape->GetParError(mu);
   fit.fWidth = std::fabs(shape->GetParameter(sigma));
   fit.fWidthError = shape->GetParError(sigma);
   fit.fChi2 = shape->GetChisquare();
   fit.fNdf = shape->GetNDF();
   fit.fOk = std::isfinite(fit.fCentroid) && std::isfinite(fit.fWidth);
   return fit;
}

std::string DescribeCurve(const TH1 &curve)
{
   const CurveFit fit = FitOf(curve);
   char text[256];
   if (fit.fOk)
      std::snprintf(text, sizeof(text), "%s: centroid %.1f µrad, width %.1f µrad", curve.GetTitle(), fit.fCentroid,
                    fit.fWidth);
   else
      std::snprintf(text, sizeof(text), "%s: not fitted", curve.GetTitle());
   return text;
}

} // namespace TovalinApp
