// TIFF frames, read strip by strip or tile by tile.
#include "TiffReader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace TovalinImport {

namespace {

// libtiff reports through global handlers; the last message explains a failure.
thread_local std::string gTiffMessage;

// Formats the text of a libtiff error into a fixed buffer, so a message longer than 255 characters
// is cut and still terminated. Each error replaces the one before it. The string is thread-local,
// so a reader on one thread never quotes an error raised on another.
void KeepMessage(const char *, const char *fmt, va_list ap)
{
   char text[256];
   std::vsnprintf(text, sizeof(text), fmt, ap);
   gTiffMessage = text;
}

void IgnoreWarning(const char *, const char *, va_list) {}

/// Closes the file when the read ends.
struct TiffFile {
   TIFF *fTiff = nullptr;
   // Read returns from several places, and this closes the file on each of them; the pointer is
   // still null when TIFFOpen failed.
   ~TiffFile()
   {
      if (fTiff) TIFFClose(fTiff);
   }
};

/// Sample i of a buffer of the given format and bit depth, as a double.
Double_t Sample(const unsigned char *buf, uint16_t format, uint16_t bits, size_t i)
{
   // i counts samples, not bytes. ReadPage has already refused other layouts, so a float that is
   // not 32 bits wide is 64 here, and the default cases below mean 32-bit integers.
   if (format == SAMPLEFORMAT_IEEEFP) return bits == 32 ? ((const float *)buf)[i] : ((const double *)buf)[i];
   if (format == SAMPLEFORMAT_INT) {
      switch (bits) {
      case 8: return ((const int8_t *)buf)[i];
      case 16: return ((const int16_t *)buf)[i];
      default: return ((const int32_t *)buf)[i];
      }
   }
   switch (bits) {
   case 8: return buf[i];
   case 16: return ((const uint16_t *)buf)[i];
   default: return ((const uint32_t *)buf)[i];
   }
}

/// Reads the current page into frame; false with err set.
bool ReadPage(TIFF *tif, const std::string &file, Int_t page, Frame &frame, std::string &err)
{
   uint32_t width = 0, height = 0;
   uint16_t bits = 1, samples = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
   TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
   TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
   TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
   TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
   TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
   TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
   const std::string where = file + ": page " + std::to_string(page);
   if (!CheckImageSize(where, height, width, err)) return false;
   bool intBits = bits == 8 || bits == 16 || bits == 32;
   bool known = (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_INT) ? intBits
                : format == SAMPLEFORMAT_IEEEFP                           ? (bits == 32 || bits == 64)
                                                                          : false;
   if (samples != 1 || !known) {
      err = where + ": " + std::to_string(samples) + " samples of " + std::to_string(bits) +
            " bits per pixel, not one grey channel of 8, 16, 32 or 64 bits";
      return false;
   }
   frame.fRows = (Int_t)height;
   frame.fCols = (Int_t)width;
   frame.fPixels = TakeBuffer((size_t)width * height);
   std::fill(frame.fPixels.begin(), frame.fPixels.end(), 0);
   const size_t bytes = bits / 8;
   gTiffMessage.clear();
   if (TIFFIsTiled(tif)) {
      uint32_t tw = 0, th = 0;
      TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
      TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
      tmsize_t tileSize = TIFFTileSize(tif);
      // One grey sample per pixel: a tile is exactly its pixels (a corrupted header may claim more).
      const Long64_t need = (Long64_t)tw * th * bytes;
      if (tw == 0 || th == 0 || (Long64_t)tw * th > kMaxPixels || tileSize != (tmsize_t)need) {
         err = where + ": bad tile layout";
         return false;
      }
      std::vector<unsigned char> tile(tileSize);
      for (uint32_t y0 = 0; y0 < height; y0 += th)
         for (uint32_t x0 = 0; x0 < width; x0 += tw) {
            if (TIFFReadTile(tif, tile.data(), x0, y0, 0, 0) < 0) {
               err = where + ": cannot read tile" + (gTiffMessage.empty() ? "" : " (" + gTiffMessage + ")");
               return false;
            }
            for (uint32_t y = y0; y < std::min(height, y0 + th); ++y)
               for (uint32_t x = x0; x < std::min(width, x0 + tw); ++x)
                  frame.fPixels[(size_t)y * width + x] = Sample(tile.data(), format, bits, (size_t)(y - y0) * tw + (x - x0));
         }
      return true;
   }
   tmsize_t lineSize = TIFFScanlineSize(tif);
   if (lineSize != (tmsize_t)((Long64_t)width * bytes)) {
      err = where + ": bad line layout";
      return false;
   }
   std::vector<unsigned char> line(lineSize);
   for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
         err = where + ": cannot read row " + std::to_string(y) + (gTiffMessage.empty() ? "" : " (" + gTiffMessage + ")");
         return false;
      }
      for (uint32_t x = 0; x < width; ++x) frame.fPixels[(size_t)y * width + x] = Sample(line.data(), format, bits, x);
   }
   return true;
}

} // namespace

/// Reads every page of the file, in order.
bool TiffReader::Read(const std::string &file, const FrameSink &sink, std::string &err)
{
   // These handlers belong to the whole process and are not restored afterwards, so other libtiff
   // calls in it report here too.
   TIFFSetErrorHandler(KeepMessage);
   TIFFSetWarningHandler(IgnoreWarning);
   gTiffMessage.clear();
   TiffFile tf;
   if (!(tf.fTiff = TIFFOpen(file.c_str(), "r"))) {
      err = file + ": not a readable TIFF file" + (gTiffMessage.empty() ? "" : " (" + gTiffMessage + ")");
      return false;
   }
   Int_t page = 0;
   // TIFFOpen has already loaded the first page, hence the loop reads before it advances.
   do {
      if (page >= kMaxFrames) {
         err = file + ": more than " + std::to_string(kMaxFrames) + " pages";
         return false;
      }
      Frame frame;
      frame.fSource = file;
      frame.fIndex = page;
      // A sink that returns false stops the read, and its err is passed on unchanged.
      if (!ReadPage(tf.fTiff, file, page, frame, err) || !sink(frame, err)) return false;
      ++page;
      gTiffMessage.clear();
   } while (TIFFReadDirectory(tf.fTiff));
   // TIFFReadDirectory returns 0 both after the last page and on a damaged one, and only a message
   // tells them apart; that is why it is cleared just before the call. page is already
   // incremented: after pages 0 to 2, the error names page 3.
   if (!gTiffMessage.empty()) { // the chain of pages ended in a broken one
      err = file + ": page " + std::to_string(page) + " cannot be read (" + gTiffMessage + ")";
      return false;
   }
   return true;
}

} // namespace TovalinImport
