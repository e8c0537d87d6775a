// Dark, flat, mask and hot pixels, on float TIFF frames whose defects are known.
#include "Importer.h"

#include "ImportFixtures.h"

#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

#include <tiffio.h>

#include <cmath>
#include <random>
#include <sys/wait.h>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// Frames of rows × cols float counts, row after row.
using Frames = std::vector<std::vector<float>>;

/// A multi-page 32-bit float TIFF, one page per frame, each rows high.
void WriteFloatTiff(const std::string &path, const Frames &frames, int rows, int)
{
   TIFF *tif = TIFFOpen(path.c_str(), "w");
   ASSERT_NE(tif, nullptr) << path;
   for (const std::vector<float> &f : frames) {
      const int cols = (int)f.size() / rows;
      TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)cols);
      TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)rows);
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, (uint32_t)rows);
      TIFFWriteEncodedStrip(tif, 0, const_cast<float *>(f.data()), (tmsize_t)f.size() * 4);
      TIFFWriteDirectory(tif);
   }
   TIFFClose(tif);
}

/// One image of value(r, c).
template <class F>
std::vector<float> Fill(int rows, int cols, F value)
{
   std::vector<float> v;
   for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) v.push_back((float)value(r, c));
   return v;
}

/// The curves of a curve file, in entry order.
std::vector<std::vector<double>> ReadCurves(const std::string &path)
{
   std::vector<std::vector<double>> curves;
   std::unique_ptr<TFile> f(TFile::Open(path.c_str(), "READ"));
   if (!f) return curves;
   TTree *tree = f->Get<TTree>("rctree");
   TH1D *h = nullptr;
   if (tree && tree->SetBranchAddress("rchist", &h) >= 0)
      for (Long64_t e = 0; e < tree->GetEntries(); ++e) {
         tree->GetEntry(e);
         std::vector<double> v;
         for (int b = 1; b <= h->GetNbinsX(); ++b) v.push_back(h->GetBinContent(b));
         curves.push_back(v);
      }
   f.reset();
   delete h;
   return curves;
}

/// An import of the frames file with angles from 0 in steps of 0.01 degree.
ImportOptions Options(const std::string &dir, const std::string &frames)
{
   ImportOptions o;
   o.fInputs = {frames};
   o.fOutput = dir + "/curves.root";
   o.fLog = dir + "/scan.log";
   o.fScan = 1;
   o.fHaveStartStep = true;
   o.fStart = 0;
   o.fStep = 0.01;
   o.fGeometry.fYFromLast = false; // curve entries in image order: entry r * columns + c is image pixel (r, c)
   return o;
}

const int kRows = 4, kCols = 5, kFrames = 3;

/// Raw frame k: 100 (k + 1) + 10 r + c, on a dark of 7 + r and a flat of 1 + c / 4.
double Raw(int k, int r, int c)
{
   return (100.0 * (k + 1) + 10 * r + c) * (1 + c / 4.0) + 7 + r;
}

} // namespace

// The dark (two frames, averaged) is subtracted and the flat, normalised to
// its mean, divided out: the true counts come back.
TEST(Corrections, DarkSeriesAndFlatFieldGiveTheTrueCounts)
{
   const std::string dir = Folder("corrections_dark_flat");
   Frames frames;
   for (int k = 0; k < kFrames; ++k) frames.push_back(Fill(kRows, kCols, [k](int r, int c) { return Raw(k, r, c); }));
   WriteFloatTiff(dir + "/frames.tif", frames, kRows, kCols);
   WriteFloatTiff(dir + "/dark.tif",
                  {Fill(kRows, kCols, [](int r, int) { return 6 + r; }), Fill(kRows, kCols, [](int r, int) { return 8 + r; })},
                  kRows, kCols);
   WriteFloatTiff(dir + "/flat.tif", {Fill(kRows, kCols, [](int, int c) { return 2000 * (1 + c / 4.0); })}, kRows, kCols);
   ImportOptions o = Options(dir, dir + "/frames.tif");
   o.fCorrections.fDark = dir + "/dark.tif";
   o.fCorrections.fFlat = dir + "/flat.tif";
   std::string err;
   ImportSummary s;
   ASSERT_TRUE(Import(o, err, &s)) << err;
   EXPECT_EQ(s.fMasked, 0);
   const auto curves = ReadCurves(o.fOutput);
   ASSERT_EQ(curves.size(), (size_t)kRows * kCols);
   const double meanFlat = 1.5; // of 1 + c / 4 over c = 0..4
   for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
         for (int k = 0; k < kFrames; ++k)
            EXPECT_NEAR(curves[r * kCols + c][k], (100.0 * (k + 1) + 10 * r + c) * meanFlat, 1e-3) << r << " " << c;
}

// Masked pixels (the file's non-zero ones, and the flat's that are not
// above 0) get empty curves; with binning a masked image pixel empties its bin.
TEST(Corrections, MaskEmptiesCurvesOnTheMapGrid)
{
   const std::string dir = Folder("corrections_mask");
   Frames frames;
   for (int k = 0; k < kFrames; ++k) frames.push_back(Fill(kRows, kCols, [k](int r, int c) { return Raw(k, r, c); }));
   WriteFloatTiff(dir + "/frames.tif", frames, kRows, kCols);
   WriteFloatTiff(dir + "/mask.tif", {Fill(kRows, kCols, [](int r, int c) { return r == 1 && c == 2 ? -1 : 0; })}, kRows,
                  kCols);
   WriteFloatTiff(dir + "/flat.tif", {Fill(kRows, kCols, [](int r, int c) { return r == 3 && c == 0 ? 0 : 5; })}, kRows,
                  kCols);
   struct Case {
      const char *fWhat;
      bool fFlat;
      int fBin;
      std::vector<int> fEmpty; // map pixels (entries) with empty curves
   };
   const Case cases[] = {
      {"mask file", false, 1, {1 * kCols + 2}},
      {"mask file and a dead flat pixel", true, 1, {1 * kCols + 2, 3 * kCols + 0}},
      {"binned 2 x 2", true, 2, {1, 2}}, // image (1, 2) in map (2, 1); image (3, 0) in map (1, 2)
   };
   for (const Case &c : cases) {
      ImportOptions o = Options(dir, dir + "/frames.tif");
      o.fCorrections.fMask = dir + "/mask.tif";
      if (c.fFlat) o.fCorrections.fFlat = dir + "/flat.tif";
      o.fGeometry.fBin = c.fBin;
      std::string err;
      ImportSummary s;
      ASSERT_TRUE(Import(o, err, &s)) << c.fWhat << ": " << err;
      EXPECT_EQ(s.fMasked, (int)c.fEmpty.size()) << c.fWhat;
      EXPECT_EQ(s.fHot, 0) << c.fWhat;
      const auto curves = ReadCurves(o.fOutput);
      ASSERT_EQ(curves.size(), (size_t)(kRows / c.fBin) * (kCols / c.fBin)) << c.fWhat;
      for (size_t e = 0; e < curves.size(); ++e) {
         const bool empty = std::find(c.fEmpty.begin(), c.fEmpty.end(), (int)e) != c.fEmpty.end();
         double total = 0;
         for (double v : curves[e]) total += v;
         if (empty)
            EXPECT_EQ(total, 0) << c.fWhat << ": entry " << e;
         else
            EXPECT_GT(total, 0) << c.fWhat << ": entry " << e;
      }
   }
}

// Correction images that do not fit the frames: one error line, nothing written.
TEST(Corrections, BadCorrectionImagesAreRefused)
{
   const std::string dir = Folder("corrections_bad");
   Frames frames;
   for (int k = 0; k < kFrames; ++k) frames.push_back(Fill(kRows, kCols, [k](int r, int c) { return Raw(k, r, c); }));
   WriteFloatTiff(dir + "/frames.tif", frames, kRows, kCols);
   WriteFloatTiff(dir + "/small.tif", {Fill(kRows - 1, kCols, [](int, int) { return 1; })}, kRows - 1, kCols);
   WriteFloatTiff(dir + "/zero.tif", {Fill(kRows, kCols, [](int, int) { return 0; })}, kRows, kCols);
   WriteFloatTiff(dir + "/nan.tif", {Fill(kRows, kCols, [](int, int) { return std::nan(""); })}, kRows, kCols);
   WriteFloatTiff(dir + "/mixed.tif",
                  {Fill(kRows, kCols, [](int, int) { return 1; }), Fill(kRows, kCols + 1, [](int, int) { return 1; })},
                  kRows, kCols);
   WriteText(dir + "/text.tif", "not an image at all");
   struct Case {
      const char *fWhat;
      std::string CorrectionOptions::*fField;
      std::string fFile, fSays;
   };
   const Case cases[] = {
      {"dark of another size", &CorrectionOptions::fDark, dir + "/small.tif",
       dir + "/frames.tif: image of 5 x 4 pixels, but " + dir + "/small.tif has 5 x 3"},
      {"flat of zeros", &CorrectionOptions::fFlat, dir + "/zero.tif", dir + "/zero.tif: the flat field has no pixel above 0"},
      {"dark of NaN", &CorrectionOptions::fDark, dir + "/nan.tif", dir + "/nan.tif: holds a value that is not a finite number"},
      {"dark series of two sizes", &CorrectionOptions::fDark, dir + "/mixed.tif", "image of 6 x 4 pixels, but"},
      {"mask not an image", &CorrectionOptions::fMask, dir + "/text.tif", dir + "/text.tif: not an HDF4, HDF5 or TIFF file"},
   };
   for (const Case &c : cases) {
      ImportOptions o = Options(dir, dir + "/frames.tif");
      o.fCorrections.*c.fField = c.fFile;
      std::filesystem::remove(o.fOutput);
      std::filesystem::remove(o.fLog);
      std::string err;
      EXPECT_FALSE(Import(o, err)) << c.fWhat;
      EXPECT_NE(err.find(c.fSays), std::string::npos) << c.fWhat << ": " << err;
      EXPECT_EQ(err.find('\n'), std::string::npos) << c.fWhat;
      EXPECT_FALSE(std::filesystem::exists(o.fOutput)) << c.fWhat;
      EXPECT_FALSE(std::filesystem::exists(o.fLog)) << c.fWhat;
   }
}

// A generated scan of a crystal disc and a thin strip with counting noise:
// the one hot pixel planted in it is found and emptied; a dead pixel, the
// disc's sharp edge and the strip, brighter than most of their neighbours,
// are not taken for hot ones; the tool prints the count.
TEST(Corrections, HotPixelPlantedInAGeneratedScanIsFound)
{
   const std::string dir = Folder("corrections_hot");
   const int rows = 24, cols = 30, steps = 20;
   const int hotR = 9, hotC = 13, deadR = 15, deadC = 20;
   std::mt19937 random(11);
   Frames frames;
   for (int k = 0; k < steps; ++k) {
      std::vector<float> f;
      for (int r = 0; r < rows; ++r)
         for (int c = 0; c < cols; ++c) {
            // A disc, and a strip one pixel high beside it (the thin edge of a plate).
            const bool crystal = std::hypot(r - 12.0, c - 15.0) < 9 || (r == 1 && c >= 3 && c <= 26);
            const double peak = crystal ? 600 * std::exp(-0.5 * std::pow((k - 9.5 - 0.1 * r) / 2.5, 2)) : 0;
            double mean = 20 + peak;
            if (r == hotR && c == hotC) mean = 3000;
            if (r == deadR && c == deadC) mean = 0;
            f.push_back(mean > 0 ? (float)std::poisson_distribution<int>(mean)(random) : 0.f);
         }
      frames.push_back(f);
   }
   WriteFloatTiff(dir + "/frames.tif", frames, rows, cols);
   ImportOptions o = Options(dir, dir + "/frames.tif");
   o.fCorrections.fHotSigma = 8;
   std::string err;
   ImportSummary s;
   ASSERT_TRUE(Import(o, err, &s)) << err;
   EXPECT_EQ(s.fHot, 1);
   EXPECT_EQ(s.fMasked, 1);
   const auto curves = ReadCurves(o.fOutput);
   ASSERT_EQ(curves.size(), (size_t)rows * cols);
   for (double v : curves[hotR * cols + hotC]) EXPECT_EQ(v, 0);
   double neighbour = 0;
   for (double v : curves[hotR * cols + hotC + 1]) neighbour += v;
   EXPECT_GT(neighbour, 1000) << "the neighbours keep their curves";

   const std::string cmd = std::string(TOVALIN_IMPORT_TOOL) + " " + dir + "/frames.tif -o " + dir + "/tool.root --log " +
                           dir + "/tool.log --scan 2 --start 0 --step 0.01 --hot-pixels 8 > " + dir + "/out.txt";
   const int status = std::system(cmd.c_str());
   ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
   EXPECT_NE(ReadText(dir + "/out.txt").find("tovalin-import: 1 map pixel masked (1 found hot), their curves written empty\n"),
             std::string::npos)
      << ReadText(dir + "/out.txt");
}

// Even counts everywhere (no spread among the neighbours): the Poisson floor
// keeps ordinary pixels, a corner pixel with three neighbours is judged too.
TEST(Corrections, HotPixelsOnAFlatField)
{
   Scan scan;
   scan.fNx = 4, scan.fNy = 3;
   for (int k = 0; k < 2; ++k) {
      Frame f;
      f.fPixels.assign(12, 50);
      f.fPixels[1] = 60;  // within √100 · 3 of the others' sum of 100
      f.fPixels[11] = 90; // the corner: a sum of 180 against 100
      scan.fFrames.push_back(f);
   }
   std::vector<unsigned char> mask(12, 0);
   EXPECT_EQ(FindHotPixels(scan, 3, mask), 1);
   EXPECT_EQ(mask[11], 1);
   EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 1);
   std::vector<unsigned char> none(12, 0);
   EXPECT_EQ(FindHotPixels(scan, 10, none), 0);
}
