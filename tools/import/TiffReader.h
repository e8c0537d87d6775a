// Reader of TIFF images through libtiff: every page of a file is one frame
// (one grey channel of unsigned, signed or floating-point samples). TIFF
// files carry no angle; it comes from a SPEC file or from a start and a step.
#ifndef TOVALIN_IMPORT_TIFFREADER_H
#define TOVALIN_IMPORT_TIFFREADER_H

#include "ImportFrames.h"

namespace TovalinImport {

class TiffReader : public FrameReader {
public:
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override;
   const char *Format() const override { return "TIFF"; }
};

} // namespace TovalinImport

#endif
