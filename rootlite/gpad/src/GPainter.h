// The cairo painter behind pads and canvases (rootlite only): layout of
// frames and boxes, painting of histograms, functions, axes and text with
// the framework's markup, picking of the object under the cursor, output.
#ifndef ROOTLITE_GPainter
#define ROOTLITE_GPainter

#include "RtypesCore.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class TObject;
class TPad;
class TH1;
class TF1;
class TPave;
class TPaletteAxis;
class TAttAxis;

namespace rootlite {
namespace gpad {

// --- pads -------------------------------------------------------------
void LayoutPad(TPad *pad);
void PaintPadContents(TPad *pad);
void PaintToSurface(TPad *pad, cairo_surface_t *surface, Double_t left, Double_t top);
// Runs the painting of pad with everything clipped away: objects paint, no
// pixel changes.
void PaintClipped(TPad *pad);
void SavePad(const TPad *pad, const char *filename, const char *option);
Bool_t IsShownIn(const TPad *pad, const TObject *obj);

// The context being painted into (null outside painting).
cairo_t *CurrentContext();
// Whether nothing drawn into cr can show (its clip is empty): painting then
// only does what has effects beyond pixels.
Bool_t IsClippedAway(cairo_t *cr);

// Makes pad the current pad for as long as the guard lives.
class PadGuard {
   void *fSaved;

public:
   explicit PadGuard(TPad *pad);
   ~PadGuard();
};

// --- colours and text -------------------------------------------------
void SetSourceColor(cairo_t *cr, Int_t color, Double_t alpha = 1);
Double_t TextSizePx(const TPad *pad, Double_t size, Int_t font);
// Width in pixels of a text with markup.
Double_t TextWidth(const char *text, Double_t sizePx, Int_t font);
// Draws a text with markup; align as the framework's 10*horizontal+vertical,
// angle in degrees counter-clockwise.
void DrawText(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font, Int_t color,
              Int_t align, Double_t angle = 0);
// The markup turned into plain text (for tests and titles).
std::string PlainText(const char *text);

// The ink box of a drawn text in device pixels (y down), and its plain text.
struct TextBox {
   Double_t fX0, fY0, fX1, fY1;
   std::string fText;
};
// The ink box DrawText would give the text, in cr's device pixels.
TextBox MeasureText(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font, Int_t align,
                    Double_t angle = 0);
// While boxes is set, every text drawn appends its box there (null stops).
void RecordTexts(std::vector<TextBox> *boxes);
// Pixels kept free between two texts of a picture.
const Double_t kTextGap = 1;
// The texts painted so far into the picture being painted: forgotten when a
// new picture starts; a text that may be left out is drawn only when it
// keeps clear of them all.
void ForgetPlacedTexts();
Bool_t IsFree(const TextBox &box);
Bool_t BoxesCollide(const TextBox &a, const TextBox &b);
Bool_t DrawTextIfFree(cairo_t *cr, Double_t x, Double_t y, const char *text, Double_t sizePx, Int_t font,
                      Int_t color, Int_t align, Double_t angle = 0);

// --- axes ---------------------------------------------------------------
// The primary tick values and secondary step of an axis from wmin to wmax.
void OptimizeTicks(Double_t wmin, Double_t wmax, Int_t ndiv, std::vector<Double_t> &primary, Double_t &step,
                   Int_t &nsecondary);
std::string FormatLabel(Double_t value, Double_t step);
enum EAxisSide { kAxisBottom, kAxisLeft, kAxisRight };
// Paints an axis along pixel positions a..b (x for bottom, y for the sides)
// at pixel position at, for values wmin..wmax.
void PaintAxis(cairo_t *cr, const TPad *pad, EAxisSide side, Double_t a, Double_t b, Double_t at, Double_t wmin,
               Double_t wmax, const TAttAxis &att, const char *title, Double_t tickLength, Bool_t logScale = kFALSE);

// --- histograms ---------------------------------------------------------
void FrameRange(TPad *pad, TH1 *h, const char *option, Double_t &xmin, Double_t &xmax, Double_t &ymin,
                Double_t &ymax);
void LayoutHistogram(TPad *pad, TH1 *h, const char *option);

// Sets the pad range so that the frame spans these axis ranges inside the
// margins, and places the pad's TFrame there.
void ApplyFrame(TPad *pad, Double_t xmin, Double_t xmax, Double_t ymin, Double_t ymax);
void PaintHistogram(cairo_t *cr, TPad *pad, TH1 *h, const char *option);
void PaintFunction(cairo_t *cr, TPad *pad, TF1 *f);
void PaintPalette(cairo_t *cr, TPad *pad, TPaletteAxis *palette);
void PaintPave(cairo_t *cr, TPad *pad, TPave *pave);
// Distance in pixels from (px, py) to histogram h drawn with option, as
// THistPainter::DistancetoPrimitive works it out; a part of h (an axis, a
// box, a function) may be selected through pad->SetSelected.
Int_t HistDistance(TPad *pad, TH1 *h, const char *option, Int_t px, Int_t py);
// Distance in pixels from (px, py) to the curve of f.
Int_t FunctionDistance(TPad *pad, TF1 *f, Int_t px, Int_t py);
// Colour index of a cell of value z on map h; -1 when it is not painted.
Int_t CellColor(TH1 *h, Double_t z);

} // namespace gpad
} // namespace rootlite

#endif
