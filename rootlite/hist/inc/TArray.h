// TArray: base of the framework's plain arrays; holds the element count fN.
// Concrete arrays (TArrayD) own the storage.
#ifndef ROOTLITE_TArray
#define ROOTLITE_TArray

#include "RtypesCore.h"

class TArray {
public:
   Int_t fN; // number of elements

   TArray() : fN(0) {}
   TArray(Int_t n) : fN(n > 0 ? n : 0) {}
   TArray(const TArray &a) : fN(a.fN) {}
   TArray &operator=(const TArray &rhs)
   {
      fN = rhs.fN;
      return *this;
   }
   virtual ~TArray() {}

   Int_t GetSize() const { return fN; }
   virtual Double_t GetAt(Int_t i) const = 0;
   virtual void SetAt(Double_t v, Int_t i) = 0;
   virtual void Set(Int_t n) = 0;
};

#endif
