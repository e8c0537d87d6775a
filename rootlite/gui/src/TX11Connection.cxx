// The X connection shared by all canvas windows.
#include "TX11Connection.h"

#include "TError.h"
#include "TROOT.h"

#include <cstdlib>
#include <poll.h>

namespace {

struct TConnectionState {
   Display *fDisplay = nullptr;
   Bool_t fRefused = kFALSE;
   Bool_t fLost = kFALSE;
   Bool_t fQuiet = kFALSE;
   Atom fProtocols = None;
   Atom fDeleteWindow = None;
};

TConnectionState &State()
{
   static TConnectionState state;
   return state;
}

} // namespace

/// Returns the display, opening it on first use; null (batch mode on) when there is none.
Display *TX11Connection::Open()
{
   TConnectionState &s = State();
   if (s.fLost) return nullptr;
   if (s.fDisplay || s.fRefused) return s.fDisplay;
   const char *name = std::getenv("DISPLAY");
   if (!name || !*name) {
      Refuse("DISPLAY is not set", kFALSE);
      return nullptr;
   }
   Display *display = XOpenDisplay(name);
   if (!display) {
      Refuse(name, kTRUE);
      return nullptr;
   }
   XSetErrorHandler(&TX11Connection::HandleError);
   XSetIOErrorHandler(&TX11Connection::HandleIOError);
#ifdef ROOTLITE_HAVE_IO_ERROR_EXIT_HANDLER
   XSetIOErrorExitHandler(display, &TX11Connection::HandleLostConnection, nullptr);
#endif
   s.fDisplay = display;
   s.fProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
   s.fDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
   return display;
}

/// Returns the display if it is open and alive, without opening it.
Display *TX11Connection::GetDisplay()
{
   return State().fLost ? nullptr : State().fDisplay;
}

/// Whether the connection to the server broke; nothing is sent on it then.
Bool_t TX11Connection::IsLost()
{
   return State().fLost;
}

/// The WM_PROTOCOLS atom (None before the display is open).
Atom TX11Connection::GetProtocolsAtom()
{
   return State().fProtocols;
}

/// The WM_DELETE_WINDOW atom (None before the display is open).
Atom TX11Connection::GetDeleteWindowAtom()
{
   return State().fDeleteWindow;
}

/// Blocks up to milliSec until the server has something for us; kTRUE when it has.
Bool_t TX11Connection::WaitForEvents(Int_t milliSec)
{
   Display *display = GetDisplay();
   if (!display) return kFALSE;
   if (XEventsQueued(display, QueuedAfterFlush) > 0) return kTRUE;
   pollfd fd = {ConnectionNumber(display), POLLIN, 0};
   return poll(&fd, 1, milliSec) > 0;
}

/// Remembers that there is no display, turns batch mode on and says so once.
void TX11Connection::Refuse(const char *reason, Bool_t warn)
{
   State().fRefused = kTRUE;
   gROOT->SetBatch(kTRUE);
   if (warn)
      Warning("TCanvas", "cannot open display \"%s\": canvases are drawn offscreen only (batch mode)", reason);
   else
      Info("TCanvas", "%s: canvases are drawn offscreen only (batch mode)", reason);
}

/// Reports a protocol error in one line instead of Xlib's default exit.
Int_t TX11Connection::HandleError(Display *display, XErrorEvent *error)
{
   if (State().fQuiet) return 0;
   char text[256];
   XGetErrorText(display, error->error_code, text, sizeof(text));
   Error("TX11Connection", "X error: %s (request %d)", text, (int)error->request_code);
   return 0;
}

/// Silences (or again reports) the errors of requests that are expected to fail.
void TX11Connection::SetQuiet(Bool_t quiet)
{
   State().fQuiet = quiet;
}

/// Reports the broken connection in one line. Old Xlib exits after this.
Int_t TX11Connection::HandleIOError(Display *display)
{
   Error("TX11Connection", "connection to the X server lost: canvases are drawn offscreen only");
   return 0;
}

/// Called by Xlib instead of exiting: the process goes on without windows.
void TX11Connection::HandleLostConnection(Display *display, void *)
{
   State().fLost = kTRUE;
   gROOT->SetBatch(kTRUE);
}
