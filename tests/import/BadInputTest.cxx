// Bad input: one clear line naming the file and the problem, a failed
// import, and the previous outputs untouched with no temporary file left.
#include "Importer.h"

#include "ImportFixtures.h"

#include <fstream>
#include <iterator>
#include <sys/wait.h>

using namespace TovalinImport;
using namespace ImportFixtures;

namespace {

/// Everything in dir, names only.
std::vector<std::string> Listing(const std::string &dir)
{
   // A directory iterator promises no order, so the names are sorted before two listings can be
   // compared.
   std::vector<std::string> names;
   for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
   std::sort(names.begin(), names.end());
   return names;
}

struct BadCase {
   const char *fName;
   // Runs after the loop has set the default output, log and scan number, so a case may override
   // them.
   std::function<void(const std::string &dir, ImportOptions &o)> fMake; // writes inputs, sets options
   const char *fMessage;                                                 // after "DIR/"
};

TEST(Import, BadInputFailsCleanly)
{
   const BadCase cases[] = {
      {"missing image dataset",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf4(d + "/a.hdf", 0, 2, 2, "1.0", "");
          o.fInputs = {d + "/a.hdf"};
       },
       "a.hdf: no dataset \"data\""},
      {"missing angle dataset",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 2, 2, 2, {}, "", true, "/entry/instrument/detector/data", "");
          o.fInputs = {d + "/a.h5"};
       },
       "a.h5: no dataset \"/entry/sample/rotation_angle\""},
      {"dataset named by option missing",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 2, 2, 2, {0, 1});
          o.fInputs = {d + "/a.h5"};
          o.fImageDataset = "/entry/data/data";
       },
       "a.h5: no dataset \"/entry/data/data\""},
      {"frames of different sizes",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf4(d + "/a.hdf", 0, 2, 3, "1.0");
          WriteHdf4(d + "/b.hdf", 1, 3, 3, "1.1");
          o.fInputs = {d + "/a.hdf", d + "/b.hdf"};
       },
       "b.hdf: frames of different sizes: 3 x 3 pixels, but DIR/a.hdf has 3 x 2"},
      {"non-numeric angle",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf4(d + "/a.hdf", 0, 2, 2, "17.4b");
          o.fInputs = {d + "/a.hdf"};
       },
       "a.hdf: angle \"rotation_motor\" is not a number: '17.4b'"},
      {"non-numeric text angle in HDF5",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 1, 2, 2, {}, "nan", false);
          o.fInputs = {d + "/a.h5"};
       },
       "a.h5: angle \"/entry/sample/rotation_angle\" is not a number: 'nan'"},
      {"angle count unlike the frame count",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 3, 2, 2, {0, 1});
          o.fInputs = {d + "/a.h5"};
       },
       "a.h5: angle \"/entry/sample/rotation_angle\" holds 2 values for 3 frames"},
      {"not an image file",
       [](const std::string &d, ImportOptions &o) {
          WriteText(d + "/a.txt", "hello, these are not counts\n");
          o.fInputs = {d + "/a.txt"};
       },
       "a.txt: not an HDF4, HDF5 or TIFF file"},
      {"truncated HDF5 file",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/full.h5", 0, 2, 2, 2, {0, 1});
          WriteText(d + "/a.h5", ReadText(d + "/full.h5").substr(0, 300));
          std::filesystem::remove(d + "/full.h5");
          o.fInputs = {d + "/a.h5"};
       },
       "a.h5: not a readable HDF5 file"},
      {"truncated TIFF file",
       [](const std::string &d, ImportOptions &o) {
          WriteTiff(d + "/full.tif", 0, 1, 8, 8);
          WriteText(d + "/a.tif", ReadText(d + "/full.tif").substr(0, 40));
          std::filesystem::remove(d + "/full.tif");
          o.fInputs = {d + "/a.tif"};
          o.fHaveStartStep = true;
          o.fStep = 1;
       },
       "a.tif: not a readable TIFF file (Failed to read directory at offset 136)"},
      {"missing file",
       [](const std::string &d, ImportOptions &o) { o.fInputs = {d + "/none.hdf"}; },
       "none.hdf: cannot open (No such file or directory)"},
      {"a folder",
       [](const std::string &d, ImportOptions &o) {
          std::filesystem::create_directory(d + "/sub");
          o.fInputs = {d + "/sub"};
       },
       "sub: not a regular file"},
      {"non-uniform step",
       [](const std::string &d, ImportOptions &o) {
          const char *angles[] = {"1.0", "1.1", "1.3", "1.4"};
          for (int k = 0; k < 4; ++k) WriteHdf4(d + "/f" + std::to_string(k) + ".hdf", k, 2, 2, angles[k]);
          o.fInputs = {d + "/f0.hdf", d + "/f1.hdf", d + "/f2.hdf", d + "/f3.hdf"};
       },
       "f2.hdf: non-uniform angle step: 1.3 deg is 0.2 deg after DIR/f1.hdf, the scan's step is 0.1 deg"},
      {"TIFF without angles",
       [](const std::string &d, ImportOptions &o) {
          WriteTiff(d + "/a.tif", 0, 2, 2, 2);
          o.fInputs = {d + "/a.tif"};
       },
       "a.tif: no angle in the file; give a SPEC file (--spec) or --start and --step"},
      {"SPEC scan with fewer points than frames",
       [](const std::string &d, ImportOptions &o) {
          WriteTiff(d + "/a.tif", 0, 3, 2, 2);
          WriteText(d + "/s.spec", SpecText(3, {1, 2}));
          o.fInputs = {d + "/a.tif"};
          o.fSpecFile = d + "/s.spec";
          o.fSpecMotor = "th";
       },
       "s.spec: scan 3 has 2 points for 3 frames"},
      {"region outside the image",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 2, 4, 4, {0, 1});
          o.fInputs = {d + "/a.h5"};
          o.fGeometry = Geometry{2, 0, 3, 2};
       },
       "a.h5: region 2 0 3 2 (x y width height) does not fit the image of 4 x 4 pixels"},
      {"log over an input",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf4(d + "/a.hdf", 0, 2, 2, "1.0");
          WriteHdf4(d + "/b.hdf", 1, 2, 2, "1.5");
          o.fInputs = {d + "/a.hdf", d + "/b.hdf"};
          o.fLog = d + "/b.hdf";
       },
       "b.hdf: the output would replace the input DIR/b.hdf"},
      {"image stack declared huge but never written",
       [](const std::string &d, ImportOptions &o) {
          WriteUnwrittenHdf5(d + "/u.h5", 3000, 4096, 4096);
          o.fInputs = {d + "/u.h5"};
       },
       "u.h5: dataset \"/entry/instrument/detector/data\" declares 3000 frames of 4096 x 4096 pixels but holds no data"},
      {"HDF4 image stack declared but never written",
       [](const std::string &d, ImportOptions &o) {
          WriteUnwrittenHdf4(d + "/u.hdf", 64, 2048, 2048);
          o.fInputs = {d + "/u.hdf"};
       },
       "u.hdf: dataset \"data\" declares 64 frames of 2048 x 2048 pixels but holds no data"},
      {"scan larger than the memory there is",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 3, 4, 4, {0, 1, 2});
          o.fInputs = {d + "/a.h5"};
          o.fMemoryBudget = 600; // room for the first frame of 4 x 4 counts only
          o.fStoreFrames = false;
       },
       "a.h5: the scan needs more memory than this machine has free (0 MB after 2 frames of 4 x 4 pixels)"},
      {"scan larger than the disk space for its frames",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/a.h5", 0, 3, 4, 4, {0, 1, 2});
          o.fInputs = {d + "/a.h5"};
          o.fMemoryBudget = 600; // the store keeps 16-bit counts: room for two frames
       },
       "a.h5: the scan needs more disk space than the curve file's folder has free (0 MB after 3 frames of 4 x 4 "
       "pixels)"},
      {"image dataset holding text",
       [](const std::string &d, ImportOptions &o) {
          WriteHdf5(d + "/b.h5", 0, 1, 1, 4, {}, "1", false, "/x", "/entry/sample/rotation_angle");
          o.fInputs = {d + "/b.h5"};
          o.fImageDataset = "/entry/sample/rotation_angle";
       },
       "b.h5: dataset \"/entry/sample/rotation_angle\" does not hold numbers"},
   };
   for (const BadCase &c : cases) {
      std::string dir = Folder("bad");
      ImportOptions o;
      o.fOutput = dir + "/curves.root";
      o.fLog = dir + "/scan.log";
      o.fScan = 3;
      c.fMake(dir, o);
      WriteText(o.fOutput, "previous curves");
      WriteText(o.fLog, "#S 3 previous line\n");
      std::vector<std::string> before = Listing(dir);
      std::string err;
      EXPECT_FALSE(Import(o, err)) << c.fName;
      std::string expected = dir + "/" + c.fMessage;
      for (size_t p; (p = expected.find("DIR")) != std::string::npos;) expected.replace(p, 3, dir);
      EXPECT_EQ(err, expected) << c.fName;
      EXPECT_EQ(err.find('\n'), std::string::npos) << c.fName;
      EXPECT_EQ(ReadText(o.fOutput), "previous curves") << c.fName;
      EXPECT_EQ(ReadText(o.fLog), "#S 3 previous line\n") << c.fName;
      EXPECT_EQ(Listing(dir), before) << c.fName;
   }
}

/// Runs the tool with arguments; its exit status, standard output and standard error.
int RunTool(const std::string &dir, const std::string &args, std::string &out, std::string &err)
{
   // The arguments reach the shell unquoted: one string can carry several, but no path in it may
   // contain a space. Both streams go to files in dir, which the next run overwrites.
   std::string cmd = std::string(TOVALIN_IMPORT_TOOL) + " " + args + " > " + dir + "/out.txt 2> " + dir + "/err.txt";
   int status = std::system(cmd.c_str());
   out = ReadText(dir + "/out.txt");
   err = ReadText(dir + "/err.txt");
   // system() returns a wait status, not the exit code, so it has to be unpacked; -1 stands for a
   // tool that did not exit normally, such as one ended by a signal.
   return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit status 0 is success, 1 a failed import and 2 a command line that was refused.
TEST(ImportTool, CommandLine)
{
   std::string dir = Folder("tool"), out, err;
   WriteHdf4(dir + "/a.hdf", 0, 2, 2, "1.0");
   WriteHdf4(dir + "/b.hdf", 1, 2, 2, "1.5");
   WriteHdf4(dir + "/c.hdf", 1, 2, 2, "x");
   EXPECT_EQ(RunTool(dir, "--help", out, err), 0);
   EXPECT_NE(out.find("Usage: tovalin-import [OPTIONS] FILE..."), std::string::npos) << out;
   EXPECT_EQ(RunTool(dir, dir + "/a.hdf " + dir + "/b.hdf -o " + dir + "/c.root --log " + dir + "/l.log --scan 4", out, err), 0)
      << err;
   // Two frames make one interval, hence 1 to 1.5 in 1 step.
   EXPECT_EQ(ReadText(dir + "/l.log"), "#S 4 ascan rotation_motor 1 1.5 1 1\n");
   EXPECT_EQ(RunTool(dir, dir + "/a.hdf " + dir + "/c.hdf -o " + dir + "/d.root --log " + dir + "/l.log --scan 4", out, err), 1);
   EXPECT_EQ(err, "tovalin-import: " + dir + "/c.hdf: angle \"rotation_motor\" is not a number: 'x'\n");
   EXPECT_FALSE(std::filesystem::exists(dir + "/d.root"));
   EXPECT_EQ(RunTool(dir, dir + "/a.hdf -o x.root --scan 4", out, err), 2);
   EXPECT_EQ(err, "tovalin-import: --log is required (see --help)\n");
   EXPECT_EQ(RunTool(dir, dir + "/a.hdf -o x.root --log l --scan 4 --bin 0", out, err), 2);
   // The wording is left open here; the error just has to be a single line.
   EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

/// Ids of the live processes whose command line mentions text.
std::vector<long> ProcessesMentioning(const std::string &text)
{
   std::vector<long> ids;
   for (const auto &e : std::filesystem::directory_iterator("/proc")) {
      std::ifstream in(e.path() / "cmdline", std::ios::binary);
      std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (cmd.find(text) != std::string::npos) ids.push_back(std::atol(e.path().filename().c_str()));
   }
   return ids;
}

/// libhdf4 never returns on this file: the reader's deadline ends the import, and no process is left.
TEST(ImportTool, ReaderThatNeverReturns)
{
   std::string dir = Folder("hang"), out, err;
   std::filesystem::copy_file(std::string(TOVALIN_IMPORT_LIBRARY_CRASHES) + "/hdf4/libhdf4-sdstart-endless-loop",
                              dir + "/hang.hdf", std::filesystem::copy_options::overwrite_existing);
   WriteText(dir + "/l.log", "#S 4 previous line\n");
   EXPECT_EQ(RunTool(dir, dir + "/hang.hdf -o " + dir + "/c.root --log " + dir + "/l.log --scan 4 --reader-timeout 1",
                     out, err),
             1);
   EXPECT_EQ(err, "tovalin-import: " + dir +
                     "/hang.hdf: the HDF4 library did not finish reading the file within 1 s (--reader-timeout); "
                     "the file is corrupted\n");
   EXPECT_EQ(ReadText(dir + "/l.log"), "#S 4 previous line\n");
   EXPECT_FALSE(std::filesystem::exists(dir + "/c.root"));
   EXPECT_EQ(ProcessesMentioning(dir + "/hang.hdf"), std::vector<long>());
}

} // namespace
