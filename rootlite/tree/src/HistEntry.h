// rootlite: the quick reading of the entries a curve tree is made of: one
// TH1D per entry, streamed as ROOT 6 streams the members of an unsplit
// element branch (its TH1 record, version 8 with ROOT 6.22's parts, then
// its TArrayD). An entry of exactly that form is checked whole, then put
// into the user's histogram in place, arrays reused; any other form goes
// through the class's streamer as before.
#ifndef ROOTLITE_HistEntry
#define ROOTLITE_HistEntry

#include "RtypesCore.h"

class TH1D;

namespace rootlite {
namespace tree {

struct Span {
   const char *fData = 0;
   Int_t fLength = 0;
};

struct AxisEntry {
   Span fName, fTitle, fTimeFormat;
   Int_t fNdivisions = 0;
   Short_t fAxisColor = 0, fLabelColor = 0, fLabelFont = 0, fTitleColor = 0, fTitleFont = 0;
   Float_t fLabelOffset = 0, fLabelSize = 0, fTickLength = 0, fTitleOffset = 0, fTitleSize = 0;
   Int_t fNbins = 0, fFirst = 0, fLast = 0;
   Double_t fXmin = 0, fXmax = 0;
   Int_t fNedges = 0;
   const char *fEdges = 0; // big-endian doubles
};

struct HistEntry {
   Span fName, fTitle, fOption;
   Short_t fLineColor = 0, fLineStyle = 0, fLineWidth = 0, fFillColor = 0, fFillStyle = 0, fMarkerColor = 0,
           fMarkerStyle = 0;
   Float_t fMarkerSize = 0;
   Int_t fNcells = 0;
   AxisEntry fAxis[3];
   Double_t fStats[8]; // entries, sumw, sumw2, sumwx, sumwx2, maximum, minimum, norm factor
   Int_t fNcontour = 0, fNsumw2 = 0, fNcells2 = 0;
   const char *fContour = 0, *fSumw2 = 0, *fCells = 0; // big-endian doubles
};

/// Parses one entry of [p, end) into e; false when it is not of the form
/// read quickly (the caller then streams it the general way).
bool ParseHistEntry(const char *p, const char *end, HistEntry &e);
/// Puts a parsed entry into h.
void ApplyHistEntry(const HistEntry &e, TH1D &h);

} // namespace tree
} // namespace rootlite

#endif
