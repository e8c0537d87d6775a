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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

/// Splits a line at runs of spaces, as the library's log reader does.
std::vector<std::string> Tokens(const std::string &line)
{
   std::vector<std::string> tokens;
   std::string token;
   std::istringstream in(line);
   while (std::getline(in, token, ' '))
      if (!token.empty()) tokens.push_back(token);
   return tokens;
}

/// Whether the whole text is a finite number.
bool IsNumber(const std::string &text, double &value)
{
   char *end = nullptr;
   value = std::strtod(text.c_str(), &end);
   return !text.empty() && *end == '\0' && std::isfinite(value);
}

// A scan-log format: the words that start the line of a scan, the fields
// the angle step is worked out from, and what they are.
struct LogFormat {
   const char *fHead;        // "#S" or "scan"
   const char *fLayout;      // the fields, for the message
   std::vector<int> fFields; // angle fields, then the step count (-1: none)
   int fSteps;
};
const LogFormat kScanLog = {"#S", "#S N command motor start end steps", {4, 5}, 6};
const LogFormat kCompanion = {"scan", "scan N . start . . end . . steps . . step", {12}, -1};

/// What is wrong with one scan line of the format, or "" when it is sound.
std::string LineFault(const std::vector<std::string> &tokens, const LogFormat &format)
{
   const size_t needed = (size_t)std::max(format.fSteps, format.fFields.back()) + 1;
   if (tokens.size() < needed)
      return std::to_string(tokens.size()) + " fields where " + std::to_string(needed) + " are needed (" +
             format.fLayout + ")";
   std::vector<double> angles;
   for (int field : format.fFields) {
      double v = 0;
      if (!IsNumber(tokens[field], v))
         return "field " + std::to_string(field + 1) + " '" + tokens[field] + "' is not an angle in degrees";
      angles.push_back(v);
   }
   if (format.fSteps >= 0) {
      double steps = 0;
      if (!IsNumber(tokens[format.fSteps], steps) || !(steps >= 1) || steps != std::floor(steps))
         return "field " + std::to_string(format.fSteps + 1) + " '" + tokens[format.fSteps] +
                "' is not a number of steps";
      if (angles[0] == angles[1]) return "the start and end angles are equal";
   } else if (angles[0] == 0) {
      return "the angle step is 0";
   }
   return "";
}

/// Checks the lines of the scan the library's reader would take (every line
/// beginning with the scan's pattern): false with error naming the first
/// unsound one, or saying that the scan is not there.
bool CheckScanLog(const std::string &path, const LogFormat &format, int scan, std::string &error)
{
   std::ifstream in(path);
   const std::string pattern = std::string(format.fHead) + " " + std::to_string(scan);
   std::string line;
   bool found = false;
   for (int number = 1; std::getline(in, line); ++number) {
      const size_t start = line.find_first_not_of(" \t\r\n\f\v");
      if (start == std::string::npos || line.compare(start, pattern.size(), pattern) != 0) continue;
      const std::string text = line.substr(start, line.find_last_not_of("\r") + 1 - start);
      const std::string fault = LineFault(Tokens(text), format);
      if (!fault.empty()) {
         error = "line " + std::to_string(number) + " of the scan log " + path + " ('" + text + "'): " + fault;
         return false;
      }
      found = true;
   }
   if (!found) error = "scan " + std::to_string(scan) + " is not in the scan log " + path;
   return found;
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
   // The log is read as the library reads it: the companion only when the log cannot be.
   if (Readable(opt.fLog) ? !CheckScanLog(opt.fLog, kScanLog, opt.fScan, error)
                          : !CheckScanLog(opt.fLog + ".info", kCompanion, opt.fScan, error))
      return false;

   // The order of the prompt session: the inspector, then the maps file,
   // which becomes the current directory where the maps are looked up.
   fCurves = opt.fCurves;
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
   fPixel = ChoosePixelSize(opt, *this);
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
   // Still in pixels (the pixel-unit test): the range the detector pixel gives.
   if (x->GetXmax() == (double)base->GetNbinsX()) {
      u0 = v0 = 0;
      u1 = base->GetNbinsX() * fPixel.fU / 1000;
      v1 = base->GetNbinsY() * fPixel.fV / 1000;
      return;
   }
   const double libraryU = LibraryMicronsPerPixel(), libraryV = libraryU * LibraryAspectRatio();
   const double fu = fPixel.fU / (fShownU > 0 ? fShownU : libraryU), fv = fPixel.fV / (fShownV > 0 ? fShownV : libraryV);
   u0 = x->GetXmin() * fu, u1 = x->GetXmax() * fu, v0 = y->GetXmin() * fv, v1 = y->GetXmax() * fv;
}

bool Session::StoredPixelSize(double &u, double &v) const
{
   // A TNamed read from a file belongs to its reader.
   std::unique_ptr<TObject> object(fMapsFile ? fMapsFile->Get("pixelsize") : nullptr);
   TNamed *stored = dynamic_cast<TNamed *>(object.get());
   if (!stored) return false;
   std::istringstream in(stored->GetTitle());
   double a = 0, b = 0;
   if (!(in >> a >> b) || !(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) return false;
   u = a, v = b;
   return true;
}

TH2D *Session::ExtraMap(const char *name) const
{
   TH2D *map = fMapsFile ? dynamic_cast<TH2D *>(fMapsFile->Get(name)) : nullptr;
   return map && SameGrid(map, fMaps[TovalinMaps::kBase]) ? map : nullptr;
}

bool Session::ShowOnPixel(const PixelSize &size)
{
   const double libraryU = LibraryMicronsPerPixel(), libraryV = libraryU * LibraryAspectRatio();
   const double fromU = fShownU > 0 ? fShownU : libraryU, fromV = fShownV > 0 ? fShownV : libraryV;
   const TH2D *base = fMaps[TovalinMaps::kBase];
   if (base->GetXaxis()->GetXmax() == (double)base->GetNbinsX()) return true; // raw maps: nothing to rescale yet
   const double u1 = base->GetXaxis()->GetXmax() * size.fU / fromU, v1 = base->GetYaxis()->GetXmax() * size.fV / fromV;
   if (u1 == (double)base->GetNbinsX() || v1 == (double)base->GetNbinsY()) return false;
   for (TH2D *map : fMaps) {
      TAxis *x = map->GetXaxis(), *y = map->GetYaxis();
      x->SetLimits(x->GetXmin() * size.fU / fromU, x->GetXmax() * size.fU / fromU);
      y->SetLimits(y->GetXmin() * size.fV / fromV, y->GetXmax() * size.fV / fromV);
   }
   fShownU = size.fU, fShownV = size.fV;
   return true;
}

double Session::SliceScale(bool alongV) const
{
   const double libraryU = LibraryMicronsPerPixel();
   if (alongV) return fShownV > 0 ? fShownV / (libraryU * LibraryAspectRatio()) : 1;
   return fShownU > 0 ? fShownU / libraryU : 1;
}

void Session::ShowOnLibraryMillimetres()
{
   PixelSize library;
   library.fU = LibraryMicronsPerPixel();
   library.fV = library.fU * LibraryAspectRatio();
   if (fShownU > 0) ShowOnPixel(library);
   fShownU = fShownV = 0;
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

/// Reads the entry through a file of its own, quietly: the caller names the pixel.
bool Session::CurveReadable(int ix, int iy) const
{
   const TH2D *base = fMaps[TovalinMaps::kBase];
   if (!base || ix < 1 || iy < 1 || ix > base->GetNbinsX() || iy > base->GetNbinsY()) return false;
   TDirectory *previous = gDirectory;
   TFile *file = OpenQuietly(fCurves);
   TTree *tree = file ? dynamic_cast<TTree *>(file->Get("rctree")) : nullptr;
   TH1D *curve = nullptr;
   bool ok = false;
   if (tree && tree->SetBranchAddress("rchist", &curve) >= 0) {
      const Int_t level = gErrorIgnoreLevel;
      gErrorIgnoreLevel = kFatal;
      ok = tree->GetEntry((Long64_t)(iy - 1) * base->GetNbinsX() + (ix - 1)) > 0;
      gErrorIgnoreLevel = level;
      tree->ResetBranchAddresses();
   }
   delete file;
   delete curve;
   if (previous) previous->cd();
   return ok;
}

} // namespace TovalinApp
