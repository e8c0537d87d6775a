// libFuzzer target of the map operations: a small fuzzed set of the eight
// result maps (grid up to 9 x 9, pixel or other axes, any values), then a
// fuzzed sequence of Normalize, Crop, RemoveDispersion, SliceX, SliceY,
// Draw, PickOn and canvas events (motion, enter, leave, clicks) on the
// image canvas, on one inspector over a fixed 8 x 8 curve file.
//   input: grid and axes, a fill rule per map, then operations, each an
//   opcode byte and its arguments.
#include "FuzzKit.h"

#include "Buttons.h"
#include "TCanvas.h"
#include "TH2.h"
#include "TSeqCollection.h"
#include "TovalinMaps.h"


namespace {

const int kSteps = 16;
std::string gCurves, gLogs[3];

/// The upper edge of an axis of n bins: pixel units, millimetres or fuzzed.
double UpperEdge(FuzzKit::Input &in, int n)
{
   switch (in.Below(4)) {
   case 0:
   case 1: return n;
   case 2: return n * 3.5 / 1000;
   default: return in.Value();
   }
}

/// Fills a map by one of three rules: one value, a plane, or bin by bin.
void Fill(FuzzKit::Input &in, TH2D &map)
{
   const int nx = map.GetNbinsX(), ny = map.GetNbinsY();
   const unsigned rule = in.Below(3);
   const double a = in.Value(), b = rule == 1 ? in.Value() : 0, c = rule == 1 ? in.Value() : 0;
   for (int iy = 1; iy <= ny; ++iy)
      for (int ix = 1; ix <= nx; ++ix)
         map.SetBinContent(ix, iy, rule == 2 ? in.Value() : a + b * ix + c * iy);
   if (in.Below(4) == 0)
      map.SetContour(in.Below(2) ? TovalinMaps::kAngleMarker : TovalinMaps::kIntensityMarker);
}

TCanvas *Canvas(const char *name)
{
   return dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(name));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   FuzzKit::Quiet();
   gCurves = FuzzKit::ScratchPath("curves.root");
   FuzzKit::WriteCurveFile(gCurves, 64, kSteps, [](int e, int b) { return FuzzKit::PeakContent(e, b, kSteps); });
   // An ascending scan, a descending one, and no scan log at all.
   gLogs[0] = FuzzKit::ScratchPath("up.log");
   gLogs[1] = FuzzKit::ScratchPath("down.log");
   gLogs[2] = FuzzKit::ScratchPath("none.log");
   const std::string up = "#S 12 ascan th 10.25 10.75 16 1\n", down = "#S 12 ascan th 10.75 10.25 16 1\n";
   FuzzKit::WriteBytes(gLogs[0], up.data(), up.size());
   FuzzKit::WriteBytes(gLogs[1], down.data(), down.size());
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   using namespace TovalinMaps;
   FuzzKit::Input in(data, size);
   const int nx = 1 + in.Below(9), ny = 1 + in.Below(9);
   const double xup = UpperEdge(in, nx), yup = UpperEdge(in, ny);
   tovalin t("S", 12, gCurves.c_str(), gLogs[in.Below(3)].c_str());
   gROOT->cd();

   TH2D *maps[kNumMaps];
   for (int m = 0; m < kNumMaps; ++m) {
      maps[m] = new TH2D(kMaps[m].fName, kMaps[m].fMeaning, nx, 0, xup, ny, 0, yup);
      Fill(in, *maps[m]);
   }

   for (int op = 0; op < 12 && !in.Empty(); ++op) {
      const unsigned code = in.Below(8);
      TH2D *&map = maps[in.Below(kNumMaps)];
      switch (code) {
      case 0: {
         const unsigned pass = in.Byte(); // which maps are passed, the others looked up
         TH2D *m[kNumMaps];
         for (int k = 0; k < kNumMaps; ++k) m[k] = (pass >> k) & 1 ? maps[k] : 0;
         t.Normalize(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]);
         break;
      }
      case 1: {
         int b[4];
         for (int &v : b) v = in.Below(2) ? int(in.Below(12)) : in.Short();
         if (TH2D *cropped = t.Crop(map, &b[0], &b[1], &b[2], &b[3]))
            map = cropped;
         break;
      }
      case 2: t.RemoveDispersion(map, in.Value()); break;
      case 3: t.SliceX(map, in.Below(2) ? int(in.Below(12)) : in.Short()); break;
      case 4: t.SliceY(map, in.Below(2) ? int(in.Below(12)) : in.Short()); break;
      case 5: t.Draw(map); break;
      case 6: t.PickOn(map); break;
      default: {
         static const EEventType kEvents[] = {kMouseMotion, kMouseMotion, kMouseEnter, kMouseLeave,
                                              kButton1Down, kButton1Up,   kButton1Motion};
         TCanvas *c2 = Canvas("c2");
         const int events = 1 + in.Below(4);
         for (int e = 0; e < events && c2; ++e) {
            const EEventType type = kEvents[in.Below(7)];
            const int w = c2->GetWw(), h = c2->GetWh();
            const int px = int(in.Below(256) * (w + 40) / 256) - 20;
            const int py = int(in.Below(256) * (h + 40) / 256) - 20;
            c2->HandleInput(type, px, py);
            c2 = Canvas("c2");
         }
      }
      }
   }
   FuzzKit::DeleteLeftHistograms();
   return 0;
}
