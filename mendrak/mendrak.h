// mendrak: fitter of single rocking curves.
// Fits a Gaussian peak on a flat baseline and leaves the fitted function
// "rcshape" in the histogram's list of functions.
#ifndef MENDRAK_H
#define MENDRAK_H

#include "TFitResultPtr.h"

class TH1D;
class TTree;

class mendrak {
public:
   explicit mendrak(TTree *tree);
   ~mendrak();
   TFitResultPtr FitRC(TH1D *rchist);

private:
   TTree *fTree; // not used for single-histogram fits
};

#endif
