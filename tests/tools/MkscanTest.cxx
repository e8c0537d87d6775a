// mkscan's output: the curve file's entry order, the maps in pixel units,
// the scan log and companion lines, the model's special pixels, options.
#include "../../tools/mkscan/ScanWriter.h"

#include "TROOT.h"
#include "FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

/// A scratch folder for one generated scan.
std::string OutDir(const std::string &name)
{
   // Only builds the path; mkscan::Run creates the folder. FitMapsTest puts "fit_" before its
   // folder names, so the two "model" scans do not share a folder.
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   return std::string(env && *env ? env : "/tmp/tovalin_tools_test") + "/" + name;
}

/// A small scan written into its own folder.
mkscan::Options SmallScan(const std::string &name, unsigned long long seed = 7)
{
   // 24 pixels of 20 steps, with a grid that is not square so that swapped axes show up. Scan
   // number 12 is what the log test looks for.
   mkscan::Options o;
   o.fSeed = seed;
   o.fNx = 6;
   o.fNy = 4;
   o.fSteps = 20;
   o.fScan = 12;
   o.fPrefix = "t";
   o.fOut = OutDir(name);
   return o;
}

// A failed ASSERT here returns from this helper only, and the calling test goes on. Tests
// therefore still check that the files they open are there.
void Generate(const mkscan::Options &o)
{
   std::string err;
   ASSERT_TRUE(mkscan::Run(o, err)) << err;
}

std::vector<std::string> Lines(const std::string &path)
{
   std::ifstream in(path);
   std::vector<std::string> lines;
   for (std::string l; std::getline(in, l);) lines.push_back(l);
   return lines;
}

/// Tokens of a line split at spaces, as the scan-log reader splits it.
std::vector<std::string> Tokens(const std::string &line)
{
   // Runs of spaces give empty pieces, which are dropped: "#S  12" becomes "#S" and "12". Tabs do
   // not split.
   std::istringstream in(line);
   std::vector<std::string> t;
   for (std::string s; std::getline(in, s, ' ');)
      if (!s.empty()) t.push_back(s);
   return t;
}

TEST(Mkscan, CurveFileHoldsOnePixelPerEntryRowByRow)
{
   mkscan::Options o = SmallScan("order");
   Generate(o);
   TFile *f = TFile::Open(mkscan::CurveFileName(o).c_str());
   ASSERT_NE(f, nullptr);
   TTree *t = f->Get<TTree>("rctree");
   ASSERT_NE(t, nullptr);
   ASSERT_EQ(t->GetEntries(), o.fNx * o.fNy);
   TH1D *h = 0;
   ASSERT_EQ(t->SetBranchAddress("rchist", &h), 0);
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) {
         ASSERT_GT(t->GetEntry((iy - 1) * o.fNx + (ix - 1)), 0);
         EXPECT_EQ(std::string(h->GetTitle()), "pixel (" + std::to_string(ix) + ", " + std::to_string(iy) + ")");
         EXPECT_EQ(h->GetNbinsX(), o.fSteps);
         EXPECT_EQ(h->GetXaxis()->GetXmin(), -0.5) << "bin k + 1 centred on step k";
         EXPECT_EQ(h->GetXaxis()->GetXmax(), o.fSteps - 0.5);
      }
   delete f;
   delete h;
}

// Recomputes maximum, peak position and mean from each stored curve and compares them with the
// maps, which ties the two files together pixel by pixel.
TEST(Mkscan, MapsAreInPixelUnitsAndMatchTheCurves)
{
   mkscan::Options o = SmallScan("maps");
   Generate(o);
   TFile *curves = TFile::Open(mkscan::CurveFileName(o).c_str());
   TFile *maps = TFile::Open(mkscan::MapsFileName(o).c_str());
   ASSERT_NE(curves, nullptr);
   ASSERT_NE(maps, nullptr);
   for (const char *name : {"hbase", "hamp", "hmu", "hsigma", "hmean", "hrms", "hmax", "hpeak"}) {
      TH2D *m = maps->Get<TH2D>(name);
      ASSERT_NE(m, nullptr) << name;
      EXPECT_EQ(m->GetNbinsX(), o.fNx);
      EXPECT_EQ(m->GetXaxis()->GetXmin(), 0);
      EXPECT_EQ(m->GetXaxis()->GetXmax(), (Double_t)m->GetNbinsX()) << "the pixel-unit test holds";
      EXPECT_EQ(m->GetNbinsY(), o.fNy);
      EXPECT_EQ(m->GetYaxis()->GetXmax(), (Double_t)o.fNy);
   }
   TTree *t = curves->Get<TTree>("rctree");
   TH1D *h = 0;
   t->SetBranchAddress("rchist", &h);
   TH2D *hmax = maps->Get<TH2D>("hmax"), *hpeak = maps->Get<TH2D>("hpeak"), *hmean = maps->Get<TH2D>("hmean"),
        *hbase = maps->Get<TH2D>("hbase");
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) {
         t->GetEntry((iy - 1) * o.fNx + (ix - 1));
         // The strict comparison below keeps the first of several equal maxima, and a curve of
         // zeros stays at bin 1, that is peak position 0.
         Int_t peak = 1;
         Double_t sum = 0, sumk = 0, base = hbase->GetBinContent(ix, iy);
         for (Int_t b = 1; b <= h->GetNbinsX(); ++b) {
            if (h->GetBinContent(b) > h->GetBinContent(peak)) peak = b;
            Double_t above = std::max(0.0, h->GetBinContent(b) - base);
            sum += above;
            // Bin b holds step b - 1, so the mean is counted in steps from 0, like the peak
            // position.
            sumk += (b - 1) * above;
         }
         EXPECT_EQ(hmax->GetBinContent(ix, iy), h->GetBinContent(peak));
         EXPECT_EQ(hpeak->GetBinContent(ix, iy), peak - 1) << "peak position is a bin index from 0";
         if (std::isfinite(base) && base != 0) { // moments above the fitted baseline (not a spoiled one)
            EXPECT_NEAR(hmean->GetBinContent(ix, iy), sum > 0 ? sumk / sum : 0, 1e-9);
         }
      }
   delete curves;
   delete maps;
   delete h;
}

// The log must hold both scan 12 and scan 120. Whole tokens are compared, since a search for text
// starting with "12" would find both.
TEST(Mkscan, ScanLogAndCompanionLines)
{
   mkscan::Options o = SmallScan("log");
   Generate(o);
   std::vector<std::string> log = Lines(mkscan::LogFileName(o));
   int own = -1, longer = -1, others = 0;
   for (size_t i = 0; i < log.size(); ++i) {
      std::vector<std::string> t = Tokens(log[i]);
      if (t.size() >= 2 && t[0] == "#S" && t[1] == "12") own = (int)i;
      else if (t.size() >= 2 && t[0] == "#S" && t[1] == "120") longer = (int)i;
      else ++others;
   }
   ASSERT_GE(own, 0);
   EXPECT_GT(longer, own) << "scan 120 comes after scan 12";
   EXPECT_GT(others, 3);
   std::vector<std::string> s = Tokens(log[own]);
   // The scan line has to reach index 6: tokens 4 and 5 are the two ends of the scan and token 6
   // its number of steps.
   ASSERT_GE(s.size(), 7u);
   EXPECT_EQ(s[4], "10.25");
   EXPECT_EQ(s[5], "10.35");
   EXPECT_EQ(s[6], "20");
   EXPECT_NE(Tokens(log[longer])[4], "10.25");

   std::vector<std::string> info = Lines(mkscan::LogFileName(o) + ".info");
   std::vector<std::string> line;
   // If several lines match, the last one counts. With none, the vector stays empty and the size
   // check below fails.
   for (const std::string &l : info)
      if (Tokens(l).size() > 1 && Tokens(l)[0] == "scan" && Tokens(l)[1] == "12") line = Tokens(l);
   ASSERT_GE(line.size(), 13u);
   EXPECT_EQ(line[3], "10.25");
   EXPECT_EQ(line[6], "10.35");
   EXPECT_EQ(line[9], "20");
   // The step size follows from the other values: (10.35 - 10.25) / 20 = 0.005.
   EXPECT_EQ(line[12], "0.005");
}

TEST(Mkscan, SameSeedSameFiles)
{
   mkscan::Options a = SmallScan("seed_a", 3), b = SmallScan("seed_b", 3), c = SmallScan("seed_c", 4);
   Generate(a);
   Generate(b);
   Generate(c);
   const std::string curves = testfiles::Contents(mkscan::CurveFileName(a));
   ASSERT_NE(curves, "");
   EXPECT_EQ(curves, testfiles::Contents(mkscan::CurveFileName(b)));
   EXPECT_EQ(testfiles::Contents(mkscan::MapsFileName(a)), testfiles::Contents(mkscan::MapsFileName(b)));
   EXPECT_NE(curves, testfiles::Contents(mkscan::CurveFileName(c)));
}

TEST(Mkscan, ModelHasItsSpecialPixels)
{
   mkscan::Options o;
   o.fNx = o.fNy = 64;
   o.fOut = OutDir("model");
   // Run opens files of its own, and ROOT makes a newly opened file the current directory; this
   // checks that the caller's directory is restored.
   TDirectory *before = gDirectory;
   Generate(o);
   EXPECT_EQ(gDirectory, before);
   TFile *maps = TFile::Open(mkscan::MapsFileName(o).c_str());
   ASSERT_NE(maps, nullptr);
   TH2D *mu = maps->Get<TH2D>("hmu"), *base = maps->Get<TH2D>("hbase"), *max = maps->Get<TH2D>("hmax"),
        *amp = maps->Get<TH2D>("hamp");
   int before0 = 0, after = 0, nobase = 0, nan = 0, dead = 0, hot = 0, background = 0;
   double lowRows = 0, highRows = 0;
   for (Int_t iy = 1; iy <= o.fNy; ++iy)
      for (Int_t ix = 1; ix <= o.fNx; ++ix) {
         double m = mu->GetBinContent(ix, iy);
         // The comparisons add 0 or 1. They are false for NaN, so a NaN centre is counted by nan
         // alone and not as before or after the scan.
         before0 += m < 0;
         after += m > o.fSteps - 1;
         nan += std::isnan(m);
         nobase += base->GetBinContent(ix, iy) == 0;
         dead += max->GetBinContent(ix, iy) == 0;
         hot += max->GetBinContent(ix, iy) > 4000;
         background += amp->GetBinContent(ix, iy) < 100;
         if (ix == o.fNx / 2 && iy < 20) lowRows += m;
         if (ix == o.fNx / 2 && iy > o.fNy - 20) highRows += m;
      }
   EXPECT_GT(before0, 0);
   EXPECT_GT(after, 0);
   EXPECT_GT(nan, 0);
   // Strictly more than the dead pixels, so at least one pixel has a zero baseline although its
   // curve has counts.
   EXPECT_GT(nobase, dead) << "zero baselines beyond the dead pixels";
   EXPECT_GT(dead, 0);
   EXPECT_GT(hot, 0);
   EXPECT_GT(background, 64 * 4) << "pixels outside the crystal";
   EXPECT_GT(highRows / 19, lowRows / 19 + 5) << "the centroid rises along y";
   delete maps;
}

// The scans of the log over the range of scan numbers: the scan itself once,
// the tenfold only where it is another scan and a scan number at all.
TEST(Mkscan, LogScansAtTheEndsOfTheRange)
{
   struct Case {
      int fScan;
      std::vector<int> fScans;
   };
   const Case cases[] = {
      {0, {0}}, {1, {1, 10}}, {12, {11, 12, 120}}, {99999999, {99999998, 99999999, 999999990}},
      {999999999, {999999998, 999999999}},
   };
   for (const Case &c : cases) {
      mkscan::Options o;
      o.fScan = c.fScan;
      std::vector<int> scans;
      for (const mkscan::ScanRange &r : mkscan::LogScans(o)) scans.push_back(r.fNumber);
      EXPECT_EQ(scans, c.fScans) << "scan " << c.fScan;
   }
}

// A command line and what parsing makes of it.
struct OptionCase {
   const char *fName;
   std::vector<const char *> fArgs;
   const char *fError; // null: accepted
};

const OptionCase kOptionCases[] = {
   {"all options", {"--seed", "5", "--nx", "3", "--ny=2", "--steps", "9", "--scan", "4", "--prefix", "p", "--out", "o"}, 0},
   {"not a number", {"--nx", "12a"}, "mkscan: --nx needs an integer from 1 to 8192, got '12a'"},
   {"zero pixels", {"--ny", "0"}, "mkscan: --ny needs an integer from 1 to 8192, got '0'"},
   {"one step", {"--steps", "1"}, "mkscan: --steps needs an integer from 2 to 100000, got '1'"},
   {"negative seed", {"--seed", "-1"}, "mkscan: --seed needs an integer from 0 to 9223372036854775807, got '-1'"},
   {"missing value", {"--scan"}, "mkscan: option --scan needs a value"},
   {"scan beyond the range", {"--scan", "1000000000"}, "mkscan: --scan needs an integer from 0 to 999999999, got '1000000000'"},
   {"unknown option", {"--size", "3"}, "mkscan: unknown option --size"},
   {"prefix with a slash", {"--prefix", "a/b"}, "mkscan: --prefix needs a non-empty name without '/', got 'a/b'"},
};

// Carries only the parameter type; the rows come from the INSTANTIATE_TEST_SUITE_P below, which
// runs ParseOrReject once for each.
class MkscanOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(MkscanOptions, ParseOrReject)
{
   // The first element stands for the program's name, as in main, so the options of a row start at
   // index 1.
   std::vector<const char *> argv = {"mkscan"};
   argv.insert(argv.end(), GetParam().fArgs.begin(), GetParam().fArgs.end());
   mkscan::Options o;
   std::string err;
   bool ok = mkscan::ParseOptions((int)argv.size(), argv.data(), o, err);
   if (!GetParam().fError) {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ(o.fSeed, 5u);
      EXPECT_EQ(o.fNx, 3);
      EXPECT_EQ(o.fNy, 2);
      EXPECT_EQ(o.fSteps, 9);
      EXPECT_EQ(o.fScan, 4);
      EXPECT_EQ(o.fPrefix, "p");
      EXPECT_EQ(o.fOut, "o");
   } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(err, GetParam().fError);
   }
}

INSTANTIATE_TEST_SUITE_P(Tools, MkscanOptions, testing::ValuesIn(kOptionCases),
                         [](const testing::TestParamInfo<OptionCase> &p) {
                            // GoogleTest takes only letters, digits and underscores in these
                            // names, so "all options" becomes "all_options". The results must also
                            // differ from each other, so two rows may not differ in punctuation
                            // alone.
                            std::string n;
                            for (const char *c = p.param.fName; *c; ++c) n += std::isalnum(*c) ? *c : '_';
                            return n;
                         });

TEST(Mkscan, UnwritableFolderIsReported)
{
   mkscan::Options o = SmallScan("x");
   // No folder can be made under /proc, not even by root, so the failure does not depend on who
   // runs the test.
   o.fOut = "/proc/mkscan_cannot_be_here";
   std::string err;
   EXPECT_FALSE(mkscan::Run(o, err));
   // rfind with position 0 matches only at the start of the message; whatever follows the folder
   // name is left open.
   EXPECT_EQ(err.rfind("mkscan: cannot create folder /proc/mkscan_cannot_be_here", 0), 0u) << err;
}

} // namespace
