// TX11EventPump: what gSystem->ProcessEvents() does with windows: drains the
// X event queue without blocking and hands each event to its canvas. It is
// installed, with the window factory, when the gui library is loaded.
#ifndef ROOTLITE_TX11EventPump
#define ROOTLITE_TX11EventPump

#include "Buttons.h"
#include "RtypesCore.h"

#include <X11/Xlib.h>

class TCanvas;
class TX11CanvasImp;

class TX11EventPump {
public:
   static Bool_t ProcessEvents();
   static EEventType MotionCode(UInt_t state);
   static EEventType PressCode(UInt_t button);
   static EEventType ReleaseCode(UInt_t button);

private:
   static void Dispatch(Display *display, XEvent &event);
   static void DispatchKey(TCanvas *canvas, XKeyEvent &event);
   static void LatestMotion(Display *display, XEvent &event);
   static Bool_t IsDeleteRequest(const XEvent &event);
   static void CloseByUser(TX11CanvasImp *imp);
   static void DropWindows();
};

#endif
