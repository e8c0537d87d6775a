// tovalin: inspector of rocking-curve topography scans.
// Opens a per-pixel rocking-curve file, normalizes the eight fit-result maps,
// draws them, slices and crops them, and picks pixels interactively.
#ifndef TOVALIN_H
#define TOVALIN_H

#include "TString.h"

class TCanvas;
class TFile;
class TTree;
class TH1D;
class TH2D;

class tovalin {
protected:
   TString fPrefix;   // sample name prefix, for titles
   Int_t fSeq;        // scan sequence number
   TString fRootfile; // path of the per-pixel curve file
   TString fElogfile; // path of the scan log

   static Double_t fAngleScaleFactor;    // microradians per scan step; 0 = not yet read
   static Double_t fDistanceScaleFactor; // microns per pixel
   static Double_t fPixelAspectRatio;    // pixel height (v) over width (u)
   static Double_t fDispersionSlope;     // centroid shift per unit of y
   static TCanvas *fCanvas2;             // image canvas "c2"
   static TCanvas *fCanvas1;             // single-curve canvas "c1"
   static TFile *fFile;                  // open per-pixel curve file
   static TTree *fTree;                  // its tree "rctree"
   static TH1D *fHist;                   // branch buffer of "rchist"
   static TH1D *fShow;                   // histogram on the single-curve canvas

public:
   tovalin(const char *prefix, Int_t seq, const char *rootfile, const char *elogfile);
   ~tovalin();
   Int_t Draw(TH2D *rcimage);
   Int_t PickOn(TH2D *rcimage);
   Int_t Normalize(TH2D *hbase = 0, TH2D *hamp = 0, TH2D *hmu = 0, TH2D *hsigma = 0, TH2D *hmean = 0,
                   TH2D *hrms = 0, TH2D *hmax = 0, TH2D *hpeak = 0);
   TH2D *Crop(TH2D *rcimage, int *ixmin, int *ixmax, int *iymin, int *iymax);
   Int_t RemoveDispersion(TH2D *hmu, Double_t dthetady = 0);
   Double_t GetMicronsPerPixel();
   Double_t GetPixelAspectRatio();
   Double_t GetMicroradPerStep();
   Double_t GetDispersionSlope();
   static void PointFit(TH1D *rchist);
   static void PointPicker();
   Int_t SliceX(TH2D *rcimage, Int_t ix);
   Int_t SliceY(TH2D *rcimage, Int_t iy);
};

#endif
