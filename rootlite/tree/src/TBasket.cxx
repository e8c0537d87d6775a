// TBasket: reading a basket record (key header, basket fields, entries and
// their offset table) and building one from the entries filled.
#include "TBasket.h"

#include "RZip.h"
#include "RlFileStore.h"
#include "TBranch.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TFile.h"
#include "TTree.h"
#include "TreePlacement.h"

#include <algorithm>
#include <cstring>

namespace {

/// ROOT 6's basket class version (the basket fields after the key header).
const Version_t kBasketVersion = 3;
/// Key version of baskets: 4 with 64-bit seeks (+1000), as ROOT 6 writes them.
const Version_t kBasketKeyVersion = 1004;
/// The fixed part of a key header with 64-bit seeks, and the basket fields.
const Int_t kKeyFixedLength = 18 + 16;
const Int_t kBasketFieldsLength = 2 + 4 + 4 + 4 + 4 + 1;

/// The big-endian 32-bit integer at p.
Int_t BigInt(const char *p)
{
   uint32_t v;
   std::memcpy(&v, p, 4);
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
   v = __builtin_bswap32(v);
#endif
   return (Int_t)v;
}

/// Bytes a TString takes in a record.
Int_t StringLength(const TString &s)
{
   return (s.Length() > 254 ? 5 : 1) + s.Length();
}

} // namespace

TBasket::TBasket() {}

/// A basket to fill for branch; name and title are the branch's and tree's names.
TBasket::TBasket(const char *name, const char *title, TBranch *branch) : fBranchName(name), fTreeName(title)
{
   fKeylen = (Short_t)KeyHeaderLength(*branch);
   fBufferSize = branch->GetBasketSize();
   fNevBufSize = branch->GetEntryOffsetLen();
   fWriteBuffer = new TBufferFile(TBuffer::kWrite, fBufferSize + fKeylen);
   fWriteBuffer->SetBufferOffset(fKeylen); // room for the header, written last
}

TBasket::~TBasket()
{
   delete fWriteBuffer;
}

/// The length of the key header and basket fields of branch's baskets.
Int_t TBasket::KeyHeaderLength(const TBranch &branch)
{
   TString tree = branch.GetTree() ? branch.GetTree()->GetName() : "";
   return kKeyFixedLength + StringLength("TBasket") + StringLength(branch.GetName()) + StringLength(tree) +
          kBasketFieldsLength;
}

/// The buffer being filled (null once the basket is sealed or read).
TBuffer *TBasket::GetBufferRef() const
{
   return fWriteBuffer;
}

/// Reads the key header and basket fields at the start of b.
Bool_t TBasket::ReadHeader(TBuffer &b, Char_t &flag, std::string &err)
{
   Short_t version = 0;
   b >> fNbytes >> version >> fObjlen >> fDatime >> fKeylen >> fCycle;
   if (version > 1000) {
      b >> fSeekKey >> fSeekPdir;
   } else {
      Int_t seek = 0, pdir = 0;
      b >> seek >> pdir;
      fSeekKey = seek;
      fSeekPdir = pdir;
   }
   TString cls;
   b.ReadTString(cls);
   b.ReadTString(fBranchName);
   b.ReadTString(fTreeName);
   Version_t v = 0;
   b >> v >> fBufferSize >> fNevBufSize;
   if (fNevBufSize < 0) {
      // Newer ROOT marks serialized I/O bits this way; rootlite reads none.
      err = "its basket has I/O features rootlite does not read";
      return kFALSE;
   }
   b >> fNevBuf >> fLast >> flag;
   if (b.IsOverrun() || cls != "TBasket") {
      err = "its basket header is corrupted";
      return kFALSE;
   }
   return kTRUE;
}

/// Reads the basket record of nbytes at seek of file, decompressing it.
/// False with the reason in err, or with err empty when the bytes could
/// not be read (the file has written its error line). Everything is checked against the bytes there before being trusted: the
/// sizes against the record, the entry count against the branch's tables.
/// From a file's mapping a record stored uncompressed is used in place and
/// a compressed one is decompressed straight from it; what was read there is
/// confirmed before it is trusted, and read again with a positioned read
/// (which reports a file that has become shorter) when it is not.
Bool_t TBasket::ReadBasket(TFile *file, Long64_t seek, Int_t nbytes, Int_t nentries, std::string &err)
{
   DropInPlace();
   fEntryOffset.clear();
   const Long64_t size = file->GetSize();
   if (nbytes < kKeyFixedLength || seek < 0 || seek > size || nbytes > size - seek) {
      err = "its basket lies outside the file";
      return kFALSE;
   }
   rootlite::io::FileStore *store = file->fStore.get();
   const uint32_t generation = store ? store->MapGeneration() : 0;
   if (const unsigned char *m = store ? store->Mapped((uint64_t)seek, (uint64_t)nbytes) : 0) {
      const Bool_t ok = Decode(reinterpret_cast<const char *>(m), nbytes, nentries, kTRUE, err);
      if (store->IntactInPlace((uint64_t)(seek + nbytes), generation)) {
         if (fInPlace) {
            fStore = file->fStore;
            fGeneration = generation;
            fEnd = seek + nbytes;
         }
         return ok;
      }
      DropInPlace(); // the file changed under the mapping, now dropped
      err.clear();
      fEntryOffset.clear();
   }
   fZipped.resize((size_t)nbytes);
   if (!rootlite::tree::ReadRecordBytes(file, seek, nbytes, fZipped.data())) {
      err.clear(); // the file has said why, in its own error line
      return kFALSE;
   }
   return Decode(fZipped.data(), nbytes, nentries, kFALSE, err);
}

/// Decodes the record rec of nbytes (fZipped, or the mapping when inPlace):
/// header, fields and entries, uncompressed into fBuffer unless it is
/// stored so (then used from fZipped, or in place).
Bool_t TBasket::Decode(const char *rec, Int_t nbytes, Int_t nentries, Bool_t inPlace, std::string &err)
{
   TBufferFile head(TBuffer::kRead, nbytes, const_cast<char *>(rec), kFALSE);
   Char_t flag = 0;
   if (!ReadHeader(head, flag, err)) return kFALSE;
   if (fNbytes != nbytes || fKeylen != head.Length() || fObjlen < 0 || fNevBuf != nentries) {
      err = "its basket does not match the branch's tables";
      return kFALSE;
   }
   const Long64_t total = (Long64_t)fKeylen + fObjlen;
   if (fLast < fKeylen || fLast > total || total > 0x7fffffff) {
      err = "its basket header is corrupted";
      return kFALSE;
   }
   const long stored = nbytes - fKeylen;
   if (stored == fObjlen) {
      if (inPlace)
         fInPlace = rec;
      else
         fBuffer.swap(fZipped);
      return ReadEntryOffsets(err);
   }
   const unsigned char *zipped = reinterpret_cast<const unsigned char *>(rec) + fKeylen;
   // The block headers must account for fObjlen before it is allocated.
   std::string why;
   if (!rootlite::io::CheckZipRecord(zipped, stored, fObjlen, why)) {
      err = "its basket cannot be decompressed: " + why;
      return kFALSE;
   }
   fBuffer.resize((size_t)total);
   std::memcpy(fBuffer.data(), rec, (size_t)fKeylen);
   if (!rootlite::io::UnzipRecord(zipped, stored, fBuffer.data() + fKeylen, fObjlen, why)) {
      err = "its basket cannot be decompressed: " + why;
      return kFALSE;
   }
   return ReadEntryOffsets(err);
}

/// Forgets bytes read in place.
void TBasket::DropInPlace()
{
   fInPlace = 0;
   fStore.reset();
}

Bool_t TBasket::Intact() const
{
   return !fInPlace || fStore->IntactInPlace((uint64_t)fEnd, fGeneration);
}

namespace {

/// A bounded big-endian reader of a record's first bytes.
struct HeaderCursor {
   const unsigned char *fP, *fEnd;
   bool fOk = true;
   uint64_t Get(int n)
   {
      if (fEnd - fP < n) {
         fOk = false;
         return 0;
      }
      uint64_t v = 0;
      for (int i = 0; i < n; ++i) v = v << 8 | fP[i];
      fP += n;
      return v;
   }
   void SkipString()
   {
      uint64_t n = Get(1);
      if (n == 255) n = Get(4);
      if (fOk && (uint64_t)(fEnd - fP) >= n) fP += n;
      else fOk = false;
   }
};

} // namespace

/// The most entries the basket record of nbytes at seek of file can hold:
/// as many as its header says it has, at most what its entries' bytes and
/// offset table leave room for, those bytes at most what its stored bytes
/// expand to. -1 when the header cannot be read (the basket is refused
/// when its entries are read).
Long64_t TBasket::Capacity(TFile *file, Long64_t seek, Int_t nbytes)
{
   const Long64_t size = file->GetSize();
   if (nbytes < kKeyFixedLength || seek < 0 || seek > size || nbytes > size - seek) return -1;
   unsigned char head[512];
   const Int_t n = std::min<Int_t>(nbytes, (Int_t)sizeof(head));
   const unsigned char *p = file->fStore ? file->fStore->Mapped((uint64_t)seek, (uint64_t)n) : 0;
   if (!p) {
      if (!rootlite::tree::ReadRecordBytes(file, seek, n, reinterpret_cast<char *>(head))) return -1;
      p = head;
   }
   HeaderCursor c{p, p + n};
   const Long64_t recbytes = (Int_t)c.Get(4), version = (Short_t)c.Get(2), objlen = (Int_t)c.Get(4);
   c.Get(4);
   const Long64_t keylen = (Short_t)c.Get(2);
   c.Get(2);
   c.Get(version > 1000 ? 16 : 8);
   for (int i = 0; i < 3; ++i) c.SkipString();
   c.Get(2 + 4);
   const Long64_t nevbufsize = (Int_t)c.Get(4), nevbuf = (Int_t)c.Get(4), last = (Int_t)c.Get(4);
   c.Get(1);
   if (!c.fOk || recbytes != nbytes || keylen != c.fP - p || objlen < 0 || nevbuf < 0) return -1;
   Long64_t room = objlen; // bytes after the header
   if (nbytes - keylen != objlen) {
      if (keylen + rootlite::io::kZipHeaderSize > n) return -1;
      const long long most = rootlite::io::MaxUnzippedSize(p + keylen, (long)(nbytes - keylen));
      if (most < 0) return -1;
      room = std::min<Long64_t>(room, most);
   }
   const Long64_t total = keylen + room;
   if (last < keylen || last > total) return -1;
   Long64_t fits;
   if (last + 4 <= keylen + objlen)
      fits = (total - last - 4) / 4; // entries have an offset table after them
   else
      fits = nevbufsize > 0 ? (last - keylen) / nevbufsize : 0;
   return std::max<Long64_t>(0, std::min(fits, nevbuf));
}

/// The entries a basket kept in memory (in a tree record) holds.
Long64_t TBasket::HeldEntries() const
{
   if (!fEntryOffset.empty()) return std::min<Long64_t>(fNevBuf, (Long64_t)fEntryOffset.size());
   return fNevBufSize > 0 ? std::min<Long64_t>(fNevBuf, (fLast - fKeylen) / fNevBufSize) : 0;
}

/// Reads the entry-offset table after the entries (when the basket has
/// one) and checks it: rising offsets between the header and fLast.
Bool_t TBasket::ReadEntryOffsets(std::string &err)
{
   fEntryOffset.clear();
   const Int_t size = GetDataSize();
   if (fNevBuf == 0) return kTRUE;
   if (fLast + 4 > size) {
      // Fixed-size entries: no table.
      if (fNevBufSize <= 0 || (Long64_t)fNevBuf * fNevBufSize > fLast - fKeylen) {
         err = "its basket holds fewer bytes than its entries need";
         return kFALSE;
      }
      return kTRUE;
   }
   // The table: its length, then where each entry starts (big-endian).
   const char *table = GetData() + fLast;
   const Int_t n = BigInt(table);
   if (n < fNevBuf || (Long64_t)n * 4 > size - fLast - 4) {
      err = "its basket's entry offsets are corrupted";
      return kFALSE;
   }
   fEntryOffset.resize(fNevBuf);
   for (Int_t i = 0; i < fNevBuf; ++i) fEntryOffset[i] = BigInt(table + 4 + 4 * (size_t)i);
   for (Int_t i = 0; i < fNevBuf; ++i) {
      const Int_t next = i + 1 < fNevBuf ? fEntryOffset[i + 1] : fLast;
      if (fEntryOffset[i] < fKeylen || fEntryOffset[i] > next || next > fLast) {
         err = "its basket's entry offsets are corrupted";
         return kFALSE;
      }
   }
   return kTRUE;
}

/// Where entry i of the basket starts and how many bytes it has; false
/// when that is not inside the basket's bytes (a basket kept in a tree
/// record is checked here, as the ones read are when read).
Bool_t TBasket::EntryRange(Int_t i, Int_t &begin, Int_t &len) const
{
   if (i < 0 || i >= fNevBuf) return kFALSE;
   Long64_t b, n;
   if (!fEntryOffset.empty()) {
      if (i >= (Int_t)fEntryOffset.size()) return kFALSE;
      b = fEntryOffset[i];
      n = (i + 1 < fNevBuf && i + 1 < (Int_t)fEntryOffset.size() ? fEntryOffset[i + 1] : fLast) - b;
   } else {
      b = (Long64_t)fKeylen + (Long64_t)i * fNevBufSize;
      n = fNevBufSize;
   }
   if (fWriteBuffer && !fEntryOffset.empty()) // being filled: the last entry ends at the buffer's end
      n = (i + 1 < (Int_t)fEntryOffset.size() ? fEntryOffset[i + 1] : fWriteBuffer->Length()) - b;
   const Long64_t last = fWriteBuffer ? fWriteBuffer->Length() : fLast;
   if (b < 0 || n < 0 || b + n > GetDataSize() || b + n > last) return kFALSE;
   begin = (Int_t)b;
   len = (Int_t)n;
   return kTRUE;
}

/// The basket's bytes: those filled so far, or the whole basket read or sealed.
const char *TBasket::GetData() const
{
   return fWriteBuffer ? fWriteBuffer->Buffer() : fInPlace ? fInPlace : fBuffer.data();
}

Int_t TBasket::GetDataSize() const
{
   return fWriteBuffer ? fWriteBuffer->Length() : fInPlace ? fKeylen + fObjlen : (Int_t)fBuffer.size();
}

/// Notes that a new entry starts at offset (the current end of the buffer).
void TBasket::Update(Int_t offset)
{
   if (fNevBufSize > 0) fEntryOffset.push_back(offset);
   ++fNevBuf;
}

/// Length of the buffer so far (header room included).
Int_t TBasket::GetFillLength() const
{
   return fWriteBuffer ? fWriteBuffer->Length() : fLast;
}

/// Writes the key header and basket fields (flag: 0 in a basket record).
void TBasket::StreamHeader(TBuffer &b, Char_t flag)
{
   b << fNbytes << (Short_t)kBasketKeyVersion << fObjlen << fDatime << fKeylen << fCycle << fSeekKey << fSeekPdir;
   b.WriteTString(TString("TBasket"));
   b.WriteTString(fBranchName);
   b.WriteTString(fTreeName);
   b << kBasketVersion << fBufferSize << fNevBufSize << fNevBuf << fLast << flag;
}

/// Ends filling: appends the offset table (entries + 1 values, the last 0,
/// as ROOT) after the entries and keeps the bytes as the basket's buffer.
void TBasket::Seal()
{
   if (!fWriteBuffer) return;
   fLast = fWriteBuffer->Length();
   if (fLast > fBufferSize) fBufferSize = fLast;
   const bool table = fNevBufSize > 0;
   if (table) {
      std::vector<Int_t> offsets(fEntryOffset);
      offsets.push_back(0);
      fWriteBuffer->WriteArray(offsets.data(), (Int_t)offsets.size());
   } else {
      fEntryOffset.clear();
   }
   fObjlen = fWriteBuffer->Length() - fKeylen;
   fBuffer.assign(fWriteBuffer->Buffer(), fWriteBuffer->Buffer() + fWriteBuffer->Length());
   delete fWriteBuffer;
   fWriteBuffer = 0;
   if (table) fEntryOffset.resize(fNevBuf);
}

/// Writes the record into file: the sealed bytes compressed with setting
/// when that makes them smaller, behind the key header for their place.
Bool_t TBasket::WriteRecord(TFile *file, Int_t setting, Long64_t seekpdir)
{
   Seal();
   std::vector<char> zipped;
   const int nz = rootlite::io::ZipRecord(setting, fBuffer.data() + fKeylen, fObjlen, zipped);
   fNbytes = fKeylen + (nz > 0 ? nz : fObjlen);
   Int_t left = 0;
   fSeekKey = file->AllocateRoot(fNbytes, left);
   fSeekPdir = seekpdir;
   TBufferFile out(TBuffer::kWrite, fNbytes);
   StreamHeader(out, 0);
   if (out.Length() != fKeylen) return kFALSE;
   if (nz > 0)
      out.WriteFastArray(zipped.data(), nz);
   else
      out.WriteFastArray(fBuffer.data() + fKeylen, fObjlen);
   return file->PutRoot(fSeekKey, out.Buffer(), out.Length(), left);
}

/// A basket inside a tree record (ROOT's AutoSave keeps the basket being
/// filled there): its key header, fields, offsets and entries.
void TBasket::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      std::string err;
      Char_t flag = 0;
      if (!ReadHeader(b, flag, err)) {
         b.SetOverrun();
         return;
      }
      if (flag >= 80) {
         b.SetOverrun(); // offsets to be generated: not written by the ROOT versions rootlite reads
         return;
      }
      const Int_t left = b.BufferSize() - b.Length();
      fEntryOffset.clear();
      if (flag && flag % 10 != 2) {
         Int_t n = 0;
         b >> n;
         if (n < 0 || (Long64_t)n * 4 > left) {
            b.SetOverrun();
            return;
         }
         fEntryOffset.resize(n);
         b.ReadFastArray(fEntryOffset.data(), n);
         if (flag > 40) {
            std::vector<Int_t> displacement(n);
            b >> n;
            if (n == (Int_t)displacement.size()) b.ReadFastArray(displacement.data(), n);
            b.SetOverrun(); // displaced entries are not read by rootlite
            return;
         }
      }
      if (flag == 1 || flag > 10) {
         if (fLast < fKeylen || fLast > b.BufferSize() - b.Length()) {
            b.SetOverrun();
            return;
         }
         fBuffer.resize(fLast);
         b.ReadFastArray(fBuffer.data(), fLast);
      }
      if ((Int_t)fEntryOffset.size() > fNevBuf) fEntryOffset.resize(fNevBuf);
   } else {
      // rootlite writes baskets to the file before the tree record.
      StreamHeader(b, 0);
   }
}
