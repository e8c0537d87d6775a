// The framework's rule for a fixed fit parameter: equal (or crossed)
// non-zero limits, as TF1::FixParameter sets them.
#ifndef ROOTLITE_FixedParameter
#define ROOTLITE_FixedParameter

#include "TF1.h"

namespace rootlite {

/// Whether a fit keeps parameter ipar of f at its value.
inline Bool_t IsFixedParameter(const TF1 &f, Int_t ipar)
{
   Double_t lo, hi;
   f.GetParLimits(ipar, lo, hi);
   return lo * hi != 0 && lo >= hi;
}

} // namespace rootlite

#endif
