// TBranch: one column of a tree: its leaves, its baskets (where its entries
// lie in the file: first entry, size and position of each basket) and the
// user's address that Fill reads from and GetEntry refills.
#ifndef ROOTLITE_TBranch
#define ROOTLITE_TBranch

#include "TAttFill.h"
#include "TNamed.h"
#include "TObjArray.h"

#include <memory>
#include <string>
#include <vector>

class TBasket;
class TBuffer;
class TBufferFile;
class TDirectory;
class TFile;
class TLeaf;
class TTree;

class TBranch : public TNamed, public TAttFill {
   RL_CLASS(TBranch, TNamed)
   friend class TTree;
   friend class TBasket;

public:
   // rootlite: how the user's address is seen, whatever its static type.
   typedef TObject *(*GetObject_t)(void *addr);
   typedef Bool_t (*SetObject_t)(void *addr, TObject *obj);

protected:
   Int_t fCompress = -1;          // compression setting of new baskets (-1: the file's)
   Int_t fBasketSize = 32000;     // initial size of a basket buffer
   Int_t fEntryOffsetLen = 1000;  // initial length of a basket's entry-offset table (0: fixed-size entries)
   Int_t fWriteBasket = 0;        // number of the basket being filled (= baskets written)
   Long64_t fEntryNumber = 0;     // entries filled
   UChar_t fIOBits = 0;           // ROOT::TIOFeatures of new baskets
   Int_t fOffset = 0;
   Int_t fMaxBaskets = 10;        // length of the three basket tables
   Int_t fSplitLevel = 0;
   Long64_t fEntries = 0;
   Long64_t fFirstEntry = 0;
   Long64_t fTotBytes = 0;        // bytes of the baskets before compression
   Long64_t fZipBytes = 0;        // bytes of the baskets in the file
   TObjArray fBranches;           // sub-branches
   TObjArray fLeaves;
   TObjArray fBaskets;            // baskets in memory, by number
   std::vector<Int_t> fBasketBytes;    // size in the file of each basket written
   std::vector<Long64_t> fBasketEntry; // first entry of each basket (one more: the next basket's)
   std::vector<Long64_t> fBasketSeek;  // position of each basket in the file
   TString fFileName;
   Int_t fLeavesOnFile = 0;       // leaves the record has (some may be of classes rootlite lacks)
   Int_t fReadable = -1;          // WhyUnreadable's answer, once asked (-1: not yet)
   std::string fUnreadable;

   TTree *fTree = 0;
   void *fAddress = 0;
   GetObject_t fGet = 0;
   SetObject_t fSet = 0;
   Bool_t fStatus = kTRUE;
   Int_t fReadBasket = -1;        // number of the basket held in fReading
   std::unique_ptr<TBasket> fReading;

   void Init(TTree *tree, const char *name, Int_t basketsize, Int_t compress);
   void StreamBase(TBuffer &b, Version_t v);
   void WriteBaseStreamer(TBuffer &b);
   void SetTreeOfChildren();
   TBasket *LoadBasket(Long64_t entry, Int_t &first, std::string &err);
   Long64_t EntriesHeld(TFile *file, std::string &why);
   Bool_t FindEntryBytes(Long64_t entry, const char *&p, Int_t &len, TBasket *&basket);
   Bool_t WriteBasketBuffer(TBasket *basket);

public:
   TBranch();
   TBranch(TTree *tree, const char *name, void *address, const char *leaflist, Int_t bufsize = 32000,
           Int_t compress = -1);
   virtual ~TBranch();

   virtual const char *GetClassName() const { return ""; }
   virtual char *GetAddress() const { return static_cast<char *>(fAddress); }
   TTree *GetTree() const { return fTree; }
   virtual Long64_t GetEntries() const;
   Long64_t GetTotBytes(Option_t *option = "") const { return fTotBytes; }
   Long64_t GetZipBytes(Option_t *option = "") const { return fZipBytes; }
   virtual Int_t GetEntry(Long64_t entry = 0, Int_t getall = 0);
   virtual void ResetAddress();
   virtual void SetAddress(void *addr);
   Int_t GetBasketSize() const { return fBasketSize; }
   virtual void SetBasketSize(Int_t buffsize);
   Int_t GetEntryOffsetLen() const { return fEntryOffsetLen; }
   Int_t GetWriteBasket() const { return fWriteBasket; }
   Int_t GetMaxBaskets() const { return fMaxBaskets; }
   Int_t GetSplitLevel() const { return fSplitLevel; }
   Int_t GetCompressionSettings() const { return fCompress < 0 ? 101 : fCompress; }
   Int_t *GetBasketBytes() { return fBasketBytes.data(); }
   Long64_t *GetBasketEntry() { return fBasketEntry.data(); }
   Long64_t *GetBasketSeek() const { return const_cast<Long64_t *>(fBasketSeek.data()); }
   TObjArray *GetListOfBranches() { return &fBranches; }
   TObjArray *GetListOfLeaves() { return &fLeaves; }
   TObjArray *GetListOfBaskets() { return &fBaskets; }
   virtual TLeaf *GetLeaf(const char *name) const;
   TFile *GetFile(Int_t mode = 0);
   TDirectory *GetDirectory() const;
   virtual Int_t Fill();
   virtual Int_t FlushBaskets();
   void Streamer(TBuffer &b) override;

   // rootlite: the user's address and how to reach the object through it.
   void Bind(void *addr, GetObject_t get, SetObject_t set);
   TObject *GetObject() const { return fAddress && fGet ? fGet(fAddress) : 0; }
   Bool_t SetObject(TObject *obj) const { return fAddress && fSet && fSet(fAddress, obj); }
   Bool_t IsBound() const { return fAddress != 0; }
   Bool_t GetStatus() const { return fStatus; }
   void SetStatus(Bool_t status) { fStatus = status; }
   void SetTree(TTree *tree);

   // rootlite: the steps of reading one entry. ParseEntry reads the entry's
   // bytes into the branch's own staging (the user's objects untouched);
   // ApplyEntry hands the staged values to the user's address.
   virtual Bool_t ParseEntry(TBufferFile &b, Int_t end);
   /// rootlite: ParseEntry of the entry at [begin, end) of a basket's size
   /// bytes at data, objects read by file's class layouts.
   virtual Bool_t ParseEntryBytes(const char *data, Int_t size, Int_t begin, Int_t end, TFile *file);
   virtual Bool_t ApplyEntry();
   virtual Bool_t FillEntry(TBuffer &b);
   /// rootlite: why the branch cannot be read (a class or leaf type rootlite lacks), or empty.
   virtual std::string WhyUnreadable() const;
   /// rootlite: WhyUnreadable, asked once (the branch's class and leaves do not change).
   const std::string &Unreadable()
   {
      if (fReadable < 0) {
         fUnreadable = WhyUnreadable();
         fReadable = fUnreadable.empty();
      }
      return fUnreadable;
   }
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
