// TPad: a rectangular drawing area holding a list of primitives with their
// drawing options, its world range and frame, exec hooks and sub-pads.
// Pixel coordinates count from the top-left of the canvas drawable, y down.
#ifndef ROOTLITE_TPad
#define ROOTLITE_TPad

#include "TVirtualPad.h"
#include "TString.h"

class TH1;
class TFrame;

class TPad : public TVirtualPad {
   RL_CLASS(TPad, TVirtualPad)
   friend class TCanvas;

protected:
   TString fName;
   TString fTitle;
   Double_t fX1 = 0, fY1 = 0, fX2 = 1, fY2 = 1;          // world range of the pad
   Double_t fUxmin = 0, fUymin = 0, fUxmax = 1, fUymax = 1; // range of the frame
   Double_t fXlowNDC = 0, fYlowNDC = 0, fWNDC = 1, fHNDC = 1; // place in the mother pad
   Double_t fAbsXlowNDC = 0, fAbsYlowNDC = 0, fAbsWNDC = 1, fAbsHNDC = 1; // place in the canvas
   Int_t fLogx = 0, fLogy = 0, fLogz = 0;
   Int_t fNumber = 0;
   Bool_t fModified = kTRUE;
   Bool_t fEditable = kTRUE;
   mutable Bool_t fLayoutDirty = kTRUE;   // frame and boxes must be worked out again
   TList *fPrimitives = 0;
   TList *fExecs = 0;
   TFrame *fFrame = 0;
   TCanvas *fCanvas = 0;
   TVirtualPad *fMother = 0;
   TObject *fPickedPart = 0;   // part selected by the primitive being picked
   TString fPickOption;        // drawing option of the primitive being picked

   TPad(); // for TCanvas
   void InitFromStyle();
   void ClearPrimitives();
   void SetAbsPosition();

   virtual void ExecuteEvent(Int_t event, Int_t px, Int_t py) override;
   virtual Int_t DistancetoPrimitive(Int_t px, Int_t py) override;

public:
   TPad(const char *name, const char *title, Double_t xlow, Double_t ylow, Double_t xup,
        Double_t yup, Color_t color = -1, Short_t bordersize = -1, Short_t bordermode = -2);
   TPad(const TPad &) = delete;
   TPad &operator=(const TPad &) = delete;
   virtual ~TPad();

   const char *GetName() const override { return fName; }
   const char *GetTitle() const override { return fTitle; }
   virtual void SetName(const char *name) { fName = name; }
   virtual void SetTitle(const char *title = "") { fTitle = title; }

   TVirtualPad *cd(Int_t subpadnumber = 0) override;
   void Update() override;
   void Modified(Bool_t flag = 1) override;
   Bool_t IsModified() const override { return fModified; }
   void AddExec(const char *name, const char *command) override;
   void DeleteExec(const char *name) override;
   TList *GetListOfExecs() const override { return fExecs; }
   TList *GetListOfPrimitives() const override { return fPrimitives; }
   TObject *GetPrimitive(const char *name) const override;
   TObject *GetSelected() const override;
   virtual TVirtualPad *GetSelectedPad() const;
   Int_t GetEvent() const override;
   Int_t GetEventX() const override;
   Int_t GetEventY() const override;
   Double_t AbsPixeltoX(Int_t px) override;
   Double_t AbsPixeltoY(Int_t py) override;
   Double_t PadtoX(Double_t x) const override;
   Double_t PadtoY(Double_t y) const override;
   virtual Double_t XtoPad(Double_t x) const;
   virtual Double_t YtoPad(Double_t y) const;
   Int_t XtoAbsPixel(Double_t x) const override;
   Int_t YtoAbsPixel(Double_t y) const override;
   virtual Int_t UtoAbsPixel(Double_t u) const;
   virtual Int_t VtoAbsPixel(Double_t v) const;
   void Range(Double_t x1, Double_t y1, Double_t x2, Double_t y2) override;
   virtual void RangeAxis(Double_t xmin, Double_t ymin, Double_t xmax, Double_t ymax);
   void GetRange(Double_t &x1, Double_t &y1, Double_t &x2, Double_t &y2) override;
   Double_t GetX1() const { return fX1; }
   Double_t GetX2() const { return fX2; }
   Double_t GetY1() const { return fY1; }
   Double_t GetY2() const { return fY2; }
   Double_t GetUxmin() const override;
   Double_t GetUxmax() const override;
   Double_t GetUymin() const override;
   Double_t GetUymax() const override;
   Double_t GetAbsXlowNDC() const { return fAbsXlowNDC; }
   Double_t GetAbsYlowNDC() const { return fAbsYlowNDC; }
   Double_t GetAbsWNDC() const { return fAbsWNDC; }
   Double_t GetAbsHNDC() const { return fAbsHNDC; }
   Int_t GetNumber() const { return fNumber; }
   void SetNumber(Int_t number) { fNumber = number; }

   void Print(const char *filename = "") const override;
   void Print(const char *filename, Option_t *option) override;
   void SaveAs(const char *filename = "", Option_t *option = "") const override;
   void Draw(Option_t *option = "") override;
   void Paint(Option_t *option = "") override;
   void Divide(Int_t nx = 1, Int_t ny = 1, Float_t xmargin = 0.01, Float_t ymargin = 0.01, Int_t color = 0) override;
   void Clear(Option_t *option = "") override;
   virtual void Close(Option_t *option = "");
   void RecursiveRemove(TObject *obj) override;
   virtual void AutoExec();

   void SetLogx(Int_t value = 1) override;
   void SetLogy(Int_t value = 1) override;
   void SetLogz(Int_t value = 1) override;
   Int_t GetLogx() const override { return fLogx; }
   Int_t GetLogy() const override { return fLogy; }
   Int_t GetLogz() const override { return fLogz; }
   void SetLeftMargin(Float_t leftmargin) override;
   void SetRightMargin(Float_t rightmargin) override;
   void SetTopMargin(Float_t topmargin) override;
   void SetBottomMargin(Float_t bottommargin) override;
   void SetMargin(Float_t left, Float_t right, Float_t bottom, Float_t top) override;

   UInt_t GetWw() const override;
   UInt_t GetWh() const override;
   TCanvas *GetCanvas() const override { return fCanvas; }
   TVirtualPad *GetMother() const override { return fMother; }
   TVirtualPad *GetVirtCanvas() const override;
   TFrame *GetFrame() override;
   Bool_t IsEditable() const override { return fEditable; }
   virtual void SetEditable(Bool_t mode = kTRUE) { fEditable = mode; }

   // rootlite: exact (unrounded) pixel positions, used by the painter.
   Double_t XtoAbsPixelD(Double_t x) const;
   Double_t YtoAbsPixelD(Double_t y) const;
   // rootlite: the pad's box in canvas pixels.
   void GetPixelBox(Double_t &left, Double_t &top, Double_t &width, Double_t &height) const;
   // rootlite: works out the frame, title, palette and statistics boxes of
   // what the pad shows, when something changed since the last time.
   void Layout() const;
   // rootlite: the object under pixel (px, py) and the pad holding it.
   virtual TPad *Pick(Int_t px, Int_t py, TObject *&selected);
   // Called by a primitive's DistancetoPrimitive to select a part of it.
   virtual void SetSelected(TObject *obj);
   // rootlite: the drawing option of the primitive being picked.
   const char *GetPickOption() const { return fPickOption.Data(); }
   // rootlite: whether a pad pointer still refers to a live pad.
   static Bool_t IsAlive(const TVirtualPad *pad);
   // rootlite: a number telling pads apart that lived at the same address
   // (0 once the pad is deleted).
   static ULong64_t GetSerial(const TVirtualPad *pad);
   // rootlite: the histogram that sets the frame of this pad, if any.
   TH1 *GetFrameHistogram() const;
   Bool_t IsSubpadModified() const;
   void ResetModifiedRecursive();
};

#endif
