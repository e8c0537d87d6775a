// TAttAxis: the drawing attributes of an axis (divisions, labels, ticks, title).
#ifndef ROOTLITE_TAttAxis
#define ROOTLITE_TAttAxis

#include "RtypesCore.h"

// Holds the look of an axis as plain values for drawing code to read back. A new object starts
// from the initialisers below, and a setter overwrites its one field with no range check. Getters
// and setters are virtual, so a derived class can step in when a value is read or changed.
class TAttAxis {
protected:
   Int_t fNdivisions = 510;
   Color_t fAxisColor = 1;
   Color_t fLabelColor = 1;
   Style_t fLabelFont = 42;
   Float_t fLabelOffset = 0.005f;
   Float_t fLabelSize = 0.035f;
   Float_t fTickLength = 0.03f;
   Float_t fTitleOffset = 1;
   Float_t fTitleSize = 0.035f;
   Color_t fTitleColor = 1;
   Style_t fTitleFont = 42;

public:
   TAttAxis() {}
   virtual ~TAttAxis() {}
   virtual Int_t GetNdivisions() const { return fNdivisions; }
   virtual Color_t GetAxisColor() const { return fAxisColor; }
   virtual Color_t GetLabelColor() const { return fLabelColor; }
   virtual Style_t GetLabelFont() const { return fLabelFont; }
   virtual Float_t GetLabelOffset() const { return fLabelOffset; }
   virtual Float_t GetLabelSize() const { return fLabelSize; }
   virtual Float_t GetTickLength() const { return fTickLength; }
   virtual Float_t GetTitleOffset() const { return fTitleOffset; }
   virtual Float_t GetTitleSize() const { return fTitleSize; }
   virtual Color_t GetTitleColor() const { return fTitleColor; }
   virtual Style_t GetTitleFont() const { return fTitleFont; }
   // Only n is stored; optim is accepted but has no effect, so passing kFALSE changes nothing.
   virtual void SetNdivisions(Int_t n = 510, Bool_t optim = kTRUE) { (void)optim; fNdivisions = n; }
   // alpha is dropped, so a transparency passed here cannot be read back; SetLabelColor() does the
   // same.
   virtual void SetAxisColor(Color_t color = 1, Float_t alpha = 1.) { (void)alpha; fAxisColor = color; }
   virtual void SetLabelColor(Color_t color = 1, Float_t alpha = 1.) { (void)alpha; fLabelColor = color; }
   // Calling this with no argument does not restore the initial value: the field starts at 42 and
   // the default here is 62. SetLabelSize() differs likewise, 0.04 against an initial 0.035.
   virtual void SetLabelFont(Style_t font = 62) { fLabelFont = font; }
   virtual void SetLabelOffset(Float_t offset = 0.005) { fLabelOffset = offset; }
   virtual void SetLabelSize(Float_t size = 0.04) { fLabelSize = size; }
   virtual void SetTickLength(Float_t length = 0.03) { fTickLength = length; }
   virtual void SetTitleOffset(Float_t offset = 1) { fTitleOffset = offset; }
   virtual void SetTitleSize(Float_t size = 0.04) { fTitleSize = size; }
   virtual void SetTitleColor(Color_t color = 1) { fTitleColor = color; }
   virtual void SetTitleFont(Style_t font = 62) { fTitleFont = font; }
};

#endif
