// TWbox: a box with a border of its own (the base of the frame).
#ifndef ROOTLITE_TWbox
#define ROOTLITE_TWbox

#include "TBox.h"

class TWbox : public TBox {
   RL_CLASS(TWbox, TBox)
protected:
   Short_t fBorderSize = 1;
   Short_t fBorderMode = 0;

public:
   TWbox() {}
   TWbox(Double_t x1, Double_t y1, Double_t x2, Double_t y2) : TBox(x1, y1, x2, y2) {}
   TWbox(const TWbox &box) = default;
   virtual ~TWbox();
   TObject *Clone(const char *newname = "") const override;
   Short_t GetBorderSize() const { return fBorderSize; }
   Short_t GetBorderMode() const { return fBorderMode; }
   virtual void SetBorderSize(Short_t bordersize) { fBorderSize = bordersize; }
   virtual void SetBorderMode(Short_t bordermode) { fBorderMode = bordermode; }
};

#endif
