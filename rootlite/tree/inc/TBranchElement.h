// TBranchElement: a branch of objects described by their class: here the
// unsplit top-level form (fID -1, fType 0) that ROOT makes for a class it
// cannot split, such as a histogram (TH1's TArray base forbids splitting),
// each entry being the object's own streamed record.
#ifndef ROOTLITE_TBranchElement
#define ROOTLITE_TBranchElement

#include "TBranch.h"
#include "TString.h"

#include <memory>

class TClass;
class TH1D;

namespace rootlite {
namespace tree {
struct HistEntry;
}
}

class TBranchElement : public TBranch {
   RL_CLASS(TBranchElement, TBranch)
   friend class TTree;

protected:
   TString fClassName;    // class of the objects
   TString fParentName;
   TString fClonesName;
   UInt_t fCheckSum = 0;  // checksum of the class when written
   Short_t fClassVersion = 0;
   Int_t fID = -1;        // element number in the class's StreamerInfo (-1: the whole object)
   Int_t fType = 0;       // branch type (0: an object)
   Int_t fStreamerType = -1;
   Int_t fMaximum = 0;
   TBranchElement *fBranchCount = 0;
   TBranchElement *fBranchCount2 = 0;
   std::unique_ptr<TObject> fStaging; // the entry read, before it reaches the user's object
   std::unique_ptr<rootlite::tree::HistEntry> fQuick; // a TH1D entry read quickly (see HistEntry.h)
   Bool_t fQuickReady = kFALSE;                        // the entry read is in fQuick, not in fStaging
   Int_t fQuickClass = -1;          // whether entries may be read quickly (-1: not known yet)
   const TObject *fQuickObject = 0; // the user's object last found to be a TH1D,
   const char *fQuickName = 0;      // its ClassName then,
   TH1D *fQuickHist = 0;            // and it as a TH1D

   TH1D *QuickTarget(TObject *obj);

public:
   TBranchElement();
   /// rootlite: an unsplit branch of objects of classname in tree.
   TBranchElement(TTree *tree, const char *name, const char *classname, Int_t basketsize, Int_t compress);
   virtual ~TBranchElement();

   const char *GetClassName() const override { return fClassName; }
   const char *GetParentName() const { return fParentName; }
   const char *GetClonesName() const { return fClonesName; }
   UInt_t GetCheckSum() const { return fCheckSum; }
   Int_t GetClassVersion() const { return fClassVersion; }
   Int_t GetID() const { return fID; }
   Int_t GetType() const { return fType; }
   Int_t GetStreamerType() const { return fStreamerType; }
   Int_t GetMaximum() const { return fMaximum; }
   void Streamer(TBuffer &b) override;

   Bool_t ParseEntry(TBufferFile &b, Int_t end) override;
   Bool_t ParseEntryBytes(const char *data, Int_t size, Int_t begin, Int_t end, TFile *file) override;
   Bool_t ApplyEntry() override;
   Bool_t FillEntry(TBuffer &b) override;
   std::string WhyUnreadable() const override;
};

#endif
