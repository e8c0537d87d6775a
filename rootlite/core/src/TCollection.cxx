// TCollection, TSeqCollection and TIter: lookup by name and iteration.
#include "TCollection.h"

#include "TSeqCollection.h"

#include <cstdio>
#include <cstring>

// Implements lookup, listing and iteration on top of GetSize and At, so they work for any
// collection that provides these two. Slots may be null: name lookup, listing and TIter::Next skip
// them. Names are compared as text and objects by address.
TObject *TCollection::FindObject(const char *name) const
{
   if (!name) return 0;
   for (Int_t i = 0, n = GetSize(); i < n; ++i) {
      TObject *obj = At(i);
      if (obj && std::strcmp(obj->GetName(), name) == 0) return obj;
   }
   return 0;
}

TObject *TCollection::FindObject(const TObject *obj) const
{
   if (!obj) return 0;
   for (Int_t i = 0, n = GetSize(); i < n; ++i)
      if (At(i) == obj) return const_cast<TObject *>(obj);
   return 0;
}

void TCollection::Print(Option_t *option) const
{
   ls(option);
}

void TCollection::ls(Option_t *option) const
{
   std::printf("Collection name='%s', class='%s', size=%d\n", GetName(), ClassName(), GetEntries());
   for (Int_t i = 0, n = GetSize(); i < n; ++i)
      if (TObject *obj = At(i)) obj->ls(option);
}

Int_t TSeqCollection::IndexOf(const TObject *obj) const
{
   // Null is not filtered out, so IndexOf(0) gives the first empty slot, or -1 if there is none.
   for (Int_t i = 0, n = GetSize(); i < n; ++i)
      if (At(i) == obj) return i;
   return -1;
}

/// Returns the next object, or null at the end.
TObject *TIter::Next()
{
   if (!fColl) return 0;
   Int_t n = fColl->GetSize();
   while (fIndex < n) {
      fCurrent = fColl->At(fIndex++);
      if (fCurrent) return fCurrent;
   }
   fCurrent = 0;
   return 0;
}

TObject *TIter::operator*() const
{
   // Reads the slot at fIndex as it is; unlike Next(), it neither advances nor skips nulls.
   return fColl ? fColl->At(fIndex) : 0;
}

TIter &TIter::operator++()
{
   ++fIndex;
   return *this;
}

TIter TIter::Begin(const TCollection *col)
{
   return TIter(col);
}

TIter TIter::End(const TCollection *col)
{
   TIter it(col);
   // One past the last slot, or 0 for a null collection, which matches where Begin starts.
   it.fIndex = col ? col->GetSize() : 0;
   return it;
}
