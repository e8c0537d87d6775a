// Byte access to one data file: a read-only mapping guarded against files
// cut under it, positioned reads, buffered writes.
#include "RlFileStore.h"

#include "RlBuffer.h"
#include "RlFormat.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rootlite {
namespace io {

namespace {

// The live mappings, for the SIGBUS handler: fixed size and atomics only,
// as a handler may neither lock nor allocate. A slot is claimed through
// fTaken; fBegin is set last and cleared first, so the handler never
// matches a range that is being set up or torn down.
struct MapSlot {
   std::atomic<int> fTaken{0};
   std::atomic<uintptr_t> fBegin{0};
   std::atomic<uintptr_t> fEnd{0}; // page-rounded
   std::atomic<int> fFaulted{0};
};

const int kMapSlots = 128; // files mapped at once; more are read with pread
MapSlot gMapSlots[kMapSlots];
struct sigaction gPreviousBus;
uintptr_t gPageSize = 4096;

/// Hands a SIGBUS that is not ours to the action installed before ours.
void ChainBus(int sig, siginfo_t *info, void *context)
{
   if (gPreviousBus.sa_flags & SA_SIGINFO) {
      if (gPreviousBus.sa_sigaction) gPreviousBus.sa_sigaction(sig, info, context);
      return;
   }
   // An ignored signal sent by a process is dropped; a fault cannot be
   // ignored (the system would kill the process), so it takes the default.
   if (gPreviousBus.sa_handler == SIG_IGN && info->si_code <= 0) return;
   if (gPreviousBus.sa_handler == SIG_DFL || gPreviousBus.sa_handler == SIG_IGN) {
      struct sigaction dfl;
      std::memset(&dfl, 0, sizeof(dfl));
      dfl.sa_handler = SIG_DFL;
      sigemptyset(&dfl.sa_mask);
      ::sigaction(sig, &dfl, 0);
      ::raise(sig); // delivered when this handler returns
      return;
   }
   gPreviousBus.sa_handler(sig);
}

/// A fault in one of our mappings (its file was cut under it): zero pages
/// replace the rest of the mapping, the mapping is marked, and the faulting
/// read is retried and reads zeros. Any other SIGBUS goes on to the
/// previous action.
void OnBus(int sig, siginfo_t *info, void *context)
{
   const int saved = errno;
   if (info && info->si_code > 0) { // raised by the system for a memory access
      const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
      for (MapSlot &s : gMapSlots) {
         const uintptr_t begin = s.fBegin.load(std::memory_order_acquire);
         const uintptr_t end = s.fEnd.load(std::memory_order_acquire);
         if (!begin || at < begin || at >= end) continue;
         const uintptr_t page = at & ~(gPageSize - 1);
         void *z = ::mmap(reinterpret_cast<void *>(page), end - page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
         if (z == MAP_FAILED) break;
         s.fFaulted.store(1, std::memory_order_release);
         errno = saved;
         return;
      }
   }
   errno = saved;
   ChainBus(sig, info, context);
}

/// Installs the handler once; false when it cannot be (then nothing is mapped).
bool InstallBusHandler()
{
   static std::once_flag once;
   static bool installed = false;
   std::call_once(once, [] {
      long page = ::sysconf(_SC_PAGESIZE);
      if (page > 0) gPageSize = (uintptr_t)page;
      struct sigaction sa;
      std::memset(&sa, 0, sizeof(sa));
      sa.sa_sigaction = &OnBus;
      sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&sa.sa_mask);
      installed = ::sigaction(SIGBUS, &sa, &gPreviousBus) == 0;
   });
   return installed;
}

} // namespace

/// Takes over fd; size is the file's length when it already exists.
FileStore::FileStore(int fd, bool writable, uint64_t size) : fFd(fd), fWritable(writable), fFlushed(size) {}

/// Releases the descriptor, and the addresses of the dropped mappings.
FileStore::~FileStore()
{
   Close();
   for (const std::pair<void *, size_t> &r : fRetired) ::munmap(r.first, r.second);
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
const unsigned char *FileStore::FetchRead(uint64_t off, uint64_t len, std::vector<unsigned char> &scratch)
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

bool FileStore::Read(uint64_t off, uint64_t len, void *dst, uint64_t end)
{
   fReadError.clear();
   if (fFd < 0 || off > Size() || len > Size() - off) return false;
   if (fMap && off + len <= fMapLen) {
      std::memcpy(dst, fMap + off, len);
      if (Intact(end ? end : off + len)) return true;
   }
   if (off + len > fFlushed && !Flush()) return false;
   uint64_t got = ReadAt(off, static_cast<unsigned char *>(dst), len);
   if (got < len) fReadError = "got " + std::to_string(got) + " of " + std::to_string(len);
   return got == len;
}

/// Appends n bytes at the end; returns where they start.
uint64_t FileStore::Append(const void *p, size_t n)
{
   uint64_t at = Size();
   // After a failed write nothing more is written: the bytes that did not
   // reach the file would leave later records on top of partly written ones.
   if (fFd < 0 || !fWritable || fFailed) {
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
   if (fFd < 0 || !fWritable || fFailed || !Flush()) return false;
   fWindowLen = 0; // it may hold the old bytes
   return WriteOut(off, p, n);
}

/// Writes out the appended bytes still buffered.
bool FileStore::Flush()
{
   if (fBuf.empty() || fFailed) return !fFailed;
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

/// Maps the whole file, when it is open to be read only and a slot of the
/// registry is free; silently keeps positioned reads otherwise.
void FileStore::Map()
{
   if (fMap || fFd < 0 || fWritable || fFlushed == 0 || (uint64_t)(size_t)fFlushed != fFlushed || !InstallBusHandler()) return;
   int slot = 0;
   for (; slot < kMapSlots; ++slot) {
      int free = 0;
      if (gMapSlots[slot].fTaken.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) break;
   }
   if (slot == kMapSlots) return;
   MapSlot &s = gMapSlots[slot];
   void *m = ::mmap(0, (size_t)fFlushed, PROT_READ, MAP_SHARED, fFd, 0);
   if (m == MAP_FAILED) {
      s.fTaken.store(0, std::memory_order_release);
      return;
   }
   const uintptr_t begin = reinterpret_cast<uintptr_t>(m);
   s.fFaulted.store(0, std::memory_order_relaxed);
   s.fEnd.store(begin + ((fFlushed + gPageSize - 1) & ~(uint64_t)(gPageSize - 1)), std::memory_order_release);
   s.fBegin.store(begin, std::memory_order_release);
   fMap = static_cast<const unsigned char *>(m);
   fMapLen = fFlushed;
   fSlot = slot;
   fFault = &s.fFaulted;
}

/// The file's pages are replaced by zero pages at the same addresses (kept
/// until the store goes): a basket still read in place then reads zeros,
/// which its confirmation rejects, and never touches a released address.
void FileStore::Unmap()
{
   if (!fMap) return;
   MapSlot &s = gMapSlots[fSlot];
   s.fBegin.store(0, std::memory_order_release);
   s.fEnd.store(0, std::memory_order_release);
   void *at = const_cast<unsigned char *>(fMap);
   const size_t len = (size_t)fMapLen;
   if (::mmap(at, len, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
      ::munmap(at, len); // no zero pages to be had: the addresses go
   else
      fRetired.emplace_back(at, len);
   s.fTaken.store(0, std::memory_order_release);
   fMap = 0;
   fMapLen = 0;
   fSlot = -1;
   fFault = 0;
   ++fMapGeneration;
}

/// Intact's slow path, once the bytes at end did not confirm the read (a
/// cut file reads as zeros past its new end in its last page and faults
/// beyond it, mended to zeros; a record may also end where zeros follow):
/// the read is confirmed by the file's size when no page has faulted; else
/// the mapping is dropped.
bool FileStore::HoldsUpTo(uint64_t end)
{
   struct stat st;
   if (!Faulted() && ::fstat(fFd, &st) == 0 && (uint64_t)st.st_size >= end) return true;
   Unmap();
   return false;
}

/// Releases the descriptor; later fetches fail.
void FileStore::Close()
{
   Unmap();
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
