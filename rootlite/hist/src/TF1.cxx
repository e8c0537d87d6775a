// TF1: parameters, evaluation, built-in formulas and the global list.
#include "TF1.h"
#include "TVirtualHistPainter.h"

#include "FixedParameter.h"
#include "RootliteInterpreter.h"
#include "TError.h"
#include "TList.h"
#include "TMath.h"
#include "TROOT.h"
#include "TStyle.h"
#include "TVirtualPad.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Bool_t TF1::fgAddToGlobList = kTRUE;

namespace {
/// Gaussian p0*exp(-0.5*((x-p1)/p2)^2); a zero width gives 0 off the centre.
Double_t BuiltinGaus(Double_t *x, Double_t *p)
{
   if (p[2] == 0) return x[0] == p[1] ? p[0] : 0;
   Double_t a = (x[0] - p[1]) / p[2];
   return p[0] * std::exp(-0.5 * a * a);
}

/// Normalised Gaussian: area p0.
Double_t BuiltinGausn(Double_t *x, Double_t *p)
{
   if (p[2] == 0) return 0;
   return BuiltinGaus(x, p) / (std::sqrt(2 * TMath::Pi()) * p[2]);
}

/// exp(p0 + p1*x).
Double_t BuiltinExpo(Double_t *x, Double_t *p)
{
   return std::exp(p[0] + p[1] * x[0]);
}

const char *kGausNames[] = {"Constant", "Mean", "Sigma"};
const char *kExpoNames[] = {"Constant", "Slope"};

/// gROOT's list of functions, or null once the registry is gone.
TList *GlobalFunctions()
{
   if (!ROOT::Internal::RootIsAlive()) return 0;
   return static_cast<TList *>(gROOT->GetListOfFunctions());
}

/// Makes "TF1::InitStandardFunctions();" runnable through gROOT->ProcessLine,
/// the way the framework's registry initialises the built-ins.
struct CommandRegistration {
   CommandRegistration()
   {
      rootlite::RegisterCommand("TF1::InitStandardFunctions", [](const std::vector<TString> &args) -> Long_t {
         if (!args.empty()) return -1;
         TF1::InitStandardFunctions();
         return 0;
      });
   }
} gCommandRegistration;
} // namespace

/// An empty function: no parameters, no expression, not registered.
TF1::TF1() : TNamed()
{
   SetBit(kNotGlobal);
}

/// A built-in formula: "gaus", "gausn", "expo" or "polN" (N = 0..9).
TF1::TF1(const char *name, const char *formula, Double_t xmin, Double_t xmax, EAddToList addToGlobList, bool)
   : TNamed(name, formula)
{
   Init(xmin, xmax, 0, 1, addToGlobList);
   if (!SetBuiltin(formula)) {
      Error("TF1", "formula \"%s\" is not supported, only gaus, gausn, expo and pol0..pol9", formula ? formula : "");
      MakeZombie();
   }
}

/// A function with npar parameters but no expression (evaluates to 0).
TF1::TF1(const char *name, Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim, EAddToList addToGlobList)
   : TNamed(name, name)
{
   Init(xmin, xmax, npar, ndim, addToGlobList);
}

/// A function computed by fcn(x, params).
TF1::TF1(const char *name, Double_t (*fcn)(Double_t *, Double_t *), Double_t xmin, Double_t xmax, Int_t npar,
         Int_t ndim, EAddToList addToGlobList)
   : TNamed(name, name)
{
   Init(xmin, xmax, npar, ndim, addToGlobList);
   if (fcn) fFunctor = fcn;
}

/// A function computed by fcn(x, params), const arguments.
TF1::TF1(const char *name, Double_t (*fcn)(const Double_t *, const Double_t *), Double_t xmin, Double_t xmax,
         Int_t npar, Int_t ndim, EAddToList addToGlobList)
   : TNamed(name, name)
{
   Init(xmin, xmax, npar, ndim, addToGlobList);
   if (fcn) fFunctor = [fcn](Double_t *x, Double_t *p) { return fcn(x, p); };
}

/// A copy, not registered in the global list.
TF1::TF1(const TF1 &f1) : TNamed(), TAttLine(), TAttFill(), TAttMarker()
{
   f1.Copy(*this);
}

/// Copies f1's contents; the registration of this function is kept.
TF1 &TF1::operator=(const TF1 &rhs)
{
   if (this != &rhs) rhs.Copy(*this);
   return *this;
}

/// Leaves the global list and the owning histogram's list.
TF1::~TF1()
{
   if (TList *functions = GlobalFunctions()) functions->Remove(this);
   if (fParent) fParent->RecursiveRemove(this);
}

/// Common set-up: range, parameters named p0.., style, registration.
void TF1::Init(Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim, EAddToList addToGlobList)
{
   fXmin = xmin;
   fXmax = xmax;
   if (npar < 0) {
      Error("TF1", "number of parameters must not be negative, got %d", npar);
      npar = 0;
   }
   fNdim = ndim;
   ResetParameters(npar);
   if (gStyle) {
      SetLineColor(gStyle->GetFuncColor());
      SetLineWidth(gStyle->GetFuncWidth());
      SetLineStyle(gStyle->GetFuncStyle());
   }
   SetFillStyle(0);
   Bool_t add = addToGlobList == EAddToList::kAdd || (addToGlobList == EAddToList::kDefault && fgAddToGlobList);
   TList *functions = add ? GlobalFunctions() : 0;
   if (!functions) {
      SetBit(kNotGlobal);
      return;
   }
   if (TF1 *old = dynamic_cast<TF1 *>(functions->FindObject(GetName()))) {
      functions->Remove(old);
      old->SetBit(kNotGlobal);
   }
   functions->Add(this);
}

/// npar parameters at 0, with no errors or limits, named "p0", "p1", ...
void TF1::ResetParameters(Int_t npar)
{
   fNpar = npar;
   fParams.assign(npar, 0.0);
   fParErrors.assign(npar, 0.0);
   fParMin.assign(npar, 0.0);
   fParMax.assign(npar, 0.0);
   fParNames.resize(npar);
   for (Int_t i = 0; i < npar; ++i) fParNames[i] = TString::Format("p%d", i);
}

/// Sets up one of the built-in formulas; false for anything else.
Bool_t TF1::SetBuiltin(const char *formula)
{
   TString f = formula ? formula : "";
   if (f == "gaus" || f == "gausn") {
      ResetParameters(3);
      for (Int_t i = 0; i < 3; ++i) fParNames[i] = kGausNames[i];
      fFunctor = f == "gaus" ? BuiltinGaus : BuiltinGausn;
      fNumber = f == "gaus" ? 100 : 110;
      return kTRUE;
   }
   if (f == "expo") {
      ResetParameters(2);
      for (Int_t i = 0; i < 2; ++i) fParNames[i] = kExpoNames[i];
      fFunctor = BuiltinExpo;
      fNumber = 200;
      return kTRUE;
   }
   if (f.Length() == 4 && f.BeginsWith("pol") && f[3] >= '0' && f[3] <= '9') {
      Int_t degree = f[3] - '0';
      ResetParameters(degree + 1);
      fFunctor = [degree](Double_t *x, Double_t *p) {
         Double_t sum = 0;
         for (Int_t i = degree; i >= 0; --i) sum = sum * x[0] + p[i];
         return sum;
      };
      fNumber = 300 + degree;
      return kTRUE;
   }
   return kFALSE;
}

/// Registers the built-in functions gaus, gausn, expo and pol0..pol9 in the
/// global list (those already there are kept).
void TF1::InitStandardFunctions()
{
   TList *functions = GlobalFunctions();
   if (!functions) return;
   const char *names[] = {"gaus", "gausn", "expo", "pol0", "pol1", "pol2", "pol3",
                          "pol4", "pol5",  "pol6", "pol7", "pol8", "pol9"};
   for (const char *name : names)
      if (!functions->FindObject(name)) new TF1(name, name, -1, 1, EAddToList::kAdd);
}

/// Whether new functions go to the global list; returns the previous value.
Bool_t TF1::DefaultAddToGlobalList(Bool_t on)
{
   Bool_t previous = fgAddToGlobList;
   fgAddToGlobList = on;
   return previous;
}

/// A copy, renamed when newname is given; not registered globally.
TObject *TF1::Clone(const char *newname) const
{
   TF1 *f = new TF1(*this);
   if (newname && *newname) f->SetName(newname);
   return f;
}

/// Copies everything but the registration and the owner into obj.
void TF1::Copy(TObject &obj) const
{
   TF1 *f = dynamic_cast<TF1 *>(&obj);
   if (!f || f == this) {
      Error("Copy", "target is not another TF1");
      return;
   }
   TList *functions = GlobalFunctions();
   Bool_t registered = functions && functions->FindObject(static_cast<const TObject *>(f));
   TNamed::Copy(*f);
   f->SetBit(kNotGlobal, !registered);
   static_cast<TAttLine &>(*f) = *this;
   static_cast<TAttFill &>(*f) = *this;
   static_cast<TAttMarker &>(*f) = *this;
   f->fXmin = fXmin;
   f->fXmax = fXmax;
   f->fNpar = fNpar;
   f->fNdim = fNdim;
   f->fNpx = fNpx;
   f->fNumber = fNumber;
   f->fNpfits = fNpfits;
   f->fNDF = fNDF;
   f->fChisquare = fChisquare;
   f->fMaximum = fMaximum;
   f->fMinimum = fMinimum;
   f->fParams = fParams;
   f->fParErrors = fParErrors;
   f->fParMin = fParMin;
   f->fParMax = fParMax;
   f->fParNames = fParNames;
   f->fFunctor = fFunctor;
   f->fParent = 0;
}

/// Puts the function on the current pad, clearing it unless "same".
void TF1::Draw(Option_t *option)
{
   TString opt = option;
   opt.ToLower();
   if (gPad && !opt.Contains("same")) gPad->Clear();
   AppendPad(option);
}

/// Draws a copy that the pad may delete.
TF1 *TF1::DrawCopy(Option_t *option) const
{
   TF1 *f = static_cast<TF1 *>(Clone());
   f->SetBit(kCanDelete);
   f->AppendPad(option);
   return f;
}

/// Value at (x, y, z, t) with the stored parameters; the range is ignored.
Double_t TF1::Eval(Double_t x, Double_t y, Double_t z, Double_t t) const
{
   if (!fFunctor) return 0;
   Double_t xx[4] = {x, y, z, t};
   return fFunctor(xx, const_cast<Double_t *>(fParams.data()));
}

/// Value at x with params (the stored ones when null).
Double_t TF1::EvalPar(const Double_t *x, const Double_t *params)
{
   if (!fFunctor || !x) return 0;
   return fFunctor(const_cast<Double_t *>(x), const_cast<Double_t *>(params ? params : fParams.data()));
}

/// Same as Eval.
Double_t TF1::operator()(Double_t x, Double_t y, Double_t z, Double_t t) const
{
   return Eval(x, y, z, t);
}

/// Same as EvalPar.
Double_t TF1::operator()(const Double_t *x, const Double_t *params)
{
   return EvalPar(x, params);
}

/// Fixes a parameter at value for fits (limits equal, as the framework does).
void TF1::FixParameter(Int_t ipar, Double_t value)
{
   if (!CheckPar(ipar)) return;
   fParams[ipar] = value;
   if (value != 0)
      SetParLimits(ipar, value, value);
   else
      SetParLimits(ipar, 1, 1);
}

/// Frees a fixed parameter (drops its limits).
void TF1::ReleaseParameter(Int_t ipar)
{
   if (!CheckPar(ipar)) return;
   fParMin[ipar] = fParMax[ipar] = 0;
}

/// Largest or smallest value on [xmin, xmax] from a scan of fNpx points.
Double_t TF1::ScanExtremum(Double_t xmin, Double_t xmax, Bool_t findMax) const
{
   if (xmin >= xmax) {
      xmin = fXmin;
      xmax = fXmax;
   }
   Int_t n = std::max(fNpx, 2);
   Double_t best = Eval(xmin);
   for (Int_t i = 1; i <= n; ++i) {
      Double_t v = Eval(xmin + (xmax - xmin) * i / n);
      if (findMax ? v > best : v < best) best = v;
   }
   return best;
}

/// Maximum over [xmin, xmax] (the function range when empty).
Double_t TF1::GetMaximum(Double_t xmin, Double_t xmax, Double_t, Int_t, Bool_t) const
{
   if (fMaximum != -1111) return fMaximum;
   return ScanExtremum(xmin, xmax, kTRUE);
}

/// Minimum over [xmin, xmax] (the function range when empty).
Double_t TF1::GetMinimum(Double_t xmin, Double_t xmax, Double_t, Int_t, Bool_t) const
{
   if (fMinimum != -1111) return fMinimum;
   return ScanExtremum(xmin, xmax, kFALSE);
}

/// Degrees of freedom of the last fit; when not set, the fitted points minus
/// all parameters (as ROOT's TF1::GetNDF).
Int_t TF1::GetNDF() const
{
   if (fNDF == 0 && fNpfits > fNpar) return fNpfits - fNpar;
   return fNDF;
}

/// Parameters that a fit may vary.
Int_t TF1::GetNumberFreeParameters() const
{
   Int_t nfree = 0;
   for (Int_t i = 0; i < fNpar; ++i)
      if (!rootlite::IsFixedParameter(*this, i)) ++nfree;
   return nfree;
}

/// Value of the parameter called name (0 with an error when unknown).
Double_t TF1::GetParameter(const TString &name) const
{
   Int_t ipar = GetParNumber(name);
   if (ipar < 0) {
      Error("GetParameter", "parameter %s not found", name.Data());
      return 0;
   }
   return fParams[ipar];
}

/// Copies the parameters into params.
void TF1::GetParameters(Double_t *params)
{
   if (params) std::copy(fParams.begin(), fParams.end(), params);
}

/// Fit limits of parameter ipar (0, 0 when none).
void TF1::GetParLimits(Int_t ipar, Double_t &parmin, Double_t &parmax) const
{
   parmin = parmax = 0;
   if (!CheckPar(ipar)) return;
   parmin = fParMin[ipar];
   parmax = fParMax[ipar];
}

/// Name of parameter ipar ("" outside the parameters).
const char *TF1::GetParName(Int_t ipar) const
{
   return CheckPar(ipar) ? fParNames[ipar].Data() : "";
}

/// Index of the parameter called name, -1 when none.
Int_t TF1::GetParNumber(const char *name) const
{
   if (!name) return -1;
   for (Int_t i = 0; i < fNpar; ++i)
      if (fParNames[i] == name) return i;
   return -1;
}

/// Chi-square probability of the last fit.
Double_t TF1::GetProb() const
{
   Int_t ndf = GetNDF();
   if (ndf <= 0) return 0;
   return gsl_cdf_chisq_Q(fChisquare, ndf);
}

/// Paints the curve through the function painter of the pad library.
void TF1::Paint(Option_t *option)
{
   if (TVirtualHistPainter *painter = TVirtualHistPainter::FunctionPainter()) painter->PaintFunction(this, option);
}

/// Distance in pixels from (px, py) to the drawn curve.
Int_t TF1::DistancetoPrimitive(Int_t px, Int_t py)
{
   TVirtualHistPainter *painter = TVirtualHistPainter::FunctionPainter();
   return painter ? painter->DistancetoFunction(this, px, py) : 9999;
}

/// Name, formula and parameters.
void TF1::Print(Option_t *) const
{
   std::printf("TF1: %s\t%s\n", GetName(), GetTitle());
   for (Int_t i = 0; i < fNpar; ++i)
      std::printf("   %-10s = %g +/- %g\n", fParNames[i].Data(), fParams[i], fParErrors[i]);
}

/// Degrees of freedom of the last fit.
void TF1::SetNDF(Int_t ndf)
{
   fNDF = ndf;
}

/// Number of points used to draw the function (4 .. 10000000).
void TF1::SetNpx(Int_t npx)
{
   if (npx < 4 || npx > 10000000) {
      Warning("SetNpx", "Number of points must be >=4 && <= 10000000, fNpx set to 4 or 10000000");
      npx = npx < 4 ? 4 : 10000000;
   }
   fNpx = npx;
}

/// Sets one parameter; an index outside the parameters is ignored.
void TF1::SetParameter(Int_t param, Double_t value)
{
   if (!CheckPar(param)) return;
   fParams[param] = value;
}

/// Sets the parameter called name.
void TF1::SetParameter(const TString &name, Double_t value)
{
   Int_t ipar = GetParNumber(name);
   if (ipar < 0) {
      Error("SetParameter", "parameter %s not found", name.Data());
      return;
   }
   fParams[ipar] = value;
}

/// Copies exactly npar values from params.
void TF1::SetParameters(const Double_t *params)
{
   if (!params) return;
   std::copy(params, params + fNpar, fParams.begin());
}

/// Sets the first npar of the given values.
void TF1::SetParameters(Double_t p0, Double_t p1, Double_t p2, Double_t p3, Double_t p4, Double_t p5, Double_t p6,
                        Double_t p7, Double_t p8, Double_t p9, Double_t p10)
{
   Double_t p[11] = {p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
   for (Int_t i = 0; i < fNpar && i < 11; ++i) fParams[i] = p[i];
}

/// Sets the error of one parameter.
void TF1::SetParError(Int_t ipar, Double_t error)
{
   if (!CheckPar(ipar)) return;
   fParErrors[ipar] = error;
}

/// Copies npar errors from errors.
void TF1::SetParErrors(const Double_t *errors)
{
   if (!errors) return;
   std::copy(errors, errors + fNpar, fParErrors.begin());
}

/// Fit limits of parameter ipar; equal non-zero limits fix it.
void TF1::SetParLimits(Int_t ipar, Double_t parmin, Double_t parmax)
{
   if (!CheckPar(ipar)) return;
   fParMin[ipar] = parmin;
   fParMax[ipar] = parmax;
}

/// Renames parameter ipar.
void TF1::SetParName(Int_t ipar, const char *name)
{
   if (!CheckPar(ipar)) return;
   fParNames[ipar] = name ? name : "";
}

/// Renames the first parameters in order.
void TF1::SetParNames(const char *name0, const char *name1, const char *name2, const char *name3, const char *name4,
                      const char *name5, const char *name6, const char *name7, const char *name8, const char *name9,
                      const char *name10)
{
   const char *names[11] = {name0, name1, name2, name3, name4, name5, name6, name7, name8, name9, name10};
   for (Int_t i = 0; i < fNpar && i < 11; ++i) SetParName(i, names[i]);
}

/// Range over which the function is drawn and, with "R", fitted.
void TF1::SetRange(Double_t xmin, Double_t xmax)
{
   fXmin = xmin;
   fXmax = xmax;
   if (gPad && TestBit(kMustCleanup)) gPad->Modified();
}
