// TObjArray: an array of TObject pointers with gaps allowed.
#ifndef ROOTLITE_TObjArray
#define ROOTLITE_TObjArray

#include "TSeqCollection.h"
#include <vector>

class TObjArray : public TSeqCollection {
   RL_CLASS(TObjArray, TSeqCollection)
private:
   std::vector<TObject *> fCont;
   Int_t fLowerBound;
   // -1 marks an array with no used slot, which makes GetEntriesFast() return 0.
   Int_t fLast = -1;

public:
   TObjArray(Int_t s = TCollection::kInitCapacity, Int_t lowerBound = 0);
   // A memberwise copy would leave two arrays holding the same object pointers.
   TObjArray(const TObjArray &) = delete;
   TObjArray &operator=(const TObjArray &) = delete;
   virtual ~TObjArray();

   void Add(TObject *obj) override { AddLast(obj); }
   void Streamer(TBuffer &b) override;
   void AddFirst(TObject *obj) override;
   void AddLast(TObject *obj) override;
   virtual void AddAt(TObject *obj, Int_t idx);
   virtual void AddAtAndExpand(TObject *obj, Int_t idx);
   TObject *Remove(TObject *obj) override;
   virtual TObject *RemoveAt(Int_t idx);
   void RecursiveRemove(TObject *obj) override;
   void Clear(Option_t *option = "") override;
   void Delete(Option_t *option = "") override;
   TObject *At(Int_t idx) const override;
   TObject *UncheckedAt(Int_t i) const { return fCont[i - fLowerBound]; }
   TObject *operator[](Int_t i) const { return At(i); }
   TObject *First() const override;
   TObject *Last() const override;
   Int_t GetEntries() const override;
   Int_t GetEntriesFast() const { return fLast + 1; }
   virtual Int_t GetLast() const { return fLast; }
   Int_t GetSize() const override { return (Int_t)fCont.size(); }
   Int_t LowerBound() const { return fLowerBound; }
   Int_t IndexOf(const TObject *obj) const override;
};

#endif
