// The inspector's real windows, driven as a user drives them: the suite's private Xvfb,
// "tovalin inspect" on a generated scan, the pointer moved with xdotool over
// two known pixels, a click that ends picking, the keys that restart it and
// save the curve, and the windows closed.
#include "AppTestKit.h"
#include "TiedChild.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

/// Path of a program found in the usual places, or empty.
std::string Which(const char *name)
{
   for (const char *dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
      const std::string path = std::string(dir) + name;
      if (access(path.c_str(), X_OK) == 0) return path;
   }
   return "";
}

/// Starts a program with the given environment; stdout to outPath (or /dev/null).
pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &outPath,
            const std::string &errPath = "")
{
   return TiedChild::Spawn(args, env, outPath.empty() ? "/dev/null" : outPath, errPath.empty() ? "/dev/null" : errPath);
}

/// The exit status of a child within the time limit, or -1 (it is then killed).
int WaitFor(pid_t pid, int seconds)
{
   for (int i = 0; i < seconds * 50; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   kill(pid, SIGKILL);
   waitpid(pid, nullptr, 0);
   return -1;
}

// The running program: its output file read as it grows.
class Program {
public:
   Program(const std::vector<std::string> &args, const std::string &display, const std::string &outPath,
           const std::string &errPath = "")
      : fOutPath(outPath)
   {
      std::vector<std::string> env = {"DISPLAY=" + display, "PATH=/usr/bin:/bin"};
      // A sanitizer build's options (leak suppressions among them) reach the program too.
      for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
         if (const char *value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
      }
      std::vector<std::string> argv = {TOVALIN_EXE};
      argv.insert(argv.end(), args.begin(), args.end());
      fPid = Spawn(argv, env, outPath, errPath);
   }
   ~Program()
   {
      if (fPid > 0 && fStatus == -2) WaitFor(fPid, 0);
   }
   std::string Output() const
   {
      std::ifstream in(fOutPath);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
   }
   /// Waits until the output holds text for the count-th time; false after 15 s.
   bool WaitForText(const std::string &text, int count = 1) const
   {
      for (int i = 0; i < 750; ++i) {
         if (Occurrences(text) >= count) return true;
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return false;
   }
   int Occurrences(const std::string &text) const
   {
      const std::string out = Output();
      int n = 0;
      for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
      return n;
   }
   int Finish()
   {
      fStatus = WaitFor(fPid, 15);
      return fStatus;
   }
   bool Started() const { return fPid > 0; }

private:
   std::string fOutPath;
   pid_t fPid = 0;
   int fStatus = -2;
};

/// Runs xdotool on the private display.
void Xdotool(const std::string &display, const std::vector<std::string> &args)
{
   std::vector<std::string> argv = {Which("xdotool")};
   argv.insert(argv.end(), args.begin(), args.end());
   const pid_t pid = Spawn(argv, {"DISPLAY=" + display, "PATH=/usr/bin:/bin"}, "");
   ASSERT_GT(pid, 0);
   ASSERT_EQ(WaitFor(pid, 10), 0) << "xdotool " << args[0];
}

/// Where the centre of map bin (ix, iy) lies in the map window: the plot
/// area as the image canvas lays it out (400 pixels high, the map's aspect,
/// margins of 50 and 90 pixels of a canvas 140 pixels wider than the plot).
void BinPixel(Display *display, Window window, const mkscan::Options &o, int ix, int iy, int &px, int &py)
{
   XWindowAttributes attr;
   XGetWindowAttributes(display, window, &attr);
   const double canvasWidth = 400.0 * o.fNx / o.fNy + 140;
   const double left = attr.width * 50 / canvasWidth, plotWidth = attr.width * (1 - 140 / canvasWidth);
   const double top = attr.height * 0.1, plotHeight = attr.height * 0.8;
   px = (int)(left + (ix - 0.5) / o.fNx * plotWidth);
   py = (int)(top + (1 - (iy - 0.5) / o.fNy) * plotHeight);
}

/// The description the batch run gives of a pixel's fitted curve.
std::string BatchDescription(int ix, int iy)
{
   const std::string out = apptest::FreshFolder("window-batch");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const char *a : {"--batch", "--out"}) args.push_back(a);
   args.push_back(out);
   args.push_back("--pick-bin");
   args.push_back(std::to_string(ix) + "," + std::to_string(iy));
   const std::string prefix = "  pixel (" + std::to_string(ix) + ", " + std::to_string(iy) + "):";
   for (const std::string &line : apptest::Lines(apptest::RunTovalin(args).fOut))
      if (line.rfind(prefix, 0) == 0) return line.substr(2);
   return "";
}

} // namespace

TEST(WindowTest, PickingInRealWindows)
{
   if (Which("Xvfb").empty() || Which("xdotool").empty())
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/lib/setup.sh installs both)";
   Display *display = guitest::TestDisplay();
   ASSERT_NE(display, nullptr) << "Xvfb did not start";
   const std::string displayName = DisplayString(display);
   const mkscan::Options &o = apptest::GeneratedScan().fOptions;
   const int ax = 24, ay = 20, bx = 12, by = 30;
   const std::string descriptionA = BatchDescription(ax, ay), descriptionB = BatchDescription(bx, by);
   ASSERT_FALSE(descriptionA.empty());

   const std::string out = apptest::FreshFolder("window");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const std::string &a : {std::string("--trace"), std::string("--out"), out}) args.push_back(a);
   Program program(args, displayName, out + "/stdout.txt");
   ASSERT_TRUE(program.Started());
   ASSERT_TRUE(program.WaitForText("keys over the map")) << program.Output();
   const Window c2 = guitest::FindWindow("rocking curve display"), c1 = guitest::FindWindow("single-pixel rocking curve");
   ASSERT_NE(c2, 0u);
   ASSERT_NE(c1, 0u);
   const std::string window = std::to_string(c2);
   int px = 0, py = 0;
   // This map's window reaches past (700, 10), where "c1" would open: it has
   // moved to the map window's right.
   XWindowAttributes a2, a1;
   XGetWindowAttributes(display, c2, &a2);
   XGetWindowAttributes(display, c1, &a1);
   EXPECT_GT(a2.x + a2.width, 700);
   EXPECT_GE(a1.x, a2.x + a2.width) << "c1 covers the map window";
   EXPECT_EQ(a1.y, a2.y);

   // Over two pixels: "c1" shows each one's curve, fitted as the batch run fits it.
   BinPixel(display, c2, o, ax, ay, px, py);
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
   ASSERT_TRUE(program.WaitForText("c1 shows " + descriptionA + " [bin 24, 20]")) << program.Output();
   BinPixel(display, c2, o, bx, by, px, py);
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
   ASSERT_TRUE(program.WaitForText("c1 shows " + descriptionB + " [bin 12, 30]")) << program.Output();

   // The corner bins too, whose centres lie within the few pixels along the
   // frame where the framework selects the frame, not the map.
   for (const auto &corner : {std::make_pair(1, 1), std::make_pair(o.fNx, o.fNy)}) {
      BinPixel(display, c2, o, corner.first, corner.second, px, py);
      Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
      const std::string bin = " [bin " + std::to_string(corner.first) + ", " + std::to_string(corner.second) + "]";
      ASSERT_TRUE(program.WaitForText(bin)) << program.Output();
   }

   // A click over the map ends picking: moving on shows nothing new.
   Xdotool(displayName, {"click", "1"});
   ASSERT_TRUE(program.WaitForText("picking ended")) << program.Output();
   BinPixel(display, c2, o, ax, ay, px, py);
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
   std::this_thread::sleep_for(std::chrono::milliseconds(400));
   EXPECT_EQ(program.Occurrences("[bin 24, 20]"), 1) << program.Output();

   // The key p picks again; s saves the curve shown.
   Xdotool(displayName, {"key", "p"});
   ASSERT_TRUE(program.WaitForText("picking restarted")) << program.Output();
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px + 1), std::to_string(py)});
   ASSERT_TRUE(program.WaitForText("[bin 24, 20]", 2)) << program.Output();
   Xdotool(displayName, {"key", "s"});
   ASSERT_TRUE(program.WaitForText("curve_24_20.txt")) << program.Output();
   ASSERT_TRUE(program.WaitForText("curve_24_20.root")) << program.Output();
   EXPECT_TRUE(apptest::LooksWritten(out + "/curve_24_20.png"));
   EXPECT_TRUE(apptest::LooksWritten(out + "/curve_24_20.root"));
   std::ifstream saved(out + "/curve_24_20.txt");
   std::string first, second;
   std::getline(saved, first);
   std::getline(saved, second);
   EXPECT_EQ(first, "# pixel (24, 20)");
   EXPECT_EQ(second.rfind("# fit rcshape", 0), 0u) << second;

   // The curve window closed alone: picking stops; p opens a new one.
   guitest::SendDeleteRequest(c1);
   BinPixel(display, c2, o, bx, by, px, py);
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
   ASSERT_TRUE(program.WaitForText("the curve window was closed")) << program.Output();
   Xdotool(displayName, {"key", "p"});
   ASSERT_TRUE(program.WaitForText("picking restarted", 2)) << program.Output();
   Xdotool(displayName, {"mousemove", "--window", window, std::to_string(px + 1), std::to_string(py)});
   ASSERT_TRUE(program.WaitForText("[bin 12, 30]", 2)) << program.Output();
   const Window newC1 = guitest::FindWindow("single-pixel rocking curve");
   ASSERT_NE(newC1, 0u);

   // Closing both windows ends the program, with its state line.
   guitest::SendDeleteRequest(newC1);
   guitest::SendDeleteRequest(c2);
   EXPECT_EQ(program.Finish(), 0) << program.Output();
   EXPECT_NE(program.Output().find("tovalin: done - curves shown 8, the last " + descriptionB +
                                   "; picking active, restarts 2, curves saved 1"),
             std::string::npos)
      << program.Output();
}

// With --crop, the windows show the cropped map: the map window has the
// crop's shape (400 pixels of plot height, 140 of side margins).
TEST(WindowTest, CropIsShownInTheWindows)
{
   if (Which("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/lib/setup.sh installs it)";
   Display *display = guitest::TestDisplay();
   ASSERT_NE(display, nullptr) << "Xvfb did not start";
   const std::string out = apptest::FreshFolder("window-crop");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const std::string &a : {std::string("--crop"), std::string("--out"), out}) args.push_back(a);
   Program program(args, DisplayString(display), out + "/stdout.txt");
   ASSERT_TRUE(program.Started());
   ASSERT_TRUE(program.WaitForText("keys over the map")) << program.Output();
   int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
   const std::string said = program.Output();
   const size_t at = said.find("crop box of hmu: ");
   ASSERT_NE(at, std::string::npos) << said;
   ASSERT_EQ(std::sscanf(said.c_str() + at, "crop box of hmu: x bins %d..%d, y bins %d..%d", &x0, &x1, &y0, &y1), 4);
   const mkscan::Options &o = apptest::GeneratedScan().fOptions;
   ASSERT_TRUE(x1 - x0 + 1 < o.fNx || y1 - y0 + 1 < o.fNy) << "the crop is the whole map";
   const Window c2 = guitest::FindWindow("rocking curve display"), c1 = guitest::FindWindow("single-pixel rocking curve");
   ASSERT_NE(c2, 0u);
   XWindowAttributes a2;
   XGetWindowAttributes(display, c2, &a2);
   const int window = int(400.0 * (x1 - x0 + 1) / (y1 - y0 + 1) + 140);
   EXPECT_EQ(a2.width, window - 4) << "the window of a " << x1 - x0 + 1 << " x " << y1 - y0 + 1 << " map";
   guitest::SendDeleteRequest(c1);
   guitest::SendDeleteRequest(c2);
   EXPECT_EQ(program.Finish(), 0) << program.Output();
}

/// The program's connection killed by the server (as xdotool windowkill does):
/// it ends with one line and a non-zero status instead of idling on.
TEST(WindowTest, LostConnectionEndsTheProgram)
{
   if (Which("Xvfb").empty() || Which("xdotool").empty())
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/lib/setup.sh installs both)";
   Display *display = guitest::TestDisplay();
   ASSERT_NE(display, nullptr) << "Xvfb did not start";
   const std::string out = apptest::FreshFolder("window-lost");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const std::string &a : {std::string("--out"), out}) args.push_back(a);
   Program program(args, DisplayString(display), out + "/stdout.txt", out + "/stderr.txt");
   ASSERT_TRUE(program.Started());
   ASSERT_TRUE(program.WaitForText("keys over the map")) << program.Output();
   const Window c2 = guitest::FindWindow("rocking curve display");
   ASSERT_NE(c2, 0u);
   Xdotool(DisplayString(display), {"windowkill", std::to_string(c2)});
   EXPECT_EQ(program.Finish(), 1) << program.Output();
   std::ifstream in(out + "/stderr.txt");
   std::stringstream err;
   err << in.rdbuf();
   EXPECT_NE(err.str().find("tovalin: connection to the X server lost; the windows are gone\n"), std::string::npos)
      << err.str();
}

// A map window the user makes larger is drawn anew at its size, and the
// cursor over it picks the bin under it there.
TEST(WindowTest, ResizedMapWindowIsRedrawnAndPicked)
{
   if (Which("Xvfb").empty() || Which("xdotool").empty())
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/lib/setup.sh installs both)";
   Display *display = guitest::TestDisplay();
   ASSERT_NE(display, nullptr) << "Xvfb did not start";
   const std::string displayName = DisplayString(display);
   const mkscan::Options &o = apptest::GeneratedScan().fOptions;
   const std::string out = apptest::FreshFolder("window-resize");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const std::string &a : {std::string("--trace"), std::string("--out"), out}) args.push_back(a);
   Program program(args, displayName, out + "/stdout.txt");
   ASSERT_TRUE(program.Started());
   ASSERT_TRUE(program.WaitForText("keys over the map")) << program.Output();
   const Window c2 = guitest::FindWindow("rocking curve display"), c1 = guitest::FindWindow("single-pixel rocking curve");
   ASSERT_NE(c2, 0u);
   XWindowAttributes before;
   XGetWindowAttributes(display, c2, &before);
   const int width = before.width * 3 / 2, height = before.height * 3 / 2;
   XResizeWindow(display, c2, width, height);
   XSync(display, False);
   // The colour scale, right of the frame and below the curve window beside
   // the map's (which the larger window now reaches under): painted once redrawn.
   const double canvasWidth = 400.0 * o.fNx / o.fNy + 140;
   int px = (int)(width * (1 - 90 / canvasWidth)) + 20, py = height * 85 / 100;
   ASSERT_GT(px, before.width);
   bool painted = false;
   for (int i = 0; i < 250 && !painted; ++i) {
      const unsigned long pixel = guitest::PixelAt(c2, px, py); // a palette colour, not the background
      painted = pixel != 0xffffffUL && pixel != 0UL && pixel != ~0UL;
      if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   EXPECT_TRUE(painted) << "the map does not fill the " << width << " x " << height << " window: " << std::hex
                        << guitest::PixelAt(c2, px, py) << std::dec << " at " << px << ", " << py;
   BinPixel(display, c2, o, 24, 20, px, py);
   Xdotool(displayName, {"mousemove", "--window", std::to_string(c2), std::to_string(px), std::to_string(py)});
   EXPECT_TRUE(program.WaitForText("[bin 24, 20]")) << program.Output();
   guitest::SendDeleteRequest(c1);
   guitest::SendDeleteRequest(c2);
   EXPECT_EQ(program.Finish(), 0) << program.Output();
}
