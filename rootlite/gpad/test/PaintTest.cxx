// Pictures: a "colz" map and a fitted curve rendered to PNG, PDF and SVG,
// read back and checked where no golden image is needed.
#include "GpadTestHelpers.h"

#include "TF1.h"
#include "TList.h"
#include "TPaletteAxis.h"
#include "TPaveStats.h"
#include "TText.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

using namespace gpadtest;

namespace {

/// True when two colours differ by at most one step per channel.
bool Near(const Rgb &a, const Rgb &b)
{
   // The test is made per channel, not on a sum: a colour one step off in all three channels still
   // matches, while one that is two steps off in a single channel does not.
   return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

/// Size of a file in bytes (0 when it is missing).
long FileSize(const std::string &name)
{
   // Opening at the end makes the read position equal to the size, so nothing has to be read. A
   // missing file and an empty one both give 0.
   std::ifstream in(name, std::ios::binary | std::ios::ate);
   return in ? long(in.tellg()) : 0;
}

class Paint : public PadTest {
protected:
   // Not deleted by this class's TearDown; tests that open a canvas per case delete it themselves
   // inside their loop.
   TCanvas *fCanvas = 0;
   // Owned by the fixture and deleted in TearDown. Tests that build their own histogram leave it
   // null, which delete accepts.
   TH2D *fMap = 0;
   // A normalized-map-like 100 x 50 map: values 0 .. 200 with empty cells.
   void DrawMap()
   {
      // The window of 940 x 500 gives a drawing area of 936 x 472 pixels, and the margins are
      // fractions of the pad, not pixels.
      fCanvas = MakeImageCanvas("c2", 940, 500, 50 / 940., 90 / 940., 0.1, 0.1);
      fMap = new TH2D("hmu", "hmu, S1 scan 12", 100, 0, 0.35, 50, 0, 0.175);
      // Detached from the current directory, so that the delete in TearDown is the one that frees
      // it.
      fMap->SetDirectory(0);
      // The value depends on the column alone: column 1 holds 2, column 100 holds 200. A test can
      // therefore pick any row except at the zeroed cell.
      for (Int_t i = 1; i <= 100; ++i)
         for (Int_t j = 1; j <= 50; ++j) fMap->SetBinContent(i, j, 2.0 * i);
      // This cell does two jobs: it is the one expected to stay white, and it pulls the minimum
      // from 2 down to 0, which puts the levels on the even numbers.
      fMap->SetBinContent(10, 10, 0);
      // 100 levels over 0 to 200 are 2 apart, the same step as between neighbouring columns.
      fMap->SetContour(100);
      fMap->GetZaxis()->SetTitle("#mu^{}rad");
      fMap->Draw("colz");
      fCanvas->Update();
   }
   void TearDown() override
   {
      // The base teardown runs first, while the map is still alive; deleting the map before it
      // would leave a drawn canvas pointing at freed memory.
      PadTest::TearDown();
      delete fMap;
   }
   // Centre pixel of cell (i, j).
   Rgb CellPixel(cairo_surface_t *s, Int_t i, Int_t j)
   {
      // The bin centre is turned into canvas pixels, so the surface must have the canvas's size
      // and the canvas must still have the range it was painted with.
      return PixelAt(s, fCanvas->XtoAbsPixel(fMap->GetXaxis()->GetBinCenter(i)),
                     fCanvas->YtoAbsPixel(fMap->GetYaxis()->GetBinCenter(j)));
   }
};

// Goes through the file rather than the canvas's own surface, so the PNG writer is covered along
// with the painting.
TEST_F(Paint, ColzPngHasCanvasSizeAndBandColours)
{
   DrawMap();
   const std::string png = ScratchFile("colz.png");
   fCanvas->SaveAs(png.c_str());
   cairo_surface_t *s = cairo_image_surface_create_from_png(png.c_str());
   // cairo returns a surface object even when reading fails, so the status has to be asked before
   // any pixel is used.
   ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
   EXPECT_EQ(cairo_image_surface_get_width(s), Int_t(fCanvas->GetWw()));
   EXPECT_EQ(cairo_image_surface_get_height(s), Int_t(fCanvas->GetWh()));
   ASSERT_EQ(fMap->GetContour(), 100);
   // Levels 2k from the empty cell's 0 to 200: cell i (value 2i) is in band
   // i (the top value in the last), which takes palette entry int((i + 0.99) / 2).
   struct Case {
      Int_t i;
      Int_t band;
   };
   // Column 26 holds 52 and is in band 26, giving int(26.99 * 50 / 100) = 13. Column 100 holds the
   // maximum 200, which would start a band 100 that does not exist, so it shares band 99 and entry
   // 49.
   const Case cases[] = {{1, 1}, {2, 2}, {26, 26}, {51, 51}, {99, 99}, {100, 99}};
   for (const Case &k : cases) {
      // With 50 colours for 100 bands, two neighbouring bands share an entry: bands 0 and 1 take
      // entry 0, bands 2 and 3 take entry 1.
      Int_t expected = gStyle->GetColorPalette(Int_t((k.band + 0.99) * 50 / 100));
      EXPECT_TRUE(Near(CellPixel(s, k.i, 25), ColorRgb(expected)))
         << "cell " << k.i << ": " << CellPixel(s, k.i, 25) << " vs " << ColorRgb(expected);
   }
   EXPECT_EQ(CellPixel(s, 10, 10), (Rgb{255, 255, 255})) << "empty cells stay unpainted";
   EXPECT_EQ(PixelAt(s, 2, 2), (Rgb{255, 255, 255})) << "white pad";
   cairo_surface_destroy(s);
}

TEST_F(Paint, PaletteStripShowsThePaletteBottomToTop)
{
   DrawMap();
   TPaletteAxis *palette = dynamic_cast<TPaletteAxis *>(fMap->GetListOfFunctions()->FindObject("palette"));
   ASSERT_TRUE(palette);
   // The strip has to lie inside the right margin, which begins at 1 - 90/940, about 0.904.
   EXPECT_GT(palette->GetX1NDC(), 1 - 90 / 940.);
   EXPECT_LT(palette->GetX2NDC(), 1.0);
   EXPECT_NEAR(palette->GetY1NDC(), 0.1, 1e-7);
   EXPECT_NEAR(palette->GetY2NDC(), 0.9, 1e-7);
   cairo_surface_t *s = fCanvas->GetImageSurface();
   Int_t x = fCanvas->UtoAbsPixel(0.5 * (palette->GetX1NDC() + palette->GetX2NDC()));
   // Pixel rows grow downwards, so minus 3 goes up from the lower edge and plus 3 goes down from
   // the upper one. Both samples land inside the strip, clear of its border.
   Int_t bottom = fCanvas->VtoAbsPixel(palette->GetY1NDC()) - 3;
   Int_t top = fCanvas->VtoAbsPixel(palette->GetY2NDC()) + 3;
   Int_t ncolors = gStyle->GetNumberOfColors();
   EXPECT_TRUE(Near(PixelAt(s, x, bottom), ColorRgb(gStyle->GetColorPalette(0)))) << PixelAt(s, x, bottom);
   EXPECT_TRUE(Near(PixelAt(s, x, top), ColorRgb(gStyle->GetColorPalette(ncolors - 1)))) << PixelAt(s, x, top);
   // The lowest band covers 0 to 2, so 1.0 takes the first colour; 200 is the top edge and still
   // takes the last colour instead of falling outside.
   EXPECT_EQ(palette->GetValueColor(1.0), gStyle->GetColorPalette(0));
   EXPECT_EQ(palette->GetValueColor(200.0), gStyle->GetColorPalette(ncolors - 1));
   EXPECT_EQ(palette->GetValueColor(-1.0), -1) << "below the lowest level";
}

TEST_F(Paint, MapWithoutLevelsGetsTheStyleCount)
{
   gStyle->SetNumberContours(37);
   fCanvas = new TCanvas("c2", "t", 50, 10, 600, 500);
   fMap = MakeMap("m", 10, 10, 1, 1);
   ASSERT_EQ(fMap->GetContour(), 0);
   fMap->Draw("colz");
   EXPECT_EQ(fMap->GetContour(), 0) << "drawing alone paints nothing";
   fCanvas->Update();
   EXPECT_EQ(fMap->GetContour(), 37);
   // The style changes and the pad is marked modified, so that a real repaint happens; without it,
   // 37 would be left over simply because nothing was painted again.
   gStyle->SetNumberContours(20);
   fCanvas->Modified();
   fCanvas->Update();
   EXPECT_EQ(fMap->GetContour(), 37) << "levels once set are kept";
}

TEST_F(Paint, FittedCurveShowsFunctionAndFitBox)
{
   gStyle->SetStatX(0.95f);
   gStyle->SetStatY(0.93f);
   gStyle->SetStatW(0.18f);
   gStyle->SetStatH(0.15f);
   fCanvas = new TCanvas("c1", "single-pixel rocking curve", 700, 10, 600, 500);
   fCanvas->SetTopMargin(0.12f);
   fCanvas->SetLeftMargin(0.15f);
   TH1D *h = MakeCurve("hshow", 100, 17450);
   h->GetXaxis()->SetTitle("theta (#mu^{}rad)");
   // A constant plus a Gaussian: p[0] is the base, p[1] the height, p[2] the centre and p[3] the
   // width, which must not be 0.
   TF1 *f = new TF1("rcshape", [](Double_t *x, Double_t *p) { return p[0] + p[1] * std::exp(-0.5 * std::pow((x[0] - p[2]) / p[3], 2)); },
                    0, 17450, 4);
   // The start values put the peak at 8725, the middle of the 0 to 17450 range, with a width of a
   // tenth of that range.
   f->SetParameters(100, 1000, 8725, 1745);
   f->SetParName(0, "base");
   h->Fit(f, "Q0");
   // The fit leaves its own copy of the function in the histogram's list. Drawing uses that copy,
   // and f stays separate, which is why both h and f are deleted at the end.
   TF1 *stored = h->GetFunction("rcshape");
   ASSERT_TRUE(stored);
   // Fit option "0" marks the stored function as not to be drawn; clearing the bit brings the
   // curve into the picture.
   stored->ResetBit(TF1::kNotDraw);
   h->Draw("");
   fCanvas->Update();
   TPaveStats *stats = dynamic_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
   ASSERT_TRUE(stats);
   // One line for chi-square and ndf plus one for each of the four parameters.
   ASSERT_EQ(stats->GetSize(), 5);
   EXPECT_EQ(TString(stats->GetLine(0)->GetTitle()),
             TString::Format("#chi^{2} / ndf = %5.4g / %d", (Float_t)stored->GetChisquare(), stored->GetNDF()));
   EXPECT_NEAR(stats->GetX2NDC(), 0.95, 1e-6);
   EXPECT_NEAR(stats->GetY2NDC(), 0.93, 1e-6);
   // The style's position is the top right corner, and a box with fit results is 1.8 times StatW
   // wide: 0.95 - 1.8 * 0.18 = 0.626.
   EXPECT_NEAR(stats->GetX1NDC(), 0.95 - 1.8 * 0.18, 1e-6);
   // The curve's colour is on the picture at its peak.
   cairo_surface_t *s = fCanvas->GetImageSurface();
   Int_t px = fCanvas->XtoAbsPixel(8725), py = fCanvas->YtoAbsPixel(stored->Eval(8725));
   Bool_t found = kFALSE;
   // Rounding to pixels can put the line slightly above or below the computed row, so two rows to
   // either side are accepted.
   for (Int_t dy = -2; dy <= 2 && !found; ++dy) found = Near(PixelAt(s, px, py + dy), ColorRgb(stored->GetLineColor()));
   EXPECT_TRUE(found);
   const std::string png = ScratchFile("curve.png");
   fCanvas->SaveAs(png.c_str());
   delete h;
   delete f;
}

// THistPainter::PaintStat: fit digits read lowest first (values, errors,
// chi-square, probability), errors printed with GetBestFormat, fixed
// parameters hidden unless the value digit is 2, and a new box as high as
// 0.25 StatH per counted line (the value digit counts as a line).
TEST_F(Paint, FitBoxFollowsTheFitOptionDigits)
{
   gStyle->SetStatX(0.95f);
   gStyle->SetStatY(0.93f);
   gStyle->SetStatW(0.18f);
   gStyle->SetStatH(0.15f);
   struct Case {
      Int_t optfit;
      std::vector<std::string> lines;
      // Lines that set the box height, which can differ from the lines printed. The cases fit the
      // sum of the chi-square, probability and value digits plus the parameters not hidden: 1100
      // gives 1 + 1 + 0 + 2 = 4 with two lines printed, and 112 gives 1 + 2 + 3 = 6 with five.
      Int_t counted;
   };
   const Case cases[] = {
      {1, {"#chi^{2} / ndf =  12.5 / 7", "Constant =  22.1 #pm 0.5 ", "Sigma    = 0.003217 #pm 0.000012 "}, 4},
      {11, {"Constant =  22.1 #pm 0.5 ", "Sigma    = 0.003217 #pm 0.000012 "}, 3},
      {101, {"#chi^{2} / ndf =  12.5 / 7", "Constant =  22.1 ", "Sigma    = 0.003217 "}, 4},
      {1100, {"#chi^{2} / ndf =  12.5 / 7", "Prob  = 0.08527"}, 4},
      {112, {"#chi^{2} / ndf =  12.5 / 7", "Constant =  22.1 #pm 0.5 ", "Mean     =     2 #pm 0.0 ",
             "Sigma    = 0.003217 #pm 0.000012 "},
       6},
   };
   for (const Case &k : cases) {
      gStyle->SetOptFit(k.optfit);
      fCanvas = new TCanvas("c1", "curve", 700, 10, 600, 500);
      TH1D *h = MakeCurve("hshow", 20, 20);
      TF1 *f = new TF1("g", "gaus", 0, 20);
      // No fit is run: values, errors, chi-square and ndf are set by hand so that the texts are
      // exact. The error decides the digits, so 0.0032171 with error 0.0000123 prints as 0.003217
      // and 0.000012.
      f->SetParameters(22.1, 2.0, 0.0032171);
      f->SetParError(0, 0.5219);
      f->SetParError(2, 0.0000123);
      // Fixing the mean keeps its line out of the box except in case 112, whose value digit is 2.
      f->FixParameter(1, 2.0);
      f->SetChisquare(12.5);
      f->SetNDF(7);
      // The histogram's list owns the function from here on, so deleting h frees it too.
      h->GetListOfFunctions()->Add(f);
      h->Draw("");
      fCanvas->Update();
      TPaveStats *stats = dynamic_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
      ASSERT_TRUE(stats) << k.optfit;
      std::vector<std::string> lines;
      for (Int_t i = 0; i < stats->GetSize(); ++i) lines.push_back(stats->GetLine(i)->GetTitle());
      EXPECT_EQ(lines, k.lines) << k.optfit;
      // Four counted lines give 0.25 * 4 * 0.15 = 0.15 of the pad height, six give 0.225.
      EXPECT_NEAR(stats->GetY2NDC() - stats->GetY1NDC(), 0.25 * k.counted * 0.15f, 1e-6) << k.optfit;
      delete h;
      delete fCanvas;
   }
   // gStyle is global, so the last case's digits would otherwise outlive the loop.
   gStyle->SetOptFit(1);
}

// THistPainter::MakeChopt: a 1-D histogram with a sum-of-squares array is
// drawn with error bars (option "E") unless "HIST" is given; with every
// error 0 the outline is drawn instead (PaintInit).
TEST_F(Paint, HistogramWithErrorsIsDrawnWithErrorBars)
{
   struct Case {
      const char *option;
      Double_t error;
      Bool_t bar;
   };
   const Case cases[] = {{"", 30, kTRUE}, {"hist", 30, kFALSE}, {"e", 30, kTRUE}, {"", 0, kFALSE}};
   for (const Case &k : cases) {
      fCanvas = new TCanvas("c1", "curve", 700, 10, 600, 500);
      TH1D *h = new TH1D("h", "h", 5, 0, 5);
      h->SetDirectory(0);
      // The sum-of-squares array exists in all cases, including the one with error 0, so the
      // outcome depends on the option and the error values and not on a missing array.
      h->Sumw2();
      for (Int_t i = 1; i <= 5; ++i) {
         h->SetBinContent(i, 100);
         h->SetBinError(i, k.error);
      }
      h->Draw(k.option);
      fCanvas->Update();
      cairo_surface_t *s = fCanvas->GetImageSurface();
      // The bins reach 100 and their bars, with error 30, reach 130. A point at 115 in the middle
      // of bin 3 is therefore on the bar but clear of the outline at 100.
      const Int_t px = fCanvas->XtoAbsPixel(2.5), py = fCanvas->YtoAbsPixel(115);
      Bool_t bar = kFALSE;
      for (Int_t dx = -1; dx <= 1; ++dx) bar = bar || Near(PixelAt(s, px + dx, py), ColorRgb(h->GetLineColor()));
      EXPECT_EQ(bar, k.bar) << "option \"" << k.option << "\" error " << k.error;
      delete h;
      delete fCanvas;
   }
}

// THistPainter::PaintColorLevels: a map whose cells all hold c != 0 paints
// them in band int(0.01 + ndivz/2); an all-zero map paints no cell.
TEST_F(Paint, FlatMapCellsTakeTheMiddleBand)
{
   const Int_t ncolors = gStyle->GetNumberOfColors();
   for (Double_t c : {7.0, -5.0, 0.001, 0.0}) {
      fCanvas = new TCanvas("c2", "map", 50, 10, 600, 500);
      TH2D *h = new TH2D("m", "flat", 4, 0, 1, 4, 0, 1);
      h->SetDirectory(0);
      for (Int_t i = 1; i <= 4; ++i)
         for (Int_t j = 1; j <= 4; ++j) h->SetBinContent(i, j, c);
      h->Draw("colz");
      fCanvas->Update();
      TPaletteAxis *palette = dynamic_cast<TPaletteAxis *>(h->GetListOfFunctions()->FindObject("palette"));
      ASSERT_TRUE(palette);
      // With 50 levels this is int(25.01) = 25; a palette of 50 colours then gives entry
      // int(25.99) = 25.
      const Int_t band = Int_t(0.01 + 50 / 2);
      const Int_t expect = c == 0 ? -1 : gStyle->GetColorPalette(Int_t((band + 0.99) * ncolors / 50));
      if (c != 0) {
         EXPECT_EQ(palette->GetBinColor(2, 2), expect) << c;
      }
      // Bins are 0.25 wide, so 0.375 is the centre of bin 2 on both axes, the same cell that
      // GetBinColor is asked about.
      const Rgb cell = PixelAt(fCanvas->GetImageSurface(), fCanvas->XtoAbsPixel(0.375), fCanvas->YtoAbsPixel(0.375));
      const Rgb want = c == 0 ? Rgb{255, 255, 255} : ColorRgb(expect);
      EXPECT_EQ(cell, want) << c;
      delete h;
      delete fCanvas;
   }
}

TEST_F(Paint, VectorFormatsAreWritten)
{
   DrawMap();
   for (const char *ext : {"pdf", "svg", "ps", "eps"}) {
      const std::string name = ScratchFile((std::string("map.") + ext).c_str());
      // A file left by an earlier run would satisfy the size check even if nothing were written
      // now.
      std::remove(name.c_str());
      testing::internal::CaptureStderr();
      fCanvas->Print(name.c_str());
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                std::string("Info in <TCanvas::Print>: ") + ext + " file " + name + " has been created\n");
      EXPECT_GT(FileSize(name), 1000) << ext;
   }
}

TEST_F(Paint, BadOutputIsReportedAndNothingWritten)
{
   DrawMap();
   struct Case {
      const char *name;
      const char *error;
   };
   // Kept in a named string because the table stores its c_str(), which must stay valid through
   // the loop.
   const std::string gif = ScratchFile("map.gif");
   // One name fails on its format, the other has a supported format but a directory that cannot be
   // opened. SaveAs passes both on to Print, whose name appears in the message.
   const Case cases[] = {
      {gif.c_str(), "format \"gif\" is not supported (png, pdf, svg, ps, eps)"},
      {"/nonexistent-dir/map.png", "error while writing to output stream"},
   };
   for (const Case &k : cases) {
      testing::internal::CaptureStderr();
      fCanvas->SaveAs(k.name);
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(err, std::string("Error in <TCanvas::Print>: cannot write ") + k.name + ": " + k.error + "\n");
      EXPECT_EQ(FileSize(k.name), 0);
   }
}

} // namespace

namespace {

struct DegenerateCase {
   const char *name;
   // A factory instead of a histogram: the table is built before main, and the histogram must not
   // exist until the test body asks for it. The test owns and deletes what it returns.
   std::function<TH1 *()> make;
   const char *option;
   Int_t logy;
};

class DegeneratePaint : public PadTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegeneratePaint, PaintsAndSavesWithoutFault)
{
   const DegenerateCase &k = GetParam();
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 300, 250);
   // Set before drawing, so that the first painting already uses the logarithmic axis.
   c->SetLogy(k.logy);
   TH1 *h = k.make();
   h->SetDirectory(0);
   h->Draw(k.option);
   c->Update();
   // Moves the mouse to about the middle of the 296 x 222 canvas, so event handling has to cope
   // with the odd histogram as well as painting.
   c->HandleInput(kMouseMotion, 150, 100);
   const std::string png = ScratchFile((std::string("degenerate_") + k.name + ".png").c_str());
   // Messages are captured and dropped: a case may complain, and is judged by the picture and the
   // range.
   testing::internal::CaptureStderr();
   c->SaveAs(png.c_str());
   testing::internal::GetCapturedStderr();
   cairo_surface_t *s = cairo_image_surface_create_from_png(png.c_str());
   // 300 - 4 and 250 - 28. If the file could not be read, cairo reports a width of 0, so that
   // fails here too.
   EXPECT_EQ(cairo_image_surface_get_width(s), 296);
   EXPECT_EQ(cairo_image_surface_get_height(s), 222);
   cairo_surface_destroy(s);
   Double_t x1, y1, x2, y2;
   c->GetRange(x1, y1, x2, y2);
   // The strict order rejects a range collapsed to a point, and isfinite rejects NaN and infinite
   // ends.
   EXPECT_TRUE(std::isfinite(x1) && std::isfinite(x2) && x1 < x2);
   EXPECT_TRUE(std::isfinite(y1) && std::isfinite(y2) && y1 < y2);
   delete h;
}

const DegenerateCase kDegenerate[] = {
   {"EmptyMap", [] { return new TH2D("m", "empty", 4, 0, 1, 4, 0, 1); }, "colz", 0},
   {"FlatMap",
    [] {
       TH2D *h = new TH2D("m", "flat", 4, 0, 1, 4, 0, 1);
       // Minimum and maximum are both 7, so the z range has no width to divide into levels.
       for (Int_t i = 1; i <= 4; ++i)
          for (Int_t j = 1; j <= 4; ++j) h->SetBinContent(i, j, 7);
       return h;
    },
    "colz", 0},
   {"NaNCells",
    [] {
       TH2D *h = new TH2D("m", "nan", 4, 0, 1, 4, 0, 1);
       // Comparisons with NaN are false, which can upset a search for the extremes; the 1e300 in
       // another cell stretches the range enormously at the same time.
       h->SetBinContent(1, 1, std::nan(""));
       h->SetBinContent(2, 2, 1e300);
       return h;
    },
    "colz", 0},
   {"OneBinCurve", [] { return new TH1D("h", "one", 1, 0, 1); }, "", 0},
   {"InfiniteBin",
    [] {
       TH1D *h = new TH1D("h", "inf", 5, 0, 1);
       // The maximum becomes infinite, yet the test still asks for a finite pad range.
       h->SetBinContent(3, std::numeric_limits<Double_t>::infinity());
       return h;
    },
    "", 0},
   {"NegativeOnLogPad",
    [] {
       TH1D *h = new TH1D("h", "log", 5, 0, 1);
       // The contents run from -2 to 2, so bins 1 to 3 have no logarithm and bins 4 and 5 hold 1
       // and 2.
       for (Int_t i = 1; i <= 5; ++i) h->SetBinContent(i, i - 3);
       return h;
    },
    "", 1},
   {"NoTitleNoAxes", [] { return new TH1D("h", "", 3, 0, 0); }, "", 0},
   {"MapValuesOneUlpApart",
    [] {
       TH2D *h = new TH2D("m", "ulp", 4, 0, 1, 4, 0, 1);
       // Odd columns hold 1.0 and even ones the next double, about 2.2e-16 higher. Levels placed
       // between the two cannot be told apart, as no double lies there.
       for (Int_t i = 1; i <= 4; ++i)
          for (Int_t j = 1; j <= 4; ++j) h->SetBinContent(i, j, i % 2 ? 1.0 : std::nextafter(1.0, 2.0));
       return h;
    },
    "colz", 0},
   {"CurveValuesOneUlpApart",
    [] {
       TH1D *h = new TH1D("h", "ulp", 4, 0, 1);
       // Near 1e12 neighbouring doubles are about 0.00012 apart; a margin of 5% of that span is
       // lost to rounding when added to the value.
       for (Int_t i = 1; i <= 4; ++i) h->SetBinContent(i, i % 2 ? 1e12 : std::nextafter(1e12, 2e12));
       return h;
    },
    "", 0},
   {"AxisTinyAgainstItsValues", [] { return new TH1D("h", "tiny", 4, 1e9, 1e9 + 1e-6); }, "", 0},
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores; it also goes into the PNG file name.
INSTANTIATE_TEST_SUITE_P(Cases, DegeneratePaint, ::testing::ValuesIn(kDegenerate),
                         [](const ::testing::TestParamInfo<DegenerateCase> &info) { return info.param.name; });

} // namespace
