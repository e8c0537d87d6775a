// The curve file and the scan log, written through the ROOT API and renamed into place.
#include "CurveFile.h"

#include "TDirectory.h"
#include "TFile.h"
#include "TError.h"
#include "TH1.h"
#include "TNamed.h"
#include "TTree.h"

#include "../fit/ProgressLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace TovalinImport {

namespace {

/// Map pixels per block: the block's counts of every frame fit bytes, at least one pixel.
size_t BlockPixels(const Scan &scan, size_t bytes)
{
   const size_t perPixel = (size_t)std::max(scan.Steps(), 1) * sizeof(Double_t);
   return std::max<size_t>(1, std::min<size_t>((size_t)scan.fNx * scan.fNy, bytes / perPixel));
}

} // namespace

/// Fills one histogram per pixel in entry order, a block of pixels at a time, and writes the tree.
bool WriteCurves(const std::string &path, const Scan &scan, std::string &err, bool *pixelSizeStored, int compress,
                 bool progress, size_t blockBytes)
{
   if (pixelSizeStored) *pixelSizeStored = false;
   TDirectory *previous = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE", "", compress);
   if (!file) {
      err = path + ": cannot create the curve file";
      if (previous) previous->cd();
      return false;
   }
   const Int_t steps = scan.Steps();
   Bool_t addStatus = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   // Bin k + 1 is centred on step k: x = 0 is the first frame's angle.
   TH1D *curve = new TH1D("rchist", "", steps, -0.5, steps - 0.5);
   TH1::AddDirectory(addStatus);
   curve->GetXaxis()->SetTitle("scan step");
   curve->GetYaxis()->SetTitle("counts");
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   tree->Branch("rchist", &curve);
   char title[64];
   bool ok = true;
   std::string readErr;
   // Blocks of whole curves in entry order, each frame's part of a block one piece of the store.
   const size_t pixels = (size_t)scan.fNx * scan.fNy, per = BlockPixels(scan, blockBytes);
   std::vector<Double_t> block(per * steps); // [frame][pixel of the block]
   TovalinTools::ProgressLine line("tovalin-import: writing", "curves", !progress);
   for (size_t p0 = 0; p0 < pixels && ok; p0 += per) {
      line((Long64_t)p0, (Long64_t)pixels);
      const size_t n = std::min(per, pixels - p0);
      for (Int_t k = 0; k < steps && ok; ++k) ok = scan.ReadPixels(k, p0, n, block.data() + k * n, readErr);
      for (size_t i = 0; i < n && ok; ++i) {
         // Contents are set in place: SetBinContent would count an entry per bin.
         Double_t *cells = curve->GetArray();
         Double_t total = 0;
         cells[0] = cells[steps + 1] = 0;
         for (Int_t k = 0; k < steps; ++k) total += (cells[k + 1] = block[k * n + i]);
         const size_t entry = p0 + i;
         std::snprintf(title, sizeof(title), "pixel (%d, %d)", (Int_t)(entry % scan.fNx) + 1, (Int_t)(entry / scan.fNx) + 1);
         curve->SetTitle(title);
         curve->SetEntries(total);
         ok = tree->Fill() > 0;
      }
   }
   ok = ok && tree->Write() > 0;
   if (ok) line((Long64_t)pixels, (Long64_t)pixels);
   if (ok && scan.fPixelU > 0 && scan.fPixelV > 0) {
      const Int_t level = gErrorIgnoreLevel; // the tool says itself whether the size was kept
      gErrorIgnoreLevel = kFatal;
      TNamed size("pixelsize", PixelSizeTitle(scan.fPixelU, scan.fPixelV).c_str());
      const bool stored = size.Write() > 0;
      gErrorIgnoreLevel = level;
      if (pixelSizeStored) *pixelSizeStored = stored;
   }
   file->Close();
   delete file; // deletes the tree too
   delete curve;
   if (previous) previous->cd();
   if (!ok) err = path + ": error writing the curve file" + (readErr.empty() ? "" : " (" + readErr + ")");
   return ok;
}

std::string PixelSizeTitle(Double_t u, Double_t v)
{
   char title[64];
   std::snprintf(title, sizeof(title), "%.10g %.10g", u, v);
   return title;
}

/// Formats the line with enough digits that the step survives the round trip.
std::string ScanLine(Int_t number, const std::string &motor, const Scan &scan)
{
   const Int_t intervals = scan.Steps() - 1;
   std::string name = motor.empty() ? "angle" : motor;
   for (char &c : name)
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
   char line[512];
   std::snprintf(line, sizeof(line), "#S %d ascan %s %.10g %.10g %d 1", number, name.substr(0, 200).c_str(),
                 scan.fStart, scan.fStart + intervals * scan.fStep, intervals);
   return line;
}

namespace {

/// The line without its leading white space, as the inspector's reader sees it.
std::string Visible(const std::string &line)
{
   size_t first = line.find_first_not_of(" \t\r\v\f");
   return first == std::string::npos ? std::string() : line.substr(first);
}

/// True for the "#S" line of exactly this scan number.
bool IsScanLine(const std::string &line, const std::string &number)
{
   std::istringstream in(Visible(line));
   std::string tag, n;
   in >> tag >> n;
   return tag == "#S" && n == number;
}

/// True when two scan lines give the same start, end and step count (tokens 4 to 6).
bool SameScale(const std::string &a, const std::string &b)
{
   std::istringstream ina(Visible(a)), inb(Visible(b));
   std::vector<std::string> ta, tb;
   for (std::string t; ina >> t;) ta.push_back(t);
   for (std::string t; inb >> t;) tb.push_back(t);
   if (ta.size() < 7 || tb.size() < 7) return false;
   for (int i = 4; i <= 6; ++i) {
      char *ea = nullptr, *eb = nullptr;
      double va = std::strtod(ta[i].c_str(), &ea), vb = std::strtod(tb[i].c_str(), &eb);
      if (*ea || *eb || !(std::fabs(va - vb) <= 1e-9 * std::max(1.0, std::fabs(va)))) return false;
   }
   return true;
}

} // namespace

/// Replaces or appends the line of the scan, line by line.
std::string UpdatedLog(const std::string &old, Int_t number, const std::string &line)
{
   const std::string n = std::to_string(number), pattern = "#S " + n;
   std::vector<std::string> lines;
   std::istringstream in(old);
   for (std::string l; std::getline(in, l);) lines.push_back(l);
   long last = -1, shadow = -1; // last line of the scan; last other line the reader would take
   for (size_t i = 0; i < lines.size(); ++i) {
      if (IsScanLine(lines[i], n))
         last = (long)i;
      else if (Visible(lines[i]).compare(0, pattern.size(), pattern) == 0)
         shadow = (long)i;
   }
   // A log that already gives this scan's angles (a SPEC file's own header line) stays as it is.
   if (last >= 0 && shadow < last && SameScale(lines[last], line)) return old;
   std::string out;
   const bool inPlace = last >= 0 && shadow < last;
   for (const std::string &l : lines) {
      if (IsScanLine(l, n)) {
         if (inPlace) out += line + "\n";
         continue;
      }
      out += l + "\n";
   }
   if (!inPlace) out += (out.empty() ? "" : "\n") + line + "\n";
   return out;
}

std::string PartName(const std::string &path)
{
   return TovalinOutput::TemporaryName(path, (long)getpid());
}

/// Reads the old log (if any) and writes the new text into out's temporary.
bool PrepareScanLog(const std::string &path, Int_t number, const std::string &line, TovalinOutput::OutputFile &out,
                    bool &changed, std::string &err)
{
   std::string old;
   changed = false;
   if (access(path.c_str(), F_OK) == 0) {
      std::ifstream in(path, std::ios::binary);
      if (in) old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.is_open() || in.bad()) {
         err = path + ": cannot read the scan log";
         return false;
      }
   }
   const std::string text = UpdatedLog(old, number, line);
   if (!old.empty() && text == old) return true;
   changed = true;
   return out.Create(err) && out.Write(text, err);
}

/// Under the lock: read, write beside, rename.
bool WriteScanLog(const std::string &path, Int_t number, const std::string &line, std::string &err)
{
   TovalinOutput::ReplaceLock lock(path);
   if (!lock.Held()) {
      err = lock.Failure();
      return false;
   }
   TovalinOutput::OutputFile out(path);
   bool changed = false;
   return PrepareScanLog(path, number, line, out, changed, err) && (!changed || out.Commit(err));
}

/// Writes beside path, then renames.
bool WriteCurveFile(const std::string &path, const Scan &scan, std::string &err)
{
   TovalinOutput::OutputFile out(path);
   if (!out.Create(err)) return false;
   if (!WriteCurves(out.Temporary(), scan, err)) {
      err = path + ": cannot write the curve file (" + err + ")";
      return false;
   }
   return out.Commit(err);
}

} // namespace TovalinImport
