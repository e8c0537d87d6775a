// tovalin-fit's work: fit every pixel curve of a curve file with mendrak and
// write the eight result maps into a maps file, so that a run that is killed
// never leaves a file that looks complete. Written with ROOT's API.
#ifndef TOVALIN_TOOLS_FITCURVES_H
#define TOVALIN_TOOLS_FITCURVES_H

#include "OutputFile.h"
#include "ProgressLine.h"
#include "mendrak.h"

#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TNamed.h"
#include "TTree.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace TovalinTools {

/// What to fit and where to write it; each field is one command-line option.
struct FitOptions {
   std::string fCurves;   // the curve file: tree "rctree", branch "rchist"
   std::string fMaps;     // the maps file to write
   Int_t fThreads = 0;    // 0: every core
   Int_t fCompress = 101; // compression setting of the maps file (ROOT's default)
   Int_t fNx = 0;         // pixels per row; 0: from the last curve's title
   bool fQuiet = false;
};

/// The pixel grid of a tree of curves: nx given, or read from the title
/// "pixel (NX, NY)" of its last curve; false with err set when neither tells it.
inline bool CurveGrid(TTree *tree, const std::string &file, Int_t nxGiven, Int_t &nx, Int_t &ny, std::string &err)
{
   const Long64_t n = tree->GetEntries();
   if (n <= 0) {
      err = file + ": the tree rctree holds no curves";
      return false;
   }
   if (nxGiven > 0) {
      if (n % nxGiven != 0 || n / nxGiven > 1000000000) {
         err = file + ": " + std::to_string(n) + " curves do not make rows of " + std::to_string(nxGiven) + " pixels";
         return false;
      }
      nx = nxGiven;
      ny = (Int_t)(n / nxGiven);
      return true;
   }
   // Our own buffer, so that the tree never owns what it reads into.
   Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D();
   TH1::AddDirectory(add);
   int ix = 0, iy = 0;
   bool ok = tree->SetBranchAddress("rchist", &curve) >= 0 && tree->GetEntry(n - 1) > 0 && curve &&
             std::sscanf(curve->GetTitle(), "pixel (%d, %d)", &ix, &iy) == 2 && ix > 0 && iy > 0 &&
             (Long64_t)ix * iy == n;
   tree->ResetBranchAddresses();
   delete curve;
   if (!ok) {
      err = file + ": cannot tell the pixel grid from the curves' titles; give --nx";
      return false;
   }
   nx = ix;
   ny = iy;
   return true;
}

/// Writes the maps (and the curve file's "pixelsize", when given) into path
/// through a temporary file in the same folder, renamed to path only once it
/// is complete.
inline bool WriteMapsFile(const std::vector<TH2D *> &maps, const std::string &path, std::string &err,
                          const TNamed *pixelSize = nullptr, Int_t compress = 101)
{
   TovalinOutput::RemoveStaleTemporaries(path);
   TovalinOutput::OutputFile out(path);
   if (!out.Create(err)) {
      err = "cannot write " + path;
      return false;
   }
   Int_t ignore = gErrorIgnoreLevel; // our message, not the framework's, on failure
   gErrorIgnoreLevel = kFatal;
   TFile *file = TFile::Open(out.Temporary().c_str(), "RECREATE", "", compress);
   gErrorIgnoreLevel = ignore;
   bool ok = file && !file->IsZombie();
   for (size_t m = 0; ok && m < maps.size(); ++m) ok = file->WriteTObject(maps[m]) > 0;
   if (ok && pixelSize) ok = file->WriteTObject(pixelSize) > 0;
   if (file) {
      file->Close();
      delete file;
   }
   if (!ok || !out.Commit(err)) {
      err = "cannot write " + path;
      return false;
   }
   return true;
}

/// Fits the curves and writes the maps; false on bad input, with err set to
/// one line (left empty when the fitter has reported the problem itself),
/// and then no maps file is written.
/// pixelSize, when given, receives the title of the curve file's "pixelsize"
/// carried into the maps file ("U V" in µm), or is left empty.
inline bool FitCurveFile(const FitOptions &o, std::string &err, Int_t *gridX = 0, Int_t *gridY = 0,
                         std::string *pixelSize = 0)
{
   namespace fs = std::filesystem;
   std::error_code ec;
   if (!fs::is_regular_file(o.fCurves, ec)) {
      err = o.fCurves + ": no such file";
      return false;
   }
   if (fs::exists(o.fMaps, ec) && fs::equivalent(o.fCurves, o.fMaps, ec)) {
      err = o.fMaps + ": the maps file would replace the curve file";
      return false;
   }
   // The framework's own message on an unreadable file gives way to ours.
   TDirectory *previous = gDirectory;
   Int_t ignore = gErrorIgnoreLevel;
   gErrorIgnoreLevel = kFatal;
   std::unique_ptr<TFile> file(TFile::Open(o.fCurves.c_str(), "READ"));
   gErrorIgnoreLevel = ignore;
   if (previous) previous->cd();
   if (!file || file->IsZombie()) {
      err = o.fCurves + ": cannot be read as a curve file";
      return false;
   }
   TTree *tree = dynamic_cast<TTree *>(file->Get("rctree"));
   if (!tree) {
      err = o.fCurves + ": no tree rctree";
      return false;
   }
   if (!tree->GetBranch("rchist")) {
      err = o.fCurves + ": the tree rctree has no branch rchist";
      return false;
   }
   Int_t nx = 0, ny = 0;
   if (!CurveGrid(tree, o.fCurves, o.fNx, nx, ny, err)) return false;
   // The detector's pixel size the importer recorded goes on with the maps.
   std::unique_ptr<TObject> read(file->Get("pixelsize")); // a TNamed read belongs to its reader
   std::unique_ptr<TNamed> size;
   if (TNamed *stored = dynamic_cast<TNamed *>(read.get())) size.reset(new TNamed(stored->GetName(), stored->GetTitle()));
   // The eight maps, then the model-free ones measured in the same pass.
   std::vector<TH2D *> maps = mendrak::NewMaps(nx, ny), shapes = mendrak::NewShapeMaps(nx, ny);
   std::unique_ptr<mendrak> fitter(new mendrak(tree));
   ProgressLine progress("tovalin-fit", "curves", o.fQuiet);
   bool ok = fitter->FitMaps(maps.data(), o.fThreads, std::ref(progress), shapes.data()) == 0; // reports its own failure
   maps.insert(maps.end(), shapes.begin(), shapes.end());
   fitter.reset();
   file.reset();
   if (ok) {
      // Writing a large scan's maps takes seconds: said on the terminal, then erased.
      const bool shown = ProgressWanted(o.fQuiet);
      if (shown) std::fprintf(stderr, "tovalin-fit: writing %s...", o.fMaps.c_str());
      ok = WriteMapsFile(maps, o.fMaps, err, size.get(), o.fCompress);
      if (shown) std::fputs("\r\033[K", stderr);
   }
   if (ok && pixelSize && size) *pixelSize = size->GetTitle();
   for (TH2D *m : maps) delete m;
   if (gridX) *gridX = nx;
   if (gridY) *gridY = ny;
   return ok;
}

} // namespace TovalinTools

#endif
