// TVirtualHistPainter: what a histogram hands its painting and picking to.
// The pad library installs the painter class when it is loaded (ROOT loads
// THistPainter as a plugin); without it histograms paint nothing.
#ifndef ROOTLITE_TVirtualHistPainter
#define ROOTLITE_TVirtualHistPainter

#include "TObject.h"

class TH1;
class TF1;

class TVirtualHistPainter : public TObject {
   RL_CLASS(TVirtualHistPainter, TObject)
public:
   typedef TVirtualHistPainter *(*Factory)(TH1 *obj);

   TVirtualHistPainter() {}
   virtual ~TVirtualHistPainter() {}
   virtual Int_t DistancetoPrimitive(Int_t px, Int_t py) = 0;
   virtual void ExecuteEvent(Int_t event, Int_t px, Int_t py) = 0;
   virtual void Paint(Option_t *option = "") = 0;
   virtual void PaintStat(Int_t dostat, TF1 *fit) = 0;
   virtual void SetHistogram(TH1 *h) = 0;

   // rootlite: ROOT paints a function through a histogram of its values;
   // here the painter draws and picks the function itself.
   virtual void PaintFunction(TF1 *f, Option_t *option) = 0;
   virtual Int_t DistancetoFunction(TF1 *f, Int_t px, Int_t py) = 0;

   // A new painter for obj (null when no painter class is installed).
   static TVirtualHistPainter *HistPainter(TH1 *obj);
   // rootlite: the one painter shared by every function.
   static TVirtualHistPainter *FunctionPainter();
   // rootlite: installs the painter class (the pad library does).
   static void SetPainterFactory(Factory factory);

private:
   static Factory fgFactory;
};

#endif
