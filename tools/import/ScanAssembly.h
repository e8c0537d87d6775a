// From frames to a scan: the part of the image kept, its binning and
// orientation on the map grid, and the frames sorted by angle with a
// uniform step.
#ifndef TOVALIN_IMPORT_SCANASSEMBLY_H
#define TOVALIN_IMPORT_SCANASSEMBLY_H

#include "FrameStore.h"
#include "ImportFrames.h"

#include <memory>

namespace TovalinImport {

/// Which pixels of an image become map pixels, and where they go. The
/// default keeps the whole image, unbinned, as image viewers show it: image
/// columns along the map's x, the first image row at the top (the last y
/// bin), so map pixel (ix, iy) of ny rows is image pixel (column ix − 1,
/// row ny − iy).
struct Geometry {
   Int_t fX0 = 0, fY0 = 0;          // first column and row of the region (image pixels from 0)
   Int_t fWidth = 0, fHeight = 0;   // region size; 0 runs to the image's edge
   Int_t fBin = 1;                  // fBin × fBin image pixels summed into one map pixel
   bool fXAlongRows = false;        // true: image rows run along the map's x
   bool fYFromLast = true;          // y bin 1 is the last image row (or column): the image as viewers show it

   /// Map grid (nx, ny) of an image of rows × cols; false with err when the
   /// region does not fit or leaves no whole bin.
   bool MapSize(const std::string &source, Int_t rows, Int_t cols, Int_t &nx, Int_t &ny, std::string &err) const;
   /// Replaces the frame's pixels by the map's, in the walk order (row iy
   /// outer, ix inner); fRows and fCols become ny and nx.
   bool Apply(Frame &frame, std::string &err) const;
};

/// A scan ready to be written: nx × ny pixels, one frame per angle in
/// rising order, the angles evenly spaced.
struct Scan {
   Int_t fNx = 0, fNy = 0;
   Double_t fStart = 0;            // first angle, degrees
   Double_t fStep = 0;             // angle step, degrees
   std::vector<Frame> fFrames;     // pixels in map order (Geometry::Apply)
   Double_t fPixelU = 0, fPixelV = 0; // map pixel along x and y in µm (binning included); 0: unknown
   std::string fPixelSource;       // where the pixel size came from
   Int_t fMasked = 0;              // map pixels whose curves were emptied (mask file, flat, hot)
   Int_t fHot = 0;                 // of them, those found hot
   std::vector<unsigned char> fMask; // map pixels (walk order) whose counts read as 0; empty: none
   std::shared_ptr<const FrameStore> fStore; // pixels of the frames with a slot

   Int_t Steps() const { return (Int_t)fFrames.size(); }
   /// Count of map pixel (ix, iy), both from 1, in frame k, from 0 (a frame held in memory).
   Double_t At(Int_t k, Int_t ix, Int_t iy) const
   {
      const size_t i = (size_t)(iy - 1) * fNx + (ix - 1);
      return Masked(i) ? 0 : fFrames[k].fPixels[i];
   }
   bool Masked(size_t i) const { return i < fMask.size() && fMask[i]; }
   /// Map pixels first .. first + count − 1 in walk order (entry numbers) of
   /// frame k into out, masked pixels 0, from memory or the store; false with err set.
   bool ReadPixels(Int_t k, size_t first, size_t count, Double_t *out, std::string &err) const;
};

/// Default relative tolerance on the angle step.
const Double_t kStepTolerance = 0.01;

/// Sorts the frames by angle and checks that they have one size, that there
/// are at least two, and that every step is the median step within
/// tolerance (a fraction of it); fills fStart, fStep (the mean step), fNx,
/// fNy. False with err naming the first frame that breaks a rule.
bool AssembleScan(std::vector<Frame> frames, Double_t tolerance, Scan &scan, std::string &err);

} // namespace TovalinImport

#endif
