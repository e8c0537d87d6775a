// MapsTestKit: the small scans the map tests share: an inspector on a curve
// file written for the test, with the eight raw maps in gROOT, and the
// numbers (angle scale, pixel size, row shift) the expectations use.
#ifndef TOVALIN_TEST_MAPSTESTKIT_H
#define TOVALIN_TEST_MAPSTESTKIT_H

#include "InspectorProbe.h"
#include "ScanFixture.h"

#include "TMath.h"

#include <memory>

namespace MapsTestKit {

using namespace ScanFixture;

const Int_t kSeq = 7;
const char *const kPrefix = "S1";
// A tiny step, so that a row shift of a few thousandths of a microradian
// moves the curves by about a quarter of a step per row.
const char *const kScanLog = "#S 7 ascan th 0 1 2500000 1\n";
const Double_t kMillimetresPerPixel = 0.0035;
const Double_t kSlope = -0.5;

/// Angle scale of kScanLog, microradians per step.
inline Double_t AngleScale()
{
   return TMath::Pi() / 180 * (1.0 / 2500000) * 1000000;
}

/// Row shift in microradians of row iy of nbiny rows on millimetre axes.
inline Double_t RowShift(Int_t iy, Int_t nbiny)
{
   return kSlope * ((iy - 0.5) * kMillimetresPerPixel - (nbiny / 2 - 0.5) * kMillimetresPerPixel);
}

inline std::string LogPath() { return DataPath("maps_scan.log"); }

/// Makes an inspector on the curve file at path, then makes gROOT the
/// current directory again (opening a file makes the file current, and the
/// maps are looked up through the current directory).
inline std::unique_ptr<InspectorProbe> MakeInspector(const std::string &path)
{
   std::unique_ptr<InspectorProbe> t;
   Capture([&] { t.reset(new InspectorProbe(kPrefix, kSeq, path.c_str(), LogPath().c_str())); });
   gROOT->cd();
   return t;
}

/// A standalone copy of the curve the maker gives entry e.
inline std::unique_ptr<TH1D> ReferenceCurve(const CurveMaker &maker, Long64_t e)
{
   const Bool_t status = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   std::unique_ptr<TH1D> curve(new TH1D("reference", "", 1, 0, 1));
   TH1::AddDirectory(status);
   maker(e, *curve);
   return curve;
}

} // namespace MapsTestKit

#endif
