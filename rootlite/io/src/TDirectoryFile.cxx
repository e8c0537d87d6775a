// TDirectoryFile: the key list of a directory, its ROOT record, and finding
// and reading objects by "dir/name;cycle".
#include "TDirectoryFile.h"

#include "TBufferFile.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
const Int_t kMaxDirectoryDepth = 64;

/// Splits "name;cycle" (cycle 0 when none or not a number).
std::string SplitCycle(const char *namecycle, Short_t &cycle)
{
   std::string name(namecycle);
   cycle = 0;
   size_t semi = name.rfind(';');
   if (semi != std::string::npos) {
      cycle = (Short_t)std::atoi(name.c_str() + semi + 1);
      name.erase(semi);
   }
   return name;
}
} // namespace

TDirectoryFile::TDirectoryFile() : fKeys(new TList) {}

/// A named directory with an empty key list.
TDirectoryFile::TDirectoryFile(const char *name, const char *title, Option_t *classname, TDirectory *motherDir)
   : TDirectory(name, title, classname, motherDir), fKeys(new TList)
{
   if (TDirectoryFile *m = dynamic_cast<TDirectoryFile *>(motherDir)) {
      fFile = m->fFile;
      fWritable = m->fWritable;
   }
}

/// Deletes the keys; the objects go with the directory.
TDirectoryFile::~TDirectoryFile()
{
   fKeys->Delete();
   delete fKeys;
}

TKey *TDirectoryFile::FindKey(const char *keyname) const
{
   if (!keyname) return 0;
   Short_t cycle = 0;
   std::string name = SplitCycle(keyname, cycle);
   TKey *best = 0;
   for (Int_t i = 0; i < fKeys->GetSize(); ++i) {
      TKey *k = static_cast<TKey *>(fKeys->At(i));
      if (name != k->GetName()) continue;
      if (cycle > 0 && k->GetCycle() == cycle) return k;
      if (cycle <= 0 && (!best || k->GetCycle() > best->GetCycle())) best = k;
   }
   return best;
}

/// An object in memory, else read from the key of that name and cycle;
/// "dir/name" looks in the subdirectory dir.
TObject *TDirectoryFile::Get(const char *namecycle)
{
   if (!namecycle || !*namecycle) return 0;
   std::string path(namecycle);
   size_t slash = path.find('/');
   if (slash != std::string::npos) {
      if (slash == 0) return Get(path.c_str() + 1);
      TDirectory *sub = GetDirectory(path.substr(0, slash).c_str());
      return sub ? sub->Get(path.c_str() + slash + 1) : 0;
   }
   Short_t cycle = 0;
   std::string name = SplitCycle(namecycle, cycle);
   // As ROOT: a name without a cycle is looked for in memory first; a cycle
   // names a record (Events;1 and Events;2 are two trees).
   if (TObject *obj = fList->FindObject(name.c_str())) {
      if (cycle <= 0) return obj;
   }
   TKey *key = FindKey(namecycle);
   return key ? ReadKeyInto(key) : 0;
}

/// Reads a key's object; histograms join this directory, as in ROOT.
TObject *TDirectoryFile::ReadKeyInto(TKey *key)
{
   TObject *obj = key->ReadObj();
   if (TH1 *h = dynamic_cast<TH1 *>(obj)) {
      if (TH1::AddDirectoryStatus()) h->SetDirectory(this);
   } else if (AutoAddFunc_t add = obj ? GetAutoAdd(obj) : 0) {
      add(obj, this); // a tree joins the directory it was read from
   }
   return obj;
}

TDirectory *TDirectoryFile::GetDirectory(const char *path, Bool_t printError, const char *funcname)
{
   if (!path || !*path) return this;
   std::string p(path);
   size_t slash = p.find('/');
   std::string head = p.substr(0, slash);
   TDirectory *sub = dynamic_cast<TDirectory *>(fList->FindObject(head.c_str()));
   if (!sub) {
      if (printError) Error(funcname, "Unknown directory %s", path);
      return 0;
   }
   if (slash == std::string::npos) return sub;
   if (TDirectoryFile *f = dynamic_cast<TDirectoryFile *>(sub)) return f->GetDirectory(p.c_str() + slash + 1, printError, funcname);
   return 0;
}

/// ROOT's directory record: version (> 1000 for 64-bit places), dates, key
/// list and name sizes, the places of the directory, its parent and keys.
Bool_t TDirectoryFile::ReadDirectoryRecord(TBuffer &b)
{
   Version_t v = 0;
   b >> v;
   b >> fDatimeC >> fDatimeM >> fNbytesKeys >> fNbytesName;
   if (v > 1000) {
      b >> fSeekDir >> fSeekParent >> fSeekKeys;
   } else {
      Int_t dir = 0, parent = 0, keys = 0;
      b >> dir >> parent >> keys;
      fSeekDir = dir;
      fSeekParent = parent;
      fSeekKeys = keys;
   }
   return !b.IsOverrun();
}

/// The same record, in the small form while the places fit in 32 bits; its
/// UUID and padding make it the 42 (or 74) bytes ROOT reserves.
void TDirectoryFile::WriteDirectoryRecord(TBuffer &b) const
{
   Bool_t big = fSeekDir > 0x7fffffffLL || fSeekParent > 0x7fffffffLL || fSeekKeys > 0x7fffffffLL;
   b << (Version_t)(big ? 1005 : 5);
   b << fDatimeC << fDatimeM << fNbytesKeys << fNbytesName;
   if (big) {
      b << fSeekDir << fSeekParent << fSeekKeys;
   } else {
      b << (Int_t)fSeekDir << (Int_t)fSeekParent << (Int_t)fSeekKeys;
   }
   b << (Version_t)1; // UUID version, then 16 bytes
   for (int i = 0; i < 4; ++i) b << (UInt_t)0;
   if (!big)
      for (int i = 0; i < 3; ++i) b << (Int_t)0; // room for the 64-bit form
}

/// Reads the key list at fSeekKeys, and the subdirectories it names (into
/// memory, so cd and Get find them); returns the number of keys, -1 when
/// the list cannot be read.
Int_t TDirectoryFile::ReadKeys(Int_t depth)
{
   if (!fFile || fSeekKeys <= 0 || fNbytesKeys <= 0) return 0;
   // The list must lie in the file before its bytes are allocated.
   if (fSeekKeys > fFile->GetSize() || fNbytesKeys > fFile->GetSize() - fSeekKeys) return -1;
   if (depth > kMaxDirectoryDepth) {
      Error("ReadKeys", "directories nested deeper than %d in %s", kMaxDirectoryDepth, fFile->GetName());
      return -1;
   }
   if (fSeekKeys + fNbytesKeys > fFile->GetSize()) return -1; // checked before it is allocated
   std::vector<char> bytes(fNbytesKeys);
   if (fFile->ReadBuffer(bytes.data(), fSeekKeys, fNbytesKeys)) return -1;
   TBufferFile b(TBuffer::kRead, fNbytesKeys, bytes.data(), kFALSE);
   TKey header(this);
   header.ReadKeyBuffer(b);
   b.SetBufferOffset(header.GetKeylen());
   Int_t nkeys = 0;
   b >> nkeys;
   if (b.IsOverrun() || nkeys < 0 || nkeys > fNbytesKeys / 20) return -1;
   for (Int_t i = 0; i < nkeys; ++i) {
      TKey *key = new TKey(this);
      key->ReadKeyBuffer(b);
      if (b.IsOverrun() || key->fSeekKey <= 0 || key->fNbytes <= 0 || key->fSeekKey + key->fNbytes > fFile->GetSize()) {
         delete key;
         fKeys->Delete();
         return -1;
      }
      fKeys->Add(key);
   }
   for (Int_t i = 0; i < fKeys->GetSize(); ++i) {
      TKey *key = static_cast<TKey *>(fKeys->At(i));
      if (!key->IsFolder() || fList->FindObject(key->GetName())) continue;
      TDirectoryFile *sub = fFile->ReadSubdirectory(key, this, depth + 1);
      if (!sub) return -1;
   }
   return nkeys;
}

Int_t TDirectoryFile::AppendKey(TKey *key)
{
   if (!key) return 0;
   key->SetMotherDir(this);
   for (Int_t i = 0; i < fKeys->GetSize(); ++i) {
      TKey *k = static_cast<TKey *>(fKeys->At(i));
      if (std::strcmp(k->GetName(), key->GetName()) != 0) continue;
      fKeys->AddAt(key, i);
      return k->GetCycle() + 1;
   }
   fKeys->Add(key);
   return 1;
}

/// Writes into this directory of its file (ROOT's format).
Int_t TDirectoryFile::WriteTObject(const TObject *obj, const char *name, Option_t *option, Int_t bufsize)
{
   if (fFile && fFile != this && fFile->IsRootFormat()) return fFile->WriteTObjectInto(this, obj, name, option);
   return TDirectory::WriteTObject(obj, name, option, bufsize);
}

TDirectory *TDirectoryFile::mkdir(const char *name, const char *title, Bool_t returnExistingDirectory)
{
   if (!name || !*name) return 0;
   if (TDirectory *old = GetDirectory(name)) {
      if (returnExistingDirectory) return old;
      Error("mkdir", "An object with name %s exists already", name);
      return 0;
   }
   if (!fFile || !fFile->IsRootFormat() || !IsWritable()) {
      Error("mkdir", "directory %s is not writable", GetName());
      return 0;
   }
   return fFile->MakeSubdirectory(this, name, title && *title ? title : name);
}
