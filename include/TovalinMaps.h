// TovalinMaps: the eight per-pixel result maps of a rocking-curve scan, in one
// table that the library, the fitter, the tools, the tests and the benchmarks
// share. It depends on nothing but basic types.
#ifndef TOVALIN_MAPS_H
#define TOVALIN_MAPS_H

namespace TovalinMaps {

/// The eight result maps, in the order every operation takes them.
enum EMap { kBase, kAmp, kMu, kSigma, kMean, kRms, kMax, kPeak, kNumMaps };

/// What a map's values are: angles (scan steps raw, microradians normalized)
/// or intensities (the curves' own counts).
enum EQuantity { kAngle, kIntensity };

/// One result map: its name in memory and in files, what a pixel holds, the
/// kind of value, and whether the validity cut clears a failed pixel.
struct MapDescriptor {
   const char *fName;
   const char *fMeaning;
   EQuantity fQuantity;
   bool fClearedByCut;
};

constexpr MapDescriptor kMaps[kNumMaps] = {
   {"hbase", "fitted baseline", kIntensity, true},
   {"hamp", "fitted amplitude", kIntensity, true},
   {"hmu", "fitted centroid", kAngle, true},
   {"hsigma", "fitted width", kAngle, true},
   {"hmean", "mean position of the curve", kAngle, false},
   {"hrms", "rms width of the curve", kAngle, false},
   {"hmax", "maximum intensity of the curve", kIntensity, false},
   {"hpeak", "peak position of the curve", kAngle, false},
};

/// Number of contour levels that marks a normalized map's unit: 100 for
/// angles in microradians, 99 for intensities.
constexpr int kAngleMarker = 100;
constexpr int kIntensityMarker = 99;
constexpr int UnitMarker(EMap map)
{
   return kMaps[map].fQuantity == kAngle ? kAngleMarker : kIntensityMarker;
}

/// Name of a map, for lookups by name.
constexpr const char *MapName(EMap map)
{
   return kMaps[map].fName;
}

} // namespace TovalinMaps

#endif
