// TKey: one entry of a file's key directory: the name, class and title of a
// stored object and where its record lies; ReadObj reads the object back.
#ifndef ROOTLITE_TKey
#define ROOTLITE_TKey

#include "TNamed.h"

class TFile;

class TKey : public TNamed {
   RL_CLASS(TKey, TNamed)
   friend class TFile;
   friend class TTree;

private:
   TString fClassName;
   Long64_t fSeekKey;
   Long64_t fNbytes;
   TFile *fFile;

public:
   TKey(const char *name, const char *title, const char *classname, Long64_t seek, Long64_t nbytes, TFile *file)
      : TNamed(name, title), fClassName(classname), fSeekKey(seek), fNbytes(nbytes), fFile(file) {}
   virtual ~TKey() {}

   virtual const char *GetClassName() const { return fClassName; }
   Short_t GetCycle() const { return 1; }
   virtual Long64_t GetSeekKey() const { return fSeekKey; }
   Int_t GetNbytes() const { return (Int_t)fNbytes; }
   Int_t GetObjlen() const { return (Int_t)fNbytes; }
   TFile *GetFile() const { return fFile; }
   virtual TObject *ReadObj();
};

#endif
