// TAttText: text alignment, angle, colour, font and size.
#ifndef ROOTLITE_TAttText
#define ROOTLITE_TAttText

#include "RtypesCore.h"

// Keeps the five text attributes for classes that draw text, starting from the initialisers below
// or from the full constructor. The virtual setters store what they are given.
class TAttText {
protected:
   Float_t fTextAngle = 0;
   Float_t fTextSize = 0.05f;
   Short_t fTextAlign = 11;
   Color_t fTextColor = 1;
   Font_t fTextFont = 42;

public:
   TAttText() {}
   // align is narrowed from Int_t to Short_t, so it must fit a short. The initialisers follow the
   // order of the fields, which is the order in which they are built, not that of the parameters.
   TAttText(Int_t align, Float_t angle, Color_t color, Style_t font, Float_t tsize)
      : fTextAngle(angle), fTextSize(tsize), fTextAlign((Short_t)align), fTextColor(color), fTextFont(font) {}
   virtual ~TAttText() {}
   virtual Short_t GetTextAlign() const { return fTextAlign; }
   virtual Float_t GetTextAngle() const { return fTextAngle; }
   virtual Color_t GetTextColor() const { return fTextColor; }
   virtual Font_t GetTextFont() const { return fTextFont; }
   virtual Float_t GetTextSize() const { return fTextSize; }
   virtual void SetTextAlign(Short_t align = 11) { fTextAlign = align; }
   virtual void SetTextAngle(Float_t tangle = 0) { fTextAngle = tangle; }
   virtual void SetTextColor(Color_t tcolor = 1) { fTextColor = tcolor; }
   virtual void SetTextFont(Font_t tfont = 62) { fTextFont = tfont; }
   // The default of 1 is not the initial size, which is 0.05.
   virtual void SetTextSize(Float_t tsize = 1) { fTextSize = tsize; }
};

#endif
