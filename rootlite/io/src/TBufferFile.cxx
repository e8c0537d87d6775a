// TBufferFile: ROOT's big-endian encoding with byte counts and tag maps.
#include "TBufferFile.h"
#include "TFile.h"

#include "TClass.h"
#include "TError.h"
#include "TString.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {
/// Swaps a value between the host's byte order and the file's (big-endian).
template <class T> inline T Swap(T v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
   return v;
#else
   if (sizeof(T) == 1) return v;
   unsigned char b[sizeof(T)];
   std::memcpy(b, &v, sizeof(T));
   if (sizeof(T) == 2) {
      uint16_t u;
      std::memcpy(&u, b, 2);
      u = __builtin_bswap16(u);
      std::memcpy(&v, &u, 2);
   } else if (sizeof(T) == 4) {
      uint32_t u;
      std::memcpy(&u, b, 4);
      u = __builtin_bswap32(u);
      std::memcpy(&v, &u, 4);
   } else {
      uint64_t u;
      std::memcpy(&u, b, 8);
      u = __builtin_bswap64(u);
      std::memcpy(&v, &u, 8);
   }
   return v;
#endif
}
} // namespace

TBufferFile::TBufferFile(TBuffer::EMode mode) : TBuffer(mode) {}

TBufferFile::TBufferFile(TBuffer::EMode mode, Int_t bufsiz) : TBuffer(mode, bufsiz) {}

TBufferFile::TBufferFile(TBuffer::EMode mode, Int_t bufsiz, void *buf, Bool_t adopt) : TBuffer(mode, bufsiz, buf, adopt)
{
}

TBufferFile::~TBufferFile() {}

/// Whether n more bytes can be read; marks the buffer overrun when not.
inline Bool_t TBufferFile::Need(size_t n)
{
   if (!fOverrun && (size_t)(fBufMax - fBufCur) >= n) return kTRUE;
   fOverrun = kTRUE;
   fBufCur = fBufMax;
   return kFALSE;
}

/// Makes room for n more bytes to be written.
inline void TBufferFile::Reserve(size_t n)
{
   if ((size_t)(fBufMax - fBufCur) >= n) return;
   Long64_t need = (Long64_t)Length() + (Long64_t)n;
   if (need > 0x7fffffffLL) {
      fOverrun = kTRUE;
      return;
   }
   AutoExpand((Int_t)need);
}

template <class T> inline void TBufferFile::Get(T &v)
{
   if (!Need(sizeof(T))) {
      v = T();
      return;
   }
   std::memcpy(&v, fBufCur, sizeof(T));
   v = Swap(v);
   fBufCur += sizeof(T);
}

template <class T> inline void TBufferFile::Put(T v)
{
   Reserve(sizeof(T));
   if (fOverrun && (size_t)(fBufMax - fBufCur) < sizeof(T)) return;
   v = Swap(v);
   std::memcpy(fBufCur, &v, sizeof(T));
   fBufCur += sizeof(T);
}

template <class T> void TBufferFile::GetArray(T *a, Int_t n)
{
   if (n <= 0) return;
   if (!Need((size_t)n * sizeof(T))) {
      std::memset(static_cast<void *>(a), 0, (size_t)n * sizeof(T));
      return;
   }
   std::memcpy(static_cast<void *>(a), fBufCur, (size_t)n * sizeof(T));
   fBufCur += (size_t)n * sizeof(T);
   if (sizeof(T) > 1)
      for (Int_t i = 0; i < n; ++i) a[i] = Swap(a[i]);
}

template <class T> void TBufferFile::PutArray(const T *a, Int_t n)
{
   if (n <= 0) return;
   Reserve((size_t)n * sizeof(T));
   if ((size_t)(fBufMax - fBufCur) < (size_t)n * sizeof(T)) return;
   if (sizeof(T) == 1) {
      std::memcpy(fBufCur, a, n);
   } else {
      for (Int_t i = 0; i < n; ++i) {
         T v = Swap(a[i]);
         std::memcpy(fBufCur + (size_t)i * sizeof(T), &v, sizeof(T));
      }
   }
   fBufCur += (size_t)n * sizeof(T);
}

/// A count, then that many elements into *a (allocated when null); the count
/// is refused when the buffer cannot hold it.
template <class T> Int_t TBufferFile::ReadCountedArray(T *&a)
{
   Int_t n = 0;
   ReadInt(n);
   if (n <= 0 || fOverrun) return 0;
   if ((size_t)(fBufMax - fBufCur) < (size_t)n * sizeof(T)) {
      Need((size_t)n * sizeof(T));
      return 0;
   }
   if (!a) a = new T[n];
   GetArray(a, n);
   return n;
}

template <class T> Int_t TBufferFile::ReadCountedStatic(T *a)
{
   Int_t n = 0;
   ReadInt(n);
   if (n <= 0 || fOverrun || !a) return 0;
   if ((size_t)(fBufMax - fBufCur) < (size_t)n * sizeof(T)) {
      Need((size_t)n * sizeof(T));
      return 0;
   }
   GetArray(a, n);
   return n;
}

template <class T> void TBufferFile::WriteCountedArray(const T *a, Int_t n)
{
   if (n < 0 || (n > 0 && !a)) n = 0;
   WriteInt(n);
   PutArray(a, n);
}

void TBufferFile::ReadBool(Bool_t &b)
{
   UChar_t c = 0;
   Get(c);
   b = c != 0;
}
void TBufferFile::ReadChar(Char_t &c) { Get(c); }
void TBufferFile::ReadUChar(UChar_t &c) { Get(c); }
void TBufferFile::ReadShort(Short_t &s) { Get(s); }
void TBufferFile::ReadUShort(UShort_t &s) { Get(s); }
void TBufferFile::ReadInt(Int_t &i) { Get(i); }
void TBufferFile::ReadUInt(UInt_t &i) { Get(i); }
void TBufferFile::ReadFloat(Float_t &f) { Get(f); }
void TBufferFile::ReadDouble(Double_t &d) { Get(d); }
void TBufferFile::ReadLong64(Long64_t &l) { Get(l); }
void TBufferFile::ReadULong64(ULong64_t &l) { Get(l); }
/// Long_t is 8 bytes in files, whatever the host's size.
void TBufferFile::ReadLong(Long_t &l)
{
   Long64_t v = 0;
   Get(v);
   l = (Long_t)v;
}
void TBufferFile::ReadULong(ULong_t &l)
{
   ULong64_t v = 0;
   Get(v);
   l = (ULong_t)v;
}
void TBufferFile::WriteBool(Bool_t b) { Put((UChar_t)(b ? 1 : 0)); }
void TBufferFile::WriteChar(Char_t c) { Put(c); }
void TBufferFile::WriteUChar(UChar_t c) { Put(c); }
void TBufferFile::WriteShort(Short_t s) { Put(s); }
void TBufferFile::WriteUShort(UShort_t s) { Put(s); }
void TBufferFile::WriteInt(Int_t i) { Put(i); }
void TBufferFile::WriteUInt(UInt_t i) { Put(i); }
void TBufferFile::WriteLong(Long_t l) { Put((Long64_t)l); }
void TBufferFile::WriteULong(ULong_t l) { Put((ULong64_t)l); }
void TBufferFile::WriteLong64(Long64_t l) { Put(l); }
void TBufferFile::WriteULong64(ULong64_t l) { Put(l); }
void TBufferFile::WriteFloat(Float_t f) { Put(f); }
void TBufferFile::WriteDouble(Double_t d) { Put(d); }

void TBufferFile::ReadFastArray(Bool_t *b, Int_t n)
{
   for (Int_t i = 0; i < n; ++i) ReadBool(b[i]);
}
void TBufferFile::ReadFastArray(Char_t *c, Int_t n) { GetArray(c, n); }
void TBufferFile::ReadFastArray(UChar_t *c, Int_t n) { GetArray(c, n); }
void TBufferFile::ReadFastArray(Short_t *s, Int_t n) { GetArray(s, n); }
void TBufferFile::ReadFastArray(UShort_t *s, Int_t n) { GetArray(s, n); }
void TBufferFile::ReadFastArray(Int_t *i, Int_t n) { GetArray(i, n); }
void TBufferFile::ReadFastArray(UInt_t *i, Int_t n) { GetArray(i, n); }
void TBufferFile::ReadFastArray(Long64_t *l, Int_t n) { GetArray(l, n); }
void TBufferFile::ReadFastArray(ULong64_t *l, Int_t n) { GetArray(l, n); }
void TBufferFile::ReadFastArray(Float_t *f, Int_t n) { GetArray(f, n); }
void TBufferFile::ReadFastArray(Double_t *d, Int_t n) { GetArray(d, n); }
void TBufferFile::WriteFastArray(const Bool_t *b, Int_t n)
{
   for (Int_t i = 0; i < n; ++i) WriteBool(b[i]);
}
void TBufferFile::WriteFastArray(const Char_t *c, Int_t n) { PutArray(c, n); }
void TBufferFile::WriteFastArray(const UChar_t *c, Int_t n) { PutArray(c, n); }
void TBufferFile::WriteFastArray(const Short_t *s, Int_t n) { PutArray(s, n); }
void TBufferFile::WriteFastArray(const UShort_t *s, Int_t n) { PutArray(s, n); }
void TBufferFile::WriteFastArray(const Int_t *i, Int_t n) { PutArray(i, n); }
void TBufferFile::WriteFastArray(const UInt_t *i, Int_t n) { PutArray(i, n); }
void TBufferFile::WriteFastArray(const Long64_t *l, Int_t n) { PutArray(l, n); }
void TBufferFile::WriteFastArray(const ULong64_t *l, Int_t n) { PutArray(l, n); }
void TBufferFile::WriteFastArray(const Float_t *f, Int_t n) { PutArray(f, n); }
void TBufferFile::WriteFastArray(const Double_t *d, Int_t n) { PutArray(d, n); }

Int_t TBufferFile::ReadArray(Char_t *&c) { return ReadCountedArray(c); }
Int_t TBufferFile::ReadArray(Int_t *&i) { return ReadCountedArray(i); }
Int_t TBufferFile::ReadArray(Float_t *&f) { return ReadCountedArray(f); }
Int_t TBufferFile::ReadArray(Double_t *&d) { return ReadCountedArray(d); }
Int_t TBufferFile::ReadStaticArray(Int_t *i) { return ReadCountedStatic(i); }
Int_t TBufferFile::ReadStaticArray(Float_t *f) { return ReadCountedStatic(f); }
Int_t TBufferFile::ReadStaticArray(Double_t *d) { return ReadCountedStatic(d); }
void TBufferFile::WriteArray(const Char_t *c, Int_t n) { WriteCountedArray(c, n); }
void TBufferFile::WriteArray(const Int_t *i, Int_t n) { WriteCountedArray(i, n); }
void TBufferFile::WriteArray(const Float_t *f, Int_t n) { WriteCountedArray(f, n); }
void TBufferFile::WriteArray(const Double_t *d, Int_t n) { WriteCountedArray(d, n); }

/// A TString: one length byte, or 255 and a 4-byte length, then the characters.
void TBufferFile::ReadTString(TString &s)
{
   UChar_t small = 0;
   ReadUChar(small);
   Int_t n = small;
   if (small == 255) ReadInt(n);
   if (n < 0) fOverrun = kTRUE;
   if (n < 0 || !Need(n)) {
      s = "";
      return;
   }
   s = TString(fBufCur, n);
   fBufCur += n;
}

void TBufferFile::WriteTString(const TString &s)
{
   Int_t n = s.Length();
   if (n < 255) {
      WriteUChar((UChar_t)n);
   } else {
      WriteUChar(255);
      WriteInt(n);
   }
   PutArray(s.Data(), n);
}

/// Reads a NUL-terminated string of at most max-1 characters into s.
void TBufferFile::ReadString(char *s, Int_t max)
{
   Int_t i = 0;
   while (max > 0) {
      Char_t c = 0;
      ReadChar(c);
      if (fOverrun || c == 0) break;
      if (i < max - 1) s[i++] = c;
   }
   if (max > 0) s[i] = 0;
}

void TBufferFile::WriteString(const char *s)
{
   PutArray(s, (Int_t)std::strlen(s) + 1);
}

/// The class version, after the byte count if there is one (start: the
/// position before it; bcnt: the bytes that follow the count).
Version_t TBufferFile::ReadVersion(UInt_t *start, UInt_t *bcnt, const TClass *cl)
{
   if (start) *start = (UInt_t)Length();
   UInt_t word = 0;
   if (bcnt) *bcnt = 0;
   if (!Need(2)) return 0;
   UShort_t high = 0;
   std::memcpy(&high, fBufCur, 2);
   high = Swap(high);
   if (high & kByteCountVMask) {
      ReadUInt(word);
      if (bcnt) *bcnt = word & ~(UInt_t)kByteCountMask;
   }
   Version_t version = 0;
   ReadShort(version);
   if (version <= 0 && cl && cl->GetClassVersion() > 1 && !IsOverrun()) {
      UInt_t checksum = 0;
      ReadUInt(checksum);
      version = cl->GetClassVersion();
   }
   return version;
}

/// The class version, and when useBcnt room for a byte count before it (its
/// position is returned for SetByteCount).
UInt_t TBufferFile::WriteVersion(const TClass *cl, Bool_t useBcnt)
{
   UInt_t cntpos = 0;
   if (useBcnt) {
      cntpos = (UInt_t)Length();
      WriteUInt(0);
   }
   Version_t version = cl ? cl->GetClassVersion() : 0;
   if (version > kMaxVersion) version = kMaxVersion;
   WriteShort(version);
   return cntpos;
}

void TBufferFile::SkipVersion(const TClass *)
{
   Version_t version = 0;
   ReadShort(version);
   if (version & kByteCountVMask) {
      ReadShort(version);
      ReadShort(version);
   }
}

/// Writes at cntpos the bytes written since (after the count), marked as a byte count.
void TBufferFile::SetByteCount(UInt_t cntpos, Bool_t)
{
   if ((Long64_t)cntpos + 4 > Length()) return;
   UInt_t cnt = (UInt_t)(Length() - cntpos - 4);
   UInt_t v = Swap((UInt_t)(cnt | kByteCountMask));
   std::memcpy(fBuffer + cntpos, &v, 4);
}

Int_t TBufferFile::CheckByteCount(UInt_t startpos, UInt_t bcnt, const TClass *clss)
{
   return CheckByteCount(startpos, bcnt, clss ? clss->GetName() : (const char *)0);
}

/// Puts the position at the end the byte count gives, reporting a record that
/// was read short or long; returns the difference (0 when it matched).
Int_t TBufferFile::CheckByteCount(UInt_t startpos, UInt_t bcnt, const char *classname)
{
   if (!bcnt) return 0;
   Long64_t end = (Long64_t)startpos + bcnt + 4;
   Long64_t at = Length();
   if (end == at) return 0;
   if (end > fBufSize || fOverrun) {
      fOverrun = kTRUE;
      fBufCur = fBufMax;
      return -1;
   }
   const char *name = classname ? classname : "?";
   if (at < end)
      ::Error("TBufferFile::CheckByteCount", "object of class %s read too few bytes: %d instead of %d", name,
              (Int_t)(at - startpos - 4), (Int_t)bcnt);
   else
      ::Error("TBufferFile::CheckByteCount", "object of class %s read too many bytes: %d instead of %d", name,
              (Int_t)(at - startpos - 4), (Int_t)bcnt);
   fBufCur = fBuffer + end;
   return (Int_t)(at - end);
}

/// Counts an object of a class that cannot be made.
void TBufferFile::NoteSkipped(const char *name)
{
   ++fSkipped;
   std::snprintf(fSkippedClass, sizeof(fSkippedClass), "%s", name);
}

/// Moves to end (the end of a skipped object), or marks an overrun past the buffer.
void TBufferFile::SkipTo(Long64_t end)
{
   if (end < Length() || end > fBufSize) {
      fOverrun = kTRUE;
      fBufCur = fBufMax;
      return;
   }
   fBufCur = fBuffer + end;
}

void TBufferFile::MapObject(const TObject *obj, UInt_t offset)
{
   MapObject(static_cast<const void *>(obj), obj ? obj->IsA() : 0, offset);
}

/// Records obj under the tag offset, in the map of the buffer's mode.
void TBufferFile::MapObject(const void *obj, const TClass *cl, UInt_t offset)
{
   if (IsWriting()) {
      fWriteMap[obj] = offset;
   } else {
      fReadMap[offset] = obj;
      fReadClassOf[offset] = cl;
      fInProgress.insert(obj); // until its streamer is done (for ever, for the key's own object)
   }
   ++fMapCount;
}

void TBufferFile::ResetMap()
{
   fWriteMap.clear();
   fReadMap.clear();
   fReadClassOf.clear();
   fClassTags.clear();
   fInProgress.clear();
   fUnknownNames.clear();
   fMapCount = 0;
}

/// Reads the byte count and class tag in front of an object: a new class
/// (its name follows), a class seen before, or an object tag (null class).
/// unknown is set when the class is not one rootlite can make.
const TClass *TBufferFile::ReadClass(UInt_t &tag, UInt_t &startpos, UInt_t &bcnt, Bool_t &unknown)
{
   unknown = kFALSE;
   startpos = (UInt_t)Length();
   bcnt = 0;
   UInt_t word = 0;
   ReadUInt(word);
   UInt_t tagpos = startpos;
   if ((word & kByteCountMask) && word != (UInt_t)kNewClassTag) {
      bcnt = word & ~(UInt_t)kByteCountMask;
      tagpos = (UInt_t)Length();
      ReadUInt(tag);
   } else {
      tag = word;
   }
   if (fOverrun || !(tag & kClassMask)) return 0;
   if (tag == (UInt_t)kNewClassTag) {
      char name[512];
      ReadString(name, sizeof(name));
      const TClass *cl = TClass::GetClass(name);
      if (!cl || !cl->HasStreamer()) {
         unknown = kTRUE;
         cl = 0;
         fUnknownNames[tagpos + kMapOffset] = name;
         NoteSkipped(name);
      }
      // An unknown class is remembered too, so later tags to it are skipped alike.
      fClassTags[tagpos + kMapOffset] = cl;
      ++fMapCount;
      return cl;
   }
   UInt_t ref = (tag & ~(UInt_t)kClassMask) + fDisplacement;
   auto it = fClassTags.find(ref);
   if (it == fClassTags.end()) {
      ::Error("TBufferFile::ReadClass", "reference to an unknown class tag %u", ref);
      fOverrun = kTRUE;
      fBufCur = fBufMax;
      return 0;
   }
   if (!it->second) {
      unknown = kTRUE;
      NoteSkipped(fUnknownNames[ref].c_str());
   }
   return it->second;
}

/// Reads an object reference: null, an object read before, or a new object
/// made from its class; objects of classes rootlite cannot make are skipped
/// (null is returned), as are objects that are not of the class cast.
void *TBufferFile::ReadObjectAny(const TClass *cast)
{
   UInt_t tag = 0, startpos = 0, bcnt = 0;
   Bool_t unknown = kFALSE;
   const TClass *cl = ReadClass(tag, startpos, bcnt, unknown);
   if (fOverrun) return 0;
   if (!cl && !unknown) {
      if (tag == kNullTag) return 0;
      // An object read before. rootlite's objects own what they read, so a
      // second reference would give an object two owners (or make it own
      // itself): only a tree's branches and leaves, which a tree lists twice
      // and deletes through its branches, are shared; other references read
      // as null, as do references to an object still being read.
      UInt_t ref = tag + fDisplacement;
      auto it = fReadMap.find(ref);
      if (it == fReadMap.end() || fInProgress.count(it->second)) return 0;
      const TClass *of = fReadClassOf[ref];
      if (!of || !(of->InheritsFromClass("TLeaf") || of->InheritsFromClass("TBranch"))) return 0;
      if (cast && !of->InheritsFromClass(cast->GetName())) return 0;
      return const_cast<void *>(it->second);
   }
   if (unknown || (cast && !cl->InheritsFromClass(cast->GetName()))) {
      if (!bcnt) {
         fOverrun = kTRUE;
         fBufCur = fBufMax;
         return 0;
      }
      SkipTo((Long64_t)startpos + 4 + bcnt);
      return 0;
   }
   void *obj = cl->New();
   if (!obj) return 0;
   MapObject(obj, cl, startpos + kMapOffset);
   cl->Streamer(obj, *this);
   fInProgress.erase(obj);
   CheckByteCount(startpos, bcnt, cl);
   return obj;
}

/// Writes the class of an object: its name the first time, then a tag to it.
void TBufferFile::WriteClass(const TClass *cl)
{
   auto it = fWriteMap.find(cl);
   if (it != fWriteMap.end()) {
      WriteUInt(it->second | (UInt_t)kClassMask);
      return;
   }
   UInt_t offset = (UInt_t)Length();
   WriteUInt((UInt_t)kNewClassTag);
   WriteString(cl->GetName());
   // The file's StreamerInfo describes every class streamed into it.
   if (TFile *file = dynamic_cast<TFile *>(GetParent())) file->NoteClass(cl->GetName());
   fWriteMap[cl] = offset + kMapOffset;
   ++fMapCount;
}

/// Writes an object reference: null tag, tag of an object written before, or
/// byte count, class and the object. Returns 1 when written, 0 for null, 2
/// when its class cannot be streamed (a null tag is written instead).
Int_t TBufferFile::WriteObjectAny(const void *obj, const TClass *ptrClass, Bool_t cacheReuse)
{
   if (!obj) {
      WriteUInt(kNullTag);
      return 0;
   }
   const TClass *cl = ptrClass;
   if (ptrClass && ptrClass->IsTObject()) cl = static_cast<const TObject *>(obj)->IsA();
   if (!cl || !cl->HasStreamer()) {
      ::Error("TBufferFile::WriteObjectAny", "the class of the object is not known to the file layer");
      WriteUInt(kNullTag);
      return 2;
   }
   auto it = fWriteMap.find(obj);
   if (cacheReuse && it != fWriteMap.end()) {
      WriteUInt(it->second);
      return 1;
   }
   UInt_t cntpos = (UInt_t)Length();
   WriteUInt(0);
   WriteClass(cl);
   if (cacheReuse) fWriteMap[obj] = cntpos + kMapOffset;
   cl->Streamer(const_cast<void *>(obj), *this);
   SetByteCount(cntpos);
   return 1;
}
