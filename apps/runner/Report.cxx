// The all-maps page and the statistics table.
#include "Report.h"

#include "OutputFile.h"
#include "Render.h"
#include "Session.h"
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
#include <cstdlib>
#include <fstream>

namespace TovalinApp {

namespace {

/// The unit of a map's values once normalized.
const char *UnitOf(TovalinMaps::EMap map)
{
   return TovalinMaps::kMaps[map].fQuantity == TovalinMaps::kAngle ? "µrad" : "arb. units";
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
      MakePicture(*map, *session.Map(TovalinMaps::kBase));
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

/// Text formatted into memory, then written out through a temporary beside its final name.
struct Buffer {
   char *fData = nullptr;
   size_t fSize = 0;
   std::FILE *fFile = open_memstream(&fData, &fSize);

   ~Buffer()
   {
      if (fFile) std::fclose(fFile);
      std::free(fData);
   }
   bool WriteTo(const std::string &path)
   {
      const bool closed = std::fclose(fFile) == 0;
      fFile = nullptr;
      std::string ignored;
      TovalinOutput::RemoveStaleTemporaries(path);
      return closed && TovalinOutput::WriteFile(path, std::string(fData, fSize), ignored);
   }
};

bool WriteText(const std::string &path, const MapStatistics *stats, const CurveFit &fit, const Options &opt)
{
   Buffer buffer;
   std::FILE *f = buffer.fFile;
   if (!f) return false;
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
   return buffer.WriteTo(path);
}

bool WriteCsv(const std::string &path, const MapStatistics *stats, const CurveFit &fit)
{
   Buffer buffer;
   std::FILE *f = buffer.fFile;
   if (!f) return false;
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
   return buffer.WriteTo(path);
}

/// A copy of "rcurve" on the axis picking gives it, fitted; null without one.
TH1D *WholeCrystalCurve(double microradPerStep)
{
   TH1D *rcurve = dynamic_cast<TH1D *>(gROOT->FindObject("rcurve"));
   if (!rcurve) return nullptr;
   TH1D *curve = static_cast<TH1D *>(rcurve->Clone("rcurve_fit"));
   // One step per bin, the origin kept, as the picker shows curves.
   TAxis *axis = curve->GetXaxis();
   const double n = curve->GetNbinsX(), width = (axis->GetXmax() - axis->GetXmin()) / n;
   const double first = width > 0 && std::isfinite(width) ? axis->GetXmin() / width : 0;
   axis->SetLimits(first * microradPerStep, (first + n) * microradPerStep);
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
   ok = WriteText(txt, stats, fit, opt) && ok;
   ok = WriteCsv(csv, stats, fit) && ok;
   if (!ok) {
      err << "tovalin: cannot write the report into " << opt.fOut << "\n";
      return 1;
   }
   out << "wrote " << txt << "\nwrote " << csv << "\n";
   if (fit.fOk) {
      char line[160];
      std::snprintf(line, sizeof(line), "whole crystal: centroid %.1f µrad, width %.1f µrad, FWHM %.1f µrad",
                    fit.fCentroid, fit.fWidth, fit.Fwhm());
      out << line << "\n";
   }
   return 0;
}

} // namespace TovalinApp
