// The tovalin program run as a user runs it: help, bad arguments, the batch
// pictures and the report, on a generated scan whose truth is known.
#include "AppTestKit.h"

#include "TFile.h"
#include "TH1.h"
#include "TMath.h"
#include "TTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

using apptest::GeneratedScan;
using apptest::Lines;
using apptest::RunTovalin;
using apptest::ScanArgs;

namespace {

/// The files a run names in its "wrote PATH" lines.
std::set<std::string> WrittenFiles(const std::string &out)
{
   std::set<std::string> files;
   for (const std::string &line : Lines(out))
      if (line.rfind("wrote ", 0) == 0) files.insert(line.substr(6));
   return files;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string> &more)
{
   args.insert(args.end(), more.begin(), more.end());
   return args;
}

} // namespace

TEST(ProgramTest, HelpShowsExamplesAndSucceeds)
{
   for (const std::vector<std::string> &args :
        {std::vector<std::string>{"--help"}, {"inspect", "--help"}, {"report", "--help"}}) {
      apptest::Result r = RunTovalin(args);
      EXPECT_EQ(r.fStatus, 0) << args[0];
      EXPECT_NE(r.fOut.find("Examples:"), std::string::npos) << r.fOut;
      EXPECT_EQ(r.fErr, "");
   }
   EXPECT_NE(RunTovalin({"inspect", "--help"}).fOut.find("--pick-bin"), std::string::npos);
}

// Each bad argument: a non-zero exit, exactly one line on standard error
// saying what is wrong, and nothing written.
TEST(ProgramTest, BadArgumentsGiveOneClearLine)
{
   const apptest::Scan &s = GeneratedScan();
   const std::string sample = s.fOptions.fPrefix, scan = std::to_string(s.fOptions.fScan);
   struct Case {
      const char *fWhat;
      std::vector<std::string> fArgs;
      std::string fSays;
   };
   const std::string out = apptest::FreshFolder("bad");
   // A smaller scan, whose curves or maps go with the other scan's.
   mkscan::Options small = s.fOptions;
   small.fNx = 8, small.fNy = 6, small.fOut = apptest::FreshFolder("bad-small");
   std::string error;
   ASSERT_TRUE(mkscan::Run(small, error)) << error;
   const std::string smallCurves = mkscan::CurveFileName(small), smallMaps = mkscan::MapsFileName(small);
   const Case cases[] = {
      {"curves of a larger scan", {"report", s.fCurves, s.fLog, smallMaps, "--sample", sample, "--scan", scan, "--out", out},
       (s.fCurves + " holds 2240 curves (56 x 40 pixels) but the maps in " + smallMaps +
        " have 8 x 6 = 48 pixels: not one scan")},
      {"curves of a smaller scan", {"inspect", smallCurves, s.fLog, s.fMaps, "--sample", sample, "--scan", scan},
       (smallCurves + " holds 48 curves (8 x 6 pixels) but the maps in " + s.fMaps +
        " have 56 x 40 = 2240 pixels: not one scan")},
      {"no command", {}, "A subcommand is required"},
      {"missing curve file", {"inspect", "no.root", s.fLog, s.fMaps, "--sample", sample, "--scan", scan},
       "cannot read the curve file no.root"},
      {"missing scan log", {"inspect", s.fCurves, "no.log", s.fMaps, "--sample", sample, "--scan", scan},
       "cannot read the scan log no.log"},
      {"missing maps file", {"report", s.fCurves, s.fLog, "no.root", "--sample", sample, "--scan", scan, "--out", out},
       "cannot read the maps file no.root"},
      {"curve file of text", {"inspect", s.fLog, s.fLog, s.fMaps, "--sample", sample, "--scan", scan},
       "as a curve file"},
      {"maps file without maps", {"inspect", s.fCurves, s.fLog, s.fCurves, "--sample", sample, "--scan", scan},
       "has no map hbase"},
      {"scan not in the log", {"inspect", s.fCurves, s.fLog, s.fMaps, "--sample", sample, "--scan", "13"},
       "scan 13 is not in the scan log"},
      {"scan not a number", {"inspect", s.fCurves, s.fLog, s.fMaps, "--sample", sample, "--scan", "x"}, "--scan"},
      {"scan 0, which the log lacks", {"inspect", s.fCurves, s.fLog, s.fMaps, "--sample", sample, "--scan", "0"},
       "scan 0 is not in the scan log"},
      {"scan beyond the range", {"inspect", s.fCurves, s.fLog, s.fMaps, "--sample", sample, "--scan", "1000000000"},
       "--scan: Value 1000000000 not in range 0 to 999999999"},
      {"map not one of the eight", With(ScanArgs("inspect"), {"--map", "hfoo"}), "hfoo"},
      {"pick without comma", With(ScanArgs("inspect"), {"--pick", "0.1;0.2"}), "--pick needs U,V"},
      {"pick with one number", With(ScanArgs("inspect"), {"--pick", "0.1,"}), "--pick needs U,V"},
      {"pick with three numbers", With(ScanArgs("inspect"), {"--pick", "0.1,0.2,0.3"}), "--pick needs U,V"},
      {"pick not numbers", With(ScanArgs("inspect"), {"--pick", "a,b"}), "--pick needs U,V"},
      {"pick outside the map", With(ScanArgs("inspect"), {"--pick", "5,0.1"}), "is outside the map"},
      {"pick-bin not whole", With(ScanArgs("inspect"), {"--pick-bin", "1.5,2"}), "--pick-bin needs IX,IY"},
      {"pick-bin outside the bins", With(ScanArgs("inspect"), {"--pick-bin", "57,1"}), "outside the map's bins"},
      {"pick-bin zero", With(ScanArgs("inspect"), {"--pick-bin", "0,1"}), "outside the map's bins"},
      {"slice beyond the columns", With(ScanArgs("inspect"), {"--slice-x", "56"}), "outside the columns 0..55"},
      {"slice below the rows", With(ScanArgs("inspect"), {"--slice-y", "-1"}), "outside the rows 0..39"},
      {"crop of three numbers", With(ScanArgs("inspect"), {"--crop", "1,2,3"}), "--crop needs X0,X1,Y0,Y1"},
      {"crop window reversed", With(ScanArgs("inspect"), {"--crop", "9,2,1,5"}), "is not a bin window"},
      {"format unknown", With(ScanArgs("inspect"), {"--format", "gif"}), "gif"},
      {"unknown option", With(ScanArgs("inspect"), {"--colour", "red"}), "--colour"},
      {"report without folder", ScanArgs("report"), "--out"},
      {"roi of three numbers", With(ScanArgs("report"), {"--out", out, "--roi", "0,1,0"}), "--roi needs X0,X1,Y0,Y1"},
      {"roi reversed", With(ScanArgs("report"), {"--out", out, "--roi", "0.1,0,0,0.1"}), "with X0 < X1"},
      {"roi off the map", With(ScanArgs("report"), {"--out", out, "--roi", "5,6,0,0.1"}), "holds no pixel centre"},
      {"roi-bins not whole", With(ScanArgs("report"), {"--out", out, "--roi-bins", "1,2.5,1,2"}), "--roi-bins needs"},
      {"roi-bins beyond the bins", With(ScanArgs("report"), {"--out", out, "--roi-bins", "1,57,1,2"}),
       "is not a bin window within 1..56, 1..40"},
      {"pixel size zero", With(ScanArgs("report"), {"--out", out, "--pixel-size", "0"}), "--pixel-size needs U or U,V"},
      {"pixel size with a unit", With(ScanArgs("export"), {"-o", out + "/m.h5", "--pixel-size", "60um"}),
       "--pixel-size needs"},
      {"export without file", ScanArgs("export"), "--output"},
   };
   for (const Case &c : cases) {
      apptest::Result r = RunTovalin(c.fArgs.size() > 1 && c.fArgs[0] == "inspect" ? With(c.fArgs, {"--out", out})
                                                                                    : c.fArgs);
      EXPECT_NE(r.fStatus, 0) << c.fWhat;
      const std::vector<std::string> lines = Lines(r.fErr);
      ASSERT_EQ(lines.size(), 1u) << c.fWhat << ":\n" << r.fErr;
      EXPECT_EQ(lines[0].rfind("tovalin: ", 0), 0u) << c.fWhat << ": " << lines[0];
      EXPECT_NE(lines[0].find(c.fSays), std::string::npos) << c.fWhat << ": " << lines[0];
      EXPECT_TRUE(WrittenFiles(r.fOut).empty()) << c.fWhat;
   }
   EXPECT_TRUE(std::filesystem::is_empty(out));
}

// --batch writes every picture it names, in PNG and in the asked format.
TEST(ProgramTest, BatchWritesThePicturesItNames)
{
   const std::string out = apptest::FreshFolder("batch");
   apptest::Result r = RunTovalin(With(ScanArgs("inspect"), {"--batch", "--out", out, "--format", "pdf", "--pick-bin",
                                                             "24,20", "--pick", "0.05,0.06", "--slice-x", "10",
                                                             "--slice-y", "5", "--crop", "--remove-dispersion", "0"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_EQ(r.fErr, "");
   std::set<std::string> expected;
   for (const char *stem : {"hmu", "rcurve", "curve_24_20", "curve_15_18", "hmu_column_10", "hmu_row_5", "hmu_crop",
                            "hmu_dispersion_removed"})
      for (const char *ext : {".png", ".pdf"}) expected.insert(out + "/" + stem + ext);
   for (const char *stem : {"curve_24_20", "curve_15_18"})
      for (const char *ext : {".txt", ".root"}) expected.insert(out + "/" + stem + ext);
   EXPECT_EQ(WrittenFiles(r.fOut), expected) << r.fOut;
   for (const std::string &path : expected) EXPECT_TRUE(apptest::LooksWritten(path)) << path;
   // No window to move a cursor over; the slope 0 is said to give way to the default.
   EXPECT_EQ(r.fOut.find("move the cursor"), std::string::npos) << r.fOut;
   EXPECT_NE(r.fOut.find("tovalin: --remove-dispersion 0 is not above 0: the default slope -0.5 is used"),
             std::string::npos)
      << r.fOut;
   // The picked curves are the pixels asked for, fitted.
   EXPECT_NE(r.fOut.find("pixel (24, 20): centroid "), std::string::npos) << r.fOut;
   EXPECT_NE(r.fOut.find("pixel (15, 18): centroid "), std::string::npos) << r.fOut;

   // Another map, without display and without --batch: pictures all the same.
   const std::string out2 = apptest::FreshFolder("batch-hsigma");
   r = RunTovalin(With(ScanArgs("inspect"), {"--map", "hsigma", "--out", out2, "--format", "svg"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_EQ(WrittenFiles(r.fOut), (std::set<std::string>{out2 + "/hsigma.png", out2 + "/hsigma.svg",
                                                          out2 + "/rcurve.png", out2 + "/rcurve.svg"}));
   EXPECT_TRUE(apptest::LooksWritten(out2 + "/hsigma.svg"));
}

// A scan-log line of the scan that cannot give the angle step: one line on
// standard error naming the line and what is wrong, nothing written.
TEST(ProgramTest, MalformedScanLogLineIsNamed)
{
   const apptest::Scan &s = GeneratedScan();
   std::ifstream in(s.fLog);
   std::vector<std::string> log;
   for (std::string line; std::getline(in, line);) log.push_back(line);
   size_t at = 0;
   while (at < log.size() && log[at].rfind("#S 12 ", 0) != 0) ++at;
   ASSERT_LT(at, log.size());
   struct Case {
      const char *fLine, *fSays;
   };
   const Case cases[] = {
      {"#S 12 ascan th 10.25 10.55", "6 fields where 7 are needed"},
      {"#S 12 ascan th 10.25 abc 60 1", "field 6 'abc' is not an angle in degrees"},
      {"#S 12 ascan th 10.25 10.55 0 1", "field 7 '0' is not a number of steps"},
      {"#S 12 ascan th 10.25 10.55 2.5 1", "field 7 '2.5' is not a number of steps"},
      {"#S 12 ascan th 10.25 10.25 60 1", "the start and end angles are equal"},
   };
   const std::string dir = apptest::FreshFolder("bad-log"), out = dir + "/out";
   for (const Case &c : cases) {
      std::ofstream bad(dir + "/S1.log");
      for (size_t i = 0; i < log.size(); ++i) bad << (i == at ? c.fLine : log[i]) << "\n";
      bad.close();
      apptest::Result r = RunTovalin({"inspect", s.fCurves, dir + "/S1.log", s.fMaps, "--sample", "S1", "--scan", "12",
                                      "--batch", "--out", out});
      EXPECT_NE(r.fStatus, 0) << c.fLine;
      const std::vector<std::string> lines = Lines(r.fErr);
      ASSERT_EQ(lines.size(), 1u) << c.fLine << ":\n" << r.fErr;
      const std::string says = "tovalin: line " + std::to_string(at + 1) + " of the scan log " + dir + "/S1.log ('" +
                               c.fLine + "'): " + c.fSays;
      EXPECT_EQ(lines[0].substr(0, says.size()), says);
      EXPECT_EQ(r.fOut, "") << c.fLine;
      EXPECT_FALSE(std::filesystem::exists(out)) << c.fLine;
   }
}

// Every program says its version and succeeds.
TEST(ProgramTest, EveryProgramHasVersion)
{
   std::istringstream programs(TOVALIN_PROGRAMS); // every program users run, ';' between
   for (std::string program; std::getline(programs, program, ';');) {
      apptest::Result r = apptest::RunProgram(program, {"--version"});
      const std::string name = program.substr(program.rfind('/') + 1);
      EXPECT_EQ(r.fStatus, 0) << name;
      EXPECT_EQ(r.fOut, name + " " + TOVALIN_VERSION + "\n") << name;
      EXPECT_EQ(r.fErr, "") << name;
   }
}

namespace {

/// The map rows and the whole-crystal row of stats.csv.
std::map<std::string, std::vector<double>> ReadCsv(const std::string &path)
{
   std::map<std::string, std::vector<double>> rows;
   std::ifstream in(path);
   std::string line;
   while (std::getline(in, line)) {
      std::vector<std::string> cells;
      std::stringstream s(line);
      std::string cell;
      while (std::getline(s, cell, ',')) cells.push_back(cell);
      if (cells.size() < 3 || cells[0] == "map" || cells[0] == "curve" || cells[0] == "fit" || cells[0] == "measured")
         continue;
      std::vector<double> values;
      for (size_t i = 2; i < cells.size(); ++i) values.push_back(std::atof(cells[i].c_str()));
      rows[cells[0]] = values;
   }
   return rows;
}

// The model crystal's true values over its sound pixels, in normalized units.
struct Truth {
   double fBase = 0, fAmp = 0, fMu = 0, fMuStdDev = 0, fSigma = 0;
   int fPixels = 0;
};

Truth ModelTruth(const mkscan::Options &o)
{
   const double microradPerStep = mkscan::kStepDeg * TMath::Pi() / 180 * 1e6;
   const double mmPerPixel = 0.0035, slope = -0.5; // the library's calibration constants
   mkscan::Crystal crystal(o);
   Truth t;
   std::vector<double> mus;
   for (int iy = 1; iy <= o.fNy; ++iy)
      for (int ix = 1; ix <= o.fNx; ++ix) {
         if (crystal.Kind(ix, iy) != mkscan::kCrystal) continue;
         const mkscan::Truth p = crystal.At(ix, iy);
         const double dmu = slope * (iy - o.fNy / 2) * mmPerPixel;
         t.fBase += p.fBase;
         t.fAmp += p.fAmp;
         t.fSigma += p.fSigma * microradPerStep;
         mus.push_back(p.fMu * microradPerStep + dmu);
         ++t.fPixels;
      }
   for (double mu : mus) t.fMu += mu;
   t.fBase /= t.fPixels, t.fAmp /= t.fPixels, t.fSigma /= t.fPixels, t.fMu /= t.fPixels;
   for (double mu : mus) t.fMuStdDev += (mu - t.fMu) * (mu - t.fMu);
   t.fMuStdDev = std::sqrt(t.fMuStdDev / t.fPixels);
   return t;
}

} // namespace

namespace {

/// A copy of the generated scan's curve file, uncompressed, whose entry for
/// pixel (ix, iy) cannot be read back: its bytes are overwritten in the file.
std::string CurvesWithDamagedEntry(const std::string &dir, int ix, int iy)
{
   const apptest::Scan &s = GeneratedScan();
   const Long64_t damaged = (Long64_t)(iy - 1) * s.fOptions.fNx + (ix - 1);
   const double marker = 7.0e77;
   const std::string path = dir + "/damaged_curves.root";
   {
      std::unique_ptr<TFile> in(TFile::Open(s.fCurves.c_str(), "READ"));
      TTree *tree = in ? in->Get<TTree>("rctree") : nullptr;
      EXPECT_NE(tree, nullptr);
      if (!tree) return path;
      TH1D *curve = nullptr;
      tree->SetBranchAddress("rchist", &curve);
      tree->GetEntry(0); // the curve both trees share
      std::unique_ptr<TFile> out(TFile::Open(path.c_str(), "RECREATE", "", 0));
      TTree *copy = new TTree("rctree", tree->GetTitle());
      copy->Branch("rchist", &curve);
      for (Long64_t e = 0; e < tree->GetEntries(); ++e) {
         tree->GetEntry(e);
         if (e == damaged)
            for (int b = 0; b <= curve->GetNbinsX() + 1; ++b) curve->SetBinContent(b, marker);
         copy->Fill();
      }
      copy->Write();
      out->Close();
      tree->ResetBranchAddresses();
      delete curve;
   }
   std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
   std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
   std::string pattern(sizeof(double), 0);
   for (bool bigEndian : {true, false}) {
      unsigned char raw[sizeof(double)];
      std::memcpy(raw, &marker, sizeof(raw));
      for (size_t i = 0; i < sizeof(raw); ++i) pattern[i] = (char)raw[bigEndian ? sizeof(raw) - 1 - i : i];
      const size_t at = bytes.find(pattern);
      if (at == std::string::npos) continue;
      // The entry's object header, ahead of its contents.
      const size_t from = at > 96 ? at - 96 : 0;
      file.seekp((std::streamoff)from);
      file.write(std::string(at - from, '\xff').data(), (std::streamsize)(at - from));
      break;
   }
   return path;
}

/// Whether entry e of the curve file reads back.
bool EntryReads(const std::string &path, Long64_t e)
{
   std::unique_ptr<TFile> file(TFile::Open(path.c_str(), "READ"));
   TTree *tree = file ? file->Get<TTree>("rctree") : nullptr;
   if (!tree) return false;
   TH1D *curve = nullptr;
   tree->SetBranchAddress("rchist", &curve);
   const bool ok = tree->GetEntry(e) > 0;
   tree->ResetBranchAddresses();
   delete curve;
   return ok;
}

} // namespace

// An unreadable curve is refused with one line naming its pixel; nothing is
// written for it, and no other pixel's curve stands in for it.
TEST(ProgramTest, UnreadableCurveIsNotPicked)
{
   const std::string out = apptest::FreshFolder("unreadable"), data = apptest::FreshFolder("unreadable_data");
   const std::string curves = CurvesWithDamagedEntry(data, 4, 3);
   const int nx = GeneratedScan().fOptions.fNx;
   ASSERT_FALSE(EntryReads(curves, 2 * nx + 3)) << "the fixture's damage does not show";
   ASSERT_TRUE(EntryReads(curves, 2 * nx + 2));
   std::vector<std::string> args = ScanArgs("inspect");
   args[1] = curves;
   apptest::Result r = RunTovalin(With(args, {"--batch", "--out", out, "--pick-bin", "3,3", "--pick-bin", "4,3"}));
   EXPECT_NE(r.fStatus, 0);
   // The library's own walk over every curve (for "rcurve") may report the entry too; the program says one line.
   std::vector<std::string> ours;
   for (const std::string &line : Lines(r.fErr))
      if (line.rfind("tovalin: ", 0) == 0) ours.push_back(line);
   EXPECT_EQ(ours, std::vector<std::string>{"tovalin: the curve of pixel (4, 3) cannot be read from " + curves +
                                            "; nothing written for it"})
      << r.fErr;
   EXPECT_TRUE(std::filesystem::exists(out + "/curve_3_3.png"));
   EXPECT_FALSE(std::filesystem::exists(out + "/curve_4_3.png"));
}

// Links planted at the report's names are replaced by the files, never written through.
TEST(ProgramTest, ReportDoesNotWriteThroughPlantedLinks)
{
   const std::string out = apptest::FreshFolder("report_links"), victims = apptest::FreshFolder("report_victims");
   const std::vector<std::string> names = {"maps.png", "maps.pdf", "rcurve.png", "stats.txt", "stats.csv"};
   for (const std::string &name : names) {
      std::ofstream(victims + "/" + name) << "precious";
      ASSERT_EQ(symlink((victims + "/" + name).c_str(), (out + "/" + name).c_str()), 0) << name;
   }
   apptest::Result r = RunTovalin(With(ScanArgs("report"), {"--out", out}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   for (const std::string &name : names) {
      std::ifstream in(victims + "/" + name);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "precious") << name;
      EXPECT_FALSE(std::filesystem::is_symlink(out + "/" + name)) << name;
      EXPECT_TRUE(apptest::LooksWritten(out + "/" + name)) << name;
   }
   for (const auto &entry : std::filesystem::directory_iterator(out))
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

// The report's files, and its statistics against the model crystal.
TEST(ProgramTest, ReportAgreesWithTheModelCrystal)
{
   const std::string out = apptest::FreshFolder("report");
   apptest::Result r = RunTovalin(With(ScanArgs("report"), {"--out", out}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   const std::set<std::string> written = WrittenFiles(r.fOut);
   for (const char *name : {"maps.png", "maps.pdf", "stats.txt", "stats.csv"}) {
      EXPECT_EQ(written.count(out + "/" + name), 1u) << name;
      EXPECT_TRUE(apptest::LooksWritten(out + "/" + name)) << name;
   }
   const auto rows = ReadCsv(out + "/stats.csv");
   // eight maps, three slope maps, the curvature and the whole-crystal curve, fitted and measured
   ASSERT_EQ(rows.size(), 14u);
   const Truth truth = ModelTruth(GeneratedScan().fOptions);
   // pixels, mean, std dev, min, max, peak-to-valley
   const std::vector<double> &mu = rows.at("hmu");
   // The sound pixels, give or take the few noise lets through the cut.
   EXPECT_NEAR(mu[0], truth.fPixels, 0.02 * truth.fPixels);
   for (const auto &row : rows) {
      if (row.first.rfind("rcurve", 0) == 0 || row.first == "curvature" || row.first.rfind("hslope", 0) == 0) continue;
      EXPECT_EQ(row.second[0], mu[0]) << row.first << ": every map over the same pixels";
      // min, p5, median, p95, max in order
      const std::vector<double> &v = row.second;
      EXPECT_LE(v[3], v[7]) << row.first;
      EXPECT_LE(v[7], v[6]) << row.first;
      EXPECT_LE(v[6], v[8]) << row.first;
      EXPECT_LE(v[8], v[4]) << row.first;
   }
   // The model's dispersion along v, 0.2 S steps over the height, plus the
   // library's own dispersion shift, is the typical local slope along v.
   const mkscan::Options &o = GeneratedScan().fOptions;
   const double slopeV = 0.2 * o.fSteps * mkscan::kStepDeg * TMath::Pi() / 180 * 1e6 / (o.fNy * 0.0035) - 0.5;
   EXPECT_NEAR(rows.at("hslopev")[6], slopeV, 0.02 * slopeV); // median
   const std::vector<double> &plane = rows.at("curvature"); // slope u, slope v, radius u, radius v, pixels
   EXPECT_NEAR(plane[1], slopeV, 0.05 * slopeV);
   EXPECT_NEAR(plane[3], 1000 / plane[1], 1e-6 * plane[3]);
   EXPECT_EQ(plane[4], mu[0]);
   // Slopes need both neighbours: fewer pixels than the crystal.
   for (const char *slope : {"hslopeu", "hslopev", "hslope"}) {
      EXPECT_LT(rows.at(slope)[0], mu[0]) << slope;
      EXPECT_GT(rows.at(slope)[0], 0.8 * mu[0]) << slope;
   }
   EXPECT_NEAR(mu[1], truth.fMu, 0.005 * truth.fMu);
   EXPECT_NEAR(mu[2], truth.fMuStdDev, 0.05 * truth.fMuStdDev);
   EXPECT_NEAR(mu[5], mu[4] - mu[3], 1e-6 * mu[4]);
   // The maps are moment estimates, so counting noise widens them a little.
   EXPECT_NEAR(rows.at("hsigma")[1], truth.fSigma, 0.08 * truth.fSigma);
   // Least-squares fits of counts put the baseline about one count low.
   EXPECT_NEAR(rows.at("hbase")[1], truth.fBase, 0.07 * truth.fBase);
   EXPECT_NEAR(rows.at("hamp")[1], truth.fAmp, 0.08 * truth.fAmp); // the maximum's noise lifts the estimate
   // The whole crystal: centred on the crystal's mean centroid, as wide as
   // the spread of centroids and the pixels' own width together.
   const std::vector<double> &rc = rows.at("rcurve"); // centroid, error, width, error, fwhm, error
   EXPECT_NEAR(rc[0], truth.fMu, 0.01 * truth.fMu);
   const double width = std::sqrt(truth.fMuStdDev * truth.fMuStdDev + truth.fSigma * truth.fSigma);
   EXPECT_NEAR(rc[2], width, 0.15 * width);
   EXPECT_NEAR(rc[4], 2 * std::sqrt(2 * std::log(2.0)) * rc[2], 1e-6 * rc[4]);
   // Errors scaled by sqrt(chi2/ndf) when it exceeds 1: a whole-crystal
   // curve of summed counts is no Gaussian within its counting errors.
   ASSERT_EQ(rc.size(), 9u); // ..., chi2, ndf, error scale
   EXPECT_GT(rc[7], 0);
   EXPECT_GT(rc[6] / rc[7], 1);
   EXPECT_NEAR(rc[8], std::sqrt(rc[6] / rc[7]), 1e-6 * rc[8]);
   // Measured without a model: close to the fitted width and centre.
   const std::vector<double> &measured = rows.at("rcurve_measured"); // fwhm, midpoint, centre of mass
   EXPECT_NEAR(measured[0], rc[4], 0.2 * rc[4]);
   EXPECT_NEAR(measured[1], rc[0], 0.2 * rc[2]);
   EXPECT_NEAR(measured[2], rc[0], 0.2 * rc[2]);
   std::ifstream text(out + "/stats.txt");
   std::stringstream s;
   s << text.rdbuf();
   EXPECT_NE(s.str().find("fwhm"), std::string::npos);
   EXPECT_NE(s.str().find("errors scaled by sqrt(chi2/ndf) = "), std::string::npos) << s.str();
   EXPECT_NE(s.str().find("(measured)"), std::string::npos) << s.str();
}

// A scan too small to fit (2 x 2 pixels, 3 steps: fewer points than the
// fit's four parameters): nothing is shown as a result, the empty tables say
// so, and a crop with nothing to crop to is refused without writing a file.
TEST(ProgramTest, TooLittleDataGivesNoResults)
{
   mkscan::Options tiny;
   tiny.fNx = tiny.fNy = 2;
   tiny.fSteps = 3;
   tiny.fQuiet = true;
   tiny.fPrefix = "tiny";
   tiny.fOut = apptest::FreshFolder("tiny-scan");
   std::string error;
   ASSERT_TRUE(mkscan::Run(tiny, error)) << error;
   const std::vector<std::string> inputs = {mkscan::CurveFileName(tiny), mkscan::LogFileName(tiny),
                                            mkscan::MapsFileName(tiny), "--sample", "tiny", "--scan",
                                            std::to_string(tiny.fScan)};
   std::vector<std::string> report = {"report"};
   report.insert(report.end(), inputs.begin(), inputs.end());
   const std::string out = apptest::FreshFolder("tiny-report");
   apptest::Result r = RunTovalin(With(report, {"--out", out}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("whole crystal: not fitted"), std::string::npos) << r.fOut;
   std::ifstream text(out + "/stats.txt");
   std::stringstream s;
   s << text.rdbuf();
   EXPECT_NE(s.str().find("no pixel: the table is empty"), std::string::npos) << s.str();
   EXPECT_NE(s.str().find("not fitted (no peak, fewer points than parameters"), std::string::npos) << s.str();
   EXPECT_EQ(s.str().find("+- 0 "), std::string::npos) << s.str();
   const auto rows = ReadCsv(out + "/stats.csv");
   ASSERT_EQ(rows.count("hmu"), 1u);
   EXPECT_EQ(rows.at("hmu")[0], 0);
   EXPECT_TRUE(std::isnan(rows.at("hmu")[1])) << "no mean of 0 for no pixel";

   std::vector<std::string> inspect = {"inspect"};
   inspect.insert(inspect.end(), inputs.begin(), inputs.end());
   const std::string pictures = apptest::FreshFolder("tiny-crop");
   r = RunTovalin(With(inspect, {"--batch", "--out", pictures, "--pick-bin", "1,1", "--crop"}));
   EXPECT_NE(r.fStatus, 0);
   EXPECT_EQ(Lines(r.fErr).size(), 1u) << r.fErr;
   EXPECT_NE(r.fErr.find("has no non-zero pixel to crop to"), std::string::npos) << r.fErr;
   EXPECT_TRUE(std::filesystem::is_empty(pictures)) << "a refused crop writes nothing";
   // The pixel alone: shown, not fitted.
   r = RunTovalin(With(inspect, {"--batch", "--out", pictures, "--pick-bin", "1,1"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("pixel (1, 1): not fitted"), std::string::npos) << r.fOut;
   EXPECT_EQ(r.fOut.find("centroid"), std::string::npos) << r.fOut;
}

// With the detector pixel, --pick is in its millimetres and the map's range
// follows it; the line naming the size comes first.
TEST(ProgramTest, InspectUsesTheDetectorPixel)
{
   const std::string out = apptest::FreshFolder("pixel");
   const apptest::Scan &s = GeneratedScan();
   // Pixel (11, 21) of 60 x 40 µm pixels has its centre at u 0.63 mm, v 0.82 mm.
   apptest::Result r = RunTovalin(
      With(ScanArgs("inspect"), {"--batch", "--out", out, "--pixel-size", "60,40", "--pick", "0.63,0.82", "--slice-x", "3"}));
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_EQ(Lines(r.fOut).at(0), "pixel size 60 x 40 µm (from --pixel-size)");
   EXPECT_EQ(WrittenFiles(r.fOut).count(out + "/curve_11_21.png"), 1u) << r.fOut;
   const double u1 = s.fOptions.fNx * 0.060, v1 = s.fOptions.fNy * 0.040;
   r = RunTovalin(With(ScanArgs("inspect"), {"--batch", "--out", out, "--pixel-size", "60,40", "--pick",
                                             std::to_string(u1 + 0.01) + ",0.5"}));
   EXPECT_EQ(r.fStatus, 1);
   std::ostringstream range;
   range << "is outside the map (u 0 to " << u1 << " mm, v 0 to " << v1 << " mm)";
   EXPECT_NE(r.fErr.find(range.str()), std::string::npos) << r.fErr;
}
