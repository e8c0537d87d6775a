// The private X server of the window tests and the helpers that look at it.
#include "XvfbServer.h"

#include "TCanvas.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TServer {
   pid_t fPid = 0;
   Display *fDisplay = nullptr;
   bool fTried = false;
};

TServer &Server()
{
   static TServer server;
   return server;
}

/// Whether a file exists.
bool Exists(const std::string &path)
{
   struct stat st;
   return stat(path.c_str(), &st) == 0;
}

/// Path of the Xvfb binary, or empty.
std::string XvfbPath()
{
   for (const char *path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (access(path, X_OK) == 0) return path;
   return "";
}

/// A display number with neither a lock file nor a socket.
int FreeDisplayNumber()
{
   for (int n = 71; n < 200; ++n) {
      std::string num = std::to_string(n);
      if (!Exists("/tmp/.X" + num + "-lock") && !Exists("/tmp/.X11-unix/X" + num)) return n;
   }
   return -1;
}

/// Starts Xvfb on :n with its output discarded.
pid_t Spawn(const std::string &xvfb, int n)
{
   std::string name = ":" + std::to_string(n);
   std::vector<const char *> args = {xvfb.c_str(), name.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                                     nullptr};
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
   posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
   pid_t pid = 0;
   int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, const_cast<char **>(args.data()), environ);
   posix_spawn_file_actions_destroy(&actions);
   return rc == 0 ? pid : 0;
}

/// Connects to the new server, trying for a few seconds while it starts.
Display *Connect(int n, pid_t pid)
{
   std::string name = ":" + std::to_string(n);
   for (int attempt = 0; attempt < 200; ++attempt) {
      if (Display *display = XOpenDisplay(name.c_str())) return display;
      if (waitpid(pid, nullptr, WNOHANG) == pid) return nullptr;
      usleep(25000);
   }
   return nullptr;
}

/// Starts the server once and points DISPLAY at it.
void Start()
{
   TServer &s = Server();
   s.fTried = true;
   std::string xvfb = XvfbPath();
   int n = FreeDisplayNumber();
   if (xvfb.empty() || n < 0) return;
   s.fPid = Spawn(xvfb, n);
   if (!s.fPid) return;
   s.fDisplay = Connect(n, s.fPid);
   if (!s.fDisplay) {
      kill(s.fPid, SIGTERM);
      waitpid(s.fPid, nullptr, 0);
      s.fPid = 0;
      return;
   }
   setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
}

/// Stops the server after the last test, once every canvas (and so every
/// window of the library) is gone.
class TXvfbEnvironment : public ::testing::Environment {
public:
   void TearDown() override
   {
      TServer &s = Server();
      if (!s.fPid) return;
      std::vector<TObject *> canvases;
      TIter next(gROOT->GetListOfCanvases());
      while (TObject *obj = next()) canvases.push_back(obj);
      for (TObject *obj : canvases)
         if (obj->IsOnHeap()) delete obj;
      XCloseDisplay(s.fDisplay);
      s.fDisplay = nullptr;
      kill(s.fPid, SIGTERM);
      waitpid(s.fPid, nullptr, 0);
      s.fPid = 0;
   }
};

::testing::Environment *const gEnvironment = ::testing::AddGlobalTestEnvironment(new TXvfbEnvironment);

} // namespace

namespace guitest {

/// The tests' connection, starting the server on first use.
Display *TestDisplay()
{
   if (!Server().fTried) Start();
   return Server().fDisplay;
}

/// Searches the root window's children for one whose name is the title.
Window FindWindow(const char *title)
{
   Display *d = TestDisplay();
   Window root, parent, *children = nullptr;
   unsigned int n = 0;
   Window found = 0;
   if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
   for (unsigned int i = 0; i < n && !found; ++i) {
      char *name = nullptr;
      if (XFetchName(d, children[i], &name) && name) {
         if (std::strcmp(name, title) == 0) found = children[i];
         XFree(name);
      }
   }
   if (children) XFree(children);
   return found;
}

/// Translates the window's (0, 0) to root coordinates.
void WindowOrigin(Window window, int &x, int &y)
{
   Display *d = TestDisplay();
   Window child;
   XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
}

/// Round trip on the tests' connection.
void Sync()
{
   XSync(TestDisplay(), False);
}

/// Reads one pixel back with XGetImage.
unsigned long PixelAt(Window window, int x, int y)
{
   XImage *image = XGetImage(TestDisplay(), window, x, y, 1, 1, AllPlanes, ZPixmap);
   if (!image) return ~0UL;
   unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
   XDestroyImage(image);
   return pixel;
}

/// A WM_PROTOCOLS / WM_DELETE_WINDOW client message, as a window manager sends it.
void SendDeleteRequest(Window window)
{
   Display *d = TestDisplay();
   XEvent event;
   std::memset(&event, 0, sizeof(event));
   event.xclient.type = ClientMessage;
   event.xclient.window = window;
   event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
   event.xclient.format = 32;
   event.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
   event.xclient.data.l[1] = CurrentTime;
   XSendEvent(d, window, False, NoEventMask, &event);
   Sync();
}

/// Fake motion of the real pointer through the XTest extension.
void MovePointer(Window window, int px, int py)
{
   int x = 0, y = 0;
   WindowOrigin(window, x, y);
   XTestFakeMotionEvent(TestDisplay(), DefaultScreen(TestDisplay()), x + px, y + py, CurrentTime);
   Sync();
}

/// Fake button press or release through the XTest extension.
void Button(unsigned int button, bool press)
{
   XTestFakeButtonEvent(TestDisplay(), button, press ? True : False, CurrentTime);
   Sync();
}

} // namespace guitest
