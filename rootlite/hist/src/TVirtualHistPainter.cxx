#include "TVirtualHistPainter.h"

TVirtualHistPainter::Factory TVirtualHistPainter::fgFactory = 0;

/// A painter bound to obj, made by the installed painter class.
TVirtualHistPainter *TVirtualHistPainter::HistPainter(TH1 *obj)
{
   if (!fgFactory) return 0;
   TVirtualHistPainter *painter = fgFactory(obj);
   if (painter) painter->SetHistogram(obj);
   return painter;
}

/// The painter of functions, made once the painter class is installed.
TVirtualHistPainter *TVirtualHistPainter::FunctionPainter()
{
   static TVirtualHistPainter *painter = 0;
   if (!painter) painter = HistPainter(0);
   return painter;
}

/// Installs the painter class.
void TVirtualHistPainter::SetPainterFactory(Factory factory)
{
   fgFactory = factory;
}
