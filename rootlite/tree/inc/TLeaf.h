// TLeaf: the description of one datum of a branch: its name, how many
// values of which size it holds per entry, and the leaf counting them when
// their number varies. Subclasses read the values of one entry.
#ifndef ROOTLITE_TLeaf
#define ROOTLITE_TLeaf

#include "TNamed.h"

class TBranch;
class TBuffer;

class TLeaf : public TNamed {
   RL_CLASS(TLeaf, TNamed)
protected:
   Int_t fNdata = 0;
   Int_t fLen = 0;        // number of fixed-length values per entry
   Int_t fLenType = 0;    // bytes per value
   Int_t fOffset = 0;
   Bool_t fIsRange = kFALSE;
   Bool_t fIsUnsigned = kFALSE;
   TLeaf *fLeafCount = 0; // the leaf counting the values, if their number varies
   TBranch *fBranch = 0;

public:
   TLeaf();
   TLeaf(TBranch *parent, const char *name, const char *type);
   virtual ~TLeaf() {}

   virtual TBranch *GetBranch() const { return fBranch; }
   virtual void SetBranch(TBranch *branch) { fBranch = branch; }
   virtual Int_t GetLen() const { return fLen; }
   virtual Int_t GetLenType() const { return fLenType; }
   virtual Int_t GetOffset() const { return fOffset; }
   virtual TLeaf *GetLeafCount() const { return fLeafCount; }
   virtual Bool_t IsRange() const { return fIsRange; }
   virtual Bool_t IsUnsigned() const { return fIsUnsigned; }
   virtual const char *GetTypeName() const { return ""; }
   virtual Int_t GetNdata() const { return fNdata; }
   virtual Double_t GetValue(Int_t i = 0) const { return 0; }
   /// rootlite: reads one entry's values from b into the leaf's own buffer.
   virtual Bool_t ReadValues(TBuffer &b) { return kFALSE; }
   /// rootlite: the address of the values read last (GetEntry copies them to the user's).
   virtual const void *GetValuePointer() const { return 0; }
   void Streamer(TBuffer &b) override;
};

#endif
