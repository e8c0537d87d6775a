// Temporaries beside the final names, exclusive creation, rename into place.
#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TovalinOutput {

namespace {

/// Folder and file name of path ("." for a bare name).
void Split(const std::string &path, std::string &dir, std::string &name)
{
   size_t slash = path.rfind('/');
   dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
   name = slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Stem and extension (with its dot) of a file name; a leading dot belongs to the stem.
void StemAndExtension(const std::string &name, std::string &stem, std::string &ext)
{
   size_t dot = name.rfind('.');
   if (dot == std::string::npos || dot == 0) dot = name.size();
   stem = name.substr(0, dot);
   ext = name.substr(dot);
}

/// The process number in name when it is prefix, digits, suffix; 0 otherwise.
long PidIn(const std::string &name, const std::string &prefix, const std::string &suffix)
{
   if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
       name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      return 0;
   const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
   if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
   return std::atol(digits.c_str());
}

/// "PATH: cannot write (reason)".
std::string Failure(const std::string &path, int error)
{
   return path + ": cannot write (" + std::strerror(error) + ")";
}

} // namespace

std::string TemporaryName(const std::string &path, long pid)
{
   const size_t start = path.rfind('/') + 1; // 0 for a bare name
   std::string stem, ext;
   StemAndExtension(path.substr(start), stem, ext);
   return path.substr(0, start) + stem + ".part-" + std::to_string(pid) + ext;
}

int RemoveStaleTemporaries(const std::string &path)
{
   std::string dir, name, stem, ext;
   Split(path, dir, name);
   StemAndExtension(name, stem, ext);
   DIR *d = opendir(dir.c_str());
   if (!d) return 0;
   int removed = 0;
   const long self = (long)getpid();
   while (dirent *e = readdir(d)) {
      const std::string entry = e->d_name;
      long pid = PidIn(entry, stem + ".part-", ext);
      if (!pid) pid = PidIn(entry, name + ".part-", ""); // the form earlier versions wrote
      if (pid <= 0 || pid == self || kill((pid_t)pid, 0) == 0 || errno != ESRCH) continue;
      if (unlinkat(dirfd(d), entry.c_str(), 0) == 0) ++removed; // the name only, never a link's target
   }
   closedir(d);
   return removed;
}

OutputFile::OutputFile(std::string path) : fPath(std::move(path)), fTemporary(TemporaryName(fPath, (long)getpid())) {}

OutputFile::~OutputFile()
{
   if (!fCommitted) Discard();
}

bool OutputFile::Create(std::string &err)
{
   const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
   fFd = open(fTemporary.c_str(), flags, 0666);
   // Our own name already there: a dead process of the same number, or a planted
   // link; removing the name is safe, and the retry is exclusive again.
   if (fFd < 0 && errno == EEXIST && unlink(fTemporary.c_str()) == 0) fFd = open(fTemporary.c_str(), flags, 0666);
   if (fFd < 0) {
      err = Failure(fPath, errno);
      return false;
   }
   fCreated = true;
   struct stat st;
   if (lstat(fPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      fMode = st.st_mode & 07777; // a replaced file keeps its permissions
   else if (fstat(fFd, &st) == 0)
      fMode = st.st_mode & 07777; // a new one gets the umask's
   return true;
}

bool OutputFile::Write(const std::string &bytes, std::string &err)
{
   const char *p = bytes.data();
   size_t left = bytes.size();
   while (left) {
      ssize_t n = fFd >= 0 ? write(fFd, p, left) : -1;
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
         err = Failure(fPath, fFd < 0 ? EBADF : n < 0 ? errno : ENOSPC);
         return false;
      }
      p += n;
      left -= (size_t)n;
   }
   return true;
}

bool OutputFile::Commit(std::string &err)
{
   if (fFd >= 0) {
      const bool closed = close(fFd) == 0;
      fFd = -1;
      if (!closed) {
         err = Failure(fPath, errno);
         return false;
      }
   }
   // Whatever wrote the temporary by name, what is renamed is a regular file, not a link.
   const int fd = open(fTemporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
   struct stat st;
   int error = 0;
   if (fd < 0)
      error = errno;
   else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
      error = EINVAL;
   else if (fchmod(fd, fMode) != 0 || fsync(fd) != 0)
      error = errno;
   if (fd >= 0) close(fd);
   if (!error && rename(fTemporary.c_str(), fPath.c_str()) != 0) error = errno;
   if (error) {
      err = Failure(fPath, error);
      Discard();
      return false;
   }
   fCommitted = true;
   return true;
}

void OutputFile::Discard()
{
   if (fFd >= 0) close(fFd);
   fFd = -1;
   if (fCreated) unlink(fTemporary.c_str());
   fCreated = false;
}

bool WriteFile(const std::string &path, const std::string &bytes, std::string &err)
{
   OutputFile out(path);
   return out.Create(err) && out.Write(bytes, err) && out.Commit(err);
}

ReplaceLock::ReplaceLock(const std::string &path) : fPath(path)
{
   std::string dir, name;
   Split(path, dir, name);
   fFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (fFd < 0) {
      fError = errno;
      return;
   }
   int rc;
   while ((rc = flock(fFd, LOCK_EX)) != 0 && errno == EINTR) {
   }
   fHeld = rc == 0;
   if (!fHeld) fError = errno;
}

std::string ReplaceLock::Failure() const
{
   return TovalinOutput::Failure(fPath, fError);
}

ReplaceLock::~ReplaceLock()
{
   if (fFd >= 0) close(fFd); // releases the lock
}

} // namespace TovalinOutput
