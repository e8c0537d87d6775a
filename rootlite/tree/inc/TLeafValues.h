// rootlite: what the numeric leaves (TLeafI, TLeafF, ...) share: the range
// fields they stream and the values of one entry.
#ifndef ROOTLITE_TLeafValues
#define ROOTLITE_TLeafValues

#include "TBuffer.h"
#include "TLeaf.h"

#include <memory>

namespace rootlite {
namespace tree {

/// The number of values the leaf holds in the entry being read (its count
/// leaf's value times its fixed length, or that fixed length).
Int_t EntryValueCount(const TLeaf &leaf);

template <class T> class TLeafValues : public TLeaf {
protected:
   T fMinimum = 0;
   T fMaximum = 0;
   std::unique_ptr<T[]> fValues;
   Int_t fNvalues = 0;
   Int_t fCapacity = 0;

public:
   Double_t GetValue(Int_t i = 0) const override
   {
      return i >= 0 && i < fNvalues ? (Double_t)fValues[i] : 0;
   }
   const void *GetValuePointer() const override { return fValues.get(); }
   Int_t GetNdata() const override { return fNvalues; }
   /// Reads this entry's values (as many as the count leaf says).
   Bool_t ReadValues(TBuffer &b) override
   {
      const Int_t n = EntryValueCount(*this);
      if (n < 0 || (Long64_t)n * (Long64_t)sizeof(T) > (Long64_t)(b.BufferSize() - b.Length())) return kFALSE;
      if (n > fCapacity) {
         fValues.reset(new T[n]);
         fCapacity = n;
      }
      fNvalues = n;
      if (n) b.ReadFastArray(fValues.get(), n);
      return !b.IsOverrun();
   }
   void Streamer(TBuffer &b) override
   {
      UInt_t start = 0, count = 0;
      if (b.IsReading()) {
         b.ReadVersion(&start, &count);
         TLeaf::Streamer(b);
         b >> fMinimum;
         b >> fMaximum;
         b.CheckByteCount(start, count, ClassName());
      } else {
         UInt_t at = b.WriteVersion(IsA(), kTRUE);
         TLeaf::Streamer(b);
         b << fMinimum;
         b << fMaximum;
         b.SetByteCount(at, kTRUE);
      }
   }
};

} // namespace tree
} // namespace rootlite

#endif
