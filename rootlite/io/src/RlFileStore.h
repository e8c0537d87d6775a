// The bytes of one open data file, read with positioned reads (never a
// memory map, so a file truncated or rewritten under a reader gives read
// errors, not a crash) through a read-ahead window, and appended through a
// write buffer. Shared by the file and the trees read from it, so a tree
// that outlives its file fails cleanly.
#ifndef ROOTLITE_RlFileStore
#define ROOTLITE_RlFileStore

#include <cstdint>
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
   bool fFailed = false;
   std::string fError;
   std::string fReadError;

   bool WriteOut(uint64_t off, const void *p, uint64_t n);
   uint64_t ReadAt(uint64_t off, unsigned char *p, uint64_t n);

public:
   static constexpr size_t kBufferSize = 1 << 20;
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

   /// Pointer to bytes [off, off+len), valid until the next call; null when
   /// out of range, closed or unreadable (then GetReadError says why).
   const unsigned char *Fetch(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch);
   /// Copies bytes [off, off+len) into dst, bypassing the window; false
   /// (GetReadError set when the file has become shorter) when unreadable.
   bool Read(uint64_t off, uint64_t len, void *dst);
   uint64_t Append(const void *p, size_t n);
   /// Appends a framed record (kind, see RlFormat.h); returns where its payload starts.
   uint64_t AppendFrame(char kind, const void *p, size_t n);
   bool WriteAt(uint64_t off, const void *p, size_t n);
   bool Flush();
   /// Cuts the file to n bytes (a file open for update, after recovery).
   bool Truncate(uint64_t n);
   void Close();
};

typedef std::shared_ptr<FileStore> StorePtr;

} // namespace io
} // namespace rootlite

#endif
