// mendrak: the rocking-curve fit. A Gaussian on a flat baseline,
//   base + amp * exp(-0.5 * ((x - mu) / sigma)^2),
// started from values read off the curve itself and fitted by chi-square.
#include "mendrak.h"

#include "TF1.h"
#include "TH1.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

const char *kShapeName = "rcshape";
const char *kFitOption = "Q0S";
const Double_t kFwhmPerSigma = 2.3548200450309493; // 2 sqrt(2 ln 2)
const Double_t kBaseQuantile = 0.1;
const Int_t kNpar = 4;

/// The rocking-curve shape; p = (base, amp, mu, sigma).
Double_t RCShape(Double_t *x, Double_t *p)
{
   if (p[3] == 0) return p[0];
   Double_t a = (x[0] - p[2]) / p[3];
   return p[0] + p[1] * std::exp(-0.5 * a * a);
}

/// One line on standard error in the fitter's format.
void ReportError(const char *what)
{
   std::cerr << "mendrak::FitRC error - " << what << std::endl;
}

/// A finite bin of the curve.
struct Sample {
   Double_t fX, fY;
};

/// The finite bins 1..N of the curve.
std::vector<Sample> FiniteSamples(const TH1D &h)
{
   std::vector<Sample> samples;
   const TAxis *axis = h.GetXaxis();
   for (Int_t bin = 1; bin <= axis->GetNbins(); ++bin) {
      Double_t y = h.GetBinContent(bin);
      if (std::isfinite(y)) samples.push_back({axis->GetBinCenter(bin), y});
   }
   return samples;
}

/// The q-quantile of the contents.
Double_t Quantile(const std::vector<Sample> &samples, Double_t q)
{
   std::vector<Double_t> y;
   for (const Sample &s : samples) y.push_back(s.fY);
   size_t k = std::min(y.size() - 1, size_t(q * (y.size() - 1) + 0.5));
   std::nth_element(y.begin(), y.begin() + k, y.end());
   return y[k];
}

/// Where the curve falls to level walking from sample imax by step (+1/-1),
/// linearly interpolated; the last sample's x when it never does.
Double_t HalfCrossing(const std::vector<Sample> &s, size_t imax, int step, Double_t level, Bool_t &found)
{
   found = kFALSE;
   for (long i = long(imax) + step; i >= 0 && i < long(s.size()); i += step) {
      if (s[i].fY <= level) {
         const Sample &in = s[i - step], &out = s[i];
         found = kTRUE;
         if (in.fY == out.fY) return out.fX;
         return in.fX + (out.fX - in.fX) * (in.fY - level) / (in.fY - out.fY);
      }
   }
   return step > 0 ? s.back().fX : s.front().fX;
}

} // namespace

/// Starting values read off the curve: baseline from a low quantile,
/// amplitude and centre from the maximum, width from the half-maximum width
/// (one side doubled when the peak sits at an edge).
struct mendrak::StartValues {
   Double_t fBase, fAmp, fMu, fSigma;

   StartValues(const std::vector<Sample> &s, Double_t binwidth, Double_t range)
   {
      size_t imax = 0;
      for (size_t i = 1; i < s.size(); ++i)
         if (s[i].fY > s[imax].fY) imax = i;
      fBase = Quantile(s, kBaseQuantile);
      fAmp = s[imax].fY - fBase;
      fMu = s[imax].fX;
      Double_t half = fBase + fAmp / 2;
      Bool_t left, right;
      Double_t xl = HalfCrossing(s, imax, -1, half, left);
      Double_t xr = HalfCrossing(s, imax, +1, half, right);
      Double_t fwhm = left && right ? xr - xl : (left ? 2 * (fMu - xl) : (right ? 2 * (xr - fMu) : range));
      fSigma = std::max(fwhm / kFwhmPerSigma, binwidth / 2);
   }
};

/// Keeps the tree pointer; single fits never use it, so it may be null.
mendrak::mendrak(TTree *tree) : fTree(tree) {}

/// Releases the fitter's own function; the fitted histogram keeps its copy.
mendrak::~mendrak() {}

/// Fits the curve with "rcshape" (options "Q0S": quiet, stored marked not to
/// be drawn, full result). Degenerate curves give a status and finite
/// values, or no function when there is nothing to fit.
TFitResultPtr mendrak::FitRC(TH1D *rchist)
{
   if (!rchist) {
      ReportError("histogram is null");
      return TFitResultPtr(-1);
   }
   const TAxis *axis = rchist->GetXaxis();
   Double_t xmin = axis->GetXmin(), xmax = axis->GetXmax(), range = xmax - xmin;
   if (!(range > 0) || !std::isfinite(range)) {
      ReportError("the x axis of the curve has no extent");
      return TFitResultPtr(-1);
   }
   std::vector<Sample> samples = FiniteSamples(*rchist);
   if (samples.empty()) {
      ReportError("the curve has no finite bin");
      return TFitResultPtr(-1);
   }
   StartValues start(samples, range / axis->GetNbins(), range);

   fShape.reset(new TF1(kShapeName, RCShape, xmin, xmax, kNpar, 1, TF1::EAddToList::kNo));
   fShape->SetParNames("base", "amp", "mu", "sigma");
   fShape->SetParameters(start.fBase, start.fAmp, start.fMu, start.fSigma);
   // Keep centre and width where the curve can say something about them.
   fShape->SetParLimits(2, xmin - range / 2, xmax + range / 2);
   fShape->SetParLimits(3, start.fSigma / 1000, 2 * range);
   Int_t nonEmpty = std::count_if(samples.begin(), samples.end(), [](const Sample &s) { return s.fY != 0; });
   if (nonEmpty < kNpar) {
      fShape->FixParameter(2, start.fMu);
      fShape->FixParameter(3, start.fSigma);
   }
   return rchist->Fit(fShape.get(), kFitOption);
}
