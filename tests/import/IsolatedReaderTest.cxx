// A reader run in a child process: frames and errors come back unchanged,
// and a reader that dies gives one error line instead of taking the import down.
#include "Hdf4Reader.h"
#include "Hdf5Reader.h"
#include "IsolatedReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace TovalinImport;

namespace {

enum EEnd { kSucceed, kFail, kCrash, kExit, kHang };

/// True while a process of that id exists and is not a zombie.
bool Alive(pid_t pid)
{
   std::ifstream in("/proc/" + std::to_string((long)pid) + "/stat");
   std::string line;
   if (!std::getline(in, line)) return false;
   size_t paren = line.rfind(')');
   return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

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
      if (fEnd == kHang) { // a helper of its own that sleeps, then an endless loop
         pid_t helper = fork();
         if (helper == 0)
            for (;;) pause();
         std::ofstream(file + ".helper") << helper;
         for (volatile unsigned long n = 0;; n = n + 1) {
         }
      }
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

// The deadline is the reader's: time the importer spends on the frames it
// was handed (a large frame's geometry and store, while the child waits on
// the pipe) does not use it up.
/// Two frames larger than the pipe holds (the child waits while the sink
/// works), then some work of its own before it ends.
class SlowEndReader : public FrameReader {
public:
   bool Read(const std::string &, const FrameSink &sink, std::string &err) override
   {
      for (int k = 0; k < 2; ++k) {
         Frame f;
         f.fRows = 512;
         f.fCols = 512;
         f.fPixels.assign(512 * 512, k);
         if (!sink(f, err)) return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      return true;
   }
   const char *Format() const override { return "TEST"; }
};

TEST(IsolatedReader, TimeInTheSinkIsNotTheReaders)
{
   // The child's own time is 0.8 s; with the sink's 1 s it would overrun the 1 s.
   IsolatedReader reader(std::make_unique<SlowEndReader>(), 1.0);
   std::string err;
   int seen = 0;
   EXPECT_TRUE(reader.Read(
      "f.x",
      [&seen](Frame &, std::string &) {
         std::this_thread::sleep_for(std::chrono::milliseconds(500));
         return ++seen > 0;
      },
      err))
      << err;
   EXPECT_EQ(seen, 2);
}

TEST(IsolatedReader, LateChildIsKilledWithItsGroup)
{
   const std::string file = std::string(std::getenv("TOVALIN_TEST_DATA") ? std::getenv("TOVALIN_TEST_DATA") : "/tmp") +
                            "/hang-" + std::to_string((long)getpid()) + ".x";
   std::filesystem::create_directories(std::filesystem::path(file).parent_path());
   IsolatedReader reader(std::make_unique<ScriptedReader>(kHang), 0.5);
   std::vector<Frame> frames;
   std::string err;
   auto start = std::chrono::steady_clock::now();
   EXPECT_FALSE(ReadAll(reader, file, frames, err));
   EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
   EXPECT_EQ(err, file + ": the TEST library did not finish reading the file within 0.5 s (--reader-timeout); "
                         "the file is corrupted");
   EXPECT_EQ(frames.size(), 2u);
   long helper = 0;
   std::ifstream(file + ".helper") >> helper;
   ASSERT_GT(helper, 0);
   for (int i = 0; i < 200 && Alive(helper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
   EXPECT_FALSE(Alive(helper)) << "the reader's own child outlived it";
   std::remove((file + ".helper").c_str());
}

TEST(IsolatedReader, DeadlineScalesWithTheFileSize)
{
   struct Case {
      Long64_t fSize;
      Double_t fSeconds;
   } cases[] = {{0, 10}, {3000, 10.003}, {100000000, 110}, {-1, 10}};
   for (const Case &c : cases) EXPECT_DOUBLE_EQ(ReaderDeadline(c.fSize), c.fSeconds) << c.fSize;
}

/// The inputs on which libhdf4 or libhdf5 itself crashes or never returns: each costs one line, in time.
TEST(IsolatedReader, LibraryCrashInputsCostOneLine)
{
   const std::filesystem::path dir = TOVALIN_IMPORT_LIBRARY_CRASHES;
   int seen = 0;
   for (const char *format : {"hdf4", "hdf5"})
      for (const auto &entry : std::filesystem::directory_iterator(dir / format)) {
         const std::string file = entry.path().string();
         std::unique_ptr<FrameReader> inner;
         if (std::string(format) == "hdf4")
            inner = std::make_unique<Hdf4Reader>();
         else
            inner = std::make_unique<Hdf5Reader>();
         IsolatedReader reader(std::move(inner), 3);
         std::vector<Frame> frames;
         std::string err;
         EXPECT_FALSE(ReadAll(reader, file, frames, err)) << file;
         // A bad free does not crash every heap the same way: the line may be the reader's own.
         EXPECT_EQ(err.rfind(file + ": ", 0), 0u) << err;
         EXPECT_EQ(err.find('\n'), std::string::npos) << err;
         ++seen;
      }
   EXPECT_GE(seen, 3);
}

} // namespace
