// TPaveText: a pave holding lines of text, such as the histogram title box
// (named "title").
#ifndef ROOTLITE_TPaveText
#define ROOTLITE_TPaveText

#include "TPave.h"
#include "TAttText.h"

class TList;
class TText;

class TPaveText : public TPave, public TAttText {
   RL_CLASS(TPaveText, TPave)
protected:
   // No default value here, so each constructor has to set it.
   TList *fLines;

public:
   TPaveText();
   TPaveText(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Option_t *option = "br");
   TPaveText(const TPaveText &pave);
   // Member-wise assignment would leave two paves pointing at one list.
   TPaveText &operator=(const TPaveText &) = delete;
   virtual ~TPaveText();
   TObject *Clone(const char *newname = "") const override;
   virtual TText *AddText(const char *label);
   void Clear(Option_t *option = "") override;
   // PaintPave dereferences the result unchecked for each index below GetSize().
   virtual TText *GetLine(Int_t number) const;
   // PaintPave splits the box height by this count: 60 pixels over 3 lines gives 20 each.
   virtual Int_t GetSize() const;
   virtual TList *GetListOfLines() const { return fLines; }
   void Paint(Option_t *option = "") override;
};

#endif
