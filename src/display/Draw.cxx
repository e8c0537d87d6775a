// Image display: draws a map as a colour image on the image canvas "c2",
// with millimetre axis titles, the angle unit on the colour axis and a title
// naming the sample and the scan; sets the style all displays share.
#include "tovalin.h"

#include "display/DisplayRules.h"
#include "inspector/ClassState.h"
#include "inspector/Report.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TCollection.h"
#include "TH2.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TStyle.h"

#include <cmath>
#include <cstring>

namespace {

const Double_t kPlotHeight = 400;
const Double_t kLeftMargin = 50;
const Double_t kRightMargin = 90;
const Double_t kTopMargin = 50;
const Double_t kBottomMargin = 50;
const Int_t kAngleContours = 100;

/// Sets the palette, contour count and statistics box used by every display.
void SetDisplayStyle()
{
   gStyle->SetPalette(1, nullptr, 1.);
   gStyle->SetNumberContours(50);
   gStyle->SetOptStat(0);
   gStyle->SetOptFit(1);
   gStyle->SetStatX(0.95f);
   gStyle->SetStatY(0.93f);
   gStyle->SetStatW(0.18f);
   gStyle->SetStatH(0.15f);
}

// Largest canvas side a backend can make (cairo's image surfaces and X11
// windows stop at 32767 pixels).
const Double_t kMaxCanvasSide = 32767;

/// Window size of the image canvas: a 400 pixel high plot area of the map's
/// aspect ratio with fixed pixel margins. A map so wide that the canvas would
/// pass the largest side is drawn smaller, keeping its shape as far as a plot
/// area at least one pixel high allows, with one line saying so.
void ImageCanvasSize(const TH2D *rcimage, Double_t &canvaswidth, Double_t &canvasheight)
{
   const Double_t imagewidth = rcimage->GetXaxis()->GetNbins();
   const Double_t imageheight = rcimage->GetYaxis()->GetNbins();
   const Double_t plotwidth = kPlotHeight * imagewidth / imageheight;
   canvaswidth = plotwidth + kLeftMargin + kRightMargin;
   canvasheight = kPlotHeight + kTopMargin + kBottomMargin;
   if (canvaswidth <= kMaxCanvasSide) return;
   const Double_t boundwidth = kMaxCanvasSide - kLeftMargin - kRightMargin;
   Double_t boundheight = boundwidth * imageheight / imagewidth;
   if (!(boundheight >= 1)) boundheight = 1;
   TovalinReport::ReportWarning("Draw", "a %.0f x %.0f map needs a %.0f x %.0f canvas; drawn on %.0f x %.0f", imagewidth,
                                imageheight, canvaswidth, canvasheight, kMaxCanvasSide,
                                std::floor(boundheight + kTopMargin + kBottomMargin));
   canvaswidth = kMaxCanvasSide;
   canvasheight = boundheight + kTopMargin + kBottomMargin;
}

/// Makes "c2" to the map's shape; the margin fractions use the untruncated size.
TCanvas *MakeImageCanvas(const TH2D *rcimage)
{
   Double_t canvaswidth = 0, canvasheight = 0;
   ImageCanvasSize(rcimage, canvaswidth, canvasheight);
   TCanvas *canvas = new TCanvas("c2", "rocking curve display", 50, 10, Int_t(canvaswidth), Int_t(canvasheight));
   canvas->SetLeftMargin(Float_t(kLeftMargin / canvaswidth));
   canvas->SetRightMargin(Float_t(kRightMargin / canvaswidth));
   canvas->SetTopMargin(Float_t(kTopMargin / canvasheight));
   canvas->SetBottomMargin(Float_t(kBottomMargin / canvasheight));
   return canvas;
}

/// Appends ", <prefix> scan <n>" unless the title already ends with it, so
/// that drawing a map again does not grow its title.
void AppendScanSuffix(TH2D *rcimage, const TString &prefix, Int_t seq)
{
   const TString suffix = TString::Format(", %s scan %d", prefix.Data(), seq);
   const TString title = rcimage->GetTitle();
   if (!title.EndsWith(suffix)) rcimage->SetTitle(title + suffix);
}

} // namespace

namespace TovalinDisplay {

/// Makes "c1" at (wtopx, 10), 600 x 500, with top margin 0.12 and left 0.15;
/// it becomes the current pad.
TCanvas *MakeCurveCanvas(Int_t wtopx)
{
   TCanvas *canvas = new TCanvas("c1", "single-pixel rocking curve", wtopx, 10, 600, 500);
   canvas->SetTopMargin(0.12f);
   canvas->SetLeftMargin(0.15f);
   TovalinState::Watch(canvas);
   return canvas;
}

/// Makes canvas the current pad, or makes "c1" anew when it is gone.
void UseCurveCanvas(TCanvas *&canvas, Int_t wtopx)
{
   if (IsLiveCanvas(canvas, "c1"))
      canvas->cd(0);
   else
      canvas = MakeCurveCanvas(wtopx);
}

/// Looks for the canvas by pointer in gROOT's list of canvases.
Bool_t IsLiveCanvas(const TCanvas *canvas, const char *name)
{
   if (!canvas) return kFALSE;
   TIter next(gROOT->GetListOfCanvases());
   while (TObject *obj = next())
      if (obj == canvas) return std::strcmp(obj->GetName(), name) == 0;
   return kFALSE;
}

/// Finds "c2" in gROOT; anything of that name but a canvas is refused.
Bool_t FindImageCanvas(const char *method, TCanvas *&canvas)
{
   TObject *obj = gROOT->FindObject("c2");
   if (obj && !obj->InheritsFrom("TCanvas")) {
      TovalinReport::ReportError(method, "object c2 is a %s, not a canvas", obj->ClassName());
      return kFALSE;
   }
   canvas = static_cast<TCanvas *>(obj);
   return kTRUE;
}

/// Refuses a null map and a "c2" that is not a canvas.
Bool_t CheckImage(const char *method, const TH2D *rcimage)
{
   if (!rcimage) {
      TovalinReport::ReportError(method, "rcimage histogram is null");
      return kFALSE;
   }
   TCanvas *canvas = nullptr;
   return FindImageCanvas(method, canvas);
}

} // namespace TovalinDisplay

/// Draws the map with option "colz" on "c2", made to the map's shape when
/// missing; returns 1 (nothing drawn) for a null map or a "c2" of another kind.
Int_t tovalin::Draw(TH2D *rcimage)
{
   if (!TovalinDisplay::CheckImage("Draw", rcimage)) return 1;
   SetDisplayStyle();
   TovalinDisplay::FindImageCanvas("Draw", fCanvas2);
   if (!fCanvas2) fCanvas2 = MakeImageCanvas(rcimage);
   TovalinState::Watch(fCanvas2);
   fCanvas2->cd(0);
   rcimage->GetXaxis()->SetTitle("u (mm)");
   rcimage->GetYaxis()->SetTitle("v (mm)");
   rcimage->GetYaxis()->SetTitleOffset(1.1);
   if (rcimage->GetContour() == kAngleContours) {
      rcimage->GetZaxis()->SetTitle("#mu^{}rad");
      rcimage->GetZaxis()->SetTitleOffset(1.5);
   }
   AppendScanSuffix(rcimage, fPrefix, fSeq);
   rcimage->Draw("colz");
   fCanvas2->Update();
   return 0;
}
