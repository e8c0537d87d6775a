// TTree in rootlite's former private file format: entries of histogram
// records, found through a chunked entry index (layout in io/FORMAT.md).
// Such files are still read; files written now are ROOT's.
#include "TTree.h"

#include "RlBuffer.h"
#include "RlFileStore.h"
#include "RlFormat.h"
#include "RlHistCodec.h"
#include "RlTreeRecord.h"
#include "TBranchElement.h"
#include "TDirectory.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TKey.h"
#include "TObjArray.h"
#include "TreeLegacy.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace rootlite::io;

namespace {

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

/// Stores the objects of every branch as a new entry of the former format; returns its size.
Int_t TTree::LegacyFill()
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

/// Reads one entry into the bound objects (or into branch only); every
/// branch record is checked before any object changes.
Int_t TTree::LegacyReadEntry(Long64_t entry, TBranch *only)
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
Long64_t TTree::LegacyAutoSave(TFile *file, Option_t *option)
{
   if (!file || !file->IsWritable() || fData->fStore != file->fStore) return 0;
   fSavedBytes = fTotBytes;
   Long64_t n = file->WriteTObject(this);
   // "SaveSelf", as ROOT: the key directory and the header too.
   TString opt = option ? option : "";
   opt.ToLower();
   if (n && opt.Contains("saveself")) file->WriteKeys();
   return n;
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
      t->fBranches->Add(new TBranchElement(t.get(), bname.c_str(), bclass.c_str(), 32000, -1));
   }
   uint64_t entries = r.U64();
   uint32_t chunk = r.U32();
   uint64_t nchunks = r.U64();
   const uint64_t size = file->fStore->Size();
   if (!r.Ok() || chunk != kIndexChunk || entries > (uint64_t)INT64_MAX || nchunks != entries / chunk ||
       !r.Fits(nchunks, 8))
      return 0;
   t->fLegacy = kTRUE;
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
   t->fEntries = (Long64_t)entries;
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
