// ScanView: one opened scan as the web page sees it: the eight maps drawn as
// the inspector draws them, the whole-crystal curve, the report's table, and
// each pixel's curve read from the curve file and fitted on request as the
// picker fits it. Everything is answered as JSON (ROOT's form for the
// histograms) or as text. Not thread-safe: the caller serializes the calls.
#ifndef TOVALIN_WEB_SCANVIEW_H
#define TOVALIN_WEB_SCANVIEW_H

#include "Options.h"
#include "TovalinMaps.h"

#include <memory>
#include <string>

class TFile;
class TH1D;
class TTree;

namespace TovalinApp {
class Session;
}

namespace TovalinWeb {

// The fitted shape "rcshape" in TFormula's notation, for readers that
// evaluate it: base + amp * exp(-0.5 * ((x - mu) / sigma)^2).
extern const char *const kShapeExpression;

class ScanView {
public:
   ScanView();
   ~ScanView();

   // Normalizes and draws the maps, fits the whole-crystal curve, opens the
   // curve file for the pixels' curves; false with error set.
   bool Prepare(TovalinApp::Session &session, const TovalinApp::Options &opt, std::string &error);

   // What the page needs first: sample, scan, grid, maps, the map to show.
   const std::string &InfoJson() const { return fInfo; }
   // A map by name in ROOT's JSON form; false for an unknown name.
   bool MapJson(const std::string &name, std::string &json) const;
   const std::string &WholeCrystalJson() const { return fWholeCrystal; }
   const std::string &WholeCrystalText() const { return fWholeCrystalText; }
   const std::string &ReportJson() const { return fReport; }
   // Pixel (ix, iy), bins from 1: the fitted curve with its coordinates and
   // fit as JSON, or the text file "s" writes; false outside the map.
   bool CurveJson(int ix, int iy, std::string &json);
   bool CurveText(int ix, int iy, std::string &text);

   int Nx() const { return fNx; }
   int Ny() const { return fNy; }

private:
   // The pixel's curve on the picker's angle axis, fitted; null outside the map.
   std::unique_ptr<TH1D> FittedCurve(int ix, int iy);
   void MakeInfo(const TovalinApp::Session &session, const TovalinApp::Options &opt);
   void MakeReport(TovalinApp::Session &session);

   TovalinApp::Session *fSession = nullptr;
   std::string fMaps[TovalinMaps::kNumMaps];
   std::string fInfo, fWholeCrystal, fWholeCrystalText, fReport;
   TFile *fCurves = nullptr;
   TTree *fTree = nullptr;
   TH1D *fBuffer = nullptr; // the tree's branch buffer, owned here
   int fNx = 0, fNy = 0;
   double fMicroradPerStep = 0;

   ScanView(const ScanView &) = delete;
   ScanView &operator=(const ScanView &) = delete;
};

} // namespace TovalinWeb

#endif
