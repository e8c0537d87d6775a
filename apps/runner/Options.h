// Options: what one run of the tovalin program is asked to do, read from its
// command line with CLI11. Parsing checks the form of every value; whether
// files, maps, scans and pixels exist is checked when the inputs are opened.
#ifndef TOVALIN_APP_OPTIONS_H
#define TOVALIN_APP_OPTIONS_H

#include "TovalinMaps.h"

#include <ostream>
#include <string>
#include <vector>

namespace TovalinApp {

enum ECommand { kInspect, kReport, kExport, kServe };

// A pixel chosen on the command line: a position in millimetres (--pick) or a
// pair of 1-based bin numbers (--pick-bin).
struct Pick {
   bool fInBins;
   double fU, fV; // millimetres, when !fInBins
   int fIx, fIy;  // bins, when fInBins
};

struct Options {
   ECommand fCommand = kInspect;
   std::string fCurves, fLog, fMaps; // the scan's three input files
   std::string fSample;
   int fScan = 0;
   TovalinMaps::EMap fMap = TovalinMaps::kMu; // the map to pick on
   std::string fOut = "tovalin-out";          // folder of the pictures and files written
   std::string fFormat;                       // "pdf" or "svg": written besides each PNG
   bool fBatch = false;
   bool fTrace = false;                       // print each curve the single-curve window shows
   std::vector<Pick> fPicks;
   std::vector<int> fSliceX, fSliceY;
   bool fCrop = false;
   std::vector<int> fCropBox;                 // empty: the box of the non-zero pixels
   bool fRemoveDispersion = false;
   double fDispersionSlope = 0;
   double fPixelSizeU = 0, fPixelSizeV = 0;   // µm; 0: from the maps file or the library
   std::vector<std::vector<double>> fRois;    // report regions, u0,u1,v0,v1 in millimetres
   std::vector<std::vector<int>> fRoiBins;    // report regions, ix0,ix1,iy0,iy1 in bins from 1
   std::string fExportFile;                   // export: .h5/.nxs, .tif/.tiff or .csv
   bool fHtml = false;                        // report: also report.html
   std::string fBind = "127.0.0.1";           // serve: the address to listen on
   int fPort = 8080;                          // serve: 0 takes any free port
   double fStopAfter = 0;                     // serve: seconds until it stops by itself; 0 never

   /// Whether anything beyond the map and the whole-crystal curve is asked for.
   bool HasMethods() const
   {
      return !fPicks.empty() || !fSliceX.empty() || !fSliceY.empty() || fCrop || fRemoveDispersion;
   }
};

// Reads the command line into opt. Returns -1 when the run goes on, otherwise
// the exit status: 0 after the help text (written to out), 2 after one error
// line (written to err).
int ParseCommandLine(int argc, const char *const *argv, Options &opt, std::ostream &out, std::ostream &err);

// Reads "A,B" as two numbers; false when the text is anything else.
bool ParsePair(const std::string &text, double &a, double &b);
bool ParsePair(const std::string &text, int &a, int &b);

} // namespace TovalinApp

#endif
