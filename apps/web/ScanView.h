// ScanView: one opened scan as the web page sees it: the eight maps drawn as
// the program pictures them, the whole-crystal curve, the report's table, and
// each pixel's curve shown on request by the inspector's own picker (an event
// on the offscreen map canvas, as "tovalin inspect --batch --pick-bin" sends). Everything is answered as JSON (ROOT's form for the
// histograms) or as text. Not thread-safe: the caller serializes the calls.
#ifndef TOVALIN_WEB_SCANVIEW_H
#define TOVALIN_WEB_SCANVIEW_H

#include "Options.h"
#include "TovalinMaps.h"

#include <memory>
#include <string>

class TH1;

namespace TovalinApp {
class BinPicker;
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
   // The pixel's curve as the picker shows it, fitted; null outside the map.
   const TH1 *FittedCurve(int ix, int iy);
   void MakeInfo(const TovalinApp::Session &session, const TovalinApp::Options &opt);
   void MakeReport(TovalinApp::Session &session);

   TovalinApp::Session *fSession = nullptr;
   std::string fMaps[TovalinMaps::kNumMaps];
   std::string fInfo, fWholeCrystal, fWholeCrystalText, fReport;
   std::unique_ptr<TovalinApp::BinPicker> fPicker;
   int fNx = 0, fNy = 0;
   double fMicroradPerStep = 0;

   ScanView(const ScanView &) = delete;
   ScanView &operator=(const ScanView &) = delete;
};

} // namespace TovalinWeb

#endif
