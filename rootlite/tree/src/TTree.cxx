// TTree: entries of histogram branches, streamed into a file as they are
// filled and read back one at a time through a chunked entry index.
#include "TTree.h"

#include "RlBuffer.h"
#include "RlFileStore.h"
#include "RlFormat.h"
#include "RlHistCodec.h"
#include "RlTreeRecord.h"
#include "TDirectory.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TKey.h"
#include "TObjArray.h"
#include "TROOT.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace rootlite::io;

namespace rootlite {
namespace io {

// Where a tree's entries live and how they are found.
struct TreeData {
   StorePtr fStore;                   // the file holding the entries; null in memory
   std::string fFileName;
   std::vector<unsigned char> fMem;   // entry bytes of a tree in memory
   std::vector<uint64_t> fChunks;     // offsets of full index blocks in the file
   std::vector<IndexEntry> fTail;     // index of the entries after the last block
   std::vector<std::vector<IndexEntry>> fBlocks; // index blocks kept, by number (empty: not kept)
   std::vector<char> fTouched;        // blocks an entry was found in through its index entry alone
   size_t fKept = 0;                  // blocks in fBlocks
   Long64_t fLocated = -2;            // the entry located last
   Long64_t fFetched = -2;            // the entry fetched last
   uint64_t fAheadTo = 0;             // end of the bytes asked into the cache
   Long64_t fEntries = 0;
   std::vector<unsigned char> fScratch;
   WBuffer fFill;
   std::vector<HistView> fViews;
   std::vector<char> fUse;            // branches read by the current GetEntry
   std::vector<HistTarget> fTargets;  // the bound histogram of each branch

   bool InMemory() const { return !fStore; }
   bool CanFill() const { return InMemory() || (fStore->IsOpen() && fStore->IsWritable()); }
   const char *FileName() const { return fFileName.c_str(); }

   /// At most this many index blocks (16 MiB) are kept; beyond, all are dropped.
   static const size_t kMaxKept = 256;

   /// Forgets the index blocks read so far.
   void DropBlocks()
   {
      fBlocks.clear();
      fTouched.clear();
      fKept = 0;
      fLocated = -2;
   }

   /// Finds entry e through the index; false when its index block is
   /// unreadable. A block is read whole and kept when reading in order or
   /// on the second read within it (a picker over neighbouring pixels,
   /// random reads): later entries in it are found without reading the
   /// file. A first lone read takes just its index entry.
   bool Locate(Long64_t e, IndexEntry &ie)
   {
      const uint64_t chunk = (uint64_t)e / kIndexChunk;
      if (InMemory() || chunk >= fChunks.size()) {
         ie = fTail[(uint64_t)e - fChunks.size() * kIndexChunk];
         return true;
      }
      const uint64_t at = (uint64_t)e % kIndexChunk;
      const bool inOrder = e == fLocated + 1;
      fLocated = e;
      if (fBlocks.size() != fChunks.size()) {
         fBlocks.resize(fChunks.size());
         fTouched.resize(fChunks.size());
      }
      std::vector<IndexEntry> &block = fBlocks[chunk];
      if (!block.empty()) {
         ie = block[at];
         return true;
      }
      if (inOrder || fTouched[chunk]) {
         if (fKept >= kMaxKept) {
            for (std::vector<IndexEntry> &b : fBlocks) std::vector<IndexEntry>().swap(b);
            fKept = 0;
         }
         fScratch.resize((size_t)kIndexChunk * kIndexEntrySize);
         if (!fStore->Read(fChunks[chunk], fScratch.size(), fScratch.data())) return false;
         block.resize(kIndexChunk);
         RBuffer r(fScratch.data(), fScratch.size());
         for (IndexEntry &b : block) {
            b.fOffset = r.U64();
            b.fLength = r.U64();
         }
         ++fKept;
         ie = block[at];
         return true;
      }
      fTouched[chunk] = 1;
      unsigned char raw[kIndexEntrySize];
      if (!fStore->Read(fChunks[chunk] + at * kIndexEntrySize, kIndexEntrySize, raw,
                        fChunks[chunk] + (uint64_t)kIndexChunk * kIndexEntrySize))
         return false;
      RBuffer r(raw, kIndexEntrySize);
      ie.fOffset = r.U64();
      ie.fLength = r.U64();
      return true;
   }

   /// The bytes of one entry, or null when they lie outside the file.
   /// From a mapping, the whole entry (and the byte after it) is asked into
   /// the cache at once, so its lines load together, not one by one.
   const unsigned char *Fetch(Long64_t e, const IndexEntry &ie)
   {
      if (InMemory()) {
         if (ie.fOffset > fMem.size() || ie.fLength > fMem.size() - ie.fOffset) return 0;
         return fMem.data() + ie.fOffset;
      }
      if (ie.fLength > 0xffffffffull) return 0;
      const bool inOrder = e == fFetched + 1;
      fFetched = e;
      if (fStore->IsMapped()) {
         // Reading in order, the next entry's bytes too (about as many
         // again), and each line only once.
         uint64_t from = ie.fOffset, to = ie.fOffset + ie.fLength + 1;
         if (inOrder) {
            to += ie.fLength;
            if (fAheadTo > from && fAheadTo <= to) from = fAheadTo;
         }
         fStore->Prefetch(from, to - from);
         fAheadTo = to;
      }
      return fStore->Fetch(ie.fOffset, ie.fLength, fScratch);
   }

   /// True when the bytes of an entry fetched from a file mapping are still
   /// the file's; when not, the mapping is gone and the entry is read again.
   bool Intact(const IndexEntry &ie) { return InMemory() || fStore->Intact(ie.fOffset + ie.fLength); }

   /// Stores the bytes of a new entry and indexes them.
   bool Add(const unsigned char *p, size_t n)
   {
      IndexEntry ie{0, n};
      if (InMemory()) {
         ie.fOffset = fMem.size();
         fMem.insert(fMem.end(), p, p + n);
      } else {
         ie.fOffset = fStore->AppendFrame(kFrameEntry, p, n);
         if (fStore->Failed()) return false;
      }
      fTail.push_back(ie);
      ++fEntries;
      if (!InMemory() && fTail.size() == kIndexChunk) {
         fChunks.push_back(WriteChunk(*fStore, fTail));
         fTail.clear();
      }
      return !fStore || !fStore->Failed();
   }

   /// Appends one full index block; returns where it starts.
   static uint64_t WriteChunk(FileStore &store, const std::vector<IndexEntry> &index)
   {
      WBuffer b;
      b.fData.reserve(index.size() * kIndexEntrySize);
      for (const IndexEntry &ie : index) {
         b.U64(ie.fOffset);
         b.U64(ie.fLength);
      }
      return store.AppendFrame(kFrameIndex, b.fData.data(), b.Size());
   }
};

} // namespace io
} // namespace rootlite

namespace {

/// Trees detach from a directory that is cleared or takes a same-named tree.
void TreeAutoAdd(TObject *obj, TDirectory *dir)
{
   if (TTree *t = dynamic_cast<TTree *>(obj)) t->SetDirectory(dir);
}

const bool gTreeAutoAddRegistered = (TDirectory::RegisterAutoAdd("TTree", &TreeAutoAdd), true);

/// A readable name for a C++ type, for error lines.
std::string TypeName(const std::type_info &type)
{
   int status = 0;
   char *name = abi::__cxa_demangle(type.name(), 0, 0, &status);
   std::string s = (status == 0 && name) ? name : type.name();
   std::free(name);
   return s;
}

/// Writes the tree record's index: full blocks, then the tail inline.
void EncodeIndex(WBuffer &b, Long64_t entries, const std::vector<uint64_t> &chunks, const std::vector<IndexEntry> &tail)
{
   b.U64((uint64_t)entries);
   b.U32(kIndexChunk);
   b.U64(chunks.size());
   for (uint64_t c : chunks) b.U64(c);
   b.U64(tail.size());
   for (const IndexEntry &ie : tail) {
      b.U64(ie.fOffset);
      b.U64(ie.fLength);
   }
}

} // namespace

/// An unnamed tree in no directory (the reader fills it in).
TTree::TTree() : fBranches(new TObjArray), fData(new TreeData)
{
   fBranches->SetOwner(kTRUE);
}

/// A new empty tree, attached to the current directory.
TTree::TTree(const char *name, const char *title, Int_t) : TNamed(name, title), fBranches(new TObjArray), fData(new TreeData)
{
   fBranches->SetOwner(kTRUE);
   (void)gTreeAutoAddRegistered;
   SetDirectory(gDirectory);
}

/// Leaves the directory; the entries stay in the file.
TTree::~TTree()
{
   if (fDirectory) fDirectory->Remove(this);
   fDirectory = 0;
   delete fBranches;
   delete fData;
}

/// A tree without entries takes its storage from its directory's file.
void TTree::UseDirectoryStorage()
{
   if (fData->fEntries != 0) return;
   TFile *file = GetCurrentFile();
   if (file && file->IsWritable()) {
      fData->fStore = file->fStore;
      fData->fFileName = file->GetName();
   } else {
      fData->fStore.reset();
      fData->fFileName.clear();
      fData->fMem.clear();
      fData->fTail.clear();
      fData->fChunks.clear();
      fData->DropBlocks();
   }
}

/// Moves the tree to another directory (null: none).
void TTree::SetDirectory(TDirectory *dir)
{
   if (fDirectory == dir) return;
   if (fDirectory) fDirectory->Remove(this);
   fDirectory = dir;
   if (fDirectory) fDirectory->Append(this);
   UseDirectoryStorage();
}

/// The file of the tree's directory, or null.
TFile *TTree::GetCurrentFile() const
{
   return fDirectory ? fDirectory->GetFile() : 0;
}

/// Number of entries filled or read from the file.
Long64_t TTree::GetEntries() const
{
   return fData->fEntries;
}

/// The branch of that name, or null.
TBranch *TTree::GetBranch(const char *name)
{
   if (!name) return 0;
   return static_cast<TBranch *>(fBranches->FindObject(name));
}

/// Adds a branch whose objects are read through addr.
TBranch *TTree::BranchObject(const char *name, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                             const char *classname)
{
   if (!name || !*name || !addr || !classname) {
      Error("Branch", "a branch needs a name and the address of an object pointer");
      return 0;
   }
   if (!HistClassDim(classname)) {
      Error("Branch", "cannot make branch %s: objects of class %s cannot be stored", name, classname);
      return 0;
   }
   if (GetBranch(name)) {
      Error("Branch", "tree %s already has a branch named %s", GetName(), name);
      return 0;
   }
   if (fData->fEntries != 0) {
      Error("Branch", "cannot add branch %s to tree %s, which already has entries", name, GetName());
      return 0;
   }
   TBranch *b = new TBranch(this, name, classname);
   b->Bind(addr, get, set);
   fBranches->Add(b);
   return b;
}

/// Binds a branch to a user address after checking the object class.
Int_t TTree::BindBranch(const char *bname, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                        Bool_t (*accepts)(const TObject *), const std::type_info &type, TBranch **ptr)
{
   TBranch *b = GetBranch(bname);
   if (ptr) *ptr = b;
   if (!b) {
      Error("SetBranchAddress", "unknown branch -> %s", bname ? bname : "");
      return kMissingBranch;
   }
   if (get && !addr) {
      b->ResetAddress();
      return kMatch;
   }
   bool ok = false;
   if (get && accepts) {
      std::unique_ptr<TH1> sample(NewHist(b->GetClassName()));
      ok = sample && accepts(sample.get());
   }
   if (!ok) {
      Error("SetBranchAddress", "The pointer type given (%s) does not correspond to the class needed (%s) by the branch: %s",
            TypeName(type).c_str(), b->GetClassName(), bname);
      return get ? kClassMismatch : kMismatch;
   }
   b->Bind(addr, get, set);
   return kMatch;
}

/// The address is taken as a pointer to a pointer of the branch's class.
Int_t TTree::SetBranchAddress(const char *bname, void *add, TBranch **ptr)
{
   TBranch *b = GetBranch(bname);
   if (ptr) *ptr = b;
   if (!b) {
      Error("SetBranchAddress", "unknown branch -> %s", bname ? bname : "");
      return kMissingBranch;
   }
   if (!add) {
      b->ResetAddress();
   } else if (HistClassDim(b->GetClassName()) == 2) {
      b->Bind(add, &PointerAddress<TH2D>::Get, &PointerAddress<TH2D>::Set);
   } else {
      b->Bind(add, &PointerAddress<TH1D>::Get, &PointerAddress<TH1D>::Set);
   }
   return kVoidPtr;
}

/// Enables or disables reading of branches by name ("*" for all).
void TTree::SetBranchStatus(const char *bname, Bool_t status, UInt_t *found)
{
   UInt_t n = 0;
   bool all = bname && std::strcmp(bname, "*") == 0;
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *b = static_cast<TBranch *>(fBranches->At(i));
      if (b && (all || (bname && std::strcmp(b->GetName(), bname) == 0))) {
         b->SetStatus(status);
         ++n;
      }
   }
   if (found) *found = n;
   if (!n) Error("SetBranchStatus", "unknown branch -> %s", bname ? bname : "");
}

/// Unbinds every branch.
void TTree::ResetBranchAddresses()
{
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i)
      if (TBranch *b = static_cast<TBranch *>(fBranches->At(i))) b->ResetAddress();
}

/// Stores the objects of every branch as a new entry; returns its size.
Int_t TTree::Fill()
{
   if (!fData->CanFill()) {
      Error("Fill", "tree %s cannot be filled: file %s is not open for writing", GetName(), fData->FileName());
      return -1;
   }
   WBuffer &b = fData->fFill;
   b.fData.clear();
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *br = static_cast<TBranch *>(fBranches->UncheckedAt(i));
      const TH1 *h = dynamic_cast<const TH1 *>(br->GetObject());
      size_t at = b.Size();
      b.U32(0);
      if (!h || std::strcmp(h->ClassName(), br->GetClassName()) != 0) {
         Error("Fill", "branch %s of tree %s holds no object of class %s", br->GetName(), GetName(), br->GetClassName());
         return -1;
      }
      if (const char *why = WhyNotStorable(h)) {
         Error("Fill", "branch %s of tree %s cannot store %s: %s", br->GetName(), GetName(), h->GetName(), why);
         return -1;
      }
      EncodeHist(h, b);
      b.Patch32(at, (uint32_t)(b.Size() - at - 4));
   }
   if (!fData->Add(b.fData.data(), b.Size())) {
      Error("Fill", "cannot write entry %lld of tree %s to file %s: %s", fData->fEntries, GetName(), fData->FileName(),
            fData->fStore->GetError().c_str());
      return -1;
   }
   fTotBytes += (Long64_t)b.Size();
   // As ROOT's TTree::Fill: an automatic AutoSave every fAutoSave entries
   // (> 0) or -fAutoSave bytes (< 0), so a killed writer loses little.
   if (fAutoSave != 0 && !fData->InMemory() &&
       ((fAutoSave > 0 && fData->fEntries % fAutoSave == 0) || (fAutoSave < 0 && fTotBytes - fSavedBytes >= -fAutoSave)))
      AutoSave();
   return (Int_t)b.Size();
}

/// Reads entry into every bound, enabled branch; bytes read, 0 outside, -1 on error.
Int_t TTree::GetEntry(Long64_t entry, Int_t)
{
   return ReadEntry(entry, 0);
}

/// Reads one entry into the bound objects (or into branch only); every
/// branch record is checked before any object changes.
Int_t TTree::ReadEntry(Long64_t entry, TBranch *only)
{
   if (entry < 0 || entry >= fData->fEntries) return 0;
   if (!fData->InMemory() && !fData->fStore->IsOpen()) {
      Error("GetEntry", "tree %s cannot be read: file %s is closed", GetName(), fData->FileName());
      return -1;
   }
   Int_t nb = fBranches->GetEntriesFast();
   if ((Int_t)fData->fViews.size() != nb) {
      fData->fViews.resize(nb);
      fData->fUse.resize(nb);
      fData->fTargets.resize(nb);
   }
   std::vector<char> &use = fData->fUse;
   // Bytes from a file mapping are confirmed after they are parsed (before
   // any object changes) and after they are copied: when the file changed
   // under the mapping, the mapping is dropped and the entry read again.
   for (;;) {
      IndexEntry ie{0, 0};
      const unsigned char *p = fData->Locate(entry, ie) ? fData->Fetch(entry, ie) : 0;
      bool ok = p != 0;
      RBuffer r(p, ok ? ie.fLength : 0);
      for (Int_t i = 0; ok && i < nb; ++i) {
         uint32_t len = r.U32();
         const unsigned char *q = r.Take(len);
         TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
         use[i] = only ? b == only : b->IsBound() && b->GetStatus();
         ok = r.Ok() && (!use[i] || ParseHist(q, len, fData->fViews[i]));
      }
      if (p && !fData->Intact(ie)) continue;
      if (!p && !fData->InMemory() && !fData->fStore->GetReadError().empty()) {
         // The file has become shorter than its index says (changed under us).
         ::Error("TFile::ReadBuffer", "error reading all requested bytes from file %s, %s", fData->FileName(),
                 fData->fStore->GetReadError().c_str());
         return -1;
      }
      if (!ok || r.Left() != 0) {
         Error("GetEntry", "entry %lld of tree %s in file %s is corrupted", entry, GetName(), fData->FileName());
         return -1;
      }
      for (Int_t i = 0; i < nb; ++i) {
         if (!use[i]) continue;
         TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
         TObject *obj = b->GetObject();
         if (!obj) {
            TH1 *h = NewHist(b->GetClassName());
            if (!b->SetObject(h)) delete h;
            obj = b->GetObject();
         }
         HistTarget &target = fData->fTargets[i];
         if (!target.Resolve(obj) || !target.Apply(fData->fViews[i])) {
            Error("GetEntry", "cannot read branch %s into an object of class %s", b->GetName(),
                  obj ? obj->ClassName() : "none");
            return -1;
         }
      }
      if (!fData->Intact(ie)) continue; // cut while being copied
      fReadEntry = entry;
      return (Int_t)ie.fLength;
   }
}

/// Writes the tree's record (its entry index so far) into its file: a
/// checkpoint up to which a killed writer's file can be recovered
/// ("SaveSelf": one it opens at without recovery). Returns the bytes
/// written, 0 when the tree is not in a writable file.
Long64_t TTree::AutoSave(Option_t *option)
{
   TFile *file = GetCurrentFile();
   if (!file || !file->IsWritable() || fData->fStore != file->fStore) return 0;
   fSavedBytes = fTotBytes;
   Long64_t n = file->WriteTObject(this);
   // "SaveSelf", as ROOT: the key directory and the header too.
   TString opt = option ? option : "";
   opt.ToLower();
   if (n && opt.Contains("saveself")) file->WriteKeys();
   return n;
}

/// Sets how often Fill saves the tree by itself: every autos entries when
/// positive, every -autos bytes when negative, never when 0.
void TTree::SetAutoSave(Long64_t autos)
{
   fAutoSave = autos;
}

/// Writes the tree into its own file when that is writable, else into the
/// current directory.
Int_t TTree::Write(const char *name, Int_t option, Int_t bufsize) const
{
   TFile *file = GetCurrentFile();
   TDirectory *dir = file && file->IsWritable() ? file : static_cast<TDirectory *>(gDirectory);
   if (!dir) return 0;
   return dir->WriteTObject(this, name, (option & kOverwrite) ? "overwrite" : "", bufsize);
}

/// As the const Write.
Int_t TTree::Write(const char *name, Int_t option, Int_t bufsize)
{
   return static_cast<const TTree *>(this)->Write(name, option, bufsize);
}

/// The tree record for file: name, title, branches and the entry index.
/// Entries kept elsewhere (memory, another file) are copied into file first.
Bool_t TTree::EncodeRecord(TFile *file, WBuffer &b)
{
   b.U16(kTreeVersion);
   b.Str(GetName());
   b.Str(GetTitle());
   b.U32((uint32_t)fBranches->GetEntriesFast());
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *br = static_cast<TBranch *>(fBranches->At(i));
      b.Str(br->GetName());
      b.Str(br->GetClassName());
   }
   if (fData->fStore == file->fStore) {
      EncodeIndex(b, fData->fEntries, fData->fChunks, fData->fTail);
      return kTRUE;
   }
   FileStore &out = *file->fStore;
   std::vector<uint64_t> chunks;
   std::vector<IndexEntry> tail;
   for (Long64_t e = 0; e < fData->fEntries; ++e) {
      IndexEntry ie;
      const unsigned char *p = fData->Locate(e, ie) ? fData->Fetch(e, ie) : 0;
      if (!p) {
         Error("Write", "entry %lld of tree %s cannot be read for copying", e, GetName());
         return kFALSE;
      }
      std::vector<unsigned char> copy(p, p + ie.fLength); // p may point into the output buffer
      if (!fData->Intact(ie)) {
         --e; // the file changed under its mapping: read it again
         continue;
      }
      tail.push_back(IndexEntry{out.AppendFrame(kFrameEntry, copy.data(), copy.size()), ie.fLength});
      if (tail.size() == kIndexChunk) {
         chunks.push_back(TreeData::WriteChunk(out, tail));
         tail.clear();
      }
   }
   EncodeIndex(b, fData->fEntries, chunks, tail);
   if (out.Failed()) Error("Write", "error writing tree %s into file %s: %s", GetName(), file->GetName(), out.GetError().c_str());
   return !out.Failed();
}

/// The entry count a stored tree record gives, 0 when it cannot be read.
unsigned long long TTree::PeekEntries(TFile *file, TKey *key)
{
   std::vector<unsigned char> scratch;
   uint64_t n = std::min<uint64_t>((uint64_t)key->fNbytes, 1 << 16);
   const unsigned char *p = file->fStore->Fetch((uint64_t)key->GetSeekKey(), n, scratch);
   RBuffer r(p, p ? n : 0);
   if (r.U16() != kTreeVersion) return 0;
   r.String();
   r.String();
   uint32_t nb = r.U32();
   for (uint32_t i = 0; r.Ok() && i < nb; ++i) {
      r.String();
      r.String();
   }
   uint64_t entries = r.U64();
   return r.Ok() ? entries : 0;
}

/// A tree read from its record in file, or null when the record is malformed.
TTree *TTree::DecodeRecord(TFile *file, const unsigned char *p, unsigned long long n)
{
   RBuffer r(p, n);
   if (r.U16() != kTreeVersion) return 0;
   std::string name = r.String(), title = r.String();
   uint32_t nb = r.U32();
   if (!r.Fits(nb, 8)) return 0;
   std::unique_ptr<TTree> t(new TTree());
   t->SetName(name.c_str());
   t->SetTitle(title.c_str());
   for (uint32_t i = 0; i < nb; ++i) {
      std::string bname = r.String(), bclass = r.String();
      if (!r.Ok() || bname.empty() || !HistClassDim(bclass.c_str()) || t->GetBranch(bname.c_str())) return 0;
      t->fBranches->Add(new TBranch(t.get(), bname.c_str(), bclass.c_str()));
   }
   uint64_t entries = r.U64();
   uint32_t chunk = r.U32();
   uint64_t nchunks = r.U64();
   const uint64_t size = file->fStore->Size();
   if (!r.Ok() || chunk != kIndexChunk || entries > (uint64_t)INT64_MAX || nchunks != entries / chunk ||
       !r.Fits(nchunks, 8))
      return 0;
   TreeData &d = *t->fData;
   d.fChunks.resize(nchunks);
   for (uint64_t &c : d.fChunks) {
      c = r.U64();
      if (c < kHeaderSize || c > size || size - c < (uint64_t)chunk * kIndexEntrySize) return 0;
   }
   uint64_t ntail = r.U64();
   if (!r.Ok() || ntail != entries - nchunks * chunk || !r.Fits(ntail, kIndexEntrySize)) return 0;
   d.fTail.resize(ntail);
   for (IndexEntry &ie : d.fTail) {
      ie.fOffset = r.U64();
      ie.fLength = r.U64();
      if (ie.fOffset > size || ie.fLength > size - ie.fOffset) return 0;
   }
   if (!r.Ok() || r.Left() != 0) return 0;
   d.fEntries = (Long64_t)entries;
   d.fStore = file->fStore;
   d.fFileName = file->GetName();
   t->fDirectory = file;
   file->Append(t.get());
   return t.release();
}

/// Hands the file layer the functions that read, write and count tree records.
Bool_t TTree::RegisterRecordCodec()
{
   TreeRecordCodec codec;
   codec.fDecode = [](TFile *file, const unsigned char *p, unsigned long long n) -> TObject * {
      return DecodeRecord(file, p, n);
   };
   codec.fEncode = [](const TObject *tree, TFile *file, WBuffer &b) -> bool {
      TTree *t = const_cast<TTree *>(dynamic_cast<const TTree *>(tree));
      return t && t->EncodeRecord(file, b);
   };
   codec.fPeekEntries = &PeekEntries;
   SetTreeRecordCodec(codec);
   return kTRUE;
}

const Bool_t TTree::fgRecordCodec = TTree::RegisterRecordCodec();
