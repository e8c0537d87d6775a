// The all-maps page and the statistics table.
#include "Report.h"

#include "Render.h"
#include "Session.h"
#include "WebView.h"
#include "tovalin.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TStyle.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace TovalinApp {

namespace {

/// The unit of a map's values once normalized.
const char *UnitOf(TovalinMaps::EMap map)
{
   return TovalinMaps::kMaps[map].fQuantity == TovalinMaps::kAngle ? "µrad" : "arb. units";
}

/// Empties the pixels the statistics leave out, so that the page shows the
/// crystal the numbers describe (a copy of the map only).
void BlankOutsideCrystal(TH2D &map, const TH2D &hbase)
{
   for (int iy = 1; iy <= map.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= map.GetNbinsX(); ++ix) {
         const double base = hbase.GetBinContent(ix, iy);
         if (base == 0 || !std::isfinite(base)) map.SetBinContent(ix, iy, 0);
      }
}

/// Lifts the crystal's values below the colour scale onto its lowest colour,
/// as those above it take the highest (a copy of the map only).
void RaiseToMinimum(TH2D &map)
{
   const double lo = map.GetMinimumStored();
   for (int iy = 1; iy <= map.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= map.GetNbinsX(); ++ix) {
         const double v = map.GetBinContent(ix, iy);
         if (v != 0 && v < lo) map.SetBinContent(ix, iy, lo);
      }
}

/// The eight maps on one canvas, 4 x 2, each with its readable colour scale.
TCanvas *DrawPage(Session &session, const Options &opt)
{
   gStyle->SetPalette(1, 0, 1.0);
   gStyle->SetOptStat(0);
   TCanvas *page = new TCanvas("maps", "result maps", 0, 0, 1604, 828);
   page->Divide(4, 2);
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinMaps::EMap id = (TovalinMaps::EMap)m;
      TH2D *map = static_cast<TH2D *>(session.Map(id)->Clone(Form("%s_page", TovalinMaps::MapName(id))));
      map->SetTitle(Form("%s: %s (%s), %s scan %d", TovalinMaps::MapName(id), session.OriginalTitle(id),
                         UnitOf(id), opt.fSample.c_str(), opt.fScan));
      map->GetXaxis()->SetTitle("u (mm)");
      map->GetYaxis()->SetTitle("v (mm)");
      if (TovalinMaps::kMaps[m].fQuantity == TovalinMaps::kAngle) map->GetZaxis()->SetTitle("#mu^{}rad");
      BlankOutsideCrystal(*map, *session.Map(TovalinMaps::kBase));
      ApplyReadableScale(*map, *session.Map(TovalinMaps::kBase));
      RaiseToMinimum(*map);
      TVirtualPad *pad = page->cd(m + 1);
      pad->SetRightMargin(0.17f);
      pad->SetLeftMargin(0.14f);
      map->Draw("colz");
   }
   page->cd();
   page->Update();
   return page;
}

/// The fitted whole-crystal curve on a canvas of its own.
TCanvas *DrawWholeCrystal(TH1 *curve)
{
   TCanvas *canvas = new TCanvas("rc", "whole-crystal rocking curve", 0, 0, 600, 500);
   canvas->SetLeftMargin(0.15f);
   canvas->SetTopMargin(0.12f);
   curve->Draw("");
   canvas->Update();
   return canvas;
}

void WriteText(const std::string &path, const MapStatistics *stats, const CurveFit &fit, const Options &opt)
{
   std::FILE *f = std::fopen(path.c_str(), "w");
   if (!f) return;
   std::fprintf(f, "# result maps of sample %s scan %d over the crystal (pixels the validity cut keeps)\n",
                opt.fSample.c_str(), opt.fScan);
   std::fprintf(f, "%-7s %-11s %7s %14s %14s %14s %14s %14s\n", "map", "unit", "pixels", "mean", "std dev", "min",
                "max", "peak-valley");
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const MapStatistics &s = stats[m];
      const char *unit = TovalinMaps::kMaps[m].fQuantity == TovalinMaps::kAngle ? "urad" : "arb.units";
      std::fprintf(f, "%-7s %-11s %7d %14.6g %14.6g %14.6g %14.6g %14.6g\n", TovalinMaps::MapName((TovalinMaps::EMap)m),
                   unit, s.fPixels, s.fMean, s.fStdDev, s.fMin, s.fMax, s.PeakToValley());
   }
   std::fprintf(f, "\n# whole-crystal rocking curve \"rcurve\", fitted (angles from the scan's first step)\n");
   if (fit.fOk) {
      std::fprintf(f, "centroid  %12.6g +- %.3g urad\n", fit.fCentroid, fit.fCentroidError);
      std::fprintf(f, "width     %12.6g +- %.3g urad (sigma)\n", fit.fWidth, fit.fWidthError);
      std::fprintf(f, "fwhm      %12.6g +- %.3g urad (2 sqrt(2 ln 2) sigma)\n", fit.Fwhm(),
                   fit.Fwhm() / fit.fWidth * fit.fWidthError);
   } else {
      std::fprintf(f, "not fitted\n");
   }
   std::fclose(f);
}

void WriteCsv(const std::string &path, const MapStatistics *stats, const CurveFit &fit)
{
   std::FILE *f = std::fopen(path.c_str(), "w");
   if (!f) return;
   std::fprintf(f, "map,unit,pixels,mean,std_dev,min,max,peak_to_valley\n");
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const MapStatistics &s = stats[m];
      const char *unit = TovalinMaps::kMaps[m].fQuantity == TovalinMaps::kAngle ? "urad" : "arb. units";
      std::fprintf(f, "%s,%s,%d,%.10g,%.10g,%.10g,%.10g,%.10g\n", TovalinMaps::MapName((TovalinMaps::EMap)m), unit,
                   s.fPixels, s.fMean, s.fStdDev, s.fMin, s.fMax, s.PeakToValley());
   }
   std::fprintf(f, "\ncurve,unit,centroid,centroid_error,width,width_error,fwhm,fwhm_error\n");
   if (fit.fOk)
      std::fprintf(f, "rcurve,urad,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g\n", fit.fCentroid, fit.fCentroidError,
                   fit.fWidth, fit.fWidthError, fit.Fwhm(), fit.Fwhm() / fit.fWidth * fit.fWidthError);
   else
      std::fprintf(f, "rcurve,urad,nan,nan,nan,nan,nan,nan\n");
   std::fclose(f);
}

/// A copy of "rcurve" on the axis picking gives it, fitted; null without one.
TH1D *WholeCrystalCurve(double microradPerStep)
{
   TH1D *rcurve = dynamic_cast<TH1D *>(gROOT->FindObject("rcurve"));
   if (!rcurve) return nullptr;
   TH1D *curve = static_cast<TH1D *>(rcurve->Clone("rcurve_fit"));
   curve->GetXaxis()->SetLimits(0, curve->GetNbinsX() * microradPerStep);
   curve->GetXaxis()->SetTitle("theta (#mu^{}rad)");
   curve->GetYaxis()->SetTitle("intensity (arb. units)");
   curve->GetYaxis()->SetTitleOffset(1.6f);
   tovalin::PointFit(curve);
   return curve;
}

} // namespace

CurveFit FitWholeCrystal(double microradPerStep)
{
   TH1D *curve = WholeCrystalCurve(microradPerStep);
   CurveFit fit = curve ? FitOf(*curve) : CurveFit();
   delete curve;
   return fit;
}

int WriteReport(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   if (session.Inspector().Normalize() != 0) {
      err << "tovalin: the maps could not be normalized\n";
      return 1;
   }
   MapStatistics stats[TovalinMaps::kNumMaps];
   const TH2D &hbase = *session.Map(TovalinMaps::kBase);
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m)
      stats[m] = ComputeStatistics(KeptValues(*session.Map((TovalinMaps::EMap)m), hbase));
   TH1D *curve = WholeCrystalCurve(session.MicroradPerStep());
   const CurveFit fit = curve ? FitOf(*curve) : CurveFit();

   Options pictures = opt;
   pictures.fFormat = "pdf";
   TCanvas *page = DrawPage(session, opt);
   bool ok = SaveCanvas(page, pictures, "maps", out);
   if (curve) {
      pictures.fFormat.clear();
      ok = SaveCanvas(DrawWholeCrystal(curve), pictures, "rcurve", out) && ok;
   }
   const std::string txt = opt.fOut + "/stats.txt", csv = opt.fOut + "/stats.csv";
   WriteText(txt, stats, fit, opt);
   WriteCsv(csv, stats, fit);
   ok = ok && std::ifstream(txt).good() && std::ifstream(csv).good();
   if (!ok) {
      err << "tovalin: cannot write the report into " << opt.fOut << "\n";
      return 1;
   }
   out << "wrote " << txt << "\nwrote " << csv << "\n";
   if (opt.fHtml && !TovalinWeb::WriteHtmlReport(*page, curve, stats, fit, opt, out, err)) return 1;
   if (fit.fOk) {
      char line[160];
      std::snprintf(line, sizeof(line), "whole crystal: centroid %.1f µrad, width %.1f µrad, FWHM %.1f µrad",
                    fit.fCentroid, fit.fWidth, fit.Fwhm());
      out << line << "\n";
   }
   return 0;
}

} // namespace TovalinApp
