// TLeafO: a leaf of booleans, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafO
#define ROOTLITE_TLeafO

#include "TLeafValues.h"

class TLeafO : public rootlite::tree::TLeafValues<Bool_t> {
   RL_CLASS(TLeafO, TLeaf)
public:
   TLeafO() {}
   const char *GetTypeName() const override { return "Bool_t"; }
};

#endif
