// The private X server of the window tests and the helpers that look at it.
#include "XvfbServer.h"

#include "TCanvas.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TSystem.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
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

/// Path of the Xvfb binary, or empty.
std::string XvfbPath()
{
   for (const char *path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (access(path, X_OK) == 0) return path;
   return "";
}

/// Starts Xvfb on a display number it picks itself (no race with other
/// servers) and writes to fd 3 of its own once it accepts connections.
pid_t Spawn(const std::string &xvfb, int readyFd)
{
   std::vector<const char *> args = {xvfb.c_str(), "-displayfd", "3", "-screen", "0", "1600x1000x24",
                                     "-nolisten", "tcp", nullptr};
   const pid_t parent = getpid();
   const pid_t pid = fork();
   if (pid != 0) return pid < 0 ? 0 : pid;
   // The server goes with the test process, however that ends; only async-signal-safe calls here.
   prctl(PR_SET_PDEATHSIG, SIGKILL);
   if (getppid() != parent) _exit(127);
   int null = open("/dev/null", O_WRONLY);
   if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || dup2(readyFd, 3) < 0) _exit(127);
   execv(xvfb.c_str(), const_cast<char **>(args.data()));
   _exit(127);
}

/// The display number the server reports when ready, or -1 (it died or took too long).
int ReadDisplayNumber(int fd)
{
   std::string text;
   char buf[32];
   pollfd pfd = {fd, POLLIN, 0};
   while (text.find('\n') == std::string::npos && poll(&pfd, 1, 10000) > 0) {
      ssize_t n = read(fd, buf, sizeof(buf));
      if (n <= 0) break;
      text.append(buf, n);
   }
   if (text.find('\n') == std::string::npos) return -1;
   return std::atoi(text.c_str());
}

/// Stops the server we started.
void Stop(TServer &s)
{
   kill(s.fPid, SIGTERM);
   waitpid(s.fPid, nullptr, 0);
   s.fPid = 0;
}

/// Starts the server once and points DISPLAY at it.
void Start()
{
   TServer &s = Server();
   s.fTried = true;
   std::string xvfb = XvfbPath();
   int ready[2];
   if (xvfb.empty() || pipe(ready) != 0) return;
   s.fPid = Spawn(xvfb, ready[1]);
   close(ready[1]);
   int number = s.fPid ? ReadDisplayNumber(ready[0]) : -1;
   close(ready[0]);
   if (!s.fPid) return;
   std::string name = ":" + std::to_string(number);
   s.fDisplay = number >= 0 ? XOpenDisplay(name.c_str()) : nullptr;
   if (!s.fDisplay) {
      Stop(s);
      return;
   }
   setenv("DISPLAY", name.c_str(), 1);
   // gROOT chose batch mode at start-up, when DISPLAY was not yet set.
   gROOT->SetBatch(kFALSE);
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
      Stop(s);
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

/// Stops the server under the library's feet.
void StopServer()
{
   TServer &s = Server();
   if (s.fDisplay) XCloseDisplay(s.fDisplay);
   s.fDisplay = nullptr;
   if (s.fPid) Stop(s);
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

/// The pump's own round trip covers the library's connection.
void Settle()
{
   gSystem->ProcessEvents();
   Sync();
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

/// Maps a black window over the given one, then destroys it.
void ObscureAndReveal(Window window)
{
   Display *d = TestDisplay();
   int x = 0, y = 0;
   WindowOrigin(window, x, y);
   XWindowAttributes attr;
   XGetWindowAttributes(d, window, &attr);
   XSetWindowAttributes set;
   set.override_redirect = True;
   set.background_pixel = BlackPixel(d, DefaultScreen(d));
   Window cover = XCreateWindow(d, DefaultRootWindow(d), x, y, attr.width, attr.height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &set);
   XMapRaised(d, cover);
   Sync();
   XDestroyWindow(d, cover);
   Sync();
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
