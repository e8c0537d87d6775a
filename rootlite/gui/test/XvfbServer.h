// A private X server (Xvfb) for the window tests: started on first use on a
// free display number, DISPLAY pointed at it, stopped after the last test.
// Helpers look at the server through the tests' own connection.
#ifndef ROOTLITE_GUI_TEST_XvfbServer
#define ROOTLITE_GUI_TEST_XvfbServer

// gtest before Xlib: Xlib's macros None and Bool would break gtest's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace guitest {

// The tests' connection to the private server; null when Xvfb is not there.
Display *TestDisplay();

// Closes the tests' connection and stops the server, leaving the library's
// connection broken.
void StopServer();

// The top-level window titled so, or 0.
Window FindWindow(const char *title);

// Position of a window's client area on the screen.
void WindowOrigin(Window window, int &x, int &y);

// Waits until the server has processed every request of the tests' connection.
void Sync();

// Serves pending events and waits until the server has processed every
// request of both connections, the library's and the tests'.
void Settle();

// Colour of one window pixel as 0xRRGGBB.
unsigned long PixelAt(Window window, int x, int y);

// Covers a window with another one and takes that away again, so that the
// server asks the window to repaint what was hidden.
void ObscureAndReveal(Window window);

// Sends the window manager's close request for a window.
void SendDeleteRequest(Window window);

// Moves the real pointer to a pixel of a window's client area.
void MovePointer(Window window, int px, int py);

// Presses or releases a pointer button.
void Button(unsigned int button, bool press);

} // namespace guitest

// Skips a test when there is no private server.
#define REQUIRE_TEST_DISPLAY()                                           \
   do {                                                                  \
      if (!guitest::TestDisplay()) GTEST_SKIP() << "Xvfb is not available"; \
   } while (0)

#endif
