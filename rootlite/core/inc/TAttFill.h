// TAttFill: fill colour and style.
#ifndef ROOTLITE_TAttFill
#define ROOTLITE_TAttFill

#include "RtypesCore.h"

// Keeps a fill colour and style for classes that derive from it; both fields are set on
// construction, by initialisers or by arguments, and the virtual setters store values unchecked.
class TAttFill {
protected:
   Color_t fFillColor = 1;
   Style_t fFillStyle = 1001;

public:
   TAttFill() {}
   TAttFill(Color_t fcolor, Style_t fstyle) : fFillColor(fcolor), fFillStyle(fstyle) {}
   virtual ~TAttFill() {}
   virtual Color_t GetFillColor() const { return fFillColor; }
   virtual Style_t GetFillStyle() const { return fFillStyle; }
   virtual void SetFillColor(Color_t fcolor) { fFillColor = fcolor; }
   virtual void SetFillStyle(Style_t fstyle) { fFillStyle = fstyle; }
};

#endif
