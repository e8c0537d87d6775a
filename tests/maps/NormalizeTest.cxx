// Normalization of the result maps: converted and cleared pixels, axes,
// markers, the whole-crystal curve, the output text, the validity cut at its
// boundaries, the reference row, and every refusal leaving all as it was.
#include "MapsTestKit.h"
#include "../../src/inspector/Progress.h"

#include "TList.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace MapsTestKit;

namespace {

const Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();
const Double_t kInf = std::numeric_limits<Double_t>::infinity();
const Double_t kValueTolerance = 1e-12; // converted map values are below 1
const Double_t kCurveTolerance = 0; // the sums repeat TH1::Interpolate exactly

// The 3 x 3 grid: entry e has 10 bins on [0, 10] holding 100 (e + 1) + b^2,
// except entry 3, which has 6 bins on [0, 9] holding 50 + 3 b^2.
const Int_t kNx = 3;
const Int_t kNy = 3;

void GridCurve(Long64_t e, TH1D &curve)
{
   // Entry 3 belongs to pixel (1, 2). Its bins are 1.5 wide and its last step is 5, so it differs
   // from the other curves in both bin width and length, and a reader that reused the first
   // curve's binning would be noticed.
   if (e == 3)
      SetCurve(curve, 6, 0, 9, [](Int_t b) { return 50.0 + 3 * b * b; });
   else
      SetCurve(curve, 10, 0, 10, [e](Int_t b) { return 100.0 * (e + 1) + b * b; });
}

// Rows 2 and 3 sample their curves a quarter and a half step off the centres.
// Pixel (1, 2) reads entry 3, whose last step is 5: its centroid 7 is beyond
// the scan. Pixel (2, 2) has the same centroid and a 10-step curve: kept.
// Pixel (2, 1) has a zero baseline: cleared.
PixelValues GridPixel(Int_t ix, Int_t iy)
{
   // Entries run along x first and then up the rows, counted from 0: pixel (1, 2) is entry 3 and
   // pixel (3, 3) is entry 8. This must agree with the entry numbers that GridCurve tells apart.
   const Int_t e = (iy - 1) * kNx + (ix - 1);
   PixelValues v = {2, 3, 4 + 0.1 * e, 0.5, 4.5 + e, 1.2, 10, 5.0 + e};
   if (ix == 2 && iy == 1)
      v[kBase] = 0;
   if (iy == 2 && ix <= 2)
      v[kMu] = 7;
   return v;
}

// Has to be kept in step with GridPixel by hand. The entry counts in the first test also rely on
// exactly two pixels being cleared.
bool GridPixelCleared(Int_t ix, Int_t iy)
{
   return (ix == 2 && iy == 1) || (ix == 1 && iy == 2);
}

/// One constant 10-bin curve per entry, for scans where only maps matter.
void FlatCurve(Long64_t, TH1D &curve)
{
   SetCurve(curve, 10, 0, 10, [](Int_t) { return 1.0; });
}

std::string GridPath() { return DataPath("maps_grid.root"); }
std::string OtherBranchPath() { return DataPath("maps_otherbranch.root"); }
std::string ImageBranchPath() { return DataPath("maps_imagebranch.root"); }
std::string ShortPath() { return DataPath("maps_short.root"); }
std::string MissingPath() { return DataPath("maps_missing.root"); }

class NormalizeTest : public testing::Test {
protected:
   // Runs once per suite, and again for each suite derived from this fixture, since they inherit
   // it. The files are only read by the tests. Removing the missing path matters because a file
   // left there by an earlier run would give the no-tree case a tree.
   static void SetUpTestSuite()
   {
      WriteCurveFile(GridPath(), kNx * kNy, GridCurve);
      WriteCurveFile(ShortPath(), kNx * kNy - 1, FlatCurve);
      WriteTreeFile(OtherBranchPath(), "curves", false, kNx * kNy);
      WriteTreeFile(ImageBranchPath(), "rchist", true, kNx * kNy);
      RemoveFile(MissingPath());
   }

   void SetUp() override
   {
      // Written anew for each test because some tests replace the log or delete it.
      WriteText(LogPath(), kScanLog);
      fMaps = MakeMaps(kNx, kNy, GridPixel);
   }

   void TearDown() override
   {
      DeleteMaps(fMaps);
      gROOT->cd();
   }

   /// Calls Normalize with every map left for lookup by name.
   Int_t NormalizeByName(tovalin &t, Streams &s)
   {
      // Starts at -1, which is neither the 0 of success nor the 1 of a refusal, so a result that
      // was never assigned cannot pass for either.
      Int_t result = -1;
      s = Capture([&] { result = t.Normalize(); });
      return result;
   }

   /// Expected "rcurve" of the grid: the sum over pixels, in walk order, of
   /// each curve interpolated at the centres minus the row shift in steps.
   static std::vector<Double_t> ExpectedWholeCrystalCurve()
   {
      // Entry 0 fixes the binning of the sum at 10 bins on [0, 10], and each curve is sampled at
      // those centres whatever its own binning.
      auto first = ReferenceCurve(GridCurve, 0);
      std::vector<Double_t> sums(first->GetNbinsX(), 0.0);
      for (Int_t iy = 1; iy <= kNy; ++iy) {
         // Microradians divided by microradians per step give steps. With 3 rows the reference is
         // row 1, so row 1 has shift 0, row 2 about -0.25 and row 3 about -0.5. Subtracting a
         // negative shift samples to the right of the centre.
         const Double_t shift = RowShift(iy, kNy) / AngleScale() * 1.0;
         for (Int_t ix = 1; ix <= kNx; ++ix) {
            // Curves of cleared pixels are added too, as there is no test for clearing here.
            // Interpolate returns the content of the end bin beyond the outermost centres, so
            // entry 3 sampled near 9.75 gives its last bin, 50 + 3 * 36 = 158.
            auto curve = ReferenceCurve(GridCurve, (iy - 1) * kNx + (ix - 1));
            for (Int_t it = 1; it <= first->GetNbinsX(); ++it)
               sums[it - 1] += curve->Interpolate(first->GetXaxis()->GetBinCenter(it) - shift);
         }
      }
      // The order of the additions is part of the expectation: the curve tolerance is 0, and
      // floating-point sums may change in the last digit when the terms are added in another
      // order.
      return sums;
   }

   /// Checks every map value against the grid pixels after one normalization.
   void ExpectConvertedGrid() const
   {
      const Double_t scale = AngleScale();
      for (Int_t iy = 1; iy <= kNy; ++iy)
         for (Int_t ix = 1; ix <= kNx; ++ix) {
            SCOPED_TRACE(testing::Message() << "pixel " << ix << "," << iy);
            const PixelValues raw = GridPixel(ix, iy);
            // Clearing concerns baseline, amplitude, centroid and width only. Mean, rms, maximum
            // and peak position are expected with their values even where the fit is thrown away.
            const bool cleared = GridPixelCleared(ix, iy);
            EXPECT_EQ(fMaps[kBase]->GetBinContent(ix, iy), cleared ? 0 : raw[kBase]);
            EXPECT_EQ(fMaps[kAmp]->GetBinContent(ix, iy), cleared ? 0 : raw[kAmp]);
            // Only the centroid gets the row shift on top of the scale. Pixel (3, 3) has 4.8
            // steps, about 0.0335 microradians, and row 3 shifts it by -0.0035, giving about
            // 0.0300.
            EXPECT_NEAR(fMaps[kMu]->GetBinContent(ix, iy), cleared ? 0 : raw[kMu] * scale + RowShift(iy, kNy),
                        kValueTolerance);
            EXPECT_NEAR(fMaps[kSigma]->GetBinContent(ix, iy), cleared ? 0 : raw[kSigma] * scale, kValueTolerance);
            EXPECT_NEAR(fMaps[kMean]->GetBinContent(ix, iy), raw[kMean] * scale, kValueTolerance);
            EXPECT_NEAR(fMaps[kRms]->GetBinContent(ix, iy), raw[kRms] * scale, kValueTolerance);
            EXPECT_EQ(fMaps[kMax]->GetBinContent(ix, iy), raw[kMax]);
            EXPECT_NEAR(fMaps[kPeak]->GetBinContent(ix, iy), raw[kPeak] * scale, kValueTolerance);
         }
   }

   /// Checks the shown histogram is "rcurve" holding the expected sums.
   static void ExpectWholeCrystalCurve()
   {
      // The histogram is read through a static member of the probe, so it is checked against null
      // first, and the ASSERT leaves this helper before a null pointer is used.
      TH1D *rcurve = InspectorProbe::fShow;
      ASSERT_NE(rcurve, nullptr);
      EXPECT_STREQ(rcurve->GetName(), "rcurve");
      EXPECT_STREQ(rcurve->GetTitle(), "whole crystal rocking curve of sample S1 scan 7");
      EXPECT_EQ(gROOT->FindObject("rcurve"), rcurve);
      ASSERT_EQ(rcurve->GetNbinsX(), 10);
      EXPECT_EQ(rcurve->GetXaxis()->GetXmin(), 0);
      EXPECT_EQ(rcurve->GetXaxis()->GetXmax(), 10);
      const std::vector<Double_t> expected = ExpectedWholeCrystalCurve();
      for (Int_t it = 1; it <= 10; ++it)
         EXPECT_NEAR(rcurve->GetBinContent(it), expected[it - 1], kCurveTolerance * std::fabs(expected[it - 1]))
            << "bin " << it;
      // Bins 0 and 11 are the underflow and overflow; the sum must not spill into them.
      EXPECT_EQ(rcurve->GetBinContent(0), 0);
      EXPECT_EQ(rcurve->GetBinContent(11), 0);
   }

   // Owned by the fixture. A test that deletes one of the maps must set its slot to null, or
   // TearDown would delete it a second time.
   Maps fMaps;
};

TEST_F(NormalizeTest, ConvertsRawGridAndBuildsWholeCrystalCurve)
{
   auto t = MakeInspector(GridPath());
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fOut, "Normalizing...done\n");
   EXPECT_EQ(s.fErr, "");
   ExpectConvertedGrid();
   ExpectWholeCrystalCurve();
   // In map order: baseline, amplitude and maximum get 99, the five maps holding angles get 100.
   // The number of contour levels thus tells whether a map carries angles.
   static const Int_t markers[kNumMaps] = {99, 99, 100, 100, 100, 100, 99, 100};
   for (Int_t i = 0; i < kNumMaps; ++i) {
      SCOPED_TRACE(MapName(i));
      EXPECT_EQ(fMaps[i]->GetContour(), markers[i]);
      EXPECT_EQ(fMaps[i]->GetXaxis()->GetXmin(), 0);
      // The axis now ends at 3 * 0.0035 = 0.0105 mm where the raw map ended at 3. The number of
      // bins stays the same, so only the axis limits are rewritten.
      EXPECT_NEAR(fMaps[i]->GetXaxis()->GetXmax(), kNx * kMillimetresPerPixel, 1e-15);
      EXPECT_EQ(fMaps[i]->GetYaxis()->GetXmin(), 0);
      EXPECT_NEAR(fMaps[i]->GetYaxis()->GetXmax(), kNy * kMillimetresPerPixel, 1e-15);
      EXPECT_EQ(fMaps[i]->GetNbinsX(), kNx);
      EXPECT_EQ(fMaps[i]->GetNbinsY(), kNy);
   }
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 3.5);
   EXPECT_EQ(InspectorProbe::fDispersionSlope, -0.5);
   // One count per value written, as SetBinContent counts: every angle map
   // once per pixel, the baseline and amplitude once per cleared pixel.
   const Double_t filled = kNx * kNy;
   // Filling the maps counts 9 entries each. Centroid and peak reach 18, the baseline 9 + 2 = 11
   // for pixels (2, 1) and (1, 2), and the maximum stays at 9 because it is not written again.
   EXPECT_EQ(fMaps[kMu]->GetEntries(), 2 * filled);
   EXPECT_EQ(fMaps[kPeak]->GetEntries(), 2 * filled);
   EXPECT_EQ(fMaps[kBase]->GetEntries(), filled + 2);
   EXPECT_EQ(fMaps[kMax]->GetEntries(), filled);
}

TEST_F(NormalizeTest, DescendingScanConvertsByTheStepSize)
{
   // The angle runs from 1 down to 0 in the same number of steps, so the step is negative but as
   // large as in kScanLog. The expectations of the ascending scan hold unchanged only if the scale
   // takes the magnitude.
   WriteText(LogPath(), "#S 7 ascan th 1 0 2500000 1\n");
   auto t = MakeInspector(GridPath());
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fErr, "");
   ExpectConvertedGrid();
   ExpectWholeCrystalCurve();
   // A signed scale would turn the width negative, which this line shows on its own.
   EXPECT_GT(fMaps[kSigma]->GetBinContent(1, 1), 0);
}

// A curve with a count that is not finite would make every bin of "rcurve"
// NaN: it is left out of the sum, with one line, and its pixel still converts.
TEST_F(NormalizeTest, NonFiniteCurvesAreLeftOutOfTheSum)
{
   const std::string path = DataPath("maps_nonfinite.root");
   const Long64_t nan = 4, inf = 6;
   auto curve = [=](Long64_t e, TH1D &h) {
      GridCurve(e, h);
      if (e == nan) h.SetBinContent(3, kNaN);
      if (e == inf) h.SetBinContent(10, -kInf);
   };
   WriteCurveFile(path, kNx * kNy, curve);
   auto t = MakeInspector(path);
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fOut, "Normalizing...done\n");
   EXPECT_EQ(s.fErr, "tovalin::Normalize warning - 2 of 9 pixel curves have counts that are not finite or overflow the "
                     "sum, left out of rcurve\n");
   ExpectConvertedGrid();
   auto first = ReferenceCurve(GridCurve, 0);
   std::vector<Double_t> sums(first->GetNbinsX(), 0.0);
   for (Int_t iy = 1; iy <= kNy; ++iy)
      for (Int_t ix = 1; ix <= kNx; ++ix) {
         const Long64_t e = (iy - 1) * kNx + (ix - 1);
         if (e == nan || e == inf) continue;
         auto c = ReferenceCurve(GridCurve, e);
         for (Int_t it = 1; it <= first->GetNbinsX(); ++it)
            sums[it - 1] += c->Interpolate(first->GetXaxis()->GetBinCenter(it) - RowShift(iy, kNy) / AngleScale());
      }
   for (Int_t it = 1; it <= first->GetNbinsX(); ++it)
      EXPECT_NEAR(InspectorProbe::fShow->GetBinContent(it), sums[it - 1], kCurveTolerance * sums[it - 1]) << it;
}

// Two finite curves near the largest double: the second would make the sum
// infinite, so it is left out like a curve that is not finite.
TEST_F(NormalizeTest, CurvesThatOverflowTheSumAreLeftOut)
{
   const std::string path = DataPath("maps_overflow.root");
   const Long64_t huge1 = 1, huge2 = 7;
   auto curve = [=](Long64_t e, TH1D &h) {
      GridCurve(e, h);
      if (e == huge1 || e == huge2)
         for (Int_t b = 1; b <= h.GetNbinsX(); ++b) h.SetBinContent(b, 1e308);
   };
   WriteCurveFile(path, kNx * kNy, curve);
   auto t = MakeInspector(path);
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fErr, "tovalin::Normalize warning - 1 of 9 pixel curves have counts that are not finite or overflow the "
                     "sum, left out of rcurve\n");
   ASSERT_NE(InspectorProbe::fShow, nullptr);
   for (Int_t it = 1; it <= InspectorProbe::fShow->GetNbinsX(); ++it) {
      EXPECT_TRUE(std::isfinite(InspectorProbe::fShow->GetBinContent(it))) << it;
      EXPECT_GE(InspectorProbe::fShow->GetBinContent(it), 1e307) << it; // the first huge curve is in the sum
   }
}

TEST_F(NormalizeTest, ReadsEntriesInWalkOrderAndEndsOnTheLast)
{
   auto t = MakeInspector(GridPath());
   Streams s;
   ASSERT_EQ(NormalizeByName(*t, s), 0);
   // Only the pixel paired with the 6-step entry 3 is beyond its scan.
   EXPECT_EQ(fMaps[kMu]->GetBinContent(1, 2), 0);
   // Pixel (2, 2) has the same centroid of 7 steps, but entry 4 reaches step 9. If the entries
   // were read column by column, the short curve would be paired with another pixel and the two
   // results would differ.
   EXPECT_NE(fMaps[kMu]->GetBinContent(2, 2), 0);
   ASSERT_EQ(InspectorProbe::fHist->GetNbinsX(), 10);
   // The probe still holds the curve read last. Entry 8 has 100 * 9 + 3 * 3 = 909 in bin 3, so the
   // loop ended on the ninth entry.
   EXPECT_EQ(InspectorProbe::fHist->GetBinContent(3), 909);
}

// A program follows the pass through the library's internal hook: from 0
// to every pixel's curve, never backwards, and the library's own lines stay
// as they are.
static std::vector<std::pair<Long64_t, Long64_t>> gPassCalls;
static void RecordPass(Long64_t done, Long64_t total)
{
   gPassCalls.emplace_back(done, total);
}

TEST_F(NormalizeTest, ProgressHookFollowsThePassAndChangesNoOutput)
{
   auto t = MakeInspector(GridPath());
   Streams s;
   gPassCalls.clear();
   TovalinProgress::SetCallback(&RecordPass);
   const Int_t status = NormalizeByName(*t, s);
   TovalinProgress::SetCallback(nullptr);
   EXPECT_EQ(status, 0);
   EXPECT_EQ(s.fOut, "Normalizing...done\n");
   EXPECT_EQ(s.fErr, "");
   const Long64_t pixels = kNx * kNy;
   ASSERT_GE(gPassCalls.size(), 2u);
   EXPECT_EQ(gPassCalls.front(), std::make_pair(0LL, pixels));
   EXPECT_EQ(gPassCalls.back(), std::make_pair(pixels, pixels));
   for (size_t i = 1; i < gPassCalls.size(); ++i) {
      EXPECT_LE(gPassCalls[i - 1].first, gPassCalls[i].first);
      EXPECT_EQ(gPassCalls[i].second, pixels);
   }
   ExpectConvertedGrid();
}

TEST_F(NormalizeTest, SecondCallChangesNoValueAndRebuildsCurve)
{
   auto t = MakeInspector(GridPath());
   Streams s;
   ASSERT_EQ(NormalizeByName(*t, s), 0);
   TH2D *copies[kNumMaps];
   for (Int_t i = 0; i < kNumMaps; ++i) {
      // The copies need names of their own, or a lookup by name in the second call could meet a
      // copy instead of the map.
      copies[i] = static_cast<TH2D *>(fMaps[i]->Clone(TString::Format("copy_%d", i)));
      // Replaces the marker after the copy was taken. The second call must leave the converted
      // values alone even with a count of 5, and must put back 99 or 100, which the comparison
      // with the copy checks.
      fMaps[i]->SetContour(5);
   }
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fOut, "Normalizing...done\n");
   for (Int_t i = 0; i < kNumMaps; ++i) {
      SCOPED_TRACE(MapName(i));
      EXPECT_EQ(fMaps[i]->GetXaxis()->GetXmax(), copies[i]->GetXaxis()->GetXmax());
      EXPECT_EQ(fMaps[i]->GetYaxis()->GetXmax(), copies[i]->GetYaxis()->GetXmax());
      for (Int_t iy = 1; iy <= kNy; ++iy)
         for (Int_t ix = 1; ix <= kNx; ++ix)
            EXPECT_EQ(fMaps[i]->GetBinContent(ix, iy), copies[i]->GetBinContent(ix, iy));
      EXPECT_EQ(fMaps[i]->GetContour(), copies[i]->GetContour());
      delete copies[i];
   }
   ExpectWholeCrystalCurve();
   // Counts the objects named "rcurve" in gROOT. The second call has to replace the first curve,
   // not add another of the same name.
   Int_t curves = 0;
   TIter next(gROOT->GetList());
   while (TObject *obj = next())
      curves += TString(obj->GetName()) == "rcurve";
   EXPECT_EQ(curves, 1);
}

// Maps already in millimetres need no angle scale: with the scan log gone the
// call completes, changes no value, sets the markers and rebuilds "rcurve".
TEST_F(NormalizeTest, NormalizedMapsWithoutScanLogComplete)
{
   {
      auto first = MakeInspector(GridPath());
      Streams s;
      ASSERT_EQ(NormalizeByName(*first, s), 0);
   }
   TH2D *copies[kNumMaps];
   for (Int_t i = 0; i < kNumMaps; ++i) {
      copies[i] = static_cast<TH2D *>(fMaps[i]->Clone(TString::Format("copy_%d", i)));
      fMaps[i]->SetContour(5);
   }
   RemoveFile(LogPath());
   auto t = MakeInspector(GridPath()); // a new session: no scale cached
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fOut, "Normalizing...done\n");
   EXPECT_EQ(s.fErr, "steptomicrorad error - cannot open file " + LogPath() +
                        "\ntovalin::Normalize warning - no angle scale for scan 7 from " + LogPath() +
                        ": rcurve summed without the rows' dispersion shifts\n");
   for (Int_t i = 0; i < kNumMaps; ++i) {
      SCOPED_TRACE(MapName(i));
      EXPECT_EQ(fMaps[i]->GetXaxis()->GetXmax(), copies[i]->GetXaxis()->GetXmax());
      for (Int_t iy = 1; iy <= kNy; ++iy)
         for (Int_t ix = 1; ix <= kNx; ++ix)
            EXPECT_EQ(fMaps[i]->GetBinContent(ix, iy), copies[i]->GetBinContent(ix, iy));
      EXPECT_EQ(fMaps[i]->GetContour(), copies[i]->GetContour());
      delete copies[i];
   }
   ASSERT_NE(InspectorProbe::fShow, nullptr);
   EXPECT_STREQ(InspectorProbe::fShow->GetName(), "rcurve");
   EXPECT_GT(InspectorProbe::fShow->Integral(), 0);
}

TEST_F(NormalizeTest, NullMapIsFoundByName)
{
   auto t = MakeInspector(GridPath());
   Int_t result = -1;
   Capture([&] {
      // Only the third argument is null, and "hmu" is still registered in gROOT, so passed maps
      // and a looked-up map are mixed in one call.
      result = t->Normalize(fMaps[kBase], fMaps[kAmp], nullptr, fMaps[kSigma], fMaps[kMean], fMaps[kRms],
                            fMaps[kMax], fMaps[kPeak]);
   });
   EXPECT_EQ(result, 0);
   ExpectConvertedGrid();
}

// Two rows, reference row 1: with empty curves in row 2, "rcurve" is the sum
// of row 1's own contents, since it is sampled at its own bin centres.
TEST_F(NormalizeTest, ReferenceRowAddsItsOwnContents)
{
   const std::string path = DataPath("maps_reference.root");
   WriteCurveFile(path, 4, [](Long64_t e, TH1D &curve) {
      // For two rows the reference is 2 / 2 = 1, so entries 0 and 1 are sampled without a shift.
      // Bin 3 sums to 9.125 + 109.125 = 118.25, which is 2 * (9 + 0.125) + 100. The 0.125 is exact
      // in binary and adds no rounding.
      SetCurve(curve, 10, 0, 10, [e](Int_t b) { return e < 2 ? 100.0 * e + b * b + 0.125 : 0.0; });
   });
   // The 3 x 3 maps from SetUp go first: the new ones use the same names in gROOT, and the old
   // pointers would be lost when fMaps is assigned.
   DeleteMaps(fMaps);
   fMaps = MakeMaps(2, 2, [](Int_t, Int_t) { return PixelValues{2, 3, 4, 0.5, 4, 1, 10, 5}; });
   auto t = MakeInspector(path);
   Streams s;
   ASSERT_EQ(NormalizeByName(*t, s), 0);
   EXPECT_EQ(s.fErr, "");
   for (Int_t b = 1; b <= 10; ++b)
      EXPECT_NEAR(InspectorProbe::fShow->GetBinContent(b), 2 * (b * b + 0.125) + 100, 1e-12) << "bin " << b;
}

// Maps under other names, and decoys of the wrong kind under the usual ones:
// a call with all eight maps must not look anything up.
TEST_F(NormalizeTest, AllEightPassedMakesNoLookup)
{
   for (Int_t i = 0; i < kNumMaps; ++i)
      fMaps[i]->SetName(TString::Format("given_%s", MapName(i)));
   std::vector<TH1D *> decoys;
   // A lookup would find these TH1D objects under the usual names and end in the wrong-kind
   // refusal, so a result of 0 shows that the passed maps were used directly.
   for (Int_t i = 0; i < kNumMaps; ++i)
      decoys.push_back(new TH1D(MapName(i), "decoy", 1, 0, 1));
   auto t = MakeInspector(GridPath());
   Int_t result = -1;
   const Streams s = Capture([&] {
      result = t->Normalize(fMaps[0], fMaps[1], fMaps[2], fMaps[3], fMaps[4], fMaps[5], fMaps[6], fMaps[7]);
   });
   EXPECT_EQ(result, 0);
   EXPECT_EQ(s.fErr, "");
   ExpectConvertedGrid();
   for (TH1D *decoy : decoys) {
      // A decoy that had been marked would have 99 or 100 levels here.
      EXPECT_EQ(decoy->GetContour(), 0);
      delete decoy;
   }
}

struct MissingMapCase {
   Int_t fMap;
   const char *fMessage;
};

const MissingMapCase kMissingMaps[] = {
   {kBase, "tovalin::Normalize error - hbase histogram not found\n"},
   {kAmp, "tovalin::Normalize error - hamp histogram not found\n"},
   {kMu, "tovalin::Normalize error - hmu histogram not found\n"},
   {kSigma, "tovalin::Normalize error - hsigma histogram not found\n"},
   {kMean, "tovalin::Normalize error - hmean histogram not found\n"},
   {kRms, "tovalin::Normalize error - hrms histogram not found\n"},
   {kMax, "tovalin::Normalize error - hmax histogram not found\n"},
   {kPeak, "tovalin::Normalize error - hpeak histogram not found\n"},
};

/// Checks that no map was touched: pixel axes, raw values, no marker.
void ExpectUntouched(const Maps &maps)
{
   for (Int_t i = 0; i < kNumMaps; ++i) {
      // A case may have removed a map; its slot is null and there is nothing to compare.
      if (!maps[i])
         continue;
      SCOPED_TRACE(MapName(i));
      // Raw maps run from 0 to the number of bins, one unit per pixel. After conversion a 3-bin
      // axis would end at 0.0105, so this line alone shows a rescaled axis.
      EXPECT_EQ(maps[i]->GetXaxis()->GetXmax(), maps[i]->GetNbinsX());
      EXPECT_EQ(maps[i]->GetYaxis()->GetXmax(), maps[i]->GetNbinsY());
      EXPECT_EQ(maps[i]->GetContour(), 0);
      // The loop uses each map's own size because one case has a map of 4 x 3 bins. GridPixel also
      // answers for column 4, and that map was filled from the same function, so the values match
      // there too.
      for (Int_t iy = 1; iy <= maps[i]->GetNbinsY(); ++iy)
         for (Int_t ix = 1; ix <= maps[i]->GetNbinsX(); ++ix)
            EXPECT_EQ(maps[i]->GetBinContent(ix, iy), GridPixel(ix, iy)[i]);
   }
}

class MissingMapTest : public NormalizeTest, public testing::WithParamInterface<MissingMapCase> {};

TEST_P(MissingMapTest, ReportsTheMapAndChangesNothing)
{
   auto t = MakeInspector(GridPath());
   TH1D *shown = InspectorProbe::fShow;
   const Int_t missing = GetParam().fMap;
   delete fMaps[missing];
   // The null slot makes Normalize look the map up by name. Deleting it also took it out of gROOT,
   // so the lookup finds nothing, and TearDown does not delete it twice.
   fMaps[missing] = nullptr;
   Int_t result = -1;
   const Streams s = Capture([&] {
      result = t->Normalize(fMaps[0], fMaps[1], fMaps[2], fMaps[3], fMaps[4], fMaps[5], fMaps[6], fMaps[7]);
   });
   EXPECT_EQ(result, 1);
   // The opening words are printed before the maps are checked, and "done" must not follow a
   // refusal.
   EXPECT_EQ(s.fOut, "Normalizing...");
   EXPECT_EQ(s.fErr, GetParam().fMessage);
   EXPECT_EQ(InspectorProbe::fShow, shown);
   ExpectUntouched(fMaps);
}

INSTANTIATE_TEST_SUITE_P(Maps, MissingMapTest, testing::ValuesIn(kMissingMaps),
                         [](const testing::TestParamInfo<MissingMapCase> &info) {
                            return std::string(MapName(info.param.fMap));
                         });

struct RefusalCase {
   const char *fName;
   // Has to leave a new inspector in t, since the test calls Normalize on it straight away. It may
   // also change the maps or the scan log beforehand.
   void (*fPrepare)(Maps &maps, std::unique_ptr<InspectorProbe> &t);
   const char *fOut;
   const char *fErr; // "{log}" stands for the scan log's path
};

void WrongKindUnderName(Maps &maps, std::unique_ptr<InspectorProbe> &t)
{
   delete maps[kMu];
   maps[kMu] = nullptr;
   // A new histogram registers in the current directory, so gROOT must be current for "hmu" to be
   // found there. No pointer is kept; the test removes the object at its end.
   gROOT->cd();
   new TH1D("hmu", "not a map", 3, 0, 3);
   t = MakeInspector(GridPath());
}

void OtherGrid(Maps &maps, std::unique_ptr<InspectorProbe> &t)
{
   delete maps[kRms];
   // One column more than the others, 4 x 3 against 3 x 3. The old map is deleted first because
   // both are named "hrms".
   maps[kRms] = new TH2D("hrms", "hrms", kNx + 1, 0, kNx + 1, kNy, 0, kNy);
   for (Int_t iy = 1; iy <= kNy; ++iy)
      for (Int_t ix = 1; ix <= kNx + 1; ++ix)
         maps[kRms]->SetBinContent(ix, iy, GridPixel(ix, iy)[kRms]);
   t = MakeInspector(GridPath());
}

void FewerEntries(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   t = MakeInspector(ShortPath());
}

void NoTree(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   t = MakeInspector(MissingPath());
}

void NoCurveBranch(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   t = MakeInspector(OtherBranchPath());
}

void CurveBranchOfAnotherKind(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   t = MakeInspector(ImageBranchPath());
}

void NoScanLog(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   RemoveFile(LogPath());
   t = MakeInspector(GridPath());
}

void ZeroAngleScale(Maps &, std::unique_ptr<InspectorProbe> &t)
{
   // Start and end are both 1, so the 50 steps have size 0 and the scale is 0. Used as a factor,
   // it would turn every angle into 0, hence the refusal.
   WriteText(LogPath(), "#S 7 ascan th 1 1 50 1\n");
   t = MakeInspector(GridPath());
}

const RefusalCase kRefusals[] = {
   {"ObjectOfWrongKind", WrongKindUnderName, "Normalizing...", "tovalin::Normalize error - hmu is a TH1D, not a TH2D\n"},
   {"MapOnAnotherGrid", OtherGrid, "Normalizing...", "tovalin::Normalize error - hrms has 4 x 3 bins, hbase has 3 x 3\n"},
   {"FewerEntriesThanPixels", FewerEntries, "Normalizing...",
    "tovalin::Normalize error - rctree has 8 entries for 9 pixels\n"},
   {"NoOpenTree", NoTree, "Normalizing...",
    "tovalin::Normalize error - no rctree open to read the pixel curves from\n"},
   {"NoCurveBranch", NoCurveBranch, "Normalizing...",
    "tovalin::Normalize error - rctree has no rchist branch of TH1D to read the pixel curves from\n"},
   {"CurveBranchOfAnotherKind", CurveBranchOfAnotherKind, "Normalizing...",
    "tovalin::Normalize error - rctree has no rchist branch of TH1D to read the pixel curves from\n"},
   {"NoScanLog", NoScanLog, "Normalizing...",
    "steptomicrorad error - cannot open file {log}\ntovalin::Normalize error - no angle scale for scan 7 from {log}\n"},
   {"ZeroAngleScale", ZeroAngleScale, "Normalizing...looked for but did not find line with pattern /#S 7/\n",
    "tovalin::Normalize error - no angle scale for scan 7 from {log}\n"},
};

/// Replaces every "{log}" in text by the scan log's path.
std::string WithLogPath(std::string text)
{
   const std::string key = "{log}";
   // Searches from the start again after each replacement, so the path itself must not contain the
   // key or the loop would not end. The text is a copy; the table entry keeps its placeholder.
   for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
      text.replace(at, key.size(), LogPath());
   return text;
}

class RefusalTest : public NormalizeTest, public testing::WithParamInterface<RefusalCase> {};

// fOut and fErr hold the output of Normalize alone, as MakeInspector captures its own. In the
// cleanup at the end the cast gives null when "hmu" is still the TH2D, so delete does nothing and
// TearDown remains its owner; only a TH1D made by the case is removed.
TEST_P(RefusalTest, RefusesBeforeChangingAnything)
{
   std::unique_ptr<InspectorProbe> t;
   GetParam().fPrepare(fMaps, t);
   TH1D *shown = InspectorProbe::fShow;
   Streams s;
   EXPECT_EQ(NormalizeByName(*t, s), 1);
   EXPECT_EQ(s.fOut, GetParam().fOut);
   EXPECT_EQ(s.fErr, WithLogPath(GetParam().fErr));
   EXPECT_EQ(InspectorProbe::fShow, shown);
   ExpectUntouched(fMaps);
   // The object of the wrong kind, when the case made one.
   delete dynamic_cast<TH1D *>(gROOT->GetList()->FindObject("hmu"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase> &info) { return info.param.fName; });

// The validity cut on a one-pixel scan whose curve has 10 bins (last step 9).
struct CutCase {
   const char *fName;
   PixelValues fValues;
   bool fCleared;
};

// The limits themselves pass: centroid 0 and 9, maximum 1, and amplitude times width 2 * 0.5 = 1,
// while 2 * 0.4999 = 0.9998 clears. A baseline is refused for being zero, of either sign, or NaN,
// not for being negative. An infinite amplitude clears although its product is above 1.
const CutCase kCuts[] = {
   {"CentroidAtFirstStepPasses", {2, 3, 0, 0.5, 4, 1, 10, 5}, false},
   {"CentroidAtLastStepPasses", {2, 3, 9, 0.5, 4, 1, 10, 5}, false},
   {"CentroidBeforeScanClears", {2, 3, -1e-9, 0.5, 4, 1, 10, 5}, true},
   {"CentroidBeyondScanClears", {2, 3, 9 + 1e-9, 0.5, 4, 1, 10, 5}, true},
   {"AmplitudeTimesWidthOnePasses", {2, 2, 4, 0.5, 4, 1, 10, 5}, false},
   {"AmplitudeTimesWidthBelowOneClears", {2, 2, 4, 0.4999, 4, 1, 10, 5}, true},
   {"MaximumOnePasses", {2, 3, 4, 0.5, 4, 1, 1.0, 5}, false},
   {"MaximumBelowOneClears", {2, 3, 4, 0.5, 4, 1, 0.999, 5}, true},
   {"ZeroBaselineClears", {0.0, 3, 4, 0.5, 4, 1, 10, 5}, true},
   {"NegativeZeroBaselineClears", {-0.0, 3, 4, 0.5, 4, 1, 10, 5}, true},
   {"NegativeBaselinePasses", {-2, 3, 4, 0.5, 4, 1, 10, 5}, false},
   {"NaNBaselineClears", {kNaN, 3, 4, 0.5, 4, 1, 10, 5}, true},
   {"NaNAmplitudeClears", {2, kNaN, 4, 0.5, 4, 1, 10, 5}, true},
   {"NaNCentroidClears", {2, 3, kNaN, 0.5, 4, 1, 10, 5}, true},
   {"NaNWidthClears", {2, 3, 4, kNaN, 4, 1, 10, 5}, true},
   {"NaNMaximumClears", {2, 3, 4, 0.5, 4, 1, kNaN, 5}, true},
   {"InfiniteAmplitudeClears", {2, kInf, 4, 0.5, 4, 1, 10, 5}, true},
};

class CutTest : public testing::Test, public testing::WithParamInterface<CutCase> {
protected:
   static std::string Path() { return DataPath("maps_single.root"); }
   static void SetUpTestSuite() { WriteCurveFile(Path(), 1, FlatCurve); }
   void TearDown() override { gROOT->cd(); }
};

TEST_P(CutTest, ClearsOnlyUnusableFits)
{
   // This fixture has no SetUp, and the log may be left over from another suite in a different
   // state or be absent, so each case writes it.
   WriteText(LogPath(), kScanLog);
   const PixelValues v = GetParam().fValues;
   Maps maps = MakeMaps(1, 1, [&](Int_t, Int_t) { return v; });
   auto t = MakeInspector(Path());
   Int_t result = -1;
   Capture([&] { result = t->Normalize(); });
   EXPECT_EQ(result, 0);
   const Double_t scale = AngleScale();
   // A single row is measured from bin 0: its shift is the slope times one bin height.
   const Double_t dmu = kSlope * kMillimetresPerPixel;
   auto value = [&](Int_t m) { return maps[m]->GetBinContent(1, 1); };
   if (GetParam().fCleared) {
      for (Int_t m : {kBase, kAmp, kMu, kSigma})
         EXPECT_EQ(value(m), 0) << MapName(m);
   } else {
      EXPECT_EQ(value(kBase), v[kBase]);
      EXPECT_EQ(value(kAmp), v[kAmp]);
      EXPECT_NEAR(value(kMu), v[kMu] * scale + dmu, kValueTolerance);
      EXPECT_NEAR(value(kSigma), v[kSigma] * scale, kValueTolerance);
   }
   // Checked in both branches: these maps hold their converted values whether or not the fit was
   // cleared.
   EXPECT_NEAR(value(kMean), v[kMean] * scale, kValueTolerance);
   EXPECT_NEAR(value(kRms), v[kRms] * scale, kValueTolerance);
   EXPECT_NEAR(value(kPeak), v[kPeak] * scale, kValueTolerance);
   // NaN never compares equal to itself, so EXPECT_EQ would fail on a maximum that was rightly
   // kept as NaN.
   if (std::isnan(v[kMax]))
      EXPECT_TRUE(std::isnan(value(kMax)));
   else
      EXPECT_EQ(value(kMax), v[kMax]);
   DeleteMaps(maps);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, CutTest, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<CutCase> &info) { return info.param.fName; });

// The reference row is nbiny / 2 in integer division: row 2 for 4 and 5 rows,
// row 1 for 2 and 3 rows, the underflow bin 0 for a single row.
class ReferenceRowTest : public testing::Test, public testing::WithParamInterface<Int_t> {
protected:
   void TearDown() override { gROOT->cd(); }
};

TEST_P(ReferenceRowTest, RowShiftsMeasuredFromRowHalfTheRowCount)
{
   const Int_t nbiny = GetParam();
   // Each row count gets its own file, because the number of entries has to fit the grid: two
   // columns, so 2 * nbiny curves.
   const std::string path = DataPath(std::string(TString::Format("maps_rows%d.root", nbiny).Data()));
   WriteCurveFile(path, 2 * nbiny, FlatCurve);
   WriteText(LogPath(), kScanLog);
   Maps maps = MakeMaps(2, nbiny, [](Int_t, Int_t) { return PixelValues{2, 3, 4, 0.5, 4, 1, 10, 5}; });
   auto t = MakeInspector(path);
   Int_t result = -1;
   Capture([&] { result = t->Normalize(); });
   ASSERT_EQ(result, 0);
   for (Int_t iy = 1; iy <= nbiny; ++iy) {
      // nbiny / 2 is integer division. For 5 rows the reference is row 2, so row 5 is 3 rows away
      // and shifts by -0.5 * 3 * 0.0035 = -0.00525 microradians.
      const Double_t expected = 4 * AngleScale() + kSlope * (iy - nbiny / 2) * kMillimetresPerPixel;
      EXPECT_NEAR(maps[kMu]->GetBinContent(1, iy), expected, kValueTolerance) << "row " << iy;
      // In the reference row the shift is exactly 0, so the value is compared without a tolerance,
      // in the other column. With a single row the reference is 0 and this branch is not entered.
      if (iy == nbiny / 2) {
         EXPECT_EQ(maps[kMu]->GetBinContent(2, iy), 4 * AngleScale());
      }
   }
   DeleteMaps(maps);
}

// Even and odd counts show the rounding of the half, and 1 covers a reference below the first row.
// Three rows are covered by the grid tests.
INSTANTIATE_TEST_SUITE_P(Rows, ReferenceRowTest, testing::Values(1, 2, 4, 5));

} // namespace
