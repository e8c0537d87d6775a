// TPaletteAxis: the colour scale of a map drawn with "colz": a strip of the
// palette's colour bands in the right margin with an axis for the values.
#ifndef ROOTLITE_TPaletteAxis
#define ROOTLITE_TPaletteAxis

#include "TPave.h"

class TH1;

class TPaletteAxis : public TPave {
   RL_CLASS(TPaletteAxis, TPave)
protected:
   TH1 *fH = 0;

public:
   TPaletteAxis();
   TPaletteAxis(Double_t x1, Double_t y1, Double_t x2, Double_t y2, TH1 *h);
   TPaletteAxis(const TPaletteAxis &palette) = default;
   virtual ~TPaletteAxis();
   TObject *Clone(const char *newname = "") const override;
   TH1 *GetHistogram() { return fH; }
   virtual void SetHistogram(TH1 *h) { fH = h; }
   // Colour index that a cell of value zc gets (-1 when it is not painted).
   virtual Int_t GetValueColor(Double_t zc);
   virtual Int_t GetBinColor(Int_t i, Int_t j);
   void Paint(Option_t *option = "") override;
};

#endif
