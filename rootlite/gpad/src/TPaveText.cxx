#include "TPaveText.h"

#include "GPainter.h"
#include "TList.h"
#include "TPad.h"
#include "TText.h"

/// An empty text pave.
TPaveText::TPaveText() : fLines(new TList)
{
   fLines->SetOwner(kTRUE);
   fName = "TPave";
   SetTextAlign(22);
   SetTextSize(0);
}

/// A text pave with corners in NDC ("NDC" in the option) or world coordinates.
TPaveText::TPaveText(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Option_t *option)
   : TPave(x1, y1, x2, y2, 4, option), fLines(new TList)
{
   fLines->SetOwner(kTRUE);
   SetTextAlign(22);
   SetTextSize(0);
}

/// A copy with copies of the lines.
TPaveText::TPaveText(const TPaveText &pave) : TPave(pave), TAttText(pave), fLines(new TList)
{
   fLines->SetOwner(kTRUE);
   TIter next(pave.fLines);
   while (TObject *obj = next()) fLines->Add(obj->Clone());
}

/// Deletes the lines.
TPaveText::~TPaveText()
{
   fLines->Delete();
   delete fLines;
}

/// A copy of the pave and its lines.
TObject *TPaveText::Clone(const char *newname) const
{
   TPaveText *copy = new TPaveText(*this);
   if (newname && *newname) copy->SetName(newname);
   return copy;
}

/// Appends a line of text; the pave owns it.
TText *TPaveText::AddText(const char *label)
{
   TText *text = new TText(0, 0, label ? label : "");
   fLines->Add(text);
   return text;
}

/// Deletes every line.
void TPaveText::Clear(Option_t *)
{
   fLines->Delete();
}

/// Line number (from 0), or null.
TText *TPaveText::GetLine(Int_t number) const
{
   return static_cast<TText *>(fLines->At(number));
}

/// The number of lines.
Int_t TPaveText::GetSize() const
{
   return fLines->GetSize();
}

/// Paints the pave on the pad being painted.
void TPaveText::Paint(Option_t *)
{
   rootlite::gpad::PaintPave(rootlite::gpad::CurrentContext(), dynamic_cast<TPad *>((TVirtualPad *)gPad), this);
}
