// TLeafI: a leaf of integers (32 bit), read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafI
#define ROOTLITE_TLeafI

#include "TLeafValues.h"

class TLeafI : public rootlite::tree::TLeafValues<Int_t> {
   RL_CLASS(TLeafI, TLeaf)
public:
   TLeafI() {}
   const char *GetTypeName() const override { return "Int_t"; }
};

#endif
