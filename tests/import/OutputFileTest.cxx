// Writing outputs: a temporary beside the final name that no planted link
// redirects, permissions of a replaced file kept, the temporaries of killed
// runs removed, and concurrent imports into one log losing no line.
#include "Importer.h"
#include "OutputFile.h"

#include "ImportFixtures.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// Permission bits of path.
mode_t Mode(const std::string &path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

/// The number of a process that has ended (reaped).
long DeadPid()
{
   pid_t pid = fork();
   if (pid == 0) _exit(0);
   waitpid(pid, nullptr, 0);
   return (long)pid;
}

TEST(OutputFile, TemporaryNameKeepsTheExtension)
{
   struct Case {
      const char *fPath, *fName;
   } cases[] = {
      {"maps.png", "maps.part-42.png"},
      {"out/rcurve.pdf", "out/rcurve.part-42.pdf"},
      {"/a.b/S1.log", "/a.b/S1.part-42.log"},
      {"curves", "curves.part-42"},
      {"dir/.hidden", "dir/.hidden.part-42"},
      {"x.tar.gz", "x.tar.part-42.gz"},
   };
   for (const Case &c : cases) EXPECT_EQ(TovalinOutput::TemporaryName(c.fPath, 42), c.fName) << c.fPath;
}

/// A link planted at the temporary's name is replaced, not followed; the target keeps its bytes.
TEST(OutputFile, PlantedLinkIsNotFollowed)
{
   std::string dir = Folder("planted"), err;
   const std::string path = dir + "/stats.txt", victim = dir + "/victim";
   WriteText(victim, "precious\n");
   ASSERT_EQ(symlink(victim.c_str(), TovalinOutput::TemporaryName(path, (long)getpid()).c_str()), 0);
   ASSERT_TRUE(TovalinOutput::WriteFile(path, "table\n", err)) << err;
   EXPECT_EQ(ReadText(victim), "precious\n");
   EXPECT_EQ(ReadText(path), "table\n");
   struct stat st;
   ASSERT_EQ(lstat(path.c_str(), &st), 0);
   EXPECT_TRUE(S_ISREG(st.st_mode));
   EXPECT_FALSE(std::filesystem::exists(TovalinOutput::TemporaryName(path, (long)getpid())));
}

TEST(OutputFile, ReplacedFileKeepsItsPermissions)
{
   std::string dir = Folder("modes"), err;
   for (mode_t mode : {0600, 0640, 0664}) {
      const std::string path = dir + "/log" + std::to_string(mode);
      WriteText(path, "old\n");
      ASSERT_EQ(chmod(path.c_str(), mode), 0);
      ASSERT_TRUE(TovalinOutput::WriteFile(path, "new\n", err)) << err;
      EXPECT_EQ(Mode(path), mode) << std::oct << mode;
      EXPECT_EQ(ReadText(path), "new\n");
   }
}

/// A write that cannot complete leaves what was there, no temporary, and one line saying why.
TEST(OutputFile, FailureLeavesWhatWasThere)
{
   std::string dir = Folder("failing"), err;
   // A folder in the way: the rename over it fails after the temporary is written.
   std::filesystem::create_directories(dir + "/maps.csv/inside");
   EXPECT_FALSE(TovalinOutput::WriteFile(dir + "/maps.csv", "new\n", err));
   EXPECT_EQ(err, dir + "/maps.csv: cannot write (Is a directory)");
   EXPECT_TRUE(std::filesystem::is_directory(dir + "/maps.csv/inside"));
   // A folder that cannot be written (not for root, whom permissions do not stop).
   if (geteuid() != 0) {
      WriteText(dir + "/stats.txt", "old\n");
      ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
      EXPECT_FALSE(TovalinOutput::WriteFile(dir + "/stats.txt", "new\n", err));
      chmod(dir.c_str(), 0755);
      EXPECT_EQ(err, dir + "/stats.txt: cannot write (Permission denied)");
      EXPECT_EQ(ReadText(dir + "/stats.txt"), "old\n");
   }
   for (const auto &entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

TEST(OutputFile, StaleTemporariesOfGoneProcessesAreRemoved)
{
   std::string dir = Folder("stale");
   const long dead = DeadPid();
   const std::string path = dir + "/curves.root";
   const std::string gone = TovalinOutput::TemporaryName(path, dead), older = path + ".part-" + std::to_string(dead),
                     living = TovalinOutput::TemporaryName(path, 1), other = dir + "/other.part-" +
                                                                             std::to_string(dead) + ".root";
   for (const std::string &p : {gone, older, living, other}) WriteText(p, "partial");
   EXPECT_EQ(TovalinOutput::RemoveStaleTemporaries(path), 2);
   EXPECT_FALSE(std::filesystem::exists(gone));
   EXPECT_FALSE(std::filesystem::exists(older));
   EXPECT_TRUE(std::filesystem::exists(living)); // process 1 is alive
   EXPECT_TRUE(std::filesystem::exists(other));  // another output's
}

/// Options of a two-frame HDF5 import into dir.
ImportOptions TwoFrames(const std::string &dir, int scan)
{
   WriteHdf5(dir + "/a.h5", 0, 2, 2, 2, {1.0, 1.5});
   ImportOptions o;
   o.fInputs = {dir + "/a.h5"};
   o.fOutput = dir + "/curves.root";
   o.fLog = dir + "/scan.log";
   o.fScan = scan;
   return o;
}

TEST(Import, PlantedLinksAndTheLogsPermissions)
{
   std::string dir = Folder("import_links"), err;
   ImportOptions o = TwoFrames(dir, 5);
   WriteText(o.fLog, "#S 1 ascan th 0 1 10 1\n");
   ASSERT_EQ(chmod(o.fLog.c_str(), 0600), 0);
   WriteText(dir + "/victim", "precious\n");
   ASSERT_EQ(symlink((dir + "/victim").c_str(), PartName(o.fLog).c_str()), 0);
   ASSERT_EQ(symlink((dir + "/victim").c_str(), PartName(o.fOutput).c_str()), 0);
   ASSERT_TRUE(Import(o, err)) << err;
   EXPECT_EQ(ReadText(dir + "/victim"), "precious\n");
   EXPECT_EQ(ReadText(o.fLog), "#S 1 ascan th 0 1 10 1\n\n#S 5 ascan rotation_angle 1 1.5 1 1\n");
   EXPECT_EQ(Mode(o.fLog), 0600u);
   struct stat st;
   ASSERT_EQ(lstat(o.fLog.c_str(), &st), 0);
   EXPECT_TRUE(S_ISREG(st.st_mode));
   ASSERT_EQ(lstat(o.fOutput.c_str(), &st), 0);
   EXPECT_TRUE(S_ISREG(st.st_mode));
}

/// The curve file goes into place before the log line: when it cannot, the log is as it was.
TEST(Import, LogLineOnlyBesideItsCurveFile)
{
   std::string dir = Folder("import_order"), err;
   ImportOptions o = TwoFrames(dir, 5);
   WriteText(o.fLog, "#S 5 previous\n");
   std::filesystem::create_directories(o.fOutput + "/inside"); // a folder, not empty: no rename over it
   EXPECT_FALSE(Import(o, err));
   EXPECT_EQ(err.rfind(o.fOutput + ": cannot write (", 0), 0u) << err;
   EXPECT_EQ(ReadText(o.fLog), "#S 5 previous\n");
   EXPECT_FALSE(std::filesystem::exists(PartName(o.fLog)));
   EXPECT_FALSE(std::filesystem::exists(PartName(o.fOutput)));
}

/// Six imports at once into one log: every scan's line is there.
TEST(ImportTool, ConcurrentImportsKeepEveryLine)
{
   std::string dir = Folder("concurrent");
   WriteHdf5(dir + "/a.h5", 0, 2, 8, 8, {1.0, 1.5});
   std::string cmd;
   for (int scan = 1; scan <= 6; ++scan)
      cmd += std::string(TOVALIN_IMPORT_TOOL) + " -q " + dir + "/a.h5 -o " + dir + "/c" + std::to_string(scan) +
             ".root --log " + dir + "/scan.log --scan " + std::to_string(scan) + " & ";
   ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
   std::string log = ReadText(dir + "/scan.log");
   for (int scan = 1; scan <= 6; ++scan)
      EXPECT_NE(log.find("#S " + std::to_string(scan) + " ascan rotation_angle 1 1.5 1 1\n"), std::string::npos)
         << scan << "\n"
         << log;
}

} // namespace
