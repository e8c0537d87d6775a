// X11 windows for canvases, painted with cairo-xlib.
#include "TX11CanvasImp.h"

#include "TCanvas.h"
#include "TError.h"
#include "TROOT.h"
#include "TX11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <cstdlib>
#include <cstring>

namespace {

// The drawable size the canvas uses when it has none yet: the batch rule.
const UInt_t kFrameWidth = 4;
const UInt_t kFrameHeight = 28;
// The largest window side the X protocol allows.
const UInt_t kMaxWindowSide = 32767;

/// Drawable size of a window ww x wh whose canvas does not tell it yet.
UInt_t DrawableSize(UInt_t canvasSize, UInt_t windowSize, UInt_t frame)
{
   if (canvasSize > 0) return canvasSize;
   return windowSize > frame ? windowSize - frame : 1;
}

} // namespace

/// The factory the canvases use: a window at (|wtopx|, wtopy) or null (no display, batch).
TCanvasImp *TX11CanvasImp::Create(TCanvas *canvas, const char *title, Int_t wtopx, Int_t wtopy, UInt_t ww,
                                  UInt_t wh)
{
   if (!canvas || gROOT->IsBatch()) return nullptr;
   Display *display = TX11Connection::Open();
   if (!display) return nullptr;
   UInt_t width = DrawableSize(canvas->GetWw(), ww, kFrameWidth);
   UInt_t height = DrawableSize(canvas->GetWh(), wh, kFrameHeight);
   if (width > kMaxWindowSide || height > kMaxWindowSide) {
      Error("TCanvas", "a window of %u x %u pixels is too large: canvas %s is drawn offscreen only", width, height,
            canvas->GetName());
      return nullptr;
   }
   Int_t x = std::abs(wtopx);
   Int_t screen = DefaultScreen(display);
   XSetWindowAttributes attr;
   attr.background_pixel = WhitePixel(display, screen);
   attr.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                    StructureNotifyMask;
   Window window = XCreateWindow(display, RootWindow(display, screen), x, wtopy, width, height, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attr);
   XSizeHints hints;
   std::memset(&hints, 0, sizeof(hints));
   hints.flags = USPosition | USSize;
   hints.x = x;
   hints.y = wtopy;
   hints.width = width;
   hints.height = height;
   XSetWMNormalHints(display, window, &hints);
   Atom protocols = TX11Connection::GetDeleteWindowAtom();
   XSetWMProtocols(display, window, &protocols, 1);
   TX11CanvasImp *imp = new TX11CanvasImp(canvas, display, window, width, height);
   imp->SetWindowTitle(title);
   return imp;
}

/// The live window imp of an X window id, or null once it is closed.
TX11CanvasImp *TX11CanvasImp::FindByWindow(Window window)
{
   auto it = Windows().find(window);
   return it == Windows().end() ? nullptr : it->second;
}

/// Number of canvas windows still open (none once the server is gone).
Int_t TX11CanvasImp::GetNumberOfWindows()
{
   return TX11Connection::IsLost() ? 0 : (Int_t)Windows().size();
}

/// Registry of open windows; the event pump looks every event up here. It is
/// never destroyed, so canvases deleted during exit can still leave it.
std::map<Window, TX11CanvasImp *> &TX11CanvasImp::Windows()
{
   static auto *windows = new std::map<Window, TX11CanvasImp *>;
   return *windows;
}

/// Takes over a created window and registers it.
TX11CanvasImp::TX11CanvasImp(TCanvas *canvas, Display *display, Window window, UInt_t width, UInt_t height)
   : fCanvas(canvas), fDisplay(display), fWindow(window), fSurface(nullptr), fWidth(width), fHeight(height),
     fMapped(kFALSE)
{
   Visual *visual = DefaultVisual(display, DefaultScreen(display));
   fSurface = cairo_xlib_surface_create(display, window, visual, width, height);
   Windows()[window] = this;
}

/// Frees the window if the canvas did not close it.
TX11CanvasImp::~TX11CanvasImp()
{
   Close();
}

/// Whether the window exists and the server can still be reached.
Bool_t TX11CanvasImp::IsUsable() const
{
   return fWindow && !TX11Connection::IsLost();
}

/// Maps the window on the screen.
void TX11CanvasImp::Show()
{
   if (!IsUsable() || fMapped) return;
   XMapWindow(fDisplay, fWindow);
   XFlush(fDisplay);
   fMapped = kTRUE;
}

/// Paints the canvas's offscreen picture into the window, over white where it is transparent.
void TX11CanvasImp::Present()
{
   if (!IsUsable()) return;
   cairo_surface_t *image = fCanvas->GetImageSurface();
   if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return;
   if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
   cairo_surface_flush(image);
   FitTo(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
   cairo_t *cr = cairo_create(fSurface);
   cairo_set_source_rgb(cr, 1, 1, 1);
   cairo_paint(cr);
   cairo_set_source_surface(cr, image, 0, 0);
   cairo_paint(cr);
   cairo_destroy(cr);
   cairo_surface_flush(fSurface);
   XFlush(fDisplay);
}

/// Follows a change of the canvas's drawing size.
void TX11CanvasImp::FitTo(UInt_t width, UInt_t height)
{
   if (width == 0 || height == 0 || (width == fWidth && height == fHeight)) return;
   fWidth = width;
   fHeight = height;
   XResizeWindow(fDisplay, fWindow, width, height);
   cairo_xlib_surface_set_size(fSurface, width, height);
}

/// A size of our own (FitTo) or the one already known changes nothing.
void TX11CanvasImp::Configured(UInt_t width, UInt_t height)
{
   if (!IsUsable() || width == 0 || height == 0 || (width == fWidth && height == fHeight)) return;
   fWidth = width;
   fHeight = height;
   cairo_xlib_surface_set_size(fSurface, width, height);
   fCanvas->Resize();
   fCanvas->Update();
}

/// Destroys the window; later events for it are ignored. Safe to call twice.
void TX11CanvasImp::Close()
{
   if (!fWindow) return;
   Windows().erase(fWindow);
   cairo_surface_destroy(fSurface);
   fSurface = nullptr;
   if (!TX11Connection::IsLost()) {
      XDestroyWindow(fDisplay, fWindow);
      XFlush(fDisplay);
   }
   fWindow = 0;
   fMapped = kFALSE;
}

/// Screen position of the client area and the window size (the drawable and
/// the 4 x 28 pixels of frame the canvas counts), as the canvas asks it.
UInt_t TX11CanvasImp::GetWindowGeometry(Int_t &x, Int_t &y, UInt_t &w, UInt_t &h)
{
   x = y = 0;
   w = fWidth + kFrameWidth;
   h = fHeight + kFrameHeight;
   if (!IsUsable()) return 0;
   Window child;
   int rx = 0, ry = 0;
   if (XTranslateCoordinates(fDisplay, fWindow, DefaultRootWindow(fDisplay), 0, 0, &rx, &ry, &child)) {
      x = rx;
      y = ry;
   }
   return 0;
}

/// Drops a window destroyed from outside: no request goes to it any more.
void TX11CanvasImp::Forget()
{
   if (!fWindow) return;
   Windows().erase(fWindow);
   // The server freed what cairo made for the window: its requests to free
   // them fail, expectedly.
   TX11Connection::SetQuiet(kTRUE);
   cairo_surface_destroy(fSurface);
   if (!TX11Connection::IsLost()) XSync(fDisplay, False);
   TX11Connection::SetQuiet(kFALSE);
   fSurface = nullptr;
   fWindow = 0;
   fMapped = kFALSE;
}

/// Sets the window's title, both the classic and the UTF-8 property.
void TX11CanvasImp::SetWindowTitle(const char *title)
{
   if (!IsUsable()) return;
   const char *text = title ? title : "";
   XStoreName(fDisplay, fWindow, text);
   Atom netName = XInternAtom(fDisplay, "_NET_WM_NAME", False);
   Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
   XChangeProperty(fDisplay, fWindow, netName, utf8, 8, PropModeReplace, (const unsigned char *)text,
                   (int)std::strlen(text));
   XFlush(fDisplay);
}

/// Moves the window's top left corner to (x, y) on the screen.
void TX11CanvasImp::SetWindowPosition(int x, int y)
{
   if (!IsUsable()) return;
   XMoveWindow(fDisplay, fWindow, x, y);
   XFlush(fDisplay);
}
