// The whole import: which files, in which format, where the angles come
// from, the geometry, and the two outputs. tovalin-import is a thin front
// end to Import; the benchmarks call the same function.
#ifndef TOVALIN_IMPORT_IMPORTER_H
#define TOVALIN_IMPORT_IMPORTER_H

#include "Corrections.h"
#include "CurveFile.h"

#include <memory>

namespace TovalinImport {

/// Image formats; kAuto tells them apart by the first bytes of each file.
enum EFormat { kAuto, kHdf4, kHdf5, kTiff };

struct ImportOptions {
   std::vector<std::string> fInputs;   // image files, in scan order when angles come from elsewhere
   std::string fOutput;                // curve file
   int fCompress = 101;                // its compression setting (ROOT's default)
   std::string fLog;                   // scan log (empty: none written)
   Int_t fScan = 1;                    // scan number of the log line
   EFormat fFormat = kAuto;
   std::string fImageDataset;          // empty: the format's default
   std::string fAngleDataset;          // empty: the format's default
   std::string fSpecFile;              // angles from a SPEC file ...
   Int_t fSpecScan = -1;               // ... its scan (-1: fScan)
   std::string fSpecMotor;             // ... and motor column
   bool fHaveStartStep = false;        // angles start + k · step, k the frame in input order
   Double_t fStart = 0, fStep = 0;
   Geometry fGeometry;
   Double_t fTolerance = kStepTolerance;
   std::string fMotor;                 // motor name in the log line (empty: from the angle source)
   CorrectionOptions fCorrections;     // dark, flat, mask, hot pixels
   Double_t fPixelX = 0, fPixelY = 0;  // detector pixel along the image's columns and rows, µm; 0: from the files
   Double_t fReaderTimeout = 0;        // seconds per HDF file's reader (0: scaled with the file's size)
   Long64_t fMemoryBudget = 0;         // bytes the frames may take in memory, or in the frame store on
                                       // disk (0: half of what the machine, or the store's folder, has free)
   bool fStoreFrames = true;           // frames wait in a temporary store beside the curve file, not in memory
   bool fQuiet = false;                // no progress line
   size_t fBlockBytes = kCurveBlockBytes; // counts the curve writer gathers at a time (tests make it small)
};

/// What an import found, for the summary line.
struct ImportSummary {
   Int_t fFrames = 0, fNx = 0, fNy = 0;
   Double_t fStart = 0, fStep = 0;
   Int_t fMasked = 0, fHot = 0;        // map pixels emptied, and of them those found hot
   Double_t fPixelU = 0, fPixelV = 0;  // map pixel recorded in the curve file, µm; 0: none known
   std::string fPixelSource;
   bool fPixelStored = false;          // the curve file holds it ("pixelsize")
   std::string fLogLine;
};

/// Format of a file from its first bytes; false with err when it is none of them.
bool DetectFormat(const std::string &file, EFormat &format, std::string &err);

/// A reader for a format, with the dataset names of the options; without
/// withAngle it reads no angle dataset.
std::unique_ptr<FrameReader> MakeReader(EFormat format, const ImportOptions &o, bool withAngle = true);

/// Reads, transforms and orders all frames into scan (with o.fStoreFrames
/// into a temporary store beside o.fOutput); false with err set.
bool ReadScan(const ImportOptions &o, Scan &scan, std::string &err);

/// ReadScan, then the curve file and the scan-log line, both written under
/// temporary names and renamed only when both are complete.
bool Import(const ImportOptions &o, std::string &err, ImportSummary *summary = nullptr);

/// Bytes of memory the machine has free for new work (MemAvailable), or a large number when unknown.
Long64_t AvailableMemory();

/// Bytes free for this user on the file system of folder, or a large number when unknown.
Long64_t AvailableDisk(const std::string &folder);

/// Several scans of one SPEC file: the frames of the inputs, in input order,
/// go to the scans in the given order, as many to each as its SPEC scan has
/// points (the counts must add up); each scan gets its own curve file (the
/// output name with "{scan}" replaced by its number) and log line. A scan
/// that fails stops the rest; the scans written before it stay. summaries
/// gets one entry per scan written.
bool ImportScans(const ImportOptions &o, const std::vector<Int_t> &scans, std::vector<ImportSummary> &summaries,
                 std::string &err);

/// The output name of one scan: every "{scan}" of pattern replaced by its number.
std::string ScanOutputName(const std::string &pattern, Int_t scan);

/// Angle step in microradians from a step in degrees, as the inspector computes it.
Double_t MicroradPerStep(Double_t stepDeg);

} // namespace TovalinImport

#endif
