// Map statistics over the crystal, readable colour scales, fitted curves.
#include "Statistics.h"

#include "mendrak.h"

#include "TAxis.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace TovalinApp {

double CurveFit::Fwhm() const
{
   // A Gaussian falls to half its height sqrt(2 ln 2) sigma from the centre, so the factor is
   // about 2.355: a width of 10 gives 23.5.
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
         // Bins count from 1, hence the - 1: with ix0 = 101, the map's bin 1 reads baseline bin
         // 101.
         const double base = hbase.GetBinContent(ix + ix0 - 1, iy + iy0 - 1);
         if (base == 0 || !std::isfinite(base)) continue;
         const double v = map.GetBinContent(ix, iy);
         if (std::isfinite(v)) values.push_back(v);
      }
   return values;
}

MapStatistics ComputeStatistics(std::vector<double> values)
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
   const auto extremes = std::minmax_element(values.begin(), values.end());
   s.fMin = *extremes.first;
   s.fMax = *extremes.second;
   s.fMedian = SelectPercentile(values, 50);
   s.fP5 = SelectPercentile(values, 5);
   s.fP95 = SelectPercentile(values, 95);
   return s;
}

/// The value of rank k in increasing order; values is reordered.
static double ValueOfRank(std::vector<double> &values, size_t k)
{
   std::nth_element(values.begin(), values.begin() + k, values.end());
   return values[k];
}

double SelectPercentile(std::vector<double> &values, double p)
{
   if (values.empty()) return 0;
   const double rank = p / 100 * (values.size() - 1);
   const size_t below = (size_t)std::floor(rank);
   if (below + 1 >= values.size()) return *std::max_element(values.begin(), values.end());
   const double low = ValueOfRank(values, below);
   // The next rank is the least of the values placed after it.
   const double high = *std::min_element(values.begin() + below + 1, values.end());
   const double fraction = rank - below;
   return low + fraction * (high - low);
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
   const size_t last = values.size() - 1;
   lo = ValueOfRank(values, (size_t)std::lround(0.01 * last));
   hi = ValueOfRank(values, (size_t)std::lround(0.99 * last));
   return true;
}

/// The readable colour range of values: their percentile range, or a band
/// around their one value; false when there are none.
static bool ReadableRange(std::vector<double> values, double &lo, double &hi)
{
   if (!PercentileRange(std::move(values), lo, hi)) return false;
   if (!(hi > lo)) { // one value: a band around it
      const double margin = lo != 0 ? 0.01 * std::fabs(lo) : 1;
      lo -= margin;
      hi += margin;
   }
   return true;
}

/// The value that leaves a cell unpainted below a scale from lo to hi.
static double BlankBelow(double lo, double hi)
{
   return lo - std::max(1.0, std::fabs(hi - lo));
}

bool ApplyReadableScale(TH2D &map, const TH2D &hbase, int ix0, int iy0)
{
   double lo = 0, hi = 0;
   if (!ReadableRange(KeptValues(map, hbase, ix0, iy0), lo, hi)) return false;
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
   const double blank = scaled ? BlankBelow(lo, hi) : 0;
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

/// Edges of the blocks of k bins of axis, the last block holding what is left.
static std::vector<double> BlockEdges(const TAxis &axis, int k)
{
   std::vector<double> edges;
   for (int bin = 1; bin <= axis.GetNbins(); bin += k) edges.push_back(axis.GetBinLowEdge(bin));
   edges.push_back(axis.GetBinUpEdge(axis.GetNbins()));
   return edges;
}

TH2D *NewBlockPicture(const TH2D &map, const TH2D &hbase, int kx, int ky, int levels, const char *name)
{
   kx = std::max(kx, 1), ky = std::max(ky, 1);
   const int nx = map.GetNbinsX(), ny = map.GetNbinsY();
   const std::vector<double> ex = BlockEdges(*map.GetXaxis(), kx), ey = BlockEdges(*map.GetYaxis(), ky);
   const int bx = (int)ex.size() - 1, by = (int)ey.size() - 1;
   TH2D *picture = nx % kx == 0 && ny % ky == 0
                      ? new TH2D(name, map.GetTitle(), bx, ex.front(), ex.back(), by, ey.front(), ey.back())
                      : new TH2D(name, map.GetTitle(), bx, ex.data(), by, ey.data());
   picture->SetContour(levels);
   double lo = 0, hi = 0;
   const bool scaled = ReadableRange(KeptValues(map, hbase), lo, hi);
   const double blank = scaled ? BlankBelow(lo, hi) : 0;
   // Each block shows the bin at its centre, coloured as MakePicture
   // colours it, as a screen pixel over many bins shows one of them.
   for (int cy = 0; cy < by; ++cy)
      for (int cx = 0; cx < bx; ++cx) {
         const int ix = std::min(nx, cx * kx + (kx + 1) / 2), iy = std::min(ny, cy * ky + (ky + 1) / 2);
         const double base = hbase.GetBinContent(ix, iy), v = map.GetBinContent(ix, iy);
         double shown = blank;
         if (base != 0 && std::isfinite(base) && std::isfinite(v)) shown = scaled ? std::min(std::max(v, lo), hi) : v;
         picture->SetBinContent(cx + 1, cy + 1, shown);
      }
   if (scaled) {
      picture->SetMinimum(lo);
      picture->SetMaximum(hi);
      if (levels > 0) picture->SetContour(levels);
   }
   return picture;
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
