// The real scan SA1 through the three programs as a metrologist runs them:
// tovalin-import, tovalin-fit, then the report and the HDF5 export on the
// detector's 60 µm pixel. Skips when the data are absent.
#include "AppTestKit.h"
#include "ExportReadback.h"

#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace readback;

namespace {

/// The scan's folder: TOVALIN_SA1_DIR in the environment, else the one beside the checkout.
const std::string kSa1 = std::getenv("TOVALIN_SA1_DIR") ? std::getenv("TOVALIN_SA1_DIR") : TOVALIN_SA1_DIR;

std::vector<std::string> Sa1Files()
{
   std::vector<std::string> files;
   for (const auto &e : std::filesystem::directory_iterator(kSa1))
      if (e.path().extension() == ".hdf") files.push_back(e.path().string());
   std::sort(files.begin(), files.end());
   return files;
}

/// "map" row of each block of stats.csv: region (or "crystal") -> map -> numbers from pixels on.
std::map<std::string, std::map<std::string, std::vector<double>>> ReadStats(const std::string &path)
{
   std::map<std::string, std::map<std::string, std::vector<double>>> rows;
   std::ifstream in(path);
   std::string header;
   for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> cells = CsvCells(line);
      if (cells.empty()) continue;
      if (cells[0] == "map" || cells[0] == "region" || cells[0] == "fit" || cells[0] == "curve") {
         header = cells[0];
         continue;
      }
      const bool region = header == "region";
      if (header != "map" && !region && header != "fit") continue;
      const std::string where = region ? cells[0] : header == "fit" ? "fit" : "crystal";
      const size_t first = region ? 3 : 2;
      for (size_t i = first; i < cells.size(); ++i) rows[where][cells[region]].push_back(std::stod(cells[i]));
   }
   return rows;
}

} // namespace

TEST(Sa1Report, RealPixelSlopesAndRegionAgreeWithTheExport)
{
   if (!std::filesystem::is_directory(kSa1))
      GTEST_SKIP() << "the real scan SA1 is not at " << kSa1 << " (a clone has no ../shared/data); nothing to check";
   const std::string dir = apptest::FreshFolder("sa1");
   const std::string curves = dir + "/SA1_scan1_curves.root", log = dir + "/SA1.log", maps = dir + "/SA1_scan1_maps.root";
   std::vector<std::string> import = Sa1Files();
   for (const char *a : {"-o", curves.c_str(), "--log", log.c_str(), "--scan", "1", "-q"}) import.push_back(a);
   apptest::Result r = apptest::RunProgram(TOVALIN_IMPORT_EXE, import);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   r = apptest::RunProgram(TOVALIN_FIT_EXE, {curves, "-o", maps, "-q"});
   ASSERT_EQ(r.fStatus, 0) << r.fErr;

   const std::vector<std::string> inputs = {curves, log, maps, "--sample", "SA1", "--scan", "1", "--pixel-size", "60"};
   std::vector<std::string> exportArgs = {"export"}, reportArgs = {"report"};
   exportArgs.insert(exportArgs.end(), inputs.begin(), inputs.end());
   reportArgs.insert(reportArgs.end(), inputs.begin(), inputs.end());
   exportArgs.insert(exportArgs.end(), {"-o", dir + "/SA1.h5"});
   // The crystal lies within x 16..68, y 11..103: a box in its middle, in millimetres.
   reportArgs.insert(reportArgs.end(), {"--out", dir + "/report", "--roi", "1.5,3.5,2,5"});
   r = apptest::RunTovalin(exportArgs);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("pixel size 60 x 60 µm (from --pixel-size)\n"), std::string::npos) << r.fOut;
   r = apptest::RunTovalin(reportArgs);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("radius of curvature: "), std::string::npos) << r.fOut;

   hid_t file = H5Fopen((dir + "/SA1.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
   ASSERT_GE(file, 0);
   const Hdf5Map mask = ReadHdf5Map(file, "hmask");
   ASSERT_EQ(mask.fNx, 83);
   ASSERT_EQ(mask.fNy, 115);
   // 83 x 115 pixels of 60 µm: 4.98 x 6.90 mm, bin centres half a pixel in.
   EXPECT_NEAR(mask.fX.back() + 0.03, 4.98, 1e-9);
   EXPECT_NEAR(mask.fY.back() + 0.03, 6.90, 1e-9);

   const auto stats = ReadStats(dir + "/report/stats.csv");
   ASSERT_EQ(stats.count("roi1"), 1u);
   for (const char *name : {"hmu", "hsigma", "hfwhm", "hmid", "hslopeu", "hslopev", "hslope"}) {
      const Hdf5Map m = ReadHdf5Map(file, name);
      std::vector<double> values;
      for (int iy = 0; iy < m.fNy; ++iy)
         for (int ix = 0; ix < m.fNx; ++ix) {
            const size_t i = (size_t)iy * m.fNx + ix;
            const bool inside = m.fX[ix] >= 1.5 && m.fX[ix] <= 3.5 && m.fY[iy] >= 2 && m.fY[iy] <= 5;
            if (inside && mask.fData[i] == 1 && std::isfinite(m.fData[i])) values.push_back(m.fData[i]);
         }
      ASSERT_GT(values.size(), 500u) << name;
      const std::vector<double> &got = stats.at("roi1").at(name); // pixels, mean, std dev, min, max, p-v, median
      const double tolerance = 1e-6 * std::max(1.0, std::fabs(Mean(values))); // floats in the export
      EXPECT_EQ(got[0], (double)values.size()) << name;
      EXPECT_NEAR(got[1], Mean(values), tolerance) << name;
      EXPECT_NEAR(got[2], StdDev(values), tolerance) << name;
      EXPECT_NEAR(got[6], Median(values), tolerance) << name;
      EXPECT_NEAR(got[5], *std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end()),
                  2 * tolerance)
         << name;
      EXPECT_LT(got[0], stats.at("crystal").at(name)[0]) << name << ": the region is part of the crystal";
   }
   // The plane through the centroids gives both radii, finite.
   const std::vector<double> &plane = stats.at("fit").at("curvature"); // slope u, slope v, radius u, radius v
   EXPECT_TRUE(std::isfinite(plane[2]) && std::isfinite(plane[3]));
   EXPECT_NEAR(plane[2], 1000 / plane[0], 1e-6 * std::fabs(plane[2]));
   H5Fclose(file);
}

// The pixel size given to the importer travels through the curve and maps
// files to the program, which then needs no option.
TEST(Sa1Report, PixelSizeTravelsFromImportToExport)
{
   if (!std::filesystem::is_directory(kSa1))
      GTEST_SKIP() << "the real scan SA1 is not at " << kSa1 << " (a clone has no ../shared/data); nothing to check";
   const std::string dir = apptest::FreshFolder("sa1_pixel");
   const std::string curves = dir + "/c.root", log = dir + "/s.log", maps = dir + "/m.root";
   std::vector<std::string> import = Sa1Files();
   for (const char *a : {"-o", curves.c_str(), "--log", log.c_str(), "--scan", "1", "--pixel-size", "60"})
      import.push_back(a);
   apptest::Result r = apptest::RunProgram(TOVALIN_IMPORT_EXE, import);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   if (r.fOut.find("stored in the curve file") == std::string::npos)
      GTEST_SKIP() << "this build's file format keeps no TNamed: " << r.fOut;
   r = apptest::RunProgram(TOVALIN_FIT_EXE, {curves, "-o", maps, "-q"});
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   r = apptest::RunTovalin({"export", curves, log, maps, "--sample", "SA1", "--scan", "1", "-o", dir + "/e.h5"});
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("pixel size 60 x 60 µm (from the maps file)\n"), std::string::npos) << r.fOut;
   hid_t file = H5Fopen((dir + "/e.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
   ASSERT_GE(file, 0);
   const Hdf5Map m = ReadHdf5Map(file, "hmu");
   EXPECT_NEAR(m.fY.back() + 0.03, 6.90, 1e-9);
   H5Fclose(file);
}
