// TX11Connection: the gui library's one connection to the X server, opened on
// first use. When there is no display it switches the framework to batch mode
// once, so canvases stay offscreen; a lost connection leaves them offscreen too.
#ifndef ROOTLITE_TX11Connection
#define ROOTLITE_TX11Connection

#include "RtypesCore.h"

#include <X11/Xlib.h>

class TX11Connection {
public:
   static Display *Open();
   static Display *GetDisplay();
   static Bool_t IsLost();
   static Atom GetProtocolsAtom();
   static Atom GetDeleteWindowAtom();
   static Bool_t WaitForEvents(Int_t milliSec);
   // Errors the server reports meanwhile are expected and not written.
   static void SetQuiet(Bool_t quiet);

private:
   static void Refuse(const char *reason, Bool_t warn);
   static Int_t HandleError(Display *display, XErrorEvent *error);
   static Int_t HandleIOError(Display *display);
   static void HandleLostConnection(Display *display, void *);
};

#endif
