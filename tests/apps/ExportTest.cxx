// "tovalin export" read back by independent readers (libhdf5, libtiff, a CSV
// parse) against the maps the program normalizes in this process, and the
// report's region statistics against the exported HDF5 maps.
#include "AppTestKit.h"
#include "ExportReadback.h"

#include "Analysis.h"
#include "Session.h"

#include "TAxis.h"
#include "TH2.h"

#include <gtest/gtest.h>
#include <hdf5.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using apptest::GeneratedScan;
using apptest::RunTovalin;
using apptest::ScanArgs;
using namespace TovalinApp;
using namespace readback;

namespace {

const char *const kMapNames[] = {"hbase", "hamp",    "hmu",     "hsigma", "hmean", "hrms",
                                 "hmax",  "hpeak",   "hslopeu", "hslopev", "hslope", "hmask"};

/// The generated scan normalized in this process, as the program does it.
struct Truth {
   Session fSession;
   CrystalMaps fCrystal;
   // A pixel size of 0: the one the program chooses without the option.
   explicit Truth(double u, double v = 0)
   {
      const apptest::Scan &scan = GeneratedScan();
      Options opt;
      opt.fCurves = scan.fCurves, opt.fLog = scan.fLog, opt.fMaps = scan.fMaps;
      opt.fSample = scan.fOptions.fPrefix, opt.fScan = scan.fOptions.fScan;
      opt.fPixelSizeU = u;
      opt.fPixelSizeV = v > 0 ? v : u;
      std::string error;
      EXPECT_TRUE(fSession.Open(opt, error)) << error;
      EXPECT_TRUE(fCrystal.Build(fSession, fSession.DetectorPixel(), error)) << error;
   }
   const TH2D &Map(const std::string &name) const
   {
      for (const NamedMap &m : fCrystal.Maps())
         if (m.fName == name) return *m.fMap;
      throw std::runtime_error("no map " + name);
   }
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string> &more)
{
   args.insert(args.end(), more.begin(), more.end());
   return args;
}

/// Float values equal, NaN where the map has NaN.
void ExpectSameValue(double expected, float got, const std::string &where)
{
   if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << where;
   else
      EXPECT_EQ(got, (float)expected) << where;
}

} // namespace

// NeXus layout, axes in millimetres of the real pixel, units, and every value
// equal to the program's normalized maps.
TEST(ExportTest, Hdf5HoldsEveryMapWithItsAxes)
{
   const std::string out = apptest::FreshFolder("export_h5");
   const apptest::Result r = RunTovalin(With(ScanArgs("export"), {"-o", out + "/maps.h5", "--pixel-size", "60"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("pixel size 60 x 60 µm (from --pixel-size)"), std::string::npos) << r.fOut;
   EXPECT_NE(r.fOut.find("wrote " + out + "/maps.h5"), std::string::npos) << r.fOut;
   const Truth truth(60);
   hid_t file = H5Fopen((out + "/maps.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
   ASSERT_GE(file, 0);
   hid_t entry = H5Gopen2(file, "entry", H5P_DEFAULT);
   ASSERT_GE(entry, 0);
   EXPECT_EQ(StringAttribute(entry, "NX_class"), "NXentry");
   for (const char *name : kMapNames) {
      const TH2D &map = truth.Map(name);
      hid_t group = H5Gopen2(entry, name, H5P_DEFAULT);
      ASSERT_GE(group, 0) << name;
      EXPECT_EQ(StringAttribute(group, "NX_class"), "NXdata") << name;
      EXPECT_EQ(StringAttribute(group, "signal"), "data") << name;
      H5Gclose(group);
      const Hdf5Map m = ReadHdf5Map(file, name);
      ASSERT_EQ(m.fNx, map.GetNbinsX()) << name;
      ASSERT_EQ(m.fNy, map.GetNbinsY()) << name;
      for (int ix = 1; ix <= m.fNx; ++ix) EXPECT_DOUBLE_EQ(m.fX[ix - 1], map.GetXaxis()->GetBinCenter(ix));
      for (int iy = 1; iy <= m.fNy; ++iy)
         for (int ix = 1; ix <= m.fNx; ++ix)
            ExpectSameValue(map.GetBinContent(ix, iy), (float)m.fData[(size_t)(iy - 1) * m.fNx + ix - 1],
                            std::string(name) + " " + std::to_string(ix) + "," + std::to_string(iy));
   }
   std::vector<hsize_t> dims;
   std::string units;
   ReadDataset(file, "/entry/hmu/data", dims, &units);
   EXPECT_EQ(units, "urad");
   const std::vector<double> y = ReadDataset(file, "/entry/hslopeu/y", dims, &units);
   EXPECT_EQ(units, "mm");
   const int ny = GeneratedScan().fOptions.fNy;
   ASSERT_EQ((int)y.size(), ny);
   EXPECT_NEAR(y.back(), (ny - 0.5) * 0.060, 1e-9); // the 60 µm pixel, not the library's 3.5 µm
   H5Gclose(entry);
   H5Fclose(file);
}

// One 32-bit float TIFF per map, the first image row at the top holding the last y bin.
TEST(ExportTest, TiffIsOneFloatImagePerMap)
{
   const std::string out = apptest::FreshFolder("export_tif");
   const apptest::Result r = RunTovalin(With(ScanArgs("export"), {"-o", out + "/crystal.tif"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("pixel size 3.5 x 3.5 µm (the library's calibration"), std::string::npos) << r.fOut;
   const Truth truth(0);
   for (const char *name : kMapNames) {
      const std::string path = out + "/crystal_" + name + ".tif";
      EXPECT_NE(r.fOut.find("wrote " + path + "\n"), std::string::npos) << name;
      TIFF *tif = TIFFOpen(path.c_str(), "r");
      ASSERT_TRUE(tif) << path;
      uint32_t width = 0, height = 0;
      uint16_t bits = 0, format = 0;
      TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
      TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
      TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &format);
      const TH2D &map = truth.Map(name);
      ASSERT_EQ((int)width, map.GetNbinsX());
      ASSERT_EQ((int)height, map.GetNbinsY());
      EXPECT_EQ(bits, 32);
      EXPECT_EQ(format, SAMPLEFORMAT_IEEEFP);
      std::vector<float> row(width);
      for (uint32_t rr = 0; rr < height; ++rr) {
         ASSERT_EQ(TIFFReadScanline(tif, row.data(), rr, 0), 1);
         for (uint32_t c = 0; c < width; ++c)
            ExpectSameValue(map.GetBinContent(c + 1, height - rr), row[c], path + " row " + std::to_string(rr));
      }
      TIFFClose(tif);
   }
   EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), (long)std::size(kMapNames));
}

// One CSV per map: a row per kept pixel with its position in millimetres.
TEST(ExportTest, CsvHasARowPerKeptPixel)
{
   const std::string out = apptest::FreshFolder("export_csv");
   const apptest::Result r = RunTovalin(With(ScanArgs("export"), {"-o", out + "/c.csv", "--pixel-size", "60,30"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   const Truth truth(60, 30);
   const TH2D &mask = truth.Map("hmask");
   int kept = 0;
   for (int iy = 1; iy <= mask.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= mask.GetNbinsX(); ++ix) kept += mask.GetBinContent(ix, iy) != 0;
   ASSERT_GT(kept, 100);
   for (const char *name : {"hmu", "hsigma", "hslopev", "hmask"}) {
      std::ifstream in(out + "/c_" + std::string(name) + ".csv");
      std::string line;
      ASSERT_TRUE(std::getline(in, line)) << name;
      EXPECT_EQ(line, "x_mm,y_mm,value");
      const TH2D &map = truth.Map(name);
      int rows = 0;
      while (std::getline(in, line)) {
         const std::vector<std::string> cells = CsvCells(line);
         ASSERT_EQ(cells.size(), 3u) << line;
         const double x = std::stod(cells[0]), y = std::stod(cells[1]);
         const int ix = (int)std::floor(x / 0.060) + 1, iy = (int)std::floor(y / 0.030) + 1;
         EXPECT_NEAR(x, (ix - 0.5) * 0.060, 1e-9) << line;
         EXPECT_NEAR(y, (iy - 0.5) * 0.030, 1e-9) << line;
         EXPECT_EQ(mask.GetBinContent(ix, iy), 1) << name << ": " << line;
         const double expected = map.GetBinContent(ix, iy);
         if (std::isnan(expected))
            EXPECT_EQ(cells[2], "nan") << name << ": " << line;
         else
            EXPECT_NEAR(std::stod(cells[2]), expected, 1e-9 * std::max(1.0, std::fabs(expected))) << name << ": " << line;
         ++rows;
      }
      EXPECT_EQ(rows, kept) << name;
   }
}

// A bad export target: one line, status 1, nothing left behind.
TEST(ExportTest, BadTargetsLeaveNothing)
{
   const std::string out = apptest::FreshFolder("export_bad");
   std::filesystem::create_directories(out + "/taken.h5");
   std::filesystem::create_directories(out + "/t_hmu.tif");
   struct Case {
      const char *fWhat;
      std::string fTarget, fLine;
   };
   const Case cases[] = {
      {"unknown extension", out + "/maps.png",
       "tovalin: the export file " + out + "/maps.png needs the extension .h5, .hdf5, .nxs, .tif, .tiff or .csv\n"},
      {"no extension", out + "/maps", "tovalin: the export file " + out + "/maps needs the extension"},
      {"missing folder", out + "/none/maps.h5",
       "tovalin: " + out + "/none/maps.h5: cannot write (No such file or directory)\n"},
      {"a folder in the way", out + "/taken.h5", "tovalin: cannot write " + out + "/taken.h5: a folder\n"},
      {"a folder in the way of one map", out + "/t.tif", "tovalin: cannot write " + out + "/t_hmu.tif: a folder\n"},
   };
   for (const Case &c : cases) {
      const apptest::Result r = RunTovalin(With(ScanArgs("export"), {"-o", c.fTarget}));
      EXPECT_EQ(r.fStatus, 1) << c.fWhat;
      EXPECT_EQ(r.fErr.rfind(c.fLine, 0), 0u) << c.fWhat << ": " << r.fErr;
      EXPECT_EQ(std::count(r.fErr.begin(), r.fErr.end(), '\n'), 1) << c.fWhat << ": " << r.fErr;
   }
   std::vector<std::string> left;
   for (const auto &e : std::filesystem::directory_iterator(out)) left.push_back(e.path().filename().string());
   std::sort(left.begin(), left.end());
   EXPECT_EQ(left, (std::vector<std::string>{"t_hmu.tif", "taken.h5"}));
}

// The report's region statistics are those of the exported maps' pixels in the region.
TEST(ExportTest, RegionStatisticsMatchTheExportedMaps)
{
   const std::string out = apptest::FreshFolder("export_roi");
   const std::vector<std::string> size = {"--pixel-size", "60"};
   ASSERT_EQ(RunTovalin(With(With(ScanArgs("export"), {"-o", out + "/m.h5"}), size)).fStatus, 0);
   const apptest::Result r =
      RunTovalin(With(With(ScanArgs("report"), {"--out", out, "--roi", "0.9,2.1,0.6,1.8", "--roi-bins", "1,28,1,40"}), size));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   // region -> map -> pixels, mean, std dev, min, max, peak-to-valley, median, p5, p95
   std::map<std::string, std::map<std::string, std::vector<double>>> rows;
   std::ifstream in(out + "/stats.csv");
   for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> cells = CsvCells(line);
      if (cells.size() < 12 || cells[0].rfind("roi", 0) != 0) continue;
      for (size_t i = 3; i < cells.size(); ++i) rows[cells[0]][cells[1]].push_back(std::stod(cells[i]));
   }
   ASSERT_EQ(rows.size(), 2u);
   hid_t file = H5Fopen((out + "/m.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
   ASSERT_GE(file, 0);
   const Hdf5Map mask = ReadHdf5Map(file, "hmask");
   struct Box {
      const char *fName;
      double fU0, fU1, fV0, fV1; // mm
   };
   const Box boxes[] = {{"roi1", 0.9, 2.1, 0.6, 1.8}, {"roi2", 0, 28 * 0.060, 0, 40 * 0.060}};
   for (const Box &b : boxes)
      for (const char *name : {"hmu", "hsigma", "hslopeu", "hslope"}) {
         const Hdf5Map m = ReadHdf5Map(file, name);
         std::vector<double> values;
         for (int iy = 0; iy < m.fNy; ++iy)
            for (int ix = 0; ix < m.fNx; ++ix) {
               const size_t i = (size_t)iy * m.fNx + ix;
               if (m.fX[ix] < b.fU0 || m.fX[ix] > b.fU1 || m.fY[iy] < b.fV0 || m.fY[iy] > b.fV1) continue;
               if (mask.fData[i] == 1 && std::isfinite(m.fData[i])) values.push_back(m.fData[i]);
            }
         const std::vector<double> &got = rows[b.fName][name];
         ASSERT_EQ(got.size(), 9u) << b.fName << " " << name;
         ASSERT_GT(values.size(), 10u);
         const double scale = std::max(1.0, std::fabs(Mean(values))) * 1e-6; // the export holds floats
         EXPECT_EQ(got[0], (double)values.size()) << b.fName << " " << name;
         EXPECT_NEAR(got[1], Mean(values), scale) << b.fName << " " << name;
         EXPECT_NEAR(got[2], StdDev(values), scale) << b.fName << " " << name;
         EXPECT_NEAR(got[3], *std::min_element(values.begin(), values.end()), scale) << b.fName << " " << name;
         EXPECT_NEAR(got[4], *std::max_element(values.begin(), values.end()), scale) << b.fName << " " << name;
         EXPECT_NEAR(got[6], Median(values), scale) << b.fName << " " << name;
      }
   H5Fclose(file);
}
