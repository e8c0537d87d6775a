// report.html: the report's maps drawn by JSROOT and its table, in one file
// that a browser shows offline: JSROOT and the maps' JSON are inside it.
#include "WebView.h"

#include "JsonForm.h"
#include "ScanView.h"
#include "WebServer.h"

#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace TovalinWeb {

namespace {

/// Text placed inside a <script> element: "</" is written "<\/" so that
/// nothing in it ends the element (the same in JavaScript and JSON).
std::string ScriptSafe(const std::string &text)
{
   std::string out;
   out.reserve(text.size());
   for (size_t i = 0; i < text.size(); ++i) {
      out += text[i];
      if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') out += '\\';
   }
   return out;
}

/// Text as HTML content.
std::string Html(const std::string &text)
{
   std::string out;
   for (char c : text) {
      switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
      }
   }
   return out;
}

std::string Number(double v)
{
   char buf[32];
   std::snprintf(buf, sizeof(buf), "%.6g", v);
   return buf;
}

/// The table of stats.txt as HTML.
std::string TableHtml(const TovalinApp::MapStatistics *stats, const TovalinApp::CurveFit &fit)
{
   std::string html = "<table>\n<tr><th>map</th><th>unit</th><th>pixels</th><th>mean</th><th>std dev</th>"
                      "<th>min</th><th>max</th><th>peak-valley</th></tr>\n";
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinApp::MapStatistics &s = stats[m];
      const bool angle = TovalinMaps::kMaps[m].fQuantity == TovalinMaps::kAngle;
      html += "<tr><td>" + std::string(TovalinMaps::MapName((TovalinMaps::EMap)m)) + "</td><td>" +
              (angle ? "&micro;rad" : "arb. units") + "</td><td>" + std::to_string(s.fPixels) + "</td><td>" +
              Number(s.fMean) + "</td><td>" + Number(s.fStdDev) + "</td><td>" + Number(s.fMin) + "</td><td>" +
              Number(s.fMax) + "</td><td>" + Number(s.PeakToValley()) + "</td></tr>\n";
   }
   html += "</table>\n<p>Whole-crystal rocking curve \"rcurve\", fitted (angles from the scan's first step): ";
   if (fit.fOk)
      html += "centroid " + Number(fit.fCentroid) + " &plusmn; " + Number(fit.fCentroidError) + " &micro;rad, width " +
              Number(fit.fWidth) + " &plusmn; " + Number(fit.fWidthError) + " &micro;rad (sigma), FWHM " +
              Number(fit.Fwhm()) + " &micro;rad.</p>\n";
   else
      html += "not fitted.</p>\n";
   return html;
}

/// The maps and the curve as one JSON object for the page's script.
std::string DataJson(TCanvas &page, const TH1 *wholeCrystal)
{
   JsonWriter json;
   json.BeginObject();
   json.Key("maps").BeginArray();
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const std::string name = std::string(TovalinMaps::MapName((TovalinMaps::EMap)m)) + "_page";
      if (const TH2 *map = dynamic_cast<const TH2 *>(page.GetPrimitive(name.c_str())))
         json.Raw(HistogramJson(*map));
   }
   json.EndArray();
   json.Key("rcurve");
   if (wholeCrystal)
      json.Raw(HistogramJson(*wholeCrystal, "rcshape", kShapeExpression));
   else
      json.Null();
   json.EndObject();
   return json.Text();
}

const char *kStyle = R"(<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 16px; color: #222; }
.grid { display: grid; grid-template-columns: repeat(4, 400px); gap: 8px; }
.grid div, #rcurve { height: 400px; border: 1px solid #ccc; }
#rcurve { width: 600px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: right; }
th:first-child, td:first-child { text-align: left; }
</style>
)";

const char *kDraw = R"(<script>
(async function () {
   const data = JSROOT.parse(document.getElementById('data').textContent);
   JSROOT.settings.Palette = 50;
   JSROOT.settings.PreferSavedPoints = true;
   JSROOT.gStyle.fOptStat = 0;
   JSROOT.gStyle.fOptFit = 111;
   for (let i = 0; i < data.maps.length; ++i)
      await JSROOT.draw('map' + i, data.maps[i], 'colz');
   if (data.rcurve)
      await JSROOT.draw('rcurve', data.rcurve, '');
   document.body.dataset.drawn = data.maps.length;
})();
</script>
)";

} // namespace

bool WriteHtmlReport(TCanvas &page, const TH1 *wholeCrystal, const TovalinApp::MapStatistics *stats,
                     const TovalinApp::CurveFit &fit, const TovalinApp::Options &opt, std::ostream &out,
                     std::ostream &err)
{
   std::map<std::string, Asset> assets;
   std::string error;
   if (!LoadAssets(AssetsFolder(), assets, error)) {
      err << "tovalin: " << error << "\n";
      return false;
   }
   const std::string title = opt.fSample + " scan " + std::to_string(opt.fScan);
   std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>tovalin report - " +
                      Html(title) + "</title>\n" + kStyle;
   html += "<script>/* JSROOT (MIT licence), as installed with tovalin */\n" +
           ScriptSafe(assets["/jsroot/jsroot.min.js"].fBody) + "\n</script>\n</head>\n<body>\n";
   html += "<h1>tovalin report - " + Html(title) + "</h1>\n<h2>Result maps, normalized</h2>\n<div class=\"grid\">";
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) html += "<div id=\"map" + std::to_string(m) + "\"></div>";
   html += "</div>\n<h2>Whole-crystal rocking curve</h2>\n<div id=\"rcurve\"></div>\n";
   html += "<h2>Statistics over the crystal</h2>\n" + TableHtml(stats, fit);
   html += "<script type=\"application/json\" id=\"data\">" + ScriptSafe(DataJson(page, wholeCrystal)) +
           "</script>\n" + kDraw + "</body>\n</html>\n";

   const std::string path = opt.fOut + "/report.html";
   std::ofstream file(path, std::ios::binary);
   file << html;
   if (!file.flush()) {
      err << "tovalin: cannot write " << path << "\n";
      return false;
   }
   out << "wrote " << path << "\n";
   return true;
}

} // namespace TovalinWeb
