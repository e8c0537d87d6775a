// TBuffer: the abstract buffer that objects stream themselves into and out
// of (TObject::Streamer). TBufferFile (io) gives it ROOT's file encoding.
#ifndef ROOTLITE_TBuffer
#define ROOTLITE_TBuffer

#include "TObject.h"

class TClass;
class TString;

class TBuffer : public TObject {
   RL_CLASS(TBuffer, TObject)
protected:
   Bool_t fMode;        // kRead or kWrite
   Int_t fVersion;      // 1 when byte counts are in use
   Int_t fBufSize;      // allocated size of fBuffer
   char *fBuffer;       // the bytes
   char *fBufCur;       // the position
   char *fBufMax;       // end of the usable bytes
   TObject *fParent;    // the object owning the buffer (a file or key)
   Bool_t fOverrun = kFALSE; // rootlite: a read went past the end
   Int_t fSkipped = 0;       // rootlite: objects of unknown classes stepped over
   char fSkippedClass[128] = {0}; // rootlite: the class of the last one

   TBuffer() : fMode(0), fVersion(0), fBufSize(0), fBuffer(0), fBufCur(0), fBufMax(0), fParent(0) {}

public:
   enum EMode { kRead = 0, kWrite = 1 };
   enum { kIsOwner = BIT(16) };
   enum { kInitialSize = 1024, kMinimalSize = 128 };

   TBuffer(EMode mode);
   TBuffer(EMode mode, Int_t bufsiz);
   TBuffer(EMode mode, Int_t bufsiz, void *buf, Bool_t adopt = kTRUE);
   TBuffer(const TBuffer &) = delete;
   TBuffer &operator=(const TBuffer &) = delete;
   virtual ~TBuffer();

   Int_t BufferSize() const { return fBufSize; }
   char *Buffer() const { return fBuffer; }
   void SetBuffer(void *buf, UInt_t bufsiz = 0, Bool_t adopt = kTRUE);
   void SetBufferOffset(Int_t offset = 0);
   Int_t Length() const { return (Int_t)(fBufCur - fBuffer); }
   void Expand(Int_t newsize, Bool_t copy = kTRUE);
   void AutoExpand(Int_t size_needed);
   Bool_t IsReading() const { return (fMode & kWrite) == 0; }
   Bool_t IsWriting() const { return (fMode & kWrite) != 0; }
   void SetReadMode();
   void SetWriteMode();
   TObject *GetParent() const { return fParent; }
   void SetParent(TObject *parent) { fParent = parent; }
   Int_t GetVersionOwner() const { return fVersion; }

   // rootlite: a read asked for more bytes than the buffer holds (the value
   // read is zero and the position stays at the end). Set once, kept.
   Bool_t IsOverrun() const { return fOverrun; }
   void SetOverrun() { fOverrun = kTRUE; }
   // rootlite: objects whose class cannot be made were stepped over while
   // reading (ReadObjectAny returned null); the class of the last one.
   Int_t GetSkippedObjects() const { return fSkipped; }
   const char *GetSkippedClass() const { return fSkippedClass; }

   virtual Version_t ReadVersion(UInt_t *start = 0, UInt_t *bcnt = 0, const TClass *cl = 0) = 0;
   virtual UInt_t WriteVersion(const TClass *cl, Bool_t useBcnt = kFALSE) = 0;
   virtual void SkipVersion(const TClass *cl = 0) = 0;
   virtual void SetByteCount(UInt_t cntpos, Bool_t packInVersion = kFALSE) = 0;
   virtual Int_t CheckByteCount(UInt_t startpos, UInt_t bcnt, const TClass *clss) = 0;
   virtual Int_t CheckByteCount(UInt_t startpos, UInt_t bcnt, const char *classname) = 0;

   virtual void *ReadObjectAny(const TClass *cast) = 0;
   virtual Int_t WriteObjectAny(const void *obj, const TClass *ptrClass, Bool_t cacheReuse = kTRUE) = 0;
   virtual TObject *ReadObject(const TClass *cl);
   virtual void WriteObject(const TObject *obj, Bool_t cacheReuse = kTRUE);
   virtual void MapObject(const TObject *obj, UInt_t offset = 1) = 0;
   virtual void MapObject(const void *obj, const TClass *cl, UInt_t offset = 1) = 0;
   virtual void ResetMap() = 0;

   // The members of an object of class cl following the class's layout of
   // that version (the file's StreamerInfo); start and count are its byte count.
   virtual Int_t ReadClassBuffer(const TClass *cl, void *pointer, Int_t version, UInt_t start, UInt_t count,
                                 const TClass *onfile_class = 0) = 0;
   // Version with byte count, then the members of the class's own layout.
   virtual Int_t WriteClassBuffer(const TClass *cl, void *pointer) = 0;

   virtual void ReadTString(TString &s) = 0;
   virtual void WriteTString(const TString &s) = 0;

   virtual void ReadBool(Bool_t &b) = 0;
   virtual void ReadChar(Char_t &c) = 0;
   virtual void ReadUChar(UChar_t &c) = 0;
   virtual void ReadShort(Short_t &s) = 0;
   virtual void ReadUShort(UShort_t &s) = 0;
   virtual void ReadInt(Int_t &i) = 0;
   virtual void ReadUInt(UInt_t &i) = 0;
   virtual void ReadLong(Long_t &l) = 0;
   virtual void ReadULong(ULong_t &l) = 0;
   virtual void ReadLong64(Long64_t &l) = 0;
   virtual void ReadULong64(ULong64_t &l) = 0;
   virtual void ReadFloat(Float_t &f) = 0;
   virtual void ReadDouble(Double_t &d) = 0;
   virtual void WriteBool(Bool_t b) = 0;
   virtual void WriteChar(Char_t c) = 0;
   virtual void WriteUChar(UChar_t c) = 0;
   virtual void WriteShort(Short_t s) = 0;
   virtual void WriteUShort(UShort_t s) = 0;
   virtual void WriteInt(Int_t i) = 0;
   virtual void WriteUInt(UInt_t i) = 0;
   virtual void WriteLong(Long_t l) = 0;
   virtual void WriteULong(ULong_t l) = 0;
   virtual void WriteLong64(Long64_t l) = 0;
   virtual void WriteULong64(ULong64_t l) = 0;
   virtual void WriteFloat(Float_t f) = 0;
   virtual void WriteDouble(Double_t d) = 0;

   virtual void ReadFastArray(Bool_t *b, Int_t n) = 0;
   virtual void ReadFastArray(Char_t *c, Int_t n) = 0;
   virtual void ReadFastArray(UChar_t *c, Int_t n) = 0;
   virtual void ReadFastArray(Short_t *s, Int_t n) = 0;
   virtual void ReadFastArray(UShort_t *s, Int_t n) = 0;
   virtual void ReadFastArray(Int_t *i, Int_t n) = 0;
   virtual void ReadFastArray(UInt_t *i, Int_t n) = 0;
   virtual void ReadFastArray(Long64_t *l, Int_t n) = 0;
   virtual void ReadFastArray(ULong64_t *l, Int_t n) = 0;
   virtual void ReadFastArray(Float_t *f, Int_t n) = 0;
   virtual void ReadFastArray(Double_t *d, Int_t n) = 0;
   virtual void WriteFastArray(const Bool_t *b, Int_t n) = 0;
   virtual void WriteFastArray(const Char_t *c, Int_t n) = 0;
   virtual void WriteFastArray(const UChar_t *c, Int_t n) = 0;
   virtual void WriteFastArray(const Short_t *s, Int_t n) = 0;
   virtual void WriteFastArray(const UShort_t *s, Int_t n) = 0;
   virtual void WriteFastArray(const Int_t *i, Int_t n) = 0;
   virtual void WriteFastArray(const UInt_t *i, Int_t n) = 0;
   virtual void WriteFastArray(const Long64_t *l, Int_t n) = 0;
   virtual void WriteFastArray(const ULong64_t *l, Int_t n) = 0;
   virtual void WriteFastArray(const Float_t *f, Int_t n) = 0;
   virtual void WriteFastArray(const Double_t *d, Int_t n) = 0;

   // A count then the elements; ReadArray allocates (new[]) when *a is null.
   virtual Int_t ReadArray(Char_t *&c) = 0;
   virtual Int_t ReadArray(Int_t *&i) = 0;
   virtual Int_t ReadArray(Float_t *&f) = 0;
   virtual Int_t ReadArray(Double_t *&d) = 0;
   virtual Int_t ReadStaticArray(Int_t *i) = 0;
   virtual Int_t ReadStaticArray(Float_t *f) = 0;
   virtual Int_t ReadStaticArray(Double_t *d) = 0;
   virtual void WriteArray(const Char_t *c, Int_t n) = 0;
   virtual void WriteArray(const Int_t *i, Int_t n) = 0;
   virtual void WriteArray(const Float_t *f, Int_t n) = 0;
   virtual void WriteArray(const Double_t *d, Int_t n) = 0;
};

namespace rootlite {
/// Deletes an object read from a file with everything it read: the objects
/// of a collection first (each read object has this one owner).
void DeleteRead(TObject *obj);
}

inline TBuffer &operator>>(TBuffer &buf, Bool_t &x) { buf.ReadBool(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Char_t &x) { buf.ReadChar(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, UChar_t &x) { buf.ReadUChar(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Short_t &x) { buf.ReadShort(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, UShort_t &x) { buf.ReadUShort(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Int_t &x) { buf.ReadInt(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, UInt_t &x) { buf.ReadUInt(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Long_t &x) { buf.ReadLong(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, ULong_t &x) { buf.ReadULong(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Long64_t &x) { buf.ReadLong64(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, ULong64_t &x) { buf.ReadULong64(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Float_t &x) { buf.ReadFloat(x); return buf; }
inline TBuffer &operator>>(TBuffer &buf, Double_t &x) { buf.ReadDouble(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Bool_t x) { buf.WriteBool(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Char_t x) { buf.WriteChar(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, UChar_t x) { buf.WriteUChar(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Short_t x) { buf.WriteShort(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, UShort_t x) { buf.WriteUShort(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Int_t x) { buf.WriteInt(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, UInt_t x) { buf.WriteUInt(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Long_t x) { buf.WriteLong(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, ULong_t x) { buf.WriteULong(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Long64_t x) { buf.WriteLong64(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, ULong64_t x) { buf.WriteULong64(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Float_t x) { buf.WriteFloat(x); return buf; }
inline TBuffer &operator<<(TBuffer &buf, Double_t x) { buf.WriteDouble(x); return buf; }

#endif
