#include "TCanvas.h"

#include "GPainter.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TStyle.h"

#include <cairo.h>

TCanvas::ImpFactory TCanvas::fgImpFactory = 0;

namespace {
/// The canvas the framework makes when something is drawn with no pad.
TCanvas *MakeDefaultCanvas()
{
   return TCanvas::MakeDefCanvas();
}

/// Installs the default-canvas maker when the library is loaded.
struct DefCanvasMakerInstaller {
   DefCanvasMakerInstaller() { TROOT::SetDefCanvasMaker(&MakeDefaultCanvas); }
} gDefCanvasMakerInstaller;

/// A name for a default canvas: "c1", or "c1_n<k>" when "c1" is taken.
TString DefaultCanvasName()
{
   TSeqCollection *canvases = gROOT->GetListOfCanvases();
   if (!canvases->FindObject("c1")) return "c1";
   Int_t n = canvases->GetSize() + 1;
   TString name;
   do {
      name = TString::Format("c1_n%d", n++);
   } while (canvases->FindObject(name));
   return name;
}

/// Window position and size of the numbered standard canvas forms.
void FormGeometry(Int_t form, Int_t &wtopx, Int_t &wtopy, Int_t &ww, Int_t &wh)
{
   Int_t f = form < 0 ? -form : form;
   if (f >= 2 && f <= 5) {
      wtopx = wtopy = 10 * f;
      ww = wh = 500;
   } else {
      wtopx = wtopy = 10;
      ww = 700;
      wh = 500;
   }
   if (form < 0) wtopx = -wtopx;
}
} // namespace

/// The default canvas "c1" (700 x 500 at 10, 10); unbuilt when build is false.
TCanvas::TCanvas(Bool_t build)
{
   fCanvas = this;
   if (!build) return;
   TString name = DefaultCanvasName();
   Init(name, name, 10, 10, 700, 500, kFALSE);
}

/// A canvas of one of the standard forms (1: 700 x 500, 2-5: 500 x 500).
TCanvas::TCanvas(const char *name, const char *title, Int_t form)
{
   Int_t wtopx, wtopy, ww, wh;
   FormGeometry(form, wtopx, wtopy, ww, wh);
   Init(name, title, wtopx, wtopy, ww, wh, kFALSE);
}

/// A canvas whose window is ww x wh pixels.
TCanvas::TCanvas(const char *name, const char *title, Int_t ww, Int_t wh)
{
   Init(name, title, 10, 10, ww, wh, kFALSE);
}

/// A canvas whose window is ww x wh pixels with its top-left at (wtopx, wtopy).
TCanvas::TCanvas(const char *name, const char *title, Int_t wtopx, Int_t wtopy, Int_t ww, Int_t wh)
{
   Init(name, title, wtopx, wtopy, ww, wh, kFALSE);
}

/// A canvas embedded in a window made elsewhere: the drawable is ww x wh.
TCanvas::TCanvas(const char *name, Int_t ww, Int_t wh, Int_t)
{
   Init(name, name, 0, 0, ww, wh, kTRUE);
}

/// Closes the window, leaves every list and frees the picture.
TCanvas::~TCanvas()
{
   Close();
   if (fSurface) cairo_surface_destroy(fSurface);
   fSurface = 0;
}

/// Common construction: replaces a heap canvas of the same name, registers
/// the canvas, makes its picture and, outside batch mode, its window.
void TCanvas::Init(const char *name, const char *title, Int_t wtopx, Int_t wtopy, Int_t ww, Int_t wh,
                   Bool_t embedded)
{
   fCanvas = this;
   if (!name) name = "";
   if (!title) title = "";
   DeleteSameNamed(name);
   fName = name;
   fTitle = title;
   SetBit(kMenuBar, wtopx >= 0);
   SetBit(kAutoExec);
   fWindowTopX = wtopx < 0 ? -wtopx : wtopx;
   fWindowTopY = wtopy;
   if (ww < 1 || wh < 1) {
      Error("TCanvas", "illegal canvas size %d x %d, using 700 x 500", ww, wh);
      ww = 700;
      wh = 500;
   }
   fWindowWidth = ww;
   fWindowHeight = wh;
   fCw = embedded ? ww : std::max(ww - 4, 1);
   fCh = embedded ? wh : std::max(wh - 28, 1);
   if (BoundSize(fCw, fCh) && !embedded) {
      fWindowWidth = fCw + 4;
      fWindowHeight = fCh + 28;
   }
   MakeSurface();
   gROOT->GetListOfCanvases()->Add(this);
   fBuilt = kTRUE;
   cd();
   if (fgImpFactory && !embedded && !gROOT->IsBatch())
      fCanvasImp = fgImpFactory(this, fTitle, fWindowTopX, fWindowTopY, fWindowWidth, fWindowHeight);
   if (fCanvasImp) {
      fCanvasImp->Show();
      PaintSurface();
      fCanvasImp->Present();
   }
}

/// A canvas built on the heap with this name is deleted, as the framework does.
void TCanvas::DeleteSameNamed(const char *name)
{
   TObject *old = gROOT->GetListOfCanvases()->FindObject(name);
   if (!old || old == this || !old->IsOnHeap()) return;
   Warning("Constructor", "Deleting canvas with same name: %s", name);
   delete old;
}

/// Keeps a drawable within the largest picture the painter can make (cairo's
/// 32767 pixels a side), shrinking both sides by one factor so that the
/// picture keeps its shape; says so in one line. Returns whether it shrank.
Bool_t TCanvas::BoundSize(UInt_t &w, UInt_t &h)
{
   const Double_t kMaxSide = 32767;
   if (w <= kMaxSide && h <= kMaxSide) return kFALSE;
   const Double_t scale = std::min(kMaxSide / w, kMaxSide / h);
   const UInt_t bw = std::max<UInt_t>(1, (UInt_t)(w * scale)), bh = std::max<UInt_t>(1, (UInt_t)(h * scale));
   Warning("TCanvas", "canvas %s of %u x %u pixels is larger than a picture can be: drawn at %u x %u", GetName(), w, h,
           bw, bh);
   w = bw;
   h = bh;
   return kTRUE;
}

/// (Re)makes the offscreen picture at the drawable size, painted white.
void TCanvas::MakeSurface()
{
   if (fSurface) cairo_surface_destroy(fSurface);
   fSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)fCw, (int)fCh);
   Modified();
   PaintSurface();
}

/// Paints the whole canvas into the offscreen picture.
void TCanvas::PaintSurface()
{
   fPaintPending = kFALSE;
   if (!fSurface || cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) return;
   rootlite::gpad::PaintToSurface(this, fSurface, 0, 0);
   ResetModifiedRecursive();
}

/// The painting of a canvas without a window, as in ROOT's batch mode: every
/// object paints (boxes are laid out, levels set) but no pixel is drawn;
/// the picture is drawn when it is asked for.
void TCanvas::PaintWithoutPixels()
{
   rootlite::gpad::PaintClipped(this);
   ResetModifiedRecursive();
   fPaintPending = kTRUE;
}

/// The offscreen picture, drawn first if an Update left it pending.
cairo_surface_t *TCanvas::GetImageSurface() const
{
   if (fPaintPending) const_cast<TCanvas *>(this)->PaintSurface();
   return fSurface;
}

/// Whether the offscreen picture was painted and nothing was modified since.
Bool_t TCanvas::IsPictureCurrent() const
{
   if (fPaintPending && !IsSubpadModified()) GetImageSurface();
   return fBuilt && !fPaintPending && fSurface && cairo_surface_status(fSurface) == CAIRO_STATUS_SUCCESS &&
          !fLayoutDirty && !IsSubpadModified();
}

/// The canvas is current for its own pads too; see TPad::cd.
TVirtualPad *TCanvas::cd(Int_t subpadnumber)
{
   return TPad::cd(subpadnumber);
}

/// Repaints the picture when something changed, then shows it.
void TCanvas::Update()
{
   if (!fBuilt) return;
   if (IsSubpadModified()) {
      if (fCanvasImp)
         PaintSurface();
      else
         PaintWithoutPixels();
   }
   if (fCanvasImp) fCanvasImp->Present();
}

/// Frees the window, drops the contents and leaves gROOT's list of
/// canvases; the current pad is reset when it was in this canvas.
void TCanvas::Close(Option_t *)
{
   if (fClosed) return;
   fClosed = kTRUE;
   if (fCanvasImp) {
      TCanvasImp *imp = fCanvasImp;
      fCanvasImp = 0;
      imp->Close();
      delete imp;
   }
   ForgetSelection();
   const Bool_t wasCurrent = gPad && (gPad == this || !TPad::IsAlive(gPad) || gPad->GetCanvas() == this);
   TPad::Close();
   if (fBuilt) gROOT->GetListOfCanvases()->Remove(this);
   // As TCanvas::Close: the first remaining canvas becomes current.
   if (wasCurrent) gPad = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->First());
}

/// Forgets the object and pad of the last pick.
void TCanvas::ForgetSelection()
{
   fSelected = 0;
   fSelectedPad = 0;
}

/// A deleted object leaves the pads and the selection.
void TCanvas::RecursiveRemove(TObject *obj)
{
   if (!obj) return;
   if (obj == fSelected || obj == fSelectedPad) ForgetSelection();
   TPad::RecursiveRemove(obj);
}

/// Retitles the canvas and its window.
void TCanvas::SetTitle(const char *title)
{
   TPad::SetTitle(title);
   if (fCanvasImp) fCanvasImp->SetWindowTitle(fTitle);
}

/// Asks the window for its position and size, as TCanvas::GetWindowTopX
/// does; a canvas without a window (batch) gets position and size 0.
void TCanvas::UpdateWindowGeometry()
{
   if (fCanvasImp) {
      fCanvasImp->GetWindowGeometry(fWindowTopX, fWindowTopY, fWindowWidth, fWindowHeight);
      return;
   }
   fWindowTopX = fWindowTopY = 0;
   fWindowWidth = fWindowHeight = 0;
}

/// The window's drawing area is the window less its 4 x 28 pixels of frame;
/// a canvas without window keeps its size.
void TCanvas::Resize(Option_t *)
{
   if (!fCanvasImp) return;
   Int_t x = 0, y = 0;
   UInt_t w = 0, h = 0;
   fCanvasImp->GetWindowGeometry(x, y, w, h);
   if (w <= 4 || h <= 28) return;
   UInt_t cw = w - 4, ch = h - 28;
   if (cw == fCw && ch == fCh) return;
   BoundSize(cw, ch);
   fCw = cw;
   fCh = ch;
   fWindowWidth = w;
   fWindowHeight = h;
   MakeSurface();
}

/// Screen x of the window's top-left corner (0 in batch mode).
Int_t TCanvas::GetWindowTopX()
{
   UpdateWindowGeometry();
   return fWindowTopX;
}

/// Screen y of the window's top-left corner (0 in batch mode).
Int_t TCanvas::GetWindowTopY()
{
   UpdateWindowGeometry();
   return fWindowTopY;
}

/// New window size; the drawable follows (4 and 28 pixels smaller).
void TCanvas::SetWindowSize(UInt_t ww, UInt_t wh)
{
   if (ww < 1 || wh < 1) {
      Error("SetWindowSize", "illegal window size %u x %u", ww, wh);
      return;
   }
   fWindowWidth = ww;
   fWindowHeight = wh;
   fCw = ww > 4 ? ww - 4 : 1;
   fCh = wh > 28 ? wh - 28 : 1;
   if (BoundSize(fCw, fCh)) {
      fWindowWidth = fCw + 4;
      fWindowHeight = fCh + 28;
   }
   MakeSurface();
}

/// New drawable size; the window grows around it.
void TCanvas::SetCanvasSize(UInt_t ww, UInt_t wh)
{
   if (ww < 1 || wh < 1) {
      Error("SetCanvasSize", "illegal canvas size %u x %u", ww, wh);
      return;
   }
   BoundSize(ww, wh);
   fCw = ww;
   fCh = wh;
   fWindowWidth = ww + 4;
   fWindowHeight = wh + 28;
   MakeSurface();
}

/// Records a new screen position of the window.
void TCanvas::SetWindowPosition(Int_t x, Int_t y)
{
   fWindowTopX = x;
   fWindowTopY = y;
   if (fCanvasImp) fCanvasImp->SetWindowPosition(x, y);
}

/// Whether the canvas has no window of its own.
/// Frees the window when batch is kTRUE; the contents stay and draw offscreen.
void TCanvas::SetBatch(Bool_t batch)
{
   if (!batch || !fCanvasImp) return;
   TCanvasImp *imp = fCanvasImp;
   fCanvasImp = 0;
   imp->Close();
   delete imp;
}

Bool_t TCanvas::IsBatch() const
{
   return fCanvasImp == 0;
}

/// Installs the maker of canvas windows (the window library does).
void TCanvas::SetImpFactory(ImpFactory factory)
{
   fgImpFactory = factory;
}

/// The default canvas "c1" (another name when "c1" exists), 700 x 500 at 10, 10.
TCanvas *TCanvas::MakeDefCanvas()
{
   TString name = DefaultCanvasName();
   return new TCanvas(name, name, 10, 10, 700, 500);
}

/// Picks the object under (px, py) as TCanvas::Pick does: the selection is
/// cleared first, then set to what is there (the pad itself when nothing is
/// near). Returns the pad hit, null outside the canvas.
TPad *TCanvas::PickForEvent(Int_t px, Int_t py)
{
   ForgetSelection();
   TObject *selected = 0;
   TPad *pad = Pick(px, py, selected);
   if (!pad) return 0;
   fSelected = selected ? selected : pad;
   fSelectedPad = pad;
   return pad;
}

/// Runs the exec hooks of the current pad when the canvas allows it
/// (TCanvas::RunAutoExec). Returns kFALSE when a hook deleted this canvas.
Bool_t TCanvas::RunAutoExec()
{
   const ULong64_t serial = GetSerial(this);
   if (!TestBit(kAutoExec) || !gPad || !TPad::IsAlive(gPad)) return kTRUE;
   if (TPad *pad = dynamic_cast<TPad *>((TVirtualPad *)gPad)) pad->AutoExec();
   return GetSerial(this) == serial;
}

/// When the selection changed, the previous object gets kMouseLeave and its
/// pad's hooks run with that event, then the new one gets kMouseEnter and
/// its pad's hooks run, all at the current event's position; the event code
/// and the current pad are restored afterwards (TCanvas::EnterLeave).
/// Returns kFALSE when a hook deleted this canvas.
Bool_t TCanvas::EnterLeave(TPad *prevSelPad, TObject *prevSelObj)
{
   if (prevSelObj == fSelected) return kTRUE;
   TVirtualPad *padsav = gPad;
   const ULong64_t padsavSerial = GetSerial(padsav), serial = GetSerial(this);
   const Int_t sevent = fEvent;
   if (prevSelObj && TPad::IsAlive(prevSelPad)) {
      gPad = prevSelPad;
      prevSelObj->ExecuteEvent(kMouseLeave, fEventX, fEventY);
      fEvent = kMouseLeave;
      if (!RunAutoExec()) return kFALSE;
   }
   if (GetSelected()) {
      gPad = fSelectedPad;
      fSelected->ExecuteEvent(kMouseEnter, fEventX, fEventY);
      fEvent = kMouseEnter;
      if (!RunAutoExec()) return kFALSE;
   }
   if (GetSerial(this) != serial) return kFALSE;
   fEvent = sevent;
   gPad = padsav && GetSerial(padsav) == padsavSerial ? padsav : 0;
   return kTRUE;
}

/// The object of the last pick, or null when it is no longer shown.
TObject *TCanvas::GetSelected() const
{
   if (!fSelected || !fSelectedPad || !TPad::IsAlive(fSelectedPad)) return 0;
   if (fSelected == fSelectedPad) return fSelected;
   return rootlite::gpad::IsShownIn(fSelectedPad, fSelected) ? fSelected : 0;
}

/// Dispatches one input event as TCanvas::HandleInput does: records it,
/// makes this canvas current, picks the object under the cursor for
/// motions and presses (drags, releases and keys go to the last pick), lets
/// the object handle the event and runs the exec hooks of its pad, then
/// makes the pad that was current before the event current again. Outside
/// the canvas nothing runs and the canvas stays current. Hooks may delete
/// canvases and objects, this canvas included.
void TCanvas::HandleInput(EEventType event, Int_t px, Int_t py)
{
   TVirtualPad *padsave = gPad;
   const ULong64_t padsaveSerial = GetSerial(padsave), serial = GetSerial(this);
   cd();
   fEvent = event;
   fEventX = px;
   fEventY = py;
   TPad *prevSelPad = fSelectedPad;
   TObject *prevSelObj = GetSelected();
   // Lets the selected object handle the event and runs its pad's hooks;
   // kFALSE when this canvas is gone afterwards.
   auto execute = [&](Bool_t hooks) -> Bool_t {
      TObject *selected = GetSelected();
      if (!selected) return kTRUE;
      gPad = fSelectedPad;
      selected->ExecuteEvent(event, px, py);
      if (GetSerial(this) != serial) return kFALSE;
      return !hooks || RunAutoExec();
   };
   Bool_t alive = kTRUE;
   switch (event) {
   case kMouseMotion:
   case kButton1Shift:
      if (!PickForEvent(px, py)) return;
      alive = EnterLeave(prevSelPad, prevSelObj) && execute(kTRUE);
      break;
   case kMouseEnter:
      break;
   case kMouseLeave: {
      TObject *sobj = fSelected;
      TPad *spad = fSelectedPad;
      ForgetSelection();
      alive = EnterLeave(prevSelPad, prevSelObj);
      if (alive) {
         fSelected = sobj;
         fSelectedPad = spad;
      }
      break;
   }
   case kButton1Double:
   case kButton1Down:
      if (!PickForEvent(px, py)) return;
      alive = execute(kTRUE);
      break;
   case kArrowKeyPress:
   case kArrowKeyRelease:
   case kButton1Motion:
   case kButton1ShiftMotion:
   case kButton2Motion:
   case kButton2Up:
   case kKeyPress:
      alive = execute(kTRUE);
      break;
   case kButton1Up:
      if (GetSelected()) {
         alive = execute(kTRUE);
         if (!alive) break;
         if (padsave && GetSerial(padsave) == padsaveSerial)
            gPad = padsave;
         else
            gPad = this;
         Update();
      }
      break;
   case kButton2Down:
   case kButton3Down:
   case kWheelUp:
   case kWheelDown:
      if (!PickForEvent(px, py)) return;
      alive = execute(kFALSE);
      break;
   default:
      break;
   }
   const Bool_t padsaveAlive = padsave && GetSerial(padsave) == padsaveSerial;
   if (!alive || GetSerial(this) != serial) {
      if (padsaveAlive) padsave->cd();
      return;
   }
   if (padsaveAlive && event != kButton2Down) padsave->cd();
}
