// tovalin-fit: fits every pixel's rocking curve of a curve file and writes
// the eight result maps that the inspector normalizes and shows.
#include "FitCurves.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <string>

/// Parses the command line, fits, and reports the outcome in one line.
int main(int argc, char **argv)
{
   TovalinTools::FitOptions o;
   CLI::App app("Fits the rocking curve of every pixel of CURVES (tree \"rctree\", branch \"rchist\") and writes "
                "the maps hbase, hamp, hmu, hsigma, hmean, hrms, hmax and hpeak into MAPS.",
                "tovalin-fit");
   app.add_option("CURVES", o.fCurves, "the curve file")->required();
   app.add_option("-o,--output", o.fMaps, "the maps file to write (replaced when it exists)")->required();
   app.add_option("--threads", o.fThreads, "fitting threads (default: every core)")->check(CLI::Range(1, 4096));
   app.add_option("--nx", o.fNx, "pixels per row (default: from the title \"pixel (NX, NY)\" of the last curve)")
      ->check(CLI::Range(1, 1000000000));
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
   std::string err;
   Int_t nx = 0, ny = 0;
   bool ok = false;
   try {
      ok = TovalinTools::FitCurveFile(o, err, &nx, &ny);
   } catch (const std::bad_alloc &) {
      // The readers size what they allocate by the bytes a file holds; a
      // request that still cannot be met ends here, as one line.
      err = "not enough memory to fit " + o.fCurves;
   }
   if (!ok) {
      if (!err.empty()) std::fprintf(stderr, "tovalin-fit: %s\n", err.c_str());
      return 1;
   }
   if (!o.fQuiet) std::printf("tovalin-fit: fitted %d x %d pixels of %s into %s\n", nx, ny, o.fCurves.c_str(), o.fMaps.c_str());
   return 0;
}
