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
   if (!fSurface || cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) return;
   rootlite::gpad::PaintToSurface(this, fSurface, 0, 0);
   ResetModifiedRecursive();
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
   if (IsSubpadModified()) PaintSurface();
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
   TPad::Close();
   if (fBuilt) gROOT->GetListOfCanvases()->Remove(this);
   if (gPad && (gPad == this || !TPad::IsAlive(gPad) || gPad->GetCanvas() == this)) gPad = 0;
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

/// Screen x of the window's top-left corner.
Int_t TCanvas::GetWindowTopX()
{
   return fWindowTopX;
}

/// Screen y of the window's top-left corner.
Int_t TCanvas::GetWindowTopY()
{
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
   MakeSurface();
}

/// New drawable size; the window grows around it.
void TCanvas::SetCanvasSize(UInt_t ww, UInt_t wh)
{
   if (ww < 1 || wh < 1) {
      Error("SetCanvasSize", "illegal canvas size %u x %u", ww, wh);
      return;
   }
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

/// Event kinds after which the exec hooks of the pad hit are run.
Bool_t TCanvas::RunsExecs(EEventType event)
{
   switch (event) {
   case kMouseMotion:
   case kButton1Down:
   case kButton1Double:
   case kButton1Motion:
   case kButton1ShiftMotion:
   case kArrowKeyPress:
   case kArrowKeyRelease:
   case kButton1Up:
   case kButton2Motion:
   case kButton2Up:
   case kKeyPress:
   case kButton1Shift:
      return kTRUE;
   default:
      return kFALSE;
   }
}

/// The pad for an event: a new pick for pointer moves and presses; drags,
/// releases and keys go to the last pick while it is still shown.
TPad *TCanvas::PickForEvent(EEventType event, Int_t px, Int_t py)
{
   Bool_t follows = event == kButton1Motion || event == kButton1ShiftMotion || event == kButton1Up ||
                    event == kButton2Motion || event == kButton2Up || event == kButton3Motion ||
                    event == kButton3Up || event == kKeyPress || event == kKeyUp || event == kArrowKeyPress ||
                    event == kArrowKeyRelease;
   if (follows && fSelectedPad && GetSelected()) return fSelectedPad;
   TObject *selected = 0;
   TPad *pad = Pick(px, py, selected);
   fSelected = pad ? selected : 0;
   fSelectedPad = pad;
   return pad;
}

/// The object of the last pick, or null when it is no longer shown.
TObject *TCanvas::GetSelected() const
{
   if (!fSelected || !fSelectedPad || !TPad::IsAlive(fSelectedPad)) return 0;
   if (fSelected == fSelectedPad) return fSelected;
   return rootlite::gpad::IsShownIn(fSelectedPad, fSelected) ? fSelected : 0;
}

/// Dispatches one input event: records it, picks the object under the
/// cursor, lets it handle the event, runs the exec hooks of the pad hit and
/// makes the previous pad current again. Hooks may delete canvases and
/// objects, this canvas included.
void TCanvas::HandleInput(EEventType event, Int_t px, Int_t py)
{
   TVirtualPad *padsave = gPad;
   const ULong64_t padsaveSerial = GetSerial(padsave), serial = GetSerial(this);
   fEvent = event;
   fEventX = px;
   fEventY = py;
   if (event == kMouseLeave || event == kMouseEnter) return;
   cd();
   TPad *pad = PickForEvent(event, px, py);
   TObject *selected = GetSelected();
   if (pad && selected) {
      const ULong64_t padSerial = GetSerial(pad);
      gPad = pad;
      selected->ExecuteEvent(event, px, py);
      if (GetSerial(this) == serial && GetSerial(pad) == padSerial && RunsExecs(event) && TestBit(kAutoExec))
         pad->AutoExec();
   }
   const Bool_t padsaveAlive = padsave && GetSerial(padsave) == padsaveSerial;
   if (GetSerial(this) != serial) {
      if (padsaveAlive) padsave->cd();
      return;
   }
   if (event == kButton1Up && selected) Update();
   if (padsaveAlive && event != kButton2Down) padsave->cd();
}
