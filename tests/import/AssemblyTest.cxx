// Region, binning and orientation on the map grid; the angle order and the step check.
#include "ScanAssembly.h"

#include <gtest/gtest.h>

using namespace TovalinImport;

namespace {

/// A frame of rows × cols whose pixel (r, c) holds 10 r + c, at the given angle.
Frame Numbered(int rows, int cols, double angle = 0, const std::string &source = "f")
{
   Frame f;
   f.fSource = source;
   f.fRows = rows;
   f.fCols = cols;
   f.fAngle = angle;
   f.fHasAngle = true;
   // Counts go in row after row, so pixel (r, c) lands at index r * cols + c. With at most ten
   // columns the value also names its pixel: 23 is row 2, column 3.
   for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) f.fPixels.push_back(10 * r + c);
   return f;
}

TEST(Geometry, RegionBinningOrientation)
{
   // The image is 4 rows × 6 columns; map values listed row iy = 1 first.
   struct Case {
      const char *fName;
      Geometry fGeometry;
      int fNx, fNy;
      std::vector<double> fMap;
   } cases[] = {
      // The image as viewers show it: row 0 at the top, so at the last y bin.
      {"default: columns along x, the last row at y bin 1", Geometry{}, 6, 4,
       {30, 31, 32, 33, 34, 35, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5}},
      {"y bin 1 is the first row", Geometry{0, 0, 0, 0, 1, false, false}, 6, 4,
       {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35}},
      {"region x 1 y 2 width 3 height 2", Geometry{1, 2, 3, 2}, 3, 2, {31, 32, 33, 21, 22, 23}},
      {"2 x 2 bins sum counts", Geometry{0, 0, 0, 0, 2}, 3, 2, {102, 110, 118, 22, 30, 38}},
      {"4 x 4 bins drop the partial bin", Geometry{0, 0, 0, 0, 4}, 1, 1, {0 + 1 + 2 + 3 + 10 + 11 + 12 + 13 + 20 + 21 + 22 + 23 + 30 + 31 + 32 + 33}},
      {"y bin 1 is the last row", Geometry{0, 0, 3, 2, 1, false, true}, 3, 2, {10, 11, 12, 0, 1, 2}},
      {"rows along x", Geometry{0, 0, 3, 2, 1, true, false}, 2, 3, {0, 10, 1, 11, 2, 12}},
      {"rows along x, y bin 1 is the last column", Geometry{0, 0, 3, 2, 1, true, true}, 2, 3, {2, 12, 1, 11, 0, 10}},
   };
   for (const Case &c : cases) {
      Frame f = Numbered(4, 6);
      std::string err;
      ASSERT_TRUE(c.fGeometry.Apply(f, err)) << c.fName << ": " << err;
      EXPECT_EQ(f.fCols, c.fNx) << c.fName;
      EXPECT_EQ(f.fRows, c.fNy) << c.fName;
      EXPECT_EQ(f.fPixels, c.fMap) << c.fName;
   }
}

TEST(Geometry, RegionOutsideTheImage)
{
   // On the 6 x 4 image, x 4 plus width 3 ends at 7, past column 6; a 5 x 5 bin fits the columns
   // once but not the 4 rows; x -1 starts before the image.
   struct Case {
      Geometry fGeometry;
      const char *fMessage;
   } cases[] = {
      {Geometry{4, 0, 3, 1}, "img: region 4 0 3 1 (x y width height) does not fit the image of 6 x 4 pixels"},
      {Geometry{0, 0, 0, 0, 5}, "img: region of 6 x 4 pixels is smaller than one 5 x 5 bin"},
      {Geometry{-1, 0, 2, 2}, "img: region -1 0 2 2 (x y width height) does not fit the image of 6 x 4 pixels"},
   };
   for (const Case &c : cases) {
      Frame f = Numbered(4, 6, 0, "img");
      // Kept to show that a refused geometry leaves the pixels as they were.
      std::vector<double> before = f.fPixels;
      std::string err;
      EXPECT_FALSE(c.fGeometry.Apply(f, err));
      EXPECT_EQ(err, c.fMessage);
      EXPECT_EQ(f.fPixels, before);
   }
}

TEST(AssembleScan, SortsByAngle)
{
   std::vector<Frame> frames = {Numbered(2, 2, 10.2, "c"), Numbered(2, 2, 10.0, "a"), Numbered(2, 2, 10.1, "b")};
   Scan scan;
   std::string err;
   ASSERT_TRUE(AssembleScan(frames, kStepTolerance, scan, err)) << err;
   ASSERT_EQ(scan.Steps(), 3);
   EXPECT_EQ(scan.fFrames[0].fSource, "a");
   EXPECT_EQ(scan.fFrames[2].fSource, "c");
   EXPECT_DOUBLE_EQ(scan.fStart, 10.0);
   // Needs a margin, since differences such as 10.1 - 10.0 are not exact in binary.
   EXPECT_NEAR(scan.fStep, 0.1, 1e-12);
   EXPECT_EQ(scan.fNx, 2);
   EXPECT_EQ(scan.fNy, 2);
}

TEST(AssembleScan, RefusesWhatIsNotAUniformScan)
{
   struct Case {
      const char *fName;
      // In the first case the gap before 1.3 is 0.2, and the message still gives 0.1 as the step,
      // not the mean 0.5 / 4 = 0.125: one odd gap must not shift the step it is judged by.
      std::vector<double> fAngles;
      const char *fMessage;
   } cases[] = {
      {"a step twice the others", {1.0, 1.1, 1.3, 1.4, 1.5},
       "f2: non-uniform angle step: 1.3 deg is 0.2 deg after f1, the scan's step is 0.1 deg"},
      {"one angle twice", {1.0, 1.1, 1.1, 1.2}, "f2: non-uniform angle step: 1.1 deg is 0 deg after f1, the scan's step is 0.1 deg"},
      {"all angles equal", {2.0, 2.0}, "f1: the angle 2 deg of f0 again"},
      {"a single frame", {2.0}, "f0: only one frame; a scan needs at least two angles"},
   };
   for (const Case &c : cases) {
      std::vector<Frame> frames;
      for (size_t k = 0; k < c.fAngles.size(); ++k) frames.push_back(Numbered(2, 2, c.fAngles[k], "f" + std::to_string(k)));
      Scan scan;
      std::string err;
      EXPECT_FALSE(AssembleScan(frames, kStepTolerance, scan, err)) << c.fName;
      EXPECT_EQ(err, c.fMessage) << c.fName;
   }
}

TEST(AssembleScan, StepWithinTolerance)
{
   // Angles as a motor reports them: a few parts in a thousand off the nominal step.
   std::vector<Frame> frames;
   // The gaps are 0.0002, 0.0002, 0.000199 and 0.000201. The uneven ones are 0.5% off, yet their
   // mean is still 0.0002, which is why the step can be checked to 1e-12.
   const double angles[] = {17.4628, 17.46300, 17.46320, 17.463399, 17.4636};
   for (double a : angles) frames.push_back(Numbered(1, 1, a));
   Scan scan;
   std::string err;
   EXPECT_TRUE(AssembleScan(frames, kStepTolerance, scan, err)) << err;
   EXPECT_NEAR(scan.fStep, 0.0002, 1e-12);
}

TEST(AssembleScan, FramesOfDifferentSizes)
{
   // Numbered takes rows first while the message gives columns first, so b with 3 rows and 2
   // columns reads as 2 x 3.
   std::vector<Frame> frames = {Numbered(2, 3, 1.0, "a"), Numbered(3, 2, 2.0, "b")};
   Scan scan;
   std::string err;
   EXPECT_FALSE(AssembleScan(frames, kStepTolerance, scan, err));
   EXPECT_EQ(err, "b: image of 2 x 3 map pixels, but a gives 3 x 2");
}

} // namespace
