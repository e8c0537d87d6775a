// Report: what "tovalin report" writes for one scan: the eight normalized
// maps on one page (maps.png, maps.pdf), the whole-crystal curve
// (rcurve.png), and each map's statistics over the crystal with the
// whole-crystal curve's fit (stats.txt, stats.csv).
#ifndef TOVALIN_APP_REPORT_H
#define TOVALIN_APP_REPORT_H

#include "Options.h"
#include "Statistics.h"

#include <ostream>

namespace TovalinApp {

class Session;

// Fits a copy of the whole-crystal curve "rcurve" on an axis in microradians
// from 0, as picking shows it.
CurveFit FitWholeCrystal(double microradPerStep);

// Normalizes the maps and writes the report; returns the exit status.
int WriteReport(Session &session, const Options &opt, std::ostream &out, std::ostream &err);

} // namespace TovalinApp

#endif
