// TObject: the root of the class tree. Name, title, class chain, status bits,
// drawing into the current pad and the hook for cleanup on deletion.
#ifndef ROOTLITE_TObject
#define ROOTLITE_TObject

#include "Rtypes.h"
#include <cstddef>

class TBuffer;
// Provides the base on which the other object classes build: virtual hooks for naming, drawing,
// searching and writing, plus a word of status bits. The low 24 bits are open to callers through
// SetBit() and its relatives, while the higher ones record the object's own state. Subclasses
// normally get ClassName() and the name-based InheritsFrom() from RL_CLASS, each level asking its
// base in turn.
class TClass;

class TObject {
private:
   UInt_t fUniqueID;
   UInt_t fBits;

public:
   enum EStatusBits {
      kCanDelete = BIT(0),
      kMustCleanup = BIT(3),
      kIsReferenced = BIT(4),
      kHasUUID = BIT(5),
      kCannotPick = BIT(6),
      kNoContextMenu = BIT(8),
      kInvalidObject = BIT(13)
   };
   // These state flags lie above kBitMask, so the public bit setters cannot change them by
   // accident.
   enum { kIsOnHeap = 0x01000000, kNotDeleted = 0x02000000, kZombie = 0x04000000, kBitMask = 0x00ffffff };
   enum { kSingleKey = BIT(0), kOverwrite = BIT(1), kWriteDelete = BIT(2) };

   TObject();
   TObject(const TObject &object);
   TObject &operator=(const TObject &rhs);
   virtual ~TObject();

   static void *operator new(size_t sz);
   static void *operator new[](size_t sz);
   static void operator delete(void *ptr);
   static void operator delete[](void *ptr);
   // Declaring operator new in the class hides the global placement form, so it is repeated here;
   // it returns the caller's memory untouched.
   static void *operator new(size_t, void *vp) { return vp; }
   // Matches the placement form and runs if a constructor throws there; it frees nothing because
   // the caller owns the memory.
   static void operator delete(void *, void *) {}

   virtual const char *GetName() const;
   virtual const char *GetTitle() const;
   virtual const char *ClassName() const;
   virtual Bool_t InheritsFrom(const char *classname) const;
   virtual Bool_t InheritsFrom(const TClass *cl) const;
   virtual TObject *Clone(const char *newname = "") const;
   virtual void Copy(TObject &object) const;
   virtual void Draw(Option_t *option = "");
   virtual void AppendPad(Option_t *option = "");
   virtual void Paint(Option_t *option = "");
   virtual void Print(Option_t *option = "") const;
   virtual void SaveAs(const char *filename = "", Option_t *option = "") const;
   virtual void ExecuteEvent(Int_t event, Int_t px, Int_t py);
   virtual Int_t DistancetoPrimitive(Int_t px, Int_t py);
   virtual TObject *FindObject(const char *name) const;
   virtual TObject *FindObject(const TObject *obj) const;
   virtual void RecursiveRemove(TObject *obj);
   virtual void Clear(Option_t * /*option*/ = "") {}
   virtual void Delete(Option_t *option = "");
   virtual void ls(Option_t *option = "") const;
   virtual Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0);
   virtual Int_t Write(const char *name = 0, Int_t option = 0, Int_t bufsize = 0) const;
   virtual ULong_t Hash() const;
   virtual TClass *IsA() const;
   virtual void Streamer(TBuffer &b);
   virtual Bool_t IsEqual(const TObject *obj) const { return obj == this; }
   virtual Bool_t IsFolder() const { return kFALSE; }

   virtual void Info(const char *method, const char *msgfmt, ...) const;
   virtual void Warning(const char *method, const char *msgfmt, ...) const;
   virtual void Error(const char *method, const char *msgfmt, ...) const;

   UInt_t GetUniqueID() const { return fUniqueID; }
   void SetUniqueID(UInt_t uid) { fUniqueID = uid; }

   void SetBit(UInt_t f, Bool_t set);
   // The mask drops state flags: SetBit(kMustCleanup | kZombie) sets only 0x8.
   void SetBit(UInt_t f) { fBits |= f & kBitMask; }
   void ResetBit(UInt_t f) { fBits &= ~(f & kBitMask); }
   // True when at least one bit of f is set, not necessarily all of them; f is not masked, so
   // state flags can be tested. TestBits() returns which ones matched.
   Bool_t TestBit(UInt_t f) const { return (Bool_t)((fBits & f) != 0); }
   Int_t TestBits(UInt_t f) const { return (Int_t)(fBits & f); }
   void InvertBit(UInt_t f) { fBits ^= f & kBitMask; }
   Bool_t IsZombie() const { return TestBit(kZombie); }
   Bool_t IsOnHeap() const { return TestBit(kIsOnHeap); }
   // Writes fBits directly because SetBit(kZombie) would be masked to zero and do nothing.
   void MakeZombie() { fBits |= kZombie; }

   // The class-name chain that ClassName/InheritsFrom use (rootlite).
   static Bool_t GetObjectStat() { return kFALSE; }
};

#endif
