// A reader in a child process: frames and the outcome come back as records on a pipe.
#include "IsolatedReader.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TovalinImport {

namespace {

// Record tags of the pipe.
enum : Int_t { kFrameRecord = 1, kErrorRecord = 2, kDoneRecord = 3 };

struct FrameHeader {
   Int_t fTag, fIndex, fHasAngle, fRows, fCols, fFileFrames;
   Double_t fAngle, fPixelX, fPixelY;
};

/// A point in time some seconds from now.
class Deadline {
   std::chrono::steady_clock::time_point fEnd;

public:
   explicit Deadline(Double_t seconds)
      : fEnd(std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)))
   {
   }
   /// Moves the end later by the time from since to now (time the reader spent waiting on us).
   void Extend(std::chrono::steady_clock::time_point since) { fEnd += std::chrono::steady_clock::now() - since; }
   /// Milliseconds left, 0 once it has passed.
   int LeftMs() const
   {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(fEnd - std::chrono::steady_clock::now());
      return (int)std::max<long long>(0, std::min<long long>(left.count(), 1 << 30));
   }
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

/// Outcome of a read against the deadline.
enum EReadEnd { kReadDone, kReadEnd, kReadLate };

/// Reads exactly size bytes before the deadline; kReadEnd at the end of the pipe or on error.
EReadEnd ReadAll(int fd, void *buf, size_t size, const Deadline &deadline)
{
   char *p = (char *)buf;
   while (size) {
      pollfd pfd{fd, POLLIN, 0};
      int ready = poll(&pfd, 1, deadline.LeftMs());
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return kReadLate;
      if (ready < 0) return kReadEnd;
      ssize_t n = read(fd, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return kReadEnd;
      p += n;
      size -= n;
   }
   return kReadDone;
}

/// The child: runs the reader, sends each frame, then the outcome, and leaves without cleanup.
[[noreturn]] void Child(FrameReader &reader, const std::string &file, int fd, pid_t parent)
{
   // A group of its own, so that the parent can kill whatever the reader starts; and no life after the parent.
   setpgid(0, 0);
   prctl(PR_SET_PDEATHSIG, SIGKILL);
   if (getppid() != parent) _exit(3); // the parent died before prctl
   std::signal(SIGPIPE, SIG_DFL);
   std::string err;
   bool ok = reader.Read(
      file,
      [fd](Frame &f, std::string &) {
         FrameHeader h{kFrameRecord, f.fIndex, f.fHasAngle, f.fRows, f.fCols, f.fFileFrames, f.fAngle, f.fPixelX, f.fPixelY};
         if (!WriteAll(fd, &h, sizeof(h)) || !WriteAll(fd, f.fPixels.data(), f.fPixels.size() * sizeof(Double_t)))
            _exit(3);
         ReturnBuffer(f.fPixels);
         return true;
      },
      err);
   FrameHeader h{ok ? kDoneRecord : kErrorRecord, 0, 0, 0, (Int_t)err.size(), 0, 0, 0, 0};
   bool sent = WriteAll(fd, &h, sizeof(h)) && (ok || WriteAll(fd, err.data(), err.size()));
   _exit(sent ? 0 : 3);
}

} // namespace

Double_t ReaderDeadline(Long64_t size)
{
   return 10 + std::max<Long64_t>(size, 0) / 1e6;
}

namespace {

/// Seconds for this file: the given timeout, or the size's deadline.
Double_t SecondsFor(const std::string &file, Double_t timeout)
{
   if (timeout > 0) return timeout;
   struct stat st;
   return ReaderDeadline(stat(file.c_str(), &st) == 0 ? st.st_size : 0);
}

/// Reaps the child, killed first when asked or when it outlives the deadline; then whatever is left of its group.
int Reap(pid_t pid, bool kill, const Deadline &deadline)
{
   if (kill) ::kill(-pid, SIGKILL);
   int status = 0;
   for (pid_t got; (got = waitpid(pid, &status, kill ? 0 : WNOHANG)) != pid;) {
      if (got < 0 && errno != EINTR) break;
      if (got == 0 && deadline.LeftMs() == 0) {
         ::kill(-pid, SIGKILL);
         kill = true;
      } else if (got == 0) {
         usleep(2000);
      }
   }
   ::kill(-pid, SIGKILL);
   return status;
}

} // namespace

/// Forks, collects the records before the deadline, and turns a dead or late child into an error line.
bool IsolatedReader::Read(const std::string &file, const FrameSink &sink, std::string &err)
{
   const Double_t seconds = SecondsFor(file, fTimeout);
   int fds[2];
   if (pipe(fds) != 0) {
      err = file + ": cannot start the reader (" + std::strerror(errno) + ")";
      return false;
   }
#ifdef F_SETPIPE_SZ
   fcntl(fds[0], F_SETPIPE_SZ, 1 << 20); // whole frames per write where Linux allows it
#endif
   std::fflush(nullptr); // the child must not write out the parent's buffered output again
   const pid_t parent = getpid();
   pid_t pid = fork();
   if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      err = file + ": cannot start the reader (" + std::strerror(errno) + ")";
      return false;
   }
   if (pid == 0) {
      close(fds[0]);
      Child(*fInner, file, fds[1], parent);
   }
   setpgid(pid, pid); // also here, so the group exists before any kill
   close(fds[1]);
   Deadline deadline(seconds);
   bool ok = false, finished = false, late = false, closed = false;
   std::string childErr;
   FrameHeader h;
   auto next = [&](void *buf, size_t size) {
      EReadEnd end = ReadAll(fds[0], buf, size, deadline);
      late = late || end == kReadLate;
      closed = closed || end == kReadEnd;
      return end == kReadDone;
   };
   while (!finished && next(&h, sizeof(h))) {
      if (h.fTag == kFrameRecord && h.fRows > 0 && h.fCols > 0 && (Long64_t)h.fRows * h.fCols <= kMaxPixels) {
         Frame f;
         f.fSource = file;
         f.fIndex = h.fIndex;
         f.fHasAngle = h.fHasAngle != 0;
         f.fAngle = h.fAngle;
         f.fPixelX = h.fPixelX;
         f.fPixelY = h.fPixelY;
         f.fRows = h.fRows;
         f.fCols = h.fCols;
         f.fFileFrames = h.fFileFrames;
         f.fPixels = TakeBuffer((size_t)h.fRows * h.fCols);
         if (!next(f.fPixels.data(), f.fPixels.size() * sizeof(Double_t))) break;
         // The deadline is the reader's: the time the sink takes with a frame, while the child waits, is not counted.
         const auto handed = std::chrono::steady_clock::now();
         if (!sink(f, childErr)) finished = true; // the sink's own error
         deadline.Extend(handed);
      } else if (h.fTag == kDoneRecord) {
         ok = finished = true;
      } else if (h.fTag == kErrorRecord && h.fCols >= 0 && h.fCols < 65536) {
         childErr.resize(h.fCols);
         finished = next(&childErr[0], childErr.size());
      } else {
         break;
      }
   }
   close(fds[0]);
   const int status = Reap(pid, !ok && !closed, deadline); // a closed pipe: the child is ending by itself
   if (late) {
      char text[64];
      std::snprintf(text, sizeof(text), "%.3g", seconds);
      err = file + ": the " + Format() + " library did not finish reading the file within " + text +
            " s (--reader-timeout); the file is corrupted";
      return false;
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
