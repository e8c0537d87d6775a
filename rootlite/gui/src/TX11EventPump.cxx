// The X event pump and the load-time installation of windows into rootlite.
#include "TX11EventPump.h"

#include "TCanvas.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TSystem.h"
#include "TX11CanvasImp.h"
#include "TX11Connection.h"

#include <X11/Xutil.h>

namespace {

/// Installs the window factory and the event pump when the library is loaded.
struct TX11Installer {
   TX11Installer()
   {
      TCanvas::SetImpFactory(&TX11CanvasImp::Create);
      TSystem::SetEventPump(&TX11EventPump::ProcessEvents);
   }
};

TX11Installer gX11Installer;

} // namespace

/// Serves every event the server holds for us; returns kFALSE (not interrupted).
Bool_t TX11EventPump::ProcessEvents()
{
   Display *display = TX11Connection::GetDisplay();
   if (!display) {
      if (TX11Connection::IsLost()) DropWindows();
      return kFALSE;
   }
   // A round trip first, so that a run of motion events is queued whole and
   // coalesced as one.
   XSync(display, False);
   while (!TX11Connection::IsLost() && XEventsQueued(display, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Dispatch(display, event);
   }
   if (TX11Connection::IsLost()) DropWindows();
   return kFALSE;
}

/// With the server gone every canvas becomes a batch canvas, as in ROOT when
/// the display goes away; its window is forgotten without a request to it.
void TX11EventPump::DropWindows()
{
   TIter next(gROOT->GetListOfCanvases());
   while (TObject *obj = next()) {
      TCanvas *canvas = dynamic_cast<TCanvas *>(obj);
      if (!canvas || canvas->IsBatch()) continue;
      if (TX11CanvasImp *imp = dynamic_cast<TX11CanvasImp *>(canvas->GetCanvasImp())) imp->Forget();
      canvas->SetBatch(kTRUE);
   }
}

/// Hands one event to the canvas of its window; the window is looked up anew
/// for each event because a handler may have deleted any canvas.
void TX11EventPump::Dispatch(Display *display, XEvent &event)
{
   TX11CanvasImp *imp = TX11CanvasImp::FindByWindow(event.xany.window);
   if (!imp) return;
   TCanvas *canvas = imp->GetCanvas();
   EEventType code = kNoEvent;
   switch (event.type) {
   case MotionNotify:
      LatestMotion(display, event);
      canvas->HandleInput(MotionCode(event.xmotion.state), event.xmotion.x, event.xmotion.y);
      return;
   case ButtonPress:
      code = PressCode(event.xbutton.button);
      break;
   case ButtonRelease:
      code = ReleaseCode(event.xbutton.button);
      break;
   case KeyPress:
      DispatchKey(canvas, event.xkey);
      return;
   case Expose:
      if (event.xexpose.count == 0) imp->Present();
      return;
   case ConfigureNotify:
      if (event.xconfigure.window == imp->GetWindow()) imp->Configured(event.xconfigure.width, event.xconfigure.height);
      return;
   case ClientMessage:
      if (IsDeleteRequest(event)) CloseByUser(imp);
      return;
   case DestroyNotify:
      // Destroyed by another program: the window is gone, so is the canvas's.
      if (event.xdestroywindow.window != imp->GetWindow()) return;
      imp->Forget();
      CloseByUser(imp);
      return;
   default:
      return;
   }
   if (code != kNoEvent) canvas->HandleInput(code, event.xbutton.x, event.xbutton.y);
}

/// A key press reaches the canvas as ROOT's canvas window sends it: event
/// kKeyPress with the character as px and the key symbol as py.
void TX11EventPump::DispatchKey(TCanvas *canvas, XKeyEvent &event)
{
   char text[8] = {0};
   KeySym keysym = 0;
   XLookupString(&event, text, sizeof(text), &keysym, nullptr);
   canvas->HandleInput(kKeyPress, (unsigned char)text[0], (Int_t)keysym);
}

/// Skips queued motion events of the same window that directly follow, keeping the latest.
void TX11EventPump::LatestMotion(Display *display, XEvent &event)
{
   while (XEventsQueued(display, QueuedAlready) > 0) {
      XEvent next;
      XPeekEvent(display, &next);
      if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) return;
      XNextEvent(display, &event);
   }
}

/// The event code of pointer motion with the given buttons held, as the framework sends it.
EEventType TX11EventPump::MotionCode(UInt_t state)
{
   if (state & Button1Mask) return kButton1Motion;
   if (state & Button2Mask) return kButton2Motion;
   if (state & Button3Mask) return kButton3Motion;
   return kMouseMotion;
}

/// The event code of a button press (wheel steps for buttons 4 and 5).
EEventType TX11EventPump::PressCode(UInt_t button)
{
   switch (button) {
   case Button1: return kButton1Down;
   case Button2: return kButton2Down;
   case Button3: return kButton3Down;
   case Button4: return kWheelUp;
   case Button5: return kWheelDown;
   default: return kNoEvent;
   }
}

/// The event code of a button release; wheel releases carry none.
EEventType TX11EventPump::ReleaseCode(UInt_t button)
{
   switch (button) {
   case Button1: return kButton1Up;
   case Button2: return kButton2Up;
   case Button3: return kButton3Up;
   default: return kNoEvent;
   }
}

/// Whether a client message is the window manager's request to close the window.
Bool_t TX11EventPump::IsDeleteRequest(const XEvent &event)
{
   const XClientMessageEvent &message = event.xclient;
   return message.message_type == TX11Connection::GetProtocolsAtom() && message.format == 32 &&
          (Atom)message.data.l[0] == TX11Connection::GetDeleteWindowAtom();
}

/// A window closed by the user closes its canvas, as TRootCanvas does: the
/// window is freed and the canvas leaves the list of canvases, but the
/// object stays valid for whoever holds it; the first remaining canvas
/// becomes current.
void TX11EventPump::CloseByUser(TX11CanvasImp *imp)
{
   imp->GetCanvas()->Close();
}
