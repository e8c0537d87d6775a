// Detector corrections of an import: a dark image subtracted from every
// frame, a flat field divided out (normalised to its mean), and a mask of
// dead or hot pixels, given as a file or found as pixels whose summed counts
// stand out from their 3 × 3 neighbourhood. Masked map pixels get empty
// curves, which the fit leaves out.
#ifndef TOVALIN_IMPORT_CORRECTIONS_H
#define TOVALIN_IMPORT_CORRECTIONS_H

#include "ScanAssembly.h"

#include <functional>

namespace TovalinImport {

/// Reads every frame of a file, in any image format the importer reads.
using ImageSource = std::function<bool(const std::string &file, std::vector<Frame> &frames, std::string &err)>;

struct CorrectionOptions {
   std::string fDark, fFlat, fMask; // image files; empty: none
   Double_t fHotSigma = 0;          // robust deviations; 0: no search
};

class Corrections {
public:
   /// Reads the dark (a series averaged), flat and mask images; false with err set.
   bool Load(const CorrectionOptions &o, const ImageSource &source, std::string &err);
   /// Whether any correction image was read.
   bool Any() const { return !fSource.empty(); }
   /// Subtracts the dark and divides by the normalised flat, on the raw image;
   /// false with err when the frame's size is not the correction's.
   bool Apply(Frame &frame, std::string &err) const;
   /// The mask file (and the flat's unusable pixels) on the map grid of the
   /// geometry: a map pixel is masked when any of its image pixels is.
   bool MapMask(const Geometry &geometry, Int_t nx, Int_t ny, std::vector<unsigned char> &mask, std::string &err) const;

private:
   Int_t fRows = 0, fCols = 0;       // image size of the corrections
   std::string fSource;              // first correction file, for messages
   std::vector<Double_t> fDark;      // per image pixel
   std::vector<Double_t> fFlatScale; // 1 / (flat / mean flat); 0 where the flat is not positive
   std::vector<Double_t> fMask;      // 1 where masked (the file's and the flat's)

   bool Take(const std::string &file, const std::vector<Frame> &frames, std::vector<Double_t> &average, std::string &err);
};

/// Map pixels whose counts summed over the scan exceed every one of their
/// 3 × 3 neighbours (masked ones left out) by more than sigma robust
/// deviations: 1.4826 times the neighbours' median absolute deviation, at
/// least the Poisson deviation √ of the highest neighbour's sum. Against the
/// highest neighbour rather than the median, so that the pixels along a
/// crystal's sharp edge, brighter than the background beside them, are not
/// taken for hot ones (two hot pixels side by side are then not found: mask
/// them with a file). Marks them in mask; their number.
Int_t FindHotPixels(const Scan &scan, Double_t sigma, std::vector<unsigned char> &mask);
/// The same search on the counts of each map pixel summed over the scan (SumCounts).
Int_t FindHotPixels(const std::vector<Double_t> &sums, Int_t nx, Int_t ny, Double_t sigma,
                    std::vector<unsigned char> &mask);

/// The counts of each map pixel summed over the frames in scan order; false with err set.
bool SumCounts(const Scan &scan, std::vector<Double_t> &sums, std::string &err);

/// Empties the curves of the masked map pixels (every frame's count reads as 0).
void ApplyMask(Scan &scan, const std::vector<unsigned char> &mask);

} // namespace TovalinImport

#endif
