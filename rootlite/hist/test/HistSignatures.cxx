// Compile-time pins of the framework signatures that the library, the
// fitter, the tools and the tests call: a drift breaks the build.
#include "TArrayD.h"
#include "TAxis.h"
#include "TF1.h"
#include "TFitResult.h"
#include "TFitResultPtr.h"
#include "TH1.h"
#include "TH1D.h"
#include "TH2.h"
#include "TH2D.h"

#include <gtest/gtest.h>

#include <type_traits>

class TDirectory;
class THashList;
class TList;

// The cast does the checking: it selects the overload with the given signature and does not
// compile if there is none. is_same turns that into the constant static_assert needs, and #member
// puts the name in the message. Commas in the type must stay inside parentheses, or the
// preprocessor splits the argument.
#define PIN(type, member) static_assert(std::is_same<decltype(static_cast<type>(member)), type>::value, #member)

// TAxis
PIN(Int_t (TAxis::*)() const, &TAxis::GetNbins);
PIN(Double_t (TAxis::*)() const, &TAxis::GetXmin);
PIN(Double_t (TAxis::*)() const, &TAxis::GetXmax);
PIN(Double_t (TAxis::*)(Int_t) const, &TAxis::GetBinCenter);
PIN(Double_t (TAxis::*)(Int_t) const, &TAxis::GetBinLowEdge);
PIN(Double_t (TAxis::*)(Int_t) const, &TAxis::GetBinUpEdge);
PIN(Double_t (TAxis::*)(Int_t) const, &TAxis::GetBinWidth);
PIN(Int_t (TAxis::*)(Double_t), &TAxis::FindBin);
PIN(Int_t (TAxis::*)(Double_t) const, &TAxis::FindBin);
PIN(Int_t (TAxis::*)(const char *), &TAxis::FindBin);
PIN(Int_t (TAxis::*)(Double_t) const, &TAxis::FindFixBin);
PIN(Int_t (TAxis::*)(const char *) const, &TAxis::FindFixBin);
PIN(const char *(TAxis::*)(Int_t) const, &TAxis::GetBinLabel);
PIN(void (TAxis::*)(Int_t, const char *), &TAxis::SetBinLabel);
PIN(THashList *(TAxis::*)() const, &TAxis::GetLabels);
PIN(void (TAxis::*)(Int_t, Double_t, Double_t), &TAxis::Set);
PIN(void (TAxis::*)(Int_t, const Double_t *), &TAxis::Set);
PIN(void (TAxis::*)(Int_t, const Float_t *), &TAxis::Set);
PIN(void (TAxis::*)(Double_t, Double_t), &TAxis::SetLimits);
PIN(void (TAxis::*)(Int_t, Int_t), &TAxis::SetRange);
PIN(void (TAxis::*)(Double_t, Double_t), &TAxis::SetRangeUser);
PIN(Int_t (TAxis::*)() const, &TAxis::GetFirst);
PIN(Int_t (TAxis::*)() const, &TAxis::GetLast);
PIN(const TArrayD *(TAxis::*)() const, &TAxis::GetXbins);
PIN(Bool_t (TAxis::*)() const, &TAxis::IsVariableBinSize);
PIN(const char *(TAxis::*)() const, &TAxis::GetTitle);
PIN(void (TNamed::*)(const char *), &TAxis::SetTitle);
PIN(void (TAttAxis::*)(Float_t), &TAxis::SetTitleOffset);
PIN(Float_t (TAttAxis::*)() const, &TAxis::GetTitleOffset);
PIN(void (TAttAxis::*)(Float_t), &TAxis::SetTitleSize);
PIN(void (TAttAxis::*)(Float_t), &TAxis::SetLabelSize);
PIN(void (TAttAxis::*)(Int_t, Bool_t), &TAxis::SetNdivisions);

// TH1
PIN(Int_t (TH1::*)() const, &TH1::GetNbinsX);
PIN(Int_t (TH1::*)() const, &TH1::GetNbinsY);
PIN(Int_t (TH1::*)() const, &TH1::GetNbinsZ);
PIN(TAxis *(TH1::*)(), &TH1::GetXaxis);
PIN(TAxis *(TH1::*)(), &TH1::GetYaxis);
PIN(TAxis *(TH1::*)(), &TH1::GetZaxis);
PIN(const TAxis *(TH1::*)() const, &TH1::GetXaxis);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetBinContent);
PIN(Double_t (TH1::*)(Int_t, Int_t) const, &TH1::GetBinContent);
PIN(Double_t (TH1::*)(Int_t, Int_t, Int_t) const, &TH1::GetBinContent);
// The number of arguments selects the overload and the last one is the content: SetBinContent(1,
// 2, 3) puts 3 in cell (1, 2).
PIN(void (TH1::*)(Int_t, Double_t), &TH1::SetBinContent);
PIN(void (TH1::*)(Int_t, Int_t, Double_t), &TH1::SetBinContent);
PIN(void (TH1::*)(Int_t, Int_t, Int_t, Double_t), &TH1::SetBinContent);
PIN(Int_t (TH1::*)(Int_t, Int_t, Int_t) const, &TH1::GetBin);
PIN(Int_t (TH1::*)(Double_t, Double_t, Double_t), &TH1::FindBin);
// Const, unlike FindBin above, so this is the lookup to use on a const histogram.
PIN(Int_t (TH1::*)(Double_t, Double_t, Double_t) const, &TH1::FindFixBin);
PIN(Double_t (TH1::*)(Double_t) const, &TH1::Interpolate);
PIN(Double_t (TH1::*)(Double_t, Double_t) const, &TH1::Interpolate);
PIN(Double_t (TH1::*)(Double_t, Double_t, Double_t) const, &TH1::Interpolate);
PIN(void (TH1::*)(Option_t *), &TH1::Reset);
PIN(void (TH1::*)(), &TH1::ResetStats);
PIN(Double_t (TH1::*)() const, &TH1::GetEntries);
PIN(void (TH1::*)(Double_t), &TH1::SetEntries);
PIN(void (TH1::*)(Int_t, const Double_t *), &TH1::SetContour);
PIN(Int_t (TH1::*)(Double_t *), &TH1::GetContour);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetContourLevel);
PIN(void (TH1::*)(Int_t, Double_t), &TH1::SetContourLevel);
PIN(TF1 *(TH1::*)(const char *) const, &TH1::GetFunction);
// A const method that returns a modifiable list, so functions can be added or removed even through
// a const histogram.
PIN(TList *(TH1::*)() const, &TH1::GetListOfFunctions);
// Fits take a function object or a name. A literal 0 matches both, so a null function needs a
// cast.
PIN(TFitResultPtr (TH1::*)(TF1 *, Option_t *, Option_t *, Double_t, Double_t), &TH1::Fit);
PIN(TFitResultPtr (TH1::*)(const char *, Option_t *, Option_t *, Double_t, Double_t), &TH1::Fit);
PIN(void (TH1::*)(Option_t *), &TH1::Draw);
PIN(TH1 *(TH1::*)(Option_t *, const char *) const, &TH1::DrawCopy);
// Returns the base type, so callers cast the clone back to the histogram class.
PIN(TObject *(TH1::*)(const char *) const, &TH1::Clone);
// A static member has a plain function pointer type. The setting applies to histograms in general,
// not to one object, so code that changes it should set it back.
PIN(void (*)(Bool_t), &TH1::AddDirectory);
PIN(Bool_t (*)(), &TH1::AddDirectoryStatus);
PIN(void (TH1::*)(TDirectory *), &TH1::SetDirectory);
PIN(TDirectory *(TH1::*)() const, &TH1::GetDirectory);
PIN(Double_t (TH1::*)(Double_t) const, &TH1::GetMaximum);
PIN(Double_t (TH1::*)(Double_t) const, &TH1::GetMinimum);
PIN(void (TH1::*)(Double_t), &TH1::SetMaximum);
PIN(void (TH1::*)(Double_t), &TH1::SetMinimum);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetBinError);
PIN(void (TH1::*)(Int_t, Double_t), &TH1::SetBinError);
PIN(Int_t (TH1::*)(Double_t), &TH1::Fill);
PIN(Int_t (TH1::*)(Double_t, Double_t), &TH1::Fill);
PIN(void (TH1::*)(const char *), &TH1::SetTitle);
PIN(void (TH1::*)(const char *), &TH1::SetName);
PIN(void (TH1::*)(const char *, const char *), &TH1::SetNameTitle);
PIN(void (TH1::*)(Bool_t), &TH1::SetStats);
PIN(Int_t (TH1::*)() const, &TH1::GetDimension);
PIN(void (TH1::*)(Int_t, Double_t, Double_t), &TH1::SetBins);
PIN(void (TH1::*)(Int_t, const Double_t *), &TH1::SetBins);
PIN(void (TH1::*)(Int_t, Double_t, Double_t, Int_t, Double_t, Double_t), &TH1::SetBins);
PIN(void (TH1::*)(Int_t, const Double_t *, Int_t, const Double_t *), &TH1::SetBins);
PIN(void (TH1::*)(Bool_t), &TH1::Sumw2);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetMean);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetRMS);
PIN(Int_t (TH1::*)() const, &TH1::GetMaximumBin);
PIN(Double_t (TH1::*)(Option_t *) const, &TH1::Integral);
PIN(Double_t (TH1::*)(Int_t, Int_t, Option_t *) const, &TH1::Integral);
PIN(Double_t (TH1::*)(Int_t) const, &TH1::GetStdDev);
// No length goes with the pointer, here or in PutStats, so the caller must provide an array large
// enough for all the statistics.
PIN(void (TH1::*)(Double_t *) const, &TH1::GetStats);
PIN(void (TH1::*)(Double_t *), &TH1::PutStats);
PIN(Int_t (TH1::*)() const, &TH1::GetNcells);
PIN(Int_t (TH1::*)() const, &TH1::GetSumw2N);
PIN(TArrayD *(TH1::*)(), &TH1::GetSumw2);
PIN(const TArrayD *(TH1::*)() const, &TH1::GetSumw2);
PIN(Double_t (TH1::*)() const, &TH1::GetMaximumStored);
PIN(Double_t (TH1::*)() const, &TH1::GetMinimumStored);
PIN(void (TH1::*)(Int_t), &TH1::SetBinsLength);
// The numeric values matter as well as the names, because TF1 uses the same two bits for other
// meanings, pinned further down. Test a bit with the constant of the object's own class.
static_assert(TH1::kNoStats == BIT(9) && TH1::kUserContour == BIT(10), "TH1 status bits");

// TH2
PIN(Int_t (TH2::*)(Int_t, Int_t, Int_t) const, &TH2::GetBin);
PIN(Double_t (TH2::*)(Int_t, Int_t) const, &TH2::GetBinContent);
PIN(void (TH2::*)(Int_t, Int_t, Double_t), &TH2::SetBinContent);
PIN(Double_t (TH2::*)(Double_t, Double_t) const, &TH2::Interpolate);
// The same parameter types as the second TH1::Fill, but here the second value is y, while there it
// is the weight.
PIN(Int_t (TH2::*)(Double_t, Double_t), &TH2::Fill);
// The projection is a const method that returns a histogram of its own, separate from the cells of
// the TH2.
PIN(TH1D *(TH2::*)(const char *, Int_t, Int_t, Option_t *) const, &TH2::ProjectionX);
PIN(TH1D *(TH2::*)(const char *, Int_t, Int_t, Option_t *) const, &TH2::ProjectionY);
static_assert(std::is_base_of<TH2, TH2D>::value && std::is_base_of<TArrayD, TH2D>::value, "TH2D bases");
static_assert(std::is_base_of<TH1, TH1D>::value && std::is_base_of<TArrayD, TH1D>::value, "TH1D bases");
// A constructor has no address, so PIN cannot be used. is_constructible also accepts arguments
// that need a conversion, which makes it a looser check.
static_assert(std::is_constructible<TH1D, const char *, const char *, Int_t, Double_t, Double_t>::value, "TH1D");
static_assert(std::is_constructible<TH1D, const char *, const char *, Int_t, const Double_t *>::value, "TH1D");
static_assert(std::is_constructible<TH2D, const char *, const char *, Int_t, Double_t, Double_t, Int_t, Double_t,
                                    Double_t>::value,
              "TH2D");
PIN(const Double_t *(TArrayD::*)() const, &TArrayD::GetArray);

// TF1
PIN(void (TF1::*)(Int_t, Double_t), &TF1::SetParameter);
PIN(void (TF1::*)(const Double_t *), &TF1::SetParameters);
// All eleven parameters must be spelled out, although calls such as SetParameters(1, 2) pass
// fewer: default arguments are not part of a function's type.
PIN(void (TF1::*)(Double_t, Double_t, Double_t, Double_t, Double_t, Double_t, Double_t, Double_t, Double_t,
                  Double_t, Double_t),
    &TF1::SetParameters);
PIN(Double_t (TF1::*)(Int_t) const, &TF1::GetParameter);
PIN(Double_t (TF1::*)(const TString &) const, &TF1::GetParameter);
// Const, yet the pointer returned is writable, so a caller can change parameters through it
// without a setter.
PIN(Double_t *(TF1::*)() const, &TF1::GetParameters);
PIN(Double_t (TF1::*)(Int_t) const, &TF1::GetParError);
PIN(void (TF1::*)(Int_t, Double_t), &TF1::SetParError);
PIN(Int_t (TF1::*)() const, &TF1::GetNpar);
PIN(Double_t (TF1::*)(Double_t, Double_t, Double_t, Double_t) const, &TF1::Eval);
// Not const, unlike Eval, so it cannot be called on a const TF1.
PIN(Double_t (TF1::*)(const Double_t *, const Double_t *), &TF1::EvalPar);
PIN(void (TF1::*)(Double_t, Double_t), &TF1::SetRange);
// Both limits come back through the reference arguments.
PIN(void (TF1::*)(Double_t &, Double_t &) const, &TF1::GetRange);
PIN(Double_t (TF1::*)() const, &TF1::GetXmin);
PIN(Double_t (TF1::*)() const, &TF1::GetXmax);
PIN(void (TF1::*)(Int_t, Double_t, Double_t), &TF1::SetParLimits);
PIN(void (TF1::*)(Int_t, Double_t), &TF1::FixParameter);
PIN(void (TF1::*)(Int_t, const char *), &TF1::SetParName);
PIN(const char *(TF1::*)(Int_t) const, &TF1::GetParName);
PIN(Double_t (TF1::*)() const, &TF1::GetChisquare);
PIN(Int_t (TF1::*)() const, &TF1::GetNDF);
PIN(Double_t (TF1::*)() const, &TF1::GetProb);
PIN(Int_t (TF1::*)() const, &TF1::GetNumber);
PIN(void (*)(), &TF1::InitStandardFunctions);
static_assert(TF1::kNotDraw == BIT(9) && TF1::kNotGlobal == BIT(10), "TF1 status bits");
// The shortest form, which leaves dimension and registration to their defaults; the next check
// names them all.
static_assert(std::is_constructible<TF1, const char *, Double_t (*)(Double_t *, Double_t *), Double_t, Double_t,
                                    Int_t>::value,
              "TF1 from a function pointer");
static_assert(std::is_constructible<TF1, const char *, Double_t (*)(const Double_t *, const Double_t *), Double_t,
                                    Double_t, Int_t, Int_t, TF1::EAddToList>::value,
              "TF1 from a const function pointer");
static_assert(std::is_constructible<TF1, const char *, const char *, Double_t, Double_t>::value,
              "TF1 from a formula");

// TFitResultPtr / TFitResult
static_assert(std::is_constructible<TFitResultPtr, int>::value, "TFitResultPtr from a status");
// is_convertible demands an implicit conversion, so a fit can be assigned straight to an int.
static_assert(std::is_convertible<TFitResultPtr, int>::value, "TFitResultPtr to the status");
PIN(TFitResult *(TFitResultPtr::*)() const, &TFitResultPtr::operator->);
PIN(TFitResult *(TFitResultPtr::*)() const, &TFitResultPtr::Get);
PIN(int (TFitResult::*)() const, &TFitResult::Status);
PIN(bool (TFitResult::*)() const, &TFitResult::IsValid);
PIN(double (TFitResult::*)(unsigned int) const, &TFitResult::Parameter);
PIN(double (TFitResult::*)(unsigned int) const, &TFitResult::ParError);
PIN(double (TFitResult::*)() const, &TFitResult::Chi2);
// Unsigned, while TF1::GetNDF returns a signed Int_t, so comparisons of the two need matching
// literals such as 96u.
PIN(unsigned int (TFitResult::*)() const, &TFitResult::Ndf);
PIN(double (TFitResult::*)() const, &TFitResult::Prob);
PIN(double (TFitResult::*)(unsigned int, unsigned int) const, &TFitResult::CovMatrix);

TEST(HistSignatures, PinnedAtCompileTime)
{
   // If the program runs at all, the checks above have held, since a failed one stops compilation.
   SUCCEED();
}
