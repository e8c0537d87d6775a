// Session: one scan opened as the prompt session opens it: the inspector
// constructed on the curve file and the scan log, then the maps file read, so
// that the maps are found by name in the current directory. Every input is
// checked first, so that a bad one gives one error line and nothing else.
#ifndef TOVALIN_APP_SESSION_H
#define TOVALIN_APP_SESSION_H

#include "Analysis.h"
#include "Options.h"
#include "TovalinMaps.h"

#include <memory>
#include <string>

class TFile;
class TH2D;
class tovalin;

namespace TovalinApp {

class Session {
public:
   Session();
   ~Session();

   // Checks and opens the inputs of opt; false with error set to the one line to print.
   bool Open(const Options &opt, std::string &error);
   // Checks the pixels, slices and crop box of opt against the maps' grid.
   bool CheckMethods(const Options &opt, std::string &error) const;

   tovalin &Inspector() { return *fInspector; }
   TH2D *Map(TovalinMaps::EMap map) const { return fMaps[map]; }
   // The map's title as read from the file (drawing appends to titles).
   const char *OriginalTitle(TovalinMaps::EMap map) const { return fTitles[map].c_str(); }
   // The maps' extent in millimetres of the detector pixel, once normalized.
   void MillimetreRange(double &u0, double &u1, double &v0, double &v1) const;
   // Gives a map back the title it had in the file.
   void RestoreTitle(TovalinMaps::EMap map) const;
   double MicroradPerStep() const { return fMicroradPerStep; }
   // Whether the curve file's entry of map pixel (ix, iy), both from 1, reads back.
   bool CurveReadable(int ix, int iy) const;
   const std::string &CurvesPath() const { return fCurves; }
   // The detector pixel (µm) the maps file stores as the object "pixelsize"
   // (title "U V"); false when it stores none that reads as two positive sizes.
   bool StoredPixelSize(double &u, double &v) const;
   // A further map of the maps file on the maps' grid (the fitter's
   // model-free "hfwhm", "hmid", "hcom"), in its raw units; null without one.
   TH2D *ExtraMap(const char *name) const;
   // The detector pixel chosen when the inputs were opened (ChoosePixelSize).
   const PixelSize &DetectorPixel() const { return fPixel; }
   // Rescales the normalized maps' axes to millimetres of size (from those
   // they show now); false, axes unchanged, when an axis would then end at
   // its bin count, which the library's pixel-unit test takes for raw maps.
   bool ShowOnPixel(const PixelSize &size);
   // Detector millimetres per library millimetre along v (or u) while the
   // maps show the detector pixel, else 1: for what the library draws on its own scale.
   double SliceScale(bool alongV) const;
   // Back to the library's millimetres, on which its own rules (the
   // dispersion shift) work.
   void ShowOnLibraryMillimetres();
   // The library's fixed calibration of its millimetres.
   double LibraryMicronsPerPixel() const;
   double LibraryAspectRatio() const;

private:
   std::unique_ptr<tovalin> fInspector;
   TFile *fMapsFile = nullptr;
   TH2D *fMaps[TovalinMaps::kNumMaps] = {};
   std::string fTitles[TovalinMaps::kNumMaps];
   double fMicroradPerStep = 0;
   PixelSize fPixel;
   double fShownU = 0, fShownV = 0; // µm per pixel of the maps' axes; 0: the library's
   std::string fCurves;

   Session(const Session &) = delete;
   Session &operator=(const Session &) = delete;
};

} // namespace TovalinApp

#endif
