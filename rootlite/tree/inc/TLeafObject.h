// TLeafObject: the leaf of a TBranchObject, naming the class of its objects.
#ifndef ROOTLITE_TLeafObject
#define ROOTLITE_TLeafObject

#include "TLeaf.h"

class TLeafObject : public TLeaf {
   RL_CLASS(TLeafObject, TLeaf)
protected:
   Bool_t fVirtual = kTRUE; // each entry starts with its object's class name

public:
   TLeafObject() {}
   TLeafObject(TBranch *parent, const char *name, const char *type);
   Bool_t IsVirtual() const { return fVirtual; }
   const char *GetTypeName() const override { return GetTitle(); }
   void Streamer(TBuffer &b) override;
};

#endif
