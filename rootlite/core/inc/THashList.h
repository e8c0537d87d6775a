// THashList: a TList whose objects are also found by name through a hash
// table in ROOT. rootlite keeps the list order and searches it in turn: its
// hash lists (the cleanups) are short.
#ifndef ROOTLITE_THashList
#define ROOTLITE_THashList

#include "TList.h"

class THashList : public TList {
   RL_CLASS(THashList, TList)
public:
   THashList() {}
};

#endif
