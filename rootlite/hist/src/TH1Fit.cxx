// TH1::Fit: a chi-square least-squares fit of a TF1 to the bin contents with
// GSL's trust-region nonlinear least-squares solver (finite-difference
// Jacobian). Parameter errors come from the covariance at the minimum,
// unscaled, as with an error definition of 1.
#include "TH1.h"

#include "FixedParameter.h"

#include "TError.h"
#include "TF1.h"
#include "TFitResult.h"
#include "TList.h"
#include "TROOT.h"
#include "TVirtualPad.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const char *kMinimizerName = "GSL / TrustRegion";
// The residual standing for a non-finite one: its square is ROOT's cap on
// one point's chi-square term.
const Double_t kMaxResidual = 1.0e77;

/// Fit option letters, as the framework reads them.
struct FitOptions {
   Bool_t fQuiet = kFALSE, fVerbose = kFALSE, fUnitErrors = kFALSE, fUseEmpty = kFALSE;
   Bool_t fRange = kFALSE, fNoStore = kFALSE, fNoDraw = kFALSE, fPlus = kFALSE;
   Bool_t fResult = kFALSE, fBound = kFALSE, fLikelihood = kFALSE;

   explicit FitOptions(Option_t *option)
   {
      TString opt = option ? option : "";
      opt.ToUpper();
      fQuiet = opt.Contains("Q");
      fVerbose = opt.Contains("V") && !fQuiet;
      fUseEmpty = opt.Contains("WW");
      fUnitErrors = opt.Contains("W");
      fRange = opt.Contains("R");
      fNoStore = opt.Contains("N");
      fNoDraw = opt.Contains("0");
      fPlus = opt.Contains("+");
      fResult = opt.Contains("S");
      fBound = opt.Contains("B");
      fLikelihood = opt.Contains("L");
   }
};

struct FitPoint {
   Double_t fX, fY, fErr;
};

/// One free parameter of the minimisation: its index in the function and,
/// when bounded, its limits (mapped through a sine as Minuit does).
struct FreePar {
   Int_t fIndex;
   Bool_t fBounded;
   Double_t fLow, fHigh;

   Double_t ToExternal(Double_t q) const { return fBounded ? fLow + (fHigh - fLow) * (std::sin(q) + 1) / 2 : q; }
   Double_t ToInternal(Double_t p) const
   {
      if (!fBounded) return p;
      Double_t s = 2 * (p - fLow) / (fHigh - fLow) - 1;
      return std::asin(std::max(-1.0, std::min(1.0, s)));
   }
   Double_t Derivative(Double_t q) const { return fBounded ? (fHigh - fLow) * std::cos(q) / 2 : 1; }
};

/// What the residual callback needs.
struct FitProblem {
   TF1 *fFunc;
   std::vector<FitPoint> fPoints;
   std::vector<FreePar> fFree;
   std::vector<Double_t> fParams; // all parameters, external values
   unsigned int fCalls = 0;

   void SetInternal(const gsl_vector *q)
   {
      for (size_t k = 0; k < fFree.size(); ++k) fParams[fFree[k].fIndex] = fFree[k].ToExternal(gsl_vector_get(q, k));
   }
   /// (f(x) - y) / error. A point whose inverse error is not positive (an
   /// infinite or NaN error) adds nothing; a non-finite residual adds a
   /// large constant, as ROOT's chi-square does.
   Double_t Residual(const FitPoint &p)
   {
      Double_t inv = 1 / p.fErr;
      if (!(inv > 0)) return 0;
      Double_t x[4] = {p.fX, 0, 0, 0};
      Double_t r = (fFunc->EvalPar(x, fParams.data()) - p.fY) * inv;
      return std::isfinite(r) ? r : kMaxResidual;
   }
   Double_t Chi2()
   {
      Double_t chi2 = 0;
      for (const FitPoint &p : fPoints) chi2 += Residual(p) * Residual(p);
      return chi2;
   }
};

/// Residuals (f(x) - y) / error; rows beyond the points (when there are
/// fewer points than free parameters) stay 0.
int Residuals(const gsl_vector *q, void *data, gsl_vector *f)
{
   FitProblem *pb = static_cast<FitProblem *>(data);
   pb->SetInternal(q);
   ++pb->fCalls;
   gsl_vector_set_zero(f);
   for (size_t i = 0; i < pb->fPoints.size(); ++i) {
      gsl_vector_set(f, i, pb->Residual(pb->fPoints[i]));
   }
   return GSL_SUCCESS;
}

/// The bins that enter the fit, as ROOT's HFit::FillData and AdjustError
/// choose them: the axis range's bins whose centres lie in the data range
/// (when there is one), minus those with an error <= 0 unless empty bins
/// are used ("WW"). Non-finite contents and errors are kept and counted.
std::vector<FitPoint> CollectPoints(const TH1 &h, const FitOptions &opt, Bool_t ranged, Double_t xmin, Double_t xmax)
{
   std::vector<FitPoint> points;
   const TAxis *axis = h.GetXaxis();
   for (Int_t bin = axis->GetFirst(); bin <= axis->GetLast(); ++bin) {
      if (bin < 1 || bin > axis->GetNbins()) continue;
      Double_t x = axis->GetBinCenter(bin);
      if (ranged && (x < xmin || x > xmax)) continue;
      Double_t y = h.GetBinContent(bin);
      Double_t err = h.GetBinError(bin);
      if (opt.fUnitErrors) {
         if (!opt.fUseEmpty && y == 0 && err == 0) continue;
         err = 1;
      } else if (err <= 0) {
         if (!opt.fUseEmpty) continue;
         err = 1;
      }
      points.push_back({x, y, err});
   }
   return points;
}

/// Starting values for the built-in Gaussian from the data, as the
/// framework does unless option "B" is given.
void InitGaus(TF1 &f, const std::vector<FitPoint> &points, Double_t binwidth)
{
   Double_t sum = 0, sumx = 0, sumx2 = 0, valmax = 0;
   for (const FitPoint &p : points) {
      sum += p.fY;
      sumx += p.fY * p.fX;
      sumx2 += p.fY * p.fX * p.fX;
      valmax = std::max(valmax, p.fY);
   }
   if (sum == 0) return;
   Double_t mean = sumx / sum;
   Double_t var = sumx2 / sum - mean * mean;
   Double_t rms = var > 0 ? std::sqrt(var) : binwidth * points.size() / 4;
   if (!(rms > 0)) return;
   Double_t constant = 0.5 * (valmax + binwidth * sum / (std::sqrt(2 * M_PI) * rms));
   if (f.GetNumber() == 110) constant = sum * binwidth;
   f.SetParameters(constant, mean, rms);
   f.SetParLimits(2, 0, 10 * rms);
}

/// Starting values for the built-in exponential: a line through log(y).
void InitExpo(TF1 &f, const std::vector<FitPoint> &points)
{
   Double_t s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
   for (const FitPoint &p : points) {
      if (p.fY <= 0) continue;
      Double_t ly = std::log(p.fY);
      s += 1;
      sx += p.fX;
      sy += ly;
      sxx += p.fX * p.fX;
      sxy += p.fX * ly;
   }
   Double_t det = s * sxx - sx * sx;
   if (s < 2 || det == 0) return;
   f.SetParameters((sy * sxx - sx * sxy) / det, (s * sxy - sx * sy) / det);
}

/// The free parameters of f (fixed ones left out, limits honoured).
std::vector<FreePar> FreeParameters(const TF1 &f)
{
   std::vector<FreePar> free;
   for (Int_t i = 0; i < f.GetNpar(); ++i) {
      if (rootlite::IsFixedParameter(f, i)) continue;
      Double_t lo, hi;
      f.GetParLimits(i, lo, hi);
      free.push_back({i, lo < hi, lo, hi});
   }
   return free;
}

/// The outcome of one minimisation.
struct Minimum {
   Int_t fStatus = 0;
   Double_t fChi2 = 0, fEdm = 0;
   std::vector<Double_t> fErrors;    // per parameter, 0 when fixed
   std::vector<double> fCovariance;  // npar x npar
};

/// Covariance of the external parameters from the Jacobian at the minimum,
/// and the estimated distance to the minimum.
void FillCovariance(const FitProblem &pb, gsl_multifit_nlinear_workspace *w, Minimum &m)
{
   size_t p = pb.fFree.size(), npar = pb.fParams.size();
   gsl_matrix *J = gsl_multifit_nlinear_jac(w);
   gsl_vector *q = gsl_multifit_nlinear_position(w);
   gsl_vector *f = gsl_multifit_nlinear_residual(w);
   gsl_matrix *cov = gsl_matrix_alloc(p, p);
   gsl_multifit_nlinear_covar(J, 1e-14, cov);
   gsl_vector *g = gsl_vector_alloc(p), *cg = gsl_vector_alloc(p);
   gsl_blas_dgemv(CblasTrans, 1.0, J, f, 0.0, g);
   gsl_blas_dgemv(CblasNoTrans, 1.0, cov, g, 0.0, cg);
   gsl_blas_ddot(g, cg, &m.fEdm);
   m.fCovariance.assign(npar * npar, 0.0);
   for (size_t a = 0; a < p; ++a)
      for (size_t b = 0; b < p; ++b) {
         Double_t da = pb.fFree[a].Derivative(gsl_vector_get(q, a));
         Double_t db = pb.fFree[b].Derivative(gsl_vector_get(q, b));
         Double_t c = da * gsl_matrix_get(cov, a, b) * db;
         m.fCovariance[pb.fFree[a].fIndex * npar + pb.fFree[b].fIndex] = std::isfinite(c) ? c : 0;
      }
   for (size_t a = 0; a < p; ++a) {
      Int_t i = pb.fFree[a].fIndex;
      Double_t v = m.fCovariance[i * npar + i];
      m.fErrors[i] = v > 0 ? std::sqrt(v) : 0;
   }
   gsl_vector_free(g);
   gsl_vector_free(cg);
   gsl_matrix_free(cov);
}

/// Runs the trust-region solver from the current parameters of pb.
Minimum Minimise(FitProblem &pb, Bool_t verbose)
{
   Minimum m;
   size_t p = pb.fFree.size();
   m.fErrors.assign(pb.fParams.size(), 0.0);
   if (p == 0) {
      m.fChi2 = pb.Chi2();
      m.fStatus = std::isfinite(m.fChi2) ? 0 : 4;
      return m;
   }
   size_t n = std::max(pb.fPoints.size(), p);
   gsl_multifit_nlinear_fdf fdf;
   fdf.f = Residuals;
   fdf.df = 0;
   fdf.fvv = 0;
   fdf.n = n;
   fdf.p = p;
   fdf.params = &pb;
   gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
   params.fdtype = GSL_MULTIFIT_NLINEAR_CTRDIFF;
   gsl_multifit_nlinear_workspace *w = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, p);
   gsl_vector *q0 = gsl_vector_alloc(p);
   for (size_t k = 0; k < p; ++k) gsl_vector_set(q0, k, pb.fFree[k].ToInternal(pb.fParams[pb.fFree[k].fIndex]));
   gsl_error_handler_t *previous = gsl_set_error_handler_off();
   int info = 0;
   int status = gsl_multifit_nlinear_init(q0, &fdf, w);
   if (status == GSL_SUCCESS) status = gsl_multifit_nlinear_driver(1000, 1e-10, 1e-10, 0.0, 0, 0, &info, w);
   // No step lowering the cost from the start means the start is the minimum.
   if (status == GSL_EMAXITER && info == GSL_ENOPROG) status = GSL_SUCCESS;
   gsl_set_error_handler(previous);
   pb.SetInternal(gsl_multifit_nlinear_position(w));
   m.fChi2 = pb.Chi2();
   m.fStatus = status == GSL_SUCCESS ? 0 : (status == GSL_EMAXITER ? 4 : status);
   if (!std::isfinite(m.fChi2) && m.fStatus == 0) m.fStatus = 4;
   if (m.fStatus == 0 || std::isfinite(m.fChi2)) FillCovariance(pb, w, m);
   if (verbose)
      std::printf(" GSL trust region: %zu iterations, %u calls, status %d\n", gsl_multifit_nlinear_niter(w), pb.fCalls,
                  status);
   gsl_vector_free(q0);
   gsl_multifit_nlinear_free(w);
   return m;
}

/// The fit summary on standard output.
void PrintSummary(const TF1 &f, const Minimum &m, unsigned int calls, Int_t ndf)
{
   std::printf(" FCN=%g FROM GSL-TRUST-REGION  STATUS=%s  %u CALLS\n", m.fChi2,
               m.fStatus == 0 ? "CONVERGED" : "FAILED", calls);
   std::printf("                     EDM=%g  NDF=%d\n", m.fEdm, ndf);
   std::printf("  EXT PARAMETER\n  NO.   NAME      VALUE            ERROR\n");
   for (Int_t i = 0; i < f.GetNpar(); ++i) {
      if (rootlite::IsFixedParameter(f, i))
         std::printf("  %3d  %-9s %13.5e     fixed\n", i + 1, f.GetParName(i), f.GetParameter(i));
      else
         std::printf("  %3d  %-9s %13.5e   %12.5e\n", i + 1, f.GetParName(i), f.GetParameter(i), m.fErrors[i]);
   }
}

} // namespace

/// Fits f1 to the contents (chi-square, bin errors, empty bins skipped) over
/// [xmin, xmax], the whole axis when they are equal ("R": the function's
/// range). A copy of the fitted function is stored unless "N"; "0" marks
/// it not to be drawn; "+" keeps the functions stored before.
TFitResultPtr TH1::Fit(TF1 *f1, Option_t *option, Option_t *goption, Double_t xxmin, Double_t xxmax)
{
   TFitResultPtr result(-1);
   Int_t status = FitImpl(f1, option, goption, xxmin, xxmax, result);
   if (result.Get()) return result;
   return TFitResultPtr(status);
}

/// Fits a function found by name in the global list ("gaus", "pol1", ...).
TFitResultPtr TH1::Fit(const char *fname, Option_t *option, Option_t *goption, Double_t xxmin, Double_t xxmax)
{
   TF1 *f1 = fname ? dynamic_cast<TF1 *>(gROOT->GetFunction(fname)) : 0;
   if (!f1 && fname) {
      TF1::InitStandardFunctions();
      f1 = dynamic_cast<TF1 *>(gROOT->GetFunction(fname));
   }
   if (!f1) {
      Printf("Unknown function: %s", fname ? fname : "");
      return TFitResultPtr(-1);
   }
   return Fit(f1, option, goption, xxmin, xxmax);
}

/// The fit itself; returns the status and fills result with option "S".
Int_t TH1::FitImpl(TF1 *f1, Option_t *option, Option_t *goption, Double_t xxmin, Double_t xxmax,
                   TFitResultPtr &result)
{
   if (!f1) {
      Error("Fit", "function may not be null pointer");
      return -1;
   }
   if (fDimension != 1 || f1->GetNdim() != 1) {
      Error("Fit", "only one-dimensional fits of one-dimensional histograms are supported");
      return -1;
   }
   FitOptions opt(option);
   if (opt.fLikelihood) Warning("Fit", "likelihood fits are not supported, fitting by chi-square");
   // The data range, as HFitImpl sets it: the arguments when xmin < xmax,
   // else with "R" the function's range, else none (the axis range).
   Bool_t ranged = kFALSE;
   Double_t xmin = 0, xmax = 0;
   if (xxmin < xxmax) {
      ranged = kTRUE;
      xmin = xxmin;
      xmax = xxmax;
   } else if (opt.fRange && f1->GetXmin() < f1->GetXmax()) {
      ranged = kTRUE;
      xmin = f1->GetXmin();
      xmax = f1->GetXmax();
   }
   FitProblem pb;
   pb.fFunc = f1;
   pb.fPoints = CollectPoints(*this, opt, ranged, xmin, xmax);
   if (!ranged) {
      xmin = fXaxis.GetBinLowEdge(fXaxis.GetFirst());
      xmax = fXaxis.GetBinUpEdge(fXaxis.GetLast());
   }
   if (pb.fPoints.empty()) {
      Warning("Fit", "Fit data is empty ");
      return -1;
   }
   Bool_t builtin = f1->GetNumber() == 100 || f1->GetNumber() == 110 || f1->GetNumber() == 200;
   if (builtin && !opt.fBound) {
      if (f1->GetNumber() == 200)
         InitExpo(*f1, pb.fPoints);
      else
         InitGaus(*f1, pb.fPoints, fXaxis.GetBinWidth(1));
   }
   pb.fFree = FreeParameters(*f1);
   pb.fParams.assign(f1->GetParameters(), f1->GetParameters() + f1->GetNpar());
   std::vector<Double_t> start = pb.fParams;

   Minimum m = Minimise(pb, opt.fVerbose);
   Bool_t finite = std::all_of(pb.fParams.begin(), pb.fParams.end(), [](Double_t v) { return std::isfinite(v); });
   if (!finite) {
      pb.fParams = start;
      m.fErrors.assign(start.size(), 0.0);
      m.fCovariance.clear();
      if (m.fStatus == 0) m.fStatus = 4;
   }
   // Every kept point counts, non-finite ones too; never below 0.
   Int_t ndf = std::max(0, Int_t(pb.fPoints.size()) - Int_t(pb.fFree.size()));
   f1->SetParameters(pb.fParams.data());
   f1->SetParErrors(m.fErrors.data());
   f1->SetChisquare(m.fChi2);
   f1->SetNDF(ndf);
   f1->SetNumberFitPoints(Int_t(pb.fPoints.size()));
   if (!opt.fQuiet) PrintSummary(*f1, m, pb.fCalls, ndf);

   if (!opt.fNoStore) {
      if (!opt.fPlus) {
         for (Int_t i = fFunctions->GetSize() - 1; i >= 0; --i) {
            TF1 *old = dynamic_cast<TF1 *>(fFunctions->At(i));
            if (!old || old == f1) continue;
            fFunctions->Remove(old);
            old->SetParent(0);
            if (old->IsOnHeap()) delete old;
         }
      }
      // A function already in the list is refitted in place, not duplicated.
      TF1 *stored = fFunctions->FindObject(static_cast<TObject *>(f1)) && !opt.fPlus ? f1 : 0;
      if (!stored) {
         stored = new TF1(*f1);
         stored->SetBit(TF1::kNotGlobal);
         fFunctions->Add(stored);
      }
      stored->SetParent(this);
      stored->SetRange(xmin, xmax); // the stored copy covers the fit range
      stored->SetBit(TF1::kNotDraw, opt.fNoDraw);
   }
   if (!opt.fNoStore && !opt.fNoDraw) {
      if (!gPad || !gPad->GetListOfPrimitives()->FindObject(static_cast<TObject *>(this))) Draw(goption);
      if (gPad) gPad->Modified();
   }
   if (opt.fResult) {
      std::vector<bool> fixed(f1->GetNpar());
      for (Int_t i = 0; i < f1->GetNpar(); ++i) fixed[i] = rootlite::IsFixedParameter(*f1, i);
      TFitResult *r = new TFitResult(*f1, m.fStatus, m.fChi2, ndf > 0 ? ndf : 0, pb.fCalls, m.fEdm, m.fCovariance,
                                     fixed, kMinimizerName);
      r->SetName(TString::Format("TFitResult-%s-%s", GetName(), f1->GetName()));
      result = TFitResultPtr(r);
   }
   return m.fStatus;
}
