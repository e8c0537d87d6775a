// TFile in ROOT's format: the header, the top directory and its keys, the
// StreamerInfo record, subdirectories, the record map and recovery.
#include "TFile.h"

#include "RlFileStore.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TBuffer.h"
#include "TError.h"
#include "TKey.h"
#include "TList.h"
#include "TStreamerInfo.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
const Int_t kHeaderRead = 300; // ROOT reads kBEGIN + 200 bytes to start

/// ROOT's packed date: year-1995, month, day, hour, minute, second.
void UnpackDatime(UInt_t d, Int_t &date, Int_t &time)
{
   Int_t year = (d >> 26) + 1995, month = (d << 6) >> 28, day = (d << 10) >> 27;
   Int_t hour = (d << 15) >> 27, min = (d << 20) >> 26, sec = (d << 26) >> 26;
   date = 10000 * year + 100 * month + day;
   time = 10000 * hour + 100 * min + sec;
}
} // namespace

Bool_t TFile::ReadBuffer(char *buf, Long64_t pos, Int_t len)
{
   if (!fStore || pos < 0 || len < 0) return kTRUE;
   if (len == 0) return kFALSE;
   if (fStore->Read((uint64_t)pos, (uint64_t)len, buf)) return kFALSE;
   // The bytes the file really gave (it may have become shorter since it
   // was opened), else those its size at opening leaves.
   if (!fStore->GetReadError().empty()) {
      Error("ReadBuffer", "error reading all requested bytes from file %s, %s", GetName(), fStore->GetReadError().c_str());
      return kTRUE;
   }
   Long64_t got = fStore->Size() > (uint64_t)pos ? (Long64_t)fStore->Size() - pos : 0;
   if (got > len) got = len;
   Error("ReadBuffer", "error reading all requested bytes from file %s, got %lld of %d", GetName(), got, len);
   return kTRUE;
}

/// The header fields; seekDirKey is the place of the top directory's record.
Bool_t TFile::ReadRootHeader(Long64_t &seekDirRecord)
{
   const Long64_t size = (Long64_t)fStore->Size();
   char head[kHeaderRead] = {0};
   // The magic first, so that any other file gets one line; a ROOT file too
   // short for its header gets ROOT's second line only.
   if (size < 4 || ReadBuffer(head, 0, 4) || std::strncmp(head, "root", 4) != 0) {
      Error("Init", "%s not a ROOT file", GetName());
      return kFALSE;
   }
   if (size < kHeaderRead) {
      Error("Init", "%s failed to read the file type data.", GetName());
      return kFALSE;
   }
   if (ReadBuffer(head, 0, kHeaderRead)) return kFALSE;
   TBufferFile b(TBuffer::kRead, kHeaderRead, head, kFALSE);
   b.SetBufferOffset(4);
   Int_t version = 0, begin = 0, nfree = 0, nbytesName = 0;
   b >> version >> begin;
   if (version < 1000000) {
      Int_t end = 0, seekFree = 0, seekInfo = 0;
      b >> end >> seekFree >> fNbytesFree >> nfree >> nbytesName >> fUnits >> fCompress >> seekInfo >> fNbytesInfo;
      fEND = end;
      fSeekFree = seekFree;
      fSeekInfo = seekInfo;
   } else {
      b >> fEND >> fSeekFree >> fNbytesFree >> nfree >> nbytesName >> fUnits >> fCompress >> fSeekInfo >> fNbytesInfo;
   }
   fRootVersion = version % 1000000;
   fBEGIN = begin;
   if (begin < 64 || begin >= size || fEND < begin || nbytesName <= 0 || (Long64_t)begin + nbytesName + 42 > size) {
      Error("Init", "file %s has a corrupted header", GetName());
      return kFALSE;
   }
   fNbytesName = nbytesName;
   seekDirRecord = begin + nbytesName;
   return kTRUE;
}

/// Opens a file in ROOT's format, recovering it when it was not closed or was cut.
Bool_t TFile::InitRoot()
{
   fRootFormat = kTRUE;
   fFile = this;
   Long64_t dirAt = 0;
   if (!ReadRootHeader(dirAt)) return kFALSE;
   const Long64_t size = (Long64_t)fStore->Size();
   char rec[128] = {0};
   Int_t n = (Int_t)std::min<Long64_t>(sizeof(rec), size - dirAt);
   if (ReadBuffer(rec, dirAt, n)) return kFALSE;
   TBufferFile b(TBuffer::kRead, n, rec, kFALSE);
   if (!ReadDirectoryRecord(b)) {
      Error("Init", "file %s has a corrupted top directory", GetName());
      return kFALSE;
   }
   fSeekDir = fBEGIN;
   const Long64_t bare = fBEGIN + fNbytesName + 42 + 18; // header, directory and its padding
   if (fSeekKeys > fBEGIN && fEND <= size) {
      if (TDirectoryFile::ReadKeys(0) < 0) {
         Error("Init", "file %s has a corrupted key list", GetName());
         fKeys->Delete();
         TDirectory::Clear();
         return kFALSE;
      }
      if (fSeekInfo > fBEGIN) ReadStreamerInfoRecord();
      if (fKeys->GetSize() == 0) RecoverRoot();
      return kTRUE;
   }
   if (fEND <= bare && fEND == size) {
      Warning("Init", "file %s has no keys", GetName());
      return kTRUE;
   }
   if (fEND > size)
      Error("Init", "file %s is truncated at %lld bytes: should be %lld, trying to recover", GetName(), size, fEND);
   else
      Warning("Init", "file %s probably not closed, trying to recover", GetName());
   Int_t nrecov = RecoverRoot();
   if (nrecov == 0) {
      Warning("Init", "no keys recovered, file has been made a Zombie");
      return kFALSE;
   }
   Warning("Init", "successfully recovered %d keys", nrecov);
   return kTRUE;
}

/// Reads the StreamerInfo record (a TList of TStreamerInfo); a record that
/// cannot be read leaves the file readable for the classes rootlite knows.
void TFile::ReadStreamerInfoRecord()
{
   TKey key(fSeekInfo, fNbytesInfo, this);
   if (!key.ReadFile()) return;
   TBufferFile hb(TBuffer::kRead, (Int_t)key.fNbytes, key.fBuffer, kFALSE);
   key.ReadKeyBuffer(hb);
   if (hb.IsOverrun() || key.fClassName != "TList") return;
   TList *list = dynamic_cast<TList *>(key.ReadObj());
   if (!list) return;
   ForgetStreamerInfo();
   fInfoCache = list;
}

/// Deletes the StreamerInfo read and the layouts prepared from it.
void TFile::ForgetStreamerInfo()
{
   rootlite::io::DeleteLayoutCache(fLayouts);
   fLayouts = 0;
   if (fInfoCache) rootlite::DeleteRead(fInfoCache);
   fInfoCache = 0;
}

TList *TFile::GetStreamerInfoList()
{
   return fInfoCache;
}

const TStreamerInfo *TFile::FindStreamerInfo(const char *cl, Int_t version) const
{
   if (!fInfoCache) return 0;
   for (Int_t i = 0; i < fInfoCache->GetSize(); ++i) {
      const TStreamerInfo *info = dynamic_cast<const TStreamerInfo *>(fInfoCache->At(i));
      if (info && info->GetClassVersion() == version && std::strcmp(info->GetName(), cl) == 0) return info;
   }
   return 0;
}

/// Reads the directory record a key of class TDirectory holds, and its keys.
TDirectoryFile *TFile::ReadSubdirectory(TKey *key, TDirectoryFile *parent, Int_t depth)
{
   if (!key->ReadFile()) return 0;
   TBufferFile b(TBuffer::kRead, (Int_t)key->fNbytes, key->fBuffer, kFALSE);
   TKey header(parent);
   header.ReadKeyBuffer(b);
   b.SetBufferOffset(header.GetKeylen());
   TDirectoryFile *dir = new TDirectoryFile(key->GetName(), key->GetTitle(), "", parent);
   dir->fFile = this;
   Bool_t ok = !b.IsOverrun() && dir->ReadDirectoryRecord(b);
   key->DeleteBuffer();
   // A directory record pointing back at an enclosing directory would loop.
   for (TDirectory *up = parent; ok && up; up = up->GetMotherDir())
      if (TDirectoryFile *f = dynamic_cast<TDirectoryFile *>(up)) ok = f->fSeekKeys != dir->fSeekKeys;
   if (!ok || dir->ReadKeys(depth) < 0) {
      delete dir;
      return 0;
   }
   parent->GetList()->Add(dir);
   return dir;
}

/// The subdirectory of a key found by recovery, with its keys as its key
/// list last written holds them; a newer cycle replaces an older one.
Bool_t TFile::RecoverSubdirectory(TKey *key)
{
   TObject *older = fList->FindObject(key->GetName());
   TDirectoryFile *olderDir = dynamic_cast<TDirectoryFile *>(older);
   if (older && !olderDir) return kFALSE;
   if (olderDir) fList->Remove(olderDir);
   if (!ReadSubdirectory(key, this, 1)) {
      if (olderDir) fList->Add(olderDir);
      Warning("Recover", "%s, directory %s at address %lld cannot be read; skipped", GetName(), key->GetName(),
              key->fSeekKey);
      return kFALSE;
   }
   delete olderDir;
   return kTRUE;
}

/// One line per record from the first to fEND: date, place, length, class and
/// compression factor; free gaps and the end marked as ROOT does.
void TFile::Map(Option_t *)
{
   if (!fRootFormat || !fStore) return;
   const Long64_t size = (Long64_t)fStore->Size();
   Long64_t at = fBEGIN;
   Int_t date = 0, time = 0;
   while (at < fEND && at + 4 <= size) {
      char h[512];
      Int_t n = (Int_t)std::min<Long64_t>(sizeof(h), size - at);
      if (ReadBuffer(h, at, n)) break;
      TBufferFile b(TBuffer::kRead, n, h, kFALSE);
      Int_t nbytes = 0;
      b >> nbytes;
      if (nbytes < 0) {
         std::printf("Address = %lld\tNbytes = %d\t=====G A P===========\n", at, nbytes);
         at -= nbytes;
         continue;
      }
      if (nbytes == 0) break;
      b.SetBufferOffset(0);
      TKey key(this);
      key.ReadKeyBuffer(b);
      if (b.IsOverrun()) break;
      UnpackDatime(key.fDatime, date, time);
      Double_t cx = key.fNbytes - key.fKeylen > 0 ? (Double_t)(key.fObjlen + key.fKeylen) / key.fNbytes : 1;
      std::printf("%d/%06d  At:%-8lld  N=%-8d  %-14s CX = %5.2f\n", date, time, at, nbytes, key.fClassName.Data(), cx);
      at += nbytes;
   }
   std::printf("%d/%06d  At:%-8lld  N=%-8d  %-14s\n", date, time, at, 1, "END");
}

/// Rebuilds the top directory's keys by walking the records, as ROOT's
/// TFile::Recover: a record of a class rootlite can read, in the top
/// directory, becomes a key; the StreamerInfo record is taken as such.
Int_t TFile::RecoverRoot()
{
   const Long64_t size = (Long64_t)fStore->Size();
   Long64_t at = fBEGIN;
   Int_t nrecov = 0;
   std::set<std::string> seen;
   while (at + 4 <= size) {
      char h[512];
      Int_t n = (Int_t)std::min<Long64_t>(sizeof(h), size - at);
      if (ReadBuffer(h, at, n)) break;
      TBufferFile b(TBuffer::kRead, n, h, kFALSE);
      Int_t nbytes = 0;
      b >> nbytes;
      if (nbytes < 0) {
         at -= nbytes;
         continue;
      }
      if (nbytes == 0 || at + nbytes > size) break;
      b.SetBufferOffset(0);
      TKey *key = new TKey(this);
      key->ReadKeyBuffer(b);
      if (b.IsOverrun() || key->fSeekKey != at || key->fKeylen <= 0 || key->fKeylen > nbytes) {
         delete key;
         break;
      }
      key->fNbytes = nbytes;
      // As ROOT: the keys of the top directory (its subdirectories' keys
      // too, not the keys inside them) of classes known here, but for the
      // file's own records and baskets.
      TClass *cl = TClass::GetClass(key->fClassName);
      const Bool_t info = key->fClassName == "TList" && std::strcmp(key->GetName(), "StreamerInfo") == 0;
      Bool_t keep = key->fSeekPdir == fSeekDir && !info &&
                    (key->IsFolder() || (cl && cl->HasStreamer() && key->fClassName != "TBasket" &&
                                         !cl->InheritsFromClass("TFile")));
      if (info) {
         fSeekInfo = at;
         fNbytesInfo = nbytes;
      }
      if (keep && key->IsFolder()) keep = RecoverSubdirectory(key);
      if (keep) {
         Info("Recover", "%s, recovered key %s:%s at address %lld", GetName(), key->fClassName.Data(), key->GetName(), at);
         fKeys->AddFirst(key);
         ++nrecov;
      } else {
         delete key;
      }
      at += nbytes;
   }
   if (fSeekInfo > fBEGIN && fSeekInfo < size) ReadStreamerInfoRecord();
   if (nrecov) SetBit(kRecovered);
   return nrecov;
}

void TFile::SetCompressionSettings(Int_t settings)
{
   fCompress = settings < 0 ? 101 : settings;
}

void TFile::SetCompressionAlgorithm(Int_t algorithm)
{
   if (algorithm < 0 || algorithm >= ROOT::RCompressionSetting::EAlgorithm::kUndefined) algorithm = 0;
   fCompress = 100 * algorithm + fCompress % 100;
}

void TFile::SetCompressionLevel(Int_t level)
{
   if (level < 0) level = 0;
   if (level > 99) level = 99;
   fCompress = 100 * (fCompress / 100) + level;
}
