// Constants of the data-file layout (see FORMAT.md) shared by files and trees.
#ifndef ROOTLITE_RlFormat
#define ROOTLITE_RlFormat

#include <cstdint>

namespace rootlite {
namespace io {

const unsigned char kMagic[8] = {'R', 'L', 'R', 'O', 'O', 'T', 0x1a, '\n'};
const uint32_t kFormatVersion = 1;
const uint64_t kHeaderSize = 40;
const uint16_t kTreeVersion = 1;
const uint32_t kIndexChunk = 4096;       // entries per index block written to the file
const uint64_t kIndexEntrySize = 16;     // offset and length of one entry

// Where one tree entry lies in the file (or in the memory of a tree).
struct IndexEntry {
   uint64_t fOffset;
   uint64_t fLength;
};

} // namespace io
} // namespace rootlite

#endif
