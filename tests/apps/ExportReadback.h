// Reading the program's exports back with the format libraries themselves,
// and the usual sample statistics, for checks independent of the program.
#ifndef TOVALIN_TESTS_APPS_EXPORTREADBACK_H
#define TOVALIN_TESTS_APPS_EXPORTREADBACK_H

#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace readback {

inline std::string StringAttribute(hid_t object, const char *name)
{
   hid_t attr = H5Aopen(object, name, H5P_DEFAULT);
   if (attr < 0) return "";
   hid_t type = H5Aget_type(attr);
   std::string value(H5Tget_size(type), '\0');
   H5Aread(attr, type, &value[0]);
   H5Tclose(type);
   H5Aclose(attr);
   return value.c_str();
}

/// A dataset read as doubles, with its dimensions.
inline std::vector<double> ReadDataset(hid_t file, const std::string &path, std::vector<hsize_t> &dims,
                                       std::string *units = nullptr)
{
   hid_t set = H5Dopen2(file, path.c_str(), H5P_DEFAULT);
   if (set < 0) return {};
   hid_t space = H5Dget_space(set);
   dims.assign(H5Sget_simple_extent_ndims(space), 0);
   H5Sget_simple_extent_dims(space, dims.data(), nullptr);
   hsize_t n = 1;
   for (hsize_t d : dims) n *= d;
   std::vector<double> values(n);
   H5Dread(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
   if (units) *units = StringAttribute(set, "units");
   H5Sclose(space);
   H5Dclose(set);
   return values;
}

/// One map of the HDF5 export: values [iy][ix], axes in mm.
struct Hdf5Map {
   std::vector<double> fData, fX, fY;
   int fNx = 0, fNy = 0;
};

inline Hdf5Map ReadHdf5Map(hid_t file, const std::string &name)
{
   Hdf5Map m;
   std::vector<hsize_t> dims, xdims, ydims;
   m.fData = ReadDataset(file, "/entry/" + name + "/data", dims);
   m.fX = ReadDataset(file, "/entry/" + name + "/x", xdims);
   m.fY = ReadDataset(file, "/entry/" + name + "/y", ydims);
   if (dims.size() == 2) m.fNy = (int)dims[0], m.fNx = (int)dims[1];
   return m;
}

inline std::vector<std::string> CsvCells(const std::string &line)
{
   std::vector<std::string> cells;
   std::stringstream s(line);
   for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
   return cells;
}

/// Values of the samples by the usual definitions, for an independent check.
inline double Mean(const std::vector<double> &v)
{
   double sum = 0;
   for (double x : v) sum += x;
   return sum / v.size();
}

inline double Median(std::vector<double> v)
{
   std::sort(v.begin(), v.end());
   const size_t n = v.size();
   return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double StdDev(const std::vector<double> &v)
{
   const double mean = Mean(v);
   double sum = 0;
   for (double x : v) sum += (x - mean) * (x - mean);
   return std::sqrt(sum / v.size());
}

} // namespace readback

#endif
