// The bytes of one open data file: a read-only mapping (or positioned reads)
// for reading, a buffered appender for writing. Shared by the file and the
// trees read from it, so a tree that outlives its file fails cleanly.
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
   const unsigned char *fMap = 0; // whole file, when mapped
   uint64_t fMapSize = 0;
   uint64_t fFlushed = 0;         // bytes of the file written out
   std::vector<unsigned char> fBuf; // bytes appended but not yet written
   bool fFailed = false;
   std::string fError;

   bool WriteOut(uint64_t off, const void *p, uint64_t n);

public:
   static constexpr size_t kBufferSize = 1 << 20;

   FileStore(int fd, bool writable, uint64_t size);
   ~FileStore();
   FileStore(const FileStore &) = delete;
   FileStore &operator=(const FileStore &) = delete;

   bool IsOpen() const { return fFd >= 0; }
   bool IsWritable() const { return fWritable; }
   bool IsMapped() const { return fMap != 0; }
   bool Failed() const { return fFailed; }
   const std::string &GetError() const { return fError; }
   /// Bytes that can be read back: the file size, or all that was appended.
   uint64_t Size() const { return fMap ? fMapSize : fFlushed + fBuf.size(); }

   const unsigned char *Fetch(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch);
   uint64_t Append(const void *p, size_t n);
   bool WriteAt(uint64_t off, const void *p, size_t n);
   bool Flush();
   void Close();
};

typedef std::shared_ptr<FileStore> StorePtr;

} // namespace io
} // namespace rootlite

#endif
