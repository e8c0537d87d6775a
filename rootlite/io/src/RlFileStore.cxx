// Byte access to one data file: positioned reads, buffered writes.
#include "RlFileStore.h"

#include "RlBuffer.h"
#include "RlFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rootlite {
namespace io {

/// Takes over fd; size is the file's length when it already exists.
FileStore::FileStore(int fd, bool writable, uint64_t size) : fFd(fd), fWritable(writable), fFlushed(size) {}

/// Releases the descriptor.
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

/// Reads up to n bytes at off, retrying short reads; returns the bytes got
/// (fewer at the file's current end or on an error).
uint64_t FileStore::ReadAt(uint64_t off, unsigned char *p, uint64_t n)
{
   uint64_t done = 0;
   while (done < n) {
      ssize_t r = ::pread(fFd, p + done, n - done, (off_t)(off + done));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      done += (uint64_t)r;
   }
   return done;
}

/// Tells the system how the file is read, when that changes: in order (it
/// then reads further ahead of the window) or not.
void FileStore::Advise(bool sequential)
{
   if (sequential == fSequential) return;
   fSequential = sequential;
#ifdef POSIX_FADV_SEQUENTIAL
   ::posix_fadvise(fFd, 0, 0, sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_NORMAL);
#endif
}

/// Reads near the previous one (reading in order) are served from a
/// read-ahead window, one system call per window; others read just the
/// bytes asked for.
const unsigned char *FileStore::Fetch(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch)
{
   fReadError.clear();
   if (fFd < 0 || off > Size() || len > Size() - off) return 0;
   if (off >= fFlushed) return fBuf.data() + (off - fFlushed);
   if (off + len > fFlushed && !Flush()) return 0;
   if (off - fWindowAt < fWindowLen && len <= fWindowLen - (off - fWindowAt)) {
      fLastEnd = off + len;
      return fWindow.data() + (off - fWindowAt);
   }
   const bool near = off >= fLastEnd && off - fLastEnd < kWindowSize / 4;
   fLastEnd = off + len;
   unsigned char *dst;
   uint64_t want = len;
   if (near && len <= kWindowSize / 4) {
      if (fWindow.size() != kWindowSize) fWindow.resize(kWindowSize);
      want = std::min<uint64_t>(kWindowSize, fFlushed - off);
      fWindowLen = 0;
      dst = fWindow.data();
      Advise(true);
   } else {
      Advise(false);
      scratch.resize(len);
      dst = scratch.data();
   }
   uint64_t got = ReadAt(off, dst, want);
   if (dst == fWindow.data()) {
      fWindowAt = off;
      fWindowLen = got;
   }
   if (got < len) {
      fReadError = "got " + std::to_string(got) + " of " + std::to_string(len);
      return 0;
   }
   return dst;
}

bool FileStore::Read(uint64_t off, uint64_t len, void *dst)
{
   fReadError.clear();
   if (fFd < 0 || off > Size() || len > Size() - off) return false;
   if (off + len > fFlushed && !Flush()) return false;
   uint64_t got = ReadAt(off, static_cast<unsigned char *>(dst), len);
   if (got < len) fReadError = "got " + std::to_string(got) + " of " + std::to_string(len);
   return got == len;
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

uint64_t FileStore::AppendFrame(char kind, const void *p, size_t n)
{
   unsigned char h[kFrameHeaderSize] = {'R', 'L', (unsigned char)kind, 0};
   uint64_t len = ToLittle<uint64_t>(n);
   std::memcpy(h + 4, &len, 8);
   Append(h, sizeof(h));
   return Append(p, n);
}

/// Overwrites bytes already in the file (the header).
bool FileStore::WriteAt(uint64_t off, const void *p, size_t n)
{
   if (fFd < 0 || !fWritable || !Flush()) return false;
   fWindowLen = 0; // it may hold the old bytes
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

/// Cuts the file to n bytes; later appends start there.
bool FileStore::Truncate(uint64_t n)
{
   if (fFd < 0 || !fWritable || !Flush() || n > fFlushed) return false;
   if (::ftruncate(fFd, (off_t)n) != 0) return false;
   fFlushed = n;
   fWindowLen = 0;
   return true;
}

/// Releases the descriptor; later fetches fail.
void FileStore::Close()
{
   if (fFd < 0) return;
   if (fWritable) Flush();
   ::close(fFd);
   fFd = -1;
   std::vector<unsigned char>().swap(fBuf);
   std::vector<unsigned char>().swap(fWindow);
   fWindowLen = 0;
}

} // namespace io
} // namespace rootlite
