// TBranchObject: ROOT's older branch of TObjects: each entry is the object's
// class name (when its leaf is virtual) and its streamed record.
#ifndef ROOTLITE_TBranchObject
#define ROOTLITE_TBranchObject

#include "TBranch.h"
#include "TString.h"

#include <memory>

class TBranchObject : public TBranch {
   RL_CLASS(TBranchObject, TBranch)
protected:
   TString fClassName;
   std::unique_ptr<TObject> fStaging;

public:
   TBranchObject();
   virtual ~TBranchObject();
   const char *GetClassName() const override { return fClassName; }
   void Streamer(TBuffer &b) override;
   Bool_t ParseEntry(TBufferFile &b, Int_t end) override;
   Bool_t ApplyEntry() override;
   std::string WhyUnreadable() const override;
};

#endif
