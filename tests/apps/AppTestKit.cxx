// Helpers of the program's acceptance tests.
#include "AppTestKit.h"
#include "TiedChild.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program; RunTovalin copies the child's
// environment from it.
extern char **environ;

namespace apptest {

namespace {

std::string DataDir()
{
   const char *dir = std::getenv("TOVALIN_TEST_DATA");
   return dir ? dir : (std::filesystem::temp_directory_path() / "tovalin_apps_test_data").string();
}

// A file that cannot be opened gives an empty string, so LooksWritten is false for a missing file.
std::string ReadFile(const std::string &path)
{
   std::ifstream in(path);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

} // namespace

// The generator runs on the first call only, and later calls return the same Scan. A generator
// failure is therefore reported once, in whichever test asked first, while the file names are
// filled in regardless.
const Scan &GeneratedScan()
{
   static Scan scan = [] {
      Scan s;
      s.fOptions.fSeed = 3;
      s.fOptions.fNx = 56; // wide enough for the map window to reach the curve window's place
      s.fOptions.fNy = 40;
      s.fOptions.fSteps = 60;
      s.fOptions.fScan = 12;
      s.fOptions.fPrefix = "S1";
      s.fOptions.fOut = DataDir() + "/scan";
      std::string err;
      if (!mkscan::Run(s.fOptions, err)) ADD_FAILURE() << err;
      s.fCurves = mkscan::CurveFileName(s.fOptions);
      s.fLog = mkscan::LogFileName(s.fOptions);
      s.fMaps = mkscan::MapsFileName(s.fOptions);
      return s;
   }();
   return scan;
}

std::string FreshFolder(const std::string &name)
{
   const std::string path = DataDir() + "/" + name;
   std::filesystem::remove_all(path);
   std::filesystem::create_directories(path);
   return path;
}

Result RunTovalin(const std::vector<std::string> &args, bool keepDisplay)
{
   return RunProgram(TOVALIN_EXE, args, keepDisplay);
}

Result RunProgram(const std::string &program, const std::vector<std::string> &args, bool keepDisplay)
{
   static int serial = 0;
   std::filesystem::create_directories(DataDir());
   const std::string stem = DataDir() + "/run" + std::to_string(++serial);
   const std::string outPath = stem + ".out", errPath = stem + ".err";
   std::vector<std::string> env;
   for (char **e = environ; *e; ++e)
      if (keepDisplay || std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
   Result r;
   std::vector<std::string> argv(args);
   argv.insert(argv.begin(), program);
   if (pid_t pid = TiedChild::Spawn(argv, env, outPath, errPath)) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status)) r.fStatus = WEXITSTATUS(status);
   }
   r.fOut = ReadFile(outPath);
   r.fErr = ReadFile(errPath);
   return r;
}

std::vector<std::string> ScanArgs(const char *command)
{
   const Scan &s = GeneratedScan();
   return {command, s.fCurves, s.fLog, s.fMaps, "--sample", s.fOptions.fPrefix, "--scan",
           std::to_string(s.fOptions.fScan)};
}

// A final newline adds no extra line: "a\n\nb\n" gives "a", "" and "b", and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string &text)
{
   std::vector<std::string> lines;
   std::istringstream in(text);
   std::string line;
   while (std::getline(in, line)) lines.push_back(line);
   return lines;
}

bool LooksWritten(const std::string &path)
{
   const std::string head = ReadFile(path).substr(0, 8);
   const std::string ext = std::filesystem::path(path).extension().string();
   if (ext == ".png") return head.compare(0, 4, "\x89PNG") == 0;
   if (ext == ".pdf") return head.compare(0, 5, "%PDF-") == 0;
   if (ext == ".svg") return head.compare(0, 5, "<?xml") == 0 || head.compare(0, 4, "<svg") == 0;
   if (ext == ".root") return head.compare(0, 4, "root") == 0;
   return !head.empty();
}

} // namespace apptest
