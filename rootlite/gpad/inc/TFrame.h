// TFrame: the box around the plotting area of a pad; its corners are the
// axis ranges of the histogram that the pad shows.
#ifndef ROOTLITE_TFrame
#define ROOTLITE_TFrame

#include "TWbox.h"

class TFrame : public TWbox {
   RL_CLASS(TFrame, TWbox)
public:
   TFrame();
   TFrame(Double_t x1, Double_t y1, Double_t x2, Double_t y2);
   TFrame(const TFrame &frame) = default;
   virtual ~TFrame();
   const char *GetName() const override { return "TFrame"; }
   TObject *Clone(const char *newname = "") const override;
   Int_t DistancetoPrimitive(Int_t px, Int_t py) override;
   void Paint(Option_t *option = "") override;
};

#endif
