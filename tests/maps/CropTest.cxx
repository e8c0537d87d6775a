// Cropping: whole-map windows, automatic bounds from non-zero pixels, what
// the new map carries over, and bad bounds refused with the source intact.
#include "MapsTestKit.h"

#include <limits>

using namespace MapsTestKit;

namespace {

const Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();

struct Bounds {
   int fXmin, fXmax, fYmin, fYmax;
};

bool operator==(const Bounds &a, const Bounds &b)
{
   return a.fXmin == b.fXmin && a.fXmax == b.fXmax && a.fYmin == b.fYmin && a.fYmax == b.fYmax;
}

std::ostream &operator<<(std::ostream &os, const Bounds &b)
{
   return os << "(" << b.fXmin << ", " << b.fXmax << ", " << b.fYmin << ", " << b.fYmax << ")";
}

class CropTest : public testing::Test {
protected:
   // Opening a file can leave it as ROOT's current directory, so gROOT is made current again
   // afterwards. The maps built later then register in gROOT, where the tests look up "hmu".
   void SetUp() override
   {
      Capture([&] { fInspector.reset(new InspectorProbe(kPrefix, kSeq, DataPath("none.root").c_str(), "")); });
      gROOT->cd();
   }

   // Deletes whichever map fMap holds last, the source after a refusal or the new map after a
   // crop. A null fMap is fine for delete, which the test without a map relies on. Deleting also
   // takes "hmu" out of gROOT before the next test makes its own.
   void TearDown() override
   {
      delete fMap;
      gROOT->cd();
   }

   /// A 5 x 4 map over [0, 10] x [0, 2] named "hmu", titled, with axis titles
   /// and the angle marker; pixel (ix, iy) holds content(ix, iy).
   void MakeMap(Double_t (*content)(Int_t, Int_t))
   {
      // Bins are 2 wide in x and 0.5 high in y, so column 2 begins at x = 2 and row 2 at y = 0.5.
      // The edge checks of the window test follow from these sizes.
      fMap = new TH2D("hmu", "centroid map", 5, 0, 10, 4, 0, 2);
      fMap->GetXaxis()->SetTitle("u (mm)");
      fMap->GetYaxis()->SetTitle("v (mm)");
      fMap->SetContour(100);
      for (Int_t ix = 1; ix <= 5; ++ix)
         for (Int_t iy = 1; iy <= 4; ++iy)
            fMap->SetBinContent(ix, iy, content(ix, iy));
   }

   /// Crops fMap with bounds b (updated in place); fMap then holds the result.
   TH2D *Crop(Bounds &b, Streams *streams = nullptr)
   {
      // Crop gets the address of each bound, so what it finds or leaves alone shows up in the
      // caller's b after the call.
      TH2D *result = nullptr;
      const Streams s =
         Capture([&] { result = fInspector->Crop(fMap, &b.fXmin, &b.fXmax, &b.fYmin, &b.fYmax); });
      if (streams)
         *streams = s;
      // Assigned even when the result is the source or null, so that TearDown deletes the map that
      // Crop handed back. A test that still needs the old pointer must save it before calling.
      fMap = result;
      return result;
   }

   std::unique_ptr<InspectorProbe> fInspector;
   TH2D *fMap = nullptr;
};

// Rows stop at 4, so no two pixels share a value: pixel (3, 2) holds 32 and pixel (2, 3) holds 23.
// A swapped or shifted index therefore changes what the tests read.
Double_t Coded(Int_t ix, Int_t iy) { return 10 * ix + iy; }

// Non-zero only inside columns 2..4 and rows 2..3, with a NaN and a negative.
Double_t Island(Int_t ix, Int_t iy)
{
   // The only non-zero pixel of column 2. The automatic lower x bound is 2 only if NaN counts as
   // non-zero.
   if (ix == 2 && iy == 3)
      return kNaN;
   // The only non-zero pixel of column 4 and of row 2, so it alone sets the upper x bound to 4 and
   // the lower y bound to 2. A search for positive values would miss it.
   if (ix == 4 && iy == 2)
      return -1;
   if (ix == 3 && iy == 3)
      return 5;
   return 0;
}

Double_t Zero(Int_t, Int_t) { return 0; }

// Explicit bounds equal to the full range make no copy: the same pointer comes back, with its
// marker of 100 still set.
TEST_F(CropTest, WholeMapBoundsReturnTheSourceUntouched)
{
   MakeMap(Coded);
   TH2D *source = fMap;
   Bounds b = {1, 5, 1, 4};
   EXPECT_EQ(Crop(b), source);
   EXPECT_EQ(b, (Bounds{1, 5, 1, 4}));
   EXPECT_STREQ(source->GetName(), "hmu");
   EXPECT_EQ(source->GetContour(), 100);
   EXPECT_EQ(source->GetBinContent(3, 2), 32);
}

TEST_F(CropTest, WindowCopiesContentsEdgesNameAndTitles)
{
   MakeMap(Coded);
   Bounds b = {2, 4, 2, 3};
   // Columns 2..4 and rows 2..3 give 3 x 2 bins. The edges come from the source bins, x from 2 to
   // 8 and y from 0.5 to 1.5, so a pixel keeps its position on the axes.
   TH2D *crop = Crop(b);
   ASSERT_NE(crop, nullptr);
   EXPECT_EQ(b, (Bounds{2, 4, 2, 3}));
   EXPECT_STREQ(crop->GetName(), "hmu");
   EXPECT_STREQ(crop->GetTitle(), "centroid map");
   EXPECT_STREQ(crop->GetXaxis()->GetTitle(), "u (mm)");
   EXPECT_STREQ(crop->GetYaxis()->GetTitle(), "v (mm)");
   EXPECT_FLOAT_EQ(crop->GetYaxis()->GetTitleOffset(), 1.4f);
   // The angle marker is not carried over: the source has 100 contour levels and the new map has
   // none.
   EXPECT_EQ(crop->GetContour(), 0);
   ASSERT_EQ(crop->GetNbinsX(), 3);
   ASSERT_EQ(crop->GetNbinsY(), 2);
   EXPECT_DOUBLE_EQ(crop->GetXaxis()->GetXmin(), 2);
   EXPECT_DOUBLE_EQ(crop->GetXaxis()->GetXmax(), 8);
   EXPECT_DOUBLE_EQ(crop->GetYaxis()->GetXmin(), 0.5);
   EXPECT_DOUBLE_EQ(crop->GetYaxis()->GetXmax(), 1.5);
   for (Int_t ix = 1; ix <= 3; ++ix)
      for (Int_t iy = 1; iy <= 2; ++iy)
         EXPECT_EQ(crop->GetBinContent(ix, iy), Coded(ix + 1, iy + 1)) << ix << "," << iy;
   // The new map must be the one found as "hmu", since later lookups go by name, and nothing may
   // stay registered as "temp_dummy".
   EXPECT_EQ(gROOT->FindObject("hmu"), crop);
   EXPECT_EQ(gROOT->FindObject("temp_dummy"), nullptr);
}

TEST_F(CropTest, AutomaticBoxReachingAllBordersStillMakesANewMap)
{
   MakeMap(Coded);
   TH2D *source = fMap;
   Bounds b = {0, 0, 0, 0};
   TH2D *crop = Crop(b);
   EXPECT_NE(crop, source);
   EXPECT_EQ(b, (Bounds{1, 5, 1, 4}));
   EXPECT_EQ(crop->GetNbinsX(), 5);
   EXPECT_EQ(crop->GetBinContent(5, 4), 54);
   EXPECT_EQ(gROOT->FindObject("hmu"), crop);
}

struct AutoCase {
   // Becomes the suffix of the test name, so it must be unique in the table and hold only letters,
   // digits or underscores.
   const char *fName;
   Bounds fGiven;
   Bounds fUsed;
};

// The island's box is columns 2..4, rows 2..3; the NaN at (2, 3) and the
// -1 at (4, 2) are what widen it beyond the single 5 at (3, 3).
const AutoCase kAutoCases[] = {
   {"AllFound", {0, 0, 0, 0}, {2, 4, 2, 3}},
   {"OnlyXminFound", {0, 5, 1, 4}, {2, 5, 1, 4}},
   {"OnlyXmaxFound", {1, 0, 1, 4}, {1, 4, 1, 4}},
   {"OnlyYminFound", {1, 5, 0, 4}, {1, 5, 2, 4}},
   {"OnlyYmaxFound", {1, 5, 1, 0}, {1, 5, 1, 3}},
};

class AutoBoundsTest : public CropTest, public testing::WithParamInterface<AutoCase> {};

TEST_P(AutoBoundsTest, FindsOnlyTheBoundsPassedAsZero)
{
   MakeMap(Island);
   Bounds b = GetParam().fGiven;
   TH2D *crop = Crop(b);
   EXPECT_EQ(b, GetParam().fUsed);
   ASSERT_NE(crop, nullptr);
   // Bounds include both ends, hence the + 1: columns 2..4 are 3 bins.
   EXPECT_EQ(crop->GetNbinsX(), b.fXmax - b.fXmin + 1);
   EXPECT_EQ(crop->GetNbinsY(), b.fYmax - b.fYmin + 1);
   // Source pixel (3, 3) lies inside the box of every case. Its new index is the old one minus the
   // lower bound plus 1, so for the box 2..4, 2..3 it is bin (2, 2).
   EXPECT_EQ(crop->GetBinContent(3 - b.fXmin + 1, 3 - b.fYmin + 1), 5);
}

INSTANTIATE_TEST_SUITE_P(Bounds, AutoBoundsTest, testing::ValuesIn(kAutoCases),
                         [](const testing::TestParamInfo<AutoCase> &info) { return info.param.fName; });

TEST_F(CropTest, OneByOneWindowHoldsThatPixel)
{
   MakeMap(Coded);
   Bounds b = {4, 4, 3, 3};
   TH2D *crop = Crop(b);
   ASSERT_EQ(crop->GetNbinsX(), 1);
   ASSERT_EQ(crop->GetNbinsY(), 1);
   EXPECT_EQ(crop->GetBinContent(1, 1), 43);
}

struct BadCase {
   const char *fName;
   Double_t (*fContent)(Int_t, Int_t);
   Bounds fGiven;
   const char *fMessage;
};

// In FoundBoundReversesGivenOne the search finds 2 for the lower x bound while the caller gave 1
// as the upper, so the order has to be checked after the search as well. The messages are compared
// in full, line end included.
const BadCase kBadCases[] = {
   {"NoNonZeroPixelForAutomaticBox", Zero, {0, 5, 1, 4},
    "tovalin::Crop error - hmu has no non-zero pixel to find a bound from\n"},
   {"ReversedX", Coded, {4, 2, 1, 4}, "tovalin::Crop error - reversed x bounds 4 > 2\n"},
   {"ReversedY", Coded, {1, 5, 3, 2}, "tovalin::Crop error - reversed y bounds 3 > 2\n"},
   {"FoundBoundReversesGivenOne", Island, {0, 1, 1, 4}, "tovalin::Crop error - reversed x bounds 2 > 1\n"},
   {"XBeyondLastBin", Coded, {2, 6, 1, 4}, "tovalin::Crop error - x bounds 2..6 outside bins 1..5\n"},
   {"NegativeY", Coded, {1, 5, -1, 3}, "tovalin::Crop error - y bounds -1..3 outside bins 1..4\n"},
};

class BadBoundsTest : public CropTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadBoundsTest, ReturnsTheSourceUntouchedWithBoundsAsPassed)
{
   MakeMap(GetParam().fContent);
   TH2D *source = fMap;
   Bounds b = GetParam().fGiven;
   Streams s;
   EXPECT_EQ(Crop(b, &s), source);
   EXPECT_EQ(s.fErr, GetParam().fMessage);
   EXPECT_EQ(s.fOut, "");
   // A bound found before the refusal must not leak out: {0, 1, 1, 4} comes back with its 0, not
   // with the 2 named in the message.
   EXPECT_EQ(b, GetParam().fGiven);
   EXPECT_STREQ(source->GetName(), "hmu");
   EXPECT_EQ(source->GetNbinsX(), 5);
   EXPECT_EQ(source->GetContour(), 100);
   EXPECT_EQ(gROOT->FindObject("hmu"), source);
}

INSTANTIATE_TEST_SUITE_P(Bounds, BadBoundsTest, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase> &info) { return info.param.fName; });

// MakeMap is not called, so fMap is still null when Crop receives it. The zero bounds must stay
// zero, as there is no map to search.
TEST_F(CropTest, NullMapIsReported)
{
   Bounds b = {0, 0, 0, 0};
   Streams s;
   EXPECT_EQ(Crop(b, &s), nullptr);
   EXPECT_EQ(s.fErr, "tovalin::Crop error - no map given (null rcimage)\n");
   EXPECT_EQ(b, (Bounds{0, 0, 0, 0}));
}

} // namespace
