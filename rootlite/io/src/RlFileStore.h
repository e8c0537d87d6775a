// The bytes of one open data file. A file opened to be read only is mapped
// into memory whole, and reads are pointers into (or copies out of) the
// mapping; a file opened for writing or update, or one that cannot be
// mapped, is read with positioned reads through a read-ahead window and
// appended through a write buffer. A file truncated or rewritten under a
// reader gives read errors, never a crash: touching a page of the mapping
// past the file's new end raises SIGBUS, which a handler mends with a zero
// page and records. A cut file reads as zeros past its new end, so a mapped
// read is confirmed by Intact: no fault, and the four bytes at the end of
// what was read (where the next record starts: its length, or a frame
// marker, never zero) are not all zero; else the file's size must still
// reach that end. A read that is not confirmed drops the mapping for good,
// so it is read again through positioned reads, which report the short
// file. A dropped mapping's addresses stay reserved (as zero pages) until
// the store goes, so bytes still pointed at never become a crash. Shared by
// the file and the trees read from it, so a tree that outlives its file
// fails cleanly.
#ifndef ROOTLITE_RlFileStore
#define ROOTLITE_RlFileStore

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rootlite {
namespace io {

class FileStore {
   int fFd = -1;
   bool fWritable = false;
   uint64_t fFlushed = 0;           // bytes of the file written out (or its size when read)
   std::vector<unsigned char> fBuf; // bytes appended but not yet written
   std::vector<unsigned char> fWindow; // read-ahead copy of [fWindowAt, fWindowAt + fWindowLen)
   uint64_t fWindowAt = 0;
   uint64_t fWindowLen = 0;
   uint64_t fLastEnd = 0;           // end of the last fetch: reads near it go through the window
   bool fSequential = false;        // the system was told the file is read in order
   bool fFailed = false;
   std::string fError;
   std::string fReadError;
   const unsigned char *fMap = 0;      // the whole file, mapped when read only
   uint64_t fMapLen = 0;
   int fSlot = -1;                     // its entry in the registry of mappings
   const std::atomic<int> *fFault = 0; // set by the SIGBUS handler
   uint32_t fMapGeneration = 0;        // counts the mappings dropped
   std::vector<std::pair<void *, size_t>> fRetired; // dropped mappings, zero pages until the store goes

   bool WriteOut(uint64_t off, const void *p, uint64_t n);
   uint64_t ReadAt(uint64_t off, unsigned char *p, uint64_t n);
   void Advise(bool sequential);
   bool Faulted() const { return fFault && fFault->load(std::memory_order_acquire); }
   bool HoldsUpTo(uint64_t end);
   bool Confirms(uint64_t end)
   {
      uint32_t w = 0;
      if (end <= fMapLen && fMapLen - end >= 4) std::memcpy(&w, fMap + end, 4);
      return (w != 0 && !Faulted()) || HoldsUpTo(end);
   }
   const unsigned char *FetchRead(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch);

public:
   static constexpr size_t kBufferSize = 1 << 20;
   /// The read-ahead window: small enough that its bytes are still in the
   /// processor's cache when they are decoded (larger windows read slower
   /// from a warm file); the system reads ahead of it for a cold one.
   static constexpr size_t kWindowSize = 1 << 17;

   FileStore(int fd, bool writable, uint64_t size);
   ~FileStore();
   FileStore(const FileStore &) = delete;
   FileStore &operator=(const FileStore &) = delete;

   bool IsOpen() const { return fFd >= 0; }
   bool IsWritable() const { return fWritable; }
   bool Failed() const { return fFailed; }
   const std::string &GetError() const { return fError; }
   /// Why the last Fetch failed: "got N of M" for a read past the file's
   /// current end, empty when the range lay outside the known size.
   const std::string &GetReadError() const { return fReadError; }
   /// Bytes that can be read back: the size at open, or all that was appended.
   uint64_t Size() const { return fFlushed + fBuf.size(); }

   /// Maps a file opened to be read only; without a mapping reads stay
   /// positioned reads.
   void Map();
   bool IsMapped() const { return fMap != 0; }
   /// Which mapping pointers from Fetch belong to: it changes when one is
   /// dropped, so bytes used in place can tell they are no longer the file's.
   uint32_t MapGeneration() const { return fMapGeneration; }
   /// Pointer to bytes [off, off+len), valid until the next call; null when
   /// out of range, closed or unreadable (then GetReadError says why). From
   /// a mapping, the bytes are only known good once Intact confirms them.
   const unsigned char *Fetch(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch)
   {
      if (fMap && off <= fMapLen && len <= fMapLen - off) {
         fReadError.clear();
         return fMap + off;
      }
      return FetchRead(off, len, scratch);
   }
   /// Bytes [off, off+len) in the mapping, or null (no mapping, or not in
   /// it); to be confirmed by IntactInPlace once used.
   const unsigned char *Mapped(uint64_t off, uint64_t len) const
   {
      return fMap && off <= fMapLen && len <= fMapLen - off ? fMap + off : 0;
   }
   /// Asks the processor to load bytes [off, off+len) of the mapping into
   /// its cache, so that their reads do not wait on memory one line after
   /// another (never faults, not even past a cut file's end).
   void Prefetch(uint64_t off, uint64_t len) const
   {
      if (!fMap || off >= fMapLen) return;
      const unsigned char *end = fMap + std::min(fMapLen, off + len);
      for (const unsigned char *p = fMap + (off & ~(uint64_t)63); p < end; p += 64) __builtin_prefetch(p);
   }
   /// Copies bytes [off, off+len) into dst, bypassing the window; false
   /// (GetReadError set when the file has become shorter) when unreadable.
   /// end is where the frame holding them ends (0: at off+len); a copy from
   /// the mapping is confirmed there, else made again with a positioned read.
   bool Read(uint64_t off, uint64_t len, void *dst, uint64_t end = 0);
   /// True when bytes read before end are the file's: always without a
   /// mapping; with one, when no page of it has faulted and the file still
   /// reaches end (the four bytes there, a record's or frame's start when end
   /// is a record's end, are not all zero; else the file's size is asked).
   /// Otherwise the mapping is dropped, false is returned and the caller
   /// reads again (then through positioned reads).
   bool Intact(uint64_t end) { return !fMap || Confirms(end); }
   /// Intact for bytes used in place, got from the mapping of generation:
   /// false also when that mapping has been dropped since.
   bool IntactInPlace(uint64_t end, uint32_t generation)
   {
      return fMap && generation == fMapGeneration && Confirms(end);
   }
   uint64_t Append(const void *p, size_t n);
   /// Appends a framed record (kind, see RlFormat.h); returns where its payload starts.
   uint64_t AppendFrame(char kind, const void *p, size_t n);
   bool WriteAt(uint64_t off, const void *p, size_t n);
   bool Flush();
   /// Cuts the file to n bytes (a file open for update, after recovery).
   bool Truncate(uint64_t n);
   /// Drops the mapping; reads are positioned reads from then on.
   void Unmap();
   void Close();
};

typedef std::shared_ptr<FileStore> StorePtr;

} // namespace io
} // namespace rootlite

#endif
