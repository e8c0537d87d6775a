// TFitResult: the full outcome of a fit: status, parameter values and
// errors, covariance, chi-square and degrees of freedom.
#ifndef ROOTLITE_TFitResult
#define ROOTLITE_TFitResult

#include "TNamed.h"

#include <string>
#include <vector>

// Holds its own copies of a fit's numbers, so they can still be read after the fitted function has
// changed or gone. The constructor taking a TF1 receives the whole outcome at once, and the public
// methods after that only read it. Parameters, errors and fixed flags are indexed by parameter
// number, and the inline lookups check the index against the vector they read.
class TF1;

class TFitResult : public TNamed {
   RL_CLASS(TFitResult, TNamed)
private:
   int fStatus = -1;
   int fCovStatus = 0;
   double fVal = 0;  // minimum of the chi-square
   double fEdm = -1; // estimated distance to the minimum
   unsigned int fNdf = 0;
   unsigned int fNFree = 0;
   unsigned int fNCalls = 0;
   std::vector<double> fParams;
   std::vector<double> fErrors;
   // Element (i, j) sits at i * npar + j, so with 3 parameters (1, 2) is at index 5.
   std::vector<double> fCovMatrix; // npar x npar, row major
   std::vector<bool> fFixed;
   std::vector<std::string> fParNames;
   std::string fMinimizer;

public:
   TFitResult(int status = 0);
   // rootlite: filled by the fit from the fitted function and the minimum.
   TFitResult(const TF1 &f, int status, double chi2, unsigned int ndf, unsigned int ncalls, double edm,
              const std::vector<double> &cov, const std::vector<bool> &fixed, const char *minimizer);
   virtual ~TFitResult();

   using TObject::Error;
   bool IsEmpty() const { return fParams.empty(); }
   // Depends on the status alone; IsEmpty tells whether there are parameters to read.
   bool IsValid() const { return fStatus == 0; }
   int Status() const { return fStatus; }
   int CovMatrixStatus() const { return fCovStatus; }
   double MinFcnValue() const { return fVal; }
   double Chi2() const { return fVal; }
   double Edm() const { return fEdm; }
   unsigned int Ndf() const { return fNdf; }
   double Prob() const;
   unsigned int NPar() const { return (unsigned int)fParams.size(); }
   unsigned int NTotalParameters() const { return NPar(); }
   unsigned int NFreeParameters() const { return fNFree; }
   unsigned int NCalls() const { return fNCalls; }
   const std::vector<double> &Parameters() const { return fParams; }
   const std::vector<double> &Errors() const { return fErrors; }
   const double *GetParams() const { return fParams.data(); }
   const double *GetErrors() const { return fErrors.data(); }
   // An index past the end gives 0. A negative argument converts to a huge unsigned value and ends
   // there too.
   double Parameter(unsigned int i) const { return i < fParams.size() ? fParams[i] : 0; }
   double Value(unsigned int i) const { return Parameter(i); }
   double ParError(unsigned int i) const { return i < fErrors.size() ? fErrors[i] : 0; }
   // Would hide TObject's message function of the same name without the using declaration above.
   double Error(unsigned int i) const { return ParError(i); }
   std::string ParName(unsigned int i) const;
   // False also for an index out of range, so it does not prove that the parameter exists.
   bool IsParameterFixed(unsigned int ipar) const { return ipar < fFixed.size() && fFixed[ipar]; }
   double CovMatrix(unsigned int i, unsigned int j) const;
   double Correlation(unsigned int i, unsigned int j) const;
   void Print(Option_t *option = "") const override;
};

#endif
