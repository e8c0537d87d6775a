// Draw: image canvas geometry, the shared style, axis and colour-axis titles,
// the scan suffix of the title, and refused input.
#include "DisplayTestKit.h"

#include "TAxis.h"
#include "TStyle.h"
#include "TVirtualPad.h"

namespace {

// Expected canvas of a map drawn with no c2 open: the plot is 400 pixels high and 400 * nx / ny
// wide, with 50 added on the left and 90 on the right.
struct GeometryCase {
   const char *fName;
   Int_t fNx, fNy;
   UInt_t fWindowWidth;
   Double_t fCanvasWidth; // untruncated, for the margin fractions
};

// 100 x 30 gives 400 * 100 / 30 + 140 = 1473.33: the window is cut to 1473 but the margins stay
// fractions of 1473.33. 50 x 100 gives 200 + 140 = 340.
const GeometryCase kGeometryCases[] = {
   {"wide_100x50", 100, 50, 940, 940.},
   {"fractional_100x30", 100, 30, 1473, 400. * 100 / 30 + 140},
   {"tall_50x100", 50, 100, 340, 340.},
};

class DrawGeometry : public DisplayTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(DrawGeometry, NewCanvasFollowsTheMapShape)
{
   const GeometryCase &c = GetParam();
   auto map = MakeMap("hmu", "hmu", c.fNx, c.fNy, c.fNx, c.fNy);
   ASSERT_EQ(0, DisplayInspector().Draw(map.get()));
   TCanvas *c2 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c2"));
   ASSERT_NE(nullptr, c2);
   EXPECT_EQ(c2, InspectorProbe::fCanvas2);
   EXPECT_EQ(c2, gPad);
   EXPECT_STREQ("rocking curve display", c2->GetTitle());
   // Batch: ROOT shows no window, so its position and size read 0 once asked
   // (TCanvas::GetWindowTopX); the drawable keeps the canvas size.
   EXPECT_EQ(c.fWindowWidth, c2->GetWindowWidth());
   EXPECT_EQ(500u, c2->GetWindowHeight());
   // The drawable is the window less 4 in width and 28 in height, so 940 x 500 leaves 936 x 472.
   EXPECT_EQ(c.fWindowWidth - 4, c2->GetWw());
   EXPECT_EQ(472u, c2->GetWh());
   // Keep the two position checks after the size checks: asking for the position in batch mode
   // resets the stored window width and height.
   EXPECT_EQ(0, c2->GetWindowTopX());
   EXPECT_EQ(0, c2->GetWindowTopY());
   // Pads store margins as Float_t, so the expected fractions are narrowed too: 50 / 940 is about
   // 0.0532 and 90 / 940 about 0.0957.
   EXPECT_FLOAT_EQ(Float_t(50. / c.fCanvasWidth), c2->GetLeftMargin());
   EXPECT_FLOAT_EQ(Float_t(90. / c.fCanvasWidth), c2->GetRightMargin());
   // A tenth of 500 at top and bottom leaves the 400 pixels of plot height that the width is
   // computed from.
   EXPECT_FLOAT_EQ(0.1f, c2->GetTopMargin());
   EXPECT_FLOAT_EQ(0.1f, c2->GetBottomMargin());
   EXPECT_NE(nullptr, c2->GetListOfPrimitives()->FindObject(map.get()));
}

// fName becomes part of the test name, so googletest needs it unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Draw, DrawGeometry, testing::ValuesIn(kGeometryCases),
                         [](const testing::TestParamInfo<GeometryCase> &info) { return info.param.fName; });

struct HugeCase {
   const char *fName;
   Int_t fNx;
   const char *fWarning;
};

// Maps far wider than tall would need a canvas no backend makes (and past
// 5.4 million columns a width beyond the integers, bounded by the same
// arithmetic): the canvas is bounded, the plot area keeping the map's shape
// down to one pixel of height.
const HugeCase kHugeCases[] = {
   {"wide_4096x1", 4096, "tovalin::Draw warning - a 4096 x 1 map needs a 1638540 x 500 canvas; drawn on 32767 x 107\n"},
   {"wide_100000x1", 100000,
    "tovalin::Draw warning - a 100000 x 1 map needs a 40000140 x 500 canvas; drawn on 32767 x 101\n"},
};

class DrawHuge : public DisplayTest, public testing::WithParamInterface<HugeCase> {};

// The bounded height follows from the width: 32767 less 140 of margins leaves 32627 for the plot.
// Over 4096 columns that is 7.97 pixels a cell, plus 100 for top and bottom, cut to 107. Over
// 100000 columns it is 0.33, raised to 1, hence 101.
TEST_P(DrawHuge, CanvasIsBoundedWithOneLine)
{
   const HugeCase &c = GetParam();
   auto map = MakeMap("hwide", "hwide", c.fNx, 1, c.fNx, 1);
   tovalin &inspector = DisplayInspector();
   Int_t result = -1;
   const ScanFixture::Streams s = ScanFixture::Capture([&] { result = inspector.Draw(map.get()); });
   EXPECT_EQ(0, result);
   // Just the first line of the error stream is compared. If there is no newline, npos + 1 wraps
   // to 0 and the empty string fails against the warning.
   EXPECT_EQ(c.fWarning, s.fErr.substr(0, s.fErr.find('\n') + 1));
   TCanvas *c2 = InspectorProbe::fCanvas2;
   ASSERT_NE(nullptr, c2);
   EXPECT_LE(c2->GetWindowWidth(), 32767u);
   EXPECT_GT(c2->GetWindowHeight(), 100u);
   EXPECT_LT(c2->GetWindowHeight(), 500u);
}

INSTANTIATE_TEST_SUITE_P(Draw, DrawHuge, testing::ValuesIn(kHugeCases),
                         [](const testing::TestParamInfo<HugeCase> &info) { return info.param.fName; });

// A canvas that already has the name c2 is taken over as it is: neither its size nor its margins
// are fitted to the map, which would otherwise ask for 940 x 500.
TEST_F(DisplayTest, ExistingImageCanvasIsReusedUnchanged)
{
   TCanvas *mine = new TCanvas("c2", "my own", 5, 6, 300, 200);
   mine->SetLeftMargin(0.3f);
   auto map = MakeMap("hmu", "hmu", 100, 50, 100, 50);
   ASSERT_EQ(0, DisplayInspector().Draw(map.get()));
   EXPECT_EQ(mine, InspectorProbe::fCanvas2);
   EXPECT_STREQ("my own", mine->GetTitle());
   EXPECT_EQ(300u, mine->GetWindowWidth());
   EXPECT_EQ(200u, mine->GetWindowHeight());
   EXPECT_FLOAT_EQ(0.3f, mine->GetLeftMargin());
   EXPECT_EQ(1, gROOT->GetListOfCanvases()->GetEntries());
}

// Alone, the 50 x 100 map would get a 340 pixel window; drawn second, it lands in the 940 pixel
// one with the margins computed for the first map.
TEST_F(DisplayTest, MapOfAnotherShapeKeepsTheWindow)
{
   auto wide = MakeMap("hmu", "hmu", 100, 50, 100, 50);
   auto tall = MakeMap("hmax", "hmax", 50, 100, 50, 100);
   DisplayInspector().Draw(wide.get());
   TCanvas *c2 = InspectorProbe::fCanvas2;
   DisplayInspector().Draw(tall.get());
   EXPECT_EQ(c2, InspectorProbe::fCanvas2);
   EXPECT_EQ(940u, c2->GetWindowWidth());
   EXPECT_FLOAT_EQ(Float_t(50. / 940.), c2->GetLeftMargin());
}

TEST_F(DisplayTest, ClosedImageCanvasIsMadeAgain)
{
   auto map = MakeMap("hmu", "hmu", 100, 50, 100, 50);
   DisplayInspector().Draw(map.get());
   CloseCanvas("c2");
   ASSERT_EQ(0, DisplayInspector().Draw(map.get()));
   // Looked up by name and not compared with the old pointer, since a new canvas may be given the
   // address of the deleted one.
   TObject *c2 = gROOT->GetListOfCanvases()->FindObject("c2");
   ASSERT_NE(nullptr, c2);
   EXPECT_EQ(c2, InspectorProbe::fCanvas2);
}

// Each pass first spoils every setting, so the second pass shows that Draw restores the style even
// when c2 already exists.
TEST_F(DisplayTest, StyleIsSetOnEveryCall)
{
   auto map = MakeMap("hmu", "hmu", 4, 3, 4, 3);
   for (int call = 0; call < 2; ++call) {
      gStyle->SetPalette(57);
      gStyle->SetNumberContours(20);
      gStyle->SetOptStat(1111);
      gStyle->SetOptFit(0);
      gStyle->SetStatX(0.5f);
      gStyle->SetStatY(0.5f);
      gStyle->SetStatW(0.5f);
      gStyle->SetStatH(0.5f);
      DisplayInspector().Draw(map.get());
      EXPECT_EQ(50, gStyle->GetNumberOfColors());
      // The expected palette is the 50 consecutive colour indices 51 to 100, entry i being 51 + i.
      EXPECT_EQ(51, gStyle->GetColorPalette(0));
      EXPECT_EQ(100, gStyle->GetColorPalette(49));
      EXPECT_EQ(50, gStyle->GetNumberContours());
      EXPECT_EQ(0, gStyle->GetOptStat());
      EXPECT_EQ(1, gStyle->GetOptFit());
      EXPECT_EQ(0.95f, gStyle->GetStatX());
      EXPECT_EQ(0.93f, gStyle->GetStatY());
      EXPECT_EQ(0.18f, gStyle->GetStatW());
      EXPECT_EQ(0.15f, gStyle->GetStatH());
   }
}

struct ZTitleCase {
   const char *fName;
   Int_t fContours; // 0: never set
   const char *fZTitle;
   Float_t fZOffset;
};

// A contour count of exactly 100 marks an angle map; 99 and a map with no contours set keep the
// title and offset they came with.
const ZTitleCase kZTitleCases[] = {
   {"angle_map_100", 100, "#mu^{}rad", 1.5f},
   {"intensity_map_99", 99, "counts", 0.7f},
   {"unset", 0, "counts", 0.7f},
};

class DrawZTitle : public DisplayTest, public testing::WithParamInterface<ZTitleCase> {};

TEST_P(DrawZTitle, OnlyTheAngleMarkerSetsTheUnit)
{
   const ZTitleCase &c = GetParam();
   auto map = MakeMap("hmu", "hmu", 4, 3, 4, 3);
   if (c.fContours) map->SetContour(c.fContours);
   // Given values that differ from the angle unit and its 1.5 offset, so that an untouched axis
   // can be told from a rewritten one.
   map->GetZaxis()->SetTitle("counts");
   map->GetZaxis()->SetTitleOffset(0.7f);
   DisplayInspector().Draw(map.get());
   EXPECT_STREQ(c.fZTitle, map->GetZaxis()->GetTitle());
   EXPECT_FLOAT_EQ(c.fZOffset, map->GetZaxis()->GetTitleOffset());
}

INSTANTIATE_TEST_SUITE_P(Draw, DrawZTitle, testing::ValuesIn(kZTitleCases),
                         [](const testing::TestParamInfo<ZTitleCase> &info) { return info.param.fName; });

// Draw writes into the caller's map, so repeated calls see their own suffix at the end of the
// title and must not add it again.
TEST_F(DisplayTest, TitlesAreSetAndTheScanSuffixDoesNotGrow)
{
   auto map = MakeMap("hmu", "hmu", 4, 3, 4, 3);
   DisplayInspector().Draw(map.get());
   EXPECT_STREQ("hmu, S1 scan 12", map->GetTitle());
   EXPECT_STREQ("u (mm)", map->GetXaxis()->GetTitle());
   EXPECT_STREQ("v (mm)", map->GetYaxis()->GetTitle());
   EXPECT_FLOAT_EQ(1.1f, map->GetYaxis()->GetTitleOffset());
   DisplayInspector().Draw(map.get());
   DisplayInspector().Draw(map.get());
   EXPECT_STREQ("hmu, S1 scan 12", map->GetTitle());
}

// Just this inspector's own suffix, S1 scan 12, counts as present; that of scan 11 stays and the
// new one follows it.
TEST_F(DisplayTest, SuffixOfAnotherScanIsAppended)
{
   auto map = MakeMap("hmu", "hmu, S1 scan 11", 4, 3, 4, 3);
   DisplayInspector().Draw(map.get());
   EXPECT_STREQ("hmu, S1 scan 11, S1 scan 12", map->GetTitle());
}

TEST_F(DisplayTest, NullMapIsRefused)
{
   // Starts at 0, the success value, so the 1 expected below must come from the call.
   Int_t result = 0;
   const std::string err = ScanFixture::Capture([&] { result = DisplayInspector().Draw(nullptr); }).fErr;
   EXPECT_EQ(1, result);
   EXPECT_EQ("tovalin::Draw error - rcimage histogram is null\n", err);
   EXPECT_EQ(nullptr, gROOT->GetListOfCanvases()->FindObject("c2"));
}

TEST_F(DisplayTest, ImageCanvasNameTakenByAnotherObjectIsRefused)
{
   // A histogram registers itself in the current directory under its name, which is how a lookup
   // of c2 can meet an object that is no canvas.
   TH1D impostor("c2", "not a canvas", 1, 0., 1.);
   auto map = MakeMap("hmu", "hmu", 4, 3, 4, 3);
   gStyle->SetOptStat(1111);
   Int_t result = 0;
   const std::string err = ScanFixture::Capture([&] { result = DisplayInspector().Draw(map.get()); }).fErr;
   EXPECT_EQ(1, result);
   EXPECT_EQ("tovalin::Draw error - object c2 is a TH1D, not a canvas\n", err);
   // The refusal comes before any side effect: title, style and canvas list are as they were.
   EXPECT_STREQ("hmu", map->GetTitle());
   EXPECT_EQ(1111, gStyle->GetOptStat());
   EXPECT_EQ(0, gROOT->GetListOfCanvases()->GetEntries());
}

} // namespace
