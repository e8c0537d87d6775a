// TBranch: the name, class and bound address of one tree column.
#include "TBranch.h"

#include "TTree.h"

/// A branch of tree named name, holding objects of classname.
TBranch::TBranch(TTree *tree, const char *name, const char *classname)
   : TNamed(name, name), fClassName(classname), fTree(tree)
{
}

/// The number of entries of the tree the branch belongs to.
Long64_t TBranch::GetEntries() const
{
   return fTree ? fTree->GetEntries() : 0;
}

/// Reads this branch alone of the given entry into the bound object.
Int_t TBranch::GetEntry(Long64_t entry, Int_t)
{
   return fTree ? fTree->ReadEntry(entry, this) : 0;
}

/// Forgets the user's address.
void TBranch::ResetAddress()
{
   fAddress = 0;
   fGet = 0;
   fSet = 0;
}

/// Remembers the user's address and how to reach the object through it.
void TBranch::Bind(void *addr, GetObject_t get, SetObject_t set)
{
   fAddress = addr;
   fGet = get;
   fSet = set;
}
