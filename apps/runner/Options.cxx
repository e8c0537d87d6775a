// The command line of the tovalin program.
#include "Options.h"

#include "Analysis.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace TovalinApp {

namespace {

const char *kExamples = R"(
Examples:
  tovalin inspect S1_scan12_curves.root S1.log S1_scan12_maps.root --sample S1 --scan 12
      opens the map "c2" and the single-curve window "c1": move the cursor over
      the map to see each pixel's rocking curve, fitted; a left click ends
      picking, the key p over the map picks again, s saves the curve shown
      (curve_IX_IY.png, .txt with the fit, .root with the curve's TH1D)
  tovalin inspect CURVES LOG MAPS --sample S1 --scan 12 --map hsigma --batch \
      --pick 0.21,0.14 --pick-bin 80,60 --slice-x 80 --crop --out pictures
      writes the map, the whole-crystal curve, the two pixels' curves, a column
      slice and the cropped map as PNG into pictures/ (each picked curve also
      as the key s saves it: text and ROOT file)
  tovalin report CURVES LOG MAPS --sample S1 --scan 12 --out report
      writes report/maps.png, report/maps.pdf, report/stats.txt, report/stats.csv
      (and report/report.html with --html)
  tovalin report CURVES LOG MAPS --sample S1 --scan 12 --out report --pixel-size 60 \
      --roi 1,2.5,1,3 --roi-bins 10,40,20,60
      the same on 60 µm pixels, with the statistics of two regions as well
  tovalin export CURVES LOG MAPS --sample S1 --scan 12 -o S1_scan12.h5
      every normalized map with its axes as NeXus/HDF5 (.tif: one 32-bit float
      TIFF per map; .csv: x_mm,y_mm,value per kept pixel, one file per map)
  tovalin serve CURVES LOG MAPS --sample S1 --scan 12 --port 8080
      serves the inspector to a browser on this machine: open the address it
      prints (from elsewhere through a tunnel: ssh -L 8080:127.0.0.1:8080 host)
)";

/// Reads one number of a pair; the whole text must be used.
bool ParseNumber(const std::string &text, double &value)
{
   // strtod reads nothing from an empty text and leaves end on the terminator, so without this
   // test the pair "0.2," would pass as 0.2 and 0.
   if (text.empty()) return false;
   char *end = nullptr;
   // strtod sets errno on a range error but never clears it; a value left by an earlier call would
   // make a good number fail.
   errno = 0;
   value = std::strtod(text.c_str(), &end);
   // Text left over after the number fails, as in "0.14mm", and so do "nan" and "inf", which
   // strtod accepts. Leading blanks are skipped by strtod, so "0.21, 0.14" is a valid pair while
   // "0.21 ,0.14" is not.
   return *end == '\0' && errno == 0 && std::isfinite(value);
}

bool ParseNumber(const std::string &text, int &value)
{
   if (text.empty()) return false;
   char *end = nullptr;
   errno = 0;
   long v = std::strtol(text.c_str(), &end, 10);
   // The bounds keep v inside the range of int, so the cast below is exact even where long is
   // wider. A fraction such as "80.5" stops at the point and is refused; value is left untouched
   // on failure.
   if (*end != '\0' || errno != 0 || v < -1000000000L || v > 1000000000L) return false;
   value = (int)v;
   return true;
}

/// Splits at commas.
std::vector<std::string> SplitCommas(const std::string &text)
{
   std::vector<std::string> parts;
   std::string part;
   std::istringstream in(text);
   while (std::getline(in, part, ',')) parts.push_back(part);
   // getline gives no part after a final comma, so "1,2," would come out as two parts and pass as
   // a pair. The empty part added here makes it three. An empty text gives no parts at all.
   if (!text.empty() && text.back() == ',') parts.push_back("");
   return parts;
}

// The type of a and b selects the ParseNumber overload, so "0.21,0.14" is a pair of doubles but
// not of ints. The size is tested before the parts are indexed. When the second number is bad, a
// has already been overwritten.
template <class T>
bool ParsePairOf(const std::string &text, T &a, T &b)
{
   std::vector<std::string> parts = SplitCommas(text);
   return parts.size() == 2 && ParseNumber(parts[0], a) && ParseNumber(parts[1], b);
}

/// The names of the eight maps, for the help text and the check of --map.
std::vector<std::string> MapNames()
{
   std::vector<std::string> names;
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) names.push_back(TovalinMaps::MapName((TovalinMaps::EMap)m));
   return names;
}

/// The options both commands take: the three files, sample and scan.
void AddInputs(CLI::App &cmd, Options &opt)
{
   cmd.add_option("CURVES", opt.fCurves, "per-pixel curve file (tree \"rctree\", branch \"rchist\")")->required();
   cmd.add_option("LOG", opt.fLog, "scan log (or its companion LOG.info)")->required();
   cmd.add_option("MAPS", opt.fMaps, "file of the eight result maps")->required();
   cmd.add_option("--sample", opt.fSample, "sample name prefix, as in the titles")->required();
   cmd.add_option("--scan", opt.fScan, "scan number in the log")->required()->check(CLI::Range(0, 999999999));
}

/// The project's version, as the build gives it.
const char *Version()
{
   return TOVALIN_VERSION;
}

/// Reads "A,B,C,D" as four numbers; false when the text is anything else.
template <class T>
bool ParseBox(const std::string &text, std::vector<T> &box)
{
   std::vector<std::string> parts = SplitCommas(text);
   box.assign(4, T());
   bool ok = parts.size() == 4;
   for (size_t i = 0; ok && i < 4; ++i) ok = ParseNumber(parts[i], box[i]);
   return ok;
}

/// One error line: CLI11's message, the program's name in front.
int Fail(std::ostream &err, const std::string &message)
{
   err << "tovalin: " << message << "\n";
   // Status 2 marks a bad command line; failures after parsing end with 1.
   return 2;
}

} // namespace

bool ParsePair(const std::string &text, double &a, double &b)
{
   return ParsePairOf(text, a, b);
}

bool ParsePair(const std::string &text, int &a, int &b)
{
   return ParsePairOf(text, a, b);
}

int ParseCommandLine(int argc, const char *const *argv, Options &opt, std::ostream &out, std::ostream &err)
{
   CLI::App app("tovalin: the rocking-curve inspector on one scan's files, in windows or as pictures", "tovalin");
   app.footer(kExamples);
   app.require_subcommand(1);
   app.set_version_flag("--version", std::string("tovalin ") + Version());
   std::string map = "hmu";
   std::vector<std::string> picks, pickBins;
   std::string cropText, format;

   CLI::App *inspect = app.add_subcommand("inspect", "pick pixels on a map (windows), or render pictures (--batch)");
   AddInputs(*inspect, opt);
   inspect->add_option("--map", map, "map to pick on")->check(CLI::IsMember(MapNames()))->capture_default_str();
   inspect->add_flag("--batch", opt.fBatch, "render pictures instead of opening windows (also without a display)");
   inspect->add_option("--out", opt.fOut, "folder for pictures and saved curves")->capture_default_str();
   inspect->add_option("--format", format, "also write each picture as pdf or svg")
      ->check(CLI::IsMember({"png", "pdf", "svg"}));
   inspect->add_option("--pick", picks, "curve of the pixel at U,V (millimetres), saved as PNG, text and ROOT file; repeatable")
      ->allow_extra_args(false);
   inspect->add_option("--pick-bin", pickBins, "curve of the pixel in bins IX,IY (from 1), saved as --pick; repeatable")
      ->allow_extra_args(false);
   inspect->add_option("--slice-x", opt.fSliceX, "column slice through column N (from 0); repeatable")
      ->allow_extra_args(false);
   inspect->add_option("--slice-y", opt.fSliceY, "row slice through row N (from 0); repeatable")
      ->allow_extra_args(false);
   CLI::Option *crop = inspect->add_option("--crop", cropText,
                                           "crop the map to bins X0,X1,Y0,Y1, or without a value to its non-zero pixels")
                          ->expected(0, 1);
   CLI::Option *dispersion =
      inspect->add_option("--remove-dispersion", opt.fDispersionSlope, "remove the centroids' trend along v (SLOPE)");
   inspect->add_flag("--trace", opt.fTrace, "print each curve the single-curve window shows");

   CLI::App *report = app.add_subcommand("report", "all eight maps on one page and their statistics");
   AddInputs(*report, opt);
   report->add_option("--out", opt.fOut, "folder for maps.png, maps.pdf, stats.txt, stats.csv")->required();
   report->add_flag("--html", opt.fHtml, "also write report.html, the maps and the table for a browser");

   CLI::App *serve = app.add_subcommand("serve", "the inspector in a browser: a web page served on this machine");
   AddInputs(*serve, opt);
   serve->add_option("--map", map, "map shown first")->check(CLI::IsMember(MapNames()))->capture_default_str();
   serve->add_option("--port", opt.fPort, "port to listen on (0: any free one)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
   serve->add_option("--bind", opt.fBind, "address to listen on; others than 127.0.0.1 reach the scan too")
      ->capture_default_str();
   serve->add_option("--stop-after", opt.fStopAfter, "stop by itself after SECONDS (0: at Ctrl-C only)")
      ->check(CLI::NonNegativeNumber);
   std::vector<std::string> rois, roiBins;
   report->add_option("--roi", rois, "also the statistics over u X0..X1, v Y0..Y1 (millimetres); repeatable")
      ->allow_extra_args(false);
   report->add_option("--roi-bins", roiBins, "also the statistics over bins IX0..IX1, IY0..IY1 (from 1); repeatable")
      ->allow_extra_args(false);

   CLI::App *exporter = app.add_subcommand("export", "every normalized map into NeXus/HDF5, TIFF or CSV files");
   AddInputs(*exporter, opt);
   exporter->add_option("-o,--output", opt.fExportFile, "FILE.h5 (or .nxs, .hdf5), FILE.tif (or .tiff), FILE.csv")
      ->required();

   std::string pixelSize;
   for (CLI::App *cmd : {inspect, report, exporter, serve})
      cmd->add_option("--pixel-size", pixelSize, "detector pixel U[,V] in micrometres (default: the maps file's)");

   try {
      std::vector<std::string> args;
      for (int i = argc - 1; i > 0; --i) args.push_back(argv[i]);
      app.parse(args);
   } catch (const CLI::CallForVersion &) {
      out << "tovalin " << Version() << "\n";
      return 0;
   } catch (const CLI::CallForHelp &) {
      CLI::App *shown = inspect->parsed()    ? inspect
                        : report->parsed()   ? report
                        : exporter->parsed() ? exporter
                        : serve->parsed()    ? serve
                                             : &app;
      out << shown->help();
      return 0;
   } catch (const CLI::ParseError &e) {
      return Fail(err, e.what());
   }

   opt.fCommand = report->parsed() ? kReport : exporter->parsed() ? kExport : serve->parsed() ? kServe : kInspect;
   if (!pixelSize.empty() && !ParsePixelSize(pixelSize, opt.fPixelSizeU, opt.fPixelSizeV))
      return Fail(err, "--pixel-size needs U or U,V in micrometres, both above 0, got '" + pixelSize + "'");
   for (const std::string &text : rois) {
      std::vector<double> box;
      if (!ParseBox(text, box) || !(box[0] < box[1]) || !(box[2] < box[3]))
         return Fail(err, "--roi needs X0,X1,Y0,Y1 in millimetres with X0 < X1 and Y0 < Y1, got '" + text + "'");
      opt.fRois.push_back(box);
   }
   for (const std::string &text : roiBins) {
      std::vector<int> box;
      if (!ParseBox(text, box))
         return Fail(err, "--roi-bins needs IX0,IX1,IY0,IY1 as whole bin numbers, got '" + text + "'");
      opt.fRoiBins.push_back(box);
   }
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m)
      if (map == TovalinMaps::MapName((TovalinMaps::EMap)m)) opt.fMap = (TovalinMaps::EMap)m;
   if (format != "png") opt.fFormat = format;
   for (const std::string &text : picks) {
      Pick p{false, 0, 0, 0, 0};
      if (!ParsePair(text, p.fU, p.fV)) return Fail(err, "--pick needs U,V in millimetres, got '" + text + "'");
      opt.fPicks.push_back(p);
   }
   for (const std::string &text : pickBins) {
      Pick p{true, 0, 0, 0, 0};
      if (!ParsePair(text, p.fIx, p.fIy)) return Fail(err, "--pick-bin needs IX,IY as whole numbers, got '" + text + "'");
      opt.fPicks.push_back(p);
   }
   opt.fCrop = crop->count() > 0;
   if (opt.fCrop && !cropText.empty()) {
      if (!ParseBox(cropText, opt.fCropBox))
         return Fail(err, "--crop needs X0,X1,Y0,Y1 as whole bin numbers, got '" + cropText + "'");
   }
   opt.fRemoveDispersion = dispersion->count() > 0;
   if (opt.fRemoveDispersion && !std::isfinite(opt.fDispersionSlope))
      return Fail(err, "--remove-dispersion needs a finite slope");
   return -1;
}

} // namespace TovalinApp
