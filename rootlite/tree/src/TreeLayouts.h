// The layouts of the tree classes (their StreamerInfo) as ROOT 6.22 writes
// them; included once, by TreeClasses.cxx.
#ifndef ROOTLITE_TreeLayouts
#define ROOTLITE_TreeLayouts

#include "TClass.h"

namespace {
using rootlite::ElementDesc;
const ElementDesc kTTreeLayout[] = {
   {"TNamed", "The basis for a named object (name, title)", 67, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"TAttLine", "Line attributes", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"TAttFill", "Fill area attributes", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"TAttMarker", "Marker attributes", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fEntries", "Number of entries", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fTotBytes", "Total number of bytes in all branches before compression", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fZipBytes", "Total number of bytes in all branches after compression", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fSavedBytes", "Number of autosaved bytes", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fFlushedBytes", "Number of auto-flushed bytes", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fWeight", "Tree weight (see TTree::SetWeight)", 8, "double", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fTimerInterval", "Timer interval in milliseconds", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fScanField", "Number of runs before prompting in Scan", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fUpdate", "Update frequency for EntryLoop", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fDefaultEntryOffsetLen", "Initial Length of fEntryOffset table in the basket buffers", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fNClusterRange", "Number of Cluster range in addition to the one defined by 'AutoFlush'", 6, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaxEntries", "Maximum number of entries in case of circular buffers", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaxEntryLoop", "Maximum number of entries to process", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaxVirtualSize", "Maximum total size of buffers kept in memory", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fAutoSave", "Autosave tree when fAutoSave entries written or -fAutoSave (compressed) bytes produced", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fAutoFlush", "Auto-flush tree when fAutoFlush entries written or -fAutoFlush (compressed) bytes produced", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fEstimate", "Number of entries to estimate histogram limits", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fClusterRangeEnd", "[fNClusterRange] Last entry of a cluster range.", 56, "Long64_t*", 8, 0, 20, "fNClusterRange", "TTree", "TStreamerBasicPointer"},
   {"fClusterSize", "[fNClusterRange] Number of entries in each cluster for a given range.", 56, "Long64_t*", 8, 0, 20, "fNClusterRange", "TTree", "TStreamerBasicPointer"},
   {"fIOFeatures", "IO features to define for newly-written baskets and branches.", 62, "ROOT::TIOFeatures", 1, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fBranches", "List of Branches", 61, "TObjArray", 64, 0, 0, 0, 0, "TStreamerObject"},
   {"fLeaves", "Direct pointers to individual branch leaves", 61, "TObjArray", 64, 0, 0, 0, 0, "TStreamerObject"},
   {"fAliases", "List of aliases for expressions based on the tree branches.", 64, "TList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fIndexValues", "Sorted index values", 62, "TArrayD", 24, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fIndex", "Index of sorted values", 62, "TArrayI", 24, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fTreeIndex", "Pointer to the tree Index (if any)", 64, "TVirtualIndex*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fFriends", "pointer to list of friend elements", 64, "TList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fUserInfo", "pointer to a list of user objects associated to this Tree", 64, "TList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fBranchRef", "Branch supporting the TRefTable (if any)", 64, "TBranchRef*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
};
const ElementDesc kTBranchLayout[] = {
   {"TNamed", "The basis for a named object (name, title)", 67, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"TAttFill", "Fill area attributes", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fCompress", "Compression level and algorithm", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fBasketSize", "Initial Size of  Basket Buffer", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fEntryOffsetLen", "Initial Length of fEntryOffset table in the basket buffers", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fWriteBasket", "Last basket number written", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fEntryNumber", "Current entry number (last one filled in this branch)", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fIOFeatures", "IO features for newly-created baskets.", 62, "ROOT::TIOFeatures", 1, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fOffset", "Offset of this branch", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaxBaskets", "Maximum number of Baskets so far", 6, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fSplitLevel", "Branch split level", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fEntries", "Number of entries", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fFirstEntry", "Number of the first entry in this branch", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fTotBytes", "Total number of bytes in all leaves before compression", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fZipBytes", "Total number of bytes in all leaves after compression", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fBranches", "-> List of Branches of this branch", 61, "TObjArray", 64, 0, 0, 0, 0, "TStreamerObject"},
   {"fLeaves", "-> List of leaves of this branch", 61, "TObjArray", 64, 0, 0, 0, 0, "TStreamerObject"},
   {"fBaskets", "-> List of baskets of this branch", 61, "TObjArray", 64, 0, 0, 0, 0, "TStreamerObject"},
   {"fBasketBytes", "[fMaxBaskets] Length of baskets on file", 43, "int*", 8, 0, 13, "fMaxBaskets", "TBranch", "TStreamerBasicPointer"},
   {"fBasketEntry", "[fMaxBaskets] Table of first entry in each basket", 56, "Long64_t*", 8, 0, 13, "fMaxBaskets", "TBranch", "TStreamerBasicPointer"},
   {"fBasketSeek", "[fMaxBaskets] Addresses of baskets on file", 56, "Long64_t*", 8, 0, 13, "fMaxBaskets", "TBranch", "TStreamerBasicPointer"},
   {"fFileName", "Name of file where buffers are stored (\"\" if in same file as Tree header)", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
};
const ElementDesc kTBranchElementLayout[] = {
   {"TBranch", "Branch descriptor", 0, "BASE", 0, 0, 13, 0, 0, "TStreamerBase"},
   {"fClassName", "Class name of referenced object", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fParentName", "Name of parent class", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fClonesName", "Name of class in TClonesArray (if any)", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fCheckSum", "CheckSum of class", 13, "unsigned int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fClassVersion", "Version number of class", 2, "short", 2, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fID", "element serial number in fInfo", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fType", "branch type", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fStreamerType", "branch streamer type", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum entries for a TClonesArray or variable array", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fBranchCount", "pointer to primary branchcount branch", 64, "TBranchElement*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fBranchCount2", "pointer to secondary branchcount branch", 64, "TBranchElement*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
};
const ElementDesc kTBranchObjectLayout[] = {
   {"TBranch", "Branch descriptor", 0, "BASE", 0, 0, 13, 0, 0, "TStreamerBase"},
   {"fClassName", "Class name of referenced object", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
};
const ElementDesc kTBranchRefLayout[] = {
   {"TBranch", "Branch descriptor", 0, "BASE", 0, 0, 13, 0, 0, "TStreamerBase"},
   {"fRefTable", "pointer to the TRefTable", 64, "TRefTable*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
};
const ElementDesc kTLeafLayout[] = {
   {"TNamed", "The basis for a named object (name, title)", 67, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"fLen", "Number of fixed length elements in the leaf's data.", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fLenType", "Number of bytes for this data type", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fOffset", "Offset in ClonesArray object (if one)", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fIsRange", "(=kTRUE if leaf has a range, kFALSE otherwise).  This is equivalent to being a 'leafcount'.  For a TLeafElement the range information is actually store in the TBranchElement.", 18, "bool", 1, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fIsUnsigned", "(=kTRUE if unsigned, kFALSE otherwise)", 18, "bool", 1, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fLeafCount", "Pointer to Leaf count if variable length (we do not own the counter)", 64, "TLeaf*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
};
const ElementDesc kTLeafElementLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fID", "element serial number in fInfo", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fType", "leaf type", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafObjectLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fVirtual", "Support for polymorphism, when set classname is written with object.", 18, "bool", 1, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafILayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafFLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 5, "float", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 5, "float", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafDLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 8, "double", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 8, "double", 8, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafLLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 16, "Long64_t", 8, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafSLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 2, "short", 2, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 2, "short", 2, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafBLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 1, "char", 1, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 1, "char", 1, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTLeafOLayout[] = {
   {"TLeaf", "Leaf: description of a Branch data type", 0, "BASE", 0, 0, 2, 0, 0, "TStreamerBase"},
   {"fMinimum", "Minimum value if leaf range is specified", 18, "bool", 1, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fMaximum", "Maximum value if leaf range is specified", 18, "bool", 1, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTIOFeaturesLayout[] = {
   {"fIOBits", "", 11, "unsigned char", 1, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTRefTableLayout[] = {
   {"TObject", "Basic ROOT object", 66, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"fSize", "dummy for backward compatibility", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fParents", "array of Parent objects  (eg TTree branch) holding the referenced objects", 64, "TObjArray*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fOwner", "Object owning this TRefTable", 64, "TObject*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fProcessGUIDs", "UUIDs of TProcessIDs used in fParentIDs", 500, "vector<string>", 24, 0, 0, 0, 0, "TStreamerSTL"},
};
const ElementDesc kTObjArrayLayout[] = {
   {"TSeqCollection", "Sequenceable collection ABC", 0, "BASE", 0, 0, 0, 0, 0, "TStreamerBase"},
   {"fLowerBound", "Lower bound of the array", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fLast", "Last element in array containing an object", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
} // namespace

#endif
