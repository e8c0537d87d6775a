// The compression codecs behind one interface: zlib, LZ4 (XXH64 checksum),
// LZMA and ZSTD, from the system's libraries, in ROOT's block framing.
#include "RZip.h"

#include <lz4.h>
#include <lz4hc.h>
#include <lzma.h>
#include <xxhash.h>
#include <zlib.h>
#include <zstd.h>

#include <cstring>

using Algo = ROOT::RCompressionSetting::EAlgorithm;

namespace {

const int kChecksumSize = 8; // XXH64 in front of an LZ4 block

/// Writes a block header: magic, method, compressed and uncompressed sizes.
void PutHeader(char *tgt, const char *magic, char method, int csize, int usize)
{
   tgt[0] = magic[0];
   tgt[1] = magic[1];
   tgt[2] = method;
   for (int i = 0; i < 3; ++i) {
      tgt[3 + i] = (char)((csize >> (8 * i)) & 0xff);
      tgt[6 + i] = (char)((usize >> (8 * i)) & 0xff);
   }
}

int Get3(const unsigned char *p)
{
   return p[0] | (p[1] << 8) | (p[2] << 16);
}

/// zlib (or raw deflate for the old "CS" form); returns the bytes produced.
int Deflate(int level, const char *src, int n, char *tgt, int room)
{
   z_stream s;
   std::memset(&s, 0, sizeof(s));
   if (deflateInit(&s, level) != Z_OK) return 0;
   s.next_in = (Bytef *)src;
   s.avail_in = (uInt)n;
   s.next_out = (Bytef *)tgt;
   s.avail_out = (uInt)room;
   int rc = deflate(&s, Z_FINISH);
   int out = rc == Z_STREAM_END ? (int)s.total_out : 0;
   deflateEnd(&s);
   return out;
}

int Inflate(bool raw, const unsigned char *src, int n, unsigned char *tgt, int room)
{
   z_stream s;
   std::memset(&s, 0, sizeof(s));
   if (inflateInit2(&s, raw ? -MAX_WBITS : MAX_WBITS) != Z_OK) return -1;
   s.next_in = (Bytef *)src;
   s.avail_in = (uInt)n;
   s.next_out = tgt;
   s.avail_out = (uInt)room;
   int rc = inflate(&s, Z_FINISH);
   int out = rc == Z_STREAM_END ? (int)s.total_out : -1;
   inflateEnd(&s);
   return out;
}

int LzmaCompress(int level, const char *src, int n, char *tgt, int room)
{
   size_t pos = 0;
   if (lzma_easy_buffer_encode((uint32_t)(level > 9 ? 9 : level), LZMA_CHECK_CRC32, 0, (const uint8_t *)src, n,
                               (uint8_t *)tgt, &pos, room) != LZMA_OK)
      return 0;
   return (int)pos;
}

int LzmaDecompress(const unsigned char *src, int n, unsigned char *tgt, int room)
{
   uint64_t memlimit = UINT64_MAX;
   size_t inpos = 0, outpos = 0;
   if (lzma_stream_buffer_decode(&memlimit, 0, 0, src, &inpos, n, tgt, &outpos, room) != LZMA_OK) return -1;
   return (int)outpos;
}

/// LZ4 (high-compression mode from level 4, as ROOT), checksum in front.
int Lz4Compress(int level, const char *src, int n, char *tgt, int room)
{
   if (room <= kChecksumSize) return 0;
   char *block = tgt + kChecksumSize;
   int out = level >= 4 ? LZ4_compress_HC(src, block, n, room - kChecksumSize, level)
                        : LZ4_compress_default(src, block, n, room - kChecksumSize);
   if (out <= 0) return 0;
   XXH64_canonical_t sum;
   XXH64_canonicalFromHash(&sum, XXH64(block, out, 0));
   std::memcpy(tgt, &sum, kChecksumSize);
   return out + kChecksumSize;
}

int Lz4Decompress(const unsigned char *src, int n, unsigned char *tgt, int room)
{
   if (n <= kChecksumSize) return -1;
   XXH64_canonical_t stored;
   std::memcpy(&stored, src, kChecksumSize);
   if (XXH64_hashFromCanonical(&stored) != XXH64(src + kChecksumSize, n - kChecksumSize, 0)) return -2;
   return LZ4_decompress_safe((const char *)src + kChecksumSize, (char *)tgt, n - kChecksumSize, room);
}

int ZstdCompress(int level, const char *src, int n, char *tgt, int room)
{
   size_t out = ZSTD_compress(tgt, room, src, n, level);
   return ZSTD_isError(out) ? 0 : (int)out;
}

int ZstdDecompress(const unsigned char *src, int n, unsigned char *tgt, int room)
{
   size_t out = ZSTD_decompress(tgt, room, src, n);
   return ZSTD_isError(out) ? -1 : (int)out;
}

/// The most an algorithm can expand n compressed bytes to (zlib's deflate
/// cannot exceed 1032:1, LZ4 255:1; LZMA and ZSTD are given a generous
/// bound); a block claiming more is damaged or hostile.
long long MaxExpansion(const unsigned char *magic, long long n)
{
   if (magic[0] == 'Z' && magic[1] == 'L') return n * 1032 + 64;
   if (magic[0] == 'C' && magic[1] == 'S') return n * 1032 + 64;
   if (magic[0] == 'L' && magic[1] == '4') return n * 256 + 64;
   return n * 65536 + 4096;
}

bool KnownMagic(const unsigned char *p)
{
   return (p[0] == 'Z' && p[1] == 'L') || (p[0] == 'C' && p[1] == 'S') || (p[0] == 'X' && p[1] == 'Z') ||
          (p[0] == 'L' && p[1] == '4') || (p[0] == 'Z' && p[1] == 'S');
}

/// Decompresses one block body; returns the bytes produced, -2 for a bad LZ4 checksum.
int DecodeBlock(const unsigned char *hdr, const unsigned char *body, int n, unsigned char *tgt, int room)
{
   if (hdr[0] == 'Z' && hdr[1] == 'L') return Inflate(false, body, n, tgt, room);
   if (hdr[0] == 'C' && hdr[1] == 'S') return Inflate(true, body, n, tgt, room);
   if (hdr[0] == 'X' && hdr[1] == 'Z') return LzmaDecompress(body, n, tgt, room);
   if (hdr[0] == 'L' && hdr[1] == '4') return Lz4Decompress(body, n, tgt, room);
   if (hdr[0] == 'Z' && hdr[1] == 'S') return ZstdDecompress(body, n, tgt, room);
   return -1;
}

} // namespace

Algo::EValues rootlite::io::SettingAlgorithm(int setting)
{
   int a = setting / 100;
   if (a == Algo::kLZMA || a == Algo::kLZ4 || a == Algo::kZSTD) return (Algo::EValues)a;
   return Algo::kZLIB;
}

/// ROOT's block compressor: one block of *srcsize bytes into at most *tgtsize
/// bytes; *irep is the block's size with header, 0 when it did not fit.
void R__zipMultipleAlgorithm(int cxlevel, int *srcsize, char *src, int *tgtsize, char *tgt, int *irep,
                             Algo::EValues algorithm)
{
   *irep = 0;
   int n = *srcsize;
   int room = *tgtsize - rootlite::io::kZipHeaderSize;
   if (cxlevel <= 0 || n <= 0 || n > rootlite::io::kMaxZipBuf || room <= 0) return;
   if (cxlevel > 9 && algorithm != Algo::kZSTD) cxlevel = 9;
   char *body = tgt + rootlite::io::kZipHeaderSize;
   int out = 0;
   const char *magic = "ZL";
   char method = Z_DEFLATED;
   switch (algorithm) {
   case Algo::kLZMA:
      out = LzmaCompress(cxlevel, src, n, body, room);
      magic = "XZ";
      method = 0;
      break;
   case Algo::kLZ4:
      out = Lz4Compress(cxlevel, src, n, body, room);
      magic = "L4";
      method = (char)(LZ4_versionNumber() / (100 * 100));
      break;
   case Algo::kZSTD:
      out = ZstdCompress(cxlevel, src, n, body, room);
      magic = "ZS";
      method = 1;
      break;
   default: out = Deflate(cxlevel, src, n, body, room); break;
   }
   if (out <= 0 || out > rootlite::io::kMaxZipBuf) return;
   PutHeader(tgt, magic, method, out, n);
   *irep = out + rootlite::io::kZipHeaderSize;
}

/// The sizes of the block at src (with its header, and uncompressed); 0 when
/// it is a block header, 1 when not.
int R__unzip_header(int *srcsize, unsigned char *src, int *tgtsize)
{
   *srcsize = 0;
   *tgtsize = 0;
   if (!KnownMagic(src)) return 1;
   *srcsize = rootlite::io::kZipHeaderSize + Get3(src + 3);
   *tgtsize = Get3(src + 6);
   return 0;
}

/// ROOT's block decompressor: *irep is the bytes produced, 0 on any failure.
void R__unzip(int *srcsize, unsigned char *src, int *tgtsize, unsigned char *tgt, int *irep)
{
   *irep = 0;
   int csize = 0, usize = 0;
   if (*srcsize < rootlite::io::kZipHeaderSize || R__unzip_header(&csize, src, &usize) != 0) return;
   if (csize > *srcsize || usize > *tgtsize) return;
   int out = DecodeBlock(src, src + rootlite::io::kZipHeaderSize, csize - rootlite::io::kZipHeaderSize, tgt, usize);
   if (out == usize) *irep = out;
}

int rootlite::io::ZipRecord(int setting, const char *src, int n, std::vector<char> &out)
{
   int level = setting % 100;
   out.clear();
   if (level <= 0 || n <= 0) return 0;
   Algo::EValues algo = SettingAlgorithm(setting);
   int nblocks = 1 + (n - 1) / kMaxZipBuf;
   out.resize((size_t)n + (size_t)nblocks * kZipHeaderSize + 64);
   long long total = 0;
   for (int i = 0; i < nblocks; ++i) {
      int len = i == nblocks - 1 ? n - i * kMaxZipBuf : kMaxZipBuf;
      int room = (int)((long long)out.size() - total);
      if (room > len) room = len; // a block that does not shrink is not worth it
      int produced = 0;
      R__zipMultipleAlgorithm(level, &len, const_cast<char *>(src) + (size_t)i * kMaxZipBuf, &room, out.data() + total,
                              &produced, algo);
      if (produced == 0) {
         out.clear();
         return 0;
      }
      total += produced;
   }
   if (total >= n) {
      out.clear();
      return 0;
   }
   out.resize(total);
   return (int)total;
}

bool rootlite::io::CheckZipRecord(const unsigned char *src, long srcsize, int objlen, std::string &err)
{
   long pos = 0;
   long long sum = 0;
   while (sum < objlen) {
      if (srcsize - pos < kZipHeaderSize) {
         err = "compressed blocks end before the object's length";
         return false;
      }
      const unsigned char *hdr = src + pos;
      if (!KnownMagic(hdr)) {
         err = "unknown compression block header";
         return false;
      }
      long long csize = Get3(hdr + 3), usize = Get3(hdr + 6);
      if (csize > srcsize - pos - kZipHeaderSize) {
         err = "compressed block longer than its record";
         return false;
      }
      if (usize <= 0 || usize > MaxExpansion(hdr, csize) || sum + usize > objlen) {
         err = "compressed block states an impossible uncompressed size";
         return false;
      }
      sum += usize;
      pos += kZipHeaderSize + csize;
   }
   return true;
}

long long rootlite::io::MaxUnzippedSize(const unsigned char *src, long srcsize)
{
   if (srcsize < kZipHeaderSize || !KnownMagic(src)) return -1;
   return MaxExpansion(src, srcsize);
}

bool rootlite::io::UnzipRecord(const unsigned char *src, long srcsize, char *tgt, int objlen, std::string &err)
{
   if (!CheckZipRecord(src, srcsize, objlen, err)) return false;
   long pos = 0;
   int done = 0;
   while (done < objlen) {
      const unsigned char *hdr = src + pos;
      int csize = Get3(hdr + 3), usize = Get3(hdr + 6);
      int out = DecodeBlock(hdr, hdr + kZipHeaderSize, csize, (unsigned char *)tgt + done, usize);
      if (out == -2) {
         err = "LZ4 block checksum mismatch";
         return false;
      }
      if (out != usize) {
         err = "compressed block is damaged";
         return false;
      }
      done += out;
      pos += kZipHeaderSize + csize;
   }
   return true;
}
