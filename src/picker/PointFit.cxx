// Fit of one rocking curve with the fitter mendrak; the fitted shape
// "rcshape" is made visible so that it is drawn with the curve.
#include "tovalin.h"

#include "mendrak.h"

#include "TF1.h"
#include "TFitResultPtr.h"
#include "TH1.h"

/// Fits only a curve whose entry count, recomputed from its bins, is above 0.
void tovalin::PointFit(TH1D *rchist)
{
   if (!rchist) return;
   rchist->ResetStats();
   if (!(rchist->GetEntries() > 0)) return;
   mendrak fitter(nullptr);
   const TFitResultPtr result = fitter.FitRC(rchist);
   if (TF1 *shape = rchist->GetFunction("rcshape")) shape->ResetBit(TF1::kNotDraw);
}
