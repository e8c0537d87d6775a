// rootlite: the entry store of trees in the former private file format.
#ifndef ROOTLITE_TreeLegacy
#define ROOTLITE_TreeLegacy

#include "RlBuffer.h"
#include "RlFileStore.h"
#include "RlFormat.h"
#include "RlHistCodec.h"

#include <vector>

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

#endif
