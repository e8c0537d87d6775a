// TAttMarker: marker colour, style and size.
#ifndef ROOTLITE_TAttMarker
#define ROOTLITE_TAttMarker

#include "RtypesCore.h"

// Keeps marker colour, style and size, each starting at 1, behind virtual accessors that store
// values unchecked.
class TAttMarker {
protected:
   Color_t fMarkerColor = 1;
   Style_t fMarkerStyle = 1;
   // Size_t is a float here, so a size such as 0.5 is kept, while colour and style are whole
   // numbers.
   Size_t fMarkerSize = 1;

public:
   TAttMarker() {}
   TAttMarker(Color_t color, Style_t style, Size_t msize) : fMarkerColor(color), fMarkerStyle(style), fMarkerSize(msize) {}
   virtual ~TAttMarker() {}
   virtual Color_t GetMarkerColor() const { return fMarkerColor; }
   virtual Style_t GetMarkerStyle() const { return fMarkerStyle; }
   virtual Size_t GetMarkerSize() const { return fMarkerSize; }
   // The default equals the initial value, so a call without argument resets the field.
   virtual void SetMarkerColor(Color_t mcolor = 1) { fMarkerColor = mcolor; }
   virtual void SetMarkerStyle(Style_t mstyle = 1) { fMarkerStyle = mstyle; }
   virtual void SetMarkerSize(Size_t msize = 1) { fMarkerSize = msize; }
};

#endif
