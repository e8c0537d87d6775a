// Output of an import: the per-pixel curve file the inspector reads (tree
// "rctree", branch "rchist", one TH1D per map pixel in the walk order) and
// the scan-log line that gives the inspector its angle scale.
#ifndef TOVALIN_IMPORT_CURVEFILE_H
#define TOVALIN_IMPORT_CURVEFILE_H

#include "OutputFile.h"
#include "ScanAssembly.h"

namespace TovalinImport {

/// Bytes of counts (as doubles) the curve writer gathers at a time by default.
const size_t kCurveBlockBytes = 128 << 20;

/// Writes the curve file of scan at path, replacing any file there: entry
/// (iy − 1) · nx + (ix − 1) holds pixel (ix, iy), one bin per frame, x axis
/// −½ .. steps − ½ in scan steps (bin k + 1 centred on step k), title "pixel (ix, iy)". False with err set.
/// A scan with a known pixel size also gets the object "pixelsize", a TNamed
/// whose title holds the map pixel's two sizes in µm ("60 60"); whether it
/// could be stored goes to pixelSizeStored (a file format that keeps no
/// TNamed leaves it out, and the curves are written all the same).
/// The curves are gathered a block of pixels (in entry order) of every frame
/// at a time, of at most blockBytes of counts (at least one curve); with
/// progress, a progress line on a terminal shows the writing.
bool WriteCurves(const std::string &path, const Scan &scan, std::string &err, bool *pixelSizeStored = nullptr,
                 int compress = 101, bool progress = false, size_t blockBytes = kCurveBlockBytes);

/// The title of the "pixelsize" object for a pixel of u × v µm: "U V".
std::string PixelSizeTitle(Double_t u, Double_t v);

/// The scan-log line of scan number: "#S N ascan MOTOR START END INTERVALS 1",
/// END = START + INTERVALS × step with INTERVALS = frames − 1, so that the
/// inspector's (END − START) / INTERVALS is the angle step.
std::string ScanLine(Int_t number, const std::string &motor, const Scan &scan);

/// The text of a scan log with the line of scan number in place: every
/// existing "#S N" line of that scan is replaced, or the line is appended.
/// When a later line also begins with "#S N" (scan 120 after scan 12, which
/// the inspector's reader would take instead) the line goes to the end. A
/// log whose line of the scan already gives the same start, end and step
/// count is returned as it is.
std::string UpdatedLog(const std::string &old, Int_t number, const std::string &line);

/// Writes the scan log at path with the line of scan number (UpdatedLog),
/// keeping every other line and the permissions of an existing log, under
/// the log's ReplaceLock. False with err set.
bool WriteScanLog(const std::string &path, Int_t number, const std::string &line, std::string &err);

/// The new text of the scan log at path written into out's temporary, for the
/// caller to commit; changed is false when the log already says the same
/// (then out is left unused). The caller holds the log's ReplaceLock.
bool PrepareScanLog(const std::string &path, Int_t number, const std::string &line, TovalinOutput::OutputFile &out,
                    bool &changed, std::string &err);

/// The name beside path under which this process writes it.
std::string PartName(const std::string &path);

/// Writes the curve file under a temporary name and renames it to path, so
/// that an interrupted run never leaves a file that looks complete.
bool WriteCurveFile(const std::string &path, const Scan &scan, std::string &err);

} // namespace TovalinImport

#endif
