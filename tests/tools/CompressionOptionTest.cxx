// The tools' --compress texts and the compression settings they stand for.
#include "CompressionOption.h"

#include <gtest/gtest.h>

namespace {

TEST(CompressionOption, TextsAndSettings)
{
   struct Case {
      const char *text;
      bool ok;
      int setting;
   } cases[] = {
      {"none", true, 0},       {"zlib", true, 101},   {"zlib:9", true, 109},  {"lz4", true, 404},
      {"lz4:1", true, 401},    {"zstd", true, 505},   {"zstd:19", true, 519}, {"lzma", true, 207},
      {"zlib:0", false, 0},    {"zlib:10", false, 0}, {"zstd:23", false, 0},  {"zstd:", false, 0},
      {"zstd:5x", false, 0},   {"gzip", false, 0},    {"", false, 0},         {"ZLIB", false, 0},
   };
   for (const Case &c : cases) {
      int setting = -1;
      EXPECT_EQ(TovalinOutput::ParseCompression(c.text, setting), c.ok) << c.text;
      if (c.ok) {
         EXPECT_EQ(setting, c.setting) << c.text;
      }
   }
}

} // namespace
