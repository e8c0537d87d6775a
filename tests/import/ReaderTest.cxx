// The image readers: what each format gives for a small file of known counts.
#include "Hdf4Reader.h"
#include "Hdf5Reader.h"
#include "SpecAngles.h"
#include "TiffReader.h"

#include "ImportFixtures.h"

#include <sstream>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// Checks that frame holds the counts of frame k of the fixtures.
void ExpectCounts(const Frame &f, int k, int rows, int cols)
{
   // The sizes are checked first because the index below depends on them: pixels lie row by row,
   // so row 2, column 1 of a 4-column image is at 2 * 4 + 1 = 9. A failed ASSERT returns from this
   // helper only, and the calling test goes on.
   ASSERT_EQ(f.fRows, rows);
   ASSERT_EQ(f.fCols, cols);
   for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) ASSERT_EQ(f.fPixels[r * cols + c], Count(k, r, c)) << "row " << r << " col " << c;
}

TEST(Hdf4Reader, ImageRowsAndTextAngle)
{
   std::string dir = Folder("hdf4"), file = dir + "/f.hdf";
   // Frame number 3 with 5 rows and 4 columns. The angle is stored as text, and its trailing zero
   // must make no difference to the number read.
   WriteHdf4(file, 3, 5, 4, "17.46280");
   std::vector<Frame> frames;
   std::string err;
   Hdf4Reader reader;
   ASSERT_TRUE(ReadAll(reader, file, frames, err)) << err;
   ASSERT_EQ(frames.size(), 1u);
   ExpectCounts(frames[0], 3, 5, 4);
   EXPECT_TRUE(frames[0].fHasAngle);
   EXPECT_DOUBLE_EQ(frames[0].fAngle, 17.4628);
}

TEST(Hdf4Reader, OtherDatasetNames)
{
   std::string dir = Folder("hdf4names"), file = dir + "/f.hdf";
   // The blanks around the angle text must not stop it from being read as 1.5. The two names given
   // here have to match those given to the reader below.
   WriteHdf4(file, 1, 2, 3, " 1.5 ", "counts", "theta");
   std::vector<Frame> frames;
   std::string err;
   Hdf4Reader reader("counts", "theta");
   ASSERT_TRUE(ReadAll(reader, file, frames, err)) << err;
   ExpectCounts(frames[0], 1, 2, 3);
   EXPECT_DOUBLE_EQ(frames[0].fAngle, 1.5);
}

TEST(Hdf5Reader, StackWithAnglesAndSingleImageWithTextAngle)
{
   std::string dir = Folder("hdf5");
   // The stack holds frames 0 to 2 with one numeric angle each, the second file only frame 7 with
   // its angle as text.
   WriteHdf5(dir + "/stack.h5", 0, 3, 4, 6, {10.0, 10.5, 11.0});
   WriteHdf5(dir + "/one.h5", 7, 1, 4, 6, {}, "2.25", false);
   Hdf5Reader reader;
   std::vector<Frame> frames;
   std::string err;
   ASSERT_TRUE(ReadAll(reader, dir + "/stack.h5", frames, err)) << err;
   // ReadAll appends to the vector, so the single image follows the three of the stack as
   // frames[3].
   ASSERT_TRUE(ReadAll(reader, dir + "/one.h5", frames, err)) << err;
   ASSERT_EQ(frames.size(), 4u);
   for (int k = 0; k < 3; ++k) {
      ExpectCounts(frames[k], k, 4, 6);
      EXPECT_DOUBLE_EQ(frames[k].fAngle, 10.0 + 0.5 * k);
      // The index is the position of the image within its file.
      EXPECT_EQ(frames[k].fIndex, k);
   }
   ExpectCounts(frames[3], 7, 4, 6);
   EXPECT_DOUBLE_EQ(frames[3].fAngle, 2.25);
}

TEST(TiffReader, PagesStripsAndTiles)
{
   std::string dir = Folder("tiff");
   WriteTiff(dir + "/strips.tif", 0, 2, 3, 5);
   // With tiles of 16 by 16, an image of 20 rows and 18 columns takes 2 by 2 tiles, three of them
   // only partly filled. The reader has to drop the padding.
   WriteTiff(dir + "/tiles.tif", 4, 1, 20, 18, true);
   TiffReader reader;
   std::vector<Frame> frames;
   std::string err;
   ASSERT_TRUE(ReadAll(reader, dir + "/strips.tif", frames, err)) << err;
   ASSERT_TRUE(ReadAll(reader, dir + "/tiles.tif", frames, err)) << err;
   ASSERT_EQ(frames.size(), 3u);
   ExpectCounts(frames[0], 0, 3, 5);
   ExpectCounts(frames[1], 1, 3, 5);
   ExpectCounts(frames[2], 4, 20, 18);
   EXPECT_FALSE(frames[0].fHasAngle);
}

TEST(SpecAngles, MotorColumnOfTheScan)
{
   // Each scan has its own values, so a row taken from the wrong scan shows in the comparison.
   // Scan 5 stands before scan 50, whose number begins with the same digit.
   std::string text = SpecText(4, {9, 9}) + SpecText(5, {1.0, 1.1, 1.2}) + SpecText(50, {7, 7, 7, 7});
   struct Case {
      const char *fName;
      const char *fMotor;
      int fScan;
      std::vector<double> fExpected;
   } cases[] = {
      {"label", "th", 5, {1.0, 1.1, 1.2}},
      {"column number", "2", 5, {1.0, 1.1, 1.2}},
      {"exact scan number, not a prefix", "th", 50, {7, 7, 7, 7}},
   };
   // The motor may be a label or a column number counted from 1: the columns are Epoch, th and
   // Detector, so "2" means th.
   for (const Case &c : cases) {
      std::istringstream in(text);
      std::vector<double> angles;
      std::string err;
      ASSERT_TRUE(ParseSpecAngles(in, "t.spec", c.fScan, c.fMotor, angles, err)) << c.fName << ": " << err;
      EXPECT_EQ(angles, c.fExpected) << c.fName;
   }
}

TEST(SpecAngles, Errors)
{
   struct Case {
      const char *fName;
      std::string fText;
      const char *fMotor;
      const char *fMessage;
   } cases[] = {
      {"missing scan", SpecText(4, {1, 2}), "th", "t.spec: no scan 5 (no line \"#S 5 ...\")"},
      {"missing column", SpecText(5, {1, 2}), "phi", "t.spec: scan 5 has no column \"phi\" (columns: Epoch, th, Detector)"},
      {"non-numeric angle", "#S 5 x\n#L a  th\n0 1.0\n1 abc\n", "th", "t.spec: line 4: th value 'abc' is not a number"},
      {"short line", "#S 5 x\n#L a  th\n0 1.0\n1\n", "th", "t.spec: line 4: th value '' is not a number"},
      {"no data", "#S 5 x\n#L a  th\n", "th", "t.spec: scan 5 has no data lines"},
   };
   for (const Case &c : cases) {
      std::istringstream in(c.fText);
      std::vector<double> angles;
      std::string err;
      EXPECT_FALSE(ParseSpecAngles(in, "t.spec", 5, c.fMotor, angles, err)) << c.fName;
      EXPECT_EQ(err, c.fMessage) << c.fName;
   }
}

} // namespace
