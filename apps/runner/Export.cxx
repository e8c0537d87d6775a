// The map writers: NeXus/HDF5 through libhdf5, float TIFF through libtiff, CSV.
#include "Export.h"

#include "OutputFile.h"
#include "Session.h"

#include "TAxis.h"
#include "TH2.h"

#include <hdf5.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace TovalinApp {

namespace {

/// The file's extension, lower case, with its dot.
std::string ExtensionOf(const std::string &path)
{
   std::string ext = std::filesystem::path(path).extension().string();
   for (char &c : ext) c = (char)std::tolower((unsigned char)c);
   return ext;
}

/// Files written under temporary names, renamed together at the end or removed.
class PartFiles {
public:
   /// The temporary of path, created; empty with error set when it cannot be.
   std::string Add(const std::string &path, std::string &error)
   {
      TovalinOutput::RemoveStaleTemporaries(path);
      fFiles.push_back(std::make_unique<TovalinOutput::OutputFile>(path));
      return fFiles.back()->Create(error) ? fFiles.back()->Temporary() : std::string();
   }
   /// Renames every file into place; false with error set when one cannot be.
   bool Commit(std::vector<std::string> &written, std::string &error)
   {
      std::error_code ec;
      for (const auto &f : fFiles) // a folder in the way would stop the renames half done
         if (std::filesystem::is_directory(f->Path(), ec))
            return error = "cannot write " + f->Path() + ": a folder", false;
      for (const auto &f : fFiles) {
         if (!f->Commit(error)) return false;
         written.push_back(f->Path());
      }
      return true;
   }

private:
   std::vector<std::unique_ptr<TovalinOutput::OutputFile>> fFiles; // removed unless committed
};

/// A fixed-length string attribute.
bool WriteStringAttribute(hid_t object, const char *name, const std::string &value)
{
   hid_t type = H5Tcopy(H5T_C_S1);
   H5Tset_size(type, value.size() + 1);
   H5Tset_strpad(type, H5T_STR_NULLTERM);
   hid_t space = H5Screate(H5S_SCALAR);
   hid_t attr = H5Acreate2(object, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
   const bool ok = attr >= 0 && H5Awrite(attr, type, value.c_str()) >= 0;
   if (attr >= 0) H5Aclose(attr);
   H5Sclose(space);
   H5Tclose(type);
   return ok;
}

/// An attribute of n numbers of a native type.
bool WriteNumberAttribute(hid_t object, const char *name, hid_t type, const void *values, hsize_t n)
{
   hid_t space = H5Screate_simple(1, &n, nullptr);
   hid_t attr = H5Acreate2(object, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
   const bool ok = attr >= 0 && H5Awrite(attr, type, values) >= 0;
   if (attr >= 0) H5Aclose(attr);
   H5Sclose(space);
   return ok;
}

/// The NeXus axes attribute: the names of the slow and the fast axis.
bool WriteAxesAttribute(hid_t group)
{
   const char names[2][2] = {"y", "x"};
   hid_t type = H5Tcopy(H5T_C_S1);
   H5Tset_size(type, 2);
   H5Tset_strpad(type, H5T_STR_NULLTERM);
   const hsize_t n = 2;
   hid_t space = H5Screate_simple(1, &n, nullptr);
   hid_t attr = H5Acreate2(group, "axes", type, space, H5P_DEFAULT, H5P_DEFAULT);
   const bool ok = attr >= 0 && H5Awrite(attr, type, names) >= 0;
   if (attr >= 0) H5Aclose(attr);
   H5Sclose(space);
   H5Tclose(type);
   return ok;
}

/// A dataset of rank 1 or 2 with its unit and long name.
bool WriteDataset(hid_t group, const char *name, hid_t fileType, hid_t memType, const void *data, int rank,
                  const hsize_t *dims, const std::string &units, const std::string &longName)
{
   hid_t space = H5Screate_simple(rank, dims, nullptr);
   hid_t set = H5Dcreate2(group, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
   bool ok = set >= 0 && H5Dwrite(set, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data) >= 0;
   if (ok && !units.empty()) ok = WriteStringAttribute(set, "units", units);
   if (ok) ok = WriteStringAttribute(set, "long_name", longName);
   if (set >= 0) H5Dclose(set);
   H5Sclose(space);
   return ok;
}

/// The map's values as 32-bit floats, as the float formats store them.
std::vector<float> AsFloats(const std::vector<double> &values)
{
   return std::vector<float>(values.begin(), values.end());
}

/// NeXus/HDF5: /entry (NXentry) with one NXdata group per map: "data"
/// [ny][nx] float32 and its axes "x" and "y" (bin centres, mm).
class Hdf5Writer : public MapWriter {
public:
   explicit Hdf5Writer(const std::string &path) : fPath(path) {}

   bool Write(const ExportGrid &grid, const std::vector<ExportMap> &maps, std::string &error) override
   {
      PartFiles parts;
      const std::string part = parts.Add(fPath, error);
      if (part.empty()) return false;
      H5E_auto2_t handler = nullptr;
      void *data = nullptr;
      H5Eget_auto2(H5E_DEFAULT, &handler, &data);
      H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); // one line of ours instead of the library's stack
      hid_t file = H5Fcreate(part.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
      bool ok = file >= 0 && WriteFile(file, grid, maps);
      if (file >= 0) ok = H5Fclose(file) >= 0 && ok;
      H5Eset_auto2(H5E_DEFAULT, handler, data);
      if (!ok) return error = "cannot write " + fPath, false;
      return parts.Commit(fWritten, error);
   }

private:
   std::string fPath;

   bool WriteFile(hid_t file, const ExportGrid &grid, const std::vector<ExportMap> &maps) const
   {
      bool ok = WriteStringAttribute(file, "NX_class", "NXroot") && WriteStringAttribute(file, "default", "entry");
      hid_t entry = H5Gcreate2(file, "entry", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
      if (entry < 0) return false;
      const double size[2] = {grid.fSize.fU, grid.fSize.fV};
      ok = ok && WriteStringAttribute(entry, "NX_class", "NXentry") && WriteStringAttribute(entry, "default", "hmu") &&
           WriteNumberAttribute(entry, "pixel_size_um", H5T_NATIVE_DOUBLE, size, 2) &&
           WriteStringAttribute(entry, "pixel_size_source", grid.fSize.fSource);
      for (size_t m = 0; ok && m < maps.size(); ++m) ok = WriteMap(entry, grid, maps[m]);
      H5Gclose(entry);
      return ok;
   }

   bool WriteMap(hid_t entry, const ExportGrid &grid, const ExportMap &map) const
   {
      hid_t group = H5Gcreate2(entry, map.fName.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
      if (group < 0) return false;
      const int xIndex = 1, yIndex = 0;
      const hsize_t dims[2] = {(hsize_t)grid.fNy, (hsize_t)grid.fNx};
      const std::vector<float> values = AsFloats(map.fValues);
      bool ok = WriteStringAttribute(group, "NX_class", "NXdata") && WriteStringAttribute(group, "signal", "data") &&
                WriteAxesAttribute(group) &&
                WriteNumberAttribute(group, "x_indices", H5T_NATIVE_INT, &xIndex, 1) &&
                WriteNumberAttribute(group, "y_indices", H5T_NATIVE_INT, &yIndex, 1) &&
                WriteDataset(group, "data", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, values.data(), 2, dims, map.fUnit,
                             map.fMeaning) &&
                WriteDataset(group, "x", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, grid.fU.data(), 1, &dims[1], "mm",
                             "u (mm)") &&
                WriteDataset(group, "y", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, grid.fV.data(), 1, &dims[0], "mm",
                             "v (mm)");
      H5Gclose(group);
      return ok;
   }
};

/// One 32-bit float TIFF per map, as image viewers and the importer's
/// default orientation see it: image row 0 at the top is the map's last y
/// bin, row r bin ny − r. The description names the map, its unit and axes,
/// the resolution tags give the pixel size.
class TiffWriter : public MapWriter {
public:
   explicit TiffWriter(const std::string &path) : fPath(path) {}

   bool Write(const ExportGrid &grid, const std::vector<ExportMap> &maps, std::string &error) override
   {
      PartFiles parts;
      TIFFErrorHandler previous = TIFFSetErrorHandler(nullptr);
      TIFFErrorHandler previousWarning = TIFFSetWarningHandler(nullptr);
      bool ok = true;
      std::string failed;
      for (size_t m = 0; ok && m < maps.size(); ++m) {
         failed = PerMapPath(fPath, maps[m].fName);
         const std::string part = parts.Add(failed, error);
         ok = !part.empty() && WriteImage(part, grid, maps[m]);
         if (!ok && part.empty()) failed.clear();
      }
      TIFFSetErrorHandler(previous);
      TIFFSetWarningHandler(previousWarning);
      if (!ok && !failed.empty()) error = "cannot write " + failed;
      if (!ok) return false;
      return parts.Commit(fWritten, error);
   }

private:
   std::string fPath;

   static std::string Description(const ExportGrid &grid, const ExportMap &map)
   {
      char text[512];
      std::snprintf(text, sizeof(text),
                    "%s: %s (%s); u %.6g to %.6g mm from the first column to the last, v %.6g to %.6g mm "
                    "from the first row (the top) to the last (bin centres); pixel %g x %g um",
                    map.fName.c_str(), map.fMeaning.c_str(), map.fUnit.empty() ? "no unit" : map.fUnit.c_str(),
                    grid.fU.front(), grid.fU.back(), grid.fV.back(), grid.fV.front(), grid.fSize.fU, grid.fSize.fV);
      return text;
   }

   static bool WriteImage(const std::string &path, const ExportGrid &grid, const ExportMap &map)
   {
      TIFF *tif = TIFFOpen(path.c_str(), "w");
      if (!tif) return false;
      const std::string description = Description(grid, map);
      TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)grid.fNx);
      TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)grid.fNy);
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
      TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, (uint32_t)1);
      TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, description.c_str());
      TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
      TIFFSetField(tif, TIFFTAG_XRESOLUTION, (float)(1e4 / grid.fSize.fU)); // pixels per cm
      TIFFSetField(tif, TIFFTAG_YRESOLUTION, (float)(1e4 / grid.fSize.fV));
      const std::vector<float> values = AsFloats(map.fValues);
      bool ok = true;
      for (int r = 0; ok && r < grid.fNy; ++r)
         ok = TIFFWriteScanline(tif, const_cast<float *>(&values[(size_t)(grid.fNy - 1 - r) * grid.fNx]), (uint32_t)r,
                                0) == 1;
      TIFFClose(tif);
      return ok;
   }
};

/// One CSV per map: "x_mm,y_mm,value", a row per kept pixel (nan where the
/// map has no value there), row iy outer, ix inner.
class CsvWriter : public MapWriter {
public:
   explicit CsvWriter(const std::string &path) : fPath(path) {}

   bool Write(const ExportGrid &grid, const std::vector<ExportMap> &maps, std::string &error) override
   {
      PartFiles parts;
      for (const ExportMap &map : maps) {
         const std::string path = PerMapPath(fPath, map.fName);
         const std::string part = parts.Add(path, error);
         if (part.empty()) return false;
         if (!WriteTable(part, grid, map)) return error = "cannot write " + path, false;
      }
      return parts.Commit(fWritten, error);
   }

private:
   std::string fPath;

   static bool WriteTable(const std::string &path, const ExportGrid &grid, const ExportMap &map)
   {
      std::FILE *f = std::fopen(path.c_str(), "w");
      if (!f) return false;
      std::fprintf(f, "x_mm,y_mm,value\n");
      for (int iy = 0; iy < grid.fNy; ++iy)
         for (int ix = 0; ix < grid.fNx; ++ix) {
            const size_t i = (size_t)iy * grid.fNx + ix;
            if (!grid.fKept[i]) continue;
            if (std::isfinite(map.fValues[i]))
               std::fprintf(f, "%.10g,%.10g,%.10g\n", grid.fU[ix], grid.fV[iy], map.fValues[i]);
            else
               std::fprintf(f, "%.10g,%.10g,nan\n", grid.fU[ix], grid.fV[iy]);
         }
      const bool ok = !std::ferror(f);
      return std::fclose(f) == 0 && ok;
   }
};

} // namespace

std::string PerMapPath(const std::string &path, const std::string &map)
{
   const std::filesystem::path p(path);
   return (p.parent_path() / (p.stem().string() + "_" + map + p.extension().string())).string();
}

std::unique_ptr<MapWriter> MakeWriter(const std::string &path, std::string &error)
{
   const std::string ext = ExtensionOf(path);
   if (ext == ".h5" || ext == ".hdf5" || ext == ".nxs") return std::make_unique<Hdf5Writer>(path);
   if (ext == ".tif" || ext == ".tiff") return std::make_unique<TiffWriter>(path);
   if (ext == ".csv") return std::make_unique<CsvWriter>(path);
   error = "the export file " + path + " needs the extension .h5, .hdf5, .nxs, .tif, .tiff or .csv";
   return nullptr;
}

ExportGrid GridOf(const CrystalMaps &crystal)
{
   ExportGrid grid;
   const TH2D &base = crystal.Base();
   grid.fNx = base.GetNbinsX();
   grid.fNy = base.GetNbinsY();
   grid.fSize = crystal.Size();
   for (int ix = 1; ix <= grid.fNx; ++ix) grid.fU.push_back(base.GetXaxis()->GetBinCenter(ix));
   for (int iy = 1; iy <= grid.fNy; ++iy) grid.fV.push_back(base.GetYaxis()->GetBinCenter(iy));
   for (const NamedMap &m : crystal.Maps())
      if (m.fName == "hmask")
         for (int iy = 1; iy <= grid.fNy; ++iy)
            for (int ix = 1; ix <= grid.fNx; ++ix) grid.fKept.push_back(m.fMap->GetBinContent(ix, iy) != 0);
   return grid;
}

std::vector<ExportMap> MapsOf(const CrystalMaps &crystal)
{
   std::vector<ExportMap> maps;
   for (const NamedMap &m : crystal.Maps()) {
      ExportMap e{m.fName, m.fMeaning, m.fUnit, {}};
      for (int iy = 1; iy <= m.fMap->GetNbinsY(); ++iy)
         for (int ix = 1; ix <= m.fMap->GetNbinsX(); ++ix) e.fValues.push_back(m.fMap->GetBinContent(ix, iy));
      maps.push_back(std::move(e));
   }
   return maps;
}

int ExportMaps(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   std::string error;
   std::unique_ptr<MapWriter> writer = MakeWriter(opt.fExportFile, error);
   const PixelSize &size = session.DetectorPixel();
   CrystalMaps crystal;
   if (!writer || !crystal.Build(session, size, error) || !writer->Write(GridOf(crystal), MapsOf(crystal), error)) {
      err << "tovalin: " << error << "\n";
      return 1;
   }
   out << DescribePixelSize(size) << "\n";
   for (const std::string &path : writer->Written()) out << "wrote " << path << "\n";
   return 0;
}

} // namespace TovalinApp
