// Region, binning, orientation, and the angle order of the frames.
#include "ScanAssembly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TovalinImport {

namespace {

/// Where a frame came from, for messages: the file, and the frame within a stack.
std::string Where(const Frame &f)
{
   return f.fIndex ? f.fSource + " (frame " + std::to_string(f.fIndex) + ")" : f.fSource;
}

/// An angle as text for messages.
std::string Degrees(Double_t a)
{
   char text[40];
   std::snprintf(text, sizeof(text), "%.10g", a);
   return text;
}

} // namespace

/// Size of the region after binning, in map axes.
bool Geometry::MapSize(const std::string &source, Int_t rows, Int_t cols, Int_t &nx, Int_t &ny,
                       std::string &err) const
{
   Long64_t w = fWidth ? fWidth : (Long64_t)cols - fX0, h = fHeight ? fHeight : (Long64_t)rows - fY0;
   if (fBin < 1 || fX0 < 0 || fY0 < 0 || fWidth < 0 || fHeight < 0 || w < 1 || h < 1 || fX0 + w > cols ||
       fY0 + h > rows) {
      err = source + ": region " + std::to_string(fX0) + " " + std::to_string(fY0) + " " + std::to_string(w) + " " +
            std::to_string(h) + " (x y width height) does not fit the image of " + std::to_string(cols) + " x " +
            std::to_string(rows) + " pixels";
      return false;
   }
   Long64_t bx = w / fBin, by = h / fBin;
   if (bx < 1 || by < 1) {
      err = source + ": region of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is smaller than one " +
            std::to_string(fBin) + " x " + std::to_string(fBin) + " bin";
      return false;
   }
   nx = (Int_t)(fXAlongRows ? by : bx);
   ny = (Int_t)(fXAlongRows ? bx : by);
   return true;
}

/// Crops, sums bins (a partial bin at the far edge is dropped), and lays the bins on the map grid.
bool Geometry::Apply(Frame &frame, std::string &err) const
{
   Int_t nx = 0, ny = 0;
   if (!MapSize(Where(frame), frame.fRows, frame.fCols, nx, ny, err)) return false;
   const Int_t bc = fXAlongRows ? ny : nx, br = fXAlongRows ? nx : ny; // binned columns and rows
   std::vector<Double_t> binned = TakeBuffer((size_t)bc * br);
   std::fill(binned.begin(), binned.end(), 0);
   for (Int_t r = 0; r < br * fBin; ++r) {
      const Double_t *row = frame.fPixels.data() + (size_t)(fY0 + r) * frame.fCols + fX0;
      Double_t *out = binned.data() + (size_t)(r / fBin) * bc;
      for (Int_t c = 0; c < bc * fBin; ++c) out[c / fBin] += row[c];
   }
   std::vector<Double_t> map = TakeBuffer((size_t)nx * ny);
   for (Int_t iy = 0; iy < ny; ++iy) {
      const Int_t y = fYFromLast ? ny - 1 - iy : iy;
      for (Int_t ix = 0; ix < nx; ++ix)
         map[(size_t)iy * nx + ix] = fXAlongRows ? binned[(size_t)ix * bc + y] : binned[(size_t)y * bc + ix];
   }
   frame.fPixels.swap(map);
   ReturnBuffer(map); // the image's pixels
   ReturnBuffer(binned);
   frame.fRows = ny;
   frame.fCols = nx;
   return true;
}

bool Scan::ReadPixels(Int_t k, size_t first, size_t count, Double_t *out, std::string &err) const
{
   const Frame &f = fFrames[k];
   if (f.fSlot >= 0) {
      if (!fStore || !fStore->Get(f.fSlot, first, count, out, err)) {
         if (!fStore) err = "the frames' store is missing";
         return false;
      }
   } else {
      std::copy(f.fPixels.begin() + first, f.fPixels.begin() + first + count, out);
   }
   if (!fMask.empty())
      for (size_t i = 0; i < count; ++i)
         if (fMask[first + i]) out[i] = 0;
   return true;
}

/// Stable sort by angle, then the size, count and step checks.
bool AssembleScan(std::vector<Frame> frames, Double_t tolerance, Scan &scan, std::string &err)
{
   if (frames.size() < 2) {
      err = std::string(frames.empty() ? "no frames" : Where(frames[0]) + ": only one frame") +
            "; a scan needs at least two angles";
      return false;
   }
   for (const Frame &f : frames)
      if (f.fRows != frames[0].fRows || f.fCols != frames[0].fCols) {
         err = Where(f) + ": image of " + std::to_string(f.fCols) + " x " + std::to_string(f.fRows) +
               " map pixels, but " + Where(frames[0]) + " gives " + std::to_string(frames[0].fCols) + " x " +
               std::to_string(frames[0].fRows);
         return false;
      }
   std::stable_sort(frames.begin(), frames.end(), [](const Frame &a, const Frame &b) { return a.fAngle < b.fAngle; });
   // Each step is compared with the median step, so that the message names
   // the odd one out; the scan's step is the mean, (last − first) / (n − 1).
   const size_t n = frames.size();
   std::vector<Double_t> steps;
   for (size_t k = 1; k < n; ++k) steps.push_back(frames[k].fAngle - frames[k - 1].fAngle);
   std::vector<Double_t> sorted = steps;
   std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
   const Double_t median = sorted[sorted.size() / 2];
   for (size_t k = 1; k < n; ++k) {
      const Double_t d = steps[k - 1];
      if (!(median > 0) && !(d > 0)) {
         err = Where(frames[k]) + ": the angle " + Degrees(frames[k].fAngle) + " deg of " + Where(frames[k - 1]) +
               " again";
         return false;
      }
      if (!(std::fabs(d - median) <= tolerance * median)) {
         err = Where(frames[k]) + ": non-uniform angle step: " + Degrees(frames[k].fAngle) + " deg is " + Degrees(d) +
               " deg after " + Where(frames[k - 1]) + ", the scan's step is " + Degrees(median) + " deg";
         return false;
      }
   }
   const Double_t step = (frames[n - 1].fAngle - frames[0].fAngle) / (n - 1);
   scan.fNx = frames[0].fCols;
   scan.fNy = frames[0].fRows;
   scan.fStart = frames[0].fAngle;
   scan.fStep = step;
   scan.fFrames = std::move(frames);
   return true;
}

} // namespace TovalinImport
