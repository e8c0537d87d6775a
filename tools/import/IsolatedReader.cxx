// A reader in a child process: frames and the outcome come back as records on a pipe.
#include "IsolatedReader.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TovalinImport {

namespace {

// Record tags of the pipe.
enum : Int_t { kFrameRecord = 1, kErrorRecord = 2, kDoneRecord = 3 };

struct FrameHeader {
   Int_t fTag, fIndex, fHasAngle, fRows, fCols;
   Double_t fAngle;
};

/// Writes all of buf; false when the reader of the pipe is gone.
bool WriteAll(int fd, const void *buf, size_t size)
{
   const char *p = (const char *)buf;
   while (size) {
      ssize_t n = write(fd, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= n;
   }
   return true;
}

/// Reads exactly size bytes; false at the end of the pipe or on error.
bool ReadAll(int fd, void *buf, size_t size)
{
   char *p = (char *)buf;
   while (size) {
      ssize_t n = read(fd, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= n;
   }
   return true;
}

/// The child: runs the reader, sends each frame, then the outcome, and leaves without cleanup.
[[noreturn]] void Child(FrameReader &reader, const std::string &file, int fd)
{
   std::signal(SIGPIPE, SIG_DFL);
   std::string err;
   bool ok = reader.Read(
      file,
      [fd](Frame &f, std::string &) {
         FrameHeader h{kFrameRecord, f.fIndex, f.fHasAngle, f.fRows, f.fCols, f.fAngle};
         if (!WriteAll(fd, &h, sizeof(h)) || !WriteAll(fd, f.fPixels.data(), f.fPixels.size() * sizeof(Double_t)))
            _exit(3);
         return true;
      },
      err);
   FrameHeader h{ok ? kDoneRecord : kErrorRecord, 0, 0, 0, (Int_t)err.size(), 0};
   bool sent = WriteAll(fd, &h, sizeof(h)) && (ok || WriteAll(fd, err.data(), err.size()));
   _exit(sent ? 0 : 3);
}

} // namespace

/// Forks, collects the records, and turns a dead child into an error line.
bool IsolatedReader::Read(const std::string &file, const FrameSink &sink, std::string &err)
{
   int fds[2];
   if (pipe(fds) != 0) {
      err = file + ": cannot start the reader (" + std::strerror(errno) + ")";
      return false;
   }
#ifdef F_SETPIPE_SZ
   fcntl(fds[0], F_SETPIPE_SZ, 1 << 20); // whole frames per write where Linux allows it
#endif
   std::fflush(nullptr); // the child must not write out the parent's buffered output again
   pid_t pid = fork();
   if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      err = file + ": cannot start the reader (" + std::strerror(errno) + ")";
      return false;
   }
   if (pid == 0) {
      close(fds[0]);
      Child(*fInner, file, fds[1]);
   }
   close(fds[1]);
   bool ok = false, finished = false;
   std::string childErr;
   FrameHeader h;
   while (!finished && ReadAll(fds[0], &h, sizeof(h))) {
      if (h.fTag == kFrameRecord && h.fRows > 0 && h.fCols > 0 && (Long64_t)h.fRows * h.fCols <= kMaxPixels) {
         Frame f;
         f.fSource = file;
         f.fIndex = h.fIndex;
         f.fHasAngle = h.fHasAngle != 0;
         f.fAngle = h.fAngle;
         f.fRows = h.fRows;
         f.fCols = h.fCols;
         f.fPixels.resize((size_t)h.fRows * h.fCols);
         if (!ReadAll(fds[0], f.fPixels.data(), f.fPixels.size() * sizeof(Double_t))) break;
         if (!sink(f, childErr)) {
            finished = true; // the sink's own error
            kill(pid, SIGKILL);
         }
      } else if (h.fTag == kDoneRecord) {
         ok = finished = true;
      } else if (h.fTag == kErrorRecord && h.fCols >= 0 && h.fCols < 65536) {
         childErr.resize(h.fCols);
         finished = ReadAll(fds[0], &childErr[0], childErr.size());
      } else {
         break;
      }
   }
   close(fds[0]);
   int status = 0;
   while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
   }
   if (ok && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
   if (finished && !childErr.empty()) {
      err = childErr;
      return false;
   }
   if (WIFSIGNALED(status))
      err = file + ": the " + Format() + " library failed on the file (signal " + std::to_string(WTERMSIG(status)) +
            ", " + strsignal(WTERMSIG(status)) + "); the file is corrupted";
   else
      err = file + ": the " + Format() + " library failed on the file (exit status " +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "); the file is corrupted";
   return false;
}

} // namespace TovalinImport
