// tovalin-import: detector images taken at successive angles (NeXus HDF4 or
// HDF5, or TIFF with the angles from a SPEC file or a start and a step)
// into the per-pixel curve file and the scan-log line the inspector reads.
#include "CompressionOption.h"
#include "Hdf5Reader.h"
#include "Importer.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <new>

/// Reads "U" or "U,V", both positive micrometres.
static bool ParsePixelSize(const std::string &text, Double_t &u, Double_t &v)
{
   char *end = nullptr;
   u = std::strtod(text.c_str(), &end);
   if (*end == ',') {
      const char *second = end + 1;
      v = std::strtod(second, &end);
      if (end == second) return false;
   } else {
      v = u;
   }
   return *end == '\0' && end != text.c_str() && std::isfinite(u) && std::isfinite(v) && u > 0 && v > 0;
}

/// Reads "N", "N,M,..." or "N-M" (N ≤ M), scan numbers from 0, at most 10000 of them.
static bool ParseScans(const std::string &text, std::vector<Int_t> &scans)
{
   scans.clear();
   std::stringstream in(text);
   std::string item;
   while (std::getline(in, item, ',')) {
      char *end = nullptr;
      const long first = std::strtol(item.c_str(), &end, 10);
      long last = first;
      if (end == item.c_str() || !std::isdigit((unsigned char)item[0])) return false;
      if (*end == '-') {
         const char *second = end + 1;
         if (!std::isdigit((unsigned char)*second)) return false;
         last = std::strtol(second, &end, 10);
      }
      if (*end != '\0' || first < 0 || last < first || last > 999999999 || last - first >= 10000) return false;
      for (long n = first; n <= last; ++n) scans.push_back((Int_t)n);
      if (scans.size() > 10000) return false;
   }
   return !scans.empty() && (text.empty() || text.back() != ',');
}

static void PrintSummary(const TovalinImport::ImportOptions &o, const TovalinImport::ImportSummary &s);

/// Parses the command line into the import's options and runs it.
int main(int argc, char **argv)
{
   using namespace TovalinImport;
   ImportOptions o;
   std::vector<Int_t> region;
   std::string format = "auto", xAxis = "columns", yFirst = "last";
   bool quiet = false;

   CLI::App app{"Reads detector images taken at successive angles and writes the per-pixel curve file\n"
                "(tree \"rctree\", branch \"rchist\") and the scan-log line of the scan.",
                "tovalin-import"};
   app.add_option("FILE", o.fInputs, "image files (HDF4, HDF5 or TIFF)")->required()->check(CLI::ExistingFile);
   app.add_option("-o,--output", o.fOutput, "curve file to write")->required();
   app.add_option("--log", o.fLog, "scan log: the line \"#S N ...\" is replaced or appended")->required();
   std::string scanText;
   app.add_option("--scan", scanText,
                  "scan number N of the log line; several scans of a SPEC file as N,M,... or N-M "
                  "(one curve file each: put {scan} in -o)")
      ->required();
   app.add_option("--format", format, "input format")->check(CLI::IsMember({"auto", "hdf4", "hdf5", "tiff"}))
      ->capture_default_str();
   app.add_option("--image-dataset", o.fImageDataset,
                  "image dataset (HDF4 default \"data\", HDF5 default \"" + std::string(Hdf5Reader::kDefaultImage) + "\")");
   app.add_option("--angle-dataset", o.fAngleDataset,
                  "angle dataset in degrees (HDF4 default \"rotation_motor\", HDF5 default \"" +
                     std::string(Hdf5Reader::kDefaultAngle) + "\")");
   auto *spec = app.add_option("--spec", o.fSpecFile, "SPEC data file with the angles")->check(CLI::ExistingFile);
   auto *specScan = app.add_option("--spec-scan", o.fSpecScan, "scan of the SPEC file (default: --scan)")->needs(spec);
   auto *motor = app.add_option("--spec-motor", o.fSpecMotor, "motor column of the SPEC scan (label or number from 1)")
                    ->needs(spec);
   spec->needs(motor);
   auto *start = app.add_option("--start", o.fStart, "angle of the first frame in degrees");
   auto *step = app.add_option("--step", o.fStep, "angle step in degrees");
   start->needs(step);
   step->needs(start);
   start->excludes(spec);
   app.add_option("--region", region, "part of the image: X Y WIDTH HEIGHT in image pixels from 0")->expected(4);
   app.add_option("--bin", o.fGeometry.fBin, "sum BIN x BIN pixels into one (e.g. 2 or 4)")
      ->check(CLI::Range(1, 64))->capture_default_str();
   app.add_option("--x-axis", xAxis, "image axis along the map's x")->check(CLI::IsMember({"columns", "rows"}))
      ->capture_default_str();
   app.add_option("--y-first", yFirst, "image row (or column) at y bin 1")->check(CLI::IsMember({"first", "last"}))
      ->capture_default_str();
   app.add_option("--step-tolerance", o.fTolerance, "allowed deviation of a step, as a fraction of the mean step")
      ->check(CLI::Range(0.0, 0.5))->capture_default_str();
   app.add_option("--motor", o.fMotor, "motor name in the log line (default: the angle's source)");
   app.add_option("--reader-timeout", o.fReaderTimeout,
                  "seconds an HDF file's reader may take (default: 10 plus 1 per megabyte of the file)")
      ->check(CLI::Range(0.001, 1e6));
   app.add_option("--dark", o.fCorrections.fDark, "dark image subtracted from every frame (a series is averaged)")
      ->check(CLI::ExistingFile);
   app.add_option("--flat", o.fCorrections.fFlat, "flat field every frame is divided by, normalised to its mean")
      ->check(CLI::ExistingFile);
   app.add_option("--mask", o.fCorrections.fMask, "image whose non-zero pixels are dead or hot: their curves are empty")
      ->check(CLI::ExistingFile);
   app.add_option("--hot-pixels", o.fCorrections.fHotSigma,
                  "mask pixels whose summed counts exceed their 3 x 3 neighbours' by SIGMA robust deviations")
      ->check(CLI::PositiveNumber);
   std::string pixelSize;
   app.add_option("--pixel-size", pixelSize,
                  "detector pixel UM[,VM] in micrometres along the image's columns and rows "
                  "(default: the detector's x_pixel_size and y_pixel_size in NeXus/HDF5)");
   std::string compress = "zlib:1";
   app.add_option("--compress", compress, "compression of the curve file: none, zlib, lz4, zstd or lzma, with a level "
                                          "as zstd:5 (default zlib:1, ROOT's)");
   app.add_flag("-q,--quiet", quiet, "no summary line and no progress line");
   app.footer("Default orientation: the image as viewers show it - image columns along x, image row 0 at the\n"
              "top (map pixel (ix, iy) of NY rows is column ix-1, row NY-iy of the image); --y-first first puts\n"
              "row 0 at y bin 1. Frames are sorted by angle; a non-uniform step is an error.");
   app.set_version_flag("--version", std::string("tovalin-import ") + TOVALIN_VERSION);
   try {
      app.parse(argc, argv);
   } catch (const CLI::ParseError &e) {
      if (e.get_exit_code() == 0) return app.exit(e);
      std::fprintf(stderr, "tovalin-import: %s (see --help)\n", e.what());
      return 2;
   }
   if (!TovalinOutput::ParseCompression(compress, o.fCompress)) {
      std::fprintf(stderr, "tovalin-import: --compress needs none, zlib, lz4, zstd or lzma, optionally :LEVEL, got '%s'\n",
                   compress.c_str());
      return 2;
   }
   if (!pixelSize.empty() && !ParsePixelSize(pixelSize, o.fPixelX, o.fPixelY)) {
      std::fprintf(stderr, "tovalin-import: --pixel-size needs UM or UM,VM in micrometres, both above 0, got '%s'\n",
                   pixelSize.c_str());
      return 2;
   }
   o.fFormat = format == "hdf4" ? kHdf4 : format == "hdf5" ? kHdf5 : format == "tiff" ? kTiff : kAuto;
   o.fHaveStartStep = start->count() > 0;
   o.fGeometry.fXAlongRows = xAxis == "rows";
   o.fGeometry.fYFromLast = yFirst == "last";
   if (!region.empty()) {
      o.fGeometry.fX0 = region[0];
      o.fGeometry.fY0 = region[1];
      o.fGeometry.fWidth = region[2];
      o.fGeometry.fHeight = region[3];
      if (region[2] < 1 || region[3] < 1) {
         std::fprintf(stderr, "tovalin-import: --region needs a positive width and height\n");
         return 2;
      }
   }
   std::string err;
   std::vector<Int_t> scans;
   if (!ParseScans(scanText, scans)) {
      std::fprintf(stderr, "tovalin-import: --scan needs a scan number from 0, or several as N,M,... or N-M, got '%s'\n",
                   scanText.c_str());
      return 2;
   }
   if (scans.size() > 1 && specScan->count() > 0) {
      std::fprintf(stderr, "tovalin-import: --spec-scan names one scan; with several, --scan names the SPEC scans\n");
      return 2;
   }
   o.fScan = scans[0];
   o.fQuiet = quiet;
   std::vector<ImportSummary> summaries(1);
   bool ok = false;
   try {
      ok = scans.size() > 1 ? ImportScans(o, scans, summaries, err) : Import(o, err, &summaries[0]);
   } catch (const std::bad_alloc &) {
      err = "not enough memory for this import";
   }
   for (size_t i = 0; i < summaries.size() && (ok || scans.size() > 1); ++i) {
      ImportOptions each = o;
      each.fOutput = scans.size() > 1 ? ScanOutputName(o.fOutput, scans[i]) : o.fOutput;
      if (!quiet) PrintSummary(each, summaries[i]);
   }
   if (!ok) {
      std::fprintf(stderr, "tovalin-import: %s\n", err.c_str());
      return 1;
   }
   return 0;
}

/// The lines of one scan written: frames and angles, pixel size, masked pixels.

static void PrintSummary(const TovalinImport::ImportOptions &o, const TovalinImport::ImportSummary &s)
{
   using namespace TovalinImport;
   std::printf("tovalin-import: %d frames of %d x %d pixels, %.10g to %.10g deg in steps of %.10g deg "
               "(%.5g urad); wrote %s and \"%s\" in %s\n",
               s.fFrames, s.fNx, s.fNy, s.fStart, s.fStart + (s.fFrames - 1) * s.fStep, s.fStep,
               MicroradPerStep(s.fStep), o.fOutput.c_str(), s.fLogLine.c_str(), o.fLog.c_str());
   if (s.fPixelU > 0)
      std::printf("tovalin-import: map pixel %.6g x %.6g um (%s), %s\n", s.fPixelU, s.fPixelV, s.fPixelSource.c_str(),
                  s.fPixelStored ? "stored in the curve file as \"pixelsize\""
                                 : "not stored: this build's file format keeps no TNamed; give tovalin --pixel-size");
   const CorrectionOptions &c = o.fCorrections;
   if ((!c.fMask.empty() || !c.fFlat.empty() || c.fHotSigma > 0))
      std::printf("tovalin-import: %d map pixel%s masked (%d found hot), their curves written empty\n", s.fMasked,
                  s.fMasked == 1 ? "" : "s", s.fHot);
   std::fflush(stdout);
}
