// The import that keeps its frames in the temporary store on disk and
// gathers the curves a block of pixels at a time writes the same curve
// file, object for object and bit for bit, as the import that holds every
// frame in memory, whatever the geometry, the corrections, the format and
// the block size.
#include "Importer.h"

#include "FileContents.h"
#include "ImportFixtures.h"

#include <functional>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

const int kRows = 7, kCols = 9;
const std::vector<double> kAngles = {0.3, 0.1, 0.2, 0.0, 0.4}; // out of order: the frames are sorted

struct StreamCase {
   const char *fName;
   std::function<void(const std::string &dir, ImportOptions &o)> fSet;
};

class StreamedImport : public ::testing::TestWithParam<const char *> {};

TEST_P(StreamedImport, StoreAndBlocksGiveTheFileOfFramesInMemory)
{
   const std::string format = GetParam();
   const std::vector<StreamCase> cases = {
      {"whole image", [](const std::string &, ImportOptions &) {}},
      {"region", [](const std::string &, ImportOptions &o) { o.fGeometry.fX0 = 1, o.fGeometry.fY0 = 2, o.fGeometry.fWidth = 7, o.fGeometry.fHeight = 4; }},
      {"bin 2 with a partial edge", [](const std::string &, ImportOptions &o) { o.fGeometry.fBin = 2; }},
      {"x along rows", [](const std::string &, ImportOptions &o) { o.fGeometry.fXAlongRows = true; }},
      {"y first row first", [](const std::string &, ImportOptions &o) { o.fGeometry.fYFromLast = false; }},
      {"region, bin, rows, first",
       [](const std::string &, ImportOptions &o) {
          o.fGeometry = Geometry{1, 1, 8, 6, 2, true, false};
       }},
      {"dark and flat (counts no longer whole)",
       [](const std::string &dir, ImportOptions &o) {
          WriteTiff(dir + "/dark.tif", 0, 1, kRows, kCols);
          WriteTiff(dir + "/flat.tif", 2, 1, kRows, kCols);
          o.fCorrections.fDark = dir + "/dark.tif";
          o.fCorrections.fFlat = dir + "/flat.tif";
       }},
      {"hot pixels, binned",
       [](const std::string &, ImportOptions &o) {
          o.fCorrections.fHotSigma = 0.5;
          o.fGeometry.fBin = 2;
       }},
   };
   for (const StreamCase &c : cases) {
      const std::string dir = Folder("streamed_" + format);
      ImportOptions o;
      if (format == "hdf5") {
         WriteHdf5(dir + "/stack.h5", 1, (int)kAngles.size(), kRows, kCols, kAngles);
         o.fInputs = {dir + "/stack.h5"};
      } else {
         WriteTiff(dir + "/a.tif", 1, 3, kRows, kCols);
         WriteTiff(dir + "/b.tif", 4, 2, kRows, kCols);
         o.fInputs = {dir + "/a.tif", dir + "/b.tif"};
         o.fHaveStartStep = true, o.fStart = 10, o.fStep = -0.01; // falling angles: sorted into reverse order
      }
      o.fScan = 4;
      c.fSet(dir, o);
      std::string err;
      o.fStoreFrames = false;
      o.fOutput = dir + "/curves.root", o.fLog = dir + "/scan.log";
      ASSERT_TRUE(Import(o, err)) << c.fName << ": " << err;
      const std::string expected = testfiles::Contents(o.fOutput);
      ASSERT_NE(expected, "");
      o.fStoreFrames = true;
      // Blocks of one curve, of three rows and two pixels (blocks that start and end within rows), and the default.
      for (size_t bytes : {(size_t)1, (size_t)((kCols * 3 + 2) * kAngles.size() * 8), kCurveBlockBytes}) {
         o.fBlockBytes = bytes;
         ASSERT_TRUE(Import(o, err)) << c.fName << ": " << err;
         EXPECT_TRUE(testfiles::Contents(o.fOutput) == expected) << c.fName << ", blocks of " << bytes << " bytes";
      }
   }
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamedImport, ::testing::Values("hdf5", "tiff"));

} // namespace
