// TBox: a rectangle in the world coordinates of a pad, outlined and filled
// with its line and fill attributes.
#ifndef ROOTLITE_TBox
#define ROOTLITE_TBox

#include "TObject.h"
#include "TAttLine.h"
#include "TAttFill.h"

// Stores a rectangle as two opposite corners, all zero by default, and adds line and fill
// attributes for drawing it. Subclasses can override cloning, picking, painting and the coordinate
// setters.
class TBox : public TObject, public TAttLine, public TAttFill {
   RL_CLASS(TBox, TObject)
protected:
   Double_t fX1 = 0, fY1 = 0, fX2 = 0, fY2 = 0;

public:
   TBox() {}
   // The corners are kept as given, without sorting: TBox(3, 0, 1, 2) has fX1 = 3 and fX2 = 1.
   TBox(Double_t x1, Double_t y1, Double_t x2, Double_t y2) : fX1(x1), fY1(y1), fX2(x2), fY2(y2) {}
   TBox(const TBox &box) = default;
   virtual ~TBox();
   TObject *Clone(const char *newname = "") const override;
   Int_t DistancetoPrimitive(Int_t px, Int_t py) override;
   void Paint(Option_t *option = "") override;
   Double_t GetX1() const { return fX1; }
   Double_t GetX2() const { return fX2; }
   Double_t GetY1() const { return fY1; }
   Double_t GetY2() const { return fY2; }
   virtual void SetX1(Double_t x1) { fX1 = x1; }
   virtual void SetX2(Double_t x2) { fX2 = x2; }
   virtual void SetY1(Double_t y1) { fY1 = y1; }
   virtual void SetY2(Double_t y2) { fY2 = y2; }
};

#endif
