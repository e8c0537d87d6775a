// Statistics of normalized maps over the crystal, and the readable colour
// scale the program draws maps with. The crystal is the set of pixels the
// validity cut of normalization keeps: the cut clears a pixel's baseline to 0
// and keeps only pixels whose baseline is not 0, so a kept pixel is one whose
// normalized baseline is not 0. A pixel whose fit gave NaN passes the cut
// (no comparison with NaN holds) but has no value to count: it is left out
// of every map, so that all eight are taken over the same pixels.
#ifndef TOVALIN_APP_STATISTICS_H
#define TOVALIN_APP_STATISTICS_H

#include <string>
#include <vector>

class TH1;
class TH2D;

namespace TovalinApp {

struct MapStatistics {
   int fPixels = 0; // kept pixels with a finite value
   double fMean = 0, fStdDev = 0, fMin = 0, fMax = 0;
   double fMedian = 0, fP5 = 0, fP95 = 0; // percentiles interpolated between ranks
   double PeakToValley() const { return fMax - fMin; }
};

// Fitted position and width of a rocking curve (the fitted shape "rcshape").
struct CurveFit {
   bool fOk = false;
   double fCentroid = 0, fCentroidError = 0, fWidth = 0, fWidthError = 0; // errors as fitted
   double fChi2 = 0;
   int fNdf = 0;
   // Full width at half maximum of the fitted Gaussian: 2 sqrt(2 ln 2) sigma.
   double Fwhm() const;
   // chi2 / ndf; NaN without degrees of freedom.
   double ReducedChi2() const;
   // The factor the errors are quoted with: sqrt(chi2 / ndf) when that
   // exceeds 1 (the curve scatters more than its bin errors say), else 1.
   double ErrorScale() const;
};

// A rocking curve measured without a model, on its own x axis: the FWHM
// between the outermost half-maximum crossings above the baseline, their
// midpoint, and the centre of mass above the baseline (mendrak::MeasureShape).
struct CurveShape {
   bool fWidth = false, fMass = false; // which of the values below hold
   double fFwhm = 0, fMidpoint = 0, fCentreOfMass = 0;
};
CurveShape MeasureCurve(const TH1 &curve);

// Finite values of map at the kept pixels. A map cropped from the full grid
// gives the full grid's bin (ix0, iy0) of its own first bin.
std::vector<double> KeptValues(const TH2D &map, const TH2D &hbase, int ix0 = 1, int iy0 = 1);

// Mean, population standard deviation, extremes, median, 5th and 95th percentiles.
MapStatistics ComputeStatistics(std::vector<double> values);

// The p-th percentile of values as Percentile gives it on them sorted,
// found by selection (linear time); values is reordered.
double SelectPercentile(std::vector<double> &values, double p);

// The p-th percentile (0 to 100) of sorted values, linearly interpolated
// between the ranks around p / 100 · (n − 1); 0 when there are none.
double Percentile(const std::vector<double> &sorted, double p);

// The 1st and 99th percentiles; false when there are no values.
bool PercentileRange(std::vector<double> values, double &lo, double &hi);

// Sets the map's colour scale to the percentile range of its kept pixels,
// keeping its number of contour levels (its unit marker). False when no
// pixel is kept (the map is then left as it is).
bool ApplyReadableScale(TH2D &map, const TH2D &hbase, int ix0 = 1, int iy0 = 1);

// Turns a copy of a map into its picture, the one colour rule of every map
// the program draws: the readable scale, every kept pixel coloured (values
// beyond the scale take its end colours) and only cleared pixels blank.
void MakePicture(TH2D &picture, const TH2D &hbase, int ix0 = 1, int iy0 = 1);

// A new picture of map (named name, levels contour levels) whose cells are
// blocks of kx × ky bins, for a pad with fewer screen pixels than the map
// has bins: each cell shows the bin at its block's centre as MakePicture
// colours it, blank when that pixel is cleared or has no value; the colour
// scale is the readable scale of the whole map. With kx = ky = 1 it is the
// map's picture as MakePicture makes it, values without one blank too.
TH2D *NewBlockPicture(const TH2D &map, const TH2D &hbase, int kx, int ky, int levels, const char *name);

// The value range a slice is drawn over: its kept pixels' extremes with a
// margin of 5 % of their spread (of 1 % of the value for a single value), so
// that cleared pixels do not squeeze the crystal into a range from 0. The
// slice is column index (row index when column is false) of map, from 0.
// False when the slice holds no kept pixel.
bool SliceRange(const TH2D &map, const TH2D &hbase, bool column, int index, double &lo, double &hi);

// The fit a curve carries; fOk false when it has none.
CurveFit FitOf(const TH1 &curve);

// One line on a fitted curve: "<title>: centroid X µrad, width Y µrad".
std::string DescribeCurve(const TH1 &curve);

} // namespace TovalinApp

#endif
