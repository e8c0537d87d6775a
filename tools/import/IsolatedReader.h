// Runs another reader in a child process and passes its frames back through
// a pipe, so that a format library that crashes on a corrupted file (libhdf4
// does) costs one error line instead of the whole import.
#ifndef TOVALIN_IMPORT_ISOLATEDREADER_H
#define TOVALIN_IMPORT_ISOLATEDREADER_H

#include "ImportFrames.h"

#include <memory>

namespace TovalinImport {

/// Seconds a child may take over a file of size bytes: a base plus one second per megabyte.
Double_t ReaderDeadline(Long64_t size);

class IsolatedReader : public FrameReader {
public:
   /// timeout: seconds the child may take over one file; 0 scales with the file's size (ReaderDeadline).
   explicit IsolatedReader(std::unique_ptr<FrameReader> inner, Double_t timeout = 0)
      : fInner(std::move(inner)), fTimeout(timeout)
   {
   }
   /// The inner reader's frames and errors; a child that dies gives "FILE:
   /// the FORMAT library failed on the file (signal ...)", one that overruns
   /// its deadline is killed with its process group.
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override;
   const char *Format() const override { return fInner->Format(); }

private:
   std::unique_ptr<FrameReader> fInner;
   Double_t fTimeout;
};

} // namespace TovalinImport

#endif
