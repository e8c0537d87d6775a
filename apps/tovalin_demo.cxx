// tovalin_demo: a walk through the inspector on one scan, as a user would do
// it at the prompt: pick pixels on the centroid map, slice, crop and remove the
// dispersion, saving every canvas as a picture. With --interactive and a
// display, picking goes on in real windows until they are closed.
#include "tovalin.h"

#include "Buttons.h"
#include "TApplication.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TString.h"
#include "TSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
   TString curves, maps, log, prefix = "S1", out = "out/demo";
   Int_t scan = 12;
   Bool_t interactive = kFALSE;
};

/// Reads the command line; returns kFALSE (after a usage line) when it is off.
Bool_t ParseOptions(int argc, char **argv, Options &opt)
{
   for (int i = 1; i < argc; ++i) {
      TString arg = argv[i];
      const char *value = i + 1 < argc ? argv[i + 1] : 0;
      if (arg == "--interactive") {
         opt.interactive = kTRUE;
         continue;
      }
      if (!value) {
         std::fprintf(stderr, "tovalin_demo: %s needs a value\n", arg.Data());
         return kFALSE;
      }
      if (arg == "--curves") opt.curves = value;
      else if (arg == "--maps") opt.maps = value;
      else if (arg == "--log") opt.log = value;
      else if (arg == "--prefix") opt.prefix = value;
      else if (arg == "--scan") opt.scan = TString(value).Atoi();
      else if (arg == "--out") opt.out = value;
      else {
         std::fprintf(stderr, "tovalin_demo: unknown option %s\n", arg.Data());
         return kFALSE;
      }
      ++i;
   }
   if (opt.curves.IsNull() || opt.maps.IsNull() || opt.log.IsNull()) {
      std::fprintf(stderr, "usage: tovalin_demo --curves FILE --maps FILE --log FILE [--prefix S] [--scan N] "
                           "[--out DIR] [--interactive]\n");
      return kFALSE;
   }
   return kTRUE;
}

/// Saves a canvas found by name as out/<stem>.png.
void Save(const Options &opt, const char *canvas, const char *stem)
{
   TCanvas *c = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(canvas));
   if (!c) return;
   c->SaveAs(Form("%s/%s.png", opt.out.Data(), stem));
}

/// Moves the cursor over the centre of map bin (ix, iy) on the image canvas.
void HoverBin(TH2D *map, Int_t ix, Int_t iy)
{
   TCanvas *c2 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c2"));
   if (!c2 || !map) return;
   c2->cd();
   Int_t px = c2->XtoAbsPixel(map->GetXaxis()->GetBinCenter(ix));
   Int_t py = c2->YtoAbsPixel(map->GetYaxis()->GetBinCenter(iy));
   c2->HandleInput(kMouseMotion, px, py);
}

} // namespace

int main(int argc, char **argv)
{
   Options opt;
   if (!ParseOptions(argc, argv, opt)) return 2;
   TApplication app("tovalin_demo", 0, 0);
   if (!opt.interactive) gROOT->SetBatch(kTRUE);
   if (gSystem->mkdir(opt.out, kTRUE) != 0 && gSystem->AccessPathName(opt.out)) {
      std::fprintf(stderr, "tovalin_demo: cannot create %s\n", opt.out.Data());
      return 1;
   }

   tovalin t(opt.prefix, opt.scan, opt.curves, opt.log);

   // The fit-result maps of the earlier processing, read into memory.
   TFile *maps = TFile::Open(opt.maps, "READ");
   if (!maps) return 1;
   const char *names[] = {"hbase", "hamp", "hmu", "hsigma", "hmean", "hrms", "hmax", "hpeak"};
   for (const char *name : names)
      if (!maps->Get(name)) {
         std::fprintf(stderr, "tovalin_demo: %s has no map %s\n", opt.maps.Data(), name);
         return 1;
      }
   TH2D *hmu = dynamic_cast<TH2D *>(maps->Get("hmu"));

   // Picking on the centroid map normalizes the maps and shows the whole crystal.
   t.PickOn(hmu);
   Save(opt, "c2", "c2_hmu");
   Save(opt, "c1", "c1_rcurve");
   const Int_t nx = hmu->GetNbinsX(), ny = hmu->GetNbinsY();
   const Int_t picks[][2] = {{nx / 2, ny / 2}, {nx / 4, ny / 3}, {3 * nx / 4, 2 * ny / 3}};
   for (const auto &p : picks) {
      HoverBin(hmu, p[0], p[1]);
      Save(opt, "c1", Form("c1_pixel_%d_%d", p[0], p[1]));
   }
   TCanvas *c2 = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c2"));
   if (c2) c2->HandleInput(kButton1Down, c2->XtoAbsPixel(hmu->GetXaxis()->GetBinCenter(nx / 2)),
                           c2->YtoAbsPixel(hmu->GetYaxis()->GetBinCenter(ny / 2)));

   t.SliceX(hmu, nx / 2);
   Save(opt, "c1", "c1_column_slice");
   t.SliceY(hmu, ny / 2);
   Save(opt, "c1", "c1_row_slice");

   // Cropping replaces the map it is given: crop a copy, so that the eight
   // maps keep their common grid for the picking below.
   TH2D *hsigma = static_cast<TH2D *>(maps->Get("hsigma")->Clone("hsigma_cropped"));
   int ixmin = 0, ixmax = 0, iymin = 0, iymax = 0;
   hsigma = t.Crop(hsigma, &ixmin, &ixmax, &iymin, &iymax);
   t.Draw(hsigma);
   Save(opt, "c2", "c2_hsigma_cropped");
   std::printf("crop box of hsigma: x %d..%d, y %d..%d\n", ixmin, ixmax, iymin, iymax);

   t.RemoveDispersion(hmu, 0);
   t.Draw(hmu);
   Save(opt, "c2", "c2_hmu_dispersion_removed");
   std::printf("pictures written to %s\n", opt.out.Data());

   if (opt.interactive && !gROOT->IsBatch()) {
      t.Normalize(); // the maps are normalized already: this only rebuilds "rcurve"
      t.PickOn(hmu);
      std::printf("move the cursor over the map; press the left button to stop picking, close the windows to quit\n");
      app.Run(kTRUE);
   }
   return 0;
}
