// Runs another reader in a child process and passes its frames back through
// a pipe, so that a format library that crashes on a corrupted file (libhdf4
// does) costs one error line instead of the whole import.
#ifndef TOVALIN_IMPORT_ISOLATEDREADER_H
#define TOVALIN_IMPORT_ISOLATEDREADER_H

#include "ImportFrames.h"

#include <memory>

namespace TovalinImport {

class IsolatedReader : public FrameReader {
public:
   explicit IsolatedReader(std::unique_ptr<FrameReader> inner) : fInner(std::move(inner)) {}
   /// The inner reader's frames and errors; a child that dies gives "FILE:
   /// the FORMAT library failed on the file (signal ...)".
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override;
   const char *Format() const override { return fInner->Format(); }

private:
   std::unique_ptr<FrameReader> fInner;
};

} // namespace TovalinImport

#endif
