// TNtuple: a tree of float columns, one TLeafF branch per variable; rootlite
// reads it as the tree it is.
#ifndef ROOTLITE_TNtuple
#define ROOTLITE_TNtuple

#include "TTree.h"

class TNtuple : public TTree {
   RL_CLASS(TNtuple, TTree)
protected:
   Int_t fNvar = 0; // number of columns

public:
   TNtuple() {}
   Int_t GetNvar() const { return fNvar; }
   void Streamer(TBuffer &b) override;
};

#endif
