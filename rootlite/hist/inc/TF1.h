// TF1: a one-dimensional function with parameters, made from a built-in
// formula ("gaus", "expo", "polN"), a function pointer, a callable or a
// member function; carries parameter names, values, errors, limits and range.
#ifndef ROOTLITE_TF1
#define ROOTLITE_TF1

#include "TNamed.h"
#include "TAttLine.h"
#include "TAttFill.h"
#include "TAttMarker.h"

#include <functional>
#include <vector>

// Wraps a callable of the form f(x, params) together with its range and the values, errors, limits
// and names of its parameters. The template constructors run Init for the range and sizes and then
// store the callable in fFunctor, so functors and member functions end up behind one signature.
// Parameter data sits in parallel vectors indexed by parameter number, and the inline getters
// guard an index with CheckPar, which looks at fNpar and not at the vectors. Fit outcomes such as
// chi-square and the number of points are merely stored here through setters.
class TF1 : public TNamed, public TAttLine, public TAttFill, public TAttMarker {
   RL_CLASS(TF1, TNamed)
public:
   enum EStatusBits { kNotGlobal = BIT(10), kNotDraw = BIT(9) };
   // Scoped, so neither a bool nor an int converts to it and an argument meant for ndim cannot
   // slip into this place unnoticed.
   enum class EAddToList { kDefault, kAdd, kNo };
   using Functor_t = std::function<Double_t(Double_t *, Double_t *)>;

private:
   Double_t fXmin = 0;
   Double_t fXmax = 1;
   // GetParameter and GetParError trust this count after CheckPar, so fParams and fParErrors must
   // hold at least this many elements whenever it changes.
   Int_t fNpar = 0;
   Int_t fNdim = 1;
   Int_t fNpx = 100;
   Int_t fNumber = 0; // 100 gaus, 200 expo, 300 + n pol n, 0 user function
   Int_t fNpfits = 0;
   Int_t fNDF = 0;
   Double_t fChisquare = 0;
   // -1111 marks an unset extremum, the same value SetMaximum() and SetMinimum() store when called
   // without an argument. A real limit of exactly -1111 cannot be told from an unset one.
   Double_t fMaximum = -1111;
   Double_t fMinimum = -1111;
   std::vector<Double_t> fParams;
   std::vector<Double_t> fParErrors;
   std::vector<Double_t> fParMin;
   std::vector<Double_t> fParMax;
   std::vector<TString> fParNames;
   // Empty until a callable is stored. Both pointers are non-const, so a callable may write to the
   // coordinates and parameters it is handed.
   Functor_t fFunctor;
   TObject *fParent = 0;

   static Bool_t fgAddToGlobList;

   void Init(Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim, EAddToList addToGlobList);
   Bool_t SetBuiltin(const char *formula);
   void ResetParameters(Int_t npar);
   // With fNpar = 3 the indices 0, 1 and 2 pass, while -1 and 3 fail. With no parameters, no index
   // passes.
   Bool_t CheckPar(Int_t ipar) const { return ipar >= 0 && ipar < fNpar; }
   Double_t ScanExtremum(Double_t xmin, Double_t xmax, Bool_t findMax) const;

public:
   TF1();
   TF1(const char *name, const char *formula, Double_t xmin = 0, Double_t xmax = 1,
       EAddToList addToGlobList = EAddToList::kDefault, bool vectorize = false);
   TF1(const char *name, Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim = 1,
       EAddToList addToGlobList = EAddToList::kDefault);
   TF1(const char *name, Double_t (*fcn)(Double_t *, Double_t *), Double_t xmin = 0, Double_t xmax = 1,
       Int_t npar = 0, Int_t ndim = 1, EAddToList addToGlobList = EAddToList::kDefault);
   // A function pointer with const arguments is a separate type that does not convert to the one
   // above. The template below would accept it only with range and npar spelled out, as it has no
   // defaults for them.
   TF1(const char *name, Double_t (*fcn)(const Double_t *, const Double_t *), Double_t xmin = 0, Double_t xmax = 1,
       Int_t npar = 0, Int_t ndim = 1, EAddToList addToGlobList = EAddToList::kDefault);
   template <typename Func>
   TF1(const char *name, Func f, Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim = 1,
       EAddToList addToGlobList = EAddToList::kDefault)
      : TNamed(name, name)
   {
      Init(xmin, xmax, npar, ndim, addToGlobList);
      // The lambda holds its own copy of f, so later changes to the caller's object are not seen.
      // It is mutable because a captured copy is const otherwise, and a functor with a non-const
      // operator() could not be called. std::function also requires that f can be copied.
      fFunctor = [f](Double_t *x, Double_t *p) mutable -> Double_t { return f(x, p); };
   }
   // Keeps p by value, not the object behind it. With a raw pointer the object must outlive this
   // function and its copies; a std::shared_ptr keeps it alive.
   template <class PtrObj, typename MemFn>
   TF1(const char *name, const PtrObj &p, MemFn memFn, Double_t xmin, Double_t xmax, Int_t npar, Int_t ndim = 1,
       EAddToList addToGlobList = EAddToList::kDefault)
      : TNamed(name, name)
   {
      Init(xmin, xmax, npar, ndim, addToGlobList);
      // Dereferencing first and then using .* works for smart pointers too, which have no ->*
      // operator.
      fFunctor = [p, memFn](Double_t *x, Double_t *par) -> Double_t { return ((*p).*memFn)(x, par); };
   }
   TF1(const TF1 &f1);
   TF1 &operator=(const TF1 &rhs);
   virtual ~TF1();

   static void InitStandardFunctions();
   static Bool_t DefaultAddToGlobalList(Bool_t on = kTRUE);

   TObject *Clone(const char *newname = "") const override;
   void Copy(TObject &f1) const override;
   void Draw(Option_t *option = "") override;
   virtual TF1 *DrawCopy(Option_t *option = "") const;
   // Takes at most four coordinates. Functions of more dimensions need the array forms, which are
   // not const and so cannot be called on a const TF1.
   virtual Double_t Eval(Double_t x, Double_t y = 0, Double_t z = 0, Double_t t = 0) const;
   virtual Double_t EvalPar(const Double_t *x, const Double_t *params = 0);
   virtual Double_t operator()(Double_t x, Double_t y = 0, Double_t z = 0, Double_t t = 0) const;
   virtual Double_t operator()(const Double_t *x, const Double_t *params = 0);
   virtual void FixParameter(Int_t ipar, Double_t value);
   virtual void ReleaseParameter(Int_t ipar);
   Bool_t IsValid() const { return (Bool_t)fFunctor; }

   virtual Double_t GetChisquare() const { return fChisquare; }
   virtual Double_t GetMaximum(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10, Int_t maxiter = 100,
                               Bool_t logx = false) const;
   virtual Double_t GetMinimum(Double_t xmin = 0, Double_t xmax = 0, Double_t epsilon = 1.E-10, Int_t maxiter = 100,
                               Bool_t logx = false) const;
   virtual Double_t GetMaximumStored() const { return fMaximum; }
   virtual Double_t GetMinimumStored() const { return fMinimum; }
   virtual Int_t GetNDF() const;
   virtual Int_t GetNdim() const { return fNdim; }
   virtual Int_t GetNpar() const { return fNpar; }
   virtual Int_t GetNpx() const { return fNpx; }
   virtual Int_t GetNumber() const { return fNumber; }
   virtual Int_t GetNumberFitPoints() const { return fNpfits; }
   virtual Int_t GetNumberFreeParameters() const;
   // A bad index gives 0, which the caller cannot tell from a parameter whose value is 0.
   virtual Double_t GetParameter(Int_t ipar) const { return CheckPar(ipar) ? fParams[ipar] : 0; }
   virtual Double_t GetParameter(const TString &name) const;
   // Hands out the live storage, writable despite the const method, so a write through it bypasses
   // SetParameter. The pointer is invalid once fParams is reallocated.
   virtual Double_t *GetParameters() const { return const_cast<Double_t *>(fParams.data()); }
   virtual void GetParameters(Double_t *params);
   virtual Double_t GetParError(Int_t ipar) const { return CheckPar(ipar) ? fParErrors[ipar] : 0; }
   virtual const Double_t *GetParErrors() const { return fParErrors.data(); }
   virtual void GetParLimits(Int_t ipar, Double_t &parmin, Double_t &parmax) const;
   virtual const char *GetParName(Int_t ipar) const;
   virtual Int_t GetParNumber(const char *name) const;
   virtual TObject *GetParent() const { return fParent; }
   virtual Double_t GetProb() const;
   virtual void GetRange(Double_t &xmin, Double_t &xmax) const
   {
      xmin = fXmin;
      xmax = fXmax;
   }
   virtual Double_t GetXmin() const { return fXmin; }
   virtual Double_t GetXmax() const { return fXmax; }

   Int_t DistancetoPrimitive(Int_t px, Int_t py) override;
   void Paint(Option_t *option = "") override;
   void Print(Option_t *option = "") const override;
   virtual void SetChisquare(Double_t chi2) { fChisquare = chi2; }
   virtual void SetMaximum(Double_t maximum = -1111) { fMaximum = maximum; }
   virtual void SetMinimum(Double_t minimum = -1111) { fMinimum = minimum; }
   virtual void SetNDF(Int_t ndf);
   virtual void SetNpx(Int_t npx = 100);
   virtual void SetNumberFitPoints(Int_t npfits) { fNpfits = npfits; }
   virtual void SetParameter(Int_t param, Double_t value);
   virtual void SetParameter(const TString &name, Double_t value);
   virtual void SetParameters(const Double_t *params);
   // p0 and p1 have no defaults, so a call with one argument can only mean the array form above.
   // An omitted value arrives as 0, just like a 0 that was passed.
   virtual void SetParameters(Double_t p0, Double_t p1, Double_t p2 = 0, Double_t p3 = 0, Double_t p4 = 0,
                              Double_t p5 = 0, Double_t p6 = 0, Double_t p7 = 0, Double_t p8 = 0, Double_t p9 = 0,
                              Double_t p10 = 0);
   virtual void SetParError(Int_t ipar, Double_t error);
   virtual void SetParErrors(const Double_t *errors);
   virtual void SetParLimits(Int_t ipar, Double_t parmin, Double_t parmax);
   virtual void SetParName(Int_t ipar, const char *name);
   // SetParNames("a") passes "p1" to "p10" for the remaining names.
   virtual void SetParNames(const char *name0 = "p0", const char *name1 = "p1", const char *name2 = "p2",
                            const char *name3 = "p3", const char *name4 = "p4", const char *name5 = "p5",
                            const char *name6 = "p6", const char *name7 = "p7", const char *name8 = "p8",
                            const char *name9 = "p9", const char *name10 = "p10");
   virtual void SetParent(TObject *p = 0) { fParent = p; }
   virtual void SetRange(Double_t xmin, Double_t xmax);
};

#endif
