// TTree: a table of entries in branches. Each branch keeps its entries in
// baskets, written to the tree's file as they fill up (or kept in memory
// for a tree without a file); the tree record in the file says where every
// basket is, and AutoSave rewrites it as a checkpoint. Trees of rootlite's
// former private file format are still read (and written to such files).
#ifndef ROOTLITE_TTree
#define ROOTLITE_TTree

#include "TAttFill.h"
#include "TAttLine.h"
#include "TAttMarker.h"
#include "TBranch.h"
#include "TNamed.h"

#include <type_traits>
#include <typeinfo>
#include <vector>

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

class TTree : public TNamed, public TAttLine, public TAttFill, public TAttMarker {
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
   // The stored fields (TTree version 20).
   Long64_t fEntries = 0;
   Long64_t fTotBytes = 0;        // bytes of all baskets before compression
   Long64_t fZipBytes = 0;        // bytes of all baskets in the file
   Long64_t fSavedBytes = 0;      // fTotBytes at the last AutoSave
   Long64_t fFlushedBytes = 0;
   Double_t fWeight = 1;
   Int_t fTimerInterval = 0;
   Int_t fScanField = 25;
   Int_t fUpdate = 0;
   Int_t fDefaultEntryOffsetLen = 1000;
   Long64_t fMaxEntries = 1000000000000LL;
   Long64_t fMaxEntryLoop = 1000000000000LL;
   Long64_t fMaxVirtualSize = 0;
   Long64_t fAutoSave = -300000000; // entries (> 0) or bytes (< 0) between automatic AutoSaves
   Long64_t fAutoFlush = -30000000;
   Long64_t fEstimate = 1000000;
   std::vector<Long64_t> fClusterRangeEnd;
   std::vector<Long64_t> fClusterSize;
   UChar_t fIOBits = 0;             // ROOT::TIOFeatures
   TObjArray *fBranches;
   TObjArray *fLeaves;              // every branch's leaves (not owned)

   TDirectory *fDirectory = 0;
   Long64_t fReadEntry = -1;
   Bool_t fLegacy = kFALSE;         // entries in rootlite's former format (fData)
   rootlite::io::TreeData *fData;   // the former format's entry store

   template <class T> static void CreateIfNull(T **addobj)
   {
      if constexpr (!std::is_abstract<T>::value && std::is_default_constructible<T>::value) {
         if (!*addobj) *addobj = new T(); // as ROOT, a null pointer gets an object
      }
   }
   TBranch *BranchObject(const char *name, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                         const char *classname, Int_t bufsize);
   Int_t BindBranch(const char *bname, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                    Bool_t (*accepts)(const TObject *), const std::type_info &type, TBranch **ptr);
   Int_t ReadEntry(Long64_t entry, TBranch *only);
   Int_t ReadBasketEntry(Long64_t entry, TBranch *only);
   void LimitToBaskets(TFile *file);
   Bool_t InPlaceIntact(TBranch *only);
   Int_t ReadBasketEntryOnce(Long64_t entry, TBranch *only, Bool_t &again);
   Bool_t ParseBranchEntry(TBranch *b, Long64_t entry, TFile *file, Int_t &len, Bool_t &inPlace, std::string &why);
   Int_t FillBaskets();
   Bool_t CheckReadable(TBranch *b);
   static Bool_t IsFormerFormat(TFile *file);
   void UseDirectoryStorage();
   void AddBasketBytes(Long64_t tot, Long64_t zip)
   {
      fTotBytes += tot;
      fZipBytes += zip;
   }
   void StreamRead(TBuffer &b);
   void StreamWrite(TBuffer &b);
   // The former format.
   Int_t LegacyFill();
   Int_t LegacyReadEntry(Long64_t entry, TBranch *only);
   Long64_t LegacyAutoSave(TFile *file, Option_t *option);
   Bool_t EncodeRecord(TFile *file, rootlite::io::WBuffer &b);
   static TTree *DecodeRecord(TFile *file, const unsigned char *p, unsigned long long n);
   static unsigned long long PeekEntries(TFile *file, TKey *key);
   static Bool_t RegisterRecordCodec();
   static const Bool_t fgRecordCodec; // the file layer reads and writes former-format trees through this library

public:
   TTree();
   TTree(const char *name, const char *title, Int_t splitlevel = 99);
   TTree(const TTree &) = delete;
   TTree &operator=(const TTree &) = delete;
   virtual ~TTree();

   template <class T> TBranch *Branch(const char *name, T **addobj, Int_t bufsize = 32000, Int_t splitlevel = 99)
   {
      static_assert(std::is_base_of<TObject, T>::value, "rootlite trees hold TObject branches only");
      (void)splitlevel; // classes rootlite stores cannot be split: ROOT resets the level to 0
      if (!addobj) return BranchObject(name, 0, 0, 0, 0, bufsize);
      CreateIfNull(addobj);
      return BranchObject(name, addobj, &rootlite::io::PointerAddress<T>::Get, &rootlite::io::PointerAddress<T>::Set,
                          *addobj ? (*addobj)->ClassName() : 0, bufsize);
   }

   virtual Long64_t AutoSave(Option_t *option = "");
   virtual Int_t Fill();
   virtual Int_t FlushBaskets(Bool_t create_cluster = true) const;
   virtual Long64_t GetAutoSave() const { return fAutoSave; }
   virtual void SetAutoSave(Long64_t autos = -300000000);
   virtual Long64_t GetAutoFlush() const { return fAutoFlush; }
   virtual Long64_t GetEntries() const;
   virtual Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0);
   virtual Long64_t GetReadEntry() const { return fReadEntry; }
   virtual TBranch *GetBranch(const char *name);
   virtual TObjArray *GetListOfBranches() { return fBranches; }
   virtual TObjArray *GetListOfLeaves() { return fLeaves; }
   virtual Long64_t GetTotBytes() const { return fTotBytes; }
   virtual Long64_t GetZipBytes() const { return fZipBytes; }
   virtual Int_t GetDefaultEntryOffsetLen() const { return fDefaultEntryOffsetLen; }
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
         return BindBranch(bname, add, 0, 0, 0, typeid(T), ptr);
      }
   }
   virtual void SetBranchStatus(const char *bname, Bool_t status = 1, UInt_t *found = 0);
   virtual void ResetBranchAddresses();

   Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0) override;
   Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0) const override;
   void Streamer(TBuffer &b) override;
};

#endif
