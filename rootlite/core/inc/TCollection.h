// TCollection: base of the framework's containers of TObject pointers, and
// TIter, the iterator over any of them.
#ifndef ROOTLITE_TCollection
#define ROOTLITE_TCollection

#include "TObject.h"
#include "TString.h"

// Sets the interface that containers of TObject pointers implement, with At() and the counts as
// the basis for index access. TIter walks a collection by position and borrows its pointer, so the
// collection must outlive the iterator. The begin() and end() functions put the same iterator
// behind range-for loops.
class TCollection : public TObject {
   RL_CLASS(TCollection, TObject)
protected:
   TString fName;
   // SetOwner() only records this flag and the destructor here does not act on it, so carrying out
   // ownership is left to the subclass.
   Bool_t fOwner = kFALSE;

public:
   enum { kInitCapacity = 16 };
   TCollection() {}
   virtual ~TCollection() {}

   virtual void Add(TObject *obj) = 0;
   virtual TObject *Remove(TObject *obj) = 0;
   virtual Int_t GetEntries() const = 0;
   virtual Int_t GetSize() const = 0;
   virtual TObject *At(Int_t idx) const = 0;
   virtual void SetOwner(Bool_t enable = kTRUE) { fOwner = enable; }
   Bool_t IsOwner() const { return fOwner; }
   Bool_t IsEmpty() const { return GetEntries() == 0; }
   // Goes through the virtual pointer overload of FindObject(), so a subclass that overrides it
   // also decides this answer.
   virtual Bool_t Contains(const TObject *obj) const { return FindObject(obj) != 0; }
   const char *GetName() const override { return fName; }
   void SetName(const char *name) { fName = name; }
   TObject *FindObject(const char *name) const override;
   TObject *FindObject(const TObject *obj) const override;
   void Print(Option_t *option = "") const override;
   void ls(Option_t *option = "") const override;
};

// Iterates any collection in order: while ((obj = next())) ...
class TIter {
   const TCollection *fColl;
   Int_t fIndex = 0;
   TObject *fCurrent = 0;

public:
   // dir is unused: passing kFALSE does not reverse the walk.
   TIter(const TCollection *col, Bool_t dir = kTRUE) : fColl(col) { (void)dir; }
   TObject *Next();
   TObject *operator()() { return Next(); }
   void Reset() { fIndex = 0; fCurrent = 0; }
   TObject *operator*() const;
   // Range-for support over TCollection.
   Bool_t operator!=(const TIter &other) const { return fIndex != other.fIndex || fColl != other.fColl; }
   TIter &operator++();
   static TIter Begin(const TCollection *col);
   static TIter End(const TCollection *col);
};

// A range-for finds this pair by argument-dependent lookup, since TCollection has no begin() or
// end() members.
inline TIter begin(const TCollection &col) { return TIter::Begin(&col); }
inline TIter end(const TCollection &col) { return TIter::End(&col); }

#endif
