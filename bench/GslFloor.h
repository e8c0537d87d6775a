// The floor of a rocking-curve fit: base + amp exp(-((x - mu)/sigma)^2 / 2)
// fitted by chi-square (errors sqrt(y), empty bins left out) with raw GSL
// gsl_multifit_nlinear (trust region, Levenberg-Marquardt, Cholesky solver,
// the analytic Jacobian below; xtol = gtol = 1e-10, ftol = 0, at most 1000
// iterations), from start values read off the curve by the fitter's rules.
#ifndef TOVALIN_BENCH_GSLFLOOR_H
#define TOVALIN_BENCH_GSLFLOOR_H

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

/// Start values: baseline the 0.1 quantile, amplitude and centre from the
/// maximum, sigma from the width at half maximum (one side doubled at an
/// edge, the range when neither side falls), at least half a bin.
inline void StartValues(const std::vector<double> &x, const std::vector<double> &y, double bw, double range, double p[4])
{
   const size_t n = y.size();
   size_t imax = 0;
   for (size_t i = 1; i < n; ++i)
      if (y[i] > y[imax]) imax = i;
   std::vector<double> s = y;
   const size_t k = std::min(n - 1, size_t(0.1 * double(n - 1) + 0.5));
   std::nth_element(s.begin(), s.begin() + long(k), s.end());
   const double base = s[k], amp = y[imax] - base, mu = x[imax], half = base + amp / 2;
   auto cross = [&](long step, bool &found) {
      found = false;
      for (long i = long(imax) + step; i >= 0 && i < long(n); i += step)
         if (y[size_t(i)] <= half) {
            found = true;
            const size_t a = size_t(i - step), b = size_t(i);
            return y[a] == y[b] ? x[b] : x[a] + (x[b] - x[a]) * (y[a] - half) / (y[a] - y[b]);
         }
      return step > 0 ? x.back() : x.front();
   };
   bool left, right;
   const double xl = cross(-1, left), xr = cross(+1, right);
   const double fwhm = left && right ? xr - xl : (left ? 2 * (mu - xl) : (right ? 2 * (xr - mu) : range));
   p[0] = base, p[1] = amp, p[2] = mu, p[3] = std::max(fwhm / 2.3548200450309493, bw / 2);
}

/// The points of one fit: abscissae, counts and weights 1/sqrt(y) of the
/// non-empty bins.
struct FitData {
   std::vector<double> fX, fY, fW;
   FitData(const std::vector<double> &x, const std::vector<double> &y)
   {
      for (size_t i = 0; i < y.size(); ++i)
         if (y[i] > 0) {
            fX.push_back(x[i]);
            fY.push_back(y[i]);
            fW.push_back(1 / std::sqrt(y[i]));
         }
   }
};

inline int GslResiduals(const gsl_vector *p, void *data, gsl_vector *f)
{
   const FitData &d = *static_cast<const FitData *>(data);
   const double b = gsl_vector_get(p, 0), a = gsl_vector_get(p, 1), m = gsl_vector_get(p, 2), s = gsl_vector_get(p, 3);
   for (size_t i = 0; i < d.fX.size(); ++i) {
      const double t = (d.fX[i] - m) / s;
      gsl_vector_set(f, i, (b + a * std::exp(-0.5 * t * t) - d.fY[i]) * d.fW[i]);
   }
   return GSL_SUCCESS;
}

inline int GslJacobian(const gsl_vector *p, void *data, gsl_matrix *J)
{
   const FitData &d = *static_cast<const FitData *>(data);
   const double a = gsl_vector_get(p, 1), m = gsl_vector_get(p, 2), s = gsl_vector_get(p, 3);
   for (size_t i = 0; i < d.fX.size(); ++i) {
      const double t = (d.fX[i] - m) / s, e = std::exp(-0.5 * t * t), w = d.fW[i];
      gsl_matrix_set(J, i, 0, w);
      gsl_matrix_set(J, i, 1, w * e);
      gsl_matrix_set(J, i, 2, w * a * e * t / s);
      gsl_matrix_set(J, i, 3, w * a * e * t * t / s);
   }
   return GSL_SUCCESS;
}

/// One fit from the start values; returns GSL's status, fills the
/// parameters and the number of iterations.
inline int GslFit(FitData &d, const double start[4], double par[4], size_t &iterations)
{
   gsl_multifit_nlinear_fdf fdf;
   fdf.f = GslResiduals;
   fdf.df = GslJacobian;
   fdf.fvv = nullptr;
   fdf.n = d.fX.size();
   fdf.p = 4;
   fdf.params = &d;
   iterations = 0;
   if (fdf.n < 4) {
      std::copy(start, start + 4, par);
      return GSL_EINVAL;
   }
   gsl_multifit_nlinear_parameters prm = gsl_multifit_nlinear_default_parameters();
   prm.solver = gsl_multifit_nlinear_solver_cholesky;
   gsl_multifit_nlinear_workspace *ws = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &prm, fdf.n, 4);
   double p0[4] = {start[0], start[1], start[2], start[3]};
   gsl_vector_view p = gsl_vector_view_array(p0, 4);
   int info = 0;
   gsl_multifit_nlinear_init(&p.vector, &fdf, ws);
   const int status = gsl_multifit_nlinear_driver(1000, 1e-10, 1e-10, 0.0, nullptr, nullptr, &info, ws);
   for (int k = 0; k < 4; ++k) par[k] = gsl_vector_get(ws->x, size_t(k));
   iterations = gsl_multifit_nlinear_niter(ws);
   gsl_multifit_nlinear_free(ws);
   return status;
}

} // namespace bench

#endif
