// TLeafD: a leaf of doubles, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafD
#define ROOTLITE_TLeafD

#include "TLeafValues.h"

class TLeafD : public rootlite::tree::TLeafValues<Double_t> {
   RL_CLASS(TLeafD, TLeaf)
public:
   TLeafD() {}
   const char *GetTypeName() const override { return "Double_t"; }
};

#endif
