// TBasket: one record of a branch's entries: a key header (class "TBasket",
// the branch's name, the tree's name), the basket's own fields, the entries'
// bytes and, for entries of varying size, the table of where each starts.
// rootlite: the key part is held here, not in a TKey base.
#ifndef ROOTLITE_TBasket
#define ROOTLITE_TBasket

#include "TObject.h"
#include "TString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rootlite {
namespace io {
class FileStore;
}
}

class TBranch;
class TBuffer;
class TBufferFile;
class TFile;

class TBasket : public TObject {
   RL_CLASS(TBasket, TObject)
   friend class TBranch;

private:
   // Key fields.
   Int_t fNbytes = 0;   // size of the record in the file
   Int_t fObjlen = 0;   // size of the bytes after the key header, uncompressed
   UInt_t fDatime = 0;
   Short_t fKeylen = 0; // size of the key header with the basket fields
   Short_t fCycle = 0;  // the basket's number in its branch
   Long64_t fSeekKey = 0;
   Long64_t fSeekPdir = 0;
   TString fBranchName;
   TString fTreeName;
   // Basket fields.
   Int_t fBufferSize = 0; // size the buffer was made with
   Int_t fNevBufSize = 0; // entry-offset table length, or the size of each entry when fixed
   Int_t fNevBuf = 0;     // entries in the basket
   Int_t fLast = 0;       // end of the entries' bytes (the offset table follows)
   std::vector<Int_t> fEntryOffset; // start of each entry in fBuffer
   std::vector<char> fBuffer;       // key header, basket fields and entries, uncompressed
   std::vector<char> fZipped;       // a compressed record as read, kept for the next one's room
   TBufferFile *fWriteBuffer = 0;   // while filling: the bytes so far
   // A record stored uncompressed in a mapped file is read in place: its
   // bytes are the mapping's, confirmed whenever they have been used.
   const char *fInPlace = 0;
   std::shared_ptr<rootlite::io::FileStore> fStore; // keeps the mapping's addresses
   uint32_t fGeneration = 0;        // of the mapping fInPlace points into
   Long64_t fEnd = 0;               // where the record ends in the file

   static Int_t KeyHeaderLength(const TBranch &branch);
   void StreamHeader(TBuffer &b, Char_t flag);
   Bool_t ReadHeader(TBuffer &b, Char_t &flag, std::string &err);
   Bool_t ReadEntryOffsets(std::string &err);
   Bool_t Decode(const char *rec, Int_t nbytes, Int_t nentries, Bool_t inPlace, std::string &err);
   void DropInPlace();

public:
   TBasket();
   TBasket(const char *name, const char *title, TBranch *branch);
   TBasket(const TBasket &) = delete;
   TBasket &operator=(const TBasket &) = delete;
   virtual ~TBasket();

   Int_t GetNbytes() const { return fNbytes; }
   Int_t GetObjlen() const { return fObjlen; }
   Int_t GetKeylen() const { return fKeylen; }
   Long64_t GetSeekKey() const { return fSeekKey; }
   Int_t GetNevBuf() const { return fNevBuf; }
   Int_t GetNevBufSize() const { return fNevBufSize; }
   Int_t GetLast() const { return fLast; }
   Int_t GetBufferSize() const { return fBufferSize; }
   Int_t *GetEntryOffset() { return fEntryOffset.empty() ? 0 : fEntryOffset.data(); }
   TBuffer *GetBufferRef() const;

   /// rootlite: reads the basket record of nbytes at seek of file
   /// (decompressing it, or in place from the file's mapping); false with
   /// the reason in err when it is not a basket of the expected entry
   /// count, with err empty when its bytes could not be read (the file has
   /// written its error line).
   Bool_t ReadBasket(TFile *file, Long64_t seek, Int_t nbytes, Int_t nentries, std::string &err);
   /// rootlite: the most entries the basket record of nbytes at seek can
   /// hold, by its header and its bytes; -1 when the header is unreadable.
   static Long64_t Capacity(TFile *file, Long64_t seek, Int_t nbytes);
   /// rootlite: the entries a basket kept in a tree record holds.
   Long64_t HeldEntries() const;
   /// rootlite: where entry i (counted from the basket's first) starts and how long it is.
   Bool_t EntryRange(Int_t i, Int_t &begin, Int_t &len) const;
   /// rootlite: the bytes of the basket (those filled so far while filling).
   const char *GetData() const;
   Int_t GetDataSize() const;
   /// rootlite: whether the bytes are read in place from the file's mapping.
   Bool_t IsInPlace() const { return fInPlace != 0; }
   /// rootlite: true unless the bytes are read in place and the file has
   /// changed under them since (then they must be read again).
   Bool_t Intact() const;

   // Filling.
   /// Notes that a new entry starts at the current end of the buffer.
   void Update(Int_t offset);
   /// Length of the entries so far.
   Int_t GetFillLength() const;
   /// Writes the record into file at a place the file gives (a free
   /// segment or its end): key header and basket fields, then the entries
   /// and offset table, compressed with setting when that is smaller.
   Bool_t WriteRecord(TFile *file, Int_t setting, Long64_t seekpdir);
   /// Keeps the filled bytes for reading (a basket of a tree without a file).
   void Seal();
   /// The record streamed into a tree record (ROOT's in-memory basket).
   void Streamer(TBuffer &b) override;
};

#endif
