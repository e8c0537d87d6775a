// TLeafS: a leaf of 16-bit integers, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafS
#define ROOTLITE_TLeafS

#include "TLeafValues.h"

class TLeafS : public rootlite::tree::TLeafValues<Short_t> {
   RL_CLASS(TLeafS, TLeaf)
public:
   TLeafS() {}
   const char *GetTypeName() const override { return "Short_t"; }
};

#endif
