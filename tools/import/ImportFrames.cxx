// Checks shared by the image readers.
#include "ImportFrames.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace TovalinImport {

/// Refuses empty images and sizes beyond the import's limits.
bool CheckImageSize(const std::string &file, Long64_t rows, Long64_t cols, std::string &err)
{
   if (rows < 1 || cols < 1 || rows > kMaxSide || cols > kMaxSide || rows * cols > kMaxPixels) {
      err = file + ": image of " + std::to_string(rows) + " x " + std::to_string(cols) +
            " pixels is empty or too large";
      return false;
   }
   return true;
}

/// Accepts one finite number, with blanks (and the NULs of fixed-size text) around it.
bool ParseAngle(const std::string &text, Double_t &angle)
{
   size_t first = text.find_first_not_of(std::string(" \t\r\n\0", 5));
   if (first == std::string::npos) return false;
   size_t last = text.find_last_not_of(std::string(" \t\r\n\0", 5));
   std::string number = text.substr(first, last - first + 1);
   const char *begin = number.c_str();
   char *end = nullptr;
   errno = 0;
   Double_t v = std::strtod(begin, &end);
   if (end == begin || *end || errno == ERANGE || !std::isfinite(v)) return false;
   angle = v;
   return true;
}

/// The fields every reader fills the same way.
Frame NewFrame(const std::string &file, Long64_t index, const std::vector<Double_t> &angles, Long64_t rows,
               Long64_t cols)
{
   Frame frame;
   frame.fSource = file;
   frame.fIndex = (Int_t)index;
   frame.fHasAngle = !angles.empty();
   frame.fAngle = angles.empty() ? 0 : angles[index];
   frame.fRows = (Int_t)rows;
   frame.fCols = (Int_t)cols;
   frame.fPixels = TakeBuffer((size_t)(rows * cols));
   std::fill(frame.fPixels.begin(), frame.fPixels.end(), 0);
   return frame;
}

namespace {

/// Buffers kept for reuse, and the smallest worth keeping.
const size_t kPooled = 4, kPoolMin = 1 << 17;
thread_local std::vector<std::vector<Double_t>> gPool;

} // namespace

std::vector<Double_t> TakeBuffer(size_t n)
{
   std::vector<Double_t> b;
   for (size_t i = 0; i < gPool.size(); ++i)
      if (gPool[i].capacity() >= n) {
         b.swap(gPool[i]);
         gPool.erase(gPool.begin() + i);
         break;
      }
   b.resize(n);
   return b;
}

void ReturnBuffer(std::vector<Double_t> &buffer)
{
   std::vector<Double_t> b;
   b.swap(buffer);
   if (b.capacity() < kPoolMin) return;
   if (gPool.size() >= kPooled) gPool.erase(gPool.begin()); // the oldest goes
   gPool.push_back(std::move(b));
}

/// Appends every frame the reader produces to frames.
bool ReadAll(FrameReader &reader, const std::string &file, std::vector<Frame> &frames, std::string &err)
{
   return reader.Read(
      file,
      [&frames](Frame &f, std::string &) {
         frames.push_back(std::move(f));
         return true;
      },
      err);
}

/// A detector pixel size in µm from a stored length and its unit; 0 when it is no usable size.
Double_t PixelMicrons(Double_t value, const std::string &units)
{
   Double_t per = 0;
   if (units.empty())
      per = value < 0.01 ? 1e6 : 1; // NeXus lengths without a unit: metres, unless plainly µm
   else if (units == "m" || units == "metre" || units == "meter" || units == "metres" || units == "meters")
      per = 1e6;
   else if (units == "mm" || units == "millimetre" || units == "millimeter")
      per = 1e3;
   else if (units == "um" || units == "\u00b5m" || units == "\u03bcm" || units == "micron" || units == "microns" ||
            units == "micrometre" || units == "micrometer")
      per = 1;
   else if (units == "nm")
      per = 1e-3;
   const Double_t microns = value * per;
   return std::isfinite(microns) && microns > 0 && microns < 1e6 ? microns : 0;
}

} // namespace TovalinImport
