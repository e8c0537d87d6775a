// TVirtualPad: the abstract pad interface that objects draw into; gPad is
// the current pad. TPad and TCanvas (gpad library) implement it.
#ifndef ROOTLITE_TVirtualPad
#define ROOTLITE_TVirtualPad

#include "TObject.h"
#include "TAttLine.h"
#include "TAttFill.h"
#include "TAttPad.h"

// Defines what drawing code may ask of a pad without knowing its concrete class: selection,
// refresh, attached commands, coordinate conversion, axis ranges, log flags and output. Apart from
// the constructor, destructor and Pad(), the members are pure virtual, so a concrete pad must
// implement the full set. Code reaches the current pad through the gPad macro, which expands to a
// call of the static Pad().
class TCanvas;
class TFrame;
class TList;

class TVirtualPad : public TObject, public TAttLine, public TAttFill, public TAttPad {
   RL_CLASS(TVirtualPad, TObject)
public:
   TVirtualPad() {}
   virtual ~TVirtualPad();

   // Returns a reference to the pointer itself, so the same call serves for reading and for
   // changing the current pad.
   static TVirtualPad *&Pad();

   virtual TVirtualPad *cd(Int_t subpadnumber = 0) = 0;
   virtual void Update() = 0;
   virtual void Modified(Bool_t flag = 1) = 0;
   virtual Bool_t IsModified() const = 0;
   virtual void AddExec(const char *name, const char *command) = 0;
   virtual void DeleteExec(const char *name) = 0;
   virtual TList *GetListOfExecs() const = 0;
   virtual TList *GetListOfPrimitives() const = 0;
   virtual TObject *GetPrimitive(const char *name) const = 0;
   virtual TObject *GetSelected() const = 0;
   virtual Int_t GetEvent() const = 0;
   virtual Int_t GetEventX() const = 0;
   virtual Int_t GetEventY() const = 0;
   virtual Double_t AbsPixeltoX(Int_t px) = 0;
   virtual Double_t AbsPixeltoY(Int_t py) = 0;
   virtual Double_t PadtoX(Double_t x) const = 0;
   virtual Double_t PadtoY(Double_t y) const = 0;
   virtual Int_t XtoAbsPixel(Double_t x) const = 0;
   virtual Int_t YtoAbsPixel(Double_t y) const = 0;
   virtual void Range(Double_t x1, Double_t y1, Double_t x2, Double_t y2) = 0;
   // The four results come back through the reference arguments.
   virtual void GetRange(Double_t &x1, Double_t &y1, Double_t &x2, Double_t &y2) = 0;
   virtual Double_t GetUxmin() const = 0;
   virtual Double_t GetUxmax() const = 0;
   virtual Double_t GetUymin() const = 0;
   virtual Double_t GetUymax() const = 0;
   virtual void Print(const char *filename = "") const = 0;
   // The option has no default here, so a call with a file name alone can match only the const
   // overload above.
   virtual void Print(const char *filename, Option_t *option) = 0;
   virtual void Divide(Int_t nx = 1, Int_t ny = 1, Float_t xmargin = 0.01, Float_t ymargin = 0.01, Int_t color = 0) = 0;
   virtual void SetLogx(Int_t value = 1) = 0;
   virtual void SetLogy(Int_t value = 1) = 0;
   virtual void SetLogz(Int_t value = 1) = 0;
   virtual Int_t GetLogx() const = 0;
   virtual Int_t GetLogy() const = 0;
   virtual Int_t GetLogz() const = 0;
   virtual UInt_t GetWw() const = 0;
   virtual UInt_t GetWh() const = 0;
   virtual TCanvas *GetCanvas() const = 0;
   virtual TVirtualPad *GetVirtCanvas() const = 0;
   virtual TVirtualPad *GetMother() const = 0;
   virtual TFrame *GetFrame() = 0;
   virtual Bool_t IsEditable() const = 0;
};

// Because Pad() yields a reference, gPad = pad is a valid assignment.
#define gPad (TVirtualPad::Pad())

#endif
