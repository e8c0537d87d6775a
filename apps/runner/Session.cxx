// Opening one scan's inputs for the tovalin program.
#include "Session.h"

#include "tovalin.h"

#include "TAxis.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TNamed.h"
#include "TROOT.h"
#include "TTree.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TovalinApp {

namespace {

/// Whether a file can be read.
bool Readable(const std::string &path)
{
   std::error_code ec;
   return !path.empty() && std::filesystem::is_regular_file(path, ec) && std::ifstream(path).good();
}

/// Opens a file quietly: a bad file is told by the caller's one line, not by
/// the framework's own messages.
TFile *OpenQuietly(const std::string &path)
{
   const Int_t level = gErrorIgnoreLevel;
   gErrorIgnoreLevel = kFatal;
   TFile *file = TFile::Open(path.c_str(), "READ");
   gErrorIgnoreLevel = level;
   if (file && file->IsZombie()) {
      delete file;
      file = nullptr;
   }
   return file;
}

/// The curves of a curve file: their number and, when the last curve's
/// title tells it ("pixel (NX, NY)", as the tools write it), their grid.
struct CurveCount {
   Long64_t fCurves = -1; // -1: the file is not usable
   int fNx = 0, fNy = 0;  // 0: not told
};

/// Counts the curves in the curve file's tree; fCurves -1, with error set,
/// when it is not usable.
CurveCount CountCurves(const std::string &path, std::string &error)
{
   TDirectory *previous = gDirectory;
   TFile *file = OpenQuietly(path);
   CurveCount count;
   if (!file) {
      error = "cannot open " + path + " as a curve file";
   } else if (TTree *tree = dynamic_cast<TTree *>(file->Get("rctree"))) {
      count.fCurves = tree->GetEntries();
      TH1D *curve = nullptr;
      const Int_t level = gErrorIgnoreLevel;
      gErrorIgnoreLevel = kFatal;
      if (count.fCurves > 0 && tree->SetBranchAddress("rchist", &curve) >= 0 && tree->GetEntry(count.fCurves - 1) > 0 &&
          curve && std::sscanf(curve->GetTitle(), "pixel (%d, %d)", &count.fNx, &count.fNy) != 2)
         count.fNx = count.fNy = 0;
      gErrorIgnoreLevel = level;
      tree->ResetBranchAddresses();
      delete curve;
   } else {
      error = path + " holds no tree \"rctree\"";
   }
   delete file;
   if (previous) previous->cd();
   return count;
}

/// Whether two maps share one grid of bins.
bool SameGrid(TH2D *a, TH2D *b)
{
   return a->GetNbinsX() == b->GetNbinsX() && a->GetNbinsY() == b->GetNbinsY();
}

} // namespace

Session::Session() = default;

/// Deletes the inspector (which closes the curve file), then the maps file.
Session::~Session()
{
   fInspector.reset();
   delete fMapsFile;
}

bool Session::Open(const Options &opt, std::string &error)
{
   if (!Readable(opt.fCurves)) return error = "cannot read the curve file " + opt.fCurves, false;
   if (!Readable(opt.fLog) && !Readable(opt.fLog + ".info"))
      return error = "cannot read the scan log " + opt.fLog, false;
   if (!Readable(opt.fMaps)) return error = "cannot read the maps file " + opt.fMaps, false;
   const CurveCount curves = CountCurves(opt.fCurves, error);
   if (curves.fCurves < 0) return false;

   // The order of the prompt session: the inspector, then the maps file,
   // which becomes the current directory where the maps are looked up.
   fInspector.reset(new tovalin(opt.fSample.c_str(), opt.fScan, opt.fCurves.c_str(), opt.fLog.c_str()));
   fMapsFile = OpenQuietly(opt.fMaps);
   if (!fMapsFile) return error = "cannot open " + opt.fMaps + " as a maps file", false;
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const char *name = TovalinMaps::MapName((TovalinMaps::EMap)m);
      fMaps[m] = dynamic_cast<TH2D *>(fMapsFile->Get(name));
      if (!fMaps[m]) return error = opt.fMaps + " has no map " + name + " (a TH2D)", false;
      if (!SameGrid(fMaps[m], fMaps[TovalinMaps::kBase]))
         return error = std::string("map ") + name + " has another grid than hbase", false;
      fTitles[m] = fMaps[m]->GetTitle();
   }
   TH2D *base = fMaps[TovalinMaps::kBase];
   const Long64_t pixels = (Long64_t)base->GetNbinsX() * base->GetNbinsY();
   if (pixels < 1) return error = "the maps in " + opt.fMaps + " have no pixels", false;
   // One curve per map pixel, or the two files are not of one scan.
   if (curves.fCurves != pixels) {
      std::ostringstream s;
      s << opt.fCurves << " holds " << curves.fCurves << " curves";
      if (curves.fNx > 0) s << " (" << curves.fNx << " x " << curves.fNy << " pixels)";
      s << " but the maps in " << opt.fMaps << " have " << base->GetNbinsX() << " x " << base->GetNbinsY() << " = "
        << pixels << " pixels: not one scan";
      return error = s.str(), false;
   }
   fMicroradPerStep = fInspector->GetMicroradPerStep();
   if (!(fMicroradPerStep > 0)) {
      std::ostringstream s;
      s << "scan " << opt.fScan << " is not in the scan log " << opt.fLog;
      return error = s.str(), false;
   }
   fMapsFile->cd();
   return true;
}

bool Session::CheckMethods(const Options &opt, std::string &error) const
{
   TH2D *map = fMaps[opt.fMap];
   const int nx = map->GetNbinsX(), ny = map->GetNbinsY();
   std::ostringstream s;
   for (const Pick &p : opt.fPicks) {
      if (p.fInBins && (p.fIx < 1 || p.fIx > nx || p.fIy < 1 || p.fIy > ny)) {
         s << "--pick-bin " << p.fIx << "," << p.fIy << " is outside the map's bins 1.." << nx << ", 1.." << ny;
         break;
      }
      if (p.fInBins) continue;
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      MillimetreRange(u0, u1, v0, v1);
      if (!(p.fU >= u0 && p.fU < u1 && p.fV >= v0 && p.fV < v1)) {
         s << "--pick " << p.fU << "," << p.fV << " is outside the map (u " << u0 << " to " << u1 << " mm, v " << v0
           << " to " << v1 << " mm)";
         break;
      }
   }
   for (int ix : opt.fSliceX)
      if (s.str().empty() && (ix < 0 || ix >= nx)) s << "--slice-x " << ix << " is outside the columns 0.." << nx - 1;
   for (int iy : opt.fSliceY)
      if (s.str().empty() && (iy < 0 || iy >= ny)) s << "--slice-y " << iy << " is outside the rows 0.." << ny - 1;
   if (s.str().empty() && opt.fCropBox.size() == 4) {
      const std::vector<int> &b = opt.fCropBox;
      if (b[0] < 1 || b[0] > b[1] || b[1] > nx || b[2] < 1 || b[2] > b[3] || b[3] > ny)
         s << "--crop " << b[0] << "," << b[1] << "," << b[2] << "," << b[3] << " is not a bin window within 1.." << nx
           << ", 1.." << ny;
   }
   error = s.str();
   return error.empty();
}

void Session::MillimetreRange(double &u0, double &u1, double &v0, double &v1) const
{
   const TH2D *base = fMaps[TovalinMaps::kBase];
   const TAxis *x = base->GetXaxis(), *y = base->GetYaxis();
   u0 = x->GetXmin(), u1 = x->GetXmax(), v0 = y->GetXmin(), v1 = y->GetXmax();
   // Still in pixels (the pixel-unit test): the range normalization will give.
   if (x->GetXmax() == (double)base->GetNbinsX()) {
      const double mm = fInspector->GetMicronsPerPixel() / 1000;
      u0 = v0 = 0;
      u1 = base->GetNbinsX() * mm;
      v1 = base->GetNbinsY() * mm * fInspector->GetPixelAspectRatio();
   }
}

bool Session::StoredPixelSize(double &u, double &v) const
{
   TNamed *stored = fMapsFile ? dynamic_cast<TNamed *>(fMapsFile->Get("pixelsize")) : nullptr;
   if (!stored) return false;
   std::istringstream in(stored->GetTitle());
   double a = 0, b = 0;
   if (!(in >> a >> b) || !(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return false;
   u = a, v = b;
   return true;
}

double Session::LibraryMicronsPerPixel() const
{
   return fInspector->GetMicronsPerPixel();
}

double Session::LibraryAspectRatio() const
{
   return fInspector->GetPixelAspectRatio();
}

void Session::RestoreTitle(TovalinMaps::EMap map) const
{
   fMaps[map]->SetTitle(fTitles[map].c_str());
}

} // namespace TovalinApp
