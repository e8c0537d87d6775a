// Byte access to one data file: mapping, positioned reads, buffered writes.
#include "RlFileStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace rootlite {
namespace io {

/// Takes over fd; a read-only file of known size is mapped when possible.
FileStore::FileStore(int fd, bool writable, uint64_t size) : fFd(fd), fWritable(writable), fFlushed(size)
{
   if (writable || size == 0) return;
   void *p = ::mmap(0, size, PROT_READ, MAP_SHARED, fd, 0);
   if (p == MAP_FAILED) return;
   ::madvise(p, size, MADV_WILLNEED);
   fMap = static_cast<const unsigned char *>(p);
   fMapSize = size;
}

/// Releases the mapping and the descriptor.
FileStore::~FileStore()
{
   Close();
}

/// Writes all n bytes at off, retrying short writes; records the first failure.
bool FileStore::WriteOut(uint64_t off, const void *p, uint64_t n)
{
   const char *c = static_cast<const char *>(p);
   uint64_t done = 0;
   while (done < n) {
      ssize_t w = ::pwrite(fFd, c + done, n - done, (off_t)(off + done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
         if (!fFailed)
            fError = "error writing all requested bytes, wrote " + std::to_string(done) + " of " + std::to_string(n) +
                     " (" + std::strerror(w < 0 ? errno : ENOSPC) + ")";
         fFailed = true;
         return false;
      }
      done += (uint64_t)w;
   }
   return true;
}

/// Pointer to bytes [off, off+len), or null when out of range, closed or unreadable.
const unsigned char *FileStore::Fetch(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch)
{
   if (fFd < 0 || off > Size() || len > Size() - off) return 0;
   if (fMap) return fMap + off;
   if (off >= fFlushed) return fBuf.data() + (off - fFlushed);
   if (off + len > fFlushed && !Flush()) return 0;
   scratch.resize(len);
   uint64_t done = 0;
   while (done < len) {
      ssize_t r = ::pread(fFd, scratch.data() + done, len - done, (off_t)(off + done));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return 0;
      done += (uint64_t)r;
   }
   return scratch.data();
}

/// Appends n bytes at the end; returns where they start.
uint64_t FileStore::Append(const void *p, size_t n)
{
   uint64_t at = Size();
   if (fFd < 0 || !fWritable) {
      fFailed = true;
      return at;
   }
   if (fBuf.size() + n > kBufferSize && !Flush()) return at;
   if (n >= kBufferSize) {
      if (WriteOut(fFlushed, p, n)) fFlushed += n;
      return at;
   }
   const unsigned char *c = static_cast<const unsigned char *>(p);
   fBuf.insert(fBuf.end(), c, c + n);
   return at;
}

/// Overwrites bytes already in the file (the header).
bool FileStore::WriteAt(uint64_t off, const void *p, size_t n)
{
   if (fFd < 0 || !fWritable || !Flush()) return false;
   return WriteOut(off, p, n);
}

/// Writes out the appended bytes still buffered.
bool FileStore::Flush()
{
   if (fBuf.empty()) return !fFailed;
   if (!WriteOut(fFlushed, fBuf.data(), fBuf.size())) {
      fBuf.clear();
      return false;
   }
   fFlushed += fBuf.size();
   fBuf.clear();
   return true;
}

/// Releases the mapping and the descriptor; later fetches fail.
void FileStore::Close()
{
   if (fFd < 0) return;
   if (fWritable) Flush();
   if (fMap) ::munmap(const_cast<unsigned char *>(fMap), fMapSize);
   fMap = 0;
   fMapSize = 0;
   ::close(fFd);
   fFd = -1;
   std::vector<unsigned char>().swap(fBuf);
}

} // namespace io
} // namespace rootlite
