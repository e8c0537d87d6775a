// The tree classes as the file layer knows them: factories, streamers, and
// the versions and checksums ROOT 6.22 writes.
#include "TBasket.h"
#include "TBranchElement.h"
#include "TBranchObject.h"
#include "TClass.h"
#include "TLeafB.h"
#include "TLeafD.h"
#include "TLeafElement.h"
#include "TLeafF.h"
#include "TLeafI.h"
#include "TLeafL.h"
#include "TLeafO.h"
#include "TLeafObject.h"
#include "TLeafS.h"
#include "TNtuple.h"
#include "TTree.h"
#include "TreeLayouts.h"

namespace {

/// Registers a class streamed inside the tree records (a base or member)
/// unless its own library already did.
TClass *RegisterPart(const char *name, Version_t version, UInt_t checksum)
{
   TClass *cl = TClass::GetClass(name);
   if (!cl || !cl->GetClassVersion()) cl = rootlite::RegisterClass(name, 0, version, checksum, kFALSE, 0, 0);
   return cl;
}

#define RL_LAYOUT(cl, table) (cl)->SetLayout(table, (Int_t)(sizeof(table) / sizeof(*table)))

const struct TreeClasses {
   TreeClasses()
   {
      using rootlite::RegisterTObjectClass;
      RL_LAYOUT(RegisterTObjectClass<TTree>("TTree", "TNamed", 20, 1919213695u), kTTreeLayout);
      RegisterTObjectClass<TNtuple>("TNtuple", "TTree", 2, 3354651333u);
      RL_LAYOUT(RegisterTObjectClass<TBranch>("TBranch", "TNamed", 13, 278366892u), kTBranchLayout);
      RL_LAYOUT(RegisterTObjectClass<TBranchElement>("TBranchElement", "TBranch", 10, 3880738403u), kTBranchElementLayout);
      RL_LAYOUT(RegisterTObjectClass<TBranchObject>("TBranchObject", "TBranch", 1, 2758938441u), kTBranchObjectLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeaf>("TLeaf", "TNamed", 2, 1830715730u), kTLeafLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafElement>("TLeafElement", "TLeaf", 1, 2689566867u), kTLeafElementLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafObject>("TLeafObject", "TLeaf", 4, 649755724u), kTLeafObjectLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafB>("TLeafB", "TLeaf", 1, 253643614u), kTLeafBLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafS>("TLeafS", "TLeaf", 1, 353169103u), kTLeafSLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafI>("TLeafI", "TLeaf", 1, 2120920601u), kTLeafILayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafL>("TLeafL", "TLeaf", 1, 3727820898u), kTLeafLLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafF>("TLeafF", "TLeaf", 1, 987602290u), kTLeafFLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafD>("TLeafD", "TLeaf", 1, 294553462u), kTLeafDLayout);
      RL_LAYOUT(RegisterTObjectClass<TLeafO>("TLeafO", "TLeaf", 1, 44976339u), kTLeafOLayout);
      RegisterTObjectClass<TBasket>("TBasket", "TObject", 3, 0u);
      RegisterPart("TAttLine", 2, 2483504457u);
      RegisterPart("TAttFill", 2, 4292422290u);
      RegisterPart("TAttMarker", 2, 689802220u);
      TClass *array = RegisterPart("TObjArray", 3, 2845730130u);
      Int_t n = 0;
      if (!array->GetLayout(n)) RL_LAYOUT(array, kTObjArrayLayout);
      RL_LAYOUT(RegisterPart("ROOT::TIOFeatures", 1, 446770960u), kTIOFeaturesLayout);
      RL_LAYOUT(RegisterPart("TBranchRef", 1, 593540093u), kTBranchRefLayout);
      RL_LAYOUT(RegisterPart("TRefTable", 3, 2357812101u), kTRefTableLayout);
   }
} gTreeClasses;

} // namespace
