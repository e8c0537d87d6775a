// mendrak: fitter of rocking curves.
// Fits a Gaussian peak on a flat baseline, "rcshape":
//   base + amp * exp(-0.5 * ((x - mu) / sigma)^2),
// to one curve (FitRC, which leaves the fitted function in the histogram's
// list of functions) or to every pixel curve of a scan's tree (FitMaps, which
// fills the eight result maps).
#ifndef MENDRAK_H
#define MENDRAK_H

#include "RtypesCore.h"
#include "TFitResultPtr.h"
#include "TovalinMaps.h"

#include <functional>
#include <vector>

class TH1D;
class TH2D;
class TTree;

class mendrak {
public:
   /// The outcome of one curve's fit, in the units of its x positions.
   struct Result {
      Double_t fPar[4] = {0, 0, 0, 0}; // base, amp, mu, sigma (sigma > 0)
      Double_t fErr[4] = {0, 0, 0, 0}; // parameter errors, 0 for a parameter not fitted
      Double_t fChi2 = 0;
      Int_t fNdf = 0;
      Int_t fPoints = 0;  // bins that entered the chi-square (finite, non-zero error)
      Int_t fStatus = -1; // 0 converged; -1 nothing to fit; 4 failed
      Bool_t fPeak = kFALSE; // a significant peak was found and fitted; otherwise amp is 0
   };

   /// A curve measured without a model, in the units of its x positions:
   /// the baseline is the 0.1 quantile of the finite contents (as the fit's
   /// start), the half maximum halfway between it and the largest content.
   struct Shape {
      Double_t fFwhm = 0;         // between the outermost half-maximum crossings, linearly interpolated
      Double_t fMidpoint = 0;     // halfway between those crossings
      Double_t fCentreOfMass = 0; // Σ x·w / Σ w, w the content above the baseline
      Bool_t fWidth = kFALSE;     // both crossings lie inside the curve: fFwhm and fMidpoint hold
      Bool_t fMass = kFALSE;      // some content stands above the baseline: fCentreOfMass holds
   };

   /// Receives the progress of FitMaps on the calling thread: curves done and total.
   using Progress = std::function<void(Long64_t done, Long64_t total)>;

   /// A fitter; tree (may be null for single fits) holds the curves FitMaps fits.
   explicit mendrak(TTree *tree);
   ~mendrak();

   /// Fits one curve in its own x units and, for a fitted peak, leaves
   /// "rcshape" (parameters, errors, chi-square, NDF) in its list of
   /// functions, marked not to be drawn; returns the status (0 a fitted
   /// peak, 1 no peak or too few points, 4 not converged, -1 nothing to fit).
   TFitResultPtr FitRC(TH1D *rchist);

   /// Fits every curve of the tree into the eight maps (indexed by
   /// TovalinMaps::EMap, nx × ny pixels) with threads threads (0: every
   /// core), and, when shapeMaps is given, measures each curve into the three
   /// model-free maps of NewShapeMaps; 0 on success, 1 with one error line
   /// and the maps untouched.
   Int_t FitMaps(TH2D *const maps[TovalinMaps::kNumMaps], Int_t threads = 0, const Progress &progress = Progress(),
                 TH2D *const shapeMaps[] = nullptr);

   /// Measures n bins (positions in increasing order, contents; non-finite
   /// contents are left out) without a model.
   static Shape MeasureShape(Int_t n, const Double_t *x, const Double_t *y);
   /// Fits n bins given as arrays (positions, contents, errors).
   static Result FitArrays(Int_t n, const Double_t *x, const Double_t *y, const Double_t *err);
   /// Eight empty maps in raw units, detached; the caller owns them.
   static std::vector<TH2D *> NewMaps(Int_t nx, Int_t ny);
   /// The model-free maps "hfwhm" (FWHM, 0 without both crossings), "hmid"
   /// (midpoint of the crossings, -1 without) and "hcom" (centre of mass, 0
   /// without content above the baseline), in hmu's raw units, detached.
   static std::vector<TH2D *> NewShapeMaps(Int_t nx, Int_t ny);
   static Int_t NumberOfCores();

   class Solver;

private:
   TTree *fTree; // the scan's curves for FitMaps; null for single fits

   mendrak(const mendrak &) = delete;
   mendrak &operator=(const mendrak &) = delete;
};

#endif
