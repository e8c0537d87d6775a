// Small image files for the importer's tests, written with the format
// libraries themselves: NeXus-like HDF4 and HDF5 files, TIFF pages, SPEC
// and plain text files. Pixel (row r, column c) of frame k holds
// Count(k, r, c), so every test can state what a map pixel must hold.
#ifndef TOVALIN_TESTS_IMPORT_FIXTURES_H
#define TOVALIN_TESTS_IMPORT_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ImportFixtures {

/// The count of pixel (row r, column c) in frame k: unique and easy to read back.
inline uint16_t Count(int k, int r, int c)
{
   return (uint16_t)(1000 * k + 10 * r + c + 1);
}

/// One frame of rows × cols counts, row after row.
inline std::vector<uint16_t> Image(int k, int rows, int cols)
{
   std::vector<uint16_t> v;
   for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) v.push_back(Count(k, r, c));
   return v;
}

/// A fresh scratch folder for one test.
inline std::string Folder(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = std::string(env && *env ? env : "/tmp/tovalin_import_test") + "/" + name;
   std::filesystem::remove_all(dir);
   std::filesystem::create_directories(dir);
   return dir;
}

inline void WriteText(const std::string &path, const std::string &text)
{
   std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string &path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A NeXus/HDF4 file: SDS image (uint16 rows × cols) and SDS angle as text;
/// an empty name leaves that dataset out.
void WriteHdf4(const std::string &path, int k, int rows, int cols, const std::string &angleText,
               const std::string &image = "data", const std::string &angle = "rotation_motor");

/// Adds a float32 dataset of values with a "units" attribute (none when empty) to an HDF4 file.
void AddHdf4Length(const std::string &path, const std::string &name, const std::vector<float> &values,
                   const std::string &units);

/// A NeXus/HDF5 file with frames first..first+n−1: one image (2-D unless
/// stack) or a 3-D stack, and the angles as numbers (one per frame) or, when
/// angleText is set, as one fixed-length text; an empty path leaves a dataset out.
void WriteHdf5(const std::string &path, int first, int n, int rows, int cols, const std::vector<double> &angles,
               const std::string &angleText = "", bool stack = true,
               const std::string &image = "/entry/instrument/detector/data",
               const std::string &angle = "/entry/sample/rotation_angle");

/// A NeXus/HDF4 file whose image stack of frames × rows × cols is declared but never written.
void WriteUnwrittenHdf4(const std::string &path, int frames, int rows, int cols);

/// A NeXus/HDF5 file whose image stack of frames × rows × cols is declared
/// (in chunks of one frame) but never written, with an angle per frame.
void WriteUnwrittenHdf5(const std::string &path, int frames, int rows, int cols);

/// A TIFF file of n pages (frames first..first+n−1), uint16, in strips or 16 × 16 tiles.
void WriteTiff(const std::string &path, int first, int n, int rows, int cols, bool tiled = false);

/// A SPEC file with scan number holding the angles in column "th" (second column).
inline std::string SpecText(int number, const std::vector<double> &angles)
{
   std::string s = "#F test.spec\n#E 1\n\n#S " + std::to_string(number) + "  ascan  th 1 2 3 1\n#N 3\n#L Epoch  th  Detector\n";
   for (size_t k = 0; k < angles.size(); ++k) {
      char line[80];
      std::snprintf(line, sizeof(line), "%zu %.6f %d\n", k, angles[k], (int)(20 + k));
      s += line;
   }
   return s + "\n";
}

} // namespace ImportFixtures

#endif
