// Writes the small HDF4 files of the importer tests.
#include "ImportFixtures.h"

#include <mfhdf.h>

namespace ImportFixtures {

/// A NeXus/HDF4 file: SDS image (uint16 rows × cols) and SDS angle as text;
/// an empty name leaves that dataset out.
void WriteHdf4(const std::string &path, int k, int rows, int cols, const std::string &angleText,
                      const std::string &image, const std::string &angle)
{
   int32 sd = SDstart(path.c_str(), DFACC_CREATE);
   ASSERT_NE(sd, -1) << path;
   if (!image.empty()) {
      int32 dims[2] = {rows, cols}, start[2] = {0, 0};
      int32 ds = SDcreate(sd, image.c_str(), DFNT_UINT16, 2, dims);
      std::vector<uint16_t> v = Image(k, rows, cols);
      SDwritedata(ds, start, nullptr, dims, v.data());
      SDendaccess(ds);
   }
   if (!angle.empty()) {
      int32 dims[1] = {(int32)angleText.size()}, start[1] = {0};
      int32 ds = SDcreate(sd, angle.c_str(), DFNT_CHAR8, 1, dims);
      SDwritedata(ds, start, nullptr, dims, (void *)angleText.data());
      SDendaccess(ds);
   }
   SDend(sd);
}

/// A NeXus/HDF4 file whose image stack of frames × rows × cols is declared
/// but never written, beside an angle written as text.
void WriteUnwrittenHdf4(const std::string &path, int frames, int rows, int cols)
{
   WriteHdf4(path, 0, 1, 1, "1.0", "", "rotation_motor");
   int32 sd = SDstart(path.c_str(), DFACC_WRITE);
   ASSERT_NE(sd, -1) << path;
   int32 dims[3] = {frames, rows, cols};
   SDendaccess(SDcreate(sd, "data", DFNT_UINT16, 3, dims));
   SDend(sd);
}

/// Adds a float32 SDS of the given values (one for a NeXus length) with a
/// "units" attribute (none when empty) to an HDF4 file.
void AddHdf4Length(const std::string &path, const std::string &name, const std::vector<float> &values,
                   const std::string &units)
{
   int32 sd = SDstart(path.c_str(), DFACC_WRITE);
   ASSERT_NE(sd, -1) << path;
   int32 dims[1] = {(int32)values.size()}, start[1] = {0};
   int32 ds = SDcreate(sd, name.c_str(), DFNT_FLOAT32, 1, dims);
   SDwritedata(ds, start, nullptr, dims, (void *)values.data());
   if (!units.empty()) SDsetattr(ds, "units", DFNT_CHAR8, (int32)units.size(), units.data());
   SDendaccess(ds);
   SDend(sd);
}

} // namespace ImportFixtures
