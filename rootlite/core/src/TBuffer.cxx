// TBuffer: storage, position and mode of a streaming buffer.
#include "TBuffer.h"

#include "TClass.h"
#include "TCollection.h"

#include <set>
#include <vector>

#include <cstdlib>
#include <cstring>

TBuffer::TBuffer(EMode mode) : TBuffer(mode, kInitialSize) {}

TBuffer::TBuffer(EMode mode, Int_t bufsiz) : TBuffer()
{
   fMode = mode;
   fBufSize = bufsiz < kMinimalSize ? (Int_t)kMinimalSize : bufsiz;
   fBuffer = static_cast<char *>(std::calloc(fBufSize, 1));
   fBufCur = fBuffer;
   fBufMax = fBuffer + fBufSize;
   SetBit(kIsOwner);
}

TBuffer::TBuffer(EMode mode, Int_t bufsiz, void *buf, Bool_t adopt) : TBuffer()
{
   fMode = mode;
   SetBuffer(buf, bufsiz < 0 ? 0 : bufsiz, adopt);
}

TBuffer::~TBuffer()
{
   if (TestBit(kIsOwner)) std::free(fBuffer);
}

/// Uses the given bytes (allocated with malloc when adopted).
void TBuffer::SetBuffer(void *buf, UInt_t bufsiz, Bool_t adopt)
{
   if (TestBit(kIsOwner)) std::free(fBuffer);
   ResetBit(kIsOwner);
   if (!buf) {
      bufsiz = bufsiz < (UInt_t)kMinimalSize ? (UInt_t)kMinimalSize : bufsiz;
      buf = std::calloc(bufsiz, 1);
      adopt = kTRUE;
   }
   fBuffer = static_cast<char *>(buf);
   fBufSize = (Int_t)bufsiz;
   fBufCur = fBuffer;
   fBufMax = fBuffer + fBufSize;
   if (adopt) SetBit(kIsOwner);
}

/// Moves the position, kept within the buffer.
void TBuffer::SetBufferOffset(Int_t offset)
{
   if (offset < 0) offset = 0;
   if (offset > fBufSize) offset = fBufSize;
   fBufCur = fBuffer + offset;
}

/// Reallocates to newsize bytes, keeping the content and the position.
void TBuffer::Expand(Int_t newsize, Bool_t copy)
{
   Int_t len = Length();
   if (newsize < len) newsize = len;
   if (newsize < kMinimalSize) newsize = kMinimalSize;
   char *fresh = static_cast<char *>(std::calloc(newsize, 1));
   if (copy && fBuffer) std::memcpy(fresh, fBuffer, len < fBufSize ? len : fBufSize);
   if (TestBit(kIsOwner)) std::free(fBuffer);
   SetBit(kIsOwner);
   fBuffer = fresh;
   fBufSize = newsize;
   fBufCur = fBuffer + len;
   fBufMax = fBuffer + fBufSize;
}

/// Grows to at least size_needed bytes, doubling as ROOT does.
void TBuffer::AutoExpand(Int_t size_needed)
{
   if (size_needed <= fBufSize) return;
   Long64_t grown = 2LL * fBufSize;
   if (grown < size_needed) grown = size_needed;
   if (grown > 0x7fffffffLL) grown = 0x7fffffffLL;
   Expand((Int_t)grown);
}

void TBuffer::SetReadMode()
{
   fMode = kRead;
}

void TBuffer::SetWriteMode()
{
   fMode = kWrite;
}

namespace {
/// Collects obj and, inside collections, everything it holds, each once.
void CollectRead(TObject *obj, std::vector<TObject *> &all, std::set<TObject *> &seen)
{
   if (!obj || !seen.insert(obj).second) return;
   if (TCollection *c = dynamic_cast<TCollection *>(obj)) {
      TIter next(c);
      while (TObject *o = next()) CollectRead(o, all, seen);
      c->SetOwner(kFALSE); // each object is deleted here, once
      c->Clear();
   }
   all.push_back(obj);
}
} // namespace

void rootlite::DeleteRead(TObject *obj)
{
   std::vector<TObject *> all;
   std::set<TObject *> seen;
   CollectRead(obj, all, seen);
   for (TObject *o : all) delete o;
}

/// Reads an object reference as a TObject.
TObject *TBuffer::ReadObject(const TClass *cl)
{
   return static_cast<TObject *>(ReadObjectAny(cl));
}

/// Writes a TObject reference (null, a reference to one written before, or the object).
void TBuffer::WriteObject(const TObject *obj, Bool_t cacheReuse)
{
   WriteObjectAny(obj, obj ? obj->IsA() : 0, cacheReuse);
}
