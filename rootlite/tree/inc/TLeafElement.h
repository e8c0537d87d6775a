// TLeafElement: the leaf of a TBranchElement; the branch streams the object
// itself, the leaf only names it.
#ifndef ROOTLITE_TLeafElement
#define ROOTLITE_TLeafElement

#include "TLeaf.h"

class TLeafElement : public TLeaf {
   RL_CLASS(TLeafElement, TLeaf)
protected:
   Int_t fID = -1;  // element number in the branch class's StreamerInfo (-1: the whole object)
   Int_t fType = 0; // leaf type

public:
   TLeafElement() {}
   TLeafElement(TBranch *parent, const char *name, Int_t id, Int_t type);
   Int_t GetID() const { return fID; }
   Int_t GetType() const { return fType; }
   void Streamer(TBuffer &b) override;
};

#endif
