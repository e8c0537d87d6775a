// TTree: a table of entries with object branches (histograms). A tree in a
// file opened for writing streams each filled entry into the file; a tree
// read from a file reads one entry per GetEntry, found through an index.
#ifndef ROOTLITE_TTree
#define ROOTLITE_TTree

#include "TBranch.h"
#include "TNamed.h"

#include <type_traits>
#include <typeinfo>

class TDirectory;
class TFile;
class TKey;
class TObjArray;

namespace rootlite {
namespace io {
class RBuffer;
class WBuffer;
struct TreeData;
}
}

class TTree : public TNamed {
   RL_CLASS(TTree, TNamed)
   friend class TFile;
   friend class TBranch;

public:
   enum ESetBranchAddressStatus {
      kMissingBranch = -5,
      kInternalError = -4,
      kMissingCompiledCollectionProxy = -3,
      kMismatch = -2,
      kClassMismatch = -1,
      kMatch = 0,
      kMatchConversion = 1,
      kMatchConversionCollection = 2,
      kMakeClass = 3,
      kVoidPtr = 4,
      kNoCheck = 5,
      kNeedEnableDecomposedObj = BIT(29),
      kNeedDisableDecomposedObj = BIT(30)
   };

private:
   TDirectory *fDirectory = 0;
   TObjArray *fBranches;
   Long64_t fReadEntry = -1;
   Long64_t fAutoSave = -300000000; // entries (> 0) or bytes (< 0) between automatic AutoSaves
   Long64_t fTotBytes = 0;          // bytes filled
   Long64_t fSavedBytes = 0;        // bytes filled at the last AutoSave
   rootlite::io::TreeData *fData;

   TBranch *BranchObject(const char *name, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                         const char *classname);
   Int_t BindBranch(const char *bname, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                    Bool_t (*accepts)(const TObject *), const std::type_info &type, TBranch **ptr);
   Int_t ReadEntry(Long64_t entry, TBranch *only);
   void UseDirectoryStorage();
   Bool_t EncodeRecord(TFile *file, rootlite::io::WBuffer &b);
   static TTree *DecodeRecord(TFile *file, const unsigned char *p, unsigned long long n);
   static unsigned long long PeekEntries(TFile *file, TKey *key);
   static Bool_t RegisterRecordCodec();
   static const Bool_t fgRecordCodec; // the file layer reads and writes trees through this library

public:
   TTree();
   TTree(const char *name, const char *title, Int_t splitlevel = 99);
   TTree(const TTree &) = delete;
   TTree &operator=(const TTree &) = delete;
   virtual ~TTree();

   template <class T> TBranch *Branch(const char *name, T **addobj, Int_t bufsize = 32000, Int_t splitlevel = 99)
   {
      static_assert(std::is_base_of<TObject, T>::value, "rootlite trees hold TObject branches only");
      (void)bufsize;
      (void)splitlevel;
      if (!addobj) return BranchObject(name, 0, 0, 0, 0);
      if constexpr (!std::is_abstract<T>::value && std::is_default_constructible<T>::value) {
         if (!*addobj) *addobj = new T(); // as ROOT, a null pointer gets an object
      }
      return BranchObject(name, addobj, &rootlite::io::PointerAddress<T>::Get, &rootlite::io::PointerAddress<T>::Set,
                          *addobj ? (*addobj)->ClassName() : 0);
   }

   virtual Long64_t AutoSave(Option_t *option = "");
   virtual Int_t Fill();
   virtual Long64_t GetAutoSave() const { return fAutoSave; }
   virtual void SetAutoSave(Long64_t autos = -300000000);
   virtual Long64_t GetEntries() const;
   virtual Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0);
   virtual Long64_t GetReadEntry() const { return fReadEntry; }
   virtual TBranch *GetBranch(const char *name);
   virtual TObjArray *GetListOfBranches() { return fBranches; }
   TDirectory *GetDirectory() const { return fDirectory; }
   virtual void SetDirectory(TDirectory *dir);
   virtual TFile *GetCurrentFile() const;

   virtual Int_t SetBranchAddress(const char *bname, void *add, TBranch **ptr = 0);
   template <class T> Int_t SetBranchAddress(const char *bname, T **add, TBranch **ptr = 0)
   {
      static_assert(std::is_base_of<TObject, T>::value, "rootlite trees hold TObject branches only");
      return BindBranch(bname, add, &rootlite::io::PointerAddress<T>::Get, &rootlite::io::PointerAddress<T>::Set,
                        &rootlite::io::PointerAddress<T>::Accepts, typeid(T), ptr);
   }
   template <class T> Int_t SetBranchAddress(const char *bname, T *add, TBranch **ptr = 0)
   {
      if constexpr (std::is_base_of<TObject, T>::value) {
         return BindBranch(bname, add, &rootlite::io::ObjectAddress<T>::Get, &rootlite::io::ObjectAddress<T>::Set,
                           &rootlite::io::ObjectAddress<T>::Accepts, typeid(T), ptr);
      } else {
         return BindBranch(bname, 0, 0, 0, 0, typeid(T), ptr);
      }
   }
   virtual void SetBranchStatus(const char *bname, Bool_t status = 1, UInt_t *found = 0);
   virtual void ResetBranchAddresses();

   Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0) override;
   Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0) const override;
};

#endif
