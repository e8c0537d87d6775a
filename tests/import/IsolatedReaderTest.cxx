// A reader run in a child process: frames and errors come back unchanged,
// and a reader that dies gives one error line instead of taking the import down.
#include "IsolatedReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

using namespace TovalinImport;

namespace {

enum EEnd { kSucceed, kFail, kCrash, kExit };

/// Gives two frames, then ends the way the case asks.
class ScriptedReader : public FrameReader {
   EEnd fEnd;

public:
   explicit ScriptedReader(EEnd end) : fEnd(end) {}
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override
   {
      for (int k = 0; k < 2; ++k) {
         Frame f;
         f.fSource = "ignored";
         f.fIndex = k;
         f.fHasAngle = true;
         f.fAngle = 1.5 + k;
         f.fRows = 2;
         f.fCols = 3;
         f.fPixels = {1, 2, 3, 4, 5, 6.5 + k};
         if (!sink(f, err)) return false;
      }
      if (fEnd == kCrash) { // a plain crash, also where a sanitizer would catch the signal
         std::signal(SIGSEGV, SIG_DFL);
         std::raise(SIGSEGV);
      }
      if (fEnd == kExit) _exit(7);
      if (fEnd == kFail) err = file + ": no dataset \"data\"";
      return fEnd == kSucceed;
   }
   const char *Format() const override { return "TEST"; }
};

TEST(IsolatedReader, FramesAndOutcomeOfTheChild)
{
   struct Case {
      const char *fName;
      EEnd fEnd;
      bool fOk;
      const char *fMessage;
   } cases[] = {
      {"success", kSucceed, true, ""},
      {"the reader's own error", kFail, false, "f.x: no dataset \"data\""},
      {"a crash", kCrash, false, "f.x: the TEST library failed on the file (signal 11, Segmentation fault); the file is corrupted"},
      {"an exit", kExit, false, "f.x: the TEST library failed on the file (exit status 7); the file is corrupted"},
   };
   for (const Case &c : cases) {
      IsolatedReader reader(std::make_unique<ScriptedReader>(c.fEnd));
      std::vector<Frame> frames;
      std::string err;
      EXPECT_EQ(ReadAll(reader, "f.x", frames, err), c.fOk) << c.fName;
      EXPECT_EQ(err, c.fMessage) << c.fName;
      ASSERT_EQ(frames.size(), 2u) << c.fName;
      EXPECT_EQ(frames[1].fSource, "f.x");
      EXPECT_EQ(frames[1].fIndex, 1);
      EXPECT_DOUBLE_EQ(frames[1].fAngle, 2.5);
      EXPECT_EQ(frames[1].fPixels, (std::vector<double>{1, 2, 3, 4, 5, 7.5}));
   }
}

TEST(IsolatedReader, SinkStopsTheChild)
{
   IsolatedReader reader(std::make_unique<ScriptedReader>(kSucceed));
   std::string err;
   int seen = 0;
   EXPECT_FALSE(reader.Read(
      "f.x",
      [&seen](Frame &, std::string &e) {
         e = "enough";
         return ++seen < 1;
      },
      err));
   EXPECT_EQ(err, "enough");
   EXPECT_EQ(seen, 1);
}

} // namespace
