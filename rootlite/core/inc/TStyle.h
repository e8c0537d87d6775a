// TStyle: the global drawing style (gStyle): palette, contour count,
// statistics and fit boxes, pad margins, and the defaults painters read.
#ifndef ROOTLITE_TStyle
#define ROOTLITE_TStyle

#include "TNamed.h"
#include "TAttLine.h"
#include "TAttFill.h"
#include "TAttMarker.h"
#include "TAttText.h"
#include <vector>

// Holds drawing defaults as plain values that setters store as given and getters hand back. The
// attribute base classes add line, fill, marker and text settings to the same object. The
// initializers below give the starting state, and a setter called without an argument uses its own
// default, which often differs from that state. The palette is kept as a list of colour indices,
// not as colours, so its entries have meaning only together with the colour table.
class TStyle : public TNamed, public TAttLine, public TAttFill, public TAttMarker, public TAttText {
   RL_CLASS(TStyle, TNamed)
private:
   std::vector<Int_t> fPalette; // colour indices of the current palette
   Int_t fNumberContours = 20;
   Int_t fOptStat = 1;
   Int_t fOptFit = 0;
   Int_t fOptTitle = 1;
   // These starting values are not what the setters fall back to: SetStatX() stores 0 rather than
   // 0.98, and SetStatW() stores 0.19 rather than 0.20.
   Float_t fStatX = 0.98f;
   Float_t fStatY = 0.935f;
   Float_t fStatW = 0.20f;
   Float_t fStatH = 0.16f;
   Style_t fStatFont = 42;
   Float_t fStatFontSize = 0;
   Float_t fPadLeftMargin = 0.1f;
   Float_t fPadRightMargin = 0.1f;
   Float_t fPadTopMargin = 0.1f;
   Float_t fPadBottomMargin = 0.1f;
   Float_t fTitleX = 0.5f;
   Float_t fTitleY = 0.995f;
   Float_t fTitleW = 0;
   Float_t fTitleH = 0;
   Float_t fTitleFontSize = 0;
   Style_t fTitleFont = 42;
   // A call to SetHistLineColor() without an argument replaces this by 1, not by 602.
   Color_t fHistLineColor = 602; // kBlue+2
   Color_t fHistFillColor = 0;
   Color_t fFuncColor = 2;
   // The start width is 2, whereas SetFuncWidth() without an argument stores 4.
   Width_t fFuncWidth = 2;
   Style_t fFuncStyle = 1;
   Float_t fPaintTextSize = 0.035f;
   // A printf-style conversion without its leading percent sign, as is fStatFormat.
   TString fFitFormat = "5.4g";
   TString fStatFormat = "6.4g";

public:
   TStyle();
   TStyle(const char *name, const char *title);
   virtual ~TStyle();

   void SetPalette(Int_t ncolors = 57, Int_t *colors = 0, Float_t alpha = 1.);
   Int_t GetColorPalette(Int_t i) const;
   // Counts the entries of fPalette, so the answer follows whatever palette is in force.
   Int_t GetNumberOfColors() const { return (Int_t)fPalette.size(); }
   void SetNumberContours(Int_t number = 20);
   Int_t GetNumberContours() const { return fNumberContours; }
   // The default argument belongs to the integer overload alone, so SetOptStat() means
   // SetOptStat(1). A literal 0 also picks this overload, since an exact int match beats
   // conversion to a null pointer.
   void SetOptStat(Int_t stat = 1);
   void SetOptStat(Option_t *stat);
   Int_t GetOptStat() const { return fOptStat; }
   void SetOptFit(Int_t fit = 1) { fOptFit = fit; }
   Int_t GetOptFit() const { return fOptFit; }
   void SetOptTitle(Int_t tit = 1) { fOptTitle = tit; }
   Int_t GetOptTitle() const { return fOptTitle; }
   void SetStatX(Float_t x = 0) { fStatX = x; }
   void SetStatY(Float_t y = 0) { fStatY = y; }
   void SetStatW(Float_t w = 0.19) { fStatW = w; }
   void SetStatH(Float_t h = 0.1) { fStatH = h; }
   Float_t GetStatX() const { return fStatX; }
   Float_t GetStatY() const { return fStatY; }
   Float_t GetStatW() const { return fStatW; }
   Float_t GetStatH() const { return fStatH; }
   // Font 62 is the fallback for a call without an argument; the member itself starts at 42.
   void SetStatFont(Style_t font = 62) { fStatFont = font; }
   Style_t GetStatFont() const { return fStatFont; }
   void SetStatFontSize(Float_t size = 0) { fStatFontSize = size; }
   Float_t GetStatFontSize() const { return fStatFontSize; }
   void SetFitFormat(const char *format = "5.4g") { fFitFormat = format; }
   // Returns a pointer into fFitFormat through TString's conversion, so it must not be kept across
   // a later SetFitFormat; GetStatFormat behaves the same way.
   const char *GetFitFormat() const { return fFitFormat; }
   void SetStatFormat(const char *format = "6.4g") { fStatFormat = format; }
   const char *GetStatFormat() const { return fStatFormat; }
   // The margin setters default to 0.1, the same as the initializers, so calling one without an
   // argument restores the starting margin.
   void SetPadLeftMargin(Float_t margin = 0.1) { fPadLeftMargin = margin; }
   void SetPadRightMargin(Float_t margin = 0.1) { fPadRightMargin = margin; }
   void SetPadTopMargin(Float_t margin = 0.1) { fPadTopMargin = margin; }
   void SetPadBottomMargin(Float_t margin = 0.1) { fPadBottomMargin = margin; }
   Float_t GetPadLeftMargin() const { return fPadLeftMargin; }
   Float_t GetPadRightMargin() const { return fPadRightMargin; }
   Float_t GetPadTopMargin() const { return fPadTopMargin; }
   Float_t GetPadBottomMargin() const { return fPadBottomMargin; }
   void SetTitleX(Float_t x = 0) { fTitleX = x; }
   // The fallback 0.985 lies slightly below the starting value 0.995.
   void SetTitleY(Float_t y = 0.985) { fTitleY = y; }
   void SetTitleW(Float_t w = 0) { fTitleW = w; }
   void SetTitleH(Float_t h = 0) { fTitleH = h; }
   Float_t GetTitleX() const { return fTitleX; }
   Float_t GetTitleY() const { return fTitleY; }
   Float_t GetTitleW() const { return fTitleW; }
   Float_t GetTitleH() const { return fTitleH; }
   void SetTitleFontSize(Float_t size = 0) { fTitleFontSize = size; }
   Float_t GetTitleFontSize() const { return fTitleFontSize; }
   void SetHistLineColor(Color_t color = 1) { fHistLineColor = color; }
   void SetHistFillColor(Color_t color = 1) { fHistFillColor = color; }
   Color_t GetHistLineColor() const { return fHistLineColor; }
   Color_t GetHistFillColor() const { return fHistFillColor; }
   void SetFuncColor(Color_t color = 1) { fFuncColor = color; }
   void SetFuncWidth(Width_t width = 4) { fFuncWidth = width; }
   void SetFuncStyle(Style_t style = 1) { fFuncStyle = style; }
   Color_t GetFuncColor() const { return fFuncColor; }
   Width_t GetFuncWidth() const { return fFuncWidth; }
   Style_t GetFuncStyle() const { return fFuncStyle; }
   void SetPaintTextSize(Float_t size = 0.035) { fPaintTextSize = size; }
   Float_t GetPaintTextSize() const { return fPaintTextSize; }
};

// Shared through one global pointer, so a change made through it is seen by all code that reads
// the style afterwards.
R__EXTERN TStyle *gStyle;

#endif
