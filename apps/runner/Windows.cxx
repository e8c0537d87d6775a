// The window run of "tovalin inspect".
#include "Windows.h"

#include "HookCommand.h"
#include "Render.h"
#include "Session.h"
#include "Statistics.h"
#include "tovalin.h"

#include "Buttons.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"
#include "TSystem.h"

#include <string>

namespace TovalinApp {

namespace {

const char *kPickerHook = "rcPointPicker"; // the library's hook name: its handler removes it on a click
const char *kKeyHook = "tovalinKeys";
const int kWindowGap = 10; // pixels between the two windows when "c1" is moved

// What the hooks work on and what the run has seen; hooks are plain functions.
struct WindowState {
   Session *fSession = nullptr;
   const Options *fOpt = nullptr;
   std::ostream *fOut = nullptr;
   bool fQuit = false;
   int fIx = 0, fIy = 0;    // bin of the last pixel picked
   std::string fShownKey;   // what "c1" showed at the last look
   std::string fShownText;  // and its description
   int fShown = 0;          // curves shown on "c1" while picking
   int fRestarts = 0;
   int fSaved = 0;
   TH2D *fMap = nullptr;    // the map picked on: the chosen one, or its crop
   int fIx0 = 1, fIy0 = 1;  // the full grid's bin of its first bin
};

WindowState gState;

void PickerHook();
void KeyHook();

/// Whether picking goes on: the picker's hook is on the map canvas.
bool IsPicking(TCanvas *c2)
{
   return c2 && c2->GetListOfExecs() && c2->GetListOfExecs()->FindObject(kPickerHook);
}

/// Puts the program's own handler in the place of the library's: it passes
/// every event but key presses (the key hook's) to the library's picker.
void AttachPicker(TCanvas *c2)
{
   c2->DeleteExec(kPickerHook);
   c2->AddExec(kPickerHook, HookCommand("TovalinApp::PickerHook", &PickerHook));
}

void AttachKeys(TCanvas *c2)
{
   c2->DeleteExec(kKeyHook);
   c2->AddExec(kKeyHook, HookCommand("TovalinApp::KeyHook", &KeyHook));
}

/// Moves "c1" to the right of "c2" when their windows would overlap.
void PlaceBeside(TCanvas *c2, TCanvas *c1)
{
   if (!c2 || !c1) return;
   const int x2 = c2->GetWindowTopX(), y2 = c2->GetWindowTopY();
   const int right2 = x2 + (int)c2->GetWindowWidth(), bottom2 = y2 + (int)c2->GetWindowHeight();
   const int x1 = c1->GetWindowTopX(), y1 = c1->GetWindowTopY();
   const bool overlap = x1 < right2 && x2 < x1 + (int)c1->GetWindowWidth() && y1 < bottom2 &&
                        y2 < y1 + (int)c1->GetWindowHeight();
   if (overlap) c1->SetWindowPosition(right2 + kWindowGap, y1);
}

/// Notes what "c1" shows now, and prints it when asked to trace.
void LookAtShownCurve()
{
   TH1 *curve = ShownCurve(FindCanvas("c1"));
   if (!curve) return;
   const bool whole = std::string(curve->GetName()) == "rcurve";
   std::string key = std::string(curve->GetName()) + "|" + curve->GetTitle();
   if (!whole) key += "|" + std::to_string(gState.fIx) + "," + std::to_string(gState.fIy);
   if (key == gState.fShownKey) return;
   gState.fShownKey = key;
   gState.fShownText = DescribeCurve(*curve);
   ++gState.fShown;
   if (!gState.fOpt->fTrace) return;
   *gState.fOut << "c1 shows " << gState.fShownText;
   if (!whole) *gState.fOut << " [bin " << gState.fIx << ", " << gState.fIy << "]";
   *gState.fOut << std::endl;
}

/// The map under the cursor at (x, y), as the picker finds it: the selected
/// map, or, where the frame or the canvas is selected (along the frame's
/// border), the last map drawn when (x, y) lies on it.
TH2 *MapUnderCursor(TCanvas *c2, double x, double y)
{
   TObject *selected = c2->GetSelected();
   if (!selected) return nullptr;
   if (TH2 *map = dynamic_cast<TH2 *>(selected)) return map;
   if (!selected->InheritsFrom("TFrame") && selected != c2) return nullptr;
   TH2 *map = nullptr;
   TIter next(c2->GetListOfPrimitives());
   while (TObject *obj = next())
      if (TH2 *h = dynamic_cast<TH2 *>(obj)) map = h;
   if (!map) return nullptr;
   const TAxis *xa = map->GetXaxis(), *ya = map->GetYaxis();
   return x >= xa->GetXmin() && x < xa->GetXmax() && y >= ya->GetXmin() && y < ya->GetXmax() ? map : nullptr;
}

/// The bin of the map under the cursor, as the picker finds it.
void NoteBinUnderCursor(TCanvas *c2)
{
   // Entering and leaving carry the position of the motion that follows: the picker waits for it.
   const int event = c2->GetEvent();
   if (event == kButton1Down || event == kMouseEnter || event == kMouseLeave) return;
   const double x = c2->AbsPixeltoX(c2->GetEventX()), y = c2->AbsPixeltoY(c2->GetEventY());
   TH2 *map = MapUnderCursor(c2, x, y);
   if (!map) return;
   gState.fIx = map->GetXaxis()->FindBin(x);
   gState.fIy = map->GetYaxis()->FindBin(y);
}

/// Runs on each event of the map canvas while picking.
void PickerHook()
{
   TCanvas *c2 = FindCanvas("c2");
   if (!c2 || c2->GetEvent() == kKeyPress) return;
   if (!FindCanvas("c1")) {
      c2->DeleteExec(kPickerHook);
      *gState.fOut << "tovalin: the curve window was closed, picking stopped - press p over the map to start again"
                   << std::endl;
      return;
   }
   NoteBinUnderCursor(c2);
   tovalin::PointPicker();
   if (!IsPicking(c2)) {
      *gState.fOut << "tovalin: picking ended - press p over the map to pick again, s to save the curve shown"
                   << std::endl;
      return;
   }
   LookAtShownCurve();
}

/// Starts picking again: the hook back on the map, or, when "c1" is gone, a
/// new start as at the beginning (the whole-crystal curve rebuilt first).
void RestartPicking(TCanvas *c2)
{
   if (IsPicking(c2)) return;
   ++gState.fRestarts;
   if (FindCanvas("c1")) {
      AttachPicker(c2);
   } else {
      gState.fSession->Inspector().Normalize();
      StartPicking(*gState.fSession, *gState.fOpt, gState.fMap, gState.fIx0, gState.fIy0);
      c2 = FindCanvas("c2");
      PlaceBeside(c2, FindCanvas("c1"));
      AttachPicker(c2);
      LookAtShownCurve();
   }
   *gState.fOut << "tovalin: picking restarted - move the cursor over the image" << std::endl;
}

/// Saves the curve "c1" shows: DIR/curve_IX_IY or DIR/rcurve, .png and .txt.
void SaveCurve()
{
   TH1 *curve = ShownCurve(FindCanvas("c1"));
   if (!curve) {
      *gState.fOut << "tovalin: no curve is shown to save" << std::endl;
      return;
   }
   const std::string stem = std::string(curve->GetName()) == "rcurve"
                               ? "rcurve"
                               : "curve_" + std::to_string(gState.fIx) + "_" + std::to_string(gState.fIy);
   gSystem->mkdir(gState.fOpt->fOut.c_str(), kTRUE);
   if (SaveShownCurve(*gState.fOpt, stem, *gState.fOut))
      ++gState.fSaved;
   else
      *gState.fOut << "tovalin: cannot write the curve into " << gState.fOpt->fOut << std::endl;
   gState.fOut->flush();
}

/// Runs on each event of the map canvas: the keys.
void KeyHook()
{
   TCanvas *c2 = FindCanvas("c2");
   if (!c2 || c2->GetEvent() != kKeyPress) return;
   switch (c2->GetEventX()) {
   case 'p': RestartPicking(c2); break;
   case 's': SaveCurve(); break;
   case 'q': gState.fQuit = true; break;
   default: break;
   }
}

} // namespace

int RunWindows(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   gState = WindowState();
   gState.fSession = &session;
   gState.fOpt = &opt;
   gState.fOut = &out;
   if (opt.fCrop) {
      int x1 = 0, y1 = 0;
      gState.fMap = CropCopy(session, opt, gState.fIx0, x1, gState.fIy0, y1);
      if (!gState.fMap) return 1;
   }
   StartPicking(session, opt, gState.fMap, gState.fIx0, gState.fIy0);
   TCanvas *c2 = FindCanvas("c2");
   if (gROOT->IsBatch() || !c2 || c2->IsBatch()) return -1;
   PlaceBeside(c2, FindCanvas("c1"));
   AttachPicker(c2);
   AttachKeys(c2);
   LookAtShownCurve();
   out << "tovalin: keys over the map: p pick again, s save the curve shown, q quit; or close the windows"
       << std::endl;
   bool picking = true, lost = false; // picking: as it was when the map window was last there
   while (!gState.fQuit && !lost && (FindCanvas("c2") || FindCanvas("c1"))) {
      gSystem->ProcessEvents();
      if (TCanvas *map = FindCanvas("c2")) picking = IsPicking(map);
      // Without the X server the canvases have become batch canvases: no window is left to wait for.
      TCanvas *map = FindCanvas("c2"), *curve = FindCanvas("c1");
      lost = (map && map->IsBatch()) || (curve && curve->IsBatch());
      gSystem->Sleep(10);
   }
   delete FindCanvas("c1");
   delete FindCanvas("c2");
   if (lost) {
      out.flush();
      err << "tovalin: connection to the X server lost; the windows are gone\n";
      return 1;
   }
   out << "tovalin: done - curves shown " << gState.fShown << ", the last " << gState.fShownText << "; picking "
       << (picking ? "active" : "ended") << ", restarts " << gState.fRestarts << ", curves saved " << gState.fSaved
       << std::endl;
   return 0;
}

} // namespace TovalinApp
