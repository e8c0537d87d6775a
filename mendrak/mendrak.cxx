// mendrak: the rocking-curve fit. A Gaussian on a flat baseline,
//   base + amp * exp(-0.5 * ((x - mu) / sigma)^2),
// started from values read off the curve itself and fitted by chi-square
// (errors from the bins, empty bins left out) with GSL's trust-region solver
// and the analytic Jacobian. A curve whose maximum does not stand clearly
// above its noise is not searched for a peak: it gets its mean level.
#include "mendrak.h"
#include "MendrakSolver.h"

#include "TF1.h"
#include "TH1.h"
#include "TList.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>

namespace {

const char *kShapeName = "rcshape";
const Double_t kFwhmPerSigma = 2.3548200450309493; // 2 sqrt(2 ln 2)
const Double_t kBaseQuantile = 0.1;
const Double_t kSignificance = 5;    // peak height over the noise that makes a peak
const Double_t kMadPerDifference = 1.0484; // 1.4826 / sqrt(2): rms noise from the median |difference|
const Double_t kMaxExponent = 1400;  // ((x - mu) / sigma)^2 beyond which exp gives 0
// Beyond this the Gaussian factor (below 2e-22) changes no sum of the fit in
// double precision; exp is not called.
const Double_t kNegligibleExponent = 100;
const Double_t kBadResidual = 1e100; // stands for a non-finite residual
const Int_t kNpar = 4;
const size_t kMaxIterations = 1000;
const Double_t kTolerance = 1e-10; // on steps and on the gradient

/// The rocking-curve shape; p = (base, amp, mu, sigma).
Double_t RCShape(Double_t *x, Double_t *p)
{
   if (p[3] == 0) return p[0];
   Double_t a = (x[0] - p[2]) / p[3];
   Double_t a2 = a * a;
   return p[0] + (a2 < kMaxExponent ? p[1] * std::exp(-0.5 * a2) : 0);
}

/// One line on standard error in the fitter's format.
void ReportError(const char *method, const std::string &what)
{
   std::cerr << "mendrak::" << method << " error - " << what << std::endl;
}

/// The k-th smallest of v (reorders v).
Double_t KthSmallest(std::vector<Double_t> &v, size_t k)
{
   std::nth_element(v.begin(), v.begin() + k, v.end());
   return v[k];
}

} // namespace

/// Frees the solver's workspaces.
mendrak::Solver::~Solver()
{
   if (fWork) gsl_multifit_nlinear_free(fWork);
   if (fWorkQR) gsl_multifit_nlinear_free(fWorkQR);
   if (fCov) gsl_matrix_free(fCov);
}

/// Starting values read off the curve: baseline from a low quantile,
/// amplitude and centre from the maximum, width from the half-maximum width
/// (one side doubled when the peak sits at an edge).
mendrak::Solver::Start mendrak::Solver::StartValues(Double_t binwidth, Double_t range)
{
   const size_t n = fX.size();
   size_t imax = 0;
   for (size_t i = 1; i < n; ++i)
      if (fY[i] > fY[imax]) imax = i;
   fScratch.assign(fY.begin(), fY.end());
   Start s;
   s.fBase = KthSmallest(fScratch, std::min(n - 1, size_t(kBaseQuantile * (n - 1) + 0.5)));
   s.fAmp = fY[imax] - s.fBase;
   s.fMu = fX[imax];
   const Double_t half = s.fBase + s.fAmp / 2;
   // Where the curve falls to half walking from the maximum by step, linearly
   // interpolated; the last sample's x when it never does.
   auto crossing = [&](long step, Bool_t &found) {
      found = kFALSE;
      for (long i = long(imax) + step; i >= 0 && i < long(n); i += step) {
         if (fY[i] <= half) {
            const long j = i - step;
            found = kTRUE;
            if (fY[j] == fY[i]) return fX[i];
            return fX[j] + (fX[i] - fX[j]) * (fY[j] - half) / (fY[j] - fY[i]);
         }
      }
      return step > 0 ? fX.back() : fX.front();
   };
   Bool_t left, right;
   const Double_t xl = crossing(-1, left), xr = crossing(+1, right);
   const Double_t fwhm = left && right ? xr - xl : (left ? 2 * (s.fMu - xl) : (right ? 2 * (xr - s.fMu) : range));
   s.fSigma = std::max(fwhm / kFwhmPerSigma, binwidth / 2);
   return s;
}

/// Whether the maximum stands kSignificance noise deviations above the
/// median level. The noise is the larger of the typical bin error and the
/// scatter from one bin to the next (robust: medians of both).
Bool_t mendrak::Solver::Significant()
{
   const size_t n = fY.size();
   Double_t ymax = *std::max_element(fY.begin(), fY.end());
   fScratch.assign(fY.begin(), fY.end());
   const Double_t level = KthSmallest(fScratch, (n - 1) / 2);
   fScratch.clear();
   for (Double_t w : fW)
      if (w > 0) fScratch.push_back(1 / (w * w));
   Double_t noise = fScratch.empty() ? 0 : std::sqrt(KthSmallest(fScratch, (fScratch.size() - 1) / 2));
   if (n > 2) {
      fScratch.resize(n - 1);
      for (size_t i = 0; i + 1 < n; ++i) fScratch[i] = std::fabs(fY[i + 1] - fY[i]);
      noise = std::max(noise, kMadPerDifference * KthSmallest(fScratch, (n - 2) / 2));
   }
   return ymax - level > kSignificance * noise;
}

/// The flat level alone: the error-weighted mean, amplitude 0; centre and
/// width keep their start values.
void mendrak::Solver::FitLevel(const Start &s, Result &r)
{
   Double_t sw = 0, swy = 0;
   for (size_t i = 0; i < fX.size(); ++i) {
      Double_t w2 = fW[i] * fW[i];
      sw += w2;
      swy += w2 * fY[i];
   }
   r.fPar[0] = sw > 0 ? swy / sw : s.fBase;
   r.fPar[1] = 0;
   r.fPar[2] = s.fMu;
   r.fPar[3] = s.fSigma;
   r.fErr[0] = sw > 0 ? 1 / std::sqrt(sw) : 0;
   r.fChi2 = Chi2(r.fPar);
   r.fNdf = std::max(0, fPoints - 1);
   r.fStatus = 0;
   r.fPeak = kFALSE;
}

/// Too few bins for four parameters: centre and width stay at their start
/// values, baseline and amplitude are solved for (the amplitude alone when
/// the two cannot be told apart). Never a fitted peak.
void mendrak::Solver::FitLinear(const Start &s, Result &r)
{
   Double_t a00 = 0, a01 = 0, a11 = 0, b0 = 0, b1 = 0;
   for (size_t i = 0; i < fX.size(); ++i) {
      Double_t t = (fX[i] - s.fMu) / s.fSigma, w2 = fW[i] * fW[i];
      Double_t g = t * t < kMaxExponent ? std::exp(-0.5 * t * t) : 0;
      a00 += w2;
      a01 += w2 * g;
      a11 += w2 * g * g;
      b0 += w2 * fY[i];
      b1 += w2 * g * fY[i];
   }
   const Double_t det = a00 * a11 - a01 * a01;
   r.fPar[2] = s.fMu;
   r.fPar[3] = s.fSigma;
   if (fPoints >= 2 && det > 1e-12 * a00 * a11) {
      r.fPar[0] = (a11 * b0 - a01 * b1) / det;
      r.fPar[1] = (a00 * b1 - a01 * b0) / det;
      r.fErr[0] = std::sqrt(a11 / det);
      r.fErr[1] = std::sqrt(a00 / det);
      r.fNdf = std::max(0, fPoints - 2);
   } else {
      r.fPar[0] = s.fBase;
      r.fPar[1] = a11 > 0 ? (b1 - s.fBase * a01) / a11 : s.fAmp;
      r.fErr[1] = a11 > 0 ? 1 / std::sqrt(a11) : 0;
      r.fNdf = std::max(0, fPoints - 1);
   }
   r.fChi2 = Chi2(r.fPar);
   r.fStatus = 0;
   // Fewer points than the shape's four parameters cannot tell a peak.
   r.fPeak = kFALSE;
}

/// Chi-square of the shape with parameters p over the rows.
Double_t mendrak::Solver::Chi2(const Double_t *p) const
{
   Double_t chi2 = 0, par[kNpar] = {p[0], p[1], p[2], p[3]};
   for (size_t i = 0; i < fX.size(); ++i) {
      if (fW[i] == 0) continue;
      Double_t x = fX[i], d = (RCShape(&x, par) - fY[i]) * fW[i];
      chi2 += d * d;
   }
   return chi2;
}

/// The Gaussian factors exp(-0.5 ((x - mu) / sigma)^2) of every row, kept
/// for the Jacobian, which the solver asks for at the point of the last
/// residuals.
void mendrak::Solver::Gaussians(Double_t mu, Double_t sigma)
{
   if (mu == fGaussMu && sigma == fGaussSigma && fGauss.size() == fX.size()) return;
   const Double_t inv = 1 / sigma;
   fGauss.resize(fX.size());
   for (size_t i = 0; i < fX.size(); ++i) {
      const Double_t t = (fX[i] - mu) * inv, t2 = t * t;
      fGauss[i] = t2 < kMaxExponent ? std::exp(-0.5 * t2) : 0;
   }
   fGaussMu = mu;
   fGaussSigma = sigma;
}

/// Residuals (shape - content) / error; rows left out give 0.
int mendrak::Solver::Residuals(const gsl_vector *p, void *data, gsl_vector *f)
{
   Solver &s = *static_cast<Solver *>(data);
   const Double_t b = gsl_vector_get(p, 0), a = gsl_vector_get(p, 1);
   s.Gaussians(gsl_vector_get(p, 2), gsl_vector_get(p, 3));
   const size_t n = s.fX.size();
   for (size_t i = 0; i < n; ++i) {
      Double_t r = (b + a * s.fGauss[i] - s.fY[i]) * s.fW[i];
      gsl_vector_set(f, i, std::isfinite(r) ? r : kBadResidual);
   }
   for (size_t i = n; i < f->size; ++i) gsl_vector_set(f, i, 0);
   return GSL_SUCCESS;
}

/// The analytic Jacobian of the residuals.
int mendrak::Solver::Jacobian(const gsl_vector *p, void *data, gsl_matrix *J)
{
   Solver &s = *static_cast<Solver *>(data);
   const Double_t a = gsl_vector_get(p, 1), m = gsl_vector_get(p, 2);
   const Double_t inv = 1 / gsl_vector_get(p, 3);
   s.Gaussians(m, gsl_vector_get(p, 3));
   const size_t n = s.fX.size();
   for (size_t i = 0; i < n; ++i) {
      Double_t *row = J->data + i * J->tda;
      const Double_t w = s.fW[i], t = (s.fX[i] - m) * inv;
      const Double_t we = w * s.fGauss[i];
      const Double_t dmu = we * a * t * inv, dsigma = dmu * t;
      row[0] = w;
      row[1] = we;
      row[2] = std::isfinite(dmu) ? dmu : 0;
      row[3] = std::isfinite(dsigma) ? dsigma : 0;
   }
   for (size_t i = n; i < J->size1; ++i)
      for (size_t k = 0; k < J->size2; ++k) gsl_matrix_set(J, i, k, 0);
   return GSL_SUCCESS;
}

/// One run of the trust-region solver from the start values; the workspace
/// is made, or remade for another number of rows, on demand. Returns the
/// solver's status; r gets parameters, errors and chi-square.
Int_t mendrak::Solver::RunSolver(gsl_multifit_nlinear_workspace *&work, size_t &rows,
                                 const gsl_multifit_nlinear_trs *trs, const gsl_multifit_nlinear_solver *solver,
                                 const Start &s, Result &r)
{
   const size_t n = std::max(fX.size(), size_t(kNpar));
   if (!work || rows != n) {
      if (work) gsl_multifit_nlinear_free(work);
      gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
      params.trs = trs;
      params.solver = solver;
      work = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, kNpar);
      rows = work ? n : 0;
      if (!work) return GSL_ENOMEM;
   }
   gsl_multifit_nlinear_fdf fdf;
   fdf.f = Residuals;
   fdf.df = Jacobian;
   fdf.fvv = 0;
   fdf.n = n;
   fdf.p = kNpar;
   fdf.params = this;
   Double_t p0[kNpar] = {s.fBase, s.fAmp, s.fMu, s.fSigma};
   gsl_vector_view start = gsl_vector_view_array(p0, kNpar);
   int info = 0;
   int status = gsl_multifit_nlinear_init(&start.vector, &fdf, work);
   if (status == GSL_SUCCESS) status = gsl_multifit_nlinear_driver(kMaxIterations, kTolerance, kTolerance, 0.0, 0, 0, &info, work);
   // No step lowering the cost from the start means the start is the minimum.
   if (status == GSL_EMAXITER && info == GSL_ENOPROG) status = GSL_SUCCESS;
   const gsl_vector *p = gsl_multifit_nlinear_position(work);
   for (Int_t k = 0; k < kNpar; ++k) r.fPar[k] = gsl_vector_get(p, k);
   if (!fCov) fCov = gsl_matrix_alloc(kNpar, kNpar);
   if (gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(work), 1e-14, fCov) == GSL_SUCCESS)
      for (Int_t k = 0; k < kNpar; ++k) {
         Double_t v = gsl_matrix_get(fCov, k, k);
         r.fErr[k] = v > 0 && std::isfinite(v) ? std::sqrt(v) : 0;
      }
   return status;
}

/// Chi-square, the normal matrix JᵀJ (a[4 * k + l]) and the gradient Jᵀr
/// of the residuals at p, in one pass over the rows; false when any is not
/// finite.
Bool_t mendrak::Solver::NormalEquations(const Double_t *p, Double_t &chi2, Double_t *a, Double_t *g) const
{
   const Double_t b = p[0], amp = p[1], m = p[2], inv = 1 / p[3];
   Double_t c = 0, g0 = 0, g1 = 0, g2 = 0, g3 = 0;
   Double_t a00 = 0, a01 = 0, a02 = 0, a03 = 0, a11 = 0, a12 = 0, a13 = 0, a22 = 0, a23 = 0, a33 = 0;
   const size_t n = fX.size();
   for (size_t i = 0; i < n; ++i) {
      const Double_t w = fW[i];
      if (w == 0) continue;
      const Double_t t = (fX[i] - m) * inv, t2 = t * t;
      const Double_t j1 = t2 < kNegligibleExponent ? w * std::exp(-0.5 * t2) : 0;
      const Double_t j0 = w, j2 = j1 * amp * t * inv, j3 = j2 * t;
      const Double_t r = b * w + amp * j1 - fY[i] * w;
      c += r * r;
      g0 += j0 * r;
      g1 += j1 * r;
      g2 += j2 * r;
      g3 += j3 * r;
      a00 += j0 * j0;
      a01 += j0 * j1;
      a02 += j0 * j2;
      a03 += j0 * j3;
      a11 += j1 * j1;
      a12 += j1 * j2;
      a13 += j1 * j3;
      a22 += j2 * j2;
      a23 += j2 * j3;
      a33 += j3 * j3;
   }
   const Double_t full[16] = {a00, a01, a02, a03, a01, a11, a12, a13, a02, a12, a22, a23, a03, a13, a23, a33};
   std::copy(full, full + 16, a);
   g[0] = g0, g[1] = g1, g[2] = g2, g[3] = g3;
   chi2 = c;
   return std::isfinite(c) && std::all_of(full, full + 16, [](Double_t v) { return std::isfinite(v); }) &&
          std::all_of(g, g + kNpar, [](Double_t v) { return std::isfinite(v); });
}

/// Levenberg-Marquardt on the four parameters with Marquardt's scaling
/// (the diagonal of JᵀJ), the normal equations solved by GSL's Cholesky
/// decomposition: one pass over the bins per step, no Jacobian matrix. The
/// same convergence test on the steps as the trust-region solver. Returns
/// GSL_SUCCESS with r filled, or a failure (then the trust-region solver
/// takes over).
Int_t mendrak::Solver::RunMarquardt(const Start &s, Result &r)
{
   const Int_t kMaxSteps = 200;
   Double_t p[kNpar] = {s.fBase, s.fAmp, s.fMu, s.fSigma};
   Double_t a[16], g[kNpar], chi2;
   if (p[3] == 0 || !NormalEquations(p, chi2, a, g)) return GSL_EFAILED;
   Double_t lambda = 0.1, nu = 2;
   Bool_t converged = kFALSE;
   for (Int_t step = 0; step < kMaxSteps && !converged; ++step) {
      // (JᵀJ + lambda diag(JᵀJ)) delta = -Jᵀr
      Double_t m[16], d[kNpar], delta[kNpar];
      std::copy(a, a + 16, m);
      for (Int_t k = 0; k < kNpar; ++k) {
         d[k] = a[5 * k] > 0 ? a[5 * k] : 1;
         m[5 * k] += lambda * d[k];
         delta[k] = -g[k];
      }
      gsl_matrix_view mv = gsl_matrix_view_array(m, kNpar, kNpar);
      gsl_vector_view dv = gsl_vector_view_array(delta, kNpar);
      if (gsl_linalg_cholesky_decomp1(&mv.matrix) != GSL_SUCCESS ||
          gsl_linalg_cholesky_svx(&mv.matrix, &dv.vector) != GSL_SUCCESS) {
         lambda *= nu;
         nu *= 2;
         continue;
      }
      Double_t trial[kNpar], at[16], gt[kNpar], chi2t;
      for (Int_t k = 0; k < kNpar; ++k) trial[k] = p[k] + delta[k];
      // Predicted decrease of the chi-square: deltaᵀJᵀJ delta + 2 lambda deltaᵀD delta.
      Double_t predicted = 0;
      for (Int_t k = 0; k < kNpar; ++k) {
         Double_t ad = 0;
         for (Int_t l = 0; l < kNpar; ++l) ad += a[4 * k + l] * delta[l];
         predicted += delta[k] * (ad + 2 * lambda * d[k] * delta[k]);
      }
      const Bool_t ok = trial[3] != 0 && NormalEquations(trial, chi2t, at, gt);
      const Double_t rho = ok && predicted > 0 ? (chi2 - chi2t) / predicted : -1;
      if (ok && chi2t <= chi2 && (rho > 0 || chi2t == chi2)) {
         converged = kTRUE;
         for (Int_t k = 0; k < kNpar; ++k)
            converged = converged && std::fabs(delta[k]) <= kTolerance * (std::fabs(trial[k]) + kTolerance);
         std::copy(trial, trial + kNpar, p);
         std::copy(at, at + 16, a);
         std::copy(gt, gt + kNpar, g);
         chi2 = chi2t;
         const Double_t q = 2 * rho - 1;
         lambda *= std::max(1.0 / 3, 1 - q * q * q);
         nu = 2;
      } else {
         lambda *= nu;
         nu *= 2;
         // A step too small to change any parameter: the minimum is here.
         Bool_t still = kTRUE;
         for (Int_t k = 0; k < kNpar; ++k) still = still && trial[k] == p[k];
         if (still || lambda > 1e30) converged = kTRUE;
      }
   }
   if (!converged) return GSL_EMAXITER;
   // Errors from the inverse of JᵀJ at the minimum.
   gsl_matrix_view av = gsl_matrix_view_array(a, kNpar, kNpar);
   if (gsl_linalg_cholesky_decomp1(&av.matrix) != GSL_SUCCESS || gsl_linalg_cholesky_invert(&av.matrix) != GSL_SUCCESS)
      return GSL_EFAILED;
   for (Int_t k = 0; k < kNpar; ++k) {
      r.fPar[k] = p[k];
      const Double_t v = gsl_matrix_get(&av.matrix, k, k);
      r.fErr[k] = v > 0 && std::isfinite(v) ? std::sqrt(v) : 0;
   }
   return GSL_SUCCESS;
}

/// The full fit of the four parameters, Cholesky first and QR when that
/// fails; non-finite outcomes fall back to the start values.
void mendrak::Solver::FitPeak(const Start &s, Double_t range, Result &r)
{
   gsl_error_handler_t *previous = gsl_set_error_handler_off();
   Int_t status = RunMarquardt(s, r);
   if (status != GSL_SUCCESS)
      status = RunSolver(fWork, fRows, gsl_multifit_nlinear_trs_lm, gsl_multifit_nlinear_solver_cholesky, s, r);
   if (status != GSL_SUCCESS && status != GSL_EMAXITER)
      status = RunSolver(fWorkQR, fRowsQR, gsl_multifit_nlinear_trs_lm, gsl_multifit_nlinear_solver_qr, s, r);
   gsl_set_error_handler(previous);
   r.fPar[3] = std::fabs(r.fPar[3]);
   const Bool_t finite = std::all_of(r.fPar, r.fPar + kNpar, [](Double_t v) { return std::isfinite(v); });
   if (!finite || r.fPar[3] == 0) {
      const Double_t p0[kNpar] = {s.fBase, s.fAmp, s.fMu, s.fSigma};
      std::copy(p0, p0 + kNpar, r.fPar);
      std::fill(r.fErr, r.fErr + kNpar, 0.0);
      status = GSL_EFAILED;
   }
   r.fChi2 = Chi2(r.fPar);
   r.fNdf = std::max(0, fPoints - kNpar);
   r.fStatus = status == GSL_SUCCESS ? 0 : 4;
   // A peak the curve can speak for: positive, not wider than twice the
   // scan, centred no further than half a scan outside it.
   const Double_t lo = fX.front() - range / 2, hi = fX.back() + range / 2;
   r.fPeak = r.fStatus == 0 && r.fPar[1] > 0 && r.fPar[3] <= 2 * range && r.fPar[2] >= lo && r.fPar[2] <= hi;
}

/// Fits n bins (position x, content y, error err); bins with a non-finite
/// content are left out, and so are bins without a positive finite error in
/// the chi-square.
void mendrak::Solver::Fit(Int_t n, const Double_t *x, const Double_t *y, const Double_t *err, Double_t binwidth,
                          Double_t range, Result &r)
{
   r = Result();
   fGauss.clear();
   fX.clear();
   fY.clear();
   fW.clear();
   fPoints = 0;
   for (Int_t i = 0; i < n; ++i) {
      if (!std::isfinite(y[i])) continue;
      Double_t e = err[i];
      Double_t w = e > 0 && std::isfinite(e) ? 1 / e : 0;
      fX.push_back(x[i]);
      fY.push_back(y[i]);
      fW.push_back(w);
      fPoints += w > 0;
   }
   r.fPoints = fPoints;
   if (fPoints == 0) return; // status -1: nothing to fit
   const Start s = StartValues(binwidth, range);
   if (!Significant())
      FitLevel(s, r);
   else if (fPoints < kNpar)
      FitLinear(s, r);
   else
      FitPeak(s, range, r);
}

/// The outermost crossings of the half maximum: from the left, the first
/// bin at or above it, interpolated with the bin before; from the right
/// likewise. A curve already above the half maximum at either end has no
/// width inside the scan.
mendrak::Shape mendrak::MeasureShape(Int_t n, const Double_t *x, const Double_t *y)
{
   Shape shape;
   if (n <= 0 || !x || !y) return shape;
   std::vector<Double_t> xs, ys;
   for (Int_t i = 0; i < n; ++i)
      if (std::isfinite(y[i]) && std::isfinite(x[i])) xs.push_back(x[i]), ys.push_back(y[i]);
   if (ys.empty()) return shape;
   std::vector<Double_t> sorted(ys);
   const size_t m = ys.size();
   const Double_t base = KthSmallest(sorted, std::min(m - 1, size_t(kBaseQuantile * (m - 1) + 0.5)));
   const Double_t top = *std::max_element(ys.begin(), ys.end());
   if (!(top > base)) return shape;
   // Centre of mass above the baseline, about the first position so that an
   // offset axis loses no digits.
   Double_t sw = 0, swx = 0;
   for (size_t i = 0; i < m; ++i) {
      const Double_t w = std::max(0.0, ys[i] - base);
      sw += w;
      swx += w * (xs[i] - xs[0]);
   }
   shape.fCentreOfMass = xs[0] + swx / sw;
   shape.fMass = kTRUE;
   const Double_t half = base + (top - base) / 2;
   size_t first = 0, last = m - 1;
   while (ys[first] < half) ++first;
   while (ys[last] < half) --last;
   if (first == 0 || last == m - 1) return shape;
   auto at = [&](size_t below, size_t above) {
      return xs[below] + (xs[above] - xs[below]) * (half - ys[below]) / (ys[above] - ys[below]);
   };
   const Double_t left = at(first - 1, first), right = at(last + 1, last);
   shape.fFwhm = right - left;
   shape.fMidpoint = (left + right) / 2;
   shape.fWidth = kTRUE;
   return shape;
}

/// Keeps the tree for FitMaps; single fits never use it, so it may be null.
mendrak::mendrak(TTree *tree) : fTree(tree) {}

/// The fitted histograms keep their functions.
mendrak::~mendrak() {}

/// Fits n bins given as arrays, x in any unit (uniform bins of width
/// x[1] - x[0] assumed for the start values); errors as in FitRC.
mendrak::Result mendrak::FitArrays(Int_t n, const Double_t *x, const Double_t *y, const Double_t *err)
{
   Result r;
   if (n <= 0 || !x || !y || !err) return r;
   Double_t binwidth = n > 1 ? std::fabs(x[n - 1] - x[0]) / (n - 1) : 1;
   if (!(binwidth > 0)) binwidth = 1;
   Solver solver;
   solver.Fit(n, x, y, err, binwidth, binwidth * n, r);
   return r;
}

/// Fits the curve with "rcshape" (chi-square with the bin errors, empty
/// bins left out) and, for a fitted peak, stores the fitted function in the
/// histogram's list of functions, marked not to be drawn, in place of any
/// earlier function, as the framework's fit with options "Q0" does. Returns
/// the status: 0 for a fitted peak; 1 when the curve has no significant
/// peak or fewer points than parameters, 4 when the fit did not converge
/// (both leave no function); -1 with an error line when there is nothing to fit.
TFitResultPtr mendrak::FitRC(TH1D *rchist)
{
   if (!rchist) {
      ReportError("FitRC", "histogram is null");
      return TFitResultPtr(-1);
   }
   const TAxis *axis = rchist->GetXaxis();
   const Double_t xmin = axis->GetXmin(), xmax = axis->GetXmax(), range = xmax - xmin;
   if (!(range > 0) || !std::isfinite(range)) {
      ReportError("FitRC", "the x axis of the curve has no extent");
      return TFitResultPtr(-1);
   }
   const Int_t n = axis->GetNbins();
   std::vector<Double_t> x(n), y(n), e(n);
   Bool_t anyFinite = kFALSE;
   for (Int_t bin = 1; bin <= n; ++bin) {
      x[bin - 1] = axis->GetBinCenter(bin);
      y[bin - 1] = rchist->GetBinContent(bin);
      e[bin - 1] = rchist->GetBinError(bin);
      anyFinite = anyFinite || std::isfinite(y[bin - 1]);
   }
   if (!anyFinite) {
      ReportError("FitRC", "the curve has no finite bin");
      return TFitResultPtr(-1);
   }
   // The fit state of this thread, kept from one fit to the next: a picker
   // makes a new fitter for every curve.
   static thread_local Solver solver;
   Result r;
   solver.Fit(n, x.data(), y.data(), e.data(), range / n, range, r);
   if (r.fStatus == -1) {
      ReportError("FitRC", "the curve has no bin with a non-zero error to fit");
      return TFitResultPtr(-1);
   }

   TList *functions = rchist->GetListOfFunctions();
   for (Int_t i = functions->GetSize() - 1; i >= 0; --i) {
      TF1 *old = dynamic_cast<TF1 *>(functions->At(i));
      if (!old) continue;
      functions->Remove(old);
      delete old;
   }
   // Only a fitted peak is a result: a curve without one, with fewer points
   // than parameters or whose fit did not converge keeps no shape, so that
   // nothing shows it as fitted.
   if (!r.fPeak) return TFitResultPtr(r.fStatus != 0 ? r.fStatus : 1);
   TF1 *shape = new TF1(kShapeName, RCShape, xmin, xmax, kNpar, 1, TF1::EAddToList::kNo);
   shape->SetParNames("base", "amp", "mu", "sigma");
   shape->SetParameters(r.fPar);
   shape->SetParErrors(r.fErr);
   shape->SetChisquare(r.fChi2);
   shape->SetNDF(r.fNdf);
   shape->SetNumberFitPoints(r.fPoints);
   shape->SetParent(rchist);
   shape->SetBit(TF1::kNotDraw);
   functions->Add(shape);
   return TFitResultPtr(r.fStatus);
}

/// The number of cores of the machine (at least 1).
Int_t mendrak::NumberOfCores()
{
   return std::max(1u, std::thread::hardware_concurrency());
}
