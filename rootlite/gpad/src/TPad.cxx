#include "TPad.h"

#include "GPainter.h"
#include "TCanvas.h"
#include "TExec.h"
#include "TFrame.h"
#include "TH1.h"
#include "TF1.h"
#include "TList.h"
#include "TROOT.h"
#include "TStyle.h"

#include <cmath>
#include <map>
#include <vector>

namespace {
const Double_t kMaxPixel = 32000;
const Int_t kMaxPickDistance = 5;

/// Every pad alive right now with its serial number (a new pad at the
/// address of a deleted one gets another); exec hooks may delete pads while
/// events run. Never freed, so that pads destroyed at exit can still leave it.
std::map<const TVirtualPad *, ULong64_t> &LivePads()
{
   static std::map<const TVirtualPad *, ULong64_t> *pads = new std::map<const TVirtualPad *, ULong64_t>;
   return *pads;
}

/// Enters a new pad in the registry of live pads.
void RegisterPad(const TVirtualPad *pad)
{
   static ULong64_t serial = 0;
   LivePads()[pad] = ++serial;
}

/// The pixel of an exact pixel position, as TPad::XtoAbsPixel works it out:
/// a tiny rounding term added (its conversion constants carry 0.00005, so
/// that an exact pixel edge computed a hair low stays on its pixel), then
/// clamped to the range the framework allows and truncated toward zero: a
/// position k + 0.7 is pixel k.
Int_t ToPixel(Double_t val)
{
   const Double_t kRounding = 0.00005;
   val += kRounding;
   if (!(val > -kMaxPixel)) return (Int_t)-kMaxPixel;
   if (val > kMaxPixel) return (Int_t)kMaxPixel;
   return (Int_t)val;
}
} // namespace

/// Pad used as the base of a canvas; the canvas fills in the rest.
TPad::TPad()
{
   RegisterPad(this);
   fPrimitives = new TList;
   fExecs = new TList;
   InitFromStyle();
}

/// A sub-pad of the current pad, placed by its corners in the mother's NDC.
TPad::TPad(const char *name, const char *title, Double_t xlow, Double_t ylow, Double_t xup, Double_t yup,
           Color_t color, Short_t, Short_t)
   : fName(name), fTitle(title)
{
   RegisterPad(this);
   fPrimitives = new TList;
   fExecs = new TList;
   InitFromStyle();
   if (color >= 0) SetFillColor(color);
   if (!gPad) {
      Error("TPad", "You must create a TCanvas before creating a TPad");
      MakeZombie();
      return;
   }
   if (xlow < 0 || xlow > 1 || ylow < 0 || ylow > 1 || xup < 0 || xup > 1 || yup < 0 || yup > 1 || xlow >= xup ||
       ylow >= yup) {
      Error("TPad", "illegal pad position: xlow=%g, ylow=%g, xup=%g, yup=%g", xlow, ylow, xup, yup);
      MakeZombie();
      return;
   }
   fMother = gPad;
   fCanvas = gPad->GetCanvas();
   fXlowNDC = xlow;
   fYlowNDC = ylow;
   fWNDC = xup - xlow;
   fHNDC = yup - ylow;
   SetAbsPosition();
}

/// Deletes what the pad owns; a pad being current stops being so.
TPad::~TPad()
{
   Close();
   delete fPrimitives;
   fPrimitives = 0;
   if (fExecs) fExecs->Delete();
   delete fExecs;
   fExecs = 0;
   LivePads().erase(this);
   if (gPad == this) gPad = 0;
}

/// Pad defaults of the style: white fill, no log scales.
void TPad::InitFromStyle()
{
   SetFillColor(0);
   SetFillStyle(1001);
   SetLineColor(1);
}

/// Works out the pad's place in the canvas from its place in the mother.
void TPad::SetAbsPosition()
{
   const TPad *mother = dynamic_cast<const TPad *>(fMother);
   if (!mother) {
      fAbsXlowNDC = fXlowNDC;
      fAbsYlowNDC = fYlowNDC;
      fAbsWNDC = fWNDC;
      fAbsHNDC = fHNDC;
      return;
   }
   fAbsXlowNDC = mother->fAbsXlowNDC + fXlowNDC * mother->fAbsWNDC;
   fAbsYlowNDC = mother->fAbsYlowNDC + fYlowNDC * mother->fAbsHNDC;
   fAbsWNDC = fWNDC * mother->fAbsWNDC;
   fAbsHNDC = fHNDC * mother->fAbsHNDC;
}

/// Whether the pointer refers to a pad that has not been deleted.
Bool_t TPad::IsAlive(const TVirtualPad *pad)
{
   return pad && LivePads().count(pad) != 0;
}

/// The serial number of a live pad, 0 for a deleted one.
ULong64_t TPad::GetSerial(const TVirtualPad *pad)
{
   auto it = LivePads().find(pad);
   return it == LivePads().end() ? 0 : it->second;
}

/// Makes this pad (or its sub-pad number n) the current pad.
TVirtualPad *TPad::cd(Int_t subpadnumber)
{
   if (subpadnumber == 0) {
      gPad = this;
      return this;
   }
   TIter next(fPrimitives);
   while (TObject *obj = next()) {
      TPad *sub = dynamic_cast<TPad *>(obj);
      if (sub && sub->GetNumber() == subpadnumber) return sub->cd();
   }
   return 0;
}

/// Updating a pad repaints its canvas.
void TPad::Update()
{
   if (fCanvas && fCanvas != this) fCanvas->Update();
}

/// Marks the pad as needing a repaint (and a new layout).
void TPad::Modified(Bool_t flag)
{
   fModified = flag;
   if (flag) fLayoutDirty = kTRUE;
}

/// Whether this pad or any pad inside it must be repainted.
Bool_t TPad::IsSubpadModified() const
{
   if (fModified) return kTRUE;
   TIter next(fPrimitives);
   while (TObject *obj = next()) {
      const TPad *sub = dynamic_cast<const TPad *>(obj);
      if (sub && sub->IsSubpadModified()) return kTRUE;
   }
   return kFALSE;
}

/// Clears the modified flag of this pad and its sub-pads after a paint.
void TPad::ResetModifiedRecursive()
{
   fModified = kFALSE;
   TIter next(fPrimitives);
   while (TObject *obj = next())
      if (TPad *sub = dynamic_cast<TPad *>(obj)) sub->ResetModifiedRecursive();
}

/// Appends an exec hook; several hooks may share a name.
void TPad::AddExec(const char *name, const char *command)
{
   fExecs->Add(new TExec(name, command));
}

/// Removes and deletes the first exec hook of that name.
void TPad::DeleteExec(const char *name)
{
   TObject *ex = fExecs->FindObject(name);
   if (!ex) return;
   fExecs->Remove(ex);
   delete ex;
}

/// Runs the exec hooks in order; hooks may add, delete or remove hooks
/// (themselves included) and delete pads while the list is being run.
void TPad::AutoExec()
{
   std::vector<TObject *> execs;
   TIter next(fExecs);
   while (TObject *obj = next()) execs.push_back(obj);
   const ULong64_t serial = GetSerial(this);
   for (TObject *obj : execs) {
      if (GetSerial(this) != serial) return;
      if (!fExecs->FindObject(obj)) continue;
      static_cast<TExec *>(obj)->Exec();
   }
}

/// The primitive of that name, searched in this pad and then its sub-pads.
TObject *TPad::GetPrimitive(const char *name) const
{
   if (!name) return 0;
   TIter next(fPrimitives);
   while (TObject *obj = next()) {
      if (std::strcmp(obj->GetName(), name) == 0) return obj;
      if (TPad *sub = dynamic_cast<TPad *>(obj))
         if (TObject *found = sub->GetPrimitive(name)) return found;
   }
   return 0;
}

/// The object of the canvas's last pick.
TObject *TPad::GetSelected() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetSelected() : 0;
}

/// The pad of the canvas's last pick.
TVirtualPad *TPad::GetSelectedPad() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetSelectedPad() : 0;
}

/// The code of the canvas's current event.
Int_t TPad::GetEvent() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetEvent() : 0;
}

/// Pixel x of the canvas's current event.
Int_t TPad::GetEventX() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetEventX() : 0;
}

/// Pixel y of the canvas's current event.
Int_t TPad::GetEventY() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetEventY() : 0;
}

/// The canvas holding the pad, as a pad.
TVirtualPad *TPad::GetVirtCanvas() const
{
   return (TVirtualPad *)fCanvas;
}

/// Drawable width of the canvas holding the pad.
UInt_t TPad::GetWw() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetWw() : 0;
}

/// Drawable height of the canvas holding the pad.
UInt_t TPad::GetWh() const
{
   return fCanvas && fCanvas != this ? fCanvas->GetWh() : 0;
}

/// The pad's box in canvas pixels (left, top, width, height).
void TPad::GetPixelBox(Double_t &left, Double_t &top, Double_t &width, Double_t &height) const
{
   Double_t ww = std::max<UInt_t>(GetWw(), 1);
   Double_t wh = std::max<UInt_t>(GetWh(), 1);
   left = fAbsXlowNDC * ww;
   top = (1 - fAbsYlowNDC - fAbsHNDC) * wh;
   width = fAbsWNDC * ww;
   height = fAbsHNDC * wh;
}

/// Exact pixel column of world x (pad coordinates).
Double_t TPad::XtoAbsPixelD(Double_t x) const
{
   Layout();
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return left + (x - fX1) * width / (fX2 - fX1);
}

/// Exact pixel row of world y (pad coordinates); rows grow downward.
Double_t TPad::YtoAbsPixelD(Double_t y) const
{
   Layout();
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return top + height - (y - fY1) * height / (fY2 - fY1);
}

/// Pixel column of pad x, truncated and clamped as the framework does.
Int_t TPad::XtoAbsPixel(Double_t x) const
{
   return ToPixel(XtoAbsPixelD(x));
}

/// Pixel row of pad y, truncated and clamped as the framework does.
Int_t TPad::YtoAbsPixel(Double_t y) const
{
   return ToPixel(YtoAbsPixelD(y));
}

/// Pixel column of NDC position u in this pad.
Int_t TPad::UtoAbsPixel(Double_t u) const
{
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return ToPixel(left + u * width);
}

/// Pixel row of NDC position v in this pad.
Int_t TPad::VtoAbsPixel(Double_t v) const
{
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return ToPixel(top + (1 - v) * height);
}

/// Pad x of a pixel column; the frame is worked out first if still pending.
Double_t TPad::AbsPixeltoX(Int_t px)
{
   Layout();
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return fX1 + (px - left) * (fX2 - fX1) / width;
}

/// Pad y of a pixel row.
Double_t TPad::AbsPixeltoY(Int_t py)
{
   Layout();
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   return fY1 + (top + height - py) * (fY2 - fY1) / height;
}

/// User x of pad x: on a log axis pad coordinates are log10 of the value.
Double_t TPad::PadtoX(Double_t x) const
{
   if (fLogx && x < 50) return std::pow(10.0, x);
   return x;
}

/// User y of pad y (10 to the power y on a log axis).
Double_t TPad::PadtoY(Double_t y) const
{
   if (fLogy && y < 50) return std::pow(10.0, y);
   return y;
}

/// Pad x of user x (log10 on a log axis; non-positive values far left).
Double_t TPad::XtoPad(Double_t x) const
{
   if (!fLogx) return x;
   return x > 0 ? std::log10(x) : fX1 - 1e3 * (fX2 - fX1);
}

/// Pad y of user y (log10 on a log axis).
Double_t TPad::YtoPad(Double_t y) const
{
   if (!fLogy) return y;
   return y > 0 ? std::log10(y) : fY1 - 1e3 * (fY2 - fY1);
}

/// Sets the world range of the pad; the frame follows the margins.
void TPad::Range(Double_t x1, Double_t y1, Double_t x2, Double_t y2)
{
   if (!(x1 < x2) || !(y1 < y2)) {
      Error("Range", "illegal world coordinates range: x1=%f, y1=%f, x2=%f, y2=%f", x1, y1, x2, y2);
      return;
   }
   fX1 = x1;
   fY1 = y1;
   fX2 = x2;
   fY2 = y2;
   fUxmin = x1 + fLeftMargin * (x2 - x1);
   fUxmax = x2 - fRightMargin * (x2 - x1);
   fUymin = y1 + fBottomMargin * (y2 - y1);
   fUymax = y2 - fTopMargin * (y2 - y1);
   fModified = kTRUE;
}

/// Sets the range of the frame (the axes) without touching the pad range.
void TPad::RangeAxis(Double_t xmin, Double_t ymin, Double_t xmax, Double_t ymax)
{
   if (!(xmin < xmax) || !(ymin < ymax)) {
      Error("RangeAxis", "illegal axis coordinates range: xmin=%f, ymin=%f, xmax=%f, ymax=%f", xmin, ymin, xmax,
            ymax);
      return;
   }
   fUxmin = xmin;
   fUymin = ymin;
   fUxmax = xmax;
   fUymax = ymax;
}

/// The world range of the pad, the frame worked out first if pending.
void TPad::GetRange(Double_t &x1, Double_t &y1, Double_t &x2, Double_t &y2)
{
   Layout();
   x1 = fX1;
   y1 = fY1;
   x2 = fX2;
   y2 = fY2;
}

/// Left edge of the frame.
Double_t TPad::GetUxmin() const
{
   Layout();
   return fUxmin;
}

/// Right edge of the frame.
Double_t TPad::GetUxmax() const
{
   Layout();
   return fUxmax;
}

/// Bottom edge of the frame.
Double_t TPad::GetUymin() const
{
   Layout();
   return fUymin;
}

/// Top edge of the frame.
Double_t TPad::GetUymax() const
{
   Layout();
   return fUymax;
}

/// Works out the frame and the boxes of what the pad shows, when pending.
void TPad::Layout() const
{
   if (!fLayoutDirty) return;
   fLayoutDirty = kFALSE;
   rootlite::gpad::LayoutPad(const_cast<TPad *>(this));
}

/// The first histogram drawn without "same": it sets the frame.
TH1 *TPad::GetFrameHistogram() const
{
   for (Int_t i = 0; i < fPrimitives->GetSize(); ++i) {
      TH1 *h = dynamic_cast<TH1 *>(fPrimitives->At(i));
      if (!h) continue;
      TString opt = fPrimitives->GetOptionAt(i);
      opt.ToLower();
      if (!opt.Contains("same")) return h;
   }
   return 0;
}

/// The frame of the pad, made when there is none yet.
TFrame *TPad::GetFrame()
{
   if (!fFrame) {
      fFrame = new TFrame(fUxmin, fUymin, fUxmax, fUymax);
      fFrame->SetBit(kCanDelete);
      fFrame->SetBit(kMustCleanup);
      fPrimitives->AddFirst(fFrame);
   }
   return fFrame;
}

/// Removes every primitive; those marked kCanDelete are deleted.
void TPad::ClearPrimitives()
{
   std::vector<TObject *> owned;
   while (fPrimitives->GetSize() > 0) {
      TObject *obj = fPrimitives->First();
      fPrimitives->Remove(obj);
      if (obj && obj->TestBit(kCanDelete) && obj->IsOnHeap()) owned.push_back(obj);
   }
   fFrame = 0;
   for (TObject *obj : owned) delete obj;
}

/// Empties the pad (the exec hooks stay) and makes it the current pad.
void TPad::Clear(Option_t *)
{
   if (!fEditable) return;
   ClearPrimitives();
   cd();
   Modified();
}

/// Drops what the pad shows; the pad can still be used afterwards.
void TPad::Close(Option_t *)
{
   if (fPrimitives) ClearPrimitives();
   if (fMother && IsAlive(fMother) && fMother->GetListOfPrimitives()) fMother->GetListOfPrimitives()->Remove(this);
   fMother = 0;
   if (gPad == this) gPad = 0;
}

/// A deleted object leaves the primitives of this pad and of its sub-pads.
void TPad::RecursiveRemove(TObject *obj)
{
   if (!obj) return;
   if (obj == fFrame) fFrame = 0;
   if (fPrimitives->FindObject(obj)) {
      while (fPrimitives->Remove(obj)) {}
      Modified();
   }
   TIter next(fPrimitives);
   while (TObject *o = next())
      if (TPad *sub = dynamic_cast<TPad *>(o)) sub->RecursiveRemove(obj);
}

/// Puts the pad into the current pad (a pad cannot contain itself).
void TPad::Draw(Option_t *option)
{
   if (!gPad) gROOT->MakeDefCanvas();
   if (!gPad || gPad == this) return;
   if (fMother && IsAlive(fMother) && fMother->GetListOfPrimitives()) fMother->GetListOfPrimitives()->Remove(this);
   fMother = gPad;
   fCanvas = gPad->GetCanvas();
   SetAbsPosition();
   AppendPad(option);
}

/// Divides the pad into nx by ny sub-pads numbered from 1, left to right
/// and top to bottom.
void TPad::Divide(Int_t nx, Int_t ny, Float_t xmargin, Float_t ymargin, Int_t color)
{
   if (!fEditable) return;
   TVirtualPad *padsave = gPad;
   cd();
   if (nx <= 0) nx = 1;
   if (ny <= 0) ny = 1;
   if (color == 0) color = GetFillColor();
   Double_t dx = 1.0 / nx, dy = 1.0 / ny;
   Int_t n = 0;
   for (Int_t iy = 0; iy < ny; ++iy) {
      Double_t y2 = 1 - iy * dy - ymargin;
      Double_t y1 = std::max(0.0, y2 - dy + 2 * ymargin);
      if (y1 >= y2) continue;
      for (Int_t ix = 0; ix < nx; ++ix) {
         Double_t x1 = ix * dx + xmargin;
         Double_t x2 = x1 + dx - 2 * xmargin;
         if (x1 >= x2) continue;
         ++n;
         TString name = TString::Format("%s_%d", GetName(), n);
         TPad *pad = new TPad(name, name, x1, y1, x2, y2, (Color_t)color);
         pad->SetNumber(n);
         pad->SetBit(kCanDelete);
         pad->Draw();
      }
   }
   Modified();
   if (padsave && IsAlive(padsave)) padsave->cd();
}

/// Paints the pad into the current painting context.
void TPad::Paint(Option_t *)
{
   rootlite::gpad::PaintPadContents(this);
}

/// Writes the pad to a picture file named filename.
void TPad::Print(const char *filename) const
{
   rootlite::gpad::SavePad(this, filename, "");
}

/// Writes the pad to a picture file in the format the option names.
void TPad::Print(const char *filename, Option_t *option)
{
   rootlite::gpad::SavePad(this, filename, option);
}

/// Writes the pad to a picture file; the format follows the extension.
void TPad::SaveAs(const char *filename, Option_t *option) const
{
   rootlite::gpad::SavePad(this, filename, option);
}

void TPad::ExecuteEvent(Int_t, Int_t, Int_t) {}

/// Zero inside the pad, far away outside.
Int_t TPad::DistancetoPrimitive(Int_t px, Int_t py)
{
   Double_t left, top, width, height;
   GetPixelBox(left, top, width, height);
   Bool_t inside = px >= left && px <= left + width && py >= top && py <= top + height;
   return inside ? 0 : 9999;
}

/// The deepest pad under (px, py) and the object selected there, as
/// TPad::Pick does: from the top of the drawing down, the first primitive
/// nearer than 5 pixels (DistancetoPrimitive, with this pad current; it may
/// select a part of itself through SetSelected); the pad itself when there
/// is none.
TPad *TPad::Pick(Int_t px, Int_t py, TObject *&selected)
{
   if (DistancetoPrimitive(px, py) != 0) return 0;
   Layout();
   rootlite::gpad::PadGuard guard(this);
   for (Int_t i = fPrimitives->GetSize() - 1; i >= 0; --i) {
      TObject *obj = fPrimitives->At(i);
      if (!obj || obj->TestBit(kCannotPick)) continue;
      if (TPad *sub = dynamic_cast<TPad *>(obj)) {
         if (TPad *hit = sub->Pick(px, py, selected)) return hit;
         continue;
      }
      fPickedPart = 0;
      fPickOption = fPrimitives->GetOptionAt(i);
      const Int_t dist = obj->DistancetoPrimitive(px, py);
      TObject *part = fPickedPart;
      fPickedPart = 0;
      fPickOption = "";
      if (dist < kMaxPickDistance) {
         selected = part ? part : obj;
         return this;
      }
   }
   selected = this;
   return this;
}

/// Selects a part of the object being picked (an axis, a box of a histogram).
void TPad::SetSelected(TObject *obj)
{
   fPickedPart = obj;
}

/// The margin setters mark the pad modified, so the frame moves.
#define ROOTLITE_PAD_MARGIN_SETTER(Setter)                                                                        \
   void TPad::Setter(Float_t margin)                                                                             \
   {                                                                                                             \
      TAttPad::Setter(margin);                                                                                   \
      Modified();                                                                                                \
   }
ROOTLITE_PAD_MARGIN_SETTER(SetLeftMargin)
ROOTLITE_PAD_MARGIN_SETTER(SetRightMargin)
ROOTLITE_PAD_MARGIN_SETTER(SetTopMargin)
ROOTLITE_PAD_MARGIN_SETTER(SetBottomMargin)
#undef ROOTLITE_PAD_MARGIN_SETTER

/// Sets the four margins at once.
void TPad::SetMargin(Float_t left, Float_t right, Float_t bottom, Float_t top)
{
   TAttPad::SetMargin(left, right, bottom, top);
   Modified();
}

/// Log scale on x; the pad is repainted.
void TPad::SetLogx(Int_t value)
{
   fLogx = value;
   Modified();
}

/// Log scale on y; the pad is repainted.
void TPad::SetLogy(Int_t value)
{
   fLogy = value;
   Modified();
}

/// Log scale on z; the pad is repainted.
void TPad::SetLogz(Int_t value)
{
   fLogz = value;
   Modified();
}
