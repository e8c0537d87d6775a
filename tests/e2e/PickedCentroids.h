// The one coordinate of maps and picked curves: a crystal pixel's raw
// centroid (batch fit, in the curve's bin widths) times the angle scale is
// the centroid the picker fits on that pixel's curve.
#ifndef TOVALIN_TEST_PICKEDCENTROIDS_H
#define TOVALIN_TEST_PICKEDCENTROIDS_H

#include "EventPixel.h"
#include "TAxis.h"
#include "TCanvas.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "Buttons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace TovalinE2e {

/// The curve shown on canvas name, or null.
inline TH1D *ShownCurve(const char *name)
{
   TCanvas *c = (TCanvas *)gROOT->GetListOfCanvases()->FindObject(name);
   if (!c) return nullptr;
   for (TObject *o : *c->GetListOfPrimitives())
      if (o->InheritsFrom("TH1") && !o->InheritsFrom("TH2")) return (TH1D *)o;
   return nullptr;
}

/// Hovers every crystal pixel of the normalized map hmu, drawn and picked on
/// "c2" (kept by the cut and with a finite raw centroid in rawMu), and
/// checks the picked curve's pixel and its fitted centroid against
/// rawMu × scale to 1e-6 of the scale. Returns the pixels checked.
inline size_t CheckPickedCentroids(TH2D *hmu, const TH2D &rawMu, const TH2D &hbase, double scale)
{
   TCanvas *c2 = (TCanvas *)gROOT->GetListOfCanvases()->FindObject("c2");
   if (!c2) {
      ADD_FAILURE() << "no image canvas c2";
      return 0;
   }
   size_t checked = 0, wrong = 0;
   for (Int_t iy = 1; iy <= hmu->GetNbinsY(); ++iy)
      for (Int_t ix = 1; ix <= hmu->GetNbinsX(); ++ix) {
         const double raw = rawMu.GetBinContent(ix, iy);
         if (hbase.GetBinContent(ix, iy) == 0 || !std::isfinite(raw)) continue;
         c2->cd();
         c2->HandleInput(kMouseMotion, EventPixel::Column(c2, hmu, ix), EventPixel::Row(c2, hmu, iy));
         TH1D *picked = ShownCurve("c1");
         TF1 *shape = picked ? picked->GetFunction("rcshape") : nullptr;
         const std::string pixel = "pixel (" + std::to_string(ix) + ", " + std::to_string(iy) + ")";
         const bool right = picked && std::string(picked->GetTitle()).find(pixel) == 0;
         const double mu = shape ? shape->GetParameter("mu") : NAN;
         ++checked;
         if (right && std::fabs(mu - raw * scale) <= 1e-6 * scale) continue;
         if (++wrong <= 5)
            ADD_FAILURE() << pixel << ": picked " << (picked ? picked->GetTitle() : "nothing") << ", centroid " << mu
                          << " urad, map " << raw << " steps x " << scale << " = " << raw * scale << " urad";
      }
   EXPECT_EQ(wrong, 0u) << "of " << checked << " crystal pixels";
   return checked;
}

} // namespace TovalinE2e

#endif
