// Files the tools and the program write: each goes to a temporary beside its
// final name, created exclusively and never through a link, and is renamed
// over the final name only when complete. A run removes the temporaries that
// killed runs left of its own output names.
#ifndef TOVALIN_OUTPUTFILE_H
#define TOVALIN_OUTPUTFILE_H

#include <string>
#include <sys/types.h>

namespace TovalinOutput {

/// The temporary of path for process pid: "DIR/STEM.part-PID.EXT" (the
/// extension kept, so that writers choosing a format by it still do).
std::string TemporaryName(const std::string &path, long pid);

/// Removes the temporaries of path whose process is gone; their number.
int RemoveStaleTemporaries(const std::string &path);

/// One file on its way to its final name.
class OutputFile {
public:
   explicit OutputFile(std::string path);
   ~OutputFile(); ///< removes the temporary unless committed
   OutputFile(const OutputFile &) = delete;
   OutputFile &operator=(const OutputFile &) = delete;

   /// Creates the temporary (O_CREAT | O_EXCL | O_NOFOLLOW); false with err set.
   bool Create(std::string &err);
   /// The temporary's name, for writers that open files by name (they replace
   /// or truncate the file Create made).
   const std::string &Temporary() const { return fTemporary; }
   const std::string &Path() const { return fPath; }
   /// Appends bytes to the temporary through the descriptor Create opened.
   bool Write(const std::string &bytes, std::string &err);
   /// Flushes the temporary to disk, gives it the permissions of the file it
   /// replaces (or the new file's), and renames it over the final name.
   bool Commit(std::string &err);
   /// Removes the temporary.
   void Discard();

private:
   std::string fPath, fTemporary;
   int fFd = -1;
   mode_t fMode = 0644;
   bool fCreated = false, fCommitted = false;
};

/// Writes bytes to path through a temporary; false with err set.
bool WriteFile(const std::string &path, const std::string &bytes, std::string &err);

/// An exclusive lock held while a file is read, changed and replaced, so that
/// concurrent runs do not lose each other's changes. It locks the file's
/// folder, which the replacement leaves in place.
class ReplaceLock {
public:
   explicit ReplaceLock(const std::string &path);
   ~ReplaceLock();
   ReplaceLock(const ReplaceLock &) = delete;
   ReplaceLock &operator=(const ReplaceLock &) = delete;
   /// False when the lock could not be taken.
   bool Held() const { return fHeld; }
   /// "PATH: cannot write (reason)" for a lock that could not be taken.
   std::string Failure() const;

private:
   std::string fPath;
   int fFd = -1, fError = 0;
   bool fHeld = false;
};

} // namespace TovalinOutput

#endif
