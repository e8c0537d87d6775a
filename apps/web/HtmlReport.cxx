// report.html: the report's maps drawn by JSROOT and its table, in one file
// that a browser shows offline: JSROOT and the maps' JSON are inside it.
#include "WebView.h"

#include "JsonForm.h"
#include "OutputFile.h"
#include "ScanView.h"
#include "WebServer.h"

#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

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

/// Splits one line of the report's CSV at its commas.
std::vector<std::string> CsvFields(const std::string &line)
{
   std::vector<std::string> fields;
   std::string field;
   std::istringstream in(line);
   while (std::getline(in, field, ',')) fields.push_back(field);
   return fields;
}

/// The tables of stats.csv (blocks separated by empty lines, each headed by
/// its column names) as HTML tables, so that the page shows what the text
/// files hold.
std::string TablesHtml(const std::string &csvPath)
{
   std::ifstream in(csvPath);
   std::string html, line;
   bool open = false;
   while (std::getline(in, line)) {
      if (line.empty()) {
         if (open) html += "</table>\n";
         open = false;
         continue;
      }
      const char *cell = open ? "td" : "th";
      if (!open) html += "<table>\n";
      html += "<tr>";
      for (const std::string &field : CsvFields(line))
         html += std::string("<") + cell + ">" + Html(field) + "</" + cell + ">";
      html += "</tr>\n";
      open = true;
   }
   if (open) html += "</table>\n";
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
table { border-collapse: collapse; margin-bottom: 12px; }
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
   JSROOT.gStyle.fPadLeftMargin = 0.14;
   JSROOT.gStyle.fPadRightMargin = 0.17;
   for (let i = 0; i < data.maps.length; ++i)
      await JSROOT.draw('map' + i, data.maps[i], 'colz nostat');
   if (data.rcurve)
      await JSROOT.draw('rcurve', data.rcurve, '');
   document.body.dataset.drawn = data.maps.length;
})();
</script>
)";

} // namespace

bool WriteHtmlReport(TCanvas &page, const TH1 *wholeCrystal, const TovalinApp::Options &opt, std::ostream &out,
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
   html += "<h2>Statistics over the crystal</h2>\n" + TablesHtml(opt.fOut + "/stats.csv");
   html += "<script type=\"application/json\" id=\"data\">" + ScriptSafe(DataJson(page, wholeCrystal)) +
           "</script>\n" + kDraw + "</body>\n</html>\n";

   const std::string path = opt.fOut + "/report.html";
   TovalinOutput::RemoveStaleTemporaries(path);
   if (!TovalinOutput::WriteFile(path, html, error)) {
      err << "tovalin: cannot write " << path << ": " << error << "\n";
      return false;
   }
   out << "wrote " << path << "\n";
   return true;
}

} // namespace TovalinWeb
