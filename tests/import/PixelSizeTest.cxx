// The detector pixel size: read from NeXus/HDF5 or given, turned and binned
// with the image, and recorded in the curve file as "pixelsize".
#include "Importer.h"

#include "ImportFixtures.h"

#include "TError.h"
#include "TFile.h"
#include "TNamed.h"

#include <hdf5.h>

#include <cmath>
#include <memory>
#include <sys/wait.h>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// A length dataset beside the image, with its unit (none when empty).
void AddLength(const std::string &path, const char *name, double value, const std::string &units)
{
   hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
   ASSERT_GE(file, 0) << path;
   hid_t space = H5Screate(H5S_SCALAR);
   const std::string where = std::string("/entry/instrument/detector/") + name;
   hid_t set = H5Dcreate2(file, where.c_str(), H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
   H5Dwrite(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value);
   if (!units.empty()) {
      hid_t type = H5Tcopy(H5T_C_S1);
      H5Tset_size(type, units.size());
      hid_t attr = H5Acreate2(set, "units", type, space, H5P_DEFAULT, H5P_DEFAULT);
      H5Awrite(attr, type, units.data());
      H5Aclose(attr);
      H5Tclose(type);
   }
   H5Dclose(set);
   H5Sclose(space);
   H5Fclose(file);
}

/// Whether this build's file format keeps a TNamed.
bool StoresNamedObjects(const std::string &dir)
{
   const Int_t level = gErrorIgnoreLevel;
   gErrorIgnoreLevel = kFatal;
   std::unique_ptr<TFile> f(TFile::Open((dir + "/probe.root").c_str(), "RECREATE"));
   const bool ok = f && TNamed("probe", "1").Write() > 0;
   gErrorIgnoreLevel = level;
   return ok;
}

} // namespace

TEST(PixelSize, FromTheDetectorOrTheOptionTurnedAndBinned)
{
   const std::string dir = Folder("pixel_size");
   const std::vector<double> angles = {1.0, 1.1};
   WriteHdf5(dir + "/plain.h5", 0, 2, 4, 6, angles);
   WriteHdf5(dir + "/sized.h5", 0, 2, 4, 6, angles);
   AddLength(dir + "/sized.h5", "x_pixel_size", 75e-6, "m");
   AddLength(dir + "/sized.h5", "y_pixel_size", 0.055, "mm");
   WriteHdf5(dir + "/bare.h5", 0, 2, 4, 6, angles);
   AddLength(dir + "/bare.h5", "x_pixel_size", 172e-6, ""); // NeXus' own unit: metres
   AddLength(dir + "/bare.h5", "y_pixel_size", 172, "");    // plainly micrometres
   WriteHdf5(dir + "/odd.h5", 0, 2, 4, 6, angles);
   AddLength(dir + "/odd.h5", "x_pixel_size", 3, "parsec");
   AddLength(dir + "/odd.h5", "y_pixel_size", 3, "parsec");
   // HDF4 as NeXus writes it: float32 datasets of one value, units as text; two frames, a file each.
   auto hdf4 = [&](const std::string &name, const std::vector<float> &x, const char *xUnits, const std::vector<float> &y,
                   const char *yUnits) {
      for (int k = 0; k < 2; ++k) {
         const std::string path = dir + "/" + name + (k ? "_2.hdf" : ".hdf");
         WriteHdf4(path, k, 4, 6, k ? "1.1" : "1.0");
         if (!x.empty()) AddHdf4Length(path, "x_pixel_size", x, xUnits);
         if (!y.empty()) AddHdf4Length(path, "y_pixel_size", y, yUnits);
      }
   };
   hdf4("plain", {}, "", {}, ""); // SA1's case: no size stored
   hdf4("sized", {55}, "um", {0.0625f}, "mm");
   hdf4("bare", {0x1p-13f}, "", {172}, "");
   hdf4("negative", {-55}, "um", {55}, "um");
   hdf4("nan", {std::nanf("")}, "um", {55}, "um");
   hdf4("two", {55, 55}, "um", {55}, "um");
   hdf4("unit", {55}, "parsec", {55}, "parsec");
   hdf4("half", {55}, "um", {}, "");
   struct Case {
      const char *fWhat, *fFile;
      double fGivenX, fGivenY;
      int fBin;
      bool fRows;
      double fU, fV;
      const char *fSource;
   };
   const Case cases[] = {
      {"nothing known", "plain.h5", 0, 0, 1, false, 0, 0, ""},
      {"given", "plain.h5", 60, 60, 1, false, 60, 60, "from --pixel-size"},
      {"stored in m and mm", "sized.h5", 0, 0, 1, false, 75, 55, "from the detector's x_pixel_size and y_pixel_size"},
      {"stored without units", "bare.h5", 0, 0, 1, false, 172, 172, "from the detector's"},
      {"a unit not known", "odd.h5", 0, 0, 1, false, 0, 0, ""},
      {"the option before the file", "sized.h5", 50, 40, 1, false, 50, 40, "from --pixel-size"},
      {"binned 2 x 2", "sized.h5", 0, 0, 2, false, 150, 110, "from the detector's"},
      {"image rows along x", "sized.h5", 0, 0, 1, true, 55, 75, "from the detector's"},
      {"HDF4 storing none", "plain.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 storing none, given", "plain.hdf", 60, 60, 1, false, 60, 60, "from --pixel-size"},
      {"HDF4 stored in um and mm", "sized.hdf", 0, 0, 1, false, 55, 62.5, "from the detector's x_pixel_size and y_pixel_size"},
      {"HDF4 stored without units", "bare.hdf", 0, 0, 1, false, 122.0703125, 172, "from the detector's"},
      {"HDF4 the option before the file", "sized.hdf", 50, 40, 1, false, 50, 40, "from --pixel-size"},
      {"HDF4 binned and turned", "sized.hdf", 0, 0, 2, true, 125, 110, "from the detector's"},
      {"HDF4 a size below 0", "negative.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 a size not a number", "nan.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 two values", "two.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 a unit not known", "unit.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 y_pixel_size missing", "half.hdf", 0, 0, 1, false, 0, 0, ""},
      {"HDF4 a bad size, given", "negative.hdf", 60, 60, 1, false, 60, 60, "from --pixel-size"},
   };
   for (const Case &c : cases) {
      ImportOptions o;
      o.fInputs = {dir + "/" + c.fFile};
      const std::string file = c.fFile;
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".hdf") == 0)
         o.fInputs.push_back(dir + "/" + file.substr(0, file.size() - 4) + "_2.hdf");
      o.fOutput = dir + "/curves.root";
      o.fLog = dir + "/scan.log";
      o.fPixelX = c.fGivenX, o.fPixelY = c.fGivenY;
      o.fGeometry.fBin = c.fBin;
      o.fGeometry.fXAlongRows = c.fRows;
      std::string err;
      ImportSummary s;
      ASSERT_TRUE(Import(o, err, &s)) << c.fWhat << ": " << err;
      EXPECT_NEAR(s.fPixelU, c.fU, 1e-9) << c.fWhat;
      EXPECT_NEAR(s.fPixelV, c.fV, 1e-9) << c.fWhat;
      EXPECT_EQ(s.fPixelSource.rfind(c.fSource, 0), 0u) << c.fWhat << ": " << s.fPixelSource;
   }
}

// The curve file holds "pixelsize" with the map pixel in µm, as every ROOT tool reads a TNamed.
TEST(PixelSize, RecordedInTheCurveFile)
{
   const std::string dir = Folder("pixel_size_file");
   if (!StoresNamedObjects(dir)) GTEST_SKIP() << "this build's file format keeps no TNamed";
   WriteHdf5(dir + "/a.h5", 0, 2, 4, 6, {1.0, 1.1});
   ImportOptions o;
   o.fInputs = {dir + "/a.h5"};
   o.fOutput = dir + "/curves.root";
   o.fLog = dir + "/scan.log";
   o.fPixelX = 60, o.fPixelY = 65.5;
   o.fGeometry.fBin = 2;
   std::string err;
   ImportSummary s;
   ASSERT_TRUE(Import(o, err, &s)) << err;
   EXPECT_TRUE(s.fPixelStored);
   std::unique_ptr<TFile> f(TFile::Open(o.fOutput.c_str(), "READ"));
   ASSERT_TRUE(f);
   std::unique_ptr<TObject> read(f->Get("pixelsize")); // a TNamed read belongs to its reader
   TNamed *size = dynamic_cast<TNamed *>(read.get());
   ASSERT_NE(size, nullptr);
   EXPECT_STREQ(size->GetTitle(), "120 131");
}

// The tool says which map pixel it recorded and where it came from; a bad size is one line and status 2.
TEST(PixelSize, ToolLine)
{
   const std::string dir = Folder("pixel_size_tool");
   WriteHdf5(dir + "/a.h5", 0, 2, 4, 6, {1.0, 1.1});
   const std::string base = std::string(TOVALIN_IMPORT_TOOL) + " " + dir + "/a.h5 -o " + dir + "/c.root --log " + dir +
                            "/s.log --scan 1 --bin 2 ";
   ASSERT_EQ(std::system((base + "--pixel-size 60,55 > " + dir + "/out.txt").c_str()), 0);
   const std::string stored = StoresNamedObjects(dir) ? "stored in the curve file as \"pixelsize\"\n"
                                                      : "not stored: this build's file format keeps no TNamed";
   EXPECT_NE(ReadText(dir + "/out.txt").find("tovalin-import: map pixel 120 x 110 um (from --pixel-size), " + stored),
             std::string::npos)
      << ReadText(dir + "/out.txt");
   for (const char *bad : {"0", "60,", "-5", "60,60,60", "6e", "nan"}) {
      const int status = std::system((base + "--pixel-size " + bad + " 2> " + dir + "/err.txt").c_str());
      EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
      EXPECT_EQ(ReadText(dir + "/err.txt"), "tovalin-import: --pixel-size needs UM or UM,VM in micrometres, both above 0, got '" +
                                               std::string(bad) + "'\n");
   }
}
