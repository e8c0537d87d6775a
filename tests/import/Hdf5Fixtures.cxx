// Writes the small HDF5 files of the importer tests.
#include "ImportFixtures.h"

#include <hdf5.h>

namespace ImportFixtures {

namespace {

/// Makes the groups of a dataset path.
void MakeGroups(hid_t file, const std::string &path)
{
   for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      std::string group = path.substr(0, slash);
      if (H5Lexists(file, group.c_str(), H5P_DEFAULT) <= 0) H5Gclose(H5Gcreate2(file, group.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
   }
}

} // namespace

/// A NeXus/HDF5 file with frames first..first+n−1: one image (n = 1, 2-D
/// unless stack) or a 3-D stack, and the angles as numbers (one per frame)
/// or, when angleText is set, as one fixed-length text.
void WriteHdf5(const std::string &path, int first, int n, int rows, int cols, const std::vector<double> &angles,
                      const std::string &angleText, bool stack,
                      const std::string &image,
                      const std::string &angle)
{
   hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
   ASSERT_GE(file, 0) << path;
   if (!image.empty()) {
      MakeGroups(file, image);
      std::vector<uint16_t> v;
      for (int k = first; k < first + n; ++k) {
         std::vector<uint16_t> f = Image(k, rows, cols);
         v.insert(v.end(), f.begin(), f.end());
      }
      hsize_t dims[3] = {(hsize_t)n, (hsize_t)rows, (hsize_t)cols};
      hid_t space = stack ? H5Screate_simple(3, dims, nullptr) : H5Screate_simple(2, dims + 1, nullptr);
      hid_t ds = H5Dcreate2(file, image.c_str(), H5T_STD_U16LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
      H5Dwrite(ds, H5T_NATIVE_UINT16, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
      H5Dclose(ds);
      H5Sclose(space);
   }
   if (!angle.empty()) {
      MakeGroups(file, angle);
      if (!angleText.empty()) {
         hid_t type = H5Tcopy(H5T_C_S1);
         H5Tset_size(type, angleText.size());
         hid_t space = H5Screate(H5S_SCALAR);
         hid_t ds = H5Dcreate2(file, angle.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
         H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, angleText.data());
         H5Dclose(ds);
         H5Sclose(space);
         H5Tclose(type);
      } else {
         hsize_t dims[1] = {angles.size()};
         hid_t space = H5Screate_simple(1, dims, nullptr);
         hid_t ds = H5Dcreate2(file, angle.c_str(), H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
         H5Dwrite(ds, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, angles.data());
         H5Dclose(ds);
         H5Sclose(space);
      }
   }
   H5Fclose(file);
}

/// Declares the stack and writes only the angles.
void WriteUnwrittenHdf5(const std::string &path, int frames, int rows, int cols)
{
   std::vector<double> angles(frames);
   for (int k = 0; k < frames; ++k) angles[k] = 0.001 * k;
   WriteHdf5(path, 0, 1, 1, 1, angles, "", true, "", "/entry/sample/rotation_angle");
   hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
   ASSERT_GE(file, 0) << path;
   const std::string image = "/entry/instrument/detector/data";
   MakeGroups(file, image);
   hsize_t dims[3] = {(hsize_t)frames, (hsize_t)rows, (hsize_t)cols}, chunk[3] = {1, (hsize_t)rows, (hsize_t)cols};
   hid_t space = H5Screate_simple(3, dims, nullptr);
   hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
   H5Pset_chunk(plist, 3, chunk);
   H5Dclose(H5Dcreate2(file, image.c_str(), H5T_STD_U16LE, space, H5P_DEFAULT, plist, H5P_DEFAULT));
   H5Pclose(plist);
   H5Sclose(space);
   H5Fclose(file);
}

} // namespace ImportFixtures
