#ifndef ROOTLITE_TCanvasImp
#define ROOTLITE_TCanvasImp

#include "RtypesCore.h"

typedef struct _cairo_surface cairo_surface_t;
class TCanvas;
// A window showing a canvas; made by the factory that the gui library installs.
class TCanvasImp {
public:
   virtual ~TCanvasImp() {}
   virtual void Show() = 0;                              // map the window
   virtual void Present() = 0;                           // copy the canvas's offscreen image to the window
   virtual void Close() = 0;                             // the canvas is going away: free the window
   virtual void SetWindowTitle(const char *title) = 0;
   // Screen position and size of the window; a window-less imp reports 0.
   virtual UInt_t GetWindowGeometry(Int_t &x, Int_t &y, UInt_t &w, UInt_t &h)
   {
      x = y = 0;
      w = h = 0;
      return 0;
   }
   virtual void SetWindowPosition(int /*x*/, int /*y*/) {} // move the window on the screen
};

#endif
