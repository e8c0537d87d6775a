// TArrayD: owned storage of doubles.
#include "TArrayD.h"

#include "TError.h"

#include <algorithm>

/// An empty array.
TArrayD::TArrayD() : fArray(0) {}

/// An array of n zeros.
TArrayD::TArrayD(Int_t n) : TArray(n), fArray(0)
{
   if (fN > 0) fArray = new Double_t[fN]();
}

/// A copy of the n values at array (zeros when array is null).
TArrayD::TArrayD(Int_t n, const Double_t *array) : fArray(0)
{
   Set(n, array);
}

/// A deep copy.
TArrayD::TArrayD(const TArrayD &array) : TArray(), fArray(0)
{
   Set(array.fN, array.fArray);
}

/// Deep assignment.
TArrayD &TArrayD::operator=(const TArrayD &rhs)
{
   if (this != &rhs) Set(rhs.fN, rhs.fArray);
   return *this;
}

/// Releases the storage.
TArrayD::~TArrayD()
{
   delete[] fArray;
}

/// Takes ownership of array, which holds n values.
void TArrayD::Adopt(Int_t n, Double_t *array)
{
   delete[] fArray;
   fN = array && n > 0 ? n : 0;
   fArray = array;
}

/// Stores c at index i; an index outside the array is reported and ignored.
void TArrayD::AddAt(Double_t c, Int_t i)
{
   if (i < 0 || i >= fN) {
      ::Error("TArrayD::AddAt", "index %d out of bounds (size: %d)", i, fN);
      return;
   }
   fArray[i] = c;
}

/// The value at index i; 0 with an error outside the array.
Double_t TArrayD::At(Int_t i) const
{
   if (i < 0 || i >= fN) {
      ::Error("TArrayD::At", "index %d out of bounds (size: %d)", i, fN);
      return 0;
   }
   return fArray[i];
}

/// Sum of all values.
Double_t TArrayD::GetSum() const
{
   Double_t sum = 0;
   for (Int_t i = 0; i < fN; ++i) sum += fArray[i];
   return sum;
}

/// Sets every value to val.
void TArrayD::Reset(Double_t val)
{
   std::fill(fArray, fArray + fN, val);
}

/// Resizes to n values, keeping the leading ones and zeroing new ones.
void TArrayD::Set(Int_t n)
{
   if (n < 0 || n == fN) return;
   Double_t *grown = n > 0 ? new Double_t[n]() : 0;
   if (fArray && grown) std::copy(fArray, fArray + std::min(n, fN), grown);
   delete[] fArray;
   fArray = grown;
   fN = n;
}

/// Resizes to n values copied from array (zeros when array is null).
void TArrayD::Set(Int_t n, const Double_t *array)
{
   if (n < 0) return;
   if (n != fN) {
      delete[] fArray;
      fArray = n > 0 ? new Double_t[n]() : 0;
      fN = n;
   }
   if (!fArray) return;
   if (array)
      std::copy(array, array + n, fArray);
   else
      std::fill(fArray, fArray + n, 0.0);
}

/// Element access; an index outside the array is reported and gives the
/// first element (or a dummy when the array is empty).
Double_t &TArrayD::operator[](Int_t i)
{
   static Double_t dummy = 0;
   if (i < 0 || i >= fN) {
      ::Error("TArrayD::operator[]", "index %d out of bounds (size: %d)", i, fN);
      dummy = 0;
      return dummy;
   }
   return fArray[i];
}

/// Element value; 0 with an error outside the array.
Double_t TArrayD::operator[](Int_t i) const
{
   return At(i);
}
