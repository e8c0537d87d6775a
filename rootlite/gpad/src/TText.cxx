#include "TText.h"

TText::~TText() {}

/// A copy of the text.
TObject *TText::Clone(const char *newname) const
{
   TText *copy = new TText(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// Moves the text and replaces what it says.
void TText::SetText(Double_t x, Double_t y, const char *text)
{
   fX = x;
   fY = y;
   SetTitle(text);
}
