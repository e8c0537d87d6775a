// TFile writing ROOT's format: the header, records through keys (each
// compressed by the file's setting), key lists and directory records, the
// StreamerInfo of the classes written, and the free segments, reused by
// later records as ROOT's TFree list does.
#include "TFile.h"

#include "RZip.h"
#include "RlFileStore.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TError.h"
#include "TKey.h"
#include "TList.h"
#include "TStreamerElement.h"
#include "TStreamerInfo.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <set>

namespace {
bool gRootWriter = true;
const Int_t kRootVersion = 62208;        // ROOT 6.22/08
const Long64_t kStartBigFile = 2000000000; // ROOT's end of the 32-bit form
const Int_t kBegin = 100;
const Int_t kDirRecord = 60;             // a directory record with its padding
const Int_t kMinCompress = 256;          // objects this small are not compressed, as in TKey

/// Now, in ROOT's packed date form.
UInt_t Now()
{
   std::time_t t = std::time(0);
   std::tm tm;
   localtime_r(&t, &tm);
   return (UInt_t)(tm.tm_year + 1900 - 1995) << 26 | (UInt_t)(tm.tm_mon + 1) << 22 | (UInt_t)tm.tm_mday << 17 |
          (UInt_t)tm.tm_hour << 12 | (UInt_t)tm.tm_min << 6 | (UInt_t)tm.tm_sec;
}

/// Bytes of a TString on file.
Int_t StringSize(const TString &s)
{
   return s.Length() + (s.Length() < 255 ? 1 : 5);
}
} // namespace

bool rootlite::io::WritesRootFormat()
{
   return gRootWriter;
}

void rootlite::io::SetWritesRootFormat(bool on)
{
   gRootWriter = on;
}

/// The common state of a file written in ROOT's format (new or updated).
void TFile::StartWritingRoot()
{
   fRootFormat = kTRUE;
   fFile = this;
   fWritable = kTRUE;
   TDirectoryFile::fWritable = kTRUE;
   fDirty = kTRUE;
}

/// Starts a new file: the header and the top directory's record.
Bool_t TFile::OpenForWritingRoot(int fd)
{
   fStore = std::make_shared<rootlite::io::FileStore>(fd, true, 0);
   StartWritingRoot();
   std::random_device rd;
   for (UChar_t &b : fUUID) b = (UChar_t)rd();
   fDatimeC = fDatimeM = Now();
   fBEGIN = kBegin;
   fEND = kBegin;
   fFree.assign(1, {kBegin, kStartBigFile});
   std::vector<char> zeros(kBegin, 0);
   fStore->Append(zeros.data(), zeros.size());
   TKey key(this);
   key.fClassName = "TFile";
   key.fName = fName;
   key.fTitle = fTitle;
   key.fDatime = fDatimeC;
   key.fKeylen = (Short_t)key.Sizeof();
   fNbytesName = key.fKeylen + StringSize(fName) + StringSize(fTitle);
   const Int_t nbytes = fNbytesName + kDirRecord;
   Int_t left = 0;
   fSeekDir = AllocateRoot(nbytes, left);
   key.fSeekKey = fSeekDir;
   key.fNbytes = nbytes;
   key.fObjlen = nbytes - key.fKeylen;
   TBufferFile b(TBuffer::kWrite, nbytes);
   key.FillBuffer(b);
   b.WriteTString(fName);
   b.WriteTString(fTitle);
   WriteDirectoryRecord(b);
   if (!PutRoot(fSeekDir, b.Buffer(), b.Length(), left) || !WriteHeaderRoot()) {
      Error("TFile", "cannot write file %s", GetName());
      return kFALSE;
   }
   return kTRUE;
}

/// A place for a record of nbytes: the best-fitting free segment (exactly
/// its size, or leaving at least 4 bytes for the gap mark), else the end.
/// left is the gap that remains after it (0 at the end of the file).
Long64_t TFile::AllocateRoot(Int_t nbytes, Int_t &left)
{
   left = 0;
   size_t best = fFree.size() - 1;
   for (size_t i = 0; i + 1 < fFree.size(); ++i) {
      Long64_t room = fFree[i].second - fFree[i].first + 1;
      if (room != nbytes && room < nbytes + 4) continue;
      if (best == fFree.size() - 1 || room < fFree[best].second - fFree[best].first + 1) best = i;
   }
   Long64_t at = fFree[best].first;
   if (best == fFree.size() - 1) {
      fFree[best].first += nbytes;
      if (fFree[best].second < fFree[best].first) fFree[best].second = fFree[best].first + kStartBigFile;
      fEND = std::max(fEND, at + nbytes);
      return at;
   }
   Long64_t room = fFree[best].second - fFree[best].first + 1;
   if (room == nbytes) {
      fFree.erase(fFree.begin() + best);
   } else {
      fFree[best].first += nbytes;
      left = (Int_t)(room - nbytes);
   }
   return at;
}

/// Makes a record's bytes a free segment (merged with its neighbours) and
/// marks it as a gap in the file, as ROOT's TFile::MakeFree.
void TFile::FreeRoot(Long64_t seek, Long64_t nbytes)
{
   if (seek <= 0 || nbytes <= 0) return;
   Long64_t first = seek, last = seek + nbytes - 1;
   auto it = std::lower_bound(fFree.begin(), fFree.end(), std::make_pair(first, first));
   it = fFree.insert(it, {first, last});
   size_t i = it - fFree.begin();
   if (i + 1 < fFree.size() && fFree[i + 1].first == last + 1) {
      fFree[i].second = fFree[i + 1].second;
      fFree.erase(fFree.begin() + i + 1);
   }
   if (i > 0 && fFree[i - 1].second + 1 == first) {
      fFree[i - 1].second = fFree[i].second;
      fFree.erase(fFree.begin() + i);
      --i;
   }
   if (i == fFree.size() - 1) {
      // The end of the file came free: the file ends where the gap begins.
      fEND = fFree[i].first;
      return;
   }
   Int_t mark = (Int_t)-(fFree[i].second - fFree[i].first + 1);
   TBufferFile b(TBuffer::kWrite, 4);
   b << mark;
   fStore->WriteAt((uint64_t)fFree[i].first, b.Buffer(), 4);
}

/// Writes n bytes at pos (appending at the end of the file) and, when a
/// gap remains after them, its mark.
Bool_t TFile::PutRoot(Long64_t pos, const char *buf, Int_t n, Int_t left)
{
   Long64_t size = (Long64_t)fStore->Size();
   Bool_t ok;
   if (pos == size) {
      fStore->Append(buf, n);
      ok = fStore->Flush();
   } else if (pos > size) {
      std::vector<char> pad(pos - size, 0);
      fStore->Append(pad.data(), pad.size());
      fStore->Append(buf, n);
      ok = fStore->Flush();
   } else {
      ok = fStore->WriteAt((uint64_t)pos, buf, n);
   }
   if (ok && left > 0) {
      TBufferFile b(TBuffer::kWrite, 4);
      b << (Int_t)-left;
      ok = fStore->WriteAt((uint64_t)(pos + n), b.Buffer(), 4);
   }
   if (!ok || fStore->Failed()) {
      SetBit(kWriteError);
      Error("WriteBuffer", "error writing to file %s: %s", GetName(), fStore->GetError().c_str());
      return kFALSE;
   }
   return kTRUE;
}

/// Makes a key's record in its fBuffer: the object's objlen bytes compressed
/// by the file's setting (when asked and worth it), a place at the
/// best-fitting free segment or the end, then the header with the lengths,
/// place and date. WriteFile writes it.
Bool_t TFile::PrepareRecord(TKey *key, const char *data, Int_t objlen, Bool_t compress)
{
   std::vector<char> zipped;
   Int_t zsize = compress && objlen > kMinCompress ? rootlite::io::ZipRecord(fCompress, data, objlen, zipped) : 0;
   key->fDatime = Now();
   key->fObjlen = objlen;
   Int_t stored = zsize > 0 ? zsize : objlen;
   // The place decides the header's size (64-bit places past 2 GB): try, then settle.
   key->fKeylen = (Short_t)key->Sizeof();
   Int_t left = 0;
   Long64_t at = AllocateRoot(key->fKeylen + stored, left);
   if (at > 0x7fffffffLL && key->fVersion < 1000) {
      FreeRoot(at, key->fKeylen + stored);
      key->fVersion += 1000;
      key->fKeylen = (Short_t)key->Sizeof();
      at = AllocateRoot(key->fKeylen + stored, left);
   }
   key->fSeekKey = at;
   key->fNbytes = key->fKeylen + stored;
   key->fLeft = left;
   TBufferFile b(TBuffer::kWrite, (Int_t)key->fNbytes + 8);
   key->FillBuffer(b);
   b.WriteFastArray(zsize > 0 ? zipped.data() : data, stored);
   key->DeleteBuffer();
   key->fBuffer = new char[key->fNbytes];
   std::memcpy(key->fBuffer, b.Buffer(), (size_t)key->fNbytes);
   return kTRUE;
}

/// Makes and writes the record of a key whose header fields are set but for
/// the lengths and place; returns the key, or null (deleted) on failure.
TKey *TFile::WriteKeyRecord(TKey *key, const char *data, Int_t objlen, Bool_t compress)
{
   if (!PrepareRecord(key, data, objlen, compress) || key->WriteFile(0) < 0) {
      delete key;
      return 0;
   }
   return key;
}

/// Streams obj after the key's header and makes the key's record; kFALSE
/// (one error line) when it cannot be streamed.
Bool_t TFile::StreamIntoKey(TKey *key, const TObject *obj, Int_t bufsize)
{
   key->fKeylen = (Short_t)key->Sizeof();
   TBufferFile b(TBuffer::kWrite, std::max(bufsize, 16384));
   b.SetParent(this);
   b.SetBufferOffset(key->fKeylen);
   b.MapObject(obj, (UInt_t)(key->fKeylen + TBufferFile::kMapOffset));
   const_cast<TObject *>(obj)->Streamer(b);
   if (b.IsOverrun()) {
      Error("WriteTObject", "object %s is too large to be written", key->GetName());
      return kFALSE;
   }
   NoteClass(key->fClassName);
   return PrepareRecord(key, b.Buffer() + key->fKeylen, b.Length() - key->fKeylen, kTRUE);
}

/// Streams obj and writes it as a record of dir outside its key list (the
/// file's own records, such as the StreamerInfo).
TKey *TFile::WriteObjectRoot(const TObject *obj, const char *name, const char *title, TDirectoryFile *dir)
{
   TKey *key = new TKey(dir);
   key->fClassName = obj->ClassName();
   key->fName = name;
   key->fTitle = title;
   key->fSeekPdir = dir->fSeekDir;
   if (!StreamIntoKey(key, obj, 0) || key->WriteFile(0) < 0) {
      delete key;
      return 0;
   }
   return key;
}

/// Remembers a class (and, depth first, its bases and member classes) whose
/// StreamerInfo the file must hold; TString last, as ROOT orders them.
void TFile::NoteClass(const char *classname)
{
   std::vector<std::string> order;
   bool strings = false;
   std::function<void(const std::string &)> visit = [&](const std::string &name) {
      if (std::find(order.begin(), order.end(), name) != order.end()) return;
      const TClass *cl = TClass::GetClass(name.c_str());
      Int_t n = 0;
      const rootlite::ElementDesc *layout = cl ? cl->GetLayout(n) : 0;
      if (!layout) return;
      order.push_back(name);
      for (Int_t i = 0; i < n; ++i) {
         const rootlite::ElementDesc &e = layout[i];
         if (e.fType == 65) strings = true;
         if (std::strcmp(e.fTypeName, "BASE") == 0) {
            visit(e.fName);
         } else if (e.fType >= 61 && e.fType <= 64) {
            std::string t = e.fTypeName;
            if (!t.empty() && t.back() == '*') t.pop_back();
            visit(t);
         }
      }
   };
   visit(classname);
   if (strings && TClass::GetClass("TString")) order.push_back("TString");
   for (const std::string &c : order)
      if (std::find(fWrittenClasses.begin(), fWrittenClasses.end(), c) == fWrittenClasses.end()) {
         fWrittenClasses.push_back(c);
         fDirty = kTRUE;
      }
}

/// Writes obj into dir: a new cycle of its name, or with "overwrite" in place
/// of the newest one (whose record becomes free).
Int_t TFile::WriteTObjectInto(TDirectoryFile *dir, const TObject *obj, const char *name, Option_t *option)
{
   if (!IsWritable()) {
      Error("WriteTObject", "Directory %s is not writable", dir->GetName());
      return 0;
   }
   if (!obj) {
      Error("WriteTObject", "no object to write into %s", dir->GetName());
      return 0;
   }
   const char *keyname = name && *name ? name : obj->GetName();
   TClass *cl = obj->IsA();
   if (!keyname || !*keyname || !cl || !cl->HasStreamer()) {
      Error("WriteTObject", "object %s of class %s cannot be stored", keyname ? keyname : "", obj->ClassName());
      return 0;
   }
   TString opt(option ? option : "");
   opt.ToLower();
   TKey *old = dir->FindKey(keyname);
   if (old && opt.Contains("overwrite")) {
      FreeRoot(old->fSeekKey, old->fNbytes);
      dir->fKeys->Remove(old);
      delete old;
   }
   // As ROOT's TDirectoryFile::WriteTObject: the key joins the list, books its
   // record, then writes it; a key that fails leaves the list as it was.
   TKey *key = new TKey(obj, keyname, 0, dir);
   Int_t nbytes = key->GetSeekKey() ? key->WriteFile(0) : -1;
   if (nbytes < 0) {
      dir->fKeys->Remove(key);
      delete key;
      return 0;
   }
   fDirty = kTRUE;
   return nbytes;
}

/// The key list of a directory, as a new record (the former one freed).
Bool_t TFile::WriteKeysListRoot(TDirectoryFile *dir)
{
   if (dir->fSeekKeys > 0) FreeRoot(dir->fSeekKeys, dir->fNbytesKeys);
   TKey *key = new TKey(dir);
   key->fClassName = dir == this ? "TFile" : "TDirectory";
   key->fName = dir->GetName();
   key->fTitle = dir->GetTitle();
   key->fSeekPdir = dir->fSeekDir;
   TBufferFile b(TBuffer::kWrite, 4096);
   b << (Int_t)dir->fKeys->GetSize();
   for (Int_t i = 0; i < dir->fKeys->GetSize(); ++i) static_cast<TKey *>(dir->fKeys->At(i))->FillBuffer(b);
   key = WriteKeyRecord(key, b.Buffer(), b.Length(), kFALSE);
   if (!key) return kFALSE;
   dir->fSeekKeys = key->fSeekKey;
   dir->fNbytesKeys = (Int_t)key->fNbytes;
   delete key;
   return kTRUE;
}

/// Rewrites a directory's record in place (after its key and name).
Bool_t TFile::WriteDirHeaderRoot(TDirectoryFile *dir)
{
   dir->fDatimeM = Now();
   TBufferFile b(TBuffer::kWrite, 128);
   dir->WriteDirectoryRecord(b);
   return PutRoot(dir->fSeekDir + dir->fNbytesName, b.Buffer(), b.Length(), 0);
}

/// The StreamerInfo record: the layouts of the classes written, and those
/// the file held already (an updated file keeps them).
Bool_t TFile::WriteStreamerInfoRoot()
{
   if (fSeekInfo > 0) FreeRoot(fSeekInfo, fNbytesInfo);
   TList list;
   std::set<std::string> named;
   for (const std::string &c : fWrittenClasses) {
      TClass *cl = TClass::GetClass(c.c_str());
      if (!cl) continue;
      list.Add(new TStreamerInfo(cl));
      named.insert(c);
   }
   std::vector<TObject *> kept;
   if (fInfoCache)
      for (Int_t i = 0; i < fInfoCache->GetSize(); ++i) {
         TObject *info = fInfoCache->At(i);
         if (info && !named.count(info->GetName()) && dynamic_cast<TStreamerInfo *>(info)) {
            list.Add(info);
            kept.push_back(info);
         }
      }
   TKey *key = WriteObjectRoot(&list, "StreamerInfo", "Doubly linked list", this);
   for (TObject *info : kept) list.Remove(info);
   list.Delete();
   if (!key) return kFALSE;
   fSeekInfo = key->fSeekKey;
   fNbytesInfo = (Int_t)key->fNbytes;
   delete key;
   return kTRUE;
}

/// The free segments record (written into the list it describes).
Bool_t TFile::WriteFreeRoot()
{
   if (fSeekFree > 0) FreeRoot(fSeekFree, fNbytesFree);
   Bool_t big = fFree.back().second > 0x7fffffffLL;
   Int_t each = big ? 18 : 10;
   TKey *key = new TKey(this);
   key->fClassName = "TFile";
   key->fName = fName;
   key->fTitle = fTitle;
   key->fSeekPdir = fSeekDir;
   Int_t objlen = each * (Int_t)(fFree.size() + 1);
   key->fKeylen = (Short_t)key->Sizeof();
   Int_t left = 0;
   Long64_t at = AllocateRoot(key->fKeylen + objlen, left);
   if (at > 0x7fffffffLL) key->fVersion = 1004, key->fKeylen = (Short_t)key->Sizeof();
   key->fSeekKey = at;
   key->fNbytes = key->fKeylen + objlen;
   key->fObjlen = objlen;
   key->fDatime = Now();
   TBufferFile b(TBuffer::kWrite, (Int_t)key->fNbytes);
   key->FillBuffer(b);
   for (const auto &f : fFree) {
      b << (Version_t)(big ? 1001 : 1);
      if (big) b << f.first << f.second;
      else b << (Int_t)f.first << (Int_t)f.second;
   }
   while (b.Length() < key->fNbytes) b << (UChar_t)0;
   fSeekFree = at;
   fNbytesFree = (Int_t)key->fNbytes;
   delete key;
   return PutRoot(at, b.Buffer(), b.Length(), left);
}

/// The file header: ROOT's small form, or its 64-bit form past 2 GB.
Bool_t TFile::WriteHeaderRoot()
{
   Bool_t big = fEND > kStartBigFile;
   TBufferFile b(TBuffer::kWrite, kBegin);
   b.WriteFastArray("root", 4);
   b << (Int_t)(big ? kRootVersion + 1000000 : kRootVersion) << (Int_t)fBEGIN;
   if (big) {
      b << fEND << fSeekFree << fNbytesFree << (Int_t)(fFree.size()) << fNbytesName << (UChar_t)8 << fCompress
        << fSeekInfo << fNbytesInfo;
   } else {
      b << (Int_t)fEND << (Int_t)fSeekFree << fNbytesFree << (Int_t)(fFree.size()) << fNbytesName << (UChar_t)4
        << fCompress << (Int_t)fSeekInfo << fNbytesInfo;
   }
   b << (Version_t)1;
   b.WriteFastArray(fUUID, 16);
   while (b.Length() < kBegin) b << (UChar_t)0;
   fUnits = big ? 8 : 4;
   return PutRoot(0, b.Buffer(), kBegin, 0);
}

/// The key lists and records of a directory and its subdirectories.
Bool_t TFile::SaveDirectoryRoot(TDirectoryFile *dir)
{
   for (Int_t i = 0; i < dir->fList->GetSize(); ++i)
      if (TDirectoryFile *sub = dynamic_cast<TDirectoryFile *>(dir->fList->At(i)))
         if (!SaveDirectoryRoot(sub)) return kFALSE;
   return WriteKeysListRoot(dir) && WriteDirHeaderRoot(dir);
}

/// A checkpoint: directories, StreamerInfo, free segments, then the header;
/// a file killed after it opens as it is now.
Bool_t TFile::SaveRoot()
{
   Bool_t ok = SaveDirectoryRoot(this) && WriteStreamerInfoRoot() && WriteFreeRoot() && WriteHeaderRoot();
   if (ok) fDirty = kFALSE;
   return ok;
}

/// Writes the objects a directory holds in memory (subdirectories too).
Int_t TFile::WriteDirectoryObjects(TDirectoryFile *dir, Option_t *option)
{
   Int_t n = 0;
   for (Int_t i = 0; i < dir->fList->GetSize(); ++i) {
      TObject *obj = dir->fList->At(i);
      if (TDirectoryFile *sub = dynamic_cast<TDirectoryFile *>(obj)) {
         n += WriteDirectoryObjects(sub, option);
      } else if (obj->IsA() && obj->IsA()->HasStreamer()) {
         n += WriteTObjectInto(dir, obj, 0, option);
      } else {
         Warning("Write", "object %s of class %s cannot be stored; skipped", obj->GetName(), obj->ClassName());
      }
   }
   return n;
}

/// Reads the free segments of a file opened for update (or, without the
/// record, takes everything past the end as free).
void TFile::ReadFreeRoot()
{
   fFree.clear();
   if (fSeekFree > fBEGIN && fNbytesFree > 0) {
      TKey key(fSeekFree, fNbytesFree, this);
      if (key.ReadFile()) {
         TBufferFile b(TBuffer::kRead, fNbytesFree, key.fBuffer, kFALSE);
         key.ReadKeyBuffer(b);
         b.SetBufferOffset(key.fKeylen);
         while (!b.IsOverrun() && b.Length() + 10 <= fNbytesFree) {
            Version_t v = 0;
            b >> v;
            Long64_t first = 0, last = 0;
            if (v > 1000) {
               b >> first >> last;
            } else {
               Int_t f = 0, l = 0;
               b >> f >> l;
               first = f, last = l;
            }
            if (first <= 0 || last < first || b.IsOverrun()) break;
            fFree.push_back({first, last});
         }
      }
   }
   if (fFree.empty() || fFree.back().first < fEND) {
      fFree.erase(std::remove_if(fFree.begin(), fFree.end(), [this](const std::pair<Long64_t, Long64_t> &f) {
                     return f.second >= fEND;
                  }),
                  fFree.end());
      fFree.push_back({fEND, kStartBigFile > fEND ? kStartBigFile : fEND + kStartBigFile});
   }
   Long64_t size = (Long64_t)fStore->Size();
   if (size > fEND) fStore->Truncate((uint64_t)fEND); // bytes past the end belong to no record
}

TDirectory *TFile::MakeSubdirectory(TDirectoryFile *parent, const char *name, const char *title)
{
   TDirectoryFile *dir = new TDirectoryFile(name, title, "", parent);
   dir->fFile = this;
   dir->fWritable = kTRUE;
   dir->fDatimeC = dir->fDatimeM = Now();
   dir->fSeekParent = parent->fSeekDir;
   TKey *key = new TKey(parent);
   key->fClassName = "TDirectory";
   key->fName = name;
   key->fTitle = title;
   key->fSeekPdir = parent->fSeekDir;
   TKey *old = parent->FindKey(name);
   key->fCycle = old ? old->GetCycle() + 1 : 1;
   key->fKeylen = (Short_t)key->Sizeof();
   Int_t left = 0;
   Long64_t at = AllocateRoot(key->fKeylen + kDirRecord, left);
   key->fSeekKey = at;
   key->fNbytes = key->fKeylen + kDirRecord;
   key->fObjlen = kDirRecord;
   key->fDatime = dir->fDatimeC;
   dir->fSeekDir = at;
   dir->fNbytesName = key->fKeylen;
   TBufferFile b(TBuffer::kWrite, (Int_t)key->fNbytes);
   key->FillBuffer(b);
   dir->WriteDirectoryRecord(b);
   if (!PutRoot(at, b.Buffer(), b.Length(), left)) {
      delete key;
      delete dir;
      return 0;
   }
   parent->fKeys->Add(key);
   parent->GetList()->Add(dir);
   fDirty = kTRUE;
   return dir;
}
