// Pictures of a normalized map and a slice: checked without a golden image,
// through the size of the file, the colours of known cells and the palette.
#include "DisplayTestKit.h"

#include "PngImage.h"

#include "TStyle.h"

namespace {

// The palette entry (0..49) whose colour the pixel has, or -1.
int PaletteEntryOf(uint32_t rgb)
{
   for (int i = 0; i < gStyle->GetNumberOfColors(); ++i)
      if (HasColour(rgb, gStyle->GetColorPalette(i))) return i;
   return -1;
}

// Cells of a 10 x 5 normalized map: two hold its extremes 1 and 8, the others
// lie in the middle of contour band k of 100, so their colour is palette
// entry int((k + 0.99) * 50 / 100).
struct Cell {
   Int_t fIx, fIy, fBand;
};
const Cell kCells[] = {{2, 2, 10}, {5, 3, 45}, {9, 4, 80}, {7, 1, 99}};
const Double_t kMm = 0.0035;

TEST_F(DisplayTest, NormalizedMapPictureShowsCellsInPaletteColours)
{
   auto map = MakeMap("hmu", "hmu", 10, 5, 10 * kMm, 5 * kMm);
   for (Int_t ix = 1; ix <= 10; ++ix)
      for (Int_t iy = 1; iy <= 5; ++iy)
         map->SetBinContent(ix, iy, 4.);
   map->SetBinContent(1, 1, 1.);
   map->SetBinContent(10, 5, 8.);
   for (const Cell &cell : kCells)
      map->SetBinContent(cell.fIx, cell.fIy, 1. + 7. * (cell.fBand + 0.5) / 100.);
   map->SetContour(100);
   ASSERT_EQ(0, DisplayInspector().Draw(map.get()));
   TCanvas *c2 = InspectorProbe::fCanvas2;
   const std::string path = ScanFixture::DataPath("normalized_map.png");
   c2->SaveAs(path.c_str());
   const PngImage image(path);
   ASSERT_EQ(int(c2->GetWw()), image.Width());
   ASSERT_EQ(int(c2->GetWh()), image.Height());

   for (const Cell &cell : kCells) {
      const Int_t px = c2->XtoAbsPixel(map->GetXaxis()->GetBinCenter(cell.fIx));
      const Int_t py = c2->YtoAbsPixel(map->GetYaxis()->GetBinCenter(cell.fIy));
      EXPECT_EQ(int((cell.fBand + 0.99) * 50 / 100), PaletteEntryOf(image.Rgb(px, py)))
         << "cell " << cell.fIx << "," << cell.fIy << " pixel " << px << "," << py;
   }

   // The colour scale right of the frame runs from the first entry at the
   // bottom to the last at the top.
   const Int_t frameRight = c2->XtoAbsPixel(10 * kMm);
   const Int_t top = c2->YtoAbsPixel(5 * kMm) + 3;
   const Int_t bottom = c2->YtoAbsPixel(0.) - 3;
   int topEntry = -1, bottomEntry = -1;
   for (int px = frameRight + 2; px < image.Width() && (topEntry < 0 || bottomEntry < 0); ++px) {
      const int t = PaletteEntryOf(image.Rgb(px, top));
      const int b = PaletteEntryOf(image.Rgb(px, bottom));
      if (t >= 0 && b >= 0) {
         topEntry = t;
         bottomEntry = b;
      }
   }
   EXPECT_GE(topEntry, 47);
   EXPECT_GE(bottomEntry, 0);
   EXPECT_LE(bottomEntry, 2);
}

TEST_F(DisplayTest, SlicePictureHasTheCanvasSizeAndALine)
{
   auto map = MakeMap("hmu", "hmu", 10, 5, 10 * kMm, 5 * kMm);
   ASSERT_EQ(0, DisplayInspector().SliceY(map.get(), 2));
   TCanvas *c1 = InspectorProbe::fCanvas1;
   const std::string path = ScanFixture::DataPath("row_slice.png");
   c1->SaveAs(path.c_str());
   const PngImage image(path);
   ASSERT_EQ(int(c1->GetWw()), image.Width());
   ASSERT_EQ(int(c1->GetWh()), image.Height());
   // Bin 5 holds 53: the step line crosses the middle of the bin at that
   // height, as a dark (antialiased) line, with the white frame above it.
   TH1D *slice = InspectorProbe::fShow;
   const Int_t px = c1->XtoAbsPixel(slice->GetXaxis()->GetBinCenter(5));
   const Int_t lineY = c1->YtoAbsPixel(53.);
   bool line = false;
   for (int py = lineY - 2; py <= lineY + 2; ++py) {
      const uint32_t rgb = image.Rgb(px, py);
      line = line || ((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff) < 450;
   }
   EXPECT_TRUE(line) << "no line at " << px << "," << lineY;
   EXPECT_EQ(0xffffffu, image.Rgb(px, (lineY + c1->YtoAbsPixel(c1->GetUymax())) / 2));
}

} // namespace
