// TLeafF: a leaf of floats, read into the leaf's buffer per entry.
#ifndef ROOTLITE_TLeafF
#define ROOTLITE_TLeafF

#include "TLeafValues.h"

class TLeafF : public rootlite::tree::TLeafValues<Float_t> {
   RL_CLASS(TLeafF, TLeaf)
public:
   TLeafF() {}
   const char *GetTypeName() const override { return "Float_t"; }
};

#endif
