// The frames of the model scan through libhdf5 and libtiff.
#include "FrameWriter.h"

#include <hdf5.h>
#include <tiffio.h>

#include <cstdarg>
#include <memory>

namespace mkscan {

namespace {

/// Image rows per block for nk frames: the block fits o.fBlockBytes (at least one row).
Int_t BlockRows(const Options &o, Int_t nk)
{
   const size_t perRow = (size_t)o.fNx * nk * sizeof(uint16_t);
   return (Int_t)std::max<size_t>(1, std::min<size_t>(o.fNy, o.fBlockBytes / perRow));
}

/// An HDF5 identifier closed when it goes out of scope.
class H5Id {
   hid_t fId;
   herr_t (*fClose)(hid_t);

public:
   H5Id(hid_t id, herr_t (*close)(hid_t)) : fId(id), fClose(close) {}
   ~H5Id()
   {
      if (fId >= 0) fClose(fId);
   }
   H5Id(const H5Id &) = delete;
   H5Id &operator=(const H5Id &) = delete;
   operator hid_t() const { return fId; }
   bool Valid() const { return fId >= 0; }
};

/// A one-dimensional dataset of doubles (the angles) at path.
bool WriteAngles(hid_t file, hid_t lcpl, const std::string &path, const std::vector<Double_t> &angles)
{
   hsize_t n = angles.size();
   H5Id space(H5Screate_simple(1, &n, nullptr), H5Sclose);
   H5Id ds(H5Dcreate2(file, path.c_str(), H5T_IEEE_F64LE, space, lcpl, H5P_DEFAULT, H5P_DEFAULT), H5Dclose);
   return ds.Valid() && H5Dwrite(ds, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, angles.data()) >= 0;
}

/// The angle of step k in degrees.
Double_t StepAngle(Int_t k)
{
   return kStartDeg + k * kStepDeg;
}

} // namespace

bool WriteFrameStack(const Options &o, const Crystal &crystal, std::string &err)
{
   const std::string path = FrameStackName(o);
   err = "mkscan: error writing " + path;
   H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
   H5Id file(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose);
   H5Id lcpl(H5Pcreate(H5P_LINK_CREATE), H5Pclose);
   H5Id dcpl(H5Pcreate(H5P_DATASET_CREATE), H5Pclose);
   if (!file.Valid() || !lcpl.Valid() || !dcpl.Valid() || H5Pset_create_intermediate_group(lcpl, 1) < 0 ||
       H5Pset_fill_time(dcpl, H5D_FILL_TIME_NEVER) < 0)
      return false;
   std::vector<Double_t> angles(o.fSteps);
   for (Int_t k = 0; k < o.fSteps; ++k) angles[k] = StepAngle(k);
   if (!WriteAngles(file, lcpl, "/entry/sample/rotation_angle", angles)) return false;
   // Contiguous, frame after frame: a reader takes one frame as one piece.
   hsize_t dims[3] = {(hsize_t)o.fSteps, (hsize_t)o.fNy, (hsize_t)o.fNx};
   H5Id space(H5Screate_simple(3, dims, nullptr), H5Sclose);
   H5Id ds(H5Dcreate2(file, "/entry/instrument/detector/data", H5T_STD_U16LE, space, lcpl, dcpl, H5P_DEFAULT),
           H5Dclose);
   if (!space.Valid() || !ds.Valid()) return false;
   const Int_t rows = BlockRows(o, o.fSteps);
   std::vector<uint16_t> block((size_t)rows * o.fNx * o.fSteps);
   TovalinTools::ProgressLine progress("mkscan: writing frames", "rows", o.fQuiet);
   for (Int_t r0 = 0; r0 < o.fNy; r0 += rows) {
      progress(r0, o.fNy);
      const Int_t n = std::min(rows, o.fNy - r0);
      MakeFrameRows(o, crystal, r0, n, 0, o.fSteps, block.data());
      hsize_t start[3] = {0, (hsize_t)r0, 0}, count[3] = {(hsize_t)o.fSteps, (hsize_t)n, (hsize_t)o.fNx};
      H5Id mem(H5Screate_simple(3, count, nullptr), H5Sclose);
      if (!mem.Valid() || H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
          H5Dwrite(ds, H5T_NATIVE_UINT16, mem, space, H5P_DEFAULT, block.data()) < 0)
         return false;
   }
   progress(o.fNy, o.fNy);
   err.clear();
   return true;
}

namespace {

// libtiff's messages: the last error explains a failure.
std::string gTiffError;

void KeepTiffError(const char *, const char *fmt, va_list ap)
{
   char text[256];
   std::vsnprintf(text, sizeof(text), fmt, ap);
   gTiffError = text;
}

void IgnoreTiffWarning(const char *, const char *, va_list) {}

struct TiffCloser {
   void operator()(TIFF *t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

/// Opens a TIFF for writing, with the tags of one 16-bit grey frame in strips of rows rows.
TiffPtr OpenTiff(const std::string &path, const Options &o, Int_t rows)
{
   TiffPtr t(TIFFOpen(path.c_str(), "w"));
   if (!t) return t;
   TIFF *tif = t.get();
   bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)o.fNx) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)o.fNy) &&
             TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
             TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) &&
             TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
             TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
             TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, (uint32_t)rows);
   if (!ok) t.reset();
   return t;
}

/// Frames k0 .. k1 − 1: one pass over the pixels, one strip per block of rows into each open file.
bool WriteTiffPass(const Options &o, const Crystal &crystal, Int_t k0, Int_t k1,
                   const TovalinTools::ProgressLine &progress, std::string &err)
{
   const Int_t rows = BlockRows(o, k1 - k0);
   std::vector<TiffPtr> tiffs;
   for (Int_t k = k0; k < k1; ++k) {
      tiffs.push_back(OpenTiff(FrameTiffName(o, k), o, rows));
      if (!tiffs.back()) {
         err = "mkscan: cannot write " + FrameTiffName(o, k) + (gTiffError.empty() ? "" : " (" + gTiffError + ")");
         return false;
      }
   }
   std::vector<uint16_t> block((size_t)rows * o.fNx * (k1 - k0));
   const Long64_t total = (Long64_t)o.fNy * o.fSteps;
   for (Int_t r0 = 0, strip = 0; r0 < o.fNy; r0 += rows, ++strip) {
      progress((Long64_t)o.fNy * k0 + (Long64_t)r0 * (k1 - k0), total);
      const Int_t n = std::min(rows, o.fNy - r0);
      MakeFrameRows(o, crystal, r0, n, k0, k1, block.data());
      for (Int_t k = k0; k < k1; ++k) {
         const tmsize_t bytes = (tmsize_t)n * o.fNx * sizeof(uint16_t);
         uint16_t *data = block.data() + (k - k0) * (size_t)n * o.fNx;
         if (TIFFWriteEncodedStrip(tiffs[k - k0].get(), strip, data, bytes) != bytes) {
            err = "mkscan: error writing " + FrameTiffName(o, k) + (gTiffError.empty() ? "" : " (" + gTiffError + ")");
            return false;
         }
      }
   }
   for (Int_t k = k0; k < k1; ++k) {
      TIFF *tif = tiffs[k - k0].release();
      if (!TIFFFlush(tif)) {
         TIFFClose(tif);
         err = "mkscan: error writing " + FrameTiffName(o, k);
         return false;
      }
      TIFFClose(tif);
   }
   return true;
}

} // namespace

bool WriteFrameTiffs(const Options &o, const Crystal &crystal, std::string &err)
{
   TIFFSetErrorHandler(KeepTiffError);
   TIFFSetWarningHandler(IgnoreTiffWarning);
   gTiffError.clear();
   if (!MakeFolder(FrameFolderName(o), err)) return false;
   TovalinTools::ProgressLine progress("mkscan: writing frames", "frame rows", o.fQuiet);
   for (Int_t k0 = 0; k0 < o.fSteps; k0 += std::max(1, o.fFramesPerPass))
      if (!WriteTiffPass(o, crystal, k0, std::min(o.fSteps, k0 + std::max(1, o.fFramesPerPass)), progress, err)) return false;
   progress((Long64_t)o.fNy * o.fSteps, (Long64_t)o.fNy * o.fSteps);
   return true;
}

bool RunFrames(const Options &o, std::string &err)
{
   if (!MakeFolder(o.fOut, err)) return false;
   Crystal crystal(o);
   if (!WriteLogs(o, err)) return false;
   return o.fFrames == "tiff" ? WriteFrameTiffs(o, crystal, err) : WriteFrameStack(o, crystal, err);
}

} // namespace mkscan
