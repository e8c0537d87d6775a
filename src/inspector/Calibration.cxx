// Calibration scales: the constant distance per pixel, pixel aspect ratio and
// dispersion slope, and the angle per scan step read from the scan log (or
// its companion ".info" file) and cached class-wide.
#include "tovalin.h"

#include "inspector/Report.h"

#include "TMath.h"
#include "TObjArray.h"
#include "TObjString.h"
#include "TString.h"

#include <cmath>
#include <fstream>
#include <iostream>

namespace {

const Double_t kMicronsPerPixel = 3.5;
const Double_t kPixelAspectRatio = 1.0;
const Double_t kDispersionSlope = -0.5;
const Double_t kMicroradPerRad = 1000000;

/// Where the fields of a scan's line sit in one of the two text formats.
struct LineFormat {
   const char *fPattern;   // printf format of the line's beginning, e.g. "#S %d"
   Int_t fNeededTokens;    // tokens the computation reads, counted from 0
   // Computes the scale of a line; names the problem when it is not finite.
   Double_t (*fScale)(const TObjArray &tokens, const char *&problem);
};

/// Token i of a split line, as a string.
TString Token(const TObjArray &tokens, Int_t i)
{
   return static_cast<const TObjString *>(tokens.At(i))->GetString();
}

/// Angle scale of a scan-log line: start and end angle and the step count.
Double_t ScaleFromScanLog(const TObjArray &tokens, const char *&problem)
{
   const Double_t begindeg = Token(tokens, 4).Atof();
   const Double_t enddeg = Token(tokens, 5).Atof();
   const Double_t stepcount = Token(tokens, 6).Atoi();
   problem = stepcount == 0 ? "step count is 0" : "start or end angle is not finite";
   const Double_t degperstep = (enddeg - begindeg) / stepcount;
   return TMath::Pi() / 180 * degperstep * kMicroradPerRad;
}

/// Angle scale of a companion-file line: the angle step of token 12 alone.
Double_t ScaleFromCompanion(const TObjArray &tokens, const char *&problem)
{
   problem = "angle step is not finite";
   const Double_t deltadeg = Token(tokens, 12).Atof();
   return TMath::Pi() / 180 * deltadeg * kMicroradPerRad;
}

const LineFormat kScanLog = {"#S %d", 7, ScaleFromScanLog};
const LineFormat kCompanion = {"scan %d", 13, ScaleFromCompanion};

/// True when the line is the line of scan seq: it begins with the pattern
/// and its token 1 is the scan number as a whole (so scan 7 is not scan 71).
Bool_t IsScanLine(const TString &line, const TString &pattern, const TObjArray &tokens, Int_t seq)
{
   if (!line.BeginsWith(pattern) || tokens.GetEntries() < 2)
      return kFALSE;
   return Token(tokens, 1) == TString::Format("%d", seq);
}

/// Reads every line of the open file; each usable line of scan seq replaces
/// the value, so the last one decides. A line that is too short or gives a
/// non-finite scale is reported and skipped: it neither sets nor clears.
/// The step size is the magnitude: a scan run from the higher angle down
/// steps as far per point as one run upwards.
Double_t ReadScale(std::istream &in, const LineFormat &format, Int_t seq)
{
   const TString pattern = TString::Format(format.fPattern, seq);
   Double_t scale = 0;
   TString line;
   while (line.ReadLine(in)) {
      TObjArray *tokens = line.Tokenize(" ");
      if (IsScanLine(line, pattern, *tokens, seq)) {
         if (tokens->GetEntries() < format.fNeededTokens) {
            TovalinReport::ReportLine("steptomicrorad error - line for scan %d has %d tokens, %d needed: /%s/", seq,
                                      tokens->GetEntries(), format.fNeededTokens, line.Data());
         } else {
            const char *problem = "";
            const Double_t value = format.fScale(*tokens, problem);
            if (std::isfinite(value))
               scale = std::fabs(value);
            else
               TovalinReport::ReportLine("steptomicrorad error - line for scan %d gives no finite angle scale: %s",
                                         seq, problem);
         }
      }
      delete tokens;
   }
   if (scale == 0)
      std::cout << "looked for but did not find line with pattern /" << pattern << "/" << std::endl;
   return scale;
}

} // namespace

/// Distance per pixel in microns; left in the class-wide member.
Double_t tovalin::GetMicronsPerPixel()
{
   fDistanceScaleFactor = kMicronsPerPixel;
   return fDistanceScaleFactor;
}

/// Pixel height over width; the constant, whatever the member holds.
Double_t tovalin::GetPixelAspectRatio()
{
   return kPixelAspectRatio;
}

/// Default dispersion slope; left in the class-wide member.
Double_t tovalin::GetDispersionSlope()
{
   fDispersionSlope = kDispersionSlope;
   return fDispersionSlope;
}

/// Microradians per scan step: the cached value, or else the one read from
/// the scan log, or from its companion file when the log cannot be opened.
/// A result of 0 is not cached, so the next call reads again.
Double_t tovalin::GetMicroradPerStep()
{
   if (fAngleScaleFactor != 0)
      return fAngleScaleFactor;
   std::ifstream log(fElogfile.Data());
   if (log.is_open()) {
      fAngleScaleFactor = ReadScale(log, kScanLog, fSeq);
      return fAngleScaleFactor;
   }
   const TString companionpath = fElogfile + ".info";
   std::ifstream companion(companionpath.Data());
   if (companion.is_open()) {
      fAngleScaleFactor = ReadScale(companion, kCompanion, fSeq);
      return fAngleScaleFactor;
   }
   TovalinReport::ReportLine("steptomicrorad error - cannot open file %s", fElogfile.Data());
   return 0;
}
