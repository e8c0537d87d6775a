// NeXus/HDF5 frames, read one image at a time from the dataset.
#include "Hdf5Reader.h"

#include <hdf5.h>

#include <algorithm>
#include <cmath>

namespace TovalinImport {

namespace {

/// An HDF5 identifier closed by its own close function when it goes out of scope.
class Handle {
   hid_t fId;
   herr_t (*fClose)(hid_t);

public:
   Handle(hid_t id, herr_t (*close)(hid_t)) : fId(id), fClose(close) {}
   ~Handle()
   {
      if (fId >= 0 && fClose) fClose(fId);
   }
   Handle(const Handle &) = delete;
   Handle &operator=(const Handle &) = delete;
   operator hid_t() const { return fId; }
   bool Valid() const { return fId >= 0; }
};

/// Opens the dataset at path (with the access properties dapl); an invalid handle when the path names none.
hid_t OpenDataset(hid_t file, const std::string &path, hid_t dapl = H5P_DEFAULT)
{
   // Walk the path so that a missing group gives a plain "missing", not a library error.
   for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
      if (H5Lexists(file, path.substr(0, slash).c_str(), H5P_DEFAULT) <= 0) return -1;
   if (path.empty() || H5Lexists(file, path.c_str(), H5P_DEFAULT) <= 0) return -1;
   H5O_info_t info;
   if (H5Oget_info_by_name(file, path.c_str(), &info, H5P_DEFAULT) < 0 || info.type != H5O_TYPE_DATASET) return -1;
   return H5Dopen2(file, path.c_str(), dapl);
}

/// Dimensions of a dataset's simple dataspace; false when it has none or too many.
bool Dimensions(hid_t space, std::vector<hsize_t> &dims)
{
   int rank = H5Sget_simple_extent_ndims(space);
   if (rank < 0 || rank > 8) return false;
   dims.assign(rank, 0);
   return rank == 0 || H5Sget_simple_extent_dims(space, dims.data(), nullptr) == rank;
}

/// A dataset with its type, dataspace and dimensions.
struct Dataset {
   Handle fId, fType, fSpace;
   std::vector<hsize_t> fDims;

   Dataset(hid_t file, const std::string &path, hid_t dapl = H5P_DEFAULT)
      : fId(OpenDataset(file, path, dapl), H5Dclose), fType(fId.Valid() ? H5Dget_type(fId) : -1, H5Tclose),
        fSpace(fId.Valid() ? H5Dget_space(fId) : -1, H5Sclose)
   {
   }
   /// False with err set when the dataset is missing or its shape cannot be read.
   bool Check(const std::string &file, const std::string &path, std::string &err)
   {
      if (!fId.Valid()) {
         err = file + ": no dataset \"" + path + "\"";
         return false;
      }
      if (!fType.Valid() || !fSpace.Valid() || !Dimensions(fSpace, fDims)) {
         err = file + ": dataset \"" + path + "\" cannot be read";
         return false;
      }
      return true;
   }
};

/// Reads the angles: one number per frame, or a single text for a single frame.
bool ReadAngles(hid_t file, const std::string &name, const std::string &path, hsize_t frames,
                std::vector<Double_t> &angles, std::string &err)
{
   Dataset d(file, path);
   if (!d.Check(name, path, err)) return false;
   const Handle &ds = d.fId, &type = d.fType, &space = d.fSpace;
   hssize_t count = H5Sget_simple_extent_npoints(space);
   H5T_class_t cls = H5Tget_class(type);
   if (cls == H5T_STRING) {
      std::string text;
      if (count != 1 || frames != 1) {
         err = name + ": angle \"" + path + "\" holds text for " + std::to_string(frames) + " frames";
         return false;
      }
      if (H5Tis_variable_str(type) > 0) {
         Handle mem(H5Tcopy(H5T_C_S1), H5Tclose);
         H5Tset_size(mem, H5T_VARIABLE);
         char *value = nullptr;
         if (H5Dread(ds, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value) < 0) {
            err = name + ": dataset \"" + path + "\" cannot be read";
            return false;
         }
         if (value) text = value;
         H5free_memory(value);
      } else {
         size_t size = H5Tget_size(type);
         if (size == 0 || size > 4096) {
            err = name + ": angle \"" + path + "\" is not a number";
            return false;
         }
         Handle mem(H5Tcopy(H5T_C_S1), H5Tclose);
         H5Tset_size(mem, size);
         std::vector<char> buf(size + 1, 0);
         if (H5Dread(ds, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, buf.data()) < 0) {
            err = name + ": dataset \"" + path + "\" cannot be read";
            return false;
         }
         text.assign(buf.data(), size);
      }
      Double_t a = 0;
      if (!ParseAngle(text, a)) {
         err = name + ": angle \"" + path + "\" is not a number: '" + text.substr(0, 40).c_str() + "'";
         return false;
      }
      angles.assign(1, a);
      return true;
   }
   if (cls != H5T_INTEGER && cls != H5T_FLOAT) {
      err = name + ": angle \"" + path + "\" is not a number";
      return false;
   }
   if (count < 0 || (hsize_t)count != frames) {
      err = name + ": angle \"" + path + "\" holds " + std::to_string(count) + " values for " +
            std::to_string(frames) + " frames";
      return false;
   }
   angles.assign(frames, 0);
   if (H5Dread(ds, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, angles.data()) < 0) {
      err = name + ": dataset \"" + path + "\" cannot be read";
      return false;
   }
   return true;
}

/// The text of a dataset's "units" attribute, or empty.
std::string UnitsOf(hid_t dataset)
{
   if (H5Aexists(dataset, "units") <= 0) return "";
   Handle attr(H5Aopen(dataset, "units", H5P_DEFAULT), H5Aclose);
   Handle type(attr.Valid() ? H5Aget_type(attr) : -1, H5Tclose);
   if (!type.Valid() || H5Tget_class(type) != H5T_STRING) return "";
   std::string text;
   if (H5Tis_variable_str(type) > 0) {
      char *value = nullptr;
      Handle mem(H5Tcopy(H5T_C_S1), H5Tclose);
      H5Tset_size(mem, H5T_VARIABLE);
      if (H5Aread(attr, mem, &value) >= 0 && value) text = value;
      H5free_memory(value);
   } else {
      const size_t size = H5Tget_size(type);
      if (size == 0 || size > 64) return "";
      std::vector<char> buf(size + 1, 0);
      if (H5Aread(attr, type, buf.data()) >= 0) text.assign(buf.data());
   }
   const size_t first = text.find_first_not_of(" "), last = text.find_last_not_of(" ");
   return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

/// One positive length in µm from a scalar dataset beside the image; 0 when there is none.
Double_t ReadLength(hid_t file, const std::string &path)
{
   Dataset d(file, path);
   std::string ignored;
   if (!d.Check("", path, ignored) || H5Sget_simple_extent_npoints(d.fSpace) != 1) return 0;
   const H5T_class_t cls = H5Tget_class(d.fType);
   if (cls != H5T_INTEGER && cls != H5T_FLOAT) return 0;
   Double_t value = 0;
   if (H5Dread(d.fId, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value) < 0) return 0;
   return PixelMicrons(value, UnitsOf(d.fId));
}

/// The smallest prime from n up (the chunk cache's hash table wants a prime size).
size_t PrimeFrom(size_t n)
{
   for (;; ++n) {
      bool prime = n > 1;
      for (size_t d = 2; prime && d * d <= n; ++d) prime = n % d != 0;
      if (prime) return n;
   }
}

/// Largest chunk cache the reader sets up, bytes.
const size_t kMaxChunkCache = 256 << 20;

/// Access properties for a stack stored in chunks that span several frames:
/// a chunk cache holding every chunk one frame crosses, so that reading frame
/// after frame decompresses each chunk once, not once per frame (libhdf5's
/// default cache is 1 MB). H5P_DEFAULT when the default serves.
hid_t FrameCacheAccess(hid_t dataset, size_t rank, const std::vector<hsize_t> &dims)
{
   if (rank != 3) return H5P_DEFAULT;
   Handle dcpl(H5Dget_create_plist(dataset), H5Pclose);
   hsize_t chunk[3] = {0, 0, 0};
   if (!dcpl.Valid() || H5Pget_layout(dcpl) != H5D_CHUNKED || H5Pget_chunk(dcpl, 3, chunk) != 3 || !chunk[0] ||
       !chunk[1] || !chunk[2] || chunk[0] == 1)
      return H5P_DEFAULT;
   Handle type(H5Dget_type(dataset), H5Tclose);
   const size_t value = type.Valid() ? H5Tget_size(type) : 8;
   const size_t across = (size_t)((dims[1] + chunk[1] - 1) / chunk[1]) * (size_t)((dims[2] + chunk[2] - 1) / chunk[2]);
   const size_t bytes = across * (size_t)(chunk[0] * chunk[1] * chunk[2]) * value;
   if (bytes <= (1 << 20) || bytes > kMaxChunkCache) return H5P_DEFAULT;
   const hid_t dapl = H5Pcreate(H5P_DATASET_ACCESS);
   if (dapl >= 0 && H5Pset_chunk_cache(dapl, PrimeFrom(across * 20), bytes + (1 << 20), 0.75) >= 0) return dapl;
   if (dapl >= 0) H5Pclose(dapl);
   return H5P_DEFAULT;
}

} // namespace

/// Opens the file, checks the image dataset's shape, reads the angles, then one frame at a time.
bool Hdf5Reader::Read(const std::string &file, const FrameSink &sink, std::string &err)
{
   H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); // failures are reported as our own one-line errors
   htri_t isHdf5 = H5Fis_hdf5(file.c_str());
   Handle h5(isHdf5 > 0 ? H5Fopen(file.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT) : -1, H5Fclose);
   if (!h5.Valid()) {
      err = file + ": not a readable HDF5 file";
      return false;
   }
   // Opened again with a chunk cache fit for reading it frame by frame (once
   // closed: libhdf5 shares an open dataset and keeps its first cache).
   hid_t dapl = H5P_DEFAULT;
   {
      Dataset probe(h5, fImage);
      if (!probe.Check(file, fImage, err)) return false;
      dapl = FrameCacheAccess(probe.fId, probe.fDims.size(), probe.fDims);
   }
   Handle access(dapl, dapl == H5P_DEFAULT ? nullptr : H5Pclose);
   Dataset d(h5, fImage, dapl);
   if (!d.Check(file, fImage, err)) return false;
   const Handle &ds = d.fId, &type = d.fType, &space = d.fSpace;
   const std::vector<hsize_t> &dims = d.fDims;
   H5T_class_t cls = H5Tget_class(type);
   if (cls != H5T_INTEGER && cls != H5T_FLOAT) {
      err = file + ": dataset \"" + fImage + "\" does not hold numbers";
      return false;
   }
   if (dims.size() != 2 && dims.size() != 3) {
      err = file + ": dataset \"" + fImage + "\" has " + std::to_string(dims.size()) + " dimensions, not 2 or 3";
      return false;
   }
   const size_t r = dims.size();
   hsize_t frames = r == 3 ? dims[0] : 1, rows = dims[r - 2], cols = dims[r - 1];
   auto clamp = [](hsize_t n) { return (Long64_t)std::min<hsize_t>(n, kMaxSide + 1); };
   if (!CheckImageSize(file, clamp(rows), clamp(cols), err)) return false;
   if (frames < 1 || frames > (hsize_t)kMaxFrames) {
      err = file + ": dataset \"" + fImage + "\" holds " + std::to_string(frames) + " frames";
      return false;
   }
   // A dataset declared but never written would be read as fill values, frame after frame.
   if (H5Dget_storage_size(ds) == 0) {
      err = file + ": dataset \"" + fImage + "\" declares " + std::to_string(frames) + " frames of " +
            std::to_string(cols) + " x " + std::to_string(rows) + " pixels but holds no data";
      return false;
   }
   std::vector<Double_t> angles;
   if (!fAngle.empty() && !ReadAngles(h5, file, fAngle, frames, angles, err)) return false;
   // NeXus NXdetector: x_pixel_size (along the columns) and y_pixel_size beside the data.
   const std::string group = fImage.substr(0, fImage.rfind('/') + 1);
   const Double_t pixelX = ReadLength(h5, group + "x_pixel_size"), pixelY = ReadLength(h5, group + "y_pixel_size");
   hsize_t count[3] = {1, rows, cols};
   Handle mem(H5Screate_simple(2, count + 1, nullptr), H5Sclose);
   for (hsize_t f = 0; f < frames; ++f) {
      Frame frame = NewFrame(file, f, angles, rows, cols);
      frame.fPixelX = pixelX;
      frame.fPixelY = pixelY;
      frame.fFileFrames = (Int_t)frames;
      hsize_t start[3] = {f, 0, 0};
      herr_t status = -1;
      if (r == 3)
         status = H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr);
      else
         status = H5Sselect_all(space);
      if (status < 0 ||
          H5Dread(ds, H5T_NATIVE_DOUBLE, mem, space, H5P_DEFAULT, frame.fPixels.data()) < 0) {
         err = file + ": frame " + std::to_string(f) + " of dataset \"" + fImage + "\" cannot be read";
         return false;
      }
      if (!sink(frame, err)) return false;
   }
   return true;
}

} // namespace TovalinImport
