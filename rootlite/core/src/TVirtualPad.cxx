// TVirtualPad: the current pad; TAttPad: margins defaulting to gStyle's.
#include "TVirtualPad.h"

#include "TStyle.h"

// Keeps the process-wide current pad and the four margins of a pad. A pad destroyed while it is
// current clears the pointer, so nobody is left with a dangling one.
TVirtualPad::~TVirtualPad()
{
   if (Pad() == this) Pad() = 0;
}

TVirtualPad *&TVirtualPad::Pad()
{
   // Callers get a reference to this one pointer, so assigning through Pad() changes the current
   // pad.
   static TVirtualPad *current = 0;
   return current;
}

TAttPad::TAttPad()
   : fLeftMargin(gStyle ? gStyle->GetPadLeftMargin() : 0.1f),
     fRightMargin(gStyle ? gStyle->GetPadRightMargin() : 0.1f),
     fBottomMargin(gStyle ? gStyle->GetPadBottomMargin() : 0.1f),
     fTopMargin(gStyle ? gStyle->GetPadTopMargin() : 0.1f)
{
}

void TAttPad::SetLeftMargin(Float_t leftmargin) { fLeftMargin = leftmargin; }
void TAttPad::SetRightMargin(Float_t rightmargin) { fRightMargin = rightmargin; }
void TAttPad::SetTopMargin(Float_t topmargin) { fTopMargin = topmargin; }
void TAttPad::SetBottomMargin(Float_t bottommargin) { fBottomMargin = bottommargin; }

// The arguments run left, right, bottom, top.
void TAttPad::SetMargin(Float_t left, Float_t right, Float_t bottom, Float_t top)
{
   SetLeftMargin(left);
   SetRightMargin(right);
   SetBottomMargin(bottom);
   SetTopMargin(top);
}
