// The class-wide state of the inspector, shared by every object and by the
// static methods; each member starts at 0 or null when the library loads.
#include "tovalin.h"

Double_t tovalin::fAngleScaleFactor = 0;
Double_t tovalin::fDistanceScaleFactor = 0;
Double_t tovalin::fPixelAspectRatio = 0;
Double_t tovalin::fDispersionSlope = 0;
TCanvas *tovalin::fCanvas2 = 0;
TCanvas *tovalin::fCanvas1 = 0;
TFile *tovalin::fFile = 0;
TTree *tovalin::fTree = 0;
TH1D *tovalin::fHist = 0;
TH1D *tovalin::fShow = 0;
