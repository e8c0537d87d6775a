// TAttPad: the margins of a pad, as fractions of its size.
#ifndef ROOTLITE_TAttPad
#define ROOTLITE_TAttPad

#include "RtypesCore.h"

// Stores the four margins of a pad; the setters are virtual so that a pad class can react to a
// change, while the getters are not.
class TAttPad {
protected:
   // None of the four has an initialiser, so the constructor must set them all before a getter
   // runs.
   Float_t fLeftMargin;
   Float_t fRightMargin;
   Float_t fBottomMargin;
   Float_t fTopMargin;

public:
   TAttPad(); // margins from gStyle
   virtual ~TAttPad() {}
   Float_t GetLeftMargin() const { return fLeftMargin; }
   Float_t GetRightMargin() const { return fRightMargin; }
   Float_t GetTopMargin() const { return fTopMargin; }
   Float_t GetBottomMargin() const { return fBottomMargin; }
   virtual void SetLeftMargin(Float_t leftmargin);
   virtual void SetRightMargin(Float_t rightmargin);
   virtual void SetTopMargin(Float_t topmargin);
   virtual void SetBottomMargin(Float_t bottommargin);
   virtual void SetMargin(Float_t left, Float_t right, Float_t bottom, Float_t top);
};

#endif
