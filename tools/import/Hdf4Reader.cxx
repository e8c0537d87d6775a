// NeXus/HDF4 frames through the SD interface.
#include "Hdf4Reader.h"

#include <mfhdf.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace TovalinImport {

namespace {

/// Closes an SD file and a dataset when the read ends, however it ends.
struct SdFile {
   // The value -1 is what SDstart returns on failure, so a failed open leaves nothing for the
   // destructor to end.
   int32 fId = -1;
   ~SdFile()
   {
      if (fId != -1) SDend(fId);
   }
};
// In Read this is declared after the SdFile and so destroyed before it, which ends access to the
// dataset while its file is still open.
struct SdDataset {
   int32 fId = -1;
   ~SdDataset()
   {
      if (fId != -1) SDendaccess(fId);
   }
};

/// Size in bytes of one value of an HDF4 number type, 0 for a type not read here.
size_t TypeSize(int32 type)
{
   // The little-endian flag is masked off because it changes the byte order, not the size:
   // DFNT_INT16 with the flag still gives 2.
   switch (type & ~DFNT_LITEND) {
   case DFNT_CHAR8:
   case DFNT_UCHAR8:
   case DFNT_INT8:
   case DFNT_UINT8: return 1;
   case DFNT_INT16:
   case DFNT_UINT16: return 2;
   case DFNT_INT32:
   case DFNT_UINT32:
   case DFNT_FLOAT32: return 4;
   case DFNT_FLOAT64: return 8;
   // ReadValues turns this 0 into an error, so no buffer of another type reaches ValueAt.
   default: return 0;
   }
}

/// Value i of a buffer of the given number type, as a double.
Double_t ValueAt(const unsigned char *buf, int32 type, size_t i)
{
   switch (type & ~DFNT_LITEND) {
   case DFNT_INT8: return ((const int8 *)buf)[i];
   // Characters are read as unsigned, so a byte of 200 gives 200 and not -56.
   case DFNT_CHAR8:
   case DFNT_UCHAR8:
   case DFNT_UINT8: return ((const uint8 *)buf)[i];
   case DFNT_INT16: return ((const int16 *)buf)[i];
   case DFNT_UINT16: return ((const uint16 *)buf)[i];
   case DFNT_INT32: return ((const int32 *)buf)[i];
   case DFNT_UINT32: return ((const uint32 *)buf)[i];
   case DFNT_FLOAT32: return ((const float32 *)buf)[i];
   // Only DFNT_FLOAT64 may arrive here. A type added to TypeSize needs its own case above, or its
   // bytes would be taken as 8-byte floats.
   default: return ((const float64 *)buf)[i];
   }
}

/// Opens the dataset called name; false with err set when it is missing.
bool Select(int32 sd, const std::string &file, const std::string &name, SdDataset &ds, int32 &rank,
            int32 dims[H4_MAX_VAR_DIMS], int32 &type, std::string &err)
{
   int32 index = SDnametoindex(sd, name.c_str());
   // The identifier goes straight into ds, so the caller's object closes it even when a check
   // below fails.
   if (index < 0 || (ds.fId = SDselect(sd, index)) == -1) {
      err = file + ": no dataset \"" + name + "\"";
      return false;
   }
   char found[H4_MAX_NC_NAME + 1] = {0};
   int32 nattrs = 0;
   if (SDgetinfo(ds.fId, found, &rank, dims, &type, &nattrs) == FAIL || rank < 1 || rank > H4_MAX_VAR_DIMS) {
      err = file + ": dataset \"" + name + "\" cannot be read";
      return false;
   }
   // With every dimension at least 1, the products formed later are never zero.
   for (int32 d = 0; d < rank; ++d)
      if (dims[d] < 1) {
         err = file + ": dataset \"" + name + "\" is empty";
         return false;
      }
   return true;
}

/// Reads a whole dataset of at most limit values into buf.
bool ReadValues(int32 ds, const std::string &file, const std::string &name, int32 rank, const int32 *dims,
                int32 type, Long64_t limit, std::vector<unsigned char> &buf, Long64_t &count, std::string &err)
{
   size_t size = TypeSize(type);
   count = 1;
   for (int32 d = 0; d < rank; ++d) {
      // The limit is tested after each factor, before anything is allocated: 100 x 100 values
      // against a limit of 4097 pass at 100 and stop at 10000.
      count *= dims[d];
      if (count > limit) {
         err = file + ": dataset \"" + name + "\" is too large";
         return false;
      }
   }
   if (!size) {
      err = file + ": dataset \"" + name + "\" has an unsupported number type " + std::to_string(type);
      return false;
   }
   buf.assign((size_t)count * size, 0);
   int32 start[H4_MAX_VAR_DIMS] = {0};
   // A null stride reads contiguous values, and the zero start with dims as the edge covers the
   // whole dataset.
   if (SDreaddata(ds, start, nullptr, const_cast<int32 *>(dims), buf.data()) == FAIL) {
      err = file + ": dataset \"" + name + "\" cannot be read";
      return false;
   }
   return true;
}

/// Reads the angles: one per frame as numbers, or one number as text.
bool ReadAngles(int32 sd, const std::string &file, const std::string &name, Long64_t frames,
                std::vector<Double_t> &angles, std::string &err)
{
   SdDataset ds;
   int32 rank = 0, dims[H4_MAX_VAR_DIMS] = {0}, type = 0;
   if (!Select(sd, file, name, ds, rank, dims, type, err)) return false;
   std::vector<unsigned char> buf;
   Long64_t count = 0;
   // The limit counts values, which for text are characters. The extra 4096 leaves room for padded
   // text when there is a single frame; numbers must match the frame count exactly further down.
   if (!ReadValues(ds.fId, file, name, rank, dims, type, 4096 + frames, buf, count, err)) return false;
   int32 base = type & ~DFNT_LITEND;
   if (base == DFNT_CHAR8 || base == DFNT_UCHAR8) {
      Double_t a = 0;
      if (frames != 1 || !ParseAngle(std::string(buf.begin(), buf.end()), a)) {
         // The quoted text ends at the first NUL and after 40 characters at most, which keeps
         // padding out of the message.
         err = file + ": angle \"" + name + "\" is not a number: '" +
               std::string(buf.begin(), std::find(buf.begin(), buf.end(), 0)).substr(0, 40) + "'";
         return false;
      }
      angles.assign(1, a);
      return true;
   }
   // Only the total matters, not the shape: for 5 frames, both 5 and 1 x 5 values are accepted.
   if (count != frames) {
      err = file + ": angle \"" + name + "\" holds " + std::to_string(count) + " values for " +
            std::to_string(frames) + " frames";
      return false;
   }
   angles.resize(count);
   for (Long64_t i = 0; i < count; ++i) angles[i] = ValueAt(buf.data(), type, i);
   return true;
}

/// The text of a dataset's "units" attribute, or empty.
std::string UnitsOf(int32 ds)
{
   int32 index = SDfindattr(ds, "units"), type = 0, count = 0;
   char name[H4_MAX_NC_NAME + 1] = {0};
   if (index < 0 || SDattrinfo(ds, index, name, &type, &count) == FAIL) return "";
   const int32 base = type & ~DFNT_LITEND;
   if ((base != DFNT_CHAR8 && base != DFNT_UCHAR8) || count < 1 || count > 64) return "";
   char text[65] = {0};
   if (SDreadattr(ds, index, text) == FAIL) return "";
   const std::string units(text); // up to the first NUL
   const size_t first = units.find_first_not_of(" "), last = units.find_last_not_of(" ");
   return first == std::string::npos ? "" : units.substr(first, last - first + 1);
}

/// One positive length in µm from a dataset of one number; 0 when there is none.
Double_t ReadLength(int32 sd, const std::string &name)
{
   SdDataset ds;
   int32 rank = 0, dims[H4_MAX_VAR_DIMS] = {0}, type = 0;
   std::string ignored;
   if (!Select(sd, "", name, ds, rank, dims, type, ignored)) return 0;
   const int32 base = type & ~DFNT_LITEND;
   if (base == DFNT_CHAR8 || base == DFNT_UCHAR8) return 0;
   std::vector<unsigned char> buf;
   Long64_t count = 0;
   if (!ReadValues(ds.fId, "", name, rank, dims, type, 1, buf, count, ignored) || count != 1) return 0;
   return PixelMicrons(ValueAt(buf.data(), type, 0), UnitsOf(ds.fId));
}

} // namespace

/// Reads the image dataset and the angle dataset, then hands over one frame per image.
bool Hdf4Reader::Read(const std::string &file, const FrameSink &sink, std::string &err)
{
   SdFile sd;
   if ((sd.fId = SDstart(file.c_str(), DFACC_READ)) == -1) {
      err = file + ": not a readable HDF4 file";
      return false;
   }
   SdDataset ds;
   int32 rank = 0, dims[H4_MAX_VAR_DIMS] = {0}, type = 0;
   if (!Select(sd.fId, file, fImage, ds, rank, dims, type, err)) return false;
   if (rank != 2 && rank != 3) {
      err = file + ": dataset \"" + fImage + "\" has " + std::to_string(rank) + " dimensions, not 2 or 3";
      return false;
   }
   if ((type & ~DFNT_LITEND) == DFNT_CHAR8 || (type & ~DFNT_LITEND) == DFNT_UCHAR8) {
      err = file + ": dataset \"" + fImage + "\" holds text, not counts";
      return false;
   }
   Long64_t frames = rank == 3 ? dims[0] : 1, rows = dims[rank - 2], cols = dims[rank - 1];
   if (!CheckImageSize(file, rows, cols, err)) return false;
   if (frames > kMaxFrames) {
      err = file + ": dataset \"" + fImage + "\" is too large";
      return false;
   }
   // A dataset declared but never written would be read as fill values, all of it at once.
   intn empty = 0;
   if (SDcheckempty(ds.fId, &empty) == FAIL || empty) {
      err = file + ": dataset \"" + fImage + "\" declares " + std::to_string(frames) + " frames of " +
            std::to_string(cols) + " x " + std::to_string(rows) + " pixels but holds no data";
      return false;
   }
   std::vector<Double_t> angles;
   if (!fAngle.empty() && !ReadAngles(sd.fId, file, fAngle, frames, angles, err)) return false;
   // NeXus NXdetector: x_pixel_size (along the columns) and y_pixel_size beside the data.
   const Double_t pixelX = ReadLength(sd.fId, "x_pixel_size"), pixelY = ReadLength(sd.fId, "y_pixel_size");
   if (!TypeSize(type)) {
      err = file + ": dataset \"" + fImage + "\" has an unsupported number type " + std::to_string(type);
      return false;
   }
   // One frame at a time, so that a stack of any length takes one frame's memory.
   std::vector<unsigned char> buf((size_t)(rows * cols) * TypeSize(type));
   int32 start[H4_MAX_VAR_DIMS] = {0}, edges[H4_MAX_VAR_DIMS] = {0};
   for (int32 d = 0; d < rank; ++d) edges[d] = dims[d];
   for (Long64_t f = 0; f < frames; ++f) {
      if (rank == 3) start[0] = (int32)f, edges[0] = 1;
      if (SDreaddata(ds.fId, start, nullptr, edges, buf.data()) == FAIL) {
         err = file + ": dataset \"" + fImage + "\" cannot be read";
         return false;
      }
      Frame frame = NewFrame(file, f, angles, rows, cols);
      frame.fPixelX = pixelX;
      frame.fPixelY = pixelY;
      frame.fFileFrames = (Int_t)frames;
      for (Long64_t i = 0; i < rows * cols; ++i) frame.fPixels[i] = ValueAt(buf.data(), type, i);
      if (!sink(frame, err)) return false;
   }
   return true;
}

} // namespace TovalinImport
