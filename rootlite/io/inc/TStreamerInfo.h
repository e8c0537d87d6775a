// TStreamerInfo: the layout of one version of a class (its elements, in
// streaming order) and its checksum, as a file's StreamerInfo record holds it.
#ifndef ROOTLITE_TStreamerInfo
#define ROOTLITE_TStreamerInfo

#include "TNamed.h"

class TObjArray;
class TStreamerElement;
class TClass;

class TStreamerInfo : public TNamed {
   RL_CLASS(TStreamerInfo, TNamed)
private:
   UInt_t fCheckSum = 0;
   Int_t fClassVersion = 0;
   TObjArray *fElements;

public:
   TStreamerInfo();
   /// The layout rootlite writes for a registered class (its ROOT 6.22 form).
   explicit TStreamerInfo(const TClass *cl);
   TStreamerInfo(const TStreamerInfo &) = delete;
   TStreamerInfo &operator=(const TStreamerInfo &) = delete;
   virtual ~TStreamerInfo();

   UInt_t GetCheckSum() const { return fCheckSum; }
   Int_t GetClassVersion() const { return fClassVersion; }
   TObjArray *GetElements() const { return fElements; }
   Int_t GetNelements() const;
   TStreamerElement *GetElement(Int_t i) const;
   void ls(Option_t *option = "") const override;
   void Streamer(TBuffer &b) override;
};

#endif
