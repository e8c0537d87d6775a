// TKey: the header of a record, and reading the record's object back.
#include "TKey.h"

#include "RZip.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TCollection.h"
#include "TError.h"
#include "TFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

TKey::TKey(TDirectory *motherDir) : fMotherDir(motherDir)
{
   TDirectoryFile *d = dynamic_cast<TDirectoryFile *>(motherDir);
   fFile = d ? d->GetFile() : 0;
}

/// A key for the record of nbytes at pointer (its header is read by ReadFile).
TKey::TKey(Long64_t pointer, Int_t nbytes, TDirectory *motherDir) : TKey(motherDir)
{
   fSeekKey = pointer;
   fNbytes = nbytes;
   if (pointer > 0x7fffffffLL) fVersion += 1000;
}

TKey::TKey(const TObject *obj, const char *name, Int_t bufsize, TDirectory *motherDir)
   : TNamed(name && *name ? name : (obj ? obj->GetName() : ""), obj ? obj->GetTitle() : "")
{
   TDirectoryFile *dir = dynamic_cast<TDirectoryFile *>(motherDir);
   TFile *file = dir ? dir->GetFile() : 0;
   fMotherDir = motherDir;
   fFile = file;
   if (!obj || !file || !file->IsRootFormat() || !file->IsWritable() || !dir->IsWritable()) {
      Error("TKey", "cannot make a key for %s: %s", GetName(),
            obj ? "its directory is not in a file open for writing" : "there is no object");
      return;
   }
   TClass *cl = obj->IsA();
   if (!cl || !cl->HasStreamer()) {
      Error("TKey", "cannot make a key for %s: objects of class %s cannot be stored", GetName(), obj->ClassName());
      return;
   }
   Build(motherDir, obj->ClassName(), 0);
   fCycle = (Short_t)dir->AppendKey(this);
   if (!file->StreamIntoKey(this, obj, bufsize)) {
      DeleteBuffer();
      fSeekKey = 0;
   }
}

TKey::~TKey()
{
   DeleteBuffer();
}

void TKey::DeleteBuffer()
{
   delete fBufferRef;
   fBufferRef = 0;
   delete[] fBuffer;
   fBuffer = 0;
}

/// Fills the fields a new key takes from its directory and class.
void TKey::Build(TDirectory *motherDir, const char *classname, Long64_t filepos)
{
   fMotherDir = motherDir;
   TDirectoryFile *d = dynamic_cast<TDirectoryFile *>(motherDir);
   fFile = d ? d->GetFile() : 0;
   fClassName = classname;
   fSeekPdir = d ? d->GetSeekDir() : 0;
   if (filepos > 0x7fffffffLL || fSeekPdir > 0x7fffffffLL) fVersion = 1004;
}

Bool_t TKey::IsFolder() const
{
   return fClassName == "TDirectory" || fClassName == "TDirectoryFile";
}

Int_t TKey::Sizeof() const
{
   Int_t n = 4 + 2 + 4 + 4 + 2 + 2 + (fVersion > 1000 ? 16 : 8);
   for (const TString *s : {&fClassName, &fName, &fTitle}) n += s->Length() + (s->Length() < 255 ? 1 : 5);
   return n;
}

/// ROOT's key header: bytes, version, object length, date, header length,
/// cycle, the record's and its directory's places, class, name and title.
void TKey::ReadKeyBuffer(TBuffer &b)
{
   Int_t nbytes = 0;
   Version_t version = 0;
   b >> nbytes >> version >> fObjlen >> fDatime >> fKeylen >> fCycle;
   fNbytes = nbytes;
   fVersion = version;
   if (version > 1000) {
      b >> fSeekKey >> fSeekPdir;
   } else {
      Int_t seek = 0, pdir = 0;
      b >> seek >> pdir;
      fSeekKey = seek;
      fSeekPdir = pdir;
   }
   b.ReadTString(fClassName);
   b.ReadTString(fName);
   b.ReadTString(fTitle);
   if (fKeylen < 0 || fObjlen < 0 || nbytes < 0) b.SetOverrun();
}

void TKey::FillBuffer(TBuffer &b) const
{
   b << (Int_t)fNbytes << (Version_t)fVersion << fObjlen << fDatime << fKeylen << fCycle;
   if (fVersion > 1000) {
      b << fSeekKey << fSeekPdir;
   } else {
      b << (Int_t)fSeekKey << (Int_t)fSeekPdir;
   }
   b.WriteTString(fClassName);
   b.WriteTString(fName);
   b.WriteTString(fTitle);
}

/// Reads the record's fNbytes bytes into fBuffer.
Bool_t TKey::ReadFile()
{
   if (!fFile || fNbytes <= 0 || fNbytes > 0x7fffffffLL) return kFALSE;
   // The record must lie in the file before its bytes are allocated.
   if (fSeekKey < 0 || fSeekKey > fFile->GetSize() || fNbytes > fFile->GetSize() - fSeekKey) return kFALSE;
   DeleteBuffer();
   fBuffer = new char[fNbytes];
   if (fFile->ReadBuffer(fBuffer, fSeekKey, (Int_t)fNbytes)) {
      DeleteBuffer();
      return kFALSE;
   }
   return kTRUE;
}

Int_t TKey::WriteFile(Int_t cycle, TFile *f)
{
   if (!f) f = fFile;
   if (!f || !fBuffer || fSeekKey <= 0 || !f->IsRootFormat() || !f->IsWritable()) {
      Error("WriteFile", "key %s has no record to write%s", GetName(), f ? "" : " and no file");
      return -1;
   }
   if (cycle) {
      fCycle = (Short_t)cycle;
      TBufferFile b(TBuffer::kWrite, fKeylen);
      FillBuffer(b);
      std::memcpy(fBuffer, b.Buffer(), (size_t)std::min<Int_t>(b.Length(), fKeylen));
   }
   const Bool_t ok = f->PutRoot(fSeekKey, fBuffer, (Int_t)fNbytes, fLeft);
   const Int_t n = (Int_t)fNbytes + (fLeft > 0 ? 4 : 0);
   DeleteBuffer();
   return ok ? n : -1;
}

/// A new object streamed from the record, or null with one error line: the
/// class must be one rootlite can make, the record whole and consistent.
TObject *TKey::ReadObj()
{
   if (!fFile) return 0;
   if (!fFile->IsRootFormat()) return fFile->ReadKeyObject(this);
   TClass *cl = TClass::GetClass(fClassName);
   // The object the record is streamed into (made once: the class check is
   // whether it can be made).
   std::unique_ptr<TObject> made(cl && cl->HasStreamer() && cl->IsTObject() ? static_cast<TObject *>(cl->New()) : 0);
   if (!made) {
      Error("ReadObj", "Unknown class %s", fClassName.Data());
      return 0;
   }
   std::string why;
   TObject *obj = 0;
   if (!ReadFile()) {
      why = "cannot be read";
   } else if (fKeylen <= 0 || fKeylen > fNbytes || fObjlen <= 0) {
      why = "has a corrupted header";
   } else {
      // A compressed record's block headers are checked before the object's
      // length is allocated: a length the blocks do not hold is refused.
      Long64_t stored = fNbytes - fKeylen;
      Bool_t ok = stored == fObjlen ||
                  rootlite::io::CheckZipRecord((const unsigned char *)fBuffer + fKeylen, (long)stored, fObjlen, why);
      char *whole = ok ? static_cast<char *>(std::malloc((size_t)fKeylen + fObjlen)) : 0;
      if (!ok) why = "cannot be decompressed: " + why;
      ok = ok && whole != 0;
      if (ok) std::memcpy(whole, fBuffer, fKeylen);
      if (ok && stored == fObjlen) {
         std::memcpy(whole + fKeylen, fBuffer + fKeylen, fObjlen);
      } else if (ok) {
         ok = rootlite::io::UnzipRecord((const unsigned char *)fBuffer + fKeylen, (long)stored, whole + fKeylen, fObjlen, why);
         if (!ok) why = "cannot be decompressed: " + why;
      } else if (why.empty()) {
         why = "is too large";
      }
      if (ok) {
         TBufferFile b(TBuffer::kRead, fKeylen + fObjlen, whole, kTRUE);
         b.SetParent(fFile);
         b.SetBufferOffset(fKeylen);
         obj = made.release();
         b.MapObject(obj, (UInt_t)(fKeylen + TBufferFile::kMapOffset));
         obj->Streamer(b);
         if (b.IsOverrun()) {
            rootlite::DeleteRead(obj);
            obj = 0;
            why = "is corrupted";
         }
      } else {
         std::free(whole);
      }
   }
   DeleteBuffer();
   if (!obj)
      Error("ReadObj", "object %s of class %s in file %s %s", GetName(), fClassName.Data(), fFile->GetName(), why.c_str());
   return obj;
}

void TKey::ls(Option_t *) const
{
   std::printf("KEY: %s\t%s;%d\t%s\n", fClassName.Data(), GetName(), fCycle, GetTitle());
}
