// TBranch: a column of a tree: its stored fields, the baskets that hold its
// entries and the reading and filling of one entry.
#include "TBranch.h"

#include "TBasket.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TDirectory.h"
#include "TDirectoryFile.h"
#include "TError.h"
#include "TFile.h"
#include "TLeaf.h"
#include "TTree.h"
#include "TreePlacement.h"
#include "TreeStreaming.h"

#include <algorithm>
#include <cstring>
#include <ctime>

using namespace rootlite::tree;

/// An unnamed branch (the reader fills it in).
TBranch::TBranch() : fBranches(0), fLeaves(0), fBaskets(0)
{
   fBaskets.SetOwner(kFALSE);
}

/// A branch of tree named name for the values at address described by
/// leaflist; rootlite makes leaves only for object branches (subclasses).
TBranch::TBranch(TTree *tree, const char *name, void *address, const char *leaflist, Int_t bufsize, Int_t compress)
   : fBranches(0), fLeaves(0), fBaskets(0)
{
   Init(tree, name, bufsize, compress);
   fAddress = address;
}

/// Sets what every new branch starts with.
void TBranch::Init(TTree *tree, const char *name, Int_t basketsize, Int_t compress)
{
   SetName(name);
   SetTitle(name);
   fTree = tree;
   fBasketSize = basketsize < 100 ? 100 : basketsize; // as ROOT: no tiny baskets
   fCompress = compress;
   if (fCompress < 0 && tree && tree->GetCurrentFile()) fCompress = tree->GetCurrentFile()->GetCompressionSettings();
   fBasketBytes.assign(fMaxBaskets, 0);
   fBasketEntry.assign(fMaxBaskets, 0);
   fBasketSeek.assign(fMaxBaskets, 0);
   fFillColor = 0;
   fFillStyle = 1001;
}

/// Deletes the leaves, sub-branches and baskets in memory.
TBranch::~TBranch()
{
   fLeaves.Delete();
   fBranches.Delete();
   fBaskets.Delete();
}

/// The leaf of that name, or null.
TLeaf *TBranch::GetLeaf(const char *name) const
{
   return name ? static_cast<TLeaf *>(fLeaves.FindObject(name)) : 0;
}

/// The file the branch's tree is in, or null.
TFile *TBranch::GetFile(Int_t)
{
   return fTree ? fTree->GetCurrentFile() : 0;
}

/// The directory of the branch's tree.
TDirectory *TBranch::GetDirectory() const
{
   return fTree ? fTree->GetDirectory() : 0;
}

/// Forgets the user's address.
void TBranch::ResetAddress()
{
   fAddress = 0;
   fGet = 0;
   fSet = 0;
}

/// Sets the user's address (values are copied there by GetEntry).
void TBranch::SetAddress(void *addr)
{
   fAddress = addr;
}

/// Remembers the user's address and how to reach the object through it.
void TBranch::Bind(void *addr, GetObject_t get, SetObject_t set)
{
   fAddress = addr;
   fGet = get;
   fSet = set;
}

/// Sets the size of new baskets (at least 100 bytes, as ROOT).
void TBranch::SetBasketSize(Int_t buffsize)
{
   fBasketSize = buffsize < 100 ? 100 : buffsize;
}

/// Gives this branch, its leaves and sub-branches to tree.
void TBranch::SetTree(TTree *tree)
{
   fTree = tree;
   SetTreeOfChildren();
}

/// Makes every leaf and sub-branch point back to this branch and its tree.
void TBranch::SetTreeOfChildren()
{
   for (Int_t i = 0; i < fLeaves.GetEntriesFast(); ++i)
      if (TLeaf *l = dynamic_cast<TLeaf *>(fLeaves.UncheckedAt(i))) l->SetBranch(this);
   for (Int_t i = 0; i < fBranches.GetEntriesFast(); ++i)
      if (TBranch *b = dynamic_cast<TBranch *>(fBranches.UncheckedAt(i))) b->SetTree(fTree);
   for (Int_t i = 0; i < fBaskets.GetEntriesFast(); ++i)
      if (TBasket *k = dynamic_cast<TBasket *>(fBaskets.UncheckedAt(i))) k->fBranchName = GetName();
}

/// Why the branch cannot be read: a leaf of a class rootlite lacks.
std::string TBranch::WhyUnreadable() const
{
   if (fLeaves.GetEntries() == 0) return "it has no leaves rootlite can read";
   if (fLeaves.GetEntries() < fLeavesOnFile) return "one of its leaves is of a class rootlite cannot read";
   return "";
}

/// Reads the leaves' values of one entry (numeric leaves, in leaf order).
Bool_t TBranch::ParseEntry(TBufferFile &b, Int_t end)
{
   for (Int_t i = 0; i < fLeaves.GetEntriesFast(); ++i) {
      TLeaf *leaf = static_cast<TLeaf *>(fLeaves.UncheckedAt(i));
      if (!leaf || !leaf->ReadValues(b)) return kFALSE;
   }
   return !b.IsOverrun() && b.Length() <= end;
}

Bool_t TBranch::ParseEntryBytes(const char *data, Int_t size, Int_t begin, Int_t end, TFile *file)
{
   TBufferFile b(TBuffer::kRead, size, const_cast<char *>(data), kFALSE);
   b.SetParent(file); // objects are read by the file's own class layouts
   b.SetBufferOffset(begin);
   return ParseEntry(b, end);
}

/// Copies the values read to the user's address (one leaf: its values;
/// several: one after another, as a leaf list's struct without padding).
Bool_t TBranch::ApplyEntry()
{
   if (!fAddress) return kTRUE;
   char *to = static_cast<char *>(fAddress);
   for (Int_t i = 0; i < fLeaves.GetEntriesFast(); ++i) {
      const TLeaf *leaf = static_cast<const TLeaf *>(fLeaves.UncheckedAt(i));
      const size_t n = (size_t)leaf->GetNdata() * (size_t)leaf->GetLenType();
      if (n) std::memcpy(to, leaf->GetValuePointer(), n);
      to += n;
   }
   return kTRUE;
}

/// rootlite fills object branches only (TBranchElement, TBranchObject).
Bool_t TBranch::FillEntry(TBuffer &)
{
   Error("Fill", "branch %s: rootlite fills object branches only", GetName());
   return kFALSE;
}

/// The basket holding entry (read from the file when not in memory), and
/// the entry number its first entry has; null with the reason in err.
TBasket *TBranch::LoadBasket(Long64_t entry, Int_t &first, std::string &err)
{
   // Reading in order: the basket read last most often holds the entry.
   if (fReading && fReadBasket >= 0 && fReadBasket < fWriteBasket && entry >= fBasketEntry[fReadBasket] &&
       entry < fBasketEntry[fReadBasket + 1]) {
      first = (Int_t)(entry - fBasketEntry[fReadBasket]);
      return fReading.get();
   }
   // Baskets written to the file: fBasketEntry[0..fWriteBasket] rises.
   Int_t n = fWriteBasket;
   auto end = fBasketEntry.begin() + std::min<size_t>(n + 1, fBasketEntry.size());
   Int_t i = (Int_t)(std::upper_bound(fBasketEntry.begin(), end, entry) - fBasketEntry.begin()) - 1;
   if (i < 0) i = 0;
   if (i > n) i = n;
   if (i < fBaskets.GetEntriesFast())
      if (TBasket *kept = dynamic_cast<TBasket *>(fBaskets.UncheckedAt(i))) {
         first = (Int_t)(entry - fBasketEntry[i]);
         return kept;
      }
   if (i >= n) {
      err = "its last entries are in no basket";
      return 0;
   }
   if (fReadBasket != i || !fReading) {
      TFile *file = GetFile();
      if (!file) {
         err = "its tree is in no file";
         return 0;
      }
      if (!fReading) fReading.reset(new TBasket());
      fReadBasket = -1;
      const Long64_t nentries = fBasketEntry[i + 1] - fBasketEntry[i];
      if (!fReading->ReadBasket(file, fBasketSeek[i], fBasketBytes[i], (Int_t)nentries, err)) return 0;
      fReadBasket = i;
   }
   first = (Int_t)(entry - fBasketEntry[i]);
   return fReading.get();
}

/// The entries the branch's baskets can hold, counted in order up to the
/// first basket that claims more than its record can hold (why then says
/// so): a lying count is never taken for entries.
Long64_t TBranch::EntriesHeld(TFile *file, std::string &why)
{
   for (Int_t i = 0; i <= fWriteBasket; ++i) {
      const Long64_t first = fBasketEntry[i];
      const Long64_t claim = (i < fWriteBasket ? fBasketEntry[i + 1] : fEntries) - first;
      if (claim <= 0) continue;
      TBasket *kept = i < fBaskets.GetEntriesFast() ? dynamic_cast<TBasket *>(fBaskets.UncheckedAt(i)) : 0;
      if (!kept && fWriteBasket == 0) break; // no baskets: its sub-branches hold the entries
      Long64_t held = 0;
      if (kept) {
         held = kept->HeldEntries();
      } else if (i < fWriteBasket) {
         held = TBasket::Capacity(file, fBasketSeek[i], fBasketBytes[i]);
         if (held < 0) held = (Long64_t)fBasketBytes[i] * 16384; // an unreadable header: what its bytes could hold
      }
      if (claim > held) {
         why = "basket " + std::to_string(i) + " claims " + std::to_string(claim) + " entries, its record holds " +
               std::to_string(held);
         return first + (kept ? held : 0);
      }
   }
   return fEntries;
}

/// The entries of the branch (of its tree, for a tree of the former format).
Long64_t TBranch::GetEntries() const
{
   return fTree && fTree->fLegacy ? fTree->GetEntries() : fEntries;
}

/// Reads one entry into the user's address; bytes read, 0 outside, -1 on error.
Int_t TBranch::GetEntry(Long64_t entry, Int_t)
{
   if (entry < 0 || entry >= GetEntries()) return 0;
   return fTree ? fTree->ReadEntry(entry, this) : 0;
}

/// Reads or writes the branch's fields (TBranch version 12 or 13).
void TBranch::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      UInt_t start = 0, count = 0;
      Version_t v = b.ReadVersion(&start, &count);
      StreamBase(b, v);
      b.CheckByteCount(start, count, "TBranch");
   } else {
      WriteBaseStreamer(b);
   }
}

/// Reads the TBranch part of a branch record; a version rootlite does not
/// know, or tables that do not fit what follows, mark the buffer bad.
void TBranch::StreamBase(TBuffer &b, Version_t v)
{
   if (v < 12 || v > 13) {
      Error("Streamer", "TBranch version %d is not supported", v);
      b.SetOverrun();
      return;
   }
   TNamed::Streamer(b);
   StreamAttFill(b, fFillColor, fFillStyle);
   b >> fCompress >> fBasketSize >> fEntryOffsetLen >> fWriteBasket >> fEntryNumber;
   if (v >= 13) StreamIOFeatures(b, fIOBits);
   b >> fOffset >> fMaxBaskets >> fSplitLevel >> fEntries >> fFirstEntry >> fTotBytes >> fZipBytes;
   StreamObjArray(b, fBranches);
   fLeavesOnFile = StreamObjArray(b, fLeaves);
   StreamObjArray(b, fBaskets);
   bool ok = !b.IsOverrun() && fMaxBaskets >= 0 && fWriteBasket >= 0 && fWriteBasket <= fMaxBaskets && fEntries >= 0;
   ok = ok && ReadCountedArray(b, fBasketBytes, fMaxBaskets) && ReadCountedArray(b, fBasketEntry, fMaxBaskets) &&
        ReadCountedArray(b, fBasketSeek, fMaxBaskets);
   if (ok) b.ReadTString(fFileName);
   ok = ok && !b.IsOverrun();
   // The tables must say where every entry is: rising first entries, the
   // last one (the basket being filled) at most fEntries.
   if (ok && fWriteBasket > 0) {
      ok = (Int_t)fBasketEntry.size() >= fWriteBasket + (fWriteBasket < fMaxBaskets ? 1 : 0) &&
           (Int_t)fBasketBytes.size() >= fWriteBasket && (Int_t)fBasketSeek.size() >= fWriteBasket;
      for (Int_t i = 0; ok && i < fWriteBasket; ++i) {
         const Long64_t next = i + 1 < (Int_t)fBasketEntry.size() ? fBasketEntry[i + 1] : fEntries;
         ok = fBasketEntry[i] >= 0 && next >= fBasketEntry[i] && next <= fEntries && fBasketBytes[i] > 0 &&
              fBasketSeek[i] > 0;
      }
   }
   if (ok) {
      // One more slot: the first entry of the basket after the last written.
      fBasketEntry.resize(std::max<size_t>(fBasketEntry.size(), (size_t)fWriteBasket + 1), 0);
      if (fWriteBasket == (Int_t)fBasketEntry.size() - 1 && fBasketEntry[fWriteBasket] == 0 && fWriteBasket > 0)
         fBasketEntry[fWriteBasket] = fEntries;
      fBasketBytes.resize(fBasketEntry.size(), 0);
      fBasketSeek.resize(fBasketEntry.size(), 0);
   }
   if (!ok) {
      Error("Streamer", "branch %s: its basket tables are inconsistent", GetName());
      b.SetOverrun();
      return;
   }
   SetTreeOfChildren();
}

/// Writes the TBranch part (version 13), the basket tables at least as long
/// as the baskets written plus one, as ROOT keeps them.
void TBranch::WriteBaseStreamer(TBuffer &b)
{
   UInt_t at = b.WriteVersion(TClass::GetClass("TBranch"), kTRUE);
   TNamed::Streamer(b);
   StreamAttFill(b, fFillColor, fFillStyle);
   b << fCompress << fBasketSize << fEntryOffsetLen << fWriteBasket << fEntryNumber;
   StreamIOFeatures(b, fIOBits);
   b << fOffset << fMaxBaskets << fSplitLevel << fEntries << fFirstEntry << fTotBytes << fZipBytes;
   StreamObjArray(b, fBranches);
   StreamObjArray(b, fLeaves);
   TObjArray none(0);
   StreamObjArray(b, none); // the baskets are in the file, not in the tree record
   WriteCountedArray(b, fBasketBytes, fMaxBaskets);
   WriteCountedArray(b, fBasketEntry, fMaxBaskets);
   WriteCountedArray(b, fBasketSeek, fMaxBaskets);
   b.WriteTString(fFileName);
   b.SetByteCount(at, kTRUE);
}

/// Streams the user's object(s) as a new entry into the basket being
/// filled; a full basket goes to the file. Returns the entry's bytes.
Int_t TBranch::Fill()
{
   TBasket *basket = fBaskets.GetEntriesFast() > fWriteBasket ? static_cast<TBasket *>(fBaskets.At(fWriteBasket)) : 0;
   if (!basket) {
      basket = new TBasket(GetName(), fTree ? fTree->GetName() : "", this);
      fBaskets.AddAtAndExpand(basket, fWriteBasket);
   }
   if (!basket->GetBufferRef()) {
      Error("Fill", "branch %s: its last basket could not be written", GetName());
      return -1;
   }
   TBuffer &buf = *basket->GetBufferRef();
   const Int_t before = buf.Length();
   basket->Update(before);
   if (!FillEntry(buf)) {
      // Nothing of this entry stays: the buffer goes back to where it was.
      buf.SetBufferOffset(before);
      basket->fNevBuf--;
      if (!basket->fEntryOffset.empty()) basket->fEntryOffset.pop_back();
      return -1;
   }
   static_cast<TBufferFile &>(buf).ResetMap();
   const Int_t nbytes = buf.Length() - before;
   ++fEntries;
   ++fEntryNumber;
   // As ROOT: the basket goes out when the next entry of this size (and the
   // offset table) would not fit.
   const Int_t table = fEntryOffsetLen ? basket->GetNevBuf() * (Int_t)sizeof(Int_t) : 0;
   if (buf.Length() + 2 * table + nbytes >= fBasketSize && !WriteBasketBuffer(basket)) return -1;
   return nbytes;
}

/// Writes the basket being filled, if it holds entries.
Int_t TBranch::FlushBaskets()
{
   TBasket *basket = fBaskets.GetEntriesFast() > fWriteBasket ? static_cast<TBasket *>(fBaskets.At(fWriteBasket)) : 0;
   if (!basket || basket->GetNevBuf() == 0 || !basket->GetBufferRef()) return 0;
   const Long64_t zip = fZipBytes;
   if (!WriteBasketBuffer(basket)) return -1;
   return (Int_t)(fZipBytes - zip);
}

namespace {

/// The date and time now in ROOT's packed TDatime form.
UInt_t PackedNow()
{
   std::time_t t = std::time(0);
   std::tm tm;
   localtime_r(&t, &tm);
   return (UInt_t)((tm.tm_year + 1900 - 1995) << 26 | (tm.tm_mon + 1) << 22 | tm.tm_mday << 17 | tm.tm_hour << 12 |
                   tm.tm_min << 6 | tm.tm_sec);
}

} // namespace

/// Ends basket: in the file (a record at a place the file gives), or kept
/// in memory for a tree without a file; the tables note it and a new basket
/// is begun at the next Fill. False when the file refused it.
Bool_t TBranch::WriteBasketBuffer(TBasket *basket)
{
   TFile *file = GetFile();
   const Int_t nevbuf = basket->GetNevBuf();
   const Int_t w = fWriteBasket;
   basket->fCycle = (Short_t)w;
   basket->fDatime = PackedNow();
   Long64_t seek = 0;
   if (file) {
      TDirectoryFile *dir = dynamic_cast<TDirectoryFile *>(GetDirectory());
      if (!rootlite::tree::PlaceBasket(file, *basket, GetCompressionSettings(), dir ? dir->GetSeekDir() : 0, seek)) {
         Error("Fill", "cannot write a basket of branch %s to file %s", GetName(), file->GetName());
         return kFALSE;
      }
   } else {
      basket->Seal();
      basket->fNbytes = basket->GetKeylen() + basket->GetObjlen();
   }
   const Int_t nbytes = basket->GetNbytes();
   const Int_t addbytes = basket->GetKeylen() + basket->GetObjlen();
   if (file) {
      fBaskets.RemoveAt(w);
      delete basket;
   }
   if (w + 1 >= fMaxBaskets) fMaxBaskets = std::max(10, (Int_t)(1.5 * fMaxBaskets)); // as ROOT's ExpandBasketArrays
   fBasketBytes.resize(fMaxBaskets, 0);
   fBasketEntry.resize(fMaxBaskets, 0);
   fBasketSeek.resize(fMaxBaskets, 0);
   fBasketBytes[w] = nbytes;
   fBasketSeek[w] = seek;
   fBasketEntry[w + 1] = fEntries;
   fWriteBasket = w + 1;
   fZipBytes += nbytes;
   fTotBytes += addbytes;
   if (fTree) fTree->AddBasketBytes(addbytes, nbytes);
   // As ROOT: the offset table of the next baskets fits the entries seen.
   if (fEntryOffsetLen > 10 && 4 * nevbuf < fEntryOffsetLen)
      fEntryOffsetLen = nevbuf < 3 ? 10 : 4 * nevbuf;
   else if (fEntryOffsetLen && nevbuf > fEntryOffsetLen)
      fEntryOffsetLen = 2 * nevbuf;
   return kTRUE;
}
