// The few mathematical helpers of the framework's TMath namespace.
#ifndef ROOTLITE_TMath
#define ROOTLITE_TMath

#include "RtypesCore.h"
#include <cmath>

namespace TMath {
// Wraps standard math calls and a few constants in the framework's names and types, without
// keeping any state.
constexpr Double_t Pi() { return 3.14159265358979323846; }
constexpr Double_t TwoPi() { return 2.0 * Pi(); }
constexpr Double_t PiOver2() { return Pi() / 2.0; }
constexpr Double_t DegToRad() { return Pi() / 180.0; }
constexpr Double_t Sqrt2() { return 1.4142135623730950488016887242097; }
inline Double_t Sqrt(Double_t x) { return std::sqrt(x); }
inline Double_t Exp(Double_t x) { return std::exp(x); }
inline Double_t Log(Double_t x) { return std::log(x); }
inline Double_t Log10(Double_t x) { return std::log10(x); }
inline Double_t Power(Double_t x, Double_t y) { return std::pow(x, y); }
inline Double_t Abs(Double_t x) { return std::fabs(x); }
inline Int_t Abs(Int_t x) { return x < 0 ? -x : x; }
inline Bool_t IsNaN(Double_t x) { return std::isnan(x); }
inline Bool_t Finite(Double_t x) { return std::isfinite(x); }
// Both arguments must have the same type: Max(1, 2.0) does not compile, as T would be both int and
// double.
template <typename T> inline T Max(T a, T b) { return a > b ? a : b; }
template <typename T> inline T Min(T a, T b) { return a < b ? a : b; }
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
inline Int_t Nint(Double_t x) { return (Int_t)std::lround(x); }
inline Double_t Gaus(Double_t x, Double_t mean = 0, Double_t sigma = 1)
{
   // Avoids the division by zero below; a zero width gives this value even at the mean.
   if (sigma == 0) return 1.e30;
   Double_t a = (x - mean) / sigma;
   // Not normalised, so the peak is 1: x = 2, mean 0 and sigma 1 give exp(-2), about 0.135.
   return std::exp(-0.5 * a * a);
}
} // namespace TMath

#endif
