// Dispersion removal: which slope is used, which values move and by how much
// per row, and that nothing but the given map's contents changes.
#include "MapsTestKit.h"

#include <cmath>
#include <limits>

using namespace MapsTestKit;

namespace {

// Runs RemoveDispersion on small in-memory maps filled with known values, so each expected result
// can be worked out by hand. The fixture builds an inspector with its output captured, and two
// parameterized suites reuse it to send tables of slopes and bin values through the same call. In
// the five-row maps a positive bin moves by slope * (row - 2). Further tests cover repeated calls,
// a one-row map, side effects and a null map.
const Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();
const Double_t kTolerance = 1e-12;

class RemoveDispersionTest : public testing::Test {
protected:
   void SetUp() override
   {
      Capture([&] { fInspector.reset(new InspectorProbe(kPrefix, kSeq, DataPath("none.root").c_str(), "")); });
   }

   void TearDown() override { gROOT->cd(); }

   /// A 3 x nbiny map on pixel axes holding value everywhere.
   static std::unique_ptr<TH2D> MakeMap(Int_t nbiny, Double_t value, const char *name = "hmu_test")
   {
      // Rows are one unit high, so the shift between neighbouring rows equals the slope. Maps
      // alive together need different names, as they attach to the same directory.
      std::unique_ptr<TH2D> map(new TH2D(name, "centroids", 3, 0, 3, nbiny, 0, nbiny));
      for (Int_t iy = 1; iy <= nbiny; ++iy)
         for (Int_t ix = 1; ix <= 3; ++ix)
            map->SetBinContent(ix, iy, value);
      return map;
   }

   std::unique_ptr<InspectorProbe> fInspector;
};

struct SlopeCase {
   const char *fName;
   Double_t fGiven;
   Double_t fUsed;
};

// NaN fails every ordered comparison, so a plain slope <= 0 test would let it through.
const SlopeCase kSlopes[] = {
   {"ZeroGivesDefault", 0, -0.5},
   {"NegativeGivesDefault", -2, -0.5},
   {"NaNGivesDefault", kNaN, -0.5},
   {"PositiveIsUsed", 2, 2},
};

class SlopeTest : public RemoveDispersionTest, public testing::WithParamInterface<SlopeCase> {};

// Five rows on pixel axes: centres 0.5 .. 4.5, reference row 2 (centre 1.5).
TEST_P(SlopeTest, ShiftsEachRowFromReferenceRow)
{
   auto map = MakeMap(5, 10);
   // Cleared first, so the check after the call proves that the call itself sets this class-wide
   // value, even when a positive slope is used instead.
   InspectorProbe::fDispersionSlope = 0;
   EXPECT_EQ(fInspector->RemoveDispersion(map.get(), GetParam().fGiven), 0);
   EXPECT_EQ(InspectorProbe::fDispersionSlope, -0.5);
   // With slope -0.5, row 1 ends at 10.5 and row 5 at 8.5; with slope 2 they end at 8 and 16.
   for (Int_t iy = 1; iy <= 5; ++iy)
      for (Int_t ix = 1; ix <= 3; ++ix)
         EXPECT_NEAR(map->GetBinContent(ix, iy), 10 + GetParam().fUsed * (iy - 2), kTolerance)
            << ix << "," << iy;
   EXPECT_EQ(map->GetBinContent(1, 2), 10);
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest, testing::ValuesIn(kSlopes),
                         [](const testing::TestParamInfo<SlopeCase> &info) { return info.param.fName; });

struct ValueCase {
   const char *fName;
   Double_t fValue;
   bool fMoves;
};

const ValueCase kValues[] = {
   {"PositiveMoves", 0.25, true},
   {"ZeroStays", 0, false},
   {"NegativeStays", -3, false},
   {"NaNStays", kNaN, false},
};

class ValueTest : public RemoveDispersionTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, OnlyPositiveValuesMove)
{
   auto map = MakeMap(5, GetParam().fValue);
   fInspector->RemoveDispersion(map.get(), 0);
   const Double_t v = GetParam().fValue;
   const Double_t after = map->GetBinContent(2, 4); // row 4: shift -0.5 * 2
   // 0.25 ends at -0.75, so a moved value may turn negative. NaN needs its own branch because it
   // never compares equal to itself.
   if (GetParam().fMoves)
      EXPECT_NEAR(after, v - 1.0, kTolerance);
   else if (std::isnan(v))
      EXPECT_TRUE(std::isnan(after));
   else
      EXPECT_EQ(after, v);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueTest, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<ValueCase> &info) { return info.param.fName; });

// Each call goes by the bin's present value: row 3 runs 1.25, 0.75, 0.25, while row 5 reaches
// -0.25 in the first call and then stays.
TEST_F(RemoveDispersionTest, AddsTheShiftAgainOnEveryCallUntilAValueDropsToZero)
{
   auto map = MakeMap(5, 1.25);
   fInspector->RemoveDispersion(map.get(), 0);
   EXPECT_NEAR(map->GetBinContent(1, 5), -0.25, kTolerance); // 1.25 - 1.5
   EXPECT_NEAR(map->GetBinContent(1, 3), 0.75, kTolerance);
   fInspector->RemoveDispersion(map.get(), 0);
   EXPECT_NEAR(map->GetBinContent(1, 5), -0.25, kTolerance);
   EXPECT_NEAR(map->GetBinContent(1, 3), 0.25, kTolerance);
}

// The only row drops by 0.5 * 0.0035 = 0.00175, as if measured from one bin below its centre; a
// reference at row 2 would raise it.
TEST_F(RemoveDispersionTest, SingleRowMovesByOneBinHeight)
{
   std::unique_ptr<TH2D> map(new TH2D("hmu_one", "", 2, 0, 2, 1, 0, 0.0035));
   map->SetBinContent(1, 1, 1);
   fInspector->RemoveDispersion(map.get(), 0);
   EXPECT_NEAR(map->GetBinContent(1, 1), 1 - 0.5 * 0.0035, kTolerance);
}

TEST_F(RemoveDispersionTest, TouchesNothingButTheMapContents)
{
   auto map = MakeMap(4, 10);
   map->SetContour(100);
   auto other = MakeMap(4, 10, "other");
   fInspector->RemoveDispersion(map.get(), 0);
   EXPECT_EQ(map->GetContour(), 100);
   EXPECT_EQ(map->GetXaxis()->GetXmax(), 3);
   EXPECT_EQ(map->GetYaxis()->GetXmax(), 4);
   EXPECT_EQ(map->GetNbinsX(), 3);
   for (Int_t iy = 1; iy <= 4; ++iy)
      EXPECT_EQ(other->GetBinContent(1, iy), 10);
}

TEST_F(RemoveDispersionTest, NullMapIsReported)
{
   // Starts at a value that is neither success (0) nor the expected failure (1).
   Int_t result = -1;
   const Streams s = Capture([&] { result = fInspector->RemoveDispersion(nullptr, 1); });
   EXPECT_EQ(result, 1);
   EXPECT_EQ(s.fErr, "tovalin::RemoveDispersion error - no map given (null hmu)\n");
   EXPECT_EQ(s.fOut, "");
}

} // namespace
