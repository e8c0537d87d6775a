// TLeafB: a leaf of 8-bit integers, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafB
#define ROOTLITE_TLeafB

#include "TLeafValues.h"

class TLeafB : public rootlite::tree::TLeafValues<Char_t> {
   RL_CLASS(TLeafB, TLeaf)
public:
   TLeafB() {}
   const char *GetTypeName() const override { return "Char_t"; }
};

#endif
