// TTree: branches, entries filled into baskets and read back from them,
// the tree record (TTree version 20) and its checkpoints.
#include "TTree.h"

#include "ObjectEntry.h"
#include "RlFileStore.h"
#include "TBasket.h"
#include "TBranchElement.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TDirectory.h"
#include "TDirectoryFile.h"
#include "TError.h"
#include "TFile.h"
#include "TKey.h"
#include "TLeaf.h"
#include "TList.h"
#include "TObjArray.h"
#include "TROOT.h"
#include "TreeLegacy.h"
#include "TreeStreaming.h"

#include <cxxabi.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace rootlite::tree;
using rootlite::io::TreeData;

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

} // namespace

/// An unnamed tree in no directory (the reader fills it in).
TTree::TTree() : fBranches(new TObjArray), fLeaves(new TObjArray), fData(new TreeData)
{
   fBranches->SetOwner(kTRUE);
}

/// A new empty tree, attached to the current directory.
TTree::TTree(const char *name, const char *title, Int_t)
   : TNamed(name, title), TAttLine(602, 1, 1), TAttFill(0, 1001), TAttMarker(1, 1, 1), fBranches(new TObjArray),
     fLeaves(new TObjArray), fData(new TreeData)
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
   delete fLeaves;
   delete fBranches;
   delete fData;
}

/// Whether a file holds rootlite's former format (its trees keep it).
Bool_t TTree::IsFormerFormat(TFile *file)
{
   return file && !file->IsRootFormat();
}

/// A tree without entries takes the storage its directory's file asks for:
/// the former format in a file of that format (and, for now, in memory),
/// baskets otherwise.
void TTree::UseDirectoryStorage()
{
   if (GetEntries() != 0) return;
   TFile *file = GetCurrentFile();
   fLegacy = !file || IsFormerFormat(file);
   if (!fLegacy) return;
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
   return fLegacy ? fData->fEntries : fEntries;
}

/// The branch of that name, or null.
TBranch *TTree::GetBranch(const char *name)
{
   if (!name) return 0;
   return static_cast<TBranch *>(fBranches->FindObject(name));
}

/// Adds an unsplit branch of the objects read through addr: a
/// TBranchElement with ROOT's layout for a class it cannot split.
TBranch *TTree::BranchObject(const char *name, void *addr, TBranch::GetObject_t get, TBranch::SetObject_t set,
                             const char *classname, Int_t bufsize)
{
   if (!name || !*name || !addr || !classname) {
      Error("Branch", "a branch needs a name and the address of an object pointer");
      return 0;
   }
   const std::string why = fLegacy ? (rootlite::io::HistClassDim(classname) ? "" : "x") : WhyObjectUnreadable(classname);
   if (!why.empty()) {
      Error("Branch", "cannot make branch %s: objects of class %s cannot be stored", name, classname);
      return 0;
   }
   if (GetBranch(name)) {
      Error("Branch", "tree %s already has a branch named %s", GetName(), name);
      return 0;
   }
   if (GetEntries() != 0) {
      Error("Branch", "cannot add branch %s to tree %s, which already has entries", name, GetName());
      return 0;
   }
   TBranchElement *b = new TBranchElement(this, name, classname, bufsize, -1);
   b->Bind(addr, get, set);
   fBranches->Add(b);
   for (Int_t i = 0; i < b->GetListOfLeaves()->GetEntriesFast(); ++i) fLeaves->Add(b->GetListOfLeaves()->At(i));
   return b;
}

/// Whether the branch can be read; one error line when not.
Bool_t TTree::CheckReadable(TBranch *b)
{
   if (fLegacy) return kTRUE;
   const std::string why = b->WhyUnreadable();
   if (why.empty()) return kTRUE;
   Error("SetBranchAddress", "branch %s of tree %s cannot be read: %s", b->GetName(), GetName(), why.c_str());
   return kFALSE;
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
      std::unique_ptr<TObject> sample(NewObjectOf(b->GetClassName()));
      ok = sample && accepts(sample.get());
   }
   if (!ok) {
      Error("SetBranchAddress", "The pointer type given (%s) does not correspond to the class needed (%s) by the branch: %s",
            TypeName(type).c_str(), b->GetClassName(), bname);
      return get ? kClassMismatch : kMismatch;
   }
   if (!CheckReadable(b)) return kInternalError;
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
      return kVoidPtr;
   }
   if (*b->GetClassName() == 0) {
      b->SetAddress(add); // numeric leaves: their values are copied there
      return kVoidPtr;
   }
   b->Bind(add, &rootlite::io::PointerAddress<TObject>::Get, &rootlite::io::PointerAddress<TObject>::Set);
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
   if (fLegacy) return LegacyFill();
   TFile *file = GetCurrentFile();
   if (file && !file->IsWritable()) {
      Error("Fill", "tree %s cannot be filled: file %s is not open for writing", GetName(), file->GetName());
      return -1;
   }
   const Int_t nbytes = FillBaskets();
   if (nbytes < 0) return -1;
   ++fEntries;
   // As ROOT's TTree::Fill: an automatic AutoSave every fAutoSave entries
   // (> 0) or -fAutoSave bytes (< 0), so a killed writer loses little.
   if (fAutoSave != 0 && file &&
       ((fAutoSave > 0 && fEntries % fAutoSave == 0) || (fAutoSave < 0 && fTotBytes - fSavedBytes >= -fAutoSave)))
      AutoSave();
   return nbytes;
}

/// Fills every branch; -1 (nothing filled) when an object cannot be stored.
Int_t TTree::FillBaskets()
{
   const Int_t nb = fBranches->GetEntriesFast();
   for (Int_t i = 0; i < nb; ++i) {
      TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
      if (!b->GetObject() || std::strcmp(b->GetObject()->ClassName(), b->GetClassName()) != 0) {
         Error("Fill", "branch %s of tree %s holds no object of class %s", b->GetName(), GetName(), b->GetClassName());
         return -1;
      }
   }
   Int_t nbytes = 0;
   for (Int_t i = 0; i < nb; ++i) {
      const Int_t n = static_cast<TBranch *>(fBranches->UncheckedAt(i))->Fill();
      if (n < 0) return -1;
      nbytes += n;
   }
   return nbytes;
}

/// Writes every branch's basket being filled into the file.
Int_t TTree::FlushBaskets(Bool_t) const
{
   if (fLegacy) return 0;
   Int_t nbytes = 0;
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      const Int_t n = static_cast<TBranch *>(fBranches->UncheckedAt(i))->FlushBaskets();
      if (n < 0) return -1;
      nbytes += n;
   }
   return nbytes;
}

/// Reads entry into every bound, enabled branch; bytes read, 0 outside, -1 on error.
Int_t TTree::GetEntry(Long64_t entry, Int_t)
{
   return ReadEntry(entry, 0);
}

/// Reads one entry (of every enabled branch, or of branch only).
Int_t TTree::ReadEntry(Long64_t entry, TBranch *only)
{
   return fLegacy ? LegacyReadEntry(entry, only) : ReadBasketEntry(entry, only);
}

/// Reads one entry from the baskets: every branch's bytes are parsed into
/// its staging first, so a corrupted entry leaves the user's objects as
/// they were; then the staged values go to the users' addresses. Bytes read
/// in place from the file's mapping are confirmed after they are parsed
/// (before any object changes) and after they are copied: when the file
/// changed under the mapping, the mapping is dropped and the entry is read
/// again, through positioned reads.
Int_t TTree::ReadBasketEntry(Long64_t entry, TBranch *only)
{
   if (entry < 0 || entry >= fEntries) return 0;
   for (;;) {
      Bool_t again = kFALSE;
      const Int_t nbytes = ReadBasketEntryOnce(entry, only, again);
      if (!again) return nbytes;
   }
}

/// ReadBasketEntry's one pass; again is set when bytes read in place were
/// no longer the file's once copied.
Int_t TTree::ReadBasketEntryOnce(Long64_t entry, TBranch *only, Bool_t &again)
{
   const Int_t nb = fBranches->GetEntriesFast();
   TFile *file = GetCurrentFile();
   Int_t nbytes = 0;
   Bool_t inPlace = kFALSE;
   for (Int_t i = 0; i < nb; ++i) {
      TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
      if (only ? b != only : !b->GetStatus()) continue;
      const Bool_t readable = b->Unreadable().empty();
      if (!readable && !only && !b->IsBound()) continue; // nothing can be bound to it: not read
      std::string why;
      Int_t len = 0;
      if (!readable || !ParseBranchEntry(b, entry, file, len, inPlace, why)) {
         if (!readable) why = b->Unreadable();
         if (why.empty()) return -1; // the file could not give the bytes: it has said so
         Error("GetEntry", "entry %lld of branch %s of tree %s%s%s cannot be read: %s", entry, b->GetName(),
               GetName(), file ? " in file " : "", file ? file->GetName() : "", why.c_str());
         return -1;
      }
      nbytes += len;
   }
   // A later branch's read may have found the file changed under bytes an
   // earlier one parsed in place: read again before any object changes.
   if (inPlace && !InPlaceIntact(only)) {
      again = kTRUE;
      return -1;
   }
   for (Int_t i = 0; i < nb; ++i) {
      TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
      if (only ? b != only : !b->GetStatus()) continue;
      if (!b->Unreadable().empty() && !only && !b->IsBound()) continue;
      if (!b->ApplyEntry()) {
         TObject *obj = b->GetObject();
         Error("GetEntry", "cannot read branch %s into an object of class %s", b->GetName(),
               obj ? obj->ClassName() : "none");
         return -1;
      }
   }
   if (inPlace && !InPlaceIntact(only)) {
      again = kTRUE; // cut while being copied
      return -1;
   }
   fReadEntry = entry;
   return nbytes;
}

/// Whether the baskets read in place for an entry (of every enabled branch,
/// or of branch only) still hold the file's bytes.
Bool_t TTree::InPlaceIntact(TBranch *only)
{
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *b = static_cast<TBranch *>(fBranches->UncheckedAt(i));
      if (only ? b != only : !b->GetStatus()) continue;
      if (b->fReading && !b->fReading->Intact()) return kFALSE;
   }
   return kTRUE;
}

/// Parses the entry's bytes of branch b into its staging; len is their
/// size. A basket read in place whose file changed under it is read again.
Bool_t TTree::ParseBranchEntry(TBranch *b, Long64_t entry, TFile *file, Int_t &len, Bool_t &inPlace, std::string &why)
{
   for (;;) {
      Int_t first = 0, begin = 0;
      TBasket *basket = b->LoadBasket(entry, first, why);
      if (!basket) return kFALSE;
      if (!basket->EntryRange(first, begin, len)) {
         why = "its basket lacks the entry";
         return kFALSE;
      }
      const Bool_t ok = b->ParseEntryBytes(basket->GetData(), basket->GetDataSize(), begin, begin + len, file);
      if (basket->IsInPlace() && !basket->Intact()) {
         b->fReadBasket = -1; // read again, now with positioned reads
         continue;
      }
      inPlace = inPlace || basket->IsInPlace();
      if (!ok) why = "its record is corrupted";
      return ok;
   }
}

/// Writes the tree record as a checkpoint: the baskets being filled go to
/// the file first, then the record as a new cycle; only when that is in
/// the file is the previous cycle deleted (its bytes a free segment for
/// later records, as in ROOT), so a failed write leaves the previous
/// checkpoint whole. "SaveSelf" also writes the directory and the header,
/// so the file opens without recovery. Returns the bytes written.
Long64_t TTree::AutoSave(Option_t *option)
{
   TFile *file = GetCurrentFile();
   if (fLegacy) return LegacyAutoSave(file, option);
   if (!file || !file->IsWritable()) return 0;
   if (FlushBaskets() < 0) return 0;
   fSavedBytes = fTotBytes;
   TDirectoryFile *dir = dynamic_cast<TDirectoryFile *>(fDirectory);
   TKey *old = dir ? dir->FindKey(GetName()) : 0;
   const Int_t n = fDirectory->WriteTObject(this);
   if (n > 0 && old && dir->GetListOfKeys()->Remove(old)) {
      file->FreeRoot(old->GetSeekKey(), old->GetNbytes());
      delete old;
   }
   TString opt = option ? option : "";
   opt.ToLower();
   if (n > 0 && opt.Contains("saveself")) file->SaveRoot();
   return n;
}

/// Sets how often Fill saves the tree by itself: every autos entries when
/// positive, every -autos bytes when negative, never when 0.
void TTree::SetAutoSave(Long64_t autos)
{
   fAutoSave = autos;
}

/// Writes the tree into its own file when that is writable, else into the
/// current directory; its baskets being filled go to the file first.
Int_t TTree::Write(const char *name, Int_t option, Int_t bufsize) const
{
   TFile *file = GetCurrentFile();
   TDirectory *dir = file && file->IsWritable() ? file : static_cast<TDirectory *>(gDirectory);
   if (!dir) return 0;
   if (!fLegacy && FlushBaskets() < 0) return 0;
   return dir->WriteTObject(this, name, (option & kOverwrite) ? "overwrite" : "", bufsize);
}

/// As the const Write.
Int_t TTree::Write(const char *name, Int_t option, Int_t bufsize)
{
   return static_cast<const TTree *>(this)->Write(name, option, bufsize);
}

/// Reads or writes the tree record.
void TTree::Streamer(TBuffer &b)
{
   if (b.IsReading())
      StreamRead(b);
   else
      StreamWrite(b);
}

/// Reads a tree record (TTree versions 19 and 20, ROOT 5.34 to 6.x); a
/// version rootlite does not know, or inconsistent branches, mark it bad.
void TTree::StreamRead(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   const Version_t v = b.ReadVersion(&start, &count);
   if (v < 19 || v > 20) {
      Error("Streamer", "TTree version %d is not supported", v);
      b.SetOverrun();
      return;
   }
   fLegacy = kFALSE;
   TNamed::Streamer(b);
   StreamAttLine(b, fLineColor, fLineStyle, fLineWidth);
   StreamAttFill(b, fFillColor, fFillStyle);
   StreamAttMarker(b, fMarkerColor, fMarkerStyle, fMarkerSize);
   Int_t nclusters = 0;
   b >> fEntries >> fTotBytes >> fZipBytes >> fSavedBytes >> fFlushedBytes >> fWeight >> fTimerInterval >>
      fScanField >> fUpdate >> fDefaultEntryOffsetLen >> nclusters >> fMaxEntries >> fMaxEntryLoop >>
      fMaxVirtualSize >> fAutoSave >> fAutoFlush >> fEstimate;
   if (!ReadCountedArray(b, fClusterRangeEnd, nclusters) || !ReadCountedArray(b, fClusterSize, nclusters)) {
      b.SetOverrun();
      return;
   }
   if (v >= 20) StreamIOFeatures(b, fIOBits);
   StreamObjArray(b, *fBranches);
   fLeaves->Clear();
   StreamObjArray(b, *fLeaves);
   // The rest (aliases, index, friends, user info, the reference branch)
   // is not used by rootlite; the byte count skips it.
   if (count) b.SetBufferOffset((Int_t)(start + 4 + count));
   if (fEntries < 0) b.SetOverrun();
   if (b.IsOverrun()) return;
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *br = dynamic_cast<TBranch *>(fBranches->UncheckedAt(i));
      if (!br) continue;
      br->SetTree(this);
      if (br->GetEntries() != fEntries) {
         Error("Streamer", "branch %s of tree %s has %lld entries, the tree %lld", br->GetName(), GetName(),
               br->GetEntries(), fEntries);
         b.SetOverrun();
         return;
      }
   }
   if (TFile *file = dynamic_cast<TFile *>(b.GetParent())) LimitToBaskets(file);
}

/// The tree's entries are those that every branch's baskets can hold: a
/// branch whose tables claim more entries than a basket's record holds is
/// read up to that basket, with one error line, so that no count (nor what
/// is allocated for it) follows a lying record.
void TTree::LimitToBaskets(TFile *file)
{
   Long64_t held = fEntries;
   std::string why;
   const TBranch *liar = 0;
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
      TBranch *br = dynamic_cast<TBranch *>(fBranches->UncheckedAt(i));
      std::string w;
      const Long64_t n = br ? br->EntriesHeld(file, w) : held;
      if (n < held) {
         held = n;
         why = w;
         liar = br;
      }
   }
   if (!liar) return;
   Error("Streamer", "branch %s of tree %s: %s; the tree has its first %lld of the %lld entries it claims",
         liar->GetName(), GetName(), why.c_str(), held, fEntries);
   fEntries = held;
   for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i)
      if (TBranch *br = dynamic_cast<TBranch *>(fBranches->UncheckedAt(i))) br->fEntries = held;
}

/// Writes the tree record (TTree version 20); the file it goes into is
/// told the classes of the branches' objects, for its StreamerInfo.
void TTree::StreamWrite(TBuffer &b)
{
   if (fLegacy && GetEntries() > 0) {
      // Entries kept in memory in the former format: a ROOT file gets no
      // tree that would claim them without holding them.
      Error("Write", "tree %s holds its %lld entries in memory; make the tree in the file it is written to",
            GetName(), GetEntries());
      b.SetOverrun();
      return;
   }
   // The record must name every entry: the baskets being filled go to the
   // file first (whichever way the tree is written: Write, AutoSave, the
   // file's Write or Close).
   if (b.GetParent() && b.GetParent() == GetCurrentFile()) FlushBaskets();
   if (TFile *file = dynamic_cast<TFile *>(b.GetParent())) {
      // The classes streamed in the record (branches and leaves of any
      // kind) and in the baskets (the branches' objects).
      file->NoteClass("TTree");
      for (Int_t i = 0; i < fBranches->GetEntriesFast(); ++i) {
         const TBranch *br = static_cast<const TBranch *>(fBranches->UncheckedAt(i));
         if (!br) continue;
         file->NoteClass(br->ClassName());
         for (Int_t l = 0; l < const_cast<TBranch *>(br)->GetListOfLeaves()->GetEntriesFast(); ++l)
            if (const TObject *leaf = const_cast<TBranch *>(br)->GetListOfLeaves()->At(l)) file->NoteClass(leaf->ClassName());
         if (*br->GetClassName()) file->NoteClass(br->GetClassName());
      }
   }
   UInt_t at = b.WriteVersion(IsA(), kTRUE);
   TNamed::Streamer(b);
   StreamAttLine(b, fLineColor, fLineStyle, fLineWidth);
   StreamAttFill(b, fFillColor, fFillStyle);
   StreamAttMarker(b, fMarkerColor, fMarkerStyle, fMarkerSize);
   const Int_t nclusters = (Int_t)fClusterRangeEnd.size();
   b << fEntries << fTotBytes << fZipBytes << fSavedBytes << fFlushedBytes << fWeight << fTimerInterval
     << fScanField << fUpdate << fDefaultEntryOffsetLen << nclusters << fMaxEntries << fMaxEntryLoop
     << fMaxVirtualSize << fAutoSave << fAutoFlush << fEstimate;
   WriteCountedArray(b, fClusterRangeEnd, nclusters);
   WriteCountedArray(b, fClusterSize, nclusters);
   StreamIOFeatures(b, fIOBits);
   StreamObjArray(b, *fBranches);
   StreamObjArray(b, *fLeaves);
   b << (UInt_t)0;  // fAliases
   b << (Int_t)0;   // fIndexValues (TArrayD)
   b << (Int_t)0;   // fIndex (TArrayI)
   b << (UInt_t)0;  // fTreeIndex
   b << (UInt_t)0;  // fFriends
   b << (UInt_t)0;  // fUserInfo
   b << (UInt_t)0;  // fBranchRef
   b.SetByteCount(at, kTRUE);
}
