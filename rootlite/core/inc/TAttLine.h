// TAttLine: line colour, style and width.
#ifndef ROOTLITE_TAttLine
#define ROOTLITE_TAttLine

#include "RtypesCore.h"

// Keeps line colour, style and width as three short values, each 1 unless the constructor or a
// setter gives another.
class TAttLine {
protected:
   Color_t fLineColor = 1;
   Style_t fLineStyle = 1;
   Width_t fLineWidth = 1;

public:
   TAttLine() {}
   // The three parameter types are all short, so swapped arguments still compile; keep to colour,
   // style, width.
   TAttLine(Color_t lcolor, Style_t lstyle, Width_t lwidth) : fLineColor(lcolor), fLineStyle(lstyle), fLineWidth(lwidth) {}
   virtual ~TAttLine() {}
   virtual Color_t GetLineColor() const { return fLineColor; }
   virtual Style_t GetLineStyle() const { return fLineStyle; }
   virtual Width_t GetLineWidth() const { return fLineWidth; }
   virtual void SetLineColor(Color_t lcolor) { fLineColor = lcolor; }
   virtual void SetLineStyle(Style_t lstyle) { fLineStyle = lstyle; }
   virtual void SetLineWidth(Width_t lwidth) { fLineWidth = lwidth; }
};

#endif
