// Dark, flat, mask and hot pixels.
#include "Corrections.h"

#include <algorithm>
#include <cmath>

namespace TovalinImport {

namespace {

/// "W x H".
std::string SizeText(Int_t cols, Int_t rows)
{
   return std::to_string(cols) + " x " + std::to_string(rows);
}

/// The median of values (reordered).
Double_t Median(std::vector<Double_t> &values)
{
   const size_t half = values.size() / 2;
   std::nth_element(values.begin(), values.begin() + half, values.end());
   const Double_t upper = values[half];
   if (values.size() % 2) return upper;
   return (*std::max_element(values.begin(), values.begin() + half) + upper) / 2;
}

} // namespace

/// The average of a file's frames, which must all have the corrections' size.
bool Corrections::Take(const std::string &file, const std::vector<Frame> &frames, std::vector<Double_t> &average,
                       std::string &err)
{
   if (frames.empty()) return err = file + ": holds no image", false;
   if (fSource.empty()) {
      fSource = file;
      fRows = frames[0].fRows;
      fCols = frames[0].fCols;
   }
   average.assign((size_t)fRows * fCols, 0);
   for (const Frame &f : frames) {
      if (f.fRows != fRows || f.fCols != fCols)
         return err = file + ": image of " + SizeText(f.fCols, f.fRows) + " pixels, but " + fSource + " has " +
                      SizeText(fCols, fRows),
                false;
      for (size_t i = 0; i < average.size(); ++i) average[i] += f.fPixels[i];
   }
   for (Double_t &v : average) v /= frames.size();
   for (Double_t v : average)
      if (!std::isfinite(v)) return err = file + ": holds a value that is not a finite number", false;
   return true;
}

bool Corrections::Load(const CorrectionOptions &o, const ImageSource &source, std::string &err)
{
   std::vector<Frame> frames;
   if (!o.fDark.empty() && !(source(o.fDark, frames, err) && Take(o.fDark, frames, fDark, err))) return false;
   if (!o.fMask.empty()) {
      frames.clear();
      if (!(source(o.fMask, frames, err) && Take(o.fMask, frames, fMask, err))) return false;
      for (Double_t &m : fMask) m = m != 0 ? 1 : 0;
   }
   if (!o.fFlat.empty()) {
      std::vector<Double_t> flat;
      frames.clear();
      if (!(source(o.fFlat, frames, err) && Take(o.fFlat, frames, flat, err))) return false;
      Double_t sum = 0;
      Long64_t positive = 0;
      for (Double_t v : flat)
         if (v > 0) sum += v, ++positive;
      if (positive == 0) return err = o.fFlat + ": the flat field has no pixel above 0", false;
      const Double_t mean = sum / positive;
      if (fMask.empty()) fMask.assign(flat.size(), 0);
      fFlatScale.resize(flat.size());
      for (size_t i = 0; i < flat.size(); ++i) {
         fFlatScale[i] = flat[i] > 0 ? mean / flat[i] : 0;
         if (!(flat[i] > 0)) fMask[i] = 1; // nothing to divide by: the pixel is dead
      }
   }
   return true;
}

bool Corrections::Apply(Frame &frame, std::string &err) const
{
   if (!Any()) return true;
   if (frame.fRows != fRows || frame.fCols != fCols)
      return err = frame.fSource + ": image of " + SizeText(frame.fCols, frame.fRows) + " pixels, but " + fSource +
                   " has " + SizeText(fCols, fRows),
             false;
   for (size_t i = 0; i < frame.fPixels.size(); ++i) {
      Double_t v = frame.fPixels[i];
      if (!fDark.empty()) v -= fDark[i];
      if (!fFlatScale.empty()) v *= fFlatScale[i];
      frame.fPixels[i] = v;
   }
   return true;
}

bool Corrections::MapMask(const Geometry &geometry, Int_t nx, Int_t ny, std::vector<unsigned char> &mask,
                          std::string &err) const
{
   mask.assign((size_t)nx * ny, 0);
   if (fMask.empty()) return true;
   Frame f;
   f.fSource = fSource;
   f.fRows = fRows;
   f.fCols = fCols;
   f.fPixels = fMask;
   if (!geometry.Apply(f, err)) return false;
   for (size_t i = 0; i < mask.size() && i < f.fPixels.size(); ++i) mask[i] = f.fPixels[i] > 0;
   return true;
}

bool SumCounts(const Scan &scan, std::vector<Double_t> &sums, std::string &err)
{
   sums.assign((size_t)scan.fNx * scan.fNy, 0);
   std::vector<Double_t> frame(sums.size());
   for (Int_t k = 0; k < scan.Steps(); ++k) {
      if (!scan.ReadPixels(k, 0, frame.size(), frame.data(), err)) return false;
      for (size_t i = 0; i < sums.size(); ++i) sums[i] += frame[i];
   }
   return true;
}

Int_t FindHotPixels(const Scan &scan, Double_t sigma, std::vector<unsigned char> &mask)
{
   std::vector<Double_t> sums;
   std::string err;
   return SumCounts(scan, sums, err) ? FindHotPixels(sums, scan.fNx, scan.fNy, sigma, mask) : 0;
}

Int_t FindHotPixels(const std::vector<Double_t> &sums, Int_t nx, Int_t ny, Double_t sigma,
                    std::vector<unsigned char> &mask)
{
   mask.resize((size_t)nx * ny, 0);
   Int_t found = 0;
   std::vector<unsigned char> hot(mask.size(), 0);
   std::vector<Double_t> around, deviations;
   for (Int_t iy = 0; iy < ny; ++iy)
      for (Int_t ix = 0; ix < nx; ++ix) {
         const size_t i = (size_t)iy * nx + ix;
         if (mask[i]) continue;
         around.clear();
         for (Int_t dy = -1; dy <= 1; ++dy)
            for (Int_t dx = -1; dx <= 1; ++dx) {
               const Int_t x = ix + dx, y = iy + dy;
               if ((dx || dy) && x >= 0 && y >= 0 && x < nx && y < ny && !mask[(size_t)y * nx + x])
                  around.push_back(sums[(size_t)y * nx + x]);
            }
         if (around.size() < 3) continue; // too few neighbours to tell
         const Double_t highest = *std::max_element(around.begin(), around.end());
         const Double_t median = Median(around);
         deviations.clear();
         for (Double_t v : around) deviations.push_back(std::fabs(v - median));
         const Double_t spread = std::max(1.4826 * Median(deviations), std::sqrt(std::max(highest, 1.0)));
         if (sums[i] - highest > sigma * spread) hot[i] = 1, ++found;
      }
   for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] || hot[i];
   return found;
}

void ApplyMask(Scan &scan, const std::vector<unsigned char> &mask)
{
   if (std::find(mask.begin(), mask.end(), 1) != mask.end()) scan.fMask = mask;
}

} // namespace TovalinImport
