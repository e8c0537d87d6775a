// Shared by the reader fuzzers: the input goes to a file of this process
// (the HDF and TIFF libraries read from paths), and what a reader returns
// is touched so that the sanitizers see every value.
#ifndef TOVALIN_IMPORT_FUZZREADERS_H
#define TOVALIN_IMPORT_FUZZREADERS_H

#include "ImportFrames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace FuzzReaders {

/// A scratch file for the inputs of this process, in memory where possible.
inline const std::string &ScratchFile(const char *suffix)
{
   static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                   "/tovalin_import_fuzz_" + std::to_string((long)getpid()) + suffix;
   return path;
}

/// Writes the input into the scratch file.
inline bool Store(const std::string &path, const unsigned char *data, size_t size)
{
   FILE *f = std::fopen(path.c_str(), "wb");
   if (!f) return false;
   bool ok = std::fwrite(data, 1, size, f) == size;
   return std::fclose(f) == 0 && ok;
}

/// Runs reader over the file and sums what it gives, so every value is read.
inline void Exercise(TovalinImport::FrameReader &reader, const std::string &path)
{
   double sum = 0;
   std::string err;
   bool ok = reader.Read(
      path,
      [&sum](TovalinImport::Frame &f, std::string &) {
         if ((size_t)f.fRows * f.fCols != f.fPixels.size()) std::abort();
         for (double v : f.fPixels) sum += v;
         sum += f.fAngle;
         return true;
      },
      err);
   if (!ok && err.empty()) std::abort(); // a failure always says why
   if (std::isnan(sum) && ok) sum = 0; // keeps the sum alive
}

} // namespace FuzzReaders

#endif
