// mkscan: writes a synthetic rocking-curve scan (curve file, result maps,
// scan log and its companion file) for trying and testing the inspector.
#include "FrameWriter.h"

#include <cstdio>
#include <cstring>

namespace {

/// The usage text.
void Usage()
{
   std::printf("usage: mkscan [--seed N] [--nx N] [--ny N] [--steps N] [--scan N] [--prefix S] [--out DIR]\n"
               "              [--threads N] [--frames hdf5|tiff] [--quiet]\n"
               "writes DIR/S_scanN_curves.root, DIR/S_scanN_maps.root (fitted with N threads, default every\n"
               "core), DIR/S.log and DIR/S.log.info; with --frames the detector frames instead of the curve\n"
               "and maps files: DIR/S_scanN_frames.h5 (HDF5) or DIR/S_scanN_frames/frame_NNNN.tif (TIFF)\n");
}

} // namespace

/// Parses the options, writes the files, and reports the outcome.
int main(int argc, char **argv)
{
   for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
         Usage();
         return 0;
      } else if (std::strcmp(argv[i], "--version") == 0) {
         std::printf("mkscan %s\n", TOVALIN_VERSION);
         return 0;
      }
   mkscan::Options opt;
   std::string err;
   if (!mkscan::ParseOptions(argc, argv, opt, err) || !(opt.fFrames.empty() ? mkscan::Run(opt, err) : mkscan::RunFrames(opt, err))) {
      std::fprintf(stderr, "%s\n", err.c_str());
      return 1;
   }
   std::printf("mkscan: wrote %d x %d pixels x %d steps of scan %d into %s\n", opt.fNx, opt.fNy, opt.fSteps,
               opt.fScan, opt.fOut.c_str());
   return 0;
}
