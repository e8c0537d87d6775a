// TText: one line of text (with the framework's markup) at a position.
#ifndef ROOTLITE_TText
#define ROOTLITE_TText

#include "TNamed.h"
#include "TAttText.h"

class TText : public TNamed, public TAttText {
   RL_CLASS(TText, TNamed)
protected:
   // PaintPave does not read fX or fY: it places a pave's lines by their index.
   Double_t fX = 0;
   Double_t fY = 0;

public:
   TText() {}
   // The text becomes the TNamed title and the name stays empty, so PaintPave reads a line back
   // through GetTitle().
   TText(Double_t x, Double_t y, const char *text) : TNamed("", text), fX(x), fY(y) {}
   TText(const TText &text) = default;
   virtual ~TText();
   TObject *Clone(const char *newname = "") const override;
   Double_t GetX() const { return fX; }
   Double_t GetY() const { return fY; }
   virtual void SetX(Double_t x) { fX = x; }
   virtual void SetY(Double_t y) { fY = y; }
   virtual void SetText(Double_t x, Double_t y, const char *text);
};

#endif
