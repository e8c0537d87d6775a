// TBranch: one object column of a tree: its name, the class of its objects
// and the user's address that Fill reads from and GetEntry refills.
#ifndef ROOTLITE_TBranch
#define ROOTLITE_TBranch

#include "TNamed.h"

class TTree;

class TBranch : public TNamed {
   RL_CLASS(TBranch, TNamed)
public:
   // rootlite: how the user's address is seen, whatever its static type.
   typedef TObject *(*GetObject_t)(void *addr);
   typedef Bool_t (*SetObject_t)(void *addr, TObject *obj);

private:
   TString fClassName;
   TTree *fTree;
   void *fAddress = 0;
   GetObject_t fGet = 0;
   SetObject_t fSet = 0;
   Bool_t fStatus = kTRUE;

public:
   TBranch(TTree *tree, const char *name, const char *classname);
   virtual ~TBranch() {}

   virtual const char *GetClassName() const { return fClassName; }
   virtual char *GetAddress() const { return static_cast<char *>(fAddress); }
   TTree *GetTree() const { return fTree; }
   virtual Long64_t GetEntries() const;
   virtual Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0);
   virtual void ResetAddress();

   // rootlite: binding used by TTree.
   void Bind(void *addr, GetObject_t get, SetObject_t set);
   TObject *GetObject() const { return fAddress && fGet ? fGet(fAddress) : 0; }
   Bool_t SetObject(TObject *obj) const { return fAddress && fSet && fSet(fAddress, obj); }
   Bool_t IsBound() const { return fAddress != 0; }
   Bool_t GetStatus() const { return fStatus; }
   void SetStatus(Bool_t status) { fStatus = status; }
};

namespace rootlite {
namespace io {
// Accessors of an address given as T** (the pointer is refilled or set).
template <class T> struct PointerAddress {
   static TObject *Get(void *addr) { return *static_cast<T **>(addr); }
   static Bool_t Set(void *addr, TObject *obj)
   {
      T *t = dynamic_cast<T *>(obj);
      if (!t) return kFALSE;
      *static_cast<T **>(addr) = t;
      return kTRUE;
   }
   static Bool_t Accepts(const TObject *obj) { return dynamic_cast<const T *>(obj) != 0; }
};
// Accessors of an address given as T* (the object itself is refilled).
template <class T> struct ObjectAddress {
   static TObject *Get(void *addr) { return static_cast<T *>(addr); }
   static Bool_t Set(void *, TObject *) { return kFALSE; }
   static Bool_t Accepts(const TObject *obj) { return dynamic_cast<const T *>(obj) != 0; }
};
} // namespace io
} // namespace rootlite

#endif
