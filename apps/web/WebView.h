// WebView: the web view's commands: "tovalin serve" (the inspector in a
// browser, drawn by JSROOT) and the report's page report.html, viewable
// offline from that one file. A build without JSROOT or cpp-httplib has
// both commands refuse with one line.
#ifndef TOVALIN_WEB_WEBVIEW_H
#define TOVALIN_WEB_WEBVIEW_H

#include "Options.h"
#include "TovalinMaps.h"

#include <ostream>

class TCanvas;
class TH1;

namespace TovalinApp {
class Session;
}

namespace TovalinWeb {

// Serves the scan until Ctrl-C or SIGTERM; returns the exit status.
int ServeScan(TovalinApp::Session &session, const TovalinApp::Options &opt, std::ostream &out, std::ostream &err);

// Writes DIR/report.html: the maps of the report's page (the canvas "maps"
// with one map per pad, named MAP_page), the fitted whole-crystal curve
// (may be null) and the tables of DIR/stats.csv, with JSROOT inside the file. False with one
// error line written.
bool WriteHtmlReport(TCanvas &page, const TH1 *wholeCrystal, const TovalinApp::Options &opt, std::ostream &out,
                     std::ostream &err);

} // namespace TovalinWeb

#endif
