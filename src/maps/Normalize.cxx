// Map normalization: brings the eight result maps from pixels and scan steps
// to millimetres and microradians, clears pixels whose fit is unusable, and
// sums every pixel curve, shifted by its row's dispersion, into "rcurve".
#include "tovalin.h"

#include "inspector/ClassState.h"
#include "inspector/Progress.h"
#include "inspector/Report.h"
#include "maps/MapRules.h"

#include "TAxis.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TString.h"
#include "TTree.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

using namespace TovalinMaps;

const char *const kMethod = "Normalize";

/// Fills each null map by looking its name up in gROOT, in the fixed order;
/// stops at the first map that is missing or is not a TH2D.
Bool_t ResolveMaps(TH2D *maps[kNumMaps])
{
   for (Int_t i = 0; i < kNumMaps; ++i) {
      if (maps[i])
         continue;
      const char *name = MapName(EMap(i));
      TObject *found = gROOT->FindObject(name);
      maps[i] = dynamic_cast<TH2D *>(found);
      if (found && !maps[i]) {
         TovalinReport::ReportError(kMethod, "%s is a %s, not a TH2D", name, found->ClassName());
         return kFALSE;
      }
      if (!maps[i]) {
         TovalinReport::ReportError(kMethod, "%s histogram not found", name);
         return kFALSE;
      }
   }
   return kTRUE;
}

/// Checks what the pass needs before anything is changed: an open tree with
/// its branch bound, one grid for all maps, and an entry for every pixel.
Bool_t CheckInputs(TH2D *const maps[kNumMaps], TTree *tree, const TH1D *hist)
{
   if (!TovalinState::CheckCurves(kMethod, tree, hist))
      return kFALSE;
   const Int_t nbinx = maps[kBase]->GetNbinsX();
   const Int_t nbiny = maps[kBase]->GetNbinsY();
   for (Int_t i = 1; i < kNumMaps; ++i) {
      if (maps[i]->GetNbinsX() != nbinx || maps[i]->GetNbinsY() != nbiny) {
         TovalinReport::ReportError(kMethod, "%s has %d x %d bins, hbase has %d x %d", MapName(EMap(i)),
                                    maps[i]->GetNbinsX(), maps[i]->GetNbinsY(), nbinx, nbiny);
         return kFALSE;
      }
   }
   const Long64_t pixels = Long64_t(nbinx) * nbiny;
   if (tree->GetEntries() < pixels) {
      TovalinReport::ReportError(kMethod, "rctree has %lld entries for %lld pixels", (long long)tree->GetEntries(),
                                 (long long)pixels);
      return kFALSE;
   }
   return kTRUE;
}

/// How one bin of the whole-crystal curve samples a pixel curve: the cells
/// and abscissae that TH1::Interpolate picks at that point.
struct SamplePoint {
   Int_t fLow;      // cell of the left centre (or the only cell when flat)
   Int_t fHigh;     // cell of the right centre
   Double_t fDx;    // abscissa minus the left centre
   Double_t fSpan;    // right centre minus left centre
   Double_t fInvSpan; // 1 / fSpan, exact when fSpan is a power of two
   Bool_t fFlat;      // first or last half bin: the content of fLow
};

/// True when 1 / x is exact and dividing by x equals multiplying by 1 / x
/// in every case: x a power of two whose reciprocal is a normal number.
Bool_t HasExactReciprocal(Double_t x)
{
   int exponent = 0;
   const Double_t mantissa = std::frexp(x, &exponent);
   return mantissa == 0.5 && std::isnormal(x) && std::isnormal(1 / x);
}

#if defined(__GNUC__)
/// CurveSampler's run, out[i] += y0 + weight[i] * (y1 - y0) with y0, y1 =
/// cells[i], cells[i + 1], Width points at a time: the same operations in
/// the same order as the point-by-point loop.
template <int Width>
__attribute__((always_inline)) inline void AddRunBy(const Double_t *cells, const Double_t *weight, Double_t *out,
                                                    size_t n)
{
   typedef Double_t Vector __attribute__((vector_size(Width * sizeof(Double_t))));
   size_t i = 0;
   for (; i + Width <= n; i += Width) {
      Vector y0, y1, w, sum;
      std::memcpy(&y0, cells + i, sizeof y0);
      std::memcpy(&y1, cells + i + 1, sizeof y1);
      std::memcpy(&w, weight + i, sizeof w);
      std::memcpy(&sum, out + i, sizeof sum);
      sum += y0 + w * (y1 - y0);
      std::memcpy(out + i, &sum, sizeof sum);
   }
   for (; i < n; ++i)
      out[i] += cells[i] + weight[i] * (cells[i + 1] - cells[i]);
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TOVALIN_RUN_AVX2 1
/// The run four points at a time. Fused multiply-adds are kept out: they
/// would round y0 + w * (y1 - y0) differently from the loop.
__attribute__((target("avx2,no-fma"))) void AddRunAvx2(const Double_t *cells, const Double_t *weight, Double_t *out,
                                                       size_t n)
{
   AddRunBy<4>(cells, weight, out, n);
}
#endif

/// Samples pixel curves at fixed abscissae with TH1::Interpolate's
/// arithmetic on the raw cell array. The choice of cells depends only on the
/// abscissae and the curve's binning, so it is made once per row and binning
/// rather than once per pixel; curves of variable binning, and abscissae
/// that are not finite, go through Interpolate itself.
class CurveSampler {
public:
   /// Sets the abscissae of the next row; the plan is made on first use.
   void SetAbscissae(const std::vector<Double_t> &x)
   {
      fX = x;
      fPlanned = kFALSE;
   }

   /// Adds the curve sampled at every abscissa to sums.
   void Accumulate(const TH1D &curve, std::vector<Double_t> &sums)
   {
      if (!Usable(curve)) {
         for (size_t i = 0; i < fX.size(); ++i)
            sums[i] += curve.Interpolate(fX[i]);
         return;
      }
      const Double_t *cells = curve.GetArray();
      const size_t n = fPoints.size();
      if (fReciprocal) {
         // dx * ((y1 - y0) * (1 / span)) with 1 / span a power of two is
         // the exactly rounded dx * (y1 - y0) / span, as is (dx / span) *
         // (y1 - y0); a flat point has weight 0 and both cells the same,
         // which gives y0 for every finite y0 (a non-finite curve is left
         // out of the sum whatever it gives).
         const Int_t *low = fLow.data(), *high = fHigh.data();
         const Double_t *weight = fWeight.data();
         Double_t *out = sums.data();
         for (size_t i = 0; i < fRunBegin; ++i) {
            const Double_t y0 = cells[low[i]];
            out[i] += y0 + weight[i] * (cells[high[i]] - y0);
         }
         if (fRunEnd > fRunBegin)
            AddRun(cells + low[fRunBegin], weight + fRunBegin, out + fRunBegin, fRunEnd - fRunBegin);
         for (size_t i = fRunEnd; i < n; ++i) {
            const Double_t y0 = cells[low[i]];
            out[i] += y0 + weight[i] * (cells[high[i]] - y0);
         }
         return;
      }
      for (size_t i = 0; i < n; ++i) {
         const SamplePoint &p = fPoints[i];
         const Double_t y0 = cells[p.fLow];
         sums[i] += p.fFlat ? y0 : y0 + p.fDx * ((cells[p.fHigh] - y0) / p.fSpan);
      }
   }

private:
   /// True when a plan for this curve's binning exists or could be made.
   Bool_t Usable(const TH1D &curve)
   {
      const TAxis *axis = curve.GetXaxis();
      if (axis->IsVariableBinSize())
         return kFALSE;
      if (fPlanned && axis->GetNbins() == fNbins && axis->GetXmin() == fXmin && axis->GetXmax() == fXmax)
         return fFinite;
      Plan(*axis);
      return fFinite;
   }

   /// Chooses the cells and abscissae for every point on this binning.
   void Plan(const TAxis &axis)
   {
      fNbins = axis.GetNbins();
      fXmin = axis.GetXmin();
      fXmax = axis.GetXmax();
      fPlanned = kTRUE;
      fFinite = kTRUE;
      fReciprocal = kTRUE;
      fPoints.resize(fX.size());
      const Double_t first = axis.GetBinCenter(1);
      const Double_t last = axis.GetBinCenter(fNbins);
      for (size_t i = 0; i < fX.size(); ++i) {
         const Double_t x = fX[i];
         SamplePoint &p = fPoints[i];
         if (!std::isfinite(x)) {
            fFinite = kFALSE;
            return;
         }
         p.fFlat = x <= first || x >= last;
         if (p.fFlat) {
            p.fLow = p.fHigh = x <= first ? 1 : fNbins;
            p.fDx = 0;
            p.fSpan = p.fInvSpan = 1;
            continue;
         }
         const Int_t bin = axis.FindFixBin(x);
         const Int_t left = x <= axis.GetBinCenter(bin) ? bin - 1 : bin;
         p.fLow = left < 1 ? 1 : (left > fNbins - 1 ? fNbins - 1 : left);
         p.fHigh = p.fLow + 1;
         const Double_t x0 = axis.GetBinCenter(p.fLow);
         p.fDx = x - x0;
         p.fSpan = axis.GetBinCenter(p.fHigh) - x0;
         p.fFlat = p.fSpan == 0;
         p.fInvSpan = p.fFlat ? 1 : 1 / p.fSpan;
         fReciprocal = fReciprocal && (p.fFlat || HasExactReciprocal(p.fSpan));
      }
      fRunBegin = fRunEnd = 0;
      if (!fReciprocal) return;
      fLow.resize(fPoints.size());
      fHigh.resize(fPoints.size());
      fWeight.resize(fPoints.size());
      for (size_t i = 0; i < fPoints.size(); ++i) {
         const SamplePoint &p = fPoints[i];
         fLow[i] = p.fLow;
         fHigh[i] = p.fFlat ? p.fLow : p.fHigh;
         fWeight[i] = p.fFlat ? 0 : p.fDx * p.fInvSpan;
      }
      FindRun();
   }

   /// Finds the longest run of points that read consecutive cell pairs, one
   /// cell further per point: with one shift per row and the binning of the
   /// sum, every point between the flat edges.
   void FindRun()
   {
      const size_t n = fPoints.size();
      for (size_t i = 0; i < n;) {
         if (fPoints[i].fFlat) {
            ++i;
            continue;
         }
         size_t j = i + 1;
         while (j < n && !fPoints[j].fFlat && fPoints[j].fLow == fPoints[i].fLow + Int_t(j - i))
            ++j;
         if (j - i > fRunEnd - fRunBegin) {
            fRunBegin = i;
            fRunEnd = j;
         }
         i = j;
      }
   }

   /// Adds the run of points that read consecutive cells (AddRunBy): four
   /// points at a time on processors with AVX2, else two.
   static void AddRun(const Double_t *cells, const Double_t *weight, Double_t *out, size_t n)
   {
#ifdef TOVALIN_RUN_AVX2
      static const bool avx2 = __builtin_cpu_supports("avx2");
      if (avx2) {
         AddRunAvx2(cells, weight, out, n);
         return;
      }
#endif
#if defined(__GNUC__)
      AddRunBy<2>(cells, weight, out, n);
#else
      for (size_t i = 0; i < n; ++i)
         out[i] += cells[i] + weight[i] * (cells[i + 1] - cells[i]);
#endif
   }

   std::vector<Double_t> fX;
   std::vector<SamplePoint> fPoints;
   Bool_t fPlanned = kFALSE;
   Bool_t fFinite = kTRUE;
   Bool_t fReciprocal = kFALSE; // every span has an exact reciprocal
   std::vector<Int_t> fLow, fHigh;   // cells of each point, with an exact reciprocal
   std::vector<Double_t> fWeight;    // dx / span of each point, 0 when flat
   size_t fRunBegin = 0, fRunEnd = 0; // points that read consecutive cells
   Int_t fNbins = 0;
   Double_t fXmin = 0;
   Double_t fXmax = 0;
};

/// Values of one pixel, read from the eight maps.
struct Pixel {
   Double_t fValue[kNumMaps];
};

/// True when the pixel's fit is unusable: a value that is not finite, a
/// centroid outside the scan, or too small an amplitude, width or maximum.
Bool_t FailsCut(const Pixel &px, Double_t steps)
{
   const Double_t base = px.fValue[kBase], amp = px.fValue[kAmp], mu = px.fValue[kMu];
   const Double_t sigma = px.fValue[kSigma], max = px.fValue[kMax];
   if (!std::isfinite(base) || !std::isfinite(amp) || !std::isfinite(mu) || !std::isfinite(sigma) ||
       !std::isfinite(max))
      return kTRUE;
   return mu < 0 || mu > steps || amp * sigma < 1.0 || base == 0 || max < 1.0;
}

/// The cells of the eight maps, written directly in the pass over the
/// pixels. Each write counts as one SetBinContent would: the map's entry
/// count grows by one per write and its stored sums are dropped, so that
/// they are computed afresh from the contents.
class MapCells {
public:
   explicit MapCells(TH2D *const maps[kNumMaps]) : fMaps(maps)
   {
      for (Int_t i = 0; i < kNumMaps; ++i) {
         fCells[i] = maps[i]->GetArray();
         fWrites[i] = 0;
      }
   }

   /// Converts the pixel in cell bin to microradians, or clears the maps
   /// the cut clears when it fails; the curve statistics (angles not cleared
   /// by the cut) are converted in either case, so no map mixes scan steps
   /// with microradians.
   void ConvertPixel(Int_t bin, Double_t steps, Double_t angleScale, Double_t dmu)
   {
      Pixel px;
      for (Int_t i = 0; i < kNumMaps; ++i)
         px.fValue[i] = fCells[i][bin];
      const Bool_t cleared = FailsCut(px, steps);
      for (Int_t i = 0; i < kNumMaps; ++i) {
         const MapDescriptor &map = kMaps[i];
         if (cleared && map.fClearedByCut)
            Write(i, bin, 0);
         else if (map.fQuantity == kAngle)
            Write(i, bin, i == kMu ? px.fValue[i] * angleScale + dmu : px.fValue[i] * angleScale);
      }
   }

   /// Leaves each written map's entry count and sums as SetBinContent would.
   void Finish()
   {
      Double_t zero[TH1::kNstat] = {0};
      for (Int_t i = 0; i < kNumMaps; ++i) {
         if (fWrites[i] == 0)
            continue;
         fMaps[i]->SetEntries(fMaps[i]->GetEntries() + Double_t(fWrites[i]));
         fMaps[i]->PutStats(zero);
      }
   }

private:
   void Write(Int_t map, Int_t bin, Double_t value)
   {
      fCells[map][bin] = value;
      ++fWrites[map];
   }

   TH2D *const *fMaps;
   Double_t *fCells[kNumMaps];
   Long64_t fWrites[kNumMaps];
};

/// Gives every map the axes 0..xmax and 0..ymax, in millimetres.
void SetMillimetreAxes(TH2D *const maps[kNumMaps], Double_t xmax, Double_t ymax)
{
   for (Int_t i = 0; i < kNumMaps; ++i) {
      maps[i]->GetXaxis()->SetLimits(0, xmax);
      maps[i]->GetYaxis()->SetLimits(0, ymax);
   }
}

/// Sets the unit marker of every map as its number of contour levels.
void SetUnitMarkers(TH2D *const maps[kNumMaps])
{
   for (Int_t i = 0; i < kNumMaps; ++i)
      maps[i]->SetContour(UnitMarker(EMap(i)));
}

/// Abscissae at which the row's curves are sampled: the centres of the
/// whole-crystal curve minus the row shift in the curve's own units.
std::vector<Double_t> RowAbscissae(const std::vector<Double_t> &centres, Double_t shift)
{
   std::vector<Double_t> x(centres.size());
   for (size_t i = 0; i < centres.size(); ++i)
      x[i] = centres[i] - shift;
   return x;
}

/// Bin centres of a curve, bins 1 to nbins.
std::vector<Double_t> BinCentres(const TH1D &curve)
{
   std::vector<Double_t> centres(curve.GetNbinsX());
   for (Int_t it = 1; it <= curve.GetNbinsX(); ++it)
      centres[it - 1] = curve.GetXaxis()->GetBinCenter(it);
   return centres;
}

/// True when every value is finite.
Bool_t AllFinite(const std::vector<Double_t> &values)
{
   for (Double_t v : values)
      if (!std::isfinite(v)) return kFALSE;
   return kTRUE;
}

/// Writes the sums into the curve's bins, leaving its entry count as one
/// count per bin and summed pixel, as bin-by-bin accumulation would.
void StoreSums(TH1D &curve, const std::vector<Double_t> &sums, Long64_t pixels)
{
   if (pixels == 0)
      return;
   for (size_t i = 0; i < sums.size(); ++i)
      curve.SetBinContent(Int_t(i) + 1, sums[i]);
   curve.SetEntries(Double_t(sums.size()) * Double_t(pixels));
}

/// Replaces show by an empty "rcurve" with the binning of entry 0.
void StartWholeCrystalCurve(TTree *tree, TH1D *const &hist, TH1D *&show, const TString &title)
{
   delete show;
   show = 0;
   tree->GetEntry(0, 0);
   show = static_cast<TH1D *>(hist->Clone("hshow"));
   show->SetNameTitle("rcurve", title.Data());
   show->Reset("");
   TovalinState::Watch(show);
}

/// Pixel curves read and pixel curves left out of a sum.
struct SumCount {
   Long64_t fRead = 0;
   Long64_t fLeftOut = 0;
};

/// Reads every pixel's curve in walk order and sums it into rcurve, shifted
/// by its row's dispersion (on rows, a y axis of nbiny rows); a curve whose
/// counts are not all finite, or so large that the sum overflows, would make
/// the sum NaN or infinite, so it is left out. Such curves are rare: a row is summed without checks, and only
/// a row whose sums come out not finite is summed again, curve by curve.
/// After each read onPixel(bin, curve, dmu) is called with the pixel's cell
/// in a map of nbinx columns.
template <class OnPixel>
SumCount SumCurves(TTree *tree, TH1D *const &hist, TH1D &rcurve, const TAxis &rows, Int_t nbinx, Int_t nbiny,
                   Double_t slope, Double_t angleScale, OnPixel onPixel)
{
   // The row shift is in microradians; the curves' abscissa counts scan
   // steps in units of one bin width, so it is converted before sampling.
   const Double_t stepWidth = rcurve.GetXaxis()->GetBinWidth(1);
   const std::vector<Double_t> centres = BinCentres(rcurve);
   std::vector<Double_t> sums(centres.size(), 0.0), rowStart, one;
   CurveSampler sampler;
   Long64_t e = 0, summed = 0;
   const Long64_t pixels = Long64_t(nbinx) * nbiny;
   TovalinProgress::Report(0, pixels);
   for (Int_t iy = 1; iy <= nbiny; ++iy) {
      const Double_t dmu = TovalinMaps::RowDispersionShift(rows, nbiny, iy, slope);
      const Double_t shift = angleScale != 0 && std::isfinite(angleScale) ? dmu / angleScale * stepWidth : 0;
      sampler.SetAbscissae(RowAbscissae(centres, shift));
      rowStart = sums;
      for (Int_t ix = 1; ix <= nbinx; ++ix) {
         tree->GetEntry(e, 0);
         sampler.Accumulate(*hist, sums);
         onPixel(ix + (nbinx + 2) * iy, *hist, dmu);
         ++e;
      }
      summed += nbinx;
      if (iy < nbiny) TovalinProgress::Report(e, pixels);
      if (AllFinite(sums) || !AllFinite(rowStart)) continue;
      sums = rowStart;
      for (Long64_t re = e - nbinx; re < e; ++re) {
         tree->GetEntry(re, 0);
         one.assign(sums.size(), 0.0);
         sampler.Accumulate(*hist, one);
         for (size_t i = 0; i < sums.size(); ++i) one[i] += sums[i];
         if (AllFinite(one)) {
            sums.swap(one); // finite alone and finite in the sum
         } else {
            --summed;
         }
      }
   }
   StoreSums(rcurve, sums, summed);
   TovalinProgress::Report(pixels, pixels);
   SumCount count;
   count.fRead = e;
   count.fLeftOut = e - summed;
   return count;
}

/// One line for method when curves were left out of the sum.
void ReportLeftOut(const char *method, const SumCount &count)
{
   if (count.fLeftOut > 0)
      TovalinReport::ReportWarning(method, "%lld of %lld pixel curves have counts that are not finite or overflow the sum, left out of rcurve",
                                   (long long)count.fLeftOut, (long long)count.fRead);
}

/// Title of the whole-crystal curve of a sample and scan.
TString WholeCrystalTitle(const TString &prefix, Int_t seq)
{
   return TString::Format("whole crystal rocking curve of sample %s scan %d", prefix.Data(), seq);
}

} // namespace

namespace TovalinMaps {

void RememberResultGrid(const TH2D *map, const TTree *tree, Double_t mmPerPixelX, Double_t mmPerPixelY)
{
   if (!map || !tree || Long64_t(map->GetNbinsX()) * map->GetNbinsY() != tree->GetEntries())
      return;
   TovalinState::Grid grid;
   grid.fNbinsX = map->GetNbinsX();
   grid.fNbinsY = map->GetNbinsY();
   const Double_t own[4] = {map->GetXaxis()->GetXmin(), map->GetXaxis()->GetXmax(), map->GetYaxis()->GetXmin(),
                            map->GetYaxis()->GetXmax()};
   const Bool_t raw = IsInPixelUnits(map);
   Double_t *same = raw ? grid.fRaw : grid.fNormalized;
   Double_t *other = raw ? grid.fNormalized : grid.fRaw;
   for (Int_t i = 0; i < 4; ++i)
      same[i] = own[i];
   if (raw) {
      other[1] = grid.fNbinsX * mmPerPixelX;
      other[3] = grid.fNbinsY * mmPerPixelY;
   } else {
      other[1] = grid.fNbinsX;
      other[3] = grid.fNbinsY;
   }
   TovalinState::RememberGrid(grid);
}

Bool_t RebuildWholeCrystalCurve(const char *method, TTree *tree, TH1D *const &hist, TH1D *&show,
                                const TString &prefix, Int_t seq, Double_t slope, Double_t angleScale)
{
   const TovalinState::Grid *grid = TovalinState::ResultGrid();
   if (!grid || !(grid->fNormalized[3] > grid->fNormalized[2])) {
      TovalinReport::ReportError(method, "no rcurve found and no result maps in millimetres to rebuild it from");
      return kFALSE;
   }
   if (angleScale == 0 || !std::isfinite(angleScale)) {
      TovalinReport::ReportError(method, "no rcurve found and no angle scale to rebuild it with");
      return kFALSE;
   }
   StartWholeCrystalCurve(tree, hist, show, WholeCrystalTitle(prefix, seq));
   const TAxis rows(grid->fNbinsY, grid->fNormalized[2], grid->fNormalized[3]);
   ReportLeftOut(method, SumCurves(tree, hist, *show, rows, grid->fNbinsX, grid->fNbinsY, slope, angleScale,
                                   [](Int_t, const TH1D &, Double_t) {}));
   return kTRUE;
}

} // namespace TovalinMaps

/// Rescales the eight result maps to physical units and builds "rcurve".
/// Any map passed as null is looked up by its name.
Int_t tovalin::Normalize(TH2D *hbase, TH2D *hamp, TH2D *hmu, TH2D *hsigma, TH2D *hmean, TH2D *hrms, TH2D *hmax,
                         TH2D *hpeak)
{
   std::cout << "Normalizing..." << std::flush;
   TH2D *maps[kNumMaps] = {hbase, hamp, hmu, hsigma, hmean, hrms, hmax, hpeak};
   if (!ResolveMaps(maps) || !CheckInputs(maps, fTree, fHist))
      return 1;
   // Without an angle scale every converted angle of raw maps would be 0 and
   // the raw values lost, so nothing is touched; maps already normalized need
   // no conversion, and "rcurve" is summed without the rows' shifts, which
   // cannot be told in scan steps.
   const Double_t angleScale = GetMicroradPerStep();
   const Bool_t haveScale = angleScale != 0 && std::isfinite(angleScale);
   if (!haveScale && TovalinMaps::IsInPixelUnits(maps[kBase])) {
      TovalinReport::ReportError(kMethod, "no angle scale for scan %d from %s", fSeq, fElogfile.Data());
      return 1;
   }

   StartWholeCrystalCurve(fTree, fHist, fShow, WholeCrystalTitle(fPrefix, fSeq));

   const Double_t distanceScale = GetMicronsPerPixel() / 1000;
   const Double_t uvratio = GetPixelAspectRatio();
   const Int_t nbinx = maps[kBase]->GetNbinsX();
   const Int_t nbiny = maps[kBase]->GetNbinsY();
   TovalinMaps::RememberResultGrid(maps[kBase], fTree, distanceScale, distanceScale * uvratio);
   const Bool_t rescaleNeeded = TovalinMaps::IsInPixelUnits(maps[kBase]);
   if (rescaleNeeded)
      SetMillimetreAxes(maps, nbinx * distanceScale, (nbiny * distanceScale) * uvratio);
   const Double_t dispersionSlope = GetDispersionSlope();

   MapCells cells(maps);
   const SumCount count = SumCurves(fTree, fHist, *fShow, *maps[kMu]->GetYaxis(), nbinx, nbiny, dispersionSlope,
                                    angleScale, [&](Int_t bin, const TH1D &curve, Double_t dmu) {
                                       if (rescaleNeeded)
                                          cells.ConvertPixel(bin, curve.GetNbinsX() - 1, angleScale, dmu);
                                    });
   cells.Finish();

   SetUnitMarkers(maps);
   std::cout << "done" << std::endl;
   if (!haveScale)
      TovalinReport::ReportWarning(kMethod, "no angle scale for scan %d from %s: rcurve summed without the rows' "
                                            "dispersion shifts", fSeq, fElogfile.Data());
   ReportLeftOut(kMethod, count);
   return 0;
}
