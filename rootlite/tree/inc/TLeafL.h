// TLeafL: a leaf of 64-bit integers, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafL
#define ROOTLITE_TLeafL

#include "TLeafValues.h"

class TLeafL : public rootlite::tree::TLeafValues<Long64_t> {
   RL_CLASS(TLeafL, TLeaf)
public:
   TLeafL() {}
   const char *GetTypeName() const override { return "Long64_t"; }
};

#endif
