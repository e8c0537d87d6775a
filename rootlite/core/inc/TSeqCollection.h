// TSeqCollection: an ordered collection.
#ifndef ROOTLITE_TSeqCollection
#define ROOTLITE_TSeqCollection

#include "TCollection.h"

// An ordered collection has two ends: subclasses supply insertion and access at both, while
// IndexOf comes with a default they may override.
class TSeqCollection : public TCollection {
   RL_CLASS(TSeqCollection, TCollection)
public:
   virtual void AddFirst(TObject *obj) = 0;
   virtual void AddLast(TObject *obj) = 0;
   virtual TObject *First() const = 0;
   virtual TObject *Last() const = 0;
   virtual Int_t IndexOf(const TObject *obj) const;
};

#endif
