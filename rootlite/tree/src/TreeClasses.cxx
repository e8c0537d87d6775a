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

namespace {

/// Registers a class streamed inside the tree records (a base or member)
/// unless its own library already did.
void RegisterPart(const char *name, Version_t version, UInt_t checksum)
{
   TClass *cl = TClass::GetClass(name);
   if (!cl || !cl->GetClassVersion()) rootlite::RegisterClass(name, 0, version, checksum, kFALSE, 0, 0);
}

const struct TreeClasses {
   TreeClasses()
   {
      using rootlite::RegisterTObjectClass;
      RegisterTObjectClass<TTree>("TTree", "TNamed", 20, 1919213695u);
      RegisterTObjectClass<TNtuple>("TNtuple", "TTree", 2, 3354651333u);
      RegisterTObjectClass<TBranch>("TBranch", "TNamed", 13, 278366892u);
      RegisterTObjectClass<TBranchElement>("TBranchElement", "TBranch", 10, 3880738403u);
      RegisterTObjectClass<TBranchObject>("TBranchObject", "TBranch", 1, 2758938441u);
      RegisterTObjectClass<TLeaf>("TLeaf", "TNamed", 2, 1830715730u);
      RegisterTObjectClass<TLeafElement>("TLeafElement", "TLeaf", 1, 2689566867u);
      RegisterTObjectClass<TLeafObject>("TLeafObject", "TLeaf", 4, 649755724u);
      RegisterTObjectClass<TLeafB>("TLeafB", "TLeaf", 1, 253643614u);
      RegisterTObjectClass<TLeafS>("TLeafS", "TLeaf", 1, 353169103u);
      RegisterTObjectClass<TLeafI>("TLeafI", "TLeaf", 1, 2120920601u);
      RegisterTObjectClass<TLeafL>("TLeafL", "TLeaf", 1, 3727820898u);
      RegisterTObjectClass<TLeafF>("TLeafF", "TLeaf", 1, 987602290u);
      RegisterTObjectClass<TLeafD>("TLeafD", "TLeaf", 1, 294553462u);
      RegisterTObjectClass<TLeafO>("TLeafO", "TLeaf", 1, 44976339u);
      RegisterTObjectClass<TBasket>("TBasket", "TObject", 3, 0u);
      RegisterPart("TAttLine", 2, 2483504457u);
      RegisterPart("TAttFill", 2, 4292422290u);
      RegisterPart("TAttMarker", 2, 689802220u);
      RegisterPart("TObjArray", 3, 2845730130u);
      RegisterPart("ROOT::TIOFeatures", 1, 446770960u);
   }
} gTreeClasses;

} // namespace
