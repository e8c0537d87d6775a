// SliceX and SliceY: the slice histogram, the single-curve canvas, the
// replaced shown histogram and refused input.
#include "DisplayTestKit.h"

#include "TAxis.h"
#include "TStyle.h"

namespace {

// Raises a flag when deleted, so a test can see the shown histogram go.
class WatchedHist : public TH1D {
   // Not owned; the flag must outlive the histogram, whose destructor writes to it.
   bool *fDeleted;

public:
   WatchedHist(bool *deleted) : TH1D("watched", "watched", 3, 0., 3.), fDeleted(deleted) {}
   // TH1D has a virtual destructor, so this also runs when the histogram is deleted through a TH1D
   // pointer such as fShow.
   ~WatchedHist() { *fDeleted = true; }
};

// Length of one slice bin. The slice axis is built from the bin count and not from the map's own
// axis: 3 rows give 3 * 0.0035 = 0.0105 although the map's y axis runs to 30.
const Double_t kMmPerPixel = 0.0035;

// fIndex counts from 0 and histogram bins from 1. Column 3 is therefore ix = 4 and reads 41, 42,
// 43 (first 41, step 1); row 2 is iy = 3 and reads 13, 23, 33, 43 (first 13, step 10).
struct SliceCase {
   const char *fName;
   bool fColumn;  // SliceX, else SliceY
   Int_t fIndex;
   const char *fHistName;
   Int_t fNbins;
   Double_t fLength;
   const char *fTitle;
   Double_t fFirst, fStep; // content of bin k: fFirst + (k - 1) * fStep
};

// The map has 4 columns and 3 rows, bin (ix, iy) holding 10 * ix + iy.
const SliceCase kSliceCases[] = {
   {"first_column", true, 0, "xslice", 3, 3 * kMmPerPixel, "slice of hmu, S1 scan 12 through column 0", 11, 1},
   {"last_column", true, 3, "xslice", 3, 3 * kMmPerPixel, "slice of hmu, S1 scan 12 through column 3", 41, 1},
   {"first_row", false, 0, "yslice", 4, 4 * kMmPerPixel, "slice of hmu, S1 scan 12 through row 0", 11, 10},
   {"last_row", false, 2, "yslice", 4, 4 * kMmPerPixel, "slice of hmu, S1 scan 12 through row 2", 13, 10},
};

class Slice : public DisplayTest, public testing::WithParamInterface<SliceCase> {};

Int_t RunSlice(bool column, TH2D *map, Int_t index)
{
   return column ? DisplayInspector().SliceX(map, index) : DisplayInspector().SliceY(map, index);
}

TEST_P(Slice, HoldsTheSelectedColumnOrRow)
{
   const SliceCase &c = GetParam();
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   ASSERT_EQ(0, RunSlice(c.fColumn, map.get(), c.fIndex));
   TH1D *slice = InspectorProbe::fShow;
   ASSERT_NE(nullptr, slice);
   EXPECT_STREQ(c.fHistName, slice->GetName());
   // The slice title embeds the map title with its scan suffix, so the map has to be drawn before
   // the slice is named.
   EXPECT_STREQ(c.fTitle, slice->GetTitle());
   ASSERT_EQ(c.fNbins, slice->GetNbinsX());
   EXPECT_DOUBLE_EQ(0., slice->GetXaxis()->GetXmin());
   // A tolerance is used because the product of bin count and bin length may round differently in
   // the last digit.
   EXPECT_NEAR(c.fLength, slice->GetXaxis()->GetXmax(), 1e-15);
   for (Int_t k = 1; k <= c.fNbins; ++k)
      EXPECT_DOUBLE_EQ(c.fFirst + (k - 1) * c.fStep, slice->GetBinContent(k)) << "bin " << k;
   // Underflow and overflow stay empty: only the map's real bins are copied.
   EXPECT_DOUBLE_EQ(0., slice->GetBinContent(0));
   EXPECT_DOUBLE_EQ(0., slice->GetBinContent(c.fNbins + 1));
   // The axis titles that drawing gives the map, such as u (mm), do not carry over to the slice.
   EXPECT_STREQ("", slice->GetXaxis()->GetTitle());
   EXPECT_STREQ("", slice->GetYaxis()->GetTitle());
   EXPECT_STREQ("hmu, S1 scan 12", map->GetTitle());
   TCanvas *c1 = InspectorProbe::fCanvas1;
   ASSERT_EQ(c1, gROOT->GetListOfCanvases()->FindObject("c1"));
   EXPECT_NE(nullptr, c1->GetListOfPrimitives()->FindObject(slice));
   // A slice call shows two things, the slice on c1 and the whole map on c2.
   EXPECT_NE(nullptr, InspectorProbe::fCanvas2->GetListOfPrimitives()->FindObject(map.get()));
}

INSTANTIATE_TEST_SUITE_P(Slices, Slice, testing::ValuesIn(kSliceCases),
                         [](const testing::TestParamInfo<SliceCase> &info) { return info.param.fName; });

struct RangeCase {
   const char *fName;
   bool fColumn;
   Int_t fIndex;
   const char *fMessage;
};

// The upper number in the message is the column or row count, which is itself refused: with 4
// columns the accepted indices are 0 to 3.
const RangeCase kRangeCases[] = {
   {"column_minus_one", true, -1, "tovalin::SliceX error - argument ix must be between 0 and 4\n"},
   {"column_count", true, 4, "tovalin::SliceX error - argument ix must be between 0 and 4\n"},
   {"row_minus_one", false, -1, "tovalin::SliceY error - argument iy must be between 0 and 3\n"},
   {"row_count", false, 3, "tovalin::SliceY error - argument iy must be between 0 and 3\n"},
};

class SliceRange : public DisplayTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(SliceRange, OutOfRangeIndexDrawsTheMapOnly)
{
   const RangeCase &c = GetParam();
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   // fShow is class-wide and outlives each test, so it may hold an earlier test's slice; the check
   // is that it does not change, not that it is null.
   TH1D *shown = InspectorProbe::fShow;
   Int_t result = 0;
   const std::string err = ScanFixture::Capture([&] { result = RunSlice(c.fColumn, map.get(), c.fIndex); }).fErr;
   EXPECT_EQ(1, result);
   EXPECT_EQ(c.fMessage, err);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   // The map is drawn and retitled before the index is checked, so a refused index still leaves c2
   // open; c1 is not made.
   EXPECT_STREQ("hmu, S1 scan 12", map->GetTitle());
   EXPECT_NE(nullptr, gROOT->GetListOfCanvases()->FindObject("c2"));
   EXPECT_EQ(nullptr, gROOT->GetListOfCanvases()->FindObject("c1"));
}

INSTANTIATE_TEST_SUITE_P(Slices, SliceRange, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase> &info) { return info.param.fName; });

TEST_F(DisplayTest, SingleCurveCanvasIsMadeOnceAndItsMarginsSetEveryTime)
{
   InspectorProbe::fCanvas1 = nullptr;
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   ASSERT_EQ(0, DisplayInspector().SliceX(map.get(), 1));
   TCanvas *c1 = InspectorProbe::fCanvas1;
   ASSERT_EQ(c1, gROOT->GetListOfCanvases()->FindObject("c1"));
   EXPECT_STREQ("single-pixel rocking curve", c1->GetTitle());
   // Batch: ROOT shows no window, so its position and size read 0 once asked
   // (TCanvas::GetWindowTopX); the drawable keeps the canvas size.
   EXPECT_EQ(600u, c1->GetWindowWidth());
   EXPECT_EQ(500u, c1->GetWindowHeight());
   EXPECT_EQ(596u, c1->GetWw());
   EXPECT_EQ(472u, c1->GetWh());
   // As for the image canvas, ask for the position after the sizes, because the query resets them
   // in batch mode.
   EXPECT_EQ(0, c1->GetWindowTopX());
   EXPECT_EQ(0, c1->GetWindowTopY());
   // Margins changed by hand do not survive the next slice, unlike those of the image canvas,
   // which Draw leaves alone on reuse.
   c1->SetLeftMargin(0.3f);
   c1->SetTopMargin(0.3f);
   ASSERT_EQ(0, DisplayInspector().SliceY(map.get(), 1));
   EXPECT_EQ(c1, InspectorProbe::fCanvas1);
   EXPECT_EQ(2, gROOT->GetListOfCanvases()->GetEntries()); // c1 and c2
   EXPECT_EQ(c1, gPad);
   EXPECT_FLOAT_EQ(0.15f, c1->GetLeftMargin());
   EXPECT_FLOAT_EQ(0.12f, c1->GetTopMargin());
}

TEST_F(DisplayTest, ClosedSingleCurveCanvasIsMadeAgain)
{
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   ASSERT_EQ(0, DisplayInspector().SliceX(map.get(), 1));
   CloseCanvas("c1");
   ASSERT_EQ(0, DisplayInspector().SliceX(map.get(), 2));
   // The name lookup proves the canvas is alive; comparing with the closed one's address would
   // prove nothing, as memory can be reused.
   TObject *c1 = gROOT->GetListOfCanvases()->FindObject("c1");
   ASSERT_NE(nullptr, c1);
   EXPECT_EQ(c1, InspectorProbe::fCanvas1);
   EXPECT_NE(nullptr, InspectorProbe::fCanvas1->GetListOfPrimitives()->FindObject(InspectorProbe::fShow));
}

TEST_F(DisplayTest, SliceDeletesThePreviousShownHistogram)
{
   bool deleted = false;
   // The inspector owns the shown histogram, so the old one is deleted before the pointer is
   // replaced; deleting null does nothing.
   delete InspectorProbe::fShow;
   // Ownership passes to the inspector, and the slice call below deletes the histogram while the
   // flag is still in scope.
   InspectorProbe::fShow = new WatchedHist(&deleted);
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   ASSERT_EQ(0, DisplayInspector().SliceY(map.get(), 0));
   EXPECT_TRUE(deleted);
   EXPECT_STREQ("yslice", InspectorProbe::fShow->GetName());
}

// The message names the method that was called, not Draw, and the refusal leaves both canvases
// unmade and the shown histogram in place.
TEST_F(DisplayTest, SliceOfNullMapIsRefused)
{
   TH1D *shown = InspectorProbe::fShow;
   for (bool column : {true, false}) {
      Int_t result = 0;
      const std::string err = ScanFixture::Capture([&] { result = RunSlice(column, nullptr, 0); }).fErr;
      EXPECT_EQ(1, result);
      EXPECT_EQ(column ? "tovalin::SliceX error - rcimage histogram is null\n"
                       : "tovalin::SliceY error - rcimage histogram is null\n",
                err);
   }
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_EQ(0, gROOT->GetListOfCanvases()->GetEntries());
}

// Failing to get the image canvas stops the whole slice: no c1 is made, the map keeps its title
// and the previous histogram stays shown.
TEST_F(DisplayTest, SliceWithImageCanvasNameTakenIsRefused)
{
   TH1D impostor("c2", "not a canvas", 1, 0., 1.);
   auto map = MakeMap("hmu", "hmu", 4, 3, 40, 30);
   TH1D *shown = InspectorProbe::fShow;
   Int_t result = 0;
   const std::string err = ScanFixture::Capture([&] { result = DisplayInspector().SliceX(map.get(), 0); }).fErr;
   EXPECT_EQ(1, result);
   EXPECT_EQ("tovalin::SliceX error - object c2 is a TH1D, not a canvas\n", err);
   EXPECT_EQ(shown, InspectorProbe::fShow);
   EXPECT_STREQ("hmu", map->GetTitle());
   EXPECT_EQ(0, gROOT->GetListOfCanvases()->GetEntries());
}

} // namespace
