// TObjString: a TString held as a TObject (the tokens of TString::Tokenize).
#ifndef ROOTLITE_TObjString
#define ROOTLITE_TObjString

#include "TObject.h"
#include "TString.h"

class TObjString : public TObject {
   RL_CLASS(TObjString, TObject)
private:
   TString fString;

public:
   TObjString(const char *s = "") : fString(s) {}
   TObjString(const TObjString &s) : TObject(s), fString(s.fString) {}
   virtual ~TObjString();
   const char *GetName() const override { return fString; }
   TString GetString() const { return fString; }
   TString &String() { return fString; }
   void SetString(const char *s) { fString = s; }
   TObject *Clone(const char *newname = "") const override;
   void Print(Option_t *option = "") const override;
   ULong_t Hash() const override;
   Bool_t IsEqual(const TObject *obj) const override;
   void Streamer(TBuffer &b) override;
};

#endif
