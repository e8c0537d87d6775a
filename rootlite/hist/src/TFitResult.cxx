// TFitResult: values, errors and covariance of a finished fit.
#include "TFitResult.h"

#include "TF1.h"

#include <gsl/gsl_cdf.h>

#include <cmath>
#include <cstdio>

/// An empty result carrying only a status.
TFitResult::TFitResult(int status) : TNamed("TFitResult", "TFitResult"), fStatus(status) {}

/// Takes values, errors and names from the fitted function f.
TFitResult::TFitResult(const TF1 &f, int status, double chi2, unsigned int ndf, unsigned int ncalls, double edm,
                       const std::vector<double> &cov, const std::vector<bool> &fixed, const char *minimizer)
   : TNamed("TFitResult", "TFitResult"), fStatus(status), fVal(chi2), fEdm(edm), fNdf(ndf), fNCalls(ncalls),
     fCovMatrix(cov), fFixed(fixed), fMinimizer(minimizer ? minimizer : "")
{
   Int_t npar = f.GetNpar();
   for (Int_t i = 0; i < npar; ++i) {
      fParams.push_back(f.GetParameter(i));
      fErrors.push_back(f.GetParError(i));
      fParNames.push_back(f.GetParName(i));
      if (!(i < Int_t(fixed.size()) && fixed[i])) ++fNFree;
   }
   fCovStatus = cov.empty() ? 0 : 3;
}

/// Nothing to release beyond the members.
TFitResult::~TFitResult() {}

/// Chi-square probability for the degrees of freedom.
double TFitResult::Prob() const
{
   if (fNdf == 0) return 0;
   return gsl_cdf_chisq_Q(fVal, fNdf);
}

/// Name of parameter i ("par_i" when unnamed).
std::string TFitResult::ParName(unsigned int i) const
{
   if (i < fParNames.size() && !fParNames[i].empty()) return fParNames[i];
   return "par_" + std::to_string(i);
}

/// Covariance of parameters i and j (0 when unknown).
double TFitResult::CovMatrix(unsigned int i, unsigned int j) const
{
   size_t n = fParams.size();
   if (i >= n || j >= n || fCovMatrix.size() != n * n) return 0;
   return fCovMatrix[i * n + j];
}

/// Correlation of parameters i and j (0 when unknown).
double TFitResult::Correlation(unsigned int i, unsigned int j) const
{
   double d = std::sqrt(CovMatrix(i, i) * CovMatrix(j, j));
   return d > 0 ? CovMatrix(i, j) / d : 0;
}

/// The summary block: minimizer, chi-square, NDf, then the parameters.
void TFitResult::Print(Option_t *) const
{
   std::printf("\n****************************************\n");
   if (fParams.empty()) {
      std::printf("            Invalid FitResult  (status = %d )\n", fStatus);
      std::printf("****************************************\n");
      return;
   }
   std::printf("Minimizer is %s\n", fMinimizer.c_str());
   std::printf("%-25s = %12g\n", "Chi2", fVal);
   std::printf("%-25s = %12u\n", "NDf", fNdf);
   std::printf("%-25s = %12g\n", "Edm", fEdm);
   std::printf("%-25s = %12u\n", "NCalls", fNCalls);
   for (unsigned int i = 0; i < fParams.size(); ++i) {
      if (IsParameterFixed(i))
         std::printf("%-25s = %12g \t (fixed)\n", ParName(i).c_str(), fParams[i]);
      else
         std::printf("%-25s = %12g   +/-   %-12g\n", ParName(i).c_str(), fParams[i], fErrors[i]);
   }
}
