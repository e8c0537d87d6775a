// TCanvas: the top pad, shown in a window when one is available and always
// painted into an offscreen cairo image. It dispatches input events to the
// object under the cursor and runs the exec hooks of the pad hit.
#ifndef ROOTLITE_TCanvas
#define ROOTLITE_TCanvas

#include "TPad.h"
#include "Buttons.h"
#include "TCanvasImp.h"

class TCanvas : public TPad {
   RL_CLASS(TCanvas, TPad)
public:
   typedef TCanvasImp *(*ImpFactory)(TCanvas *canvas, const char *title, Int_t wtopx, Int_t wtopy, UInt_t ww,
                                     UInt_t wh);
   enum {
      kShowEventStatus = BIT(15),
      kAutoExec = BIT(16),
      kMenuBar = BIT(17),
      kShowToolBar = BIT(18),
      kShowEditor = BIT(19),
      kMoveOpaque = BIT(20),
      kResizeOpaque = BIT(21),
      kIsGrayscale = BIT(22),
      kShowToolTips = BIT(23)
   };

private:
   Int_t fWindowTopX = 0;
   Int_t fWindowTopY = 0;
   UInt_t fWindowWidth = 0;
   UInt_t fWindowHeight = 0;
   UInt_t fCw = 0;              // drawable width in pixels
   UInt_t fCh = 0;              // drawable height in pixels
   Int_t fEvent = kNoEvent;
   Int_t fEventX = -1;
   Int_t fEventY = -1;
   TObject *fSelected = 0;
   TPad *fSelectedPad = 0;
   TCanvasImp *fCanvasImp = 0;
   cairo_surface_t *fSurface = 0;
   Bool_t fClosed = kFALSE;
   Bool_t fBuilt = kFALSE;
   Bool_t fPaintPending = kFALSE; // painted without pixels: draw them when asked

   static ImpFactory fgImpFactory;

   void Init(const char *name, const char *title, Int_t wtopx, Int_t wtopy, Int_t ww, Int_t wh, Bool_t embedded);
   void DeleteSameNamed(const char *name);
   void MakeSurface();
   Bool_t BoundSize(UInt_t &w, UInt_t &h);
   void UpdateWindowGeometry();
   void PaintSurface();
   void PaintWithoutPixels();
   void ForgetSelection();
   TPad *PickForEvent(Int_t px, Int_t py);
   Bool_t RunAutoExec();
   Bool_t EnterLeave(TPad *prevSelPad, TObject *prevSelObj);

public:
   TCanvas(Bool_t build = kTRUE);
   TCanvas(const char *name, const char *title = "", Int_t form = 1);
   TCanvas(const char *name, const char *title, Int_t ww, Int_t wh);
   TCanvas(const char *name, const char *title, Int_t wtopx, Int_t wtopy, Int_t ww, Int_t wh);
   TCanvas(const char *name, Int_t ww, Int_t wh, Int_t winid);
   virtual ~TCanvas();

   TVirtualPad *cd(Int_t subpadnumber = 0) override;
   void Update() override;
   void Close(Option_t *option = "") override;
   void RecursiveRemove(TObject *obj) override;
   void SetTitle(const char *title = "") override;

   Int_t GetEvent() const override { return fEvent; }
   Int_t GetEventX() const override { return fEventX; }
   Int_t GetEventY() const override { return fEventY; }
   TObject *GetSelected() const override;
   TVirtualPad *GetSelectedPad() const override { return fSelectedPad; }
   virtual void HandleInput(EEventType button, Int_t x, Int_t y);

   UInt_t GetWw() const override { return fCw; }
   UInt_t GetWh() const override { return fCh; }
   UInt_t GetWindowWidth() const { return fWindowWidth; }
   UInt_t GetWindowHeight() const { return fWindowHeight; }
   Int_t GetWindowTopX();
   Int_t GetWindowTopY();
   void SetWindowSize(UInt_t ww, UInt_t wh);
   // Takes the size of its window's drawing area, as the window now has it
   // (after the user resized it), and lays the pads out for it anew.
   virtual void Resize(Option_t *option = "");
   void SetCanvasSize(UInt_t ww, UInt_t wh);
   void SetWindowPosition(Int_t x, Int_t y);
   Bool_t IsBatch() const;
   // kTRUE drops the canvas's window (it draws offscreen from then on); a canvas
   // without a window stays batch, as in ROOT.
   void SetBatch(Bool_t batch = kTRUE);

   // The window showing this canvas (null when offscreen only).
   TCanvasImp *GetCanvasImp() const { return fCanvasImp; }
   // ARGB32 picture of GetWw() x GetWh(), current after Update().
   cairo_surface_t *GetImageSurface() const;
   // Whether that picture shows the canvas as it is (painted, nothing changed since).
   Bool_t IsPictureCurrent() const;
   // Installed by the window library: makes the window of a new canvas.
   static void SetImpFactory(ImpFactory factory);
   static TCanvas *MakeDefCanvas();
};

#endif
