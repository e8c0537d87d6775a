// The batch pictures of "tovalin inspect".
#include "Render.h"

#include "OutputFile.h"
#include "Progress.h"
#include "Session.h"
#include "Statistics.h"
#include "tovalin.h"

#include "Buttons.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace TovalinApp {

namespace {

/// "DIR/stem.ext".
std::string PathOf(const Options &opt, const std::string &stem, const char *ext)
{
   return opt.fOut + "/" + stem + "." + ext;
}

/// The screen pixel along one axis whose position, as the picker reads it
/// (AbsPixeltoX or AbsPixeltoY, then FindFixBin), lies in bin: the one
/// nearest the bin centre; -1 when the bin covers no pixel. The conversion
/// truncates, so the pixel of the bin centre may start in the bin before.
int PixelInBin(TCanvas *c2, const TAxis &axis, int bin, bool vertical)
{
   auto toPixel = [&](double v) { return vertical ? c2->YtoAbsPixel(v) : c2->XtoAbsPixel(v); };
   auto toPosition = [&](int p) { return vertical ? c2->AbsPixeltoY(p) : c2->AbsPixeltoX(p); };
   int a = toPixel(axis.GetBinLowEdge(bin)), b = toPixel(axis.GetBinUpEdge(bin));
   if (a > b) std::swap(a, b);
   const int centre = toPixel(axis.GetBinCenter(bin));
   int best = -1;
   for (int p = a; p <= b + 1; ++p)
      if (axis.FindFixBin(toPosition(p)) == bin && (best < 0 || std::abs(p - centre) < std::abs(best - centre))) best = p;
   return best;
}

/// Screen pixels per bin of map on c2, the smaller of the two directions.
/// How many times wider (or higher) the canvas must be for every bin of map
/// to cover at least two screen pixels that way; 1 when they already do.
double Enlargement(double pixels, int bins)
{
   const double perBin = pixels / std::max(bins, 1);
   return perBin >= 2 ? 1 : std::ceil(2 / std::max(perBin, 1e-3));
}

/// Draws a map on a fresh image canvas, sized for that map, as its picture.
void DrawFresh(Session &session, TH2D *map, int ix0 = 1, int iy0 = 1)
{
   delete FindCanvas("c2");
   session.Inspector().Draw(map);
   ShowPicture(session, map, ix0, iy0);
}

/// The picked pixels' curves, as the key s saves them: DIR/curve_IX_IY.png
/// and .txt. A pick in millimetres is the bin holding that point.
bool RenderPicks(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   if (opt.fPicks.empty()) return true;
   TH2D *map = session.Map(opt.fMap);
   BinPicker picker(FindCanvas("c2"), map);
   bool allRead = true;
   for (const Pick &p : opt.fPicks) {
      const int ix = p.fInBins ? p.fIx : map->GetXaxis()->FindFixBin(p.fU);
      const int iy = p.fInBins ? p.fIy : map->GetYaxis()->FindFixBin(p.fV);
      // The picker would go on showing the last curve it read.
      if (!session.CurveReadable(ix, iy)) {
         err << "tovalin: the curve of pixel (" << ix << ", " << iy << ") cannot be read from "
             << session.CurvesPath() << "; nothing written for it\n";
         allRead = false;
         continue;
      }
      if (!picker.Show(ix, iy)) {
         err << "tovalin: pixel (" << ix << ", " << iy << ") covers no screen pixel of the map and cannot be picked\n";
         return false;
      }
      const std::string stem = "curve_" + std::to_string(ix) + "_" + std::to_string(iy);
      if (!SaveShownCurve(opt, stem, out)) return false;
      if (TH1 *curve = ShownCurve(FindCanvas("c1"))) out << "  " << DescribeCurve(*curve) << "\n";
   }
   return allRead;
}

/// Column and row slices: DIR/MAP_column_N.png, DIR/MAP_row_N.png.
bool RenderSlices(Session &session, const Options &opt, std::ostream &out)
{
   TH2D *map = session.Map(opt.fMap);
   const std::string name = map->GetName();
   for (int ix : opt.fSliceX) {
      session.RestoreTitle(opt.fMap);
      if (session.Inspector().SliceX(map, ix) != 0) return false;
      DressSlice(session, opt.fMap, kColumnSlice, ix);
      if (!SaveCanvas(FindCanvas("c1"), opt, name + "_column_" + std::to_string(ix), out)) return false;
   }
   for (int iy : opt.fSliceY) {
      session.RestoreTitle(opt.fMap);
      if (session.Inspector().SliceY(map, iy) != 0) return false;
      DressSlice(session, opt.fMap, kRowSlice, iy);
      if (!SaveCanvas(FindCanvas("c1"), opt, name + "_row_" + std::to_string(iy), out)) return false;
   }
   return true;
}

/// The map cropped: DIR/MAP_crop.png.
bool RenderCrop(Session &session, const Options &opt, std::ostream &out)
{
   int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
   TH2D *cropped = CropCopy(session, opt, x0, x1, y0, y1);
   if (!cropped) return false;
   DrawFresh(session, cropped, x0, y0);
   out << "crop box of " << session.Map(opt.fMap)->GetName() << ": x bins " << x0 << ".." << x1 << ", y bins " << y0
       << ".." << y1 << "\n";
   return SaveCanvas(FindCanvas("c2"), opt, cropped->GetName(), out);
}

/// The centroid map with the dispersion trend removed: DIR/hmu_dispersion_removed.png.
bool RenderDispersionRemoved(Session &session, const Options &opt, std::ostream &out)
{
   TH2D *hmu = session.Map(TovalinMaps::kMu);
   session.RestoreTitle(TovalinMaps::kMu);
   if (!(opt.fDispersionSlope > 0))
      out << "tovalin: --remove-dispersion " << opt.fDispersionSlope << " is not above 0: the default slope "
          << session.Inspector().GetDispersionSlope() << " is used\n";
   session.ShowOnLibraryMillimetres(); // the library's shift per row is on its own millimetres
   session.Inspector().RemoveDispersion(hmu, opt.fDispersionSlope);
   session.ShowOnPixel(session.DetectorPixel());
   hmu->SetTitle((std::string(session.OriginalTitle(TovalinMaps::kMu)) + ", dispersion removed").c_str());
   DrawFresh(session, hmu);
   return SaveCanvas(FindCanvas("c2"), opt, "hmu_dispersion_removed", out);
}

} // namespace

BinPicker::BinPicker(TCanvas *c2, TH2D *map) : fCanvas(c2), fMap(map)
{
   if (!c2) return;
   // Each way on its own, so that a map of one long row widens the canvas only.
   const TAxis *x = map->GetXaxis(), *y = map->GetYaxis();
   const double fx = Enlargement(c2->XtoAbsPixel(x->GetXmax()) - c2->XtoAbsPixel(x->GetXmin()), map->GetNbinsX());
   const double fy = Enlargement(c2->YtoAbsPixel(y->GetXmin()) - c2->YtoAbsPixel(y->GetXmax()), map->GetNbinsY());
   if (fx == 1 && fy == 1) return;
   fWw = c2->GetWw(), fWh = c2->GetWh();
   c2->SetCanvasSize(UInt_t(std::min(32767.0, fWw * fx)), UInt_t(std::min(32767.0, fWh * fy)));
}

BinPicker::~BinPicker()
{
   if (fWw) fCanvas->SetCanvasSize(fWw, fWh);
}

bool BinPicker::Show(int ix, int iy)
{
   if (!fCanvas) return false;
   fCanvas->cd();
   const int px = PixelInBin(fCanvas, *fMap->GetXaxis(), ix, false);
   const int py = PixelInBin(fCanvas, *fMap->GetYaxis(), iy, true);
   if (px < 0 || py < 0) return false;
   fCanvas->HandleInput(kMouseMotion, px, py);
   return true;
}

TCanvas *FindCanvas(const char *name)
{
   // The cast gives null both when no object has the name and when the object is not a canvas.
   return dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(name));
}

TH1 *ShownCurve(TCanvas *canvas)
{
   if (!canvas) return nullptr;
   TIter next(canvas->GetListOfPrimitives());
   // TH2 derives from TH1, so a map on the canvas has to be ruled out by name. The first
   // one-dimensional histogram in drawing order is taken.
   while (TObject *obj = next())
      if (obj->InheritsFrom("TH1") && !obj->InheritsFrom("TH2")) return static_cast<TH1 *>(obj);
   return nullptr;
}

bool SaveCanvas(TCanvas *canvas, const Options &opt, const std::string &stem, std::ostream &out)
{
   if (!canvas) return false;
   canvas->Update();
   std::vector<std::string> paths = {PathOf(opt, stem, "png")};
   if (!opt.fFormat.empty()) paths.push_back(PathOf(opt, stem, opt.fFormat.c_str()));
   for (const std::string &path : paths) {
      TovalinOutput::RemoveStaleTemporaries(path);
      TovalinOutput::OutputFile file(path);
      std::string ignored;
      if (!file.Create(ignored)) return false;
      // The program names what it wrote itself; the framework's notice is not needed.
      const Int_t level = gErrorIgnoreLevel;
      gErrorIgnoreLevel = kWarning;
      {
         StepLine step("writing " + path);
         canvas->SaveAs(file.Temporary().c_str());
      }
      gErrorIgnoreLevel = level;
      std::error_code ec;
      if (!(std::filesystem::file_size(file.Temporary(), ec) > 0) || ec || !file.Commit(ignored)) return false;
      out << "wrote " << path << "\n";
   }
   return true;
}

std::string CurveText(const TH1 &curve)
{
   std::ostringstream text;
   text << "# " << curve.GetTitle() << "\n";
   if (TF1 *shape = curve.GetFunction("rcshape")) {
      text << "# fit " << shape->GetName() << ", chi2 / ndf = " << shape->GetChisquare() << " / " << shape->GetNDF()
           << "\n";
      for (int i = 0; i < shape->GetNpar(); ++i)
         text << "# " << shape->GetParName(i) << " = " << shape->GetParameter(i) << " +- " << shape->GetParError(i)
              << "\n";
   } else {
      text << "# not fitted\n";
   }
   text << "# theta (urad)  intensity\n" << std::setprecision(10);
   for (int i = 1; i <= curve.GetNbinsX(); ++i)
      text << curve.GetXaxis()->GetBinCenter(i) << " " << curve.GetBinContent(i) << "\n";
   return text.str();
}

bool SaveCurveFile(const TH1 &curve, const std::string &path)
{
   TovalinOutput::RemoveStaleTemporaries(path);
   TovalinOutput::OutputFile file(path);
   std::string ignored;
   if (!file.Create(ignored)) return false;
   // Opening a file makes it the current directory: the program's stays.
   TDirectory *current = gDirectory;
   TFile *f = TFile::Open(file.Temporary().c_str(), "RECREATE");
   bool written = f && f->WriteTObject(&curve, curve.GetName()) > 0;
   if (f) {
      f->Close();
      written = written && !f->TestBit(TFile::kWriteError);
      delete f;
   }
   if (current) current->cd();
   return written && file.Commit(ignored);
}

bool SaveShownCurve(const Options &opt, const std::string &stem, std::ostream &out)
{
   TCanvas *c1 = FindCanvas("c1");
   TH1 *curve = ShownCurve(c1);
   if (!curve) return false;
   const std::string path = PathOf(opt, stem, "txt"), rootPath = PathOf(opt, stem, "root");
   std::string ignored;
   TovalinOutput::RemoveStaleTemporaries(path);
   if (!TovalinOutput::WriteFile(path, CurveText(*curve), ignored)) return false;
   if (!SaveCanvas(c1, opt, stem, out)) return false;
   out << "wrote " << path << "\n";
   if (!SaveCurveFile(*curve, rootPath)) return false;
   out << "wrote " << rootPath << "\n";
   return true;
}

TH2D *CropCopy(Session &session, const Options &opt, int &x0, int &x1, int &y0, int &y1)
{
   TH2D *map = session.Map(opt.fMap);
   session.RestoreTitle(opt.fMap);
   const std::string name = std::string(map->GetName()) + "_crop";
   // An earlier crop (the pictures' before the windows') is replaced, not left behind.
   delete gDirectory->FindObject(name.c_str());
   TH2D *copy = static_cast<TH2D *>(map->Clone(name.c_str()));
   x0 = x1 = y0 = y1 = 0;
   if (opt.fCropBox.size() == 4) x0 = opt.fCropBox[0], x1 = opt.fCropBox[1], y0 = opt.fCropBox[2], y1 = opt.fCropBox[3];
   TH2D *cropped = session.Inspector().Crop(copy, &x0, &x1, &y0, &y1);
   if (!cropped) return nullptr;
   cropped->SetContour(TovalinMaps::UnitMarker(opt.fMap));
   cropped->SetTitle((std::string(session.OriginalTitle(opt.fMap)) + ", cropped").c_str());
   return cropped;
}

void StartPicking(Session &session, const Options &opt, TH2D *map, int ix0, int iy0)
{
   if (!map) {
      map = session.Map(opt.fMap);
      session.RestoreTitle(opt.fMap);
   }
   // The library's hint to move the cursor is for windows: a batch run has none.
   std::ostringstream said;
   std::streambuf *cout = std::cout.rdbuf(said.rdbuf());
   {
      CurvePassProgress progress;
      session.Inspector().PickOn(map);
   }
   std::cout.rdbuf(cout);
   if (!session.ShowOnPixel(session.DetectorPixel())) said << "tovalin: " << PixelClashText(session.DetectorPixel()) << "\n";
   std::istringstream lines(said.str());
   for (std::string line; std::getline(lines, line);)
      if (!gROOT->IsBatch() || line.find("move the cursor over the image") == std::string::npos)
         std::cout << line << "\n";
   std::cout.flush();
   ShowPicture(session, map, ix0, iy0);
}

void DressSlice(Session &session, TovalinMaps::EMap id, SliceKind kind, int index)
{
   TCanvas *c1 = FindCanvas("c1");
   TH1 *slice = ShownCurve(c1);
   if (!slice) return;
   slice->GetXaxis()->SetTitle(kind == kColumnSlice ? "v (mm)" : "u (mm)");
   // The library's slice runs over its own millimetres: onto the detector pixel's.
   const double scale = session.SliceScale(kind == kColumnSlice);
   TAxis *along = slice->GetXaxis();
   along->SetLimits(along->GetXmin() * scale, along->GetXmax() * scale);
   const char *unit = TovalinMaps::kMaps[id].fQuantity == TovalinMaps::kAngle ? "#mu^{}rad" : "arb. units";
   slice->GetYaxis()->SetTitle((std::string(session.OriginalTitle(id)) + " (" + unit + ")").c_str());
   slice->GetYaxis()->SetTitleOffset(1.6f); // beyond the labels, as on the whole-crystal curve
   double lo = 0, hi = 0;
   if (SliceRange(*session.Map(id), *session.Map(TovalinMaps::kBase), kind == kColumnSlice, index, lo, hi)) {
      slice->SetMinimum(lo);
      slice->SetMaximum(hi);
   }
   c1->Modified();
   c1->Update();
}

void ShowPicture(Session &session, TH2D *map, int ix0, int iy0)
{
   TCanvas *c2 = FindCanvas("c2");
   if (!c2) return;
   // Same name and bins, so that the picker finds the crystal's pixels on it.
   TH2D *picture = static_cast<TH2D *>(map->Clone(map->GetName()));
   picture->SetDirectory(nullptr);
   picture->SetBit(TObject::kCanDelete);
   MakePicture(*picture, *session.Map(TovalinMaps::kBase), ix0, iy0);
   session.Inspector().Draw(picture);
   c2->Modified();
   c2->Update();
}

namespace {

/// Whether a map has a pixel whose content is not 0: the box cropping finds.
bool HasNonZeroPixel(const TH2D &map)
{
   for (int iy = 1; iy <= map.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= map.GetNbinsX(); ++ix)
         if (map.GetBinContent(ix, iy) != 0) return true;
   return false;
}

} // namespace

int RenderBatch(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   StartPicking(session, opt);
   // A crop without a window on a map with nothing to crop to is refused
   // before anything is written.
   if (opt.fCrop && opt.fCropBox.empty() && !HasNonZeroPixel(*session.Map(opt.fMap))) {
      err << "tovalin: --crop: " << session.Map(opt.fMap)->GetName()
          << " has no non-zero pixel to crop to; nothing written\n";
      return 1;
   }
   if (!SaveCanvas(FindCanvas("c2"), opt, session.Map(opt.fMap)->GetName(), out)) {
      err << "tovalin: cannot write pictures into " << opt.fOut << "\n";
      return 1;
   }
   if (!SaveCanvas(FindCanvas("c1"), opt, "rcurve", out)) return 1;
   if (TH1 *curve = ShownCurve(FindCanvas("c1"))) out << "  " << DescribeCurve(*curve) << "\n";
   if (!RenderPicks(session, opt, out, err)) return 1;
   if (!RenderSlices(session, opt, out)) return 1;
   if (opt.fCrop && !RenderCrop(session, opt, out)) return 1;
   if (opt.fRemoveDispersion && !RenderDispersionRemoved(session, opt, out)) return 1;
   return 0;
}

} // namespace TovalinApp
