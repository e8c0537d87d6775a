// TPave: a box placed in normalized pad coordinates (NDC), with a border
// and a name; the base of the title, statistics and palette boxes.
#ifndef ROOTLITE_TPave
#define ROOTLITE_TPave

#include "TBox.h"
#include "TString.h"

class TPave : public TBox {
   RL_CLASS(TPave, TBox)
protected:
   Double_t fX1NDC = 0, fY1NDC = 0, fX2NDC = 0, fY2NDC = 0;
   Int_t fBorderSize = 4;
   TString fOption;
   TString fName;

public:
   TPave();
   TPave(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Int_t bordersize = 4, Option_t *option = "br");
   TPave(const TPave &pave) = default;
   virtual ~TPave();
   TObject *Clone(const char *newname = "") const override;
   const char *GetName() const override { return fName; }
   virtual void SetName(const char *name = "") { fName = name; }
   Option_t *GetOption() const { return fOption; }
   virtual void SetOption(Option_t *option = "br") { fOption = option; }
   Int_t GetBorderSize() const { return fBorderSize; }
   virtual void SetBorderSize(Int_t bordersize = 4) { fBorderSize = bordersize; }
   Double_t GetX1NDC() const { return fX1NDC; }
   Double_t GetX2NDC() const { return fX2NDC; }
   Double_t GetY1NDC() const { return fY1NDC; }
   Double_t GetY2NDC() const { return fY2NDC; }
   virtual void SetX1NDC(Double_t x1) { fX1NDC = x1; }
   virtual void SetX2NDC(Double_t x2) { fX2NDC = x2; }
   virtual void SetY1NDC(Double_t y1) { fY1NDC = y1; }
   virtual void SetY2NDC(Double_t y2) { fY2NDC = y2; }
   Int_t DistancetoPrimitive(Int_t px, Int_t py) override;
   void Paint(Option_t *option = "") override;
   // rootlite: the pave's box in canvas pixels on the current pad.
   void GetPixelBox(Double_t &left, Double_t &top, Double_t &right, Double_t &bottom) const;
};

#endif
