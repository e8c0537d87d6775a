// The --compress option of the tools: an algorithm and an optional level
// ("none", "zlib", "zlib:1", "lz4:4", "zstd:5", "lzma:7") as the compression
// setting of ROOT files (100 * algorithm + level).
#ifndef TOVALIN_COMPRESSIONOPTION_H
#define TOVALIN_COMPRESSIONOPTION_H

#include <cstdlib>
#include <string>

namespace TovalinOutput {

/// ROOT 6.22's default: zlib at level 1.
const int kDefaultCompression = 101;

/// The setting of an option text; false when it is not one.
inline bool ParseCompression(const std::string &text, int &setting)
{
   if (text == "none") {
      setting = 0;
      return true;
   }
   const std::string::size_type colon = text.find(':');
   const std::string name = text.substr(0, colon);
   struct Algorithm {
      const char *fName;
      int fCode, fLevel;
   } const algorithms[] = {{"zlib", 1, 1}, {"lzma", 2, 7}, {"lz4", 4, 4}, {"zstd", 5, 5}};
   for (const Algorithm &a : algorithms) {
      if (name != a.fName) continue;
      int level = a.fLevel;
      if (colon != std::string::npos) {
         const std::string digits = text.substr(colon + 1);
         char *end = nullptr;
         long v = std::strtol(digits.c_str(), &end, 10);
         if (digits.empty() || *end || v < 1 || v > (a.fCode == 5 ? 22 : 9)) return false;
         level = (int)v;
      }
      setting = 100 * a.fCode + level;
      return true;
   }
   return false;
}

} // namespace TovalinOutput

#endif
