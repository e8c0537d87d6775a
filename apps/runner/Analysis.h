// Analysis: what a crystal's maps give beyond their own values: the detector's
// real pixel size on the maps' axes, the lattice slope maps (the gradient of
// the centroid map) and the radius of curvature, the kept-pixel mask, and
// the regions of the crystal statistics are taken over. Everything works on
// normalized maps; the set of maps it builds is what the report tables and
// the exports write.
#ifndef TOVALIN_APP_ANALYSIS_H
#define TOVALIN_APP_ANALYSIS_H

#include "Options.h"
#include "Statistics.h"

#include <memory>
#include <string>
#include <vector>

class TH2D;

namespace TovalinApp {

class Session;

// The detector pixel in micrometres along u and v, and where that size came from.
struct PixelSize {
   double fU = 0, fV = 0;
   std::string fSource;
};

// The size to use: --pixel-size, else the "pixelsize" object of the maps
// file, else the library's own calibration.
PixelSize ChoosePixelSize(const Options &opt, const Session &session);

// Why the maps cannot be shown on size: the one line to print.
std::string PixelClashText(const PixelSize &size);

// One line naming the size used and its source.
std::string DescribePixelSize(const PixelSize &size);

// Reads "U" or "U,V" in micrometres, both positive; false otherwise.
bool ParsePixelSize(const std::string &text, double &u, double &v);

// Gradient of the centroid map along u and v in µrad/mm, by central
// differences over kept neighbours, and its magnitude. A pixel that is not
// kept, or lacks a kept neighbour on either side along an axis, holds NaN
// in that axis' map (and in the magnitude).
struct SlopeMaps {
   std::unique_ptr<TH2D> fU, fV, fMagnitude;
};
SlopeMaps ComputeSlopes(const TH2D &hmu, const TH2D &hbase);

// Plane fitted to the centroids of the kept pixels: mu = a + fSlopeU · u +
// fSlopeV · v (µrad, mm). The radius of curvature along an axis is the
// inverse of its slope, in metres (infinite for a flat crystal).
struct Curvature {
   bool fOk = false;
   int fPixels = 0;
   double fSlopeU = 0, fSlopeV = 0; // µrad/mm
   double RadiusU() const { return 1000 / fSlopeU; }
   double RadiusV() const { return 1000 / fSlopeV; }
};
Curvature FitCurvature(const TH2D &hmu, const TH2D &hbase);

// The fitter's model-free maps in microradians, as normalization turns the
// centroid map: "hfwhm" (a width: scaled; 0, no crossings, is NaN), "hmid"
// and "hcom" (positions: scaled, plus the row's dispersion shift; -1 or 0,
// none, is NaN). rowShift holds the shift of each y bin (index iy − 1), µrad;
// the map takes the axes of grid.
std::unique_ptr<TH2D> NormalizeShapeMap(const TH2D &raw, const TH2D &grid, bool position, double microradPerStep,
                                        const std::vector<double> &rowShift);

// The dispersion shift normalization adds to each row's centroids, on the
// library's own millimetres: slope × (centre of y bin iy − centre of y bin nbiny / 2).
std::vector<double> RowShifts(const TH2D &normalized, double slope);

// 1 at the kept pixels, 0 elsewhere.
std::unique_ptr<TH2D> KeptMask(const TH2D &hbase);

// A box of bins (from 1, both ends included) that statistics are taken over.
struct Region {
   std::string fName;
   int fIx0 = 1, fIx1 = 1, fIy0 = 1, fIy1 = 1;
   bool Contains(int ix, int iy) const { return ix >= fIx0 && ix <= fIx1 && iy >= fIy0 && iy <= fIy1; }
};

// The regions of opt on the maps' grid (millimetre boxes take the bins whose
// centres lie inside); false with error set when one holds no bin of the grid.
bool ResolveRegions(const Options &opt, const TH2D &grid, std::vector<Region> &regions, std::string &error);

// "u 1 to 2 mm, v 0.5 to 3 mm (bins 17..33, 9..50)".
std::string DescribeRegion(const Region &region, const TH2D &grid);

// Finite values of map at the kept pixels inside the region.
std::vector<double> KeptValuesIn(const TH2D &map, const TH2D &hbase, const Region &region);

// A normalized map with its name, meaning and unit, as tables and exports show it.
struct NamedMap {
   std::string fName, fMeaning, fUnit;
   const TH2D *fMap = nullptr;
};

// The maps of one crystal, normalized and on the real pixel size: the eight
// result maps, the fitter's model-free maps when the maps file has them, the
// slope maps and the kept-pixel mask, with the curvature.
class CrystalMaps {
public:
   // Normalizes the session's maps, applies the pixel size and derives the
   // rest; false with error set.
   bool Build(Session &session, const PixelSize &size, std::string &error);

   // Every map in the order tables and exports give them.
   const std::vector<NamedMap> &Maps() const { return fMaps; }
   // The maps statistics are taken of: all but the mask.
   std::vector<NamedMap> MeasuredMaps() const;
   const TH2D &Base() const { return *fBase; }
   const Curvature &Fit() const { return fCurvature; }
   const PixelSize &Size() const { return fSize; }

private:
   std::vector<NamedMap> fMaps;
   const TH2D *fBase = nullptr;
   SlopeMaps fSlopes;
   std::vector<std::unique_ptr<TH2D>> fShapes;
   std::unique_ptr<TH2D> fMask;
   Curvature fCurvature;
   PixelSize fSize;
};

} // namespace TovalinApp

#endif
