// TBufferFile: ROOT's file encoding of streamed objects: big-endian basic
// types, versions with byte counts, TStrings, and object and class
// references through ROOT's tag maps. Every read is bounds-checked: a read
// past the end marks the buffer overrun (IsOverrun) and yields zeros.
#ifndef ROOTLITE_TBufferFile
#define ROOTLITE_TBufferFile

#include "TBuffer.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class TBufferFile : public TBuffer {
   RL_CLASS(TBufferFile, TBuffer)
private:
   Int_t fDisplacement = 0;
   UInt_t fMapCount = 0;
   // Writing: object or class address -> tag; reading: tag -> object or class.
   std::unordered_map<const void *, UInt_t> fWriteMap;
   std::unordered_map<UInt_t, const void *> fReadMap;
   std::unordered_map<UInt_t, const TClass *> fReadClassOf; // tag -> class of a read object
   std::unordered_map<UInt_t, const TClass *> fClassTags;   // tag -> class read (null: unknown)
   std::unordered_map<UInt_t, std::string> fUnknownNames;
   std::unordered_set<const void *> fInProgress;            // objects whose streamer is running   // tag -> name of a class rootlite cannot make

   Bool_t Need(size_t n);
   void Reserve(size_t n);
   template <class T> void Get(T &v);
   template <class T> void Put(T v);
   template <class T> void GetArray(T *a, Int_t n);
   template <class T> void PutArray(const T *a, Int_t n);
   template <class T> Int_t ReadCountedArray(T *&a);
   template <class T> Int_t ReadCountedStatic(T *a);
   template <class T> void WriteCountedArray(const T *a, Int_t n);
   const TClass *ReadClass(UInt_t &tag, UInt_t &startpos, UInt_t &bcnt, Bool_t &unknown);
   void WriteClass(const TClass *cl);
   void SkipTo(Long64_t end);
   void NoteSkipped(const char *name);

public:
   enum { kNullTag = 0, kNewClassTag = (Int_t)0xFFFFFFFF, kClassMask = (Int_t)0x80000000, kByteCountMask = 0x40000000,
          kMaxMapCount = 0x3FFFFFFE, kByteCountVMask = 0x4000, kMaxVersion = 0x3FFF, kMapOffset = 2 };

   TBufferFile(TBuffer::EMode mode);
   TBufferFile(TBuffer::EMode mode, Int_t bufsiz);
   TBufferFile(TBuffer::EMode mode, Int_t bufsiz, void *buf, Bool_t adopt = kTRUE);
   virtual ~TBufferFile();

   void SetBufferDisplacement(Int_t skipped) { fDisplacement = (Int_t)(Length() - skipped); }
   void SetBufferDisplacement() { fDisplacement = 0; }
   Int_t GetBufferDisplacement() const { return fDisplacement; }

   Version_t ReadVersion(UInt_t *start = 0, UInt_t *bcnt = 0, const TClass *cl = 0) override;
   UInt_t WriteVersion(const TClass *cl, Bool_t useBcnt = kFALSE) override;
   void SkipVersion(const TClass *cl = 0) override;
   void SetByteCount(UInt_t cntpos, Bool_t packInVersion = kFALSE) override;
   Int_t CheckByteCount(UInt_t startpos, UInt_t bcnt, const TClass *clss) override;
   Int_t CheckByteCount(UInt_t startpos, UInt_t bcnt, const char *classname) override;

   void *ReadObjectAny(const TClass *cast) override;
   Int_t WriteObjectAny(const void *obj, const TClass *ptrClass, Bool_t cacheReuse = kTRUE) override;
   using TBuffer::ReadObject;
   using TBuffer::WriteObject;
   void MapObject(const TObject *obj, UInt_t offset = 1) override;
   void MapObject(const void *obj, const TClass *cl, UInt_t offset = 1) override;
   void ResetMap() override;

   Int_t ReadClassBuffer(const TClass *cl, void *pointer, Int_t version, UInt_t start, UInt_t count,
                         const TClass *onfile_class = 0) override;
   Int_t WriteClassBuffer(const TClass *cl, void *pointer) override;

   void ReadTString(TString &s) override;
   void WriteTString(const TString &s) override;
   // A C string ending at a NUL (class names in tags), at most maxlen bytes.
   void ReadString(char *s, Int_t max);
   void WriteString(const char *s);

   void ReadBool(Bool_t &b) override;
   void ReadChar(Char_t &c) override;
   void ReadUChar(UChar_t &c) override;
   void ReadShort(Short_t &s) override;
   void ReadUShort(UShort_t &s) override;
   void ReadInt(Int_t &i) override;
   void ReadUInt(UInt_t &i) override;
   void ReadLong(Long_t &l) override;
   void ReadULong(ULong_t &l) override;
   void ReadLong64(Long64_t &l) override;
   void ReadULong64(ULong64_t &l) override;
   void ReadFloat(Float_t &f) override;
   void ReadDouble(Double_t &d) override;
   void WriteBool(Bool_t b) override;
   void WriteChar(Char_t c) override;
   void WriteUChar(UChar_t c) override;
   void WriteShort(Short_t s) override;
   void WriteUShort(UShort_t s) override;
   void WriteInt(Int_t i) override;
   void WriteUInt(UInt_t i) override;
   void WriteLong(Long_t l) override;
   void WriteULong(ULong_t l) override;
   void WriteLong64(Long64_t l) override;
   void WriteULong64(ULong64_t l) override;
   void WriteFloat(Float_t f) override;
   void WriteDouble(Double_t d) override;

   void ReadFastArray(Bool_t *b, Int_t n) override;
   void ReadFastArray(Char_t *c, Int_t n) override;
   void ReadFastArray(UChar_t *c, Int_t n) override;
   void ReadFastArray(Short_t *s, Int_t n) override;
   void ReadFastArray(UShort_t *s, Int_t n) override;
   void ReadFastArray(Int_t *i, Int_t n) override;
   void ReadFastArray(UInt_t *i, Int_t n) override;
   void ReadFastArray(Long64_t *l, Int_t n) override;
   void ReadFastArray(ULong64_t *l, Int_t n) override;
   void ReadFastArray(Float_t *f, Int_t n) override;
   void ReadFastArray(Double_t *d, Int_t n) override;
   void WriteFastArray(const Bool_t *b, Int_t n) override;
   void WriteFastArray(const Char_t *c, Int_t n) override;
   void WriteFastArray(const UChar_t *c, Int_t n) override;
   void WriteFastArray(const Short_t *s, Int_t n) override;
   void WriteFastArray(const UShort_t *s, Int_t n) override;
   void WriteFastArray(const Int_t *i, Int_t n) override;
   void WriteFastArray(const UInt_t *i, Int_t n) override;
   void WriteFastArray(const Long64_t *l, Int_t n) override;
   void WriteFastArray(const ULong64_t *l, Int_t n) override;
   void WriteFastArray(const Float_t *f, Int_t n) override;
   void WriteFastArray(const Double_t *d, Int_t n) override;

   Int_t ReadArray(Char_t *&c) override;
   Int_t ReadArray(Int_t *&i) override;
   Int_t ReadArray(Float_t *&f) override;
   Int_t ReadArray(Double_t *&d) override;
   Int_t ReadStaticArray(Int_t *i) override;
   Int_t ReadStaticArray(Float_t *f) override;
   Int_t ReadStaticArray(Double_t *d) override;
   void WriteArray(const Char_t *c, Int_t n) override;
   void WriteArray(const Int_t *i, Int_t n) override;
   void WriteArray(const Float_t *f, Int_t n) override;
   void WriteArray(const Double_t *d, Int_t n) override;
};

#endif
