// Render: the pictures of the inspector's canvases, as the batch run of
// "tovalin inspect" writes them, and the pieces the window run shares.
#ifndef TOVALIN_APP_RENDER_H
#define TOVALIN_APP_RENDER_H

#include "Options.h"

#include <ostream>
#include <string>

class TCanvas;
class TH1;
class TH2D;

namespace TovalinApp {

class Session;

// Shows bin after bin of a map drawn on the image canvas c2 by moving the
// cursor, as a user would, to a screen pixel of the bin (where the picker's
// conversion places it in that bin). While it lives, c2 is large enough that
// every bin covers screen pixels, so that any bin can be named whatever size
// the map is drawn at; then c2 gets its size back.
class BinPicker {
public:
   BinPicker(TCanvas *c2, TH2D *map);
   ~BinPicker();
   // Shows the curve of bin (ix, iy) on "c1"; false when no pixel lies in it.
   bool Show(int ix, int iy);

private:
   TCanvas *fCanvas;
   TH2D *fMap;
   unsigned fWw = 0, fWh = 0; // the size to give back; 0: unchanged

   BinPicker(const BinPicker &) = delete;
   BinPicker &operator=(const BinPicker &) = delete;
};

// The canvas of that name in the framework's list, or null.
TCanvas *FindCanvas(const char *name);

// The curve a single-curve canvas shows, or null.
TH1 *ShownCurve(TCanvas *canvas);

// Writes canvas to DIR/stem.png (and DIR/stem.<format> when one is asked
// for) and names each file written on out; false when nothing could be written.
bool SaveCanvas(TCanvas *canvas, const Options &opt, const std::string &stem, std::ostream &out);

// The text file of a curve: a header with its title and fit parameters,
// then angle (µrad) and intensity per bin.
std::string CurveText(const TH1 &curve);

// Writes a curve as drawn (title, axes, bins) into a ROOT file at path,
// through a temporary; the fitted function is left to the text file.
bool SaveCurveFile(const TH1 &curve, const std::string &path);

// Writes the curve shown on "c1" as DIR/stem.png, DIR/stem.txt (a header
// with its title and fit parameters, then angle (µrad) and intensity per bin)
// and DIR/stem.root (the curve's histogram).
bool SaveShownCurve(const Options &opt, const std::string &stem, std::ostream &out);

// Starts picking as the prompt session does (PickOn), on the chosen map or
// on map (the full grid's bin (ix0, iy0) on), then shows its picture.
void StartPicking(Session &session, const Options &opt, TH2D *map = nullptr, int ix0 = 1, int iy0 = 1);

// The chosen map cropped as --crop asks (a copy: cropping replaces the map it
// is given), keeping its unit; the window's bins are given back. Null when
// the crop is refused.
TH2D *CropCopy(Session &session, const Options &opt, int &x0, int &x1, int &y0, int &y1);

// Shows on "c2", in the place of map, its picture: a copy drawn with the
// program's colour rule (map is the full grid's bin (ix0, iy0) on).
void ShowPicture(Session &session, TH2D *map, int ix0 = 1, int iy0 = 1);

enum SliceKind { kColumnSlice, kRowSlice };

// Gives the slice shown on "c1" (column or row index of map id, from 0) its
// axis titles with units and a value range over the crystal's pixels only.
void DressSlice(Session &session, TovalinMaps::EMap id, SliceKind kind, int index);

// The batch run: map, whole-crystal curve, picked curves, slices, crop and
// dispersion removal as pictures. Returns the exit status.
int RenderBatch(Session &session, const Options &opt, std::ostream &out, std::ostream &err);

} // namespace TovalinApp

#endif
