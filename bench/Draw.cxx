// A 512 x 512 centroid map, and a 2048 x 2048 one (BM_FullSize...: a
// detector of 4 megapixels, each bin a fifth of a screen pixel; the image
// display gives it the same window, its plot area depending only on the
// map's shape), drawn offscreen and saved: a canvas of the image
// display's geometry (540 x 500 pixels, margins 50, 90, 50, 50), Draw("colz"),
// Update and SaveAs of a PNG, after Normalize and the display's style, beside
// its floor: the same cells with the same colours (contour band to palette
// entry) and the colour scale, one cairo rectangle fill per cell on an image
// surface of the canvas's size, written as PNG (no axes, labels or title).
#include "BenchCommon.h"

#include "tovalin.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TH2.h"
#include "TROOT.h"
#include "TStyle.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

const bench::Scan kScan{512, 512, 100};
const bench::Scan kFullSize{2048, 2048, 20}; // few steps: the map is what is drawn

/// The normalized centroid map of a scan, drawn once by tovalin::Draw so
/// that the display's palette and contour levels are set; made once per
/// process and scan.
TH2D *DisplayedMap(const bench::Scan &scan = kScan)
{
   static std::map<int, TH2D *> made;
   auto found = made.find(scan.fNx);
   if (found != made.end()) return found->second;
   TH2D *&m = made[scan.fNx];
   if (!bench::EnsureScan(scan)) return m;
   gROOT->SetBatch(kTRUE);
   std::vector<TH2D *> maps = bench::ReadMaps(scan);
   gROOT->cd();
   std::vector<TH2D *> live;
   for (TH2D *p : maps) live.push_back(static_cast<TH2D *>(p->Clone()));
   for (TH2D *p : maps) delete p;
   tovalin t(bench::kPrefix, bench::kScanNumber, scan.Curves().c_str(), scan.Log().c_str());
   bench::QuietStdout quiet;
   t.Normalize(live[0], live[1], live[2], live[3], live[4], live[5], live[6], live[7]);
   t.Draw(live[2]);
   for (int k = 0; k < 8; ++k)
      if (k != 2) delete live[k];
   delete gROOT->GetListOfCanvases()->FindObject("c2");
   return m = live[2];
}

TCanvas *MapCanvas()
{
   TCanvas *c = new TCanvas("cmap", "map", 50, 10, 540, 500);
   c->SetLeftMargin(Float_t(50. / 540));
   c->SetRightMargin(Float_t(90. / 540));
   c->SetTopMargin(Float_t(50. / 500));
   c->SetBottomMargin(Float_t(50. / 500));
   return c;
}

std::string PngPath(const char *name) { return bench::DataDir() + "/" + name; }

void DrawSaveAs(benchmark::State &state, const bench::Scan &scan)
{
   TH2D *hmu = DisplayedMap(scan);
   if (!hmu) {
      state.SkipWithError("no map");
      return;
   }
   const std::string png = PngPath(("draw_ours_" + std::to_string(scan.fNx) + ".png").c_str());
   for (auto _ : state) {
      bench::QuietStdout quiet;
      TCanvas *c = MapCanvas();
      hmu->Draw("colz");
      c->Update();
      c->SaveAs(png.c_str());
      state.PauseTiming();
      delete c;
      state.ResumeTiming();
   }
}

/// What the floor paints, taken from the drawn map and its canvas.
struct Cells {
   int fNx = 0, fNy = 0, fW = 0, fH = 0;
   double fX0 = 0, fX1 = 0, fY0 = 0, fY1 = 0; // frame pixels: x of xmin, xmax; y of ymin, ymax
   std::vector<double> fLevels, fZ;          // z: iy outer
   std::vector<double> fRgb;                 // palette, 3 per colour
};

Cells CellsOf(TH2D *hmu)
{
   Cells k;
   TCanvas *c = MapCanvas();
   hmu->Draw("colz");
   c->Update();
   k.fNx = hmu->GetNbinsX(), k.fNy = hmu->GetNbinsY();
   k.fW = int(c->GetWw()), k.fH = int(c->GetWh());
   k.fX0 = c->XtoAbsPixel(c->XtoPad(hmu->GetXaxis()->GetXmin()));
   k.fX1 = c->XtoAbsPixel(c->XtoPad(hmu->GetXaxis()->GetXmax()));
   k.fY0 = c->YtoAbsPixel(c->YtoPad(hmu->GetYaxis()->GetXmin()));
   k.fY1 = c->YtoAbsPixel(c->YtoPad(hmu->GetYaxis()->GetXmax()));
   for (Int_t l = 0; l < hmu->GetContour(); ++l) k.fLevels.push_back(hmu->GetContourLevel(l));
   for (Int_t i = 0; i < gStyle->GetNumberOfColors(); ++i) {
      const TColor *col = gROOT->GetColor(gStyle->GetColorPalette(i));
      k.fRgb.push_back(col ? col->GetRed() : 0);
      k.fRgb.push_back(col ? col->GetGreen() : 0);
      k.fRgb.push_back(col ? col->GetBlue() : 0);
   }
   for (Int_t iy = 1; iy <= k.fNy; ++iy)
      for (Int_t ix = 1; ix <= k.fNx; ++ix) k.fZ.push_back(hmu->GetBinContent(ix, iy));
   delete c;
   return k;
}

/// One picture: white canvas, one fill per painted cell (empty cells left
/// white unless the map has negative values, as the painter does), the colour
/// scale right of the frame, written as PNG.
void PaintFloor(const Cells &k, const char *png)
{
   cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k.fW, k.fH);
   cairo_t *cr = cairo_create(s);
   cairo_set_source_rgb(cr, 1, 1, 1);
   cairo_paint(cr);
   cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
   const int nl = int(k.fLevels.size()), nc = int(k.fRgb.size() / 3);
   double zmin = INFINITY;
   for (double z : k.fZ)
      if (std::isfinite(z) && z < zmin) zmin = z;
   const bool paintZero = zmin < 0;
   std::vector<double> xe(k.fNx + 1), ye(k.fNy + 1);
   for (int i = 0; i <= k.fNx; ++i) xe[i] = std::round(k.fX0 + (k.fX1 - k.fX0) * i / k.fNx);
   for (int j = 0; j <= k.fNy; ++j) ye[j] = std::round(k.fY0 + (k.fY1 - k.fY0) * j / k.fNy);
   for (int j = 0; j < k.fNy; ++j)
      for (int i = 0; i < k.fNx; ++i) {
         const double z = k.fZ[size_t(j) * k.fNx + i];
         if (!std::isfinite(z) || (z == 0 && !paintZero) || nl == 0 || !(z >= k.fLevels[0])) continue;
         int lo = 0, hi = nl - 1; // the last level not above z
         while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (z < k.fLevels[mid]) hi = mid - 1;
            else lo = mid;
         }
         const int c = std::min(int((lo + 0.99) * nc / nl), nc - 1);
         cairo_set_source_rgb(cr, k.fRgb[3 * c], k.fRgb[3 * c + 1], k.fRgb[3 * c + 2]);
         cairo_rectangle(cr, xe[i], ye[j + 1], xe[i + 1] - xe[i], ye[j] - ye[j + 1]);
         cairo_fill(cr);
      }
   for (int c = 0; c < nc; ++c) {
      const double y1 = std::round(k.fY0 + (k.fY1 - k.fY0) * c / nc), y2 = std::round(k.fY0 + (k.fY1 - k.fY0) * (c + 1) / nc);
      cairo_set_source_rgb(cr, k.fRgb[3 * c], k.fRgb[3 * c + 1], k.fRgb[3 * c + 2]);
      cairo_rectangle(cr, k.fX1 + 10, y2, 20, y1 - y2);
      cairo_fill(cr);
   }
   cairo_surface_flush(s);
   cairo_surface_write_to_png(s, png);
   cairo_destroy(cr);
   cairo_surface_destroy(s);
}

void CairoFloor(benchmark::State &state, const bench::Scan &scan)
{
   TH2D *hmu = DisplayedMap(scan);
   if (!hmu) {
      state.SkipWithError("no map");
      return;
   }
   const Cells k = CellsOf(hmu);
   const std::string png = PngPath(("draw_floor_" + std::to_string(scan.fNx) + ".png").c_str());
   for (auto _ : state) PaintFloor(k, png.c_str());
}

void BM_DrawSaveAs(benchmark::State &state) { DrawSaveAs(state, kScan); }
void BM_CairoFloor(benchmark::State &state) { CairoFloor(state, kScan); }
void BM_FullSizeDrawSaveAs(benchmark::State &state) { DrawSaveAs(state, kFullSize); }
void BM_FullSizeCairoFloor(benchmark::State &state) { CairoFloor(state, kFullSize); }

} // namespace

BENCHMARK(BM_DrawSaveAs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CairoFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullSizeDrawSaveAs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullSizeCairoFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
