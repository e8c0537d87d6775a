// The all-maps page and the statistics table.
#include "Report.h"

#include "Analysis.h"
#include "OutputFile.h"
#include "Progress.h"
#include "Render.h"
#include "Session.h"
#include "WebView.h"
#include "tovalin.h"

#include "TAxis.h"
#include "TBox.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TH1.h"
#include "TH2.h"
#include "TPad.h"
#include "TROOT.h"
#include "TStyle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>

namespace TovalinApp {

namespace {

/// The unit of a map's values as the page shows it.
const char *PageUnit(const NamedMap &map)
{
   if (map.fUnit == "urad") return "#mu^{}rad";
   if (map.fUnit == "urad/mm") return "#mu^{}rad/mm";
   return map.fUnit.c_str();
}

/// Bins of a map taken into one cell of its picture on a pad whose plot
/// area is pixels wide: one, unless the bins are finer than the pixels.
int BinsPerCell(int bins, double pixels)
{
   return pixels >= 1 && bins > pixels ? (int)std::ceil(bins / pixels) : 1;
}

/// Outlines each region on the pad drawn last, with its name.
void DrawRegions(const std::vector<Region> &regions, const TH2D &grid)
{
   const TAxis *x = grid.GetXaxis(), *y = grid.GetYaxis();
   for (const Region &r : regions) {
      TBox *box = new TBox(x->GetBinLowEdge(r.fIx0), y->GetBinLowEdge(r.fIy0), x->GetBinUpEdge(r.fIx1),
                           y->GetBinUpEdge(r.fIy1));
      box->SetFillStyle(0);
      box->SetLineColor(1);
      box->SetLineWidth(2);
      box->Draw();
   }
}

/// The title a map has on the page.
std::string PageTitle(Session &session, const NamedMap &map, const Options &opt)
{
   std::string what = map.fMeaning;
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m)
      if (map.fName == TovalinMaps::MapName((TovalinMaps::EMap)m)) what = session.OriginalTitle((TovalinMaps::EMap)m);
   const std::string unit = map.fUnit == "urad" ? "µrad" : map.fUnit == "urad/mm" ? "µrad/mm" : map.fUnit;
   return map.fName + ": " + what + " (" + unit + "), " + opt.fSample + " scan " + std::to_string(opt.fScan);
}

/// The measured maps on one canvas, four across, each with its readable
/// colour scale and the regions outlined.
TCanvas *DrawPage(Session &session, const CrystalMaps &crystal, const std::vector<Region> &regions, const Options &opt)
{
   gStyle->SetPalette(1, 0, 1.0);
   gStyle->SetOptStat(0);
   const std::vector<NamedMap> maps = crystal.MeasuredMaps();
   const int rows = ((int)maps.size() + 3) / 4;
   TCanvas *page = new TCanvas("maps", "result maps", 0, 0, 1604, 414 * rows);
   page->Divide(4, rows);
   for (size_t m = 0; m < maps.size(); ++m) {
      TVirtualPad *pad = page->cd((int)m + 1);
      pad->SetRightMargin(0.17f);
      pad->SetLeftMargin(0.14f);
      // A map finer than the pad's pixels is drawn in blocks of bins, one
      // cell per pixel or so, and the page (its PDF above all) stays the
      // same size whatever the detector.
      const TPad *own = dynamic_cast<const TPad *>(pad);
      const double wide = own ? page->GetWw() * own->GetAbsWNDC() * (1 - pad->GetLeftMargin() - pad->GetRightMargin()) : 0;
      const double high = own ? page->GetWh() * own->GetAbsHNDC() * (1 - pad->GetTopMargin() - pad->GetBottomMargin()) : 0;
      const TH2D &full = *maps[m].fMap;
      TH2D *map = NewBlockPicture(full, crystal.Base(), BinsPerCell(full.GetNbinsX(), wide),
                                  BinsPerCell(full.GetNbinsY(), high),
                                  maps[m].fUnit == "arb. units" ? TovalinMaps::kIntensityMarker : TovalinMaps::kAngleMarker,
                                  (maps[m].fName + "_page").c_str());
      map->SetTitle(PageTitle(session, maps[m], opt).c_str());
      map->GetXaxis()->SetTitle("u (mm)");
      map->GetYaxis()->SetTitle("v (mm)");
      map->GetZaxis()->SetTitle(PageUnit(maps[m]));
      map->Draw("colz");
      DrawRegions(regions, crystal.Base());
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
   // The canvas does not copy the curve, so the caller must keep it alive until the canvas has
   // been saved.
   curve->Draw("");
   canvas->Update();
   return canvas;
}

/// One table of statistics: the whole crystal, or a region.
struct Table {
   std::string fName, fWhat;
   std::vector<MapStatistics> fStats; // one per measured map
};

/// The statistics of every measured map over the crystal and each region.
std::vector<Table> ComputeTables(const CrystalMaps &crystal, const std::vector<Region> &regions)
{
   const std::vector<NamedMap> maps = crystal.MeasuredMaps();
   std::vector<Table> tables(1 + regions.size());
   tables[0].fName = "crystal";
   tables[0].fWhat = "the crystal (pixels the validity cut keeps)";
   for (const NamedMap &m : maps) tables[0].fStats.push_back(ComputeStatistics(KeptValues(*m.fMap, crystal.Base())));
   for (size_t r = 0; r < regions.size(); ++r) {
      Table &t = tables[r + 1];
      t.fName = regions[r].fName;
      t.fWhat = regions[r].fName + ", " + DescribeRegion(regions[r], crystal.Base());
      for (const NamedMap &m : maps)
         t.fStats.push_back(ComputeStatistics(KeptValuesIn(*m.fMap, crystal.Base(), regions[r])));
   }
   return tables;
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

/// Whether a table counts no pixel at all (the cut cleared every one, or a
/// region holds none of the crystal).
bool Empty(const Table &t)
{
   for (const MapStatistics &s : t.fStats)
      if (s.fPixels > 0) return false;
   return true;
}

/// The whole-crystal curve's fit: errors scaled by ErrorScale, chi2 / ndf
/// beside them.
void WriteFit(std::FILE *f, const CurveFit &fit)
{
   std::fprintf(f, "\n# whole-crystal rocking curve \"rcurve\", fitted (angles from the scan's first step)\n");
   if (!fit.fOk) {
      std::fprintf(f, "not fitted (no peak, fewer points than parameters, or the fit did not converge)\n");
      return;
   }
   const double k = fit.ErrorScale();
   std::fprintf(f, "centroid  %12.6g +- %.3g urad\n", fit.fCentroid, k * fit.fCentroidError);
   std::fprintf(f, "width     %12.6g +- %.3g urad (sigma)\n", fit.fWidth, k * fit.fWidthError);
   std::fprintf(f, "fwhm      %12.6g +- %.3g urad (2 sqrt(2 ln 2) sigma)\n", fit.Fwhm(),
                fit.Fwhm() / fit.fWidth * k * fit.fWidthError);
   if (k > 1)
      std::fprintf(f, "chi2/ndf  %12.6g / %d = %.4g: errors scaled by sqrt(chi2/ndf) = %.4g\n", fit.fChi2, fit.fNdf,
                   fit.ReducedChi2(), k);
   else
      std::fprintf(f, "chi2/ndf  %12.6g / %d = %.4g: errors as fitted\n", fit.fChi2, fit.fNdf, fit.ReducedChi2());
}

/// The whole-crystal curve measured without a model.
void WriteShape(std::FILE *f, const CurveShape &shape)
{
   std::fprintf(f, "\n# whole-crystal rocking curve measured without a model: outermost half-maximum crossings"
                   " above the baseline (0.1 quantile), linearly interpolated\n");
   if (shape.fWidth) {
      std::fprintf(f, "fwhm      %12.6g urad (measured)\n", shape.fFwhm);
      std::fprintf(f, "midpoint  %12.6g urad\n", shape.fMidpoint);
   } else {
      std::fprintf(f, "fwhm      not measured (the curve does not fall to half its maximum at both ends)\n");
   }
   if (shape.fMass)
      std::fprintf(f, "centre of mass %7.6g urad\n", shape.fCentreOfMass);
   else
      std::fprintf(f, "centre of mass not measured (nothing above the baseline)\n");
}

bool WriteText(const std::string &path, const CrystalMaps &crystal, const std::vector<Table> &tables,
               const CurveFit &fit, const CurveShape &shape, const Options &opt)
{
   Buffer buffer;
   std::FILE *f = buffer.fFile;
   if (!f) return false;
   const std::vector<NamedMap> maps = crystal.MeasuredMaps();
   std::fprintf(f, "# result maps of sample %s scan %d; %s\n", opt.fSample.c_str(), opt.fScan,
                DescribePixelSize(crystal.Size()).c_str());
   for (const Table &t : tables) {
      std::fprintf(f, "\n# over %s\n", t.fWhat.c_str());
      if (Empty(t)) {
         std::fprintf(f, "no pixel: the table is empty (the validity cut keeps none here)\n");
         continue;
      }
      std::fprintf(f, "%-9s %-10s %7s %12s %12s %12s %12s %12s %12s %12s %12s\n", "map", "unit", "pixels", "mean",
                   "std dev", "min", "max", "peak-valley", "median", "p5", "p95");
      for (size_t m = 0; m < maps.size(); ++m) {
         const MapStatistics &s = t.fStats[m];
         const std::string unit = maps[m].fUnit == "arb. units" ? "arb.units" : maps[m].fUnit;
         std::fprintf(f, "%-9s %-10s %7d %12.6g %12.6g %12.6g %12.6g %12.6g %12.6g %12.6g %12.6g\n",
                      maps[m].fName.c_str(), unit.c_str(), s.fPixels, s.fMean, s.fStdDev, s.fMin, s.fMax,
                      s.PeakToValley(), s.fMedian, s.fP5, s.fP95);
      }
   }
   const Curvature &c = crystal.Fit();
   std::fprintf(f, "\n# plane fitted to the centroids of the crystal: mean slope and radius of curvature\n");
   if (c.fOk) {
      std::fprintf(f, "slope u   %12.6g urad/mm   radius u %12.6g m\n", c.fSlopeU, c.RadiusU());
      std::fprintf(f, "slope v   %12.6g urad/mm   radius v %12.6g m\n", c.fSlopeV, c.RadiusV());
   } else {
      std::fprintf(f, "not fitted (fewer than three kept pixels, or all on one line)\n");
   }
   WriteFit(f, fit);
   WriteShape(f, shape);
   return buffer.WriteTo(path);
}

bool WriteCsv(const std::string &path, const CrystalMaps &crystal, const std::vector<Table> &tables,
              const CurveFit &fit, const CurveShape &shape)
{
   Buffer buffer;
   std::FILE *f = buffer.fFile;
   if (!f) return false;
   const std::vector<NamedMap> maps = crystal.MeasuredMaps();
   for (size_t t = 0; t < tables.size(); ++t) {
      // The whole crystal first, as before regions were added; each region in a block of its own.
      const bool region = t > 0;
      if (region) std::fprintf(f, "\nregion,");
      std::fprintf(f, "map,unit,pixels,mean,std_dev,min,max,peak_to_valley,median,p5,p95\n");
      for (size_t m = 0; m < maps.size(); ++m) {
         const MapStatistics &s = tables[t].fStats[m];
         if (region) std::fprintf(f, "%s,", tables[t].fName.c_str());
         if (s.fPixels == 0) { // nothing counted: no number stands for it
            std::fprintf(f, "%s,%s,0,nan,nan,nan,nan,nan,nan,nan,nan\n", maps[m].fName.c_str(), maps[m].fUnit.c_str());
            continue;
         }
         std::fprintf(f, "%s,%s,%d,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g\n", maps[m].fName.c_str(),
                      maps[m].fUnit.c_str(), s.fPixels, s.fMean, s.fStdDev, s.fMin, s.fMax, s.PeakToValley(),
                      s.fMedian, s.fP5, s.fP95);
      }
   }
   const Curvature &c = crystal.Fit();
   std::fprintf(f, "\nfit,unit,slope_u,slope_v,radius_u_m,radius_v_m,pixels\n");
   if (c.fOk)
      std::fprintf(f, "curvature,urad/mm,%.10g,%.10g,%.10g,%.10g,%d\n", c.fSlopeU, c.fSlopeV, c.RadiusU(),
                   c.RadiusV(), c.fPixels);
   else
      std::fprintf(f, "curvature,urad/mm,nan,nan,nan,nan,%d\n", c.fPixels);
   // Errors scaled by error_scale, sqrt(chi2/ndf) when it exceeds 1.
   std::fprintf(f, "\ncurve,unit,centroid,centroid_error,width,width_error,fwhm,fwhm_error,chi2,ndf,error_scale\n");
   const double k = fit.ErrorScale();
   if (fit.fOk)
      std::fprintf(f, "rcurve,urad,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%.10g,%d,%.10g\n", fit.fCentroid,
                   k * fit.fCentroidError, fit.fWidth, k * fit.fWidthError, fit.Fwhm(),
                   fit.Fwhm() / fit.fWidth * k * fit.fWidthError, fit.fChi2, fit.fNdf, k);
   else
      std::fprintf(f, "rcurve,urad,nan,nan,nan,nan,nan,nan,nan,0,nan\n");
   std::fprintf(f, "\nmeasured,unit,fwhm,midpoint,centre_of_mass\n");
   const double nan = std::numeric_limits<double>::quiet_NaN();
   std::fprintf(f, "rcurve_measured,urad,%.10g,%.10g,%.10g\n", shape.fWidth ? shape.fFwhm : nan,
                shape.fWidth ? shape.fMidpoint : nan, shape.fMass ? shape.fCentreOfMass : nan);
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
   // FitOf returns its result by value, so the copy can be deleted right after it; deleting null
   // is harmless.
   CurveFit fit = curve ? FitOf(*curve) : CurveFit();
   delete curve;
   return fit;
}

int WriteReport(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   const PixelSize &size = session.DetectorPixel();
   CrystalMaps crystal;
   std::string error;
   std::vector<Region> regions;
   if (!crystal.Build(session, size, error) || !ResolveRegions(opt, crystal.Base(), regions, error)) {
      err << "tovalin: " << error << "\n";
      return 1;
   }
   out << DescribePixelSize(size) << "\n";
   std::vector<Table> tables;
   {
      StepLine step("statistics of the maps");
      tables = ComputeTables(crystal, regions);
   }
   TH1D *curve = WholeCrystalCurve(session.MicroradPerStep());
   const CurveFit fit = curve ? FitOf(*curve) : CurveFit();
   const CurveShape shape = curve ? MeasureCurve(*curve) : CurveShape();

   Options pictures = opt;
   pictures.fFormat = "pdf";
   TCanvas *page = DrawPage(session, crystal, regions, opt);
   bool ok = SaveCanvas(page, pictures, "maps", out);
   if (curve) {
      pictures.fFormat.clear();
      ok = SaveCanvas(DrawWholeCrystal(curve), pictures, "rcurve", out) && ok;
   }
   const std::string txt = opt.fOut + "/stats.txt", csv = opt.fOut + "/stats.csv";
   ok = WriteText(txt, crystal, tables, fit, shape, opt) && ok;
   ok = WriteCsv(csv, crystal, tables, fit, shape) && ok;
   if (!ok) {
      err << "tovalin: cannot write the report into " << opt.fOut << "\n";
      return 1;
   }
   out << "wrote " << txt << "\nwrote " << csv << "\n";
   char line[200];
   const Curvature &c = crystal.Fit();
   if (c.fOk) {
      std::snprintf(line, sizeof(line), "radius of curvature: %.4g m along u, %.4g m along v", c.RadiusU(), c.RadiusV());
      out << line << "\n";
   }
   if (opt.fHtml && !TovalinWeb::WriteHtmlReport(*page, curve, opt, out, err)) return 1;
   if (fit.fOk) {
      std::snprintf(line, sizeof(line), "whole crystal: centroid %.1f µrad, width %.1f µrad, FWHM %.1f µrad",
                    fit.fCentroid, fit.fWidth, fit.Fwhm());
      out << line << "\n";
   } else {
      out << "whole crystal: not fitted\n";
   }
   if (shape.fWidth) {
      std::snprintf(line, sizeof(line), "whole crystal measured: FWHM %.1f µrad, midpoint %.1f µrad", shape.fFwhm,
                    shape.fMidpoint);
      out << line << "\n";
   }
   return 0;
}

} // namespace TovalinApp
