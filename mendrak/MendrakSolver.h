// The fit state of mendrak, shared by the single and the batch fit.
#ifndef MENDRAK_SOLVER_H
#define MENDRAK_SOLVER_H

#include "mendrak.h"

#include <gsl/gsl_multifit_nlinear.h>

#include <vector>

/// The state of one fit, kept for the next: the solver's workspace (sized
/// by the number of bins), the rows of the chi-square and scratch space.
/// One per thread.
class mendrak::Solver {
public:
   Solver() = default;
   ~Solver();
   Solver(const Solver &) = delete;
   Solver &operator=(const Solver &) = delete;

   void Fit(Int_t n, const Double_t *x, const Double_t *y, const Double_t *err, Double_t binwidth, Double_t range,
            Result &r);

private:
   gsl_multifit_nlinear_workspace *fWork = 0;   // Cholesky solver of the normal equations
   gsl_multifit_nlinear_workspace *fWorkQR = 0; // QR solver, for when Cholesky fails
   size_t fRows = 0, fRowsQR = 0;
   gsl_matrix *fCov = 0;
   std::vector<Double_t> fX, fY, fW; // finite bins: position, content, 1 / error (0: left out)
   std::vector<Double_t> fScratch;
   std::vector<Double_t> fGauss; // Gaussian factor per row at (fGaussMu, fGaussSigma)
   Double_t fGaussMu = 0, fGaussSigma = 0;
   Int_t fPoints = 0;

   struct Start {
      Double_t fBase, fAmp, fMu, fSigma;
   };
   Start StartValues(Double_t binwidth, Double_t range);
   Bool_t Significant();
   void FitLevel(const Start &s, Result &r);
   void FitLinear(const Start &s, Result &r);
   void FitPeak(const Start &s, Double_t range, Result &r);
   Bool_t NormalEquations(const Double_t *p, Double_t &chi2, Double_t *a, Double_t *g) const;
   Int_t RunMarquardt(const Start &s, Result &r);
   Int_t RunSolver(gsl_multifit_nlinear_workspace *&work, size_t &rows, const gsl_multifit_nlinear_trs *trs,
                   const gsl_multifit_nlinear_solver *solver, const Start &s, Result &r);
   Double_t Chi2(const Double_t *p) const;
   void Gaussians(Double_t mu, Double_t sigma);

   static int Residuals(const gsl_vector *p, void *data, gsl_vector *f);
   static int Jacobian(const gsl_vector *p, void *data, gsl_matrix *J);
};

#endif
