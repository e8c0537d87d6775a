// Calibration scales: the three constants with their side effects, the scan
// log and companion-file reader case by case, and the class-wide cache.
#include "InspectorProbe.h"
#include "ScanFixture.h"

#include "TMath.h"

#include <cmath>
#include <memory>

using namespace ScanFixture;

namespace {

const Double_t kTolerance = 5e-4; // the worked examples give three decimals

std::string LogPath() { return DataPath("calibration_scan.log"); }
// The companion lies beside the log, under the log's full name with ".info" added.
std::string CompanionPath() { return LogPath() + ".info"; }
std::string CurvePath() { return DataPath("calibration_curves.root"); }
std::string MissingCurvePath() { return DataPath("calibration_missing.root"); }

/// Angle scale of a step of deg degrees, in microradians.
Double_t Scale(Double_t deg)
{
   // A step of 0.01 degrees gives 174.533 microradians.
   return TMath::Pi() / 180 * deg * 1000000;
}

/// Replaces every "{log}" in text by the scan log's path.
std::string WithLogPath(std::string text)
{
   const std::string key = "{log}";
   // Each search starts again at the front of the text, so the log's path must not contain the key
   // itself, or the loop would not end.
   for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
      text.replace(at, key.size(), LogPath());
   return text;
}

// Every test starts with neither a scan log nor a companion and writes the ones it needs. The
// calibration values are static members of the inspector and carry over from test to test, so a
// test that depends on them sets or resets them itself.
class CalibrationTest : public testing::Test {
protected:
   static void SetUpTestSuite()
   {
      // One entry is enough here: the tests need a file that opens, not its curves.
      WriteCurveFile(CurvePath(), 1, [](Long64_t, TH1D &c) { SetCurve(c, 3, 0, 3, [](Int_t b) { return b; }); });
      RemoveFile(MissingCurvePath());
   }

   void SetUp() override
   {
      // A log left by an earlier test would be read instead of the companion, since the companion
      // is tried only when the log is missing.
      RemoveFile(LogPath());
      RemoveFile(CompanionPath());
   }

   // Makes ROOT's memory directory current again, so that the next test does not begin inside a
   // curve file.
   void TearDown() override { gROOT->cd(); }

   /// An inspector whose curve file is missing: its scan-log fields are set
   /// and the class-wide calibration is left as it was.
   static std::unique_ptr<InspectorProbe> MakeUnopened(Int_t seq)
   {
      std::unique_ptr<InspectorProbe> t;
      // The constructor has to run inside Capture, so that its message about the missing file
      // stays out of the test output.
      Capture([&] { t.reset(new InspectorProbe("S1", seq, MissingCurvePath().c_str(), LogPath().c_str())); });
      return t;
   }

   /// An inspector on the curve file (a successful construction).
   static std::unique_ptr<InspectorProbe> MakeOpened(Int_t seq)
   {
      // Success sets the angle and distance scales to 0, so the next request for the angle scale
      // reads the log.
      std::unique_ptr<InspectorProbe> t;
      Capture([&] { t.reset(new InspectorProbe("S1", seq, CurvePath().c_str(), LogPath().c_str())); });
      return t;
   }
};

TEST_F(CalibrationTest, ConstantsAndTheirSideEffectsBeforeAnyConstruction)
{
   // Values left by earlier tests would hide which getter stores its result. The aspect ratio is
   // returned without being stored, while the other two getters write their constant to the static
   // member.
   InspectorProbe::ClearCalibration();
   auto t = MakeUnopened(7);
   EXPECT_EQ(t->GetPixelAspectRatio(), 1.0);
   EXPECT_EQ(InspectorProbe::fPixelAspectRatio, 0);
   EXPECT_EQ(t->GetMicronsPerPixel(), 3.5);
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 3.5);
   EXPECT_EQ(t->GetDispersionSlope(), -0.5);
   EXPECT_EQ(InspectorProbe::fDispersionSlope, -0.5);
}

TEST_F(CalibrationTest, DistanceScaleHeldUntilNextSuccessfulConstruction)
{
   auto t = MakeUnopened(7);
   t->GetMicronsPerPixel();
   // A construction that fails leaves the stored distance scale alone; only the successful one
   // further down sets it back to 0.
   auto failed = MakeUnopened(7);
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 3.5);
   auto opened = MakeOpened(7);
   EXPECT_EQ(InspectorProbe::fDistanceScaleFactor, 0);
}

// One input of the angle-scale reader with everything it should return and write. An expected
// value of 0 means that no usable line was found.
struct ReaderCase {
   const char *fName;
   Int_t fSeq;
   const char *fLog;       // scan-log text, null for no file
   const char *fCompanion; // companion text, null for no file
   Double_t fExpected;
   const char *fOut;       // expected standard output
   const char *fErr;       // expected standard error, "{log}" for the log's path
};

// Written to standard output, and only when a file was read without giving a scale. When both
// files are missing, the error line appears instead.
const char *const kNotFound7 = "looked for but did not find line with pattern /#S 7/\n";

// A log line gives |end - start| / steps from its fifth to seventh tokens, so 10.25, 10.75 and 50
// make 0.5 / 50 = 0.01 degrees. A companion line gives the step directly in its thirteenth token,
// which is token 12 when counted from 0. Lines that are too short or give no finite step are
// reported and skipped, and a scale found earlier stays. A later good line replaces an earlier
// one. A scale of 0 counts as not found.
const ReaderCase kReaderCases[] = {
   {"WorkedExampleScanLog", 7, "#S 7 x x 10.25 10.75 50\n", nullptr, Scale(0.01), "", ""},
   {"WorkedExampleCompanion", 7, nullptr, "scan 7 x 10.25 x x 10.75 x x 50 x x 0.01\n", Scale(0.01), "", ""},
   {"LaterDuplicateWins", 7, "#S 7 x x 10 10.5 50\n#S 7 x x 10 11 50\n", nullptr, Scale(0.02), "", ""},
   {"Scan7BesideScan71TakesItsOwn", 7, "#S 7 x x 10.25 10.75 50\n#S 71 x x 10 11 10\n", nullptr, Scale(0.01), "",
    ""},
   {"Scan7BesideScan700TakesItsOwn", 7, "#S 7 x x 10.25 10.75 50\n#S 700 x x 10 11 10\n", nullptr, Scale(0.01), "",
    ""},
   {"CompanionScan7BesideScan70", 7, nullptr,
    "scan 7 x 0 x x 0 x x 0 x x 0.01\nscan 70 x 0 x x 0 x x 0 x x 0.5\n", Scale(0.01), "", ""},
   {"IndentedLineMatches", 7, "\n   #S 7 x x 10.25 10.75 50\n", nullptr, Scale(0.01), "", ""},
   {"LowerCaseDoesNotMatch", 7, "#s 7 x x 10.25 10.75 50\n", nullptr, 0, kNotFound7, ""},
   {"RunsOfSpaces", 7, "#S 7   x  x 10.25     10.75  50\n", nullptr, Scale(0.01), "", ""},
   {"DescendingScanStepsByTheMagnitude", 12, "#S 12 ascan th 10.4 10.25 30 1\n", nullptr, Scale(0.005), "", ""},
   {"NegativeCompanionStepIsItsMagnitude", 7, nullptr, "scan 7 x 10.75 x x 10.25 x x 50 x x -0.01\n", Scale(0.01),
    "", ""},
   {"LogWithoutLineDoesNotTryCompanion", 7, "#S 8 x x 10.25 10.75 50\n",
    "scan 7 x 10.25 x x 10.75 x x 50 x x 0.01\n", 0, kNotFound7, ""},
   {"CompanionToken12AloneDecides", 7, nullptr, "scan 7 x 99 x x 1 x x 0 x x 0.01\n", Scale(0.01), "", ""},
   {"CompanionWithoutLine", 7, nullptr, "scan 8 x 10.25 x x 10.75 x x 50 x x 0.01\n", 0,
    "looked for but did not find line with pattern /scan 7/\n", ""},
   {"BothMissing", 7, nullptr, nullptr, 0, "", "steptomicrorad error - cannot open file {log}\n"},
   {"StartEqualsEnd", 7, "#S 7 x x 10.5 10.5 50\n", nullptr, 0, kNotFound7, ""},
   {"StepCountZero", 7, "#S 7 x x 10.25 10.75 0\n", nullptr, 0, kNotFound7,
    "steptomicrorad error - line for scan 7 gives no finite angle scale: step count is 0\n"},
   {"StepCountZeroStartEqualsEnd", 7, "#S 7 x x 10.5 10.5 0\n", nullptr, 0, kNotFound7,
    "steptomicrorad error - line for scan 7 gives no finite angle scale: step count is 0\n"},
   {"StepCountZeroKeepsEarlierLine", 7, "#S 7 x x 10.25 10.75 50\n#S 7 x x 10.25 10.75 0\n", nullptr, Scale(0.01),
    "", "steptomicrorad error - line for scan 7 gives no finite angle scale: step count is 0\n"},
   {"CompanionInfiniteStep", 7, nullptr, "scan 7 x 0 x x 0 x x 0 x x inf\n", 0,
    "looked for but did not find line with pattern /scan 7/\n",
    "steptomicrorad error - line for scan 7 gives no finite angle scale: angle step is not finite\n"},
   {"ShortLineSkipped", 7, "#S 7 x x 10.25 10.75\n", nullptr, 0, kNotFound7,
    "steptomicrorad error - line for scan 7 has 6 tokens, 7 needed: /#S 7 x x 10.25 10.75/\n"},
   {"ShortLineNeitherSetsNorClears", 7, "#S 7 x x 10.25 10.75 50\n#S 7 x\n", nullptr, Scale(0.01), "",
    "steptomicrorad error - line for scan 7 has 3 tokens, 7 needed: /#S 7 x/\n"},
   {"ShortCompanionLine", 7, nullptr, "scan 7 x 10.25 x x 10.75 x x 50 x x\n", 0,
    "looked for but did not find line with pattern /scan 7/\n",
    "steptomicrorad error - line for scan 7 has 12 tokens, 13 needed: /scan 7 x 10.25 x x 10.75 x x 50 x x/\n"},
};

// Inherits the removal of both files before each case, so a null text in the table really means no
// file.
class ReaderTest : public CalibrationTest, public testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTest, ReadsTheScansLine)
{
   const ReaderCase &c = GetParam();
   if (c.fLog)
      WriteText(LogPath(), c.fLog);
   if (c.fCompanion)
      WriteText(CompanionPath(), c.fCompanion);
   auto t = MakeUnopened(c.fSeq);
   // MakeUnopened does not reset the class-wide scale, and a nonzero value from an earlier case
   // would be returned without reading anything.
   InspectorProbe::fAngleScaleFactor = 0;
   // No case expects -1, so a result that was never assigned shows up.
   Double_t result = -1;
   const Streams s = Capture([&] { result = t->GetMicroradPerStep(); });
   EXPECT_NEAR(result, c.fExpected, kTolerance);
   // The result is stored as returned, including 0, which the next call treats as not yet read.
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, result);
   EXPECT_EQ(s.fOut, c.fOut);
   // The table holds "{log}" because the path is put in only when the case runs.
   EXPECT_EQ(s.fErr, WithLogPath(c.fErr));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ReaderTest, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.fName; });

TEST_F(CalibrationTest, WorkedExampleGives174_533)
{
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   auto t = MakeUnopened(7);
   InspectorProbe::fAngleScaleFactor = 0;
   // The number is written out here, so this check does not rest on Scale as the table does.
   EXPECT_NEAR(t->GetMicroradPerStep(), 174.533, kTolerance);
}

TEST_F(CalibrationTest, CachedValueNeedsNoFile)
{
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   auto t = MakeOpened(7);
   const Double_t first = t->GetMicroradPerStep();
   // With the log gone, a second read would give 0 and an error line; the same value and empty
   // streams show that the cache answered.
   RemoveFile(LogPath());
   Double_t second = 0;
   const Streams s = Capture([&] { second = t->GetMicroradPerStep(); });
   EXPECT_EQ(second, first);
   EXPECT_EQ(s.fOut, "");
   EXPECT_EQ(s.fErr, "");
}

TEST_F(CalibrationTest, CacheIsClassWide)
{
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   auto t = MakeOpened(7);
   const Double_t first = t->GetMicroradPerStep();
   // The log has no line for scan 12, so only the value stored for scan 7 can give this result.
   auto other = MakeUnopened(12);
   EXPECT_EQ(other->GetMicroradPerStep(), first);
}

TEST_F(CalibrationTest, SuccessfulConstructionResetsTheCache)
{
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   auto t = MakeOpened(7);
   EXPECT_NEAR(t->GetMicroradPerStep(), Scale(0.01), kTolerance);
   // The new line gives 1 / 50 = 0.02 degrees, twice the old step, so a stale cache cannot pass
   // for a fresh read.
   WriteText(LogPath(), "#S 7 x x 10 11 50\n");
   auto next = MakeOpened(7);
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, 0);
   EXPECT_NEAR(next->GetMicroradPerStep(), Scale(0.02), kTolerance);
}

TEST_F(CalibrationTest, FailedConstructionKeepsTheCache)
{
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   auto t = MakeOpened(7);
   const Double_t first = t->GetMicroradPerStep();
   // Opening the missing file fails before the scales are reset.
   auto failed = MakeUnopened(7);
   EXPECT_EQ(InspectorProbe::fAngleScaleFactor, first);
}

TEST_F(CalibrationTest, ZeroIsNotCachedSoTheNextCallReadsAgain)
{
   // Neither a log nor a companion exists yet, so the first call finds nothing and returns 0.
   auto t = MakeOpened(7);
   Double_t result = -1;
   Capture([&] { result = t->GetMicroradPerStep(); });
   EXPECT_EQ(result, 0);
   // The same object must pick up a log that appears later, which works because 0 stands for an
   // empty cache.
   WriteText(LogPath(), "#S 7 x x 10.25 10.75 50\n");
   EXPECT_NEAR(t->GetMicroradPerStep(), Scale(0.01), kTolerance);
}

} // namespace
