// TObjArray: an indexable array with gaps.
#include "TObjArray.h"

#include "TError.h"

// Keeps object pointers in a vector whose gaps are null, with fLast marking where appending
// resumes. Callers' indices start at fLowerBound, which is subtracted to get a slot: with lower
// bound 1, index 3 is slot 2. Clear and the destructor delete the objects only when the array is
// their owner.
TObjArray::TObjArray(Int_t s, Int_t lowerBound) : fLowerBound(lowerBound)
{
   fCont.reserve(s > 0 ? s : kInitCapacity);
}

TObjArray::~TObjArray()
{
   if (IsOwner()) Delete();
}

void TObjArray::AddFirst(TObject *obj)
{
   if (fCont.empty()) fCont.resize(1, 0);
   // Slot 0 is overwritten in place; the other entries do not shift.
   fCont[0] = obj;
   if (fLast < 0 && obj) fLast = 0;
}

void TObjArray::AddLast(TObject *obj)
{
   // fLast is a slot, so the lower bound is added back. An empty array has fLast at -1 and gets
   // its first object at fLowerBound.
   AddAtAndExpand(obj, fLowerBound + fLast + 1);
}

void TObjArray::AddAt(TObject *obj, Int_t idx)
{
   AddAtAndExpand(obj, idx);
}

void TObjArray::AddAtAndExpand(TObject *obj, Int_t idx)
{
   Int_t i = idx - fLowerBound;
   if (i < 0) {
      ::Error("TObjArray::AddAtAndExpand", "out of bounds at %d in %p", idx, (void *)this);
      return;
   }
   if (i >= (Int_t)fCont.size()) fCont.resize(i + 1, 0);
   fCont[i] = obj;
   if (obj && i > fLast) fLast = i;
}

TObject *TObjArray::Remove(TObject *obj)
{
   for (size_t i = 0; i < fCont.size(); ++i)
      if (fCont[i] == obj) return RemoveAt((Int_t)i + fLowerBound);
   return 0;
}

TObject *TObjArray::RemoveAt(Int_t idx)
{
   Int_t i = idx - fLowerBound;
   if (i < 0 || i >= (Int_t)fCont.size()) return 0;
   TObject *obj = fCont[i];
   // Leaving a gap lets the other objects keep their indices.
   fCont[i] = 0;
   while (fLast >= 0 && !fCont[fLast]) --fLast;
   return obj;
}

void TObjArray::RecursiveRemove(TObject *obj)
{
   for (size_t i = 0; i < fCont.size(); ++i)
      if (fCont[i] == obj) fCont[i] = 0;
   while (fLast >= 0 && !fCont[fLast]) --fLast;
}

void TObjArray::Clear(Option_t *option)
{
   if (IsOwner()) {
      Delete(option);
      return;
   }
   // The size is kept, so At on an old index still returns null without an error message.
   fCont.assign(fCont.size(), 0);
   fLast = -1;
}

/// Deletes every heap object, whatever the ownership, and empties the array.
void TObjArray::Delete(Option_t *)
{
   std::vector<TObject *> cont;
   // Detach the pointers before deleting, so that a destructor calling back into this array finds
   // it empty instead of meeting deleted objects.
   cont.swap(fCont);
   fLast = -1;
   for (TObject *obj : cont)
      if (obj && obj->IsOnHeap()) delete obj;
}

TObject *TObjArray::At(Int_t idx) const
{
   Int_t i = idx - fLowerBound;
   if (i < 0 || i >= (Int_t)fCont.size()) {
      ::Error("TObjArray::At", "index %d out of bounds (size: %d, this: %p)", idx, (Int_t)fCont.size(),
              (const void *)this);
      return 0;
   }
   return fCont[i];
}

TObject *TObjArray::First() const
{
   return fCont.empty() ? 0 : fCont[0];
}

TObject *TObjArray::Last() const
{
   return fLast < 0 ? 0 : fCont[fLast];
}

Int_t TObjArray::GetEntries() const
{
   Int_t n = 0;
   for (TObject *obj : fCont)
      if (obj) ++n;
   return n;
}

Int_t TObjArray::IndexOf(const TObject *obj) const
{
   for (size_t i = 0; i < fCont.size(); ++i)
      if (fCont[i] == obj) return (Int_t)i + fLowerBound;
   // "Not found" is one below the lower bound: -1 for lower bound 0, but 0 for lower bound 1.
   return fLowerBound - 1;
}
