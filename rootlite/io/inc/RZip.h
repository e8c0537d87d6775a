// Compression of ROOT's records: ROOT's R__zip/R__unzip calls, and rootlite's
// whole-record helpers that TKey and TBasket use. A compressed record is one
// or more blocks of at most kMaxZipBuf input bytes, each with a 9-byte
// header: a 2-byte magic naming the algorithm ("ZL" zlib, "CS" ROOT's old
// deflate, "XZ" LZMA, "L4" LZ4 with an 8-byte XXH64 checksum, "ZS" ZSTD), a
// method byte, the 3-byte little-endian compressed size and uncompressed size.
#ifndef ROOTLITE_RZip
#define ROOTLITE_RZip

#include "Compression.h"

#include <string>
#include <vector>

void R__zipMultipleAlgorithm(int cxlevel, int *srcsize, char *src, int *tgtsize, char *tgt, int *irep,
                             ROOT::RCompressionSetting::EAlgorithm::EValues algorithm);
void R__unzip(int *srcsize, unsigned char *src, int *tgtsize, unsigned char *tgt, int *irep);
int R__unzip_header(int *srcsize, unsigned char *src, int *tgtsize);

namespace rootlite {
namespace io {

const int kZipHeaderSize = 9;
const int kMaxZipBuf = 0xffffff;

/// The algorithm a compression setting (100 * algorithm + level) stands for,
/// with ROOT's default (zlib) for algorithm 0 and the old algorithm.
ROOT::RCompressionSetting::EAlgorithm::EValues SettingAlgorithm(int setting);

/// Compresses n bytes in blocks as ROOT does. Returns the compressed size, or 0
/// when the setting's level is 0 or the result would not be smaller (the
/// record is then stored as it is).
int ZipRecord(int setting, const char *src, int n, std::vector<char> &out);

/// Decompresses the srcsize bytes of a compressed record into exactly objlen
/// bytes at tgt. Checks every block header before decompressing anything (a
/// block claiming more than its algorithm can expand its bytes to, or sizes
/// that do not add up to objlen, is refused) and each LZ4 checksum. On
/// failure returns false with the reason in err.
bool UnzipRecord(const unsigned char *src, long srcsize, char *tgt, int objlen, std::string &err);

/// Whether a compressed record of srcsize bytes may hold objlen bytes (the
/// same header checks as UnzipRecord, done before the target is allocated).
bool CheckZipRecord(const unsigned char *src, long srcsize, int objlen, std::string &err);

/// The most bytes a compressed record of srcsize bytes can expand to, by
/// the algorithm its first block header (at src) names; -1 when that is no
/// block header.
long long MaxUnzippedSize(const unsigned char *src, long srcsize);

} // namespace io
} // namespace rootlite

#endif
