// TX11CanvasImp: the X11 window of one canvas. Its client area has the size
// of the canvas's drawing, so event pixels are canvas pixels; Present copies
// the canvas's offscreen picture into it.
#ifndef ROOTLITE_TX11CanvasImp
#define ROOTLITE_TX11CanvasImp

#include "TCanvasImp.h"
#include "RtypesCore.h"

#include <X11/Xlib.h>
#include <map>

class TX11CanvasImp : public TCanvasImp {
public:
   static TCanvasImp *Create(TCanvas *canvas, const char *title, Int_t wtopx, Int_t wtopy, UInt_t ww, UInt_t wh);
   static TX11CanvasImp *FindByWindow(Window window);
   static Int_t GetNumberOfWindows();

   virtual ~TX11CanvasImp();
   void Show() override;
   void Present() override;
   void Close() override;
   void SetWindowTitle(const char *title) override;
   UInt_t GetWindowGeometry(Int_t &x, Int_t &y, UInt_t &w, UInt_t &h) override;
   // The window was destroyed by someone else: forget it without touching it.
   void Forget();
   void SetWindowPosition(int x, int y) override;
   // The window now has a client area of width x height (ConfigureNotify):
   // the canvas is resized and repainted to it, as ROOT's canvas windows do.
   void Configured(UInt_t width, UInt_t height);

   TCanvas *GetCanvas() const { return fCanvas; }
   Window GetWindow() const { return fWindow; }

private:
   TX11CanvasImp(TCanvas *canvas, Display *display, Window window, UInt_t width, UInt_t height);
   TX11CanvasImp(const TX11CanvasImp &) = delete;
   TX11CanvasImp &operator=(const TX11CanvasImp &) = delete;
   Bool_t IsUsable() const;
   void FitTo(UInt_t width, UInt_t height);
   static std::map<Window, TX11CanvasImp *> &Windows();

   TCanvas *fCanvas;
   Display *fDisplay;
   Window fWindow;
   cairo_surface_t *fSurface;
   UInt_t fWidth;
   UInt_t fHeight;
   Bool_t fMapped;
};

#endif
