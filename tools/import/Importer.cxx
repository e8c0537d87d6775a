// The import, from image files to the curve file and the scan-log line.
#include "Importer.h"

#include "Hdf4Reader.h"
#include "Hdf5Reader.h"
#include "IsolatedReader.h"
#include "SpecAngles.h"
#include "TiffReader.h"

#include "TMath.h"

#include "../fit/ProgressLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/statvfs.h>

namespace TovalinImport {

/// Looks at the signature bytes of the file.
bool DetectFormat(const std::string &file, EFormat &format, std::string &err)
{
   std::error_code ec;
   if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
      err = file + ": not a regular file";
      return false;
   }
   std::ifstream in(file, std::ios::binary);
   unsigned char head[8] = {0};
   if (!in || !in.read((char *)head, sizeof(head))) {
      err = in.is_open() ? file + ": too short for an image file"
                         : file + ": cannot open (" + std::strerror(errno) + ")";
      return false;
   }
   static const unsigned char hdf4[4] = {0x0e, 0x03, 0x13, 0x01};
   static const unsigned char hdf5[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
   if (!std::memcmp(head, hdf4, 4))
      format = kHdf4;
   else if (!std::memcmp(head, hdf5, 8))
      format = kHdf5;
   else if ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
            (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43)))
      format = kTiff;
   else {
      err = file + ": not an HDF4, HDF5 or TIFF file";
      return false;
   }
   return true;
}

/// Readers with the datasets of the options, or the format's defaults.
std::unique_ptr<FrameReader> MakeReader(EFormat format, const ImportOptions &o, bool withAngle)
{
   auto pick = [](const std::string &given, const char *fallback) { return given.empty() ? fallback : given; };
   switch (format) {
   // libhdf4 and libhdf5 can crash on a corrupted file: they run in a child process.
   case kHdf4:
      return std::make_unique<IsolatedReader>(
         std::make_unique<Hdf4Reader>(pick(o.fImageDataset, "data"),
                                      withAngle ? pick(o.fAngleDataset, "rotation_motor") : ""),
         o.fReaderTimeout);
   case kHdf5:
      return std::make_unique<IsolatedReader>(
         std::make_unique<Hdf5Reader>(pick(o.fImageDataset, Hdf5Reader::kDefaultImage),
                                      withAngle ? pick(o.fAngleDataset, Hdf5Reader::kDefaultAngle) : ""),
         o.fReaderTimeout);
   case kTiff: return std::make_unique<TiffReader>();
   default: return nullptr;
   }
}

namespace {

/// Gives the frames the angles of a SPEC file or of start and step, in input order.
bool AssignAngles(const ImportOptions &o, std::vector<Frame> &frames, std::string &err)
{
   if (o.fHaveStartStep) {
      for (size_t k = 0; k < frames.size(); ++k) frames[k].fAngle = o.fStart + k * o.fStep;
      return true;
   }
   if (!o.fSpecFile.empty()) {
      std::vector<Double_t> angles;
      Int_t scan = o.fSpecScan >= 0 ? o.fSpecScan : o.fScan;
      if (!ReadSpecAngles(o.fSpecFile, scan, o.fSpecMotor, angles, err)) return false;
      if (angles.size() != frames.size()) {
         err = o.fSpecFile + ": scan " + std::to_string(scan) + " has " + std::to_string(angles.size()) +
               " points for " + std::to_string(frames.size()) + " frames";
         return false;
      }
      for (size_t k = 0; k < frames.size(); ++k) frames[k].fAngle = angles[k];
      return true;
   }
   for (const Frame &f : frames)
      if (!f.fHasAngle) {
         err = f.fSource + ": no angle in the file; give a SPEC file (--spec) or --start and --step";
         return false;
      }
   return true;
}

} // namespace

/// The "MemAvailable" line of /proc/meminfo.
Long64_t AvailableMemory()
{
   std::ifstream in("/proc/meminfo");
   std::string key;
   Long64_t kB = 0;
   while (in >> key >> kB) {
      if (key == "MemAvailable:") return kB * 1024;
      in.ignore(1 << 10, '\n');
   }
   return (Long64_t)1 << 50;
}

Long64_t AvailableDisk(const std::string &folder)
{
   struct statvfs fs;
   if (statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return (Long64_t)1 << 50;
   return (Long64_t)fs.f_bavail * (Long64_t)fs.f_frsize;
}

namespace {

/// The folder of a file's path.
std::string FolderOf(const std::string &path)
{
   const size_t slash = path.rfind('/');
   return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

/// Bytes the frames may take, in memory or in the store: the frames and the
/// curve file's copy of them each take as much.
Long64_t FrameBudget(const ImportOptions &o)
{
   if (o.fMemoryBudget > 0) return o.fMemoryBudget / 2;
   return (o.fStoreFrames ? AvailableDisk(FolderOf(o.fOutput)) : AvailableMemory()) / 2;
}

/// The temporary frame store of an import, beside its curve file (null when frames stay in memory).
bool OpenStore(const ImportOptions &o, std::shared_ptr<FrameStore> &store, std::string &err)
{
   if (!o.fStoreFrames) return true;
   store = std::make_shared<FrameStore>();
   if (store->Open(FolderOf(o.fOutput), err)) return true;
   err = o.fOutput + ": " + err;
   return false;
}

/// Frames expected in all, for the progress line: those read, this file's, and as many for each file to come.
Long64_t ExpectedFrames(size_t read, const Frame &f, size_t filesLeft)
{
   const Long64_t inFile = std::max<Long64_t>(f.fFileFrames, f.fIndex + 1);
   return (Long64_t)read - f.fIndex + inFile * (Long64_t)(1 + filesLeft);
}

} // namespace

namespace {

/// The correction images, read as the scan's own images are.
bool LoadCorrections(const ImportOptions &o, Corrections &corrections, std::string &err)
{
   auto source = [&o](const std::string &file, std::vector<Frame> &frames, std::string &e) {
      EFormat format = o.fFormat;
      if (format == kAuto && !DetectFormat(file, format, e)) return false;
      std::unique_ptr<FrameReader> reader = MakeReader(format, o, false);
      return ReadAll(*reader, file, frames, e);
   };
   return corrections.Load(o.fCorrections, source, err);
}

/// Empties the curves of the masked and the hot map pixels.
bool MaskPixels(const ImportOptions &o, const Corrections &corrections, Scan &scan, std::string &err)
{
   std::vector<unsigned char> mask;
   if (!corrections.MapMask(o.fGeometry, scan.fNx, scan.fNy, mask, err)) return false;
   if (o.fCorrections.fHotSigma > 0) {
      std::vector<Double_t> sums;
      if (!SumCounts(scan, sums, err)) return false;
      scan.fHot = FindHotPixels(sums, scan.fNx, scan.fNy, o.fCorrections.fHotSigma, mask);
   }
   scan.fMasked = (Int_t)std::count(mask.begin(), mask.end(), 1);
   ApplyMask(scan, mask);
   return true;
}

/// The map pixel: the detector's (the option's, else the files'), turned and binned as the image is.
void SetPixelSize(const ImportOptions &o, Scan &scan)
{
   Double_t x = o.fPixelX, y = o.fPixelY;
   scan.fPixelSource = "from --pixel-size";
   if (!(x > 0 && y > 0)) {
      x = scan.fFrames[0].fPixelX, y = scan.fFrames[0].fPixelY;
      scan.fPixelSource = "from the detector's x_pixel_size and y_pixel_size";
   }
   if (!(x > 0 && y > 0)) {
      scan.fPixelSource.clear();
      return;
   }
   const Geometry &g = o.fGeometry;
   scan.fPixelU = (g.fXAlongRows ? y : x) * g.fBin;
   scan.fPixelV = (g.fXAlongRows ? x : y) * g.fBin;
}

} // namespace

/// Each file through its reader; every frame the size of the first, then cut and binned at once.
namespace {

/// Every frame of the inputs in input order, corrected, cut, binned and
/// turned; with a store, its pixels go there at once.
bool ReadFrames(const ImportOptions &o, const Corrections &corrections, FrameStore *store, std::vector<Frame> &frames,
                std::string &err)
{
   if (o.fInputs.empty()) {
      err = "no input files";
      return false;
   }
   if (o.fHaveStartStep && !(o.fStep > 0) && !(o.fStep < 0)) {
      err = "--step must not be 0";
      return false;
   }
   Int_t rows = 0, cols = 0;
   std::string first;
   const Long64_t budget = FrameBudget(o);
   Long64_t held = 0;
   TovalinTools::ProgressLine progress("tovalin-import: reading", "frames", o.fQuiet);
   for (size_t input = 0; input < o.fInputs.size(); ++input) {
      const std::string &file = o.fInputs[input];
      EFormat format = o.fFormat;
      if (format == kAuto && !DetectFormat(file, format, err)) return false;
      // Angles from elsewhere: the files' own angle datasets are not read.
      std::unique_ptr<FrameReader> reader = MakeReader(format, o, !o.fHaveStartStep && o.fSpecFile.empty());
      auto sink = [&](Frame &f, std::string &e) {
         if (first.empty()) {
            first = f.fSource;
            rows = f.fRows;
            cols = f.fCols;
         } else if (f.fRows != rows || f.fCols != cols) {
            e = f.fSource + ": frames of different sizes: " + std::to_string(f.fCols) + " x " + std::to_string(f.fRows) +
                " pixels, but " + first + " has " + std::to_string(cols) + " x " + std::to_string(rows);
            return false;
         }
         if (frames.size() >= (size_t)kMaxFrames) {
            e = f.fSource + ": more than " + std::to_string(kMaxFrames) + " frames";
            return false;
         }
         progress((Long64_t)frames.size(), ExpectedFrames(frames.size(), f, o.fInputs.size() - 1 - input));
         if (!corrections.Apply(f, e) || !o.fGeometry.Apply(f, e)) return false;
         if (store) {
            const Long64_t before = store->Bytes();
            if (!store->Put(f.fPixels, f.fSlot, e)) return false;
            held += store->Bytes() - before + (Long64_t)sizeof(Frame);
            ReturnBuffer(f.fPixels);
         } else {
            held += (Long64_t)(f.fPixels.size() * sizeof(Double_t) + sizeof(Frame));
         }
         if (held > budget) {
            e = f.fSource + ": the scan needs more " + (store ? "disk space than the curve file's folder" : "memory than this machine") +
                " has free (" + std::to_string(held >> 20) + " MB after " + std::to_string(frames.size() + 1) +
                " frames of " + std::to_string(f.fCols) + " x " + std::to_string(f.fRows) + " pixels)";
            return false;
         }
         frames.push_back(std::move(f));
         return true;
      };
      if (!reader->Read(file, sink, err)) return false;
   }
   progress((Long64_t)frames.size(), (Long64_t)frames.size());
   return true;
}

/// Frames with their angles into a scan, masked, with its pixel size.
bool FinishScan(const ImportOptions &o, const Corrections &corrections, std::vector<Frame> frames, Scan &scan,
                std::string &err)
{
   if (!AssembleScan(std::move(frames), o.fTolerance, scan, err) || !MaskPixels(o, corrections, scan, err))
      return false;
   SetPixelSize(o, scan);
   return true;
}

} // namespace

bool ReadScan(const ImportOptions &o, Scan &scan, std::string &err)
{
   Corrections corrections;
   std::vector<Frame> frames;
   std::shared_ptr<FrameStore> store;
   if (!LoadCorrections(o, corrections, err) || !OpenStore(o, store, err) ||
       !ReadFrames(o, corrections, store.get(), frames, err) || !AssignAngles(o, frames, err))
      return false;
   scan.fStore = store;
   return FinishScan(o, corrections, std::move(frames), scan, err);
}

/// The inspector's own formula, evaluated in its order.
Double_t MicroradPerStep(Double_t stepDeg)
{
   return TMath::Pi() / 180 * stepDeg * 1000000;
}

namespace {

/// Motor name for the log line: the option, or the name of the angle's source.
std::string MotorName(const ImportOptions &o)
{
   std::string motor = o.fMotor;
   if (motor.empty() && o.fHaveStartStep) motor = "angle";
   if (motor.empty() && !o.fSpecFile.empty()) motor = o.fSpecMotor;
   if (motor.empty() && !o.fAngleDataset.empty()) motor = o.fAngleDataset;
   if (motor.empty()) {
      EFormat format = o.fFormat;
      std::string ignored;
      if (format == kAuto) DetectFormat(o.fInputs[0], format, ignored);
      motor = format == kHdf4 ? "rotation_motor" : Hdf5Reader::kDefaultAngle;
   }
   return motor.substr(motor.rfind('/') + 1); // the last part of a dataset path
}

/// True when both paths name one existing file.
bool SameFile(const std::string &a, const std::string &b)
{
   std::error_code ec;
   return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

/// Refuses outputs that would overwrite an input or each other.
bool CheckOutputs(const ImportOptions &o, std::string &err)
{
   std::vector<std::string> inputs = o.fInputs;
   for (const std::string &file : {o.fSpecFile, o.fCorrections.fDark, o.fCorrections.fFlat, o.fCorrections.fMask})
      if (!file.empty()) inputs.push_back(file);
   for (const std::string &in : inputs)
      for (const std::string &out : {o.fOutput, o.fLog})
         if (SameFile(in, out)) {
            err = out + ": the output would replace the input " + in;
            return false;
         }
   if (o.fOutput.empty() || o.fOutput == o.fLog || SameFile(o.fOutput, o.fLog)) {
      err = o.fOutput.empty() ? "no curve file to write" : o.fOutput + ": the curve file and the log are one file";
      return false;
   }
   return true;
}

} // namespace

/// Reads, then writes the curve file and the log beside their final names;
/// under the log's lock, the curve file is renamed into place first, then the log.
namespace {

/// The curve file and the log line of a scan read.
bool WriteOutputs(const ImportOptions &o, const Scan &scan, std::string &err, ImportSummary *summary)
{
   const std::string line = ScanLine(o.fScan, MotorName(o), scan);
   TovalinOutput::OutputFile curves(o.fOutput);
   if (!curves.Create(err)) return false;
   bool pixelStored = false;
   if (!WriteCurves(curves.Temporary(), scan, err, &pixelStored, o.fCompress, !o.fQuiet, o.fBlockBytes)) {
      err = o.fOutput + ": cannot write the curve file";
      return false;
   }
   std::unique_ptr<TovalinOutput::ReplaceLock> lock;
   TovalinOutput::OutputFile log(o.fLog);
   bool logChanged = false;
   if (!o.fLog.empty()) {
      lock = std::make_unique<TovalinOutput::ReplaceLock>(o.fLog);
      if (!lock->Held()) {
         err = lock->Failure();
         return false;
      }
      if (!PrepareScanLog(o.fLog, o.fScan, line, log, logChanged, err)) return false;
   }
   // A log line never names a curve file that is not there.
   if (!curves.Commit(err) || (logChanged && !log.Commit(err))) return false;
   if (summary) {
      summary->fFrames = scan.Steps();
      summary->fNx = scan.fNx;
      summary->fNy = scan.fNy;
      summary->fStart = scan.fStart;
      summary->fStep = scan.fStep;
      summary->fMasked = scan.fMasked;
      summary->fHot = scan.fHot;
      summary->fPixelU = scan.fPixelU;
      summary->fPixelV = scan.fPixelV;
      summary->fPixelSource = scan.fPixelSource;
      summary->fPixelStored = pixelStored;
      summary->fLogLine = line;
   }
   return true;
}

} // namespace

bool Import(const ImportOptions &o, std::string &err, ImportSummary *summary)
{
   if (!CheckOutputs(o, err)) return false;
   TovalinOutput::RemoveStaleTemporaries(o.fOutput);
   if (!o.fLog.empty()) TovalinOutput::RemoveStaleTemporaries(o.fLog);
   Scan scan;
   return ReadScan(o, scan, err) && WriteOutputs(o, scan, err, summary);
}

std::string ScanOutputName(const std::string &pattern, Int_t scan)
{
   std::string name = pattern;
   const std::string mark = "{scan}";
   for (size_t at = name.find(mark); at != std::string::npos; at = name.find(mark, at))
      name.replace(at, mark.size(), std::to_string(scan));
   return name;
}

bool ImportScans(const ImportOptions &o, const std::vector<Int_t> &scans, std::vector<ImportSummary> &summaries,
                 std::string &err)
{
   summaries.clear();
   if (o.fSpecFile.empty() || o.fSpecMotor.empty())
      return err = "several scans take their angles from a SPEC file: give --spec and --spec-motor", false;
   if (o.fOutput.find("{scan}") == std::string::npos)
      return err = o.fOutput + ": with several scans the curve file's name needs {scan} (e.g. S1_scan{scan}_curves.root)",
             false;
   std::vector<ImportOptions> each;
   for (Int_t scan : scans) {
      ImportOptions s = o;
      s.fScan = scan;
      s.fSpecScan = scan;
      s.fOutput = ScanOutputName(o.fOutput, scan);
      if (!CheckOutputs(s, err)) return false;
      each.push_back(s);
   }
   // Every scan's angles first, so that a count that does not add up writes nothing.
   std::vector<std::vector<Double_t>> angles(scans.size());
   size_t points = 0;
   for (size_t i = 0; i < scans.size(); ++i) {
      if (!ReadSpecAngles(o.fSpecFile, scans[i], o.fSpecMotor, angles[i], err)) return false;
      points += angles[i].size();
   }
   Corrections corrections;
   std::vector<Frame> frames;
   std::shared_ptr<FrameStore> store;
   if (!LoadCorrections(o, corrections, err) || !OpenStore(each[0], store, err) ||
       !ReadFrames(o, corrections, store.get(), frames, err))
      return false;
   if (points != frames.size())
      return err = o.fSpecFile + ": the " + std::to_string(scans.size()) + " scans have " + std::to_string(points) +
                   " points for " + std::to_string(frames.size()) + " frames",
             false;
   size_t next = 0;
   for (size_t i = 0; i < scans.size(); ++i) {
      // The scan's frames, in input order, with the scan's own angles.
      std::vector<Frame> part(std::make_move_iterator(frames.begin() + next),
                              std::make_move_iterator(frames.begin() + next + angles[i].size()));
      for (size_t k = 0; k < part.size(); ++k) part[k].fAngle = angles[i][k];
      next += angles[i].size();
      TovalinOutput::RemoveStaleTemporaries(each[i].fOutput);
      if (!each[i].fLog.empty()) TovalinOutput::RemoveStaleTemporaries(each[i].fLog);
      Scan scan;
      scan.fStore = store;
      ImportSummary summary;
      if (!FinishScan(each[i], corrections, std::move(part), scan, err) || !WriteOutputs(each[i], scan, err, &summary))
         return err = "scan " + std::to_string(scans[i]) + ": " + err, false;
      summaries.push_back(summary);
   }
   return true;
}

} // namespace TovalinImport
