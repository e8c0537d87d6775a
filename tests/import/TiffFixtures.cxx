// Writes the small TIFF files of the importer tests.
#include "ImportFixtures.h"

#include <tiffio.h>

#include <algorithm>

namespace ImportFixtures {

/// A TIFF file of n pages (frames first..first+n−1), uint16, one strip per page.
void WriteTiff(const std::string &path, int first, int n, int rows, int cols, bool tiled)
{
   // A failed ASSERT leaves this function but not the test that called it.
   TIFF *tif = TIFFOpen(path.c_str(), "w");
   ASSERT_NE(tif, nullptr) << path;
   for (int k = first; k < first + n; ++k) {
      TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)cols);
      TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)rows);
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
      std::vector<uint16_t> v = Image(k, rows, cols);
      if (tiled) {
         TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
         TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
         // One buffer serves all tiles of the page. TIFF wants tile sides that are multiples of
         // 16.
         std::vector<uint16_t> tile(16 * 16);
         for (int y0 = 0; y0 < rows; y0 += 16)
            for (int x0 = 0; x0 < cols; x0 += 16) {
               // Tiles at the right and bottom edges are only partly covered by the image; without
               // the refill they would keep counts of the tile before. For 20 rows and 18 columns
               // the last tile gets 4 rows and 2 columns.
               std::fill(tile.begin(), tile.end(), 0);
               for (int y = y0; y < std::min(rows, y0 + 16); ++y)
                  for (int x = x0; x < std::min(cols, x0 + 16); ++x) tile[(y - y0) * 16 + (x - x0)] = v[y * cols + x];
               TIFFWriteTile(tif, tile.data(), x0, y0, 0, 0);
            }
      } else {
         // All rows go into strip 0, whose size is given in bytes, two for each count.
         TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, (uint32_t)rows);
         TIFFWriteEncodedStrip(tif, 0, v.data(), (tmsize_t)v.size() * 2);
      }
      // Ends the page and starts an empty one, which is why the tags are set anew in each pass.
      TIFFWriteDirectory(tif);
   }
   TIFFClose(tif);
}

} // namespace ImportFixtures
