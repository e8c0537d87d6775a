// tovalin-fit: fits every pixel's rocking curve of one or several curve
// files (one per scan) and writes the eight result maps of each, which the
// inspector normalizes and shows.
#include "CompressionOption.h"
#include "FitCurves.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <vector>

/// The maps file of a curve file when -o is not given: "X_curves.root" gives
/// "X_maps.root", any other "X.EXT" "X_maps.EXT".
static std::string MapsFileOf(const std::string &curves)
{
   const size_t slash = curves.rfind('/'), dot = curves.rfind('.');
   const size_t end = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : curves.size();
   std::string stem = curves.substr(0, end);
   const std::string suffix = "_curves";
   if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
      stem.resize(stem.size() - suffix.size());
   return stem + "_maps" + curves.substr(end);
}

/// Parses the command line, fits each curve file, and reports each outcome in one line.
int main(int argc, char **argv)
{
   TovalinTools::FitOptions o;
   std::vector<std::string> curveFiles;
   CLI::App app("Fits the rocking curve of every pixel of CURVES (tree \"rctree\", branch \"rchist\") and writes "
                "the maps hbase, hamp, hmu, hsigma, hmean, hrms, hmax and hpeak into MAPS.",
                "tovalin-fit");
   app.add_option("CURVES", curveFiles, "the curve file, or one per scan")->required();
   app.add_option("-o,--output", o.fMaps,
                  "the maps file to write, replaced when it exists (one curve file only; default: "
                  "X_maps.root for X_curves.root)");
   app.add_option("--threads", o.fThreads, "fitting threads (default: every core)")->check(CLI::Range(1, 4096));
   app.add_option("--nx", o.fNx, "pixels per row (default: from the title \"pixel (NX, NY)\" of the last curve)")
      ->check(CLI::Range(1, 1000000000));
   std::string compress = "zlib:1";
   app.add_option("--compress", compress, "compression of the maps file: none, zlib, lz4, zstd or lzma, with a level "
                                          "as zstd:5 (default zlib:1, ROOT's)");
   app.add_flag("-q,--quiet", o.fQuiet, "no progress line and no summary");
   app.set_version_flag("--version", std::string("tovalin-fit ") + TOVALIN_VERSION);
   try {
      app.parse(argc, argv);
   } catch (const CLI::CallForHelp &e) {
      return app.exit(e);
   } catch (const CLI::CallForVersion &e) {
      return app.exit(e);
   } catch (const CLI::ParseError &e) {
      std::fprintf(stderr, "tovalin-fit: %s (see --help)\n", e.what());
      return 2;
   }
   if (!TovalinOutput::ParseCompression(compress, o.fCompress)) {
      std::fprintf(stderr, "tovalin-fit: --compress needs none, zlib, lz4, zstd or lzma, optionally :LEVEL, got '%s'\n",
                   compress.c_str());
      return 2;
   }
   if (curveFiles.size() > 1 && !o.fMaps.empty()) {
      std::fprintf(stderr, "tovalin-fit: -o names one maps file; with several curve files each maps file is named "
                           "after its curve file (see --help)\n");
      return 2;
   }
   const bool named = !o.fMaps.empty();
   int status = 0;
   for (const std::string &curves : curveFiles) {
      o.fCurves = curves;
      if (!named) o.fMaps = MapsFileOf(curves);
      std::string err, pixelSize;
      Int_t nx = 0, ny = 0;
      bool ok = false;
      try {
         ok = TovalinTools::FitCurveFile(o, err, &nx, &ny, &pixelSize);
      } catch (const std::bad_alloc &) {
         // The readers size what they allocate by the bytes a file holds; a
         // request that still cannot be met ends here, as one line.
         err = "not enough memory to fit " + curves;
      }
      if (!ok) {
         if (!err.empty()) std::fprintf(stderr, "tovalin-fit: %s\n", err.c_str());
         status = 1;
         continue;
      }
      if (o.fQuiet) continue;
      std::printf("tovalin-fit: fitted %d x %d pixels of %s into %s", nx, ny, o.fCurves.c_str(), o.fMaps.c_str());
      if (!pixelSize.empty()) std::printf(" with its pixel size \"%s\" (um)", pixelSize.c_str());
      std::printf("\n");
      std::fflush(stdout);
   }
   return status;
}
