// Constants of the data-file layout (see FORMAT.md) shared by files and trees.
#ifndef ROOTLITE_RlFormat
#define ROOTLITE_RlFormat

#include <cstdint>

namespace rootlite {
namespace io {

const unsigned char kMagic[8] = {'R', 'L', 'R', 'O', 'O', 'T', 0x1a, '\n'};
const uint32_t kFormatVersion = 2;       // version 2 frames every record, so unclosed files can be recovered
const uint32_t kOldestVersion = 1;       // version 1 (no frames) is still read
const uint64_t kHeaderSize = 40;
const uint16_t kTreeVersion = 1;
const uint32_t kIndexChunk = 4096;       // entries per index block written to the file
const uint64_t kIndexEntrySize = 16;     // offset and length of one entry

// Every record of a version 2 file sits in a frame: 'R', 'L', a kind letter,
// a NUL, and the u64 length of the payload that follows.
const uint64_t kFrameHeaderSize = 12;
const char kFrameObject = 'O';   // name, class and title strings, then the object record
const char kFrameEntry = 'E';    // one tree entry
const char kFrameIndex = 'I';    // one entry-index block
const char kFrameKeys = 'D';     // a key directory

// Where one tree entry lies in the file (or in the memory of a tree).
struct IndexEntry {
   uint64_t fOffset;
   uint64_t fLength;
};

} // namespace io
} // namespace rootlite

#endif
