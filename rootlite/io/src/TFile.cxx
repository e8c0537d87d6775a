// TFile: opening, checking, reading and writing rootlite data files (layout
// in FORMAT.md). Every offset, length and count read from a file is checked
// against the file size before it is used.
#include "TFile.h"

#include "RlBuffer.h"
#include "RlFileStore.h"
#include "RlFormat.h"
#include "RlHistCodec.h"
#include "TBuffer.h"
#include "TError.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "RlTreeRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace rootlite::io;

namespace {

enum EMode { kRead, kCreate, kRecreate, kUpdate };

/// The open mode of an option text, as ROOT reads it (unknown means READ).
EMode ParseMode(Option_t *option, TString &norm)
{
   norm = option ? option : "";
   norm.ToUpper();
   if (norm == "NEW" || norm == "CREATE") return kCreate;
   if (norm == "RECREATE") return kRecreate;
   if (norm == "UPDATE") return kUpdate;
   norm = "READ";
   return kRead;
}

const uint64_t kMinKeySize = 4 + 4 + 4 + 8 + 8; // three empty strings, offset, length

} // namespace

TFile::TFile() {}

/// Opens fname; on failure the object is a zombie and one error line is written.
TFile::TFile(const char *fname, Option_t *option, const char *ftitle, Int_t compress)
   : TDirectoryFile(fname ? fname : "", ftitle ? ftitle : "")
{
   fCompress = compress < 0 ? (Int_t)ROOT::RCompressionSetting::EDefaults::kUseCompiledDefault : compress;
   EMode mode = ParseMode(option, fOption);
   if (!fname || !*fname) {
      Error("TFile", "file name is not specified");
      Zombie();
      return;
   }
   struct stat st;
   bool exists = ::stat(fname, &st) == 0;
   int statErrno = errno;
   if (mode == kUpdate && !exists) mode = kCreate;
   if (mode == kCreate && exists) {
      Error("TFile", "file %s already exists", fname);
      Zombie();
      return;
   }
   Bool_t ok = kFALSE;
   if (mode == kRead || mode == kUpdate) {
      if (!exists && statErrno == ENOENT) {
         Error("TFile", "file %s does not exist", fname);
      } else if (!exists) {
         ::SysError("TFile::TFile", "file %s can not be opened (%s)", fname, std::strerror(statErrno));
      } else if (S_ISDIR(st.st_mode)) {
         Error("TFile", "%s is a directory, not a file", fname);
      } else {
         int fd = ::open(fname, (mode == kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
         if (fd < 0)
            ::SysError("TFile::TFile", "file %s can not be opened for %s (%s)", fname, mode == kRead ? "reading" : "update",
                     std::strerror(errno));
         else
            ok = OpenForReading(fd, mode == kUpdate);
      }
   } else if (exists && S_ISDIR(st.st_mode)) {
      Error("TFile", "%s is a directory, not a file", fname);
   } else if (mode == kRecreate && exists && ::unlink(fname) != 0) {
      // A new inode, as ROOT unlinks first: readers of the old file keep it.
      ::SysError("TFile::TFile", "could not delete %s (%s)", fname, std::strerror(errno));
   } else {
      int fd = ::open(fname, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0)
         ::SysError("TFile::TFile", "file %s can not be opened for writing (%s)", fname, std::strerror(errno));
      else
         ok = rootlite::io::WritesRootFormat() ? OpenForWritingRoot(fd) : OpenForWriting(fd);
   }
   if (!ok) {
      Zombie();
      return;
   }
   gROOT->GetListOfFiles()->Add(this);
   cd();
}

/// Marks a directory and its subdirectories writable (a file opened for update).
void TFile::SetWritableTree(TDirectoryFile *dir)
{
   dir->fWritable = kTRUE;
   for (Int_t i = 0; i < dir->GetList()->GetSize(); ++i)
      if (TDirectoryFile *sub = dynamic_cast<TDirectoryFile *>(dir->GetList()->At(i))) SetWritableTree(sub);
}

/// ROOT's zombie path: the object is unusable and gROOT is the current
/// directory (not the one current before the open).
void TFile::Zombie()
{
   MakeZombie();
   gDirectory = gROOT;
}

/// Closes the file first, as ROOT does.
TFile::~TFile()
{
   Close();
}

/// As the constructor, but a file that fails to open is deleted: null is returned.
TFile *TFile::Open(const char *name, Option_t *option, const char *ftitle, Int_t compress, Int_t)
{
   TFile *f = new TFile(name, option, ftitle, compress);
   if (f->IsZombie()) {
      delete f;
      return 0;
   }
   return f;
}

/// The file made current last (gFile).
TFile *&TFile::CurrentFile()
{
   static TFile *current = 0;
   return current;
}

/// Takes over an existing file's descriptor and checks its layout.
Bool_t TFile::OpenForReading(int fd, Bool_t update)
{
   struct stat st;
   if (::fstat(fd, &st) != 0) {
      ::SysError("TFile::TFile", "file %s can not be opened (%s)", GetName(), std::strerror(errno));
      ::close(fd);
      return kFALSE;
   }
   fStore = std::make_shared<FileStore>(fd, update, (uint64_t)st.st_size);
   if (!Init()) {
      fStore->Close();
      fStore.reset();
      fKeys->Delete();
      ForgetStreamerInfo(); // one read before the open failed
      return kFALSE;
   }
   fWritable = update;
   if (fRootFormat && update) {
      StartWritingRoot();
      fDirty = kFALSE;
      ReadFreeRoot();
      SetWritableTree(this);
   }
   // Read only: mapped, so reads need no system call and no copy (the
   // unframed first layout of the former format keeps positioned reads).
   if (!update && (fRootFormat || fVersion >= 2)) fStore->Map();
   return kTRUE;
}

/// Starts a new file with a header that Close completes.
Bool_t TFile::OpenForWriting(int fd)
{
   fStore = std::make_shared<FileStore>(fd, true, 0);
   WBuffer h;
   fVersion = kFormatVersion;
   h.Bytes(kMagic, sizeof(kMagic));
   h.U32(fVersion);
   h.U32((uint32_t)kHeaderSize);
   h.U64(0); // end: 0 until the key directory is written
   h.U64(0);
   h.U64(0);
   fStore->Append(h.fData.data(), h.Size());
   fStore->Flush(); // as ROOT, the header is in the file from the start
   fWritable = kTRUE;
   fDirty = kTRUE;
   return kTRUE;
}

/// Checks the header and reads the key directory. A version 2 file that was
/// not closed (no key directory yet, or records after the last one) or that
/// was cut short is recovered from its frames, as ROOT's TFile::Init does.
Bool_t TFile::Init()
{
   const uint64_t size = fStore->Size();
   std::vector<unsigned char> scratch;
   const unsigned char *h = fStore->Fetch(0, size < kHeaderSize ? size : kHeaderSize, scratch);
   // ROOT's own format unless the file starts with the older private magic.
   if (!h || size < sizeof(kMagic) || std::memcmp(h, kMagic, sizeof(kMagic)) != 0) return InitRoot();
   if (!h) {
      Error("Init", "%s not a ROOT file", GetName());
      return kFALSE;
   }
   if (size < kHeaderSize) {
      Error("Init", "file %s is truncated at %llu bytes: should be at least %llu", GetName(),
            (unsigned long long)size, (unsigned long long)kHeaderSize);
      return kFALSE;
   }
   RBuffer r(h + sizeof(kMagic), kHeaderSize - sizeof(kMagic));
   uint32_t version = r.U32(), hlen = r.U32();
   uint64_t end = r.U64(), dirOff = r.U64(), dirLen = r.U64();
   if (version < kOldestVersion || version > kFormatVersion) {
      Error("Init", "file %s has format version %u; this reader knows versions %u to %u", GetName(), version,
            kOldestVersion, kFormatVersion);
      return kFALSE;
   }
   fVersion = version;
   if (hlen != kHeaderSize) {
      Error("Init", "file %s has a corrupted header (header length %u)", GetName(), hlen);
      return kFALSE;
   }
   const bool framed = version >= 2;
   if (end == 0 && !framed) {
      Error("Init", "file %s was not closed properly: it has no key directory", GetName());
      return kFALSE;
   }
   if (end > size && !framed) {
      Error("Init", "file %s is truncated at %llu bytes: should be %llu", GetName(), (unsigned long long)size,
            (unsigned long long)end);
      return kFALSE;
   }
   if (end != 0 && end <= size) {
      if (dirOff < kHeaderSize || dirOff > end || dirLen != end - dirOff) {
         Error("Init", "file %s has a corrupted header (key directory at %llu, %llu bytes, end %llu)", GetName(),
               (unsigned long long)dirOff, (unsigned long long)dirLen, (unsigned long long)end);
         return kFALSE;
      }
      if (fStore->IsWritable()) fStore->Flush();
      if (!ReadKeys(dirOff, dirLen)) return kFALSE;
      fKeysEnd = size; // bytes after the end are left as they are
      // Closed, or records written after the last key directory (a writer
      // killed after a checkpoint): those are recovered too.
      if (!framed || (fKeys->GetEntries() > 0 && !FrameAt(end))) return kTRUE;
      if (fKeys->GetEntries() == 0 && !FrameAt(end)) {
         Recover(); // as ROOT: a directory without keys is recovered silently
         return kTRUE;
      }
      Warning("Init", "file %s probably not closed, trying to recover", GetName());
   } else if (end == 0 && size == kHeaderSize) {
      Warning("Init", "file %s has no keys", GetName());
      return kTRUE;
   } else if (end > size) {
      Error("Init", "file %s is truncated at %llu bytes: should be %llu, trying to recover", GetName(),
            (unsigned long long)size, (unsigned long long)end);
   } else {
      Warning("Init", "file %s probably not closed, trying to recover", GetName());
   }
   fKeys->Delete();
   Int_t nrecov = Recover();
   if (nrecov == 0) {
      Warning("Init", "no keys recovered, file has been made a Zombie");
      return kFALSE;
   }
   Warning("Init", "successfully recovered %d keys", nrecov);
   return kTRUE;
}

/// True when a frame header starts at off.
Bool_t TFile::FrameAt(unsigned long long off)
{
   std::vector<unsigned char> scratch;
   const unsigned char *p = fStore->Fetch(off, kFrameHeaderSize, scratch);
   return p && p[0] == 'R' && p[1] == 'L' && p[3] == 0;
}

/// Rebuilds the keys from the frames of the file, as ROOT's TFile::Recover
/// scans the records: every object frame of a known class becomes a key
/// (a later one of the same name replaces an earlier one); the scan stops at
/// the first frame that is cut short or unreadable. Trees come back as
/// their last saved record, with the entries written before it; the
/// entries written after it are counted and reported. Returns the number
/// of keys recovered.
Int_t TFile::Recover()
{
   if (fRootFormat && fStore) return RecoverRoot();
   if (!fStore || fVersion < 2) return 0;
   const uint64_t size = fStore->Size();
   std::vector<unsigned char> scratch;
   uint64_t at = kHeaderSize, entries = 0;
   Int_t nrecov = 0;
   while (size - at >= kFrameHeaderSize) {
      const unsigned char *h = fStore->Fetch(at, kFrameHeaderSize, scratch);
      if (!h || h[0] != 'R' || h[1] != 'L' || h[3] != 0) break;
      const char kind = (char)h[2];
      RBuffer hr(h + 4, 8);
      const uint64_t len = hr.U64(), payload = at + kFrameHeaderSize;
      if (len > size - payload) break; // cut short: the writer stopped here
      if (kind == kFrameEntry) {
         ++entries;
      } else if (kind == kFrameObject) {
         // The three strings lead the payload; read a little, or all if needed.
         uint64_t want = std::min<uint64_t>(len, 4096);
         for (int pass = 0; pass < 2; ++pass) {
            const unsigned char *p = fStore->Fetch(payload, want, scratch);
            RBuffer r(p, p ? want : 0);
            std::string name = r.String(), classname = r.String(), title = r.String();
            if (!r.Ok() && want < len) {
               want = len;
               continue;
            }
            const uint64_t lead = want - r.Left();
            const bool known = std::strcmp(classname.c_str(), "TTree") == 0 || HistClassDim(classname.c_str());
            if (r.Ok() && !name.empty() && known) {
               AddKey(new TKey(name.c_str(), title.c_str(), classname.c_str(), (Long64_t)(payload + lead),
                               (Long64_t)(len - lead), this));
               Info("Recover", "%s, recovered key %s:%s at address %llu", GetName(), classname.c_str(), name.c_str(),
                    (unsigned long long)at);
               ++nrecov;
            }
            break;
         }
      } else if (kind != kFrameIndex && kind != kFrameKeys) {
         break;
      }
      at = payload + len;
   }
   // Entries that no recovered tree indexes were filled after its last save.
   uint64_t indexed = 0;
   for (Int_t i = 0; i < fKeys->GetEntries(); ++i) {
      TKey *k = static_cast<TKey *>(fKeys->At(i));
      if (std::strcmp(k->GetClassName(), "TTree") == 0 && GetTreeRecordCodec())
         indexed += GetTreeRecordCodec()->fPeekEntries(this, k);
   }
   if (entries > indexed)
      Warning("Recover", "%llu tree entries in file %s were written after the last checkpoint and are lost",
              (unsigned long long)(entries - indexed), GetName());
   if (nrecov) {
      SetBit(kRecovered);
      if (fStore->IsWritable()) {
         // New records go after the last whole frame; the directory is
         // rewritten when the file is written or closed.
         fStore->Truncate(at);
         fDirty = kTRUE;
      }
   }
   return nrecov;
}

/// Reads the key directory; every key must name a record before the directory.
Bool_t TFile::ReadKeys(unsigned long long offset, unsigned long long length)
{
   std::vector<unsigned char> scratch;
   const unsigned char *p = fStore->Fetch(offset, length, scratch);
   RBuffer r(p, p ? length : 0);
   uint32_t n = r.U32();
   bool ok = p && r.Fits(n, kMinKeySize);
   uint32_t i = 0;
   for (; ok && i < n; ++i) {
      std::string name = r.String(), classname = r.String(), title = r.String();
      uint64_t seek = r.U64(), nbytes = r.U64();
      ok = r.Ok() && !name.empty() && !classname.empty() && seek >= kHeaderSize && seek <= offset &&
           nbytes <= offset - seek;
      if (!ok) break;
      AddKey(new TKey(name.c_str(), title.c_str(), classname.c_str(), (Long64_t)seek, (Long64_t)nbytes, this));
   }
   if (!ok || r.Left() != 0) {
      Error("ReadKeys", "file %s has a corrupted key directory (at key %u of %u)", GetName(), i, n);
      fKeys->Delete();
      return kFALSE;
   }
   return kTRUE;
}

/// Adds a key; a key of the same name is replaced (the newest write wins).
void TFile::AddKey(TKey *key)
{
   if (TKey *old = static_cast<TKey *>(fKeys->FindObject(key->GetName()))) {
      fKeys->Remove(old);
      delete old;
   }
   fKeys->Add(key);
}

/// Appends the key directory and points the header at it: a checkpoint.
Bool_t TFile::WriteKeys()
{
   WBuffer b;
   b.U32((uint32_t)fKeys->GetEntries());
   for (Int_t i = 0; i < fKeys->GetEntries(); ++i) {
      TKey *k = static_cast<TKey *>(fKeys->At(i));
      b.Str(k->GetName());
      b.Str(k->GetClassName());
      b.Str(k->GetTitle());
      b.U64((uint64_t)k->GetSeekKey());
      b.U64((uint64_t)k->fNbytes);
   }
   uint64_t off = fVersion >= 2 ? fStore->AppendFrame(kFrameKeys, b.fData.data(), b.Size())
                                : fStore->Append(b.fData.data(), b.Size());
   WBuffer h;
   h.Bytes(kMagic, sizeof(kMagic));
   h.U32(fVersion);
   h.U32((uint32_t)kHeaderSize);
   h.U64(off + b.Size());
   h.U64(off);
   h.U64(b.Size());
   // The directory is written out before the header points at it, so a
   // writer killed in between leaves the previous checkpoint intact.
   bool ok = fStore->Flush() && fStore->WriteAt(0, h.fData.data(), h.Size()) && !fStore->Failed();
   if (!ok) {
      Error("Close", "error writing file %s: %s", GetName(), fStore->GetError().c_str());
      SetBit(kWriteError);
   }
   fDirty = kFALSE;
   fKeysEnd = fStore->Size();
   return ok;
}

/// Writes the key directory of a file open for writing, deletes the objects
/// the file holds and releases the file.
void TFile::Close(Option_t *)
{
   if (!fStore) return;
   if (fRootFormat && fWritable && fStore->IsOpen() && fDirty) SaveRoot();
   // Also when entries were filled after the last checkpoint: a closed file
   // ends with its directory, so it opens without recovery.
   if (!fRootFormat && fWritable && fStore->IsOpen() && (fDirty || fStore->Size() != fKeysEnd)) WriteKeys();
   TDirectory::Clear();
   fKeys->Delete();
   ForgetStreamerInfo();
   fStore->Close();
   fStore.reset();
   fWritable = kFALSE;
   if (ROOT::Internal::RootIsAlive()) {
      gROOT->GetListOfFiles()->Remove(this);
      if (gDirectory == this) gROOT->cd();
   }
   if (CurrentFile() == this) CurrentFile() = 0;
}

/// True between a successful open and Close.
Bool_t TFile::IsOpen() const
{
   return fStore && fStore->IsOpen();
}

/// Makes the file the current directory and the current file.
Bool_t TFile::cd(const char *path)
{
   Bool_t ok = TDirectory::cd(path);
   if (ok) CurrentFile() = this;
   return ok;
}

/// Bytes in the file (so far, when writing).
Long64_t TFile::GetSize() const
{
   return fStore ? (Long64_t)fStore->Size() : 0;
}

/// An object in memory, else one read from the file; null when absent.
TObject *TFile::Get(const char *namecycle)
{
   if (!namecycle || !*namecycle) return 0;
   if (fRootFormat) return TDirectoryFile::Get(namecycle);
   if (TObject *obj = TDirectory::Get(namecycle)) return obj;
   TKey *key = FindKey(namecycle);
   return key ? ReadKeyObject(key) : 0;
}

/// Decodes the record of a key into a new object owned by this file.
TObject *TFile::ReadKeyObject(TKey *key)
{
   if (!IsOpen()) return 0;
   std::vector<unsigned char> scratch;
   const unsigned char *p = fStore->Fetch((uint64_t)key->GetSeekKey(), (uint64_t)key->fNbytes, scratch);
   const char *cls = key->GetClassName();
   bool known = std::strcmp(cls, "TTree") == 0 || HistClassDim(cls);
   if (!known) {
      key->Error("ReadObj", "Unknown class %s", cls);
      return 0;
   }
   const uint64_t end = (uint64_t)key->GetSeekKey() + (uint64_t)key->fNbytes;
   TObject *obj = 0;
   if (p && std::strcmp(cls, "TTree") == 0) {
      const TreeRecordCodec *trees = GetTreeRecordCodec();
      if (!trees) {
         key->Error("ReadObj", "Unknown class %s", cls);
         return 0;
      }
      obj = trees->fDecode(this, p, (uint64_t)key->fNbytes);
   } else if (p) {
      HistView v;
      TH1 *h = ParseHist(p, (uint64_t)key->fNbytes, v) ? NewHist(cls) : 0;
      if (h && !ApplyHist(v, h)) {
         delete h;
         h = 0;
      }
      obj = h;
   }
   if (p && !fStore->Intact(end)) {
      // The file changed under its mapping: read again, with positioned reads.
      delete obj;
      return ReadKeyObject(key);
   }
   if (TH1 *h = dynamic_cast<TH1 *>(obj))
      if (TH1::AddDirectoryStatus()) h->SetDirectory(this);
   if (!obj) key->Error("ReadObj", "object %s of class %s in file %s is corrupted", key->GetName(), cls, GetName());
   return obj;
}

/// Appends a record and its key; returns the bytes written.
Int_t TFile::WriteRecord(const char *name, const char *classname, const char *title, const WBuffer &b)
{
   uint64_t off;
   if (fVersion >= 2) {
      // The frame names the object, so that recovery can find it without the directory.
      WBuffer lead;
      lead.Str(name);
      lead.Str(classname);
      lead.Str(title ? title : "");
      unsigned char h[kFrameHeaderSize] = {'R', 'L', (unsigned char)kFrameObject, 0};
      uint64_t len = ToLittle<uint64_t>(lead.Size() + b.Size());
      std::memcpy(h + 4, &len, 8);
      fStore->Append(h, sizeof(h));
      fStore->Append(lead.fData.data(), lead.Size());
      off = fStore->Append(b.fData.data(), b.Size());
   } else {
      off = fStore->Append(b.fData.data(), b.Size());
   }
   fStore->Flush(); // as ROOT's TKey::WriteFile: the record reaches the file now
   if (fStore->Failed()) {
      SetBit(kWriteError);
      Error("WriteTObject", "error writing %s to file %s: %s", name, GetName(), fStore->GetError().c_str());
      return 0;
   }
   AddKey(new TKey(name, title, classname, (Long64_t)off, (Long64_t)b.Size(), this));
   fDirty = kTRUE;
   return (Int_t)b.Size();
}

/// Writes one histogram or tree under name (default: its own name).
Int_t TFile::WriteTObject(const TObject *obj, const char *name, Option_t *option, Int_t)
{
   if (fRootFormat) return WriteTObjectInto(this, obj, name, option);
   if (!IsWritable()) {
      Error("WriteTObject", "Directory %s is not writable", GetName());
      return 0;
   }
   if (!obj) {
      Error("WriteTObject", "no object to write into %s", GetName());
      return 0;
   }
   const char *keyname = name && *name ? name : obj->GetName();
   if (!keyname || !*keyname) {
      Error("WriteTObject", "cannot write an object of class %s without a name", obj->ClassName());
      return 0;
   }
   WBuffer b;
   if (obj->InheritsFrom("TTree") && GetTreeRecordCodec()) {
      if (!GetTreeRecordCodec()->fEncode(obj, this, b)) return 0;
   } else if (const char *why = WhyNotStorable(dynamic_cast<const TH1 *>(obj))) {
      Error("WriteTObject", "object %s of class %s cannot be stored: %s", keyname, obj->ClassName(), why);
      return 0;
   } else {
      EncodeHist(static_cast<const TH1 *>(obj), b);
   }
   return WriteRecord(keyname, obj->ClassName(), obj->GetTitle(), b);
}

/// Writes every histogram and tree the file holds in memory, then the key
/// directory and the header: a file killed after this opens as it is now.
Int_t TFile::Write(const char *, Int_t opt, Int_t)
{
   if (!IsWritable()) {
      Error("Write", "file %s not opened in write mode", GetName());
      return 0;
   }
   if (fRootFormat) {
      Int_t n = WriteDirectoryObjects(this, (opt & kOverwrite) ? "overwrite" : "");
      SaveRoot();
      return n;
   }
   Int_t n = 0;
   for (Int_t i = 0; i < fList->GetEntries(); ++i) {
      TObject *obj = fList->At(i);
      if ((obj->InheritsFrom("TTree") && GetTreeRecordCodec()) || HistClassDim(obj->ClassName()))
         n += WriteTObject(obj);
      else
         Warning("Write", "object %s of class %s cannot be stored; skipped", obj->GetName(), obj->ClassName());
   }
   WriteKeys(); // as ROOT's TFile::Write: directory and header, a consistent file
   return n;
}

/// As the non-const Write, which ROOT also offers on a const file.
Int_t TFile::Write(const char *name, Int_t opt, Int_t bufsize) const
{
   return const_cast<TFile *>(this)->Write(name, opt, bufsize);
}
