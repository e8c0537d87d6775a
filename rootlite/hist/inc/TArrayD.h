// TArrayD: an owned array of doubles with public fN/fArray, as histograms
// use it for bin contents, sums of squared weights, edges and contours.
#ifndef ROOTLITE_TArrayD
#define ROOTLITE_TArrayD

#include "TArray.h"

class TArrayD : public TArray {
public:
   Double_t *fArray; // the elements, fN of them

   TArrayD();
   TArrayD(Int_t n);
   TArrayD(Int_t n, const Double_t *array);
   TArrayD(const TArrayD &array);
   TArrayD &operator=(const TArrayD &rhs);
   virtual ~TArrayD();

   void Adopt(Int_t n, Double_t *array);
   void AddAt(Double_t c, Int_t i);
   Double_t At(Int_t i) const;
   void Copy(TArrayD &array) const { array.Set(fN, fArray); }
   const Double_t *GetArray() const { return fArray; }
   Double_t *GetArray() { return fArray; }
   Double_t GetAt(Int_t i) const override { return At(i); }
   Double_t GetSum() const;
   void Reset() { Reset(0); }
   void Reset(Double_t val);
   void Set(Int_t n) override;
   void Set(Int_t n, const Double_t *array);
   void SetAt(Double_t v, Int_t i) override { AddAt(v, i); }
   Double_t &operator[](Int_t i);
   Double_t operator[](Int_t i) const;
};

#endif
