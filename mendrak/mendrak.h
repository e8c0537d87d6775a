// mendrak: fitter of single rocking curves.
// Fits a Gaussian peak on a flat baseline and leaves the fitted function
// "rcshape" in the histogram's list of functions.
#ifndef MENDRAK_H
#define MENDRAK_H

#include "TFitResultPtr.h"

#include <memory>

class TF1;
class TH1D;
class TTree;

class mendrak {
public:
   explicit mendrak(TTree *tree);
   ~mendrak();
   TFitResultPtr FitRC(TH1D *rchist);

private:
   struct StartValues;

   TTree *fTree;              // not used for single-histogram fits
   std::unique_ptr<TF1> fShape; // working copy of "rcshape"; the histogram keeps its own

   mendrak(const mendrak &) = delete;
   mendrak &operator=(const mendrak &) = delete;
};

#endif
