// mkscan's detector frames: the model scan as the detector would record it,
// a NeXus/HDF5 frame stack or one 16-bit TIFF per step, written a block of
// image rows at a time so that memory does not grow with the scan.
#ifndef TOVALIN_MKSCAN_FRAMEWRITER_H
#define TOVALIN_MKSCAN_FRAMEWRITER_H

#include "ScanWriter.h"

namespace mkscan {

/// Writes the HDF5 stack FrameStackName(o): uint16 frames under
/// "/entry/instrument/detector/data" [steps][ny][nx], the angles in degrees
/// under "/entry/sample/rotation_angle". False with err set.
bool WriteFrameStack(const Options &o, const Crystal &crystal, std::string &err);

/// Writes FrameTiffName(o, k) for every step k: 16-bit grey, in strips. False with err set.
bool WriteFrameTiffs(const Options &o, const Crystal &crystal, std::string &err);

/// Makes the output folder and writes the frames of o.fFrames and the scan log; false with err set.
bool RunFrames(const Options &o, std::string &err);

} // namespace mkscan

#endif
