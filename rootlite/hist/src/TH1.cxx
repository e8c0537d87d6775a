// TH1 and TH1D: cells, statistics, contours, directory registration and
// the attached functions.
#include "TH1.h"
#include "TVirtualHistPainter.h"

#include "TStyle.h"

#include "TDirectory.h"
#include "TError.h"
#include "TF1.h"
#include "TList.h"
#include "TMath.h"
#include "TROOT.h"
#include "TVirtualPad.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

Bool_t TH1::fgAddDirectory = kTRUE;
Bool_t TH1::fgDefaultSumw2 = kFALSE;

namespace {
/// How a directory attaches or detaches a histogram (replace mode, Clear).
void DetachHistogram(TObject *obj, TDirectory *dir)
{
   if (TH1 *h = dynamic_cast<TH1 *>(obj)) h->SetDirectory(dir);
}

struct AutoAddRegistration {
   AutoAddRegistration() { TDirectory::RegisterAutoAdd("TH1", DetachHistogram); }
} gAutoAddRegistration;
} // namespace

/// An unregistered histogram with one-bin axes and no cells yet.
TH1::TH1()
   : fNcells(0), fEntries(0), fTsumw(0), fTsumw2(0), fTsumwx(0), fTsumwx2(0), fMaximum(-1111), fMinimum(-1111),
     fNormFactor(0), fFunctions(new TList), fDirectory(0), fDimension(1)
{
   fXaxis.SetName("xaxis");
   fYaxis.SetName("yaxis");
   fZaxis.SetName("zaxis");
   if (gStyle) {
      SetLineColor(gStyle->GetHistLineColor());
      SetFillColor(gStyle->GetHistFillColor());
   }
   fXaxis.SetParent(this);
   fYaxis.SetParent(this);
   fZaxis.SetParent(this);
}

/// Named histogram with nbinsx equal bins; registers in gDirectory.
TH1::TH1(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup) : TH1()
{
   fName = name;
   fTitle = title;
   if (nbinsx <= 0) {
      Warning("TH1", "nbins is <=0 - set to nbins = 1");
      nbinsx = 1;
   }
   fXaxis.Set(nbinsx, xlow, xup);
   Build();
}

/// Named histogram with variable single-precision bin edges.
TH1::TH1(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins) : TH1()
{
   InitVariable(name, title, nbinsx, xbins);
}

/// Named histogram with variable bin edges.
TH1::TH1(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins) : TH1()
{
   InitVariable(name, title, nbinsx, xbins);
}

/// Names the histogram, sets its variable x edges (one bin on [0, 1] when
/// none are given) and registers it.
template <typename Edge>
void TH1::InitVariable(const char *name, const char *title, Int_t nbinsx, const Edge *xbins)
{
   fName = name;
   fTitle = title;
   if (nbinsx <= 0) {
      Warning("TH1", "nbins is <=0 - set to nbins = 1");
      nbinsx = 1;
   }
   if (xbins)
      fXaxis.Set(nbinsx, xbins);
   else
      fXaxis.Set(nbinsx, 0, 1);
   Build();
}

/// Common end of the named constructors: titles, cell count, registration.
void TH1::Build()
{
   SetTitle(fTitle.Data());
   SetBinsSize();
   if (fgAddDirectory && gDirectory) {
      fDirectory = gDirectory;
      fDirectory->Append(this, kTRUE);
   }
}

/// Cell count from the axes (under/overflow included).
void TH1::SetBinsSize()
{
   fNcells = fXaxis.GetNbins() + 2;
   if (fDimension > 1) fNcells *= fYaxis.GetNbins() + 2;
   if (fDimension > 2) fNcells *= fZaxis.GetNbins() + 2;
}

/// Deletes the attached functions and leaves the directory.
TH1::~TH1()
{
   delete fPainter;
   fPainter = 0;
   if (fFunctions) {
      DeleteFunctions(kFALSE);
      delete fFunctions;
      fFunctions = 0;
   }
   if (fDirectory) {
      fDirectory->Remove(this);
      fDirectory = 0;
   }
}

/// Deletes every object in the function list (but a "stats" box if asked).
void TH1::DeleteFunctions(Bool_t keepStats)
{
   TObject *stats = keepStats ? fFunctions->FindObject("stats") : 0;
   if (stats) fFunctions->Remove(stats);
   while (TObject *obj = fFunctions->First()) {
      while (fFunctions->Remove(obj)) {
      }
      if (TF1 *f = dynamic_cast<TF1 *>(obj)) f->SetParent(0);
      if (obj->IsOnHeap()) delete obj;
   }
   if (stats) fFunctions->Add(stats);
}

/// Whether new histograms register in the current directory.
void TH1::AddDirectory(Bool_t add)
{
   fgAddDirectory = add;
}

/// See AddDirectory.
Bool_t TH1::AddDirectoryStatus()
{
   return fgAddDirectory;
}

/// Whether new histograms keep sums of squared weights from the start.
void TH1::SetDefaultSumw2(Bool_t sumw2)
{
   fgDefaultSumw2 = sumw2;
}

/// See SetDefaultSumw2.
Bool_t TH1::GetDefaultSumw2()
{
   return fgDefaultSumw2;
}

/// Deep copy with a clone of the function list; it goes to the current
/// directory (before renaming, without replacing anything there).
TObject *TH1::Clone(const char *newname) const
{
   TH1 *obj = NewEmpty();
   Copy(*obj);
   for (Int_t i = 0; i < fFunctions->GetSize(); ++i) {
      TObject *f = fFunctions->At(i);
      if (!f) continue;
      TObject *copy = f->Clone();
      if (!copy) continue;
      if (TF1 *fcopy = dynamic_cast<TF1 *>(copy)) fcopy->SetParent(obj);
      obj->fFunctions->Add(copy, fFunctions->GetOptionAt(i));
   }
   if (newname && *newname) obj->SetName(newname);
   return obj;
}

/// Copies everything but the function list into hnew, which then belongs to
/// the current directory if histograms register at all.
void TH1::Copy(TObject &obj) const
{
   TH1 *target = dynamic_cast<TH1 *>(&obj);
   if (!target || target == this) {
      Error("Copy", "target is not another histogram");
      return;
   }
   TH1 &hnew = *target;
   if (hnew.fDirectory) {
      hnew.fDirectory->Remove(&hnew);
      hnew.fDirectory = 0;
   }
   TNamed::Copy(hnew);
   static_cast<TAttLine &>(hnew) = *this;
   static_cast<TAttFill &>(hnew) = *this;
   static_cast<TAttMarker &>(hnew) = *this;
   hnew.fDimension = fDimension;
   fXaxis.Copy(hnew.fXaxis);
   fYaxis.Copy(hnew.fYaxis);
   fZaxis.Copy(hnew.fZaxis);
   hnew.fNcells = fNcells;
   hnew.SetBinsLength(fNcells);
   for (Int_t bin = 0; bin < fNcells; ++bin) hnew.UpdateBinContent(bin, RetrieveBinContent(bin));
   hnew.fEntries = fEntries;
   hnew.fTsumw = fTsumw;
   hnew.fTsumw2 = fTsumw2;
   hnew.fTsumwx = fTsumwx;
   hnew.fTsumwx2 = fTsumwx2;
   hnew.fMaximum = fMaximum;
   hnew.fMinimum = fMinimum;
   hnew.fNormFactor = fNormFactor;
   hnew.fContour = fContour;
   hnew.fSumw2 = fSumw2;
   hnew.fOption = fOption;
   if (fgAddDirectory && gDirectory) {
      gDirectory->Append(&hnew);
      hnew.fDirectory = gDirectory;
   }
}

/// Puts the histogram on the current pad, clearing the pad unless "same".
void TH1::Draw(Option_t *option)
{
   TString opt1 = option;
   opt1.ToLower();
   TString opt2 = option;
   Int_t index = opt1.Index("same");
   if (gPad) {
      if (!gPad->IsEditable()) gROOT->MakeDefCanvas();
      if (index >= 0) {
         Double_t x1, y1, x2, y2;
         gPad->GetRange(x1, y1, x2, y2);
         if (x1 == 0 && x2 == 1 && y1 == 0 && y2 == 1 && gPad->GetListOfPrimitives()->GetSize() == 0)
            opt2.Remove(index, 4);
      } else {
         if (TestBit(kCanDelete)) gPad->GetListOfPrimitives()->Remove(this);
         gPad->Clear();
      }
   } else if (index >= 0) {
      opt2.Remove(index, 4);
   }
   AppendPad(opt2.Data());
}

/// Draws a detached copy named name+postfix that the pad may delete.
TH1 *TH1::DrawCopy(Option_t *option, const char *name_postfix) const
{
   TString opt = option;
   opt.ToLower();
   if (gPad && !opt.Contains("same")) gPad->Clear();
   TString newName = name_postfix ? TString::Format("%s%s", GetName(), name_postfix) : TString();
   TH1 *newth1 = static_cast<TH1 *>(Clone(newName));
   newth1->SetDirectory(0);
   newth1->SetBit(kCanDelete);
   newth1->AppendPad(option);
   return newth1;
}

/// Adds one entry at x; under/overflow are filled but not in the sums.
Int_t TH1::Fill(Double_t x)
{
   return Fill(x, 1.0);
}

/// Adds weight w at x; under/overflow are filled but not in the sums.
Int_t TH1::Fill(Double_t x, Double_t w)
{
   if (fDimension != 1) {
      Error("Fill", "Invalid signature - do nothing");
      return -1;
   }
   fEntries++;
   Int_t bin = fXaxis.FindBin(x);
   if (!fSumw2.fN && w != 1.0 && !TestBit(kIsNotW)) Sumw2();
   AddBinContent(bin, w);
   if (fSumw2.fN) fSumw2.fArray[bin] += w * w;
   if (bin == 0 || bin > fXaxis.GetNbins()) return -1;
   fTsumw += w;
   fTsumw2 += w * w;
   fTsumwx += w * x;
   fTsumwx2 += w * x * x;
   return bin;
}

/// Global cell of the point (may extend nothing here).
Int_t TH1::FindBin(Double_t x, Double_t y, Double_t z)
{
   return FindFixBin(x, y, z);
}

/// Global cell of the point from the axes' fixed lookup.
Int_t TH1::FindFixBin(Double_t x, Double_t y, Double_t z) const
{
   Int_t binx = fXaxis.FindFixBin(x);
   if (fDimension < 2) return binx;
   Int_t biny = fYaxis.FindFixBin(y);
   Int_t binz = fDimension < 3 ? 0 : fZaxis.FindFixBin(z);
   return GetBin(binx, biny, binz);
}

/// Global cell of (binx, biny, binz), indices clamped to under/overflow.
Int_t TH1::GetBin(Int_t binx, Int_t biny, Int_t binz) const
{
   Int_t ofx = fXaxis.GetNbins() + 1;
   binx = std::max(0, std::min(binx, ofx));
   if (fDimension == 1) return binx;
   Int_t ofy = fYaxis.GetNbins() + 1;
   biny = std::max(0, std::min(biny, ofy));
   if (fDimension == 2) return binx + (ofx + 1) * biny;
   Int_t ofz = fZaxis.GetNbins() + 1;
   binz = std::max(0, std::min(binz, ofz));
   return binx + (ofx + 1) * (biny + (ofy + 1) * binz);
}

/// Centre of x bin (1-D only).
Double_t TH1::GetBinCenter(Int_t bin) const
{
   if (fDimension != 1) {
      Error("GetBinCenter", "Invalid method for a %d-d histogram - return a NaN", fDimension);
      return NAN;
   }
   return fXaxis.GetBinCenter(bin);
}

/// Low edge of x bin (1-D only).
Double_t TH1::GetBinLowEdge(Int_t bin) const
{
   if (fDimension != 1) {
      Error("GetBinLowEdge", "Invalid method for a %d-d histogram - return a NaN", fDimension);
      return NAN;
   }
   return fXaxis.GetBinLowEdge(bin);
}

/// Width of x bin (1-D only).
Double_t TH1::GetBinWidth(Int_t bin) const
{
   if (fDimension != 1) {
      Error("GetBinWidth", "Invalid method for a %d-d histogram - return a NaN", fDimension);
      return NAN;
   }
   return fXaxis.GetBinWidth(bin);
}

/// Content of a global cell, the index clamped into the cells.
Double_t TH1::GetBinContent(Int_t bin) const
{
   if (fNcells <= 0) return 0;
   bin = std::max(0, std::min(bin, fNcells - 1));
   return RetrieveBinContent(bin);
}

/// Error of a cell: sqrt of the summed squared weights, else sqrt(|content|).
Double_t TH1::GetBinError(Int_t bin) const
{
   if (fNcells <= 0) return 0;
   bin = std::max(0, std::min(bin, fNcells - 1));
   if (fSumw2.fN) return std::sqrt(fSumw2.fArray[bin]);
   return std::sqrt(std::fabs(RetrieveBinContent(bin)));
}

/// Number of contour levels; with levels, also fills them (setting 20
/// equidistant ones first when there are none).
Int_t TH1::GetContour(Double_t *levels)
{
   Int_t nlevels = fContour.fN;
   if (levels) {
      if (nlevels == 0) {
         nlevels = 20;
         SetContour(nlevels);
      } else if (!TestBit(kUserContour)) {
         SetContour(nlevels);
      }
      for (Int_t level = 0; level < nlevels; ++level) levels[level] = fContour.fArray[level];
   }
   return nlevels;
}

/// Value of one contour level, 0 outside the levels.
Double_t TH1::GetContourLevel(Int_t level) const
{
   return (level >= 0 && level < fContour.fN) ? fContour.fArray[level] : 0;
}

/// The stored entry counter (never recomputed here).
Double_t TH1::GetEntries() const
{
   return fEntries;
}

/// First attached function with that name.
TF1 *TH1::GetFunction(const char *name) const
{
   return name ? dynamic_cast<TF1 *>(fFunctions->FindObject(name)) : 0;
}

/// The largest content below maxval and the smallest above minval over the
/// display range, in one pass (either pointer may be null). Cells held in
/// a TArrayD are read in place; the extrema are those of the cell-by-cell
/// scan ROOT makes (visiting a clamped cell twice changes neither).
void TH1::RangeExtrema(Double_t maxval, Double_t minval, Double_t *max, Double_t *min) const
{
   Double_t maximum = -FLT_MAX, minimum = FLT_MAX;
   const TArrayD *cells = dynamic_cast<const TArrayD *>(this);
   if (cells && cells->fN == fNcells && fNcells > 0 && fDimension <= 2) {
      const Int_t nx2 = fXaxis.GetNbins() + 2;
      const Int_t x1 = std::max(0, fXaxis.GetFirst()), x2 = std::min(nx2 - 1, fXaxis.GetLast());
      Int_t y1 = 0, y2 = 0;
      if (fDimension == 2) {
         y1 = std::max(0, fYaxis.GetFirst());
         y2 = std::min(fYaxis.GetNbins() + 1, fYaxis.GetLast());
      }
      const Bool_t empty = fZaxis.GetFirst() > fZaxis.GetLast() || (fDimension == 1 && fYaxis.GetFirst() > fYaxis.GetLast());
      for (Int_t biny = y1; !empty && biny <= y2; ++biny) {
         const Double_t *row = cells->fArray + (Long64_t)nx2 * biny;
         for (Int_t binx = x1; binx <= x2; ++binx) {
            const Double_t value = row[binx];
            if (value > maximum && value < maxval) maximum = value;
            if (value < minimum && value > minval) minimum = value;
         }
      }
   } else {
      for (Int_t binz = fZaxis.GetFirst(); binz <= fZaxis.GetLast(); ++binz)
         for (Int_t biny = fYaxis.GetFirst(); biny <= fYaxis.GetLast(); ++biny)
            for (Int_t binx = fXaxis.GetFirst(); binx <= fXaxis.GetLast(); ++binx) {
               Double_t value = RetrieveBinContent(GetBin(binx, biny, binz));
               if (value > maximum && value < maxval) maximum = value;
               if (value < minimum && value > minval) minimum = value;
            }
   }
   if (max) *max = maximum;
   if (min) *min = minimum;
}

/// Largest content below maxval in the display range, or the stored maximum.
Double_t TH1::GetMaximum(Double_t maxval) const
{
   if (fMaximum != -1111) return fMaximum;
   Double_t maximum;
   RangeExtrema(maxval, -FLT_MAX, &maximum, 0);
   return maximum;
}

/// Cell of the largest content in the display range.
Int_t TH1::GetMaximumBin() const
{
   Int_t best = GetBin(fXaxis.GetFirst(), fYaxis.GetFirst(), fZaxis.GetFirst());
   Double_t maximum = -FLT_MAX;
   for (Int_t binz = fZaxis.GetFirst(); binz <= fZaxis.GetLast(); ++binz)
      for (Int_t biny = fYaxis.GetFirst(); biny <= fYaxis.GetLast(); ++biny)
         for (Int_t binx = fXaxis.GetFirst(); binx <= fXaxis.GetLast(); ++binx) {
            Int_t bin = GetBin(binx, biny, binz);
            if (RetrieveBinContent(bin) > maximum) {
               maximum = RetrieveBinContent(bin);
               best = bin;
            }
         }
   return best;
}

/// Smallest content above minval in the display range, or the stored minimum.
Double_t TH1::GetMinimum(Double_t minval) const
{
   if (fMinimum != -1111) return fMinimum;
   Double_t minimum;
   RangeExtrema(FLT_MAX, minval, 0, &minimum);
   return minimum;
}

/// Cell of the smallest content in the display range.
Int_t TH1::GetMinimumBin() const
{
   Int_t best = GetBin(fXaxis.GetFirst(), fYaxis.GetFirst(), fZaxis.GetFirst());
   Double_t minimum = FLT_MAX;
   for (Int_t binz = fZaxis.GetFirst(); binz <= fZaxis.GetLast(); ++binz)
      for (Int_t biny = fYaxis.GetFirst(); biny <= fYaxis.GetLast(); ++biny)
         for (Int_t binx = fXaxis.GetFirst(); binx <= fXaxis.GetLast(); ++binx) {
            Int_t bin = GetBin(binx, biny, binz);
            if (RetrieveBinContent(bin) < minimum) {
               minimum = RetrieveBinContent(bin);
               best = bin;
            }
         }
   return best;
}

/// Mean along axis 1 (x) or 2 (y), from the statistics.
Double_t TH1::GetMean(Int_t axis) const
{
   if (axis < 1 || axis > fDimension) return 0;
   Double_t stats[kNstat] = {0};
   GetStats(stats);
   if (stats[0] == 0) return 0;
   return stats[2 * axis] / stats[0];
}

/// Standard deviation along axis 1 (x) or 2 (y), from the statistics.
Double_t TH1::GetStdDev(Int_t axis) const
{
   if (axis < 1 || axis > fDimension) return 0;
   Double_t stats[kNstat] = {0};
   GetStats(stats);
   if (stats[0] == 0) return 0;
   Double_t mean = stats[2 * axis] / stats[0];
   Double_t var = stats[2 * axis + 1] / stats[0] - mean * mean;
   return var > 0 ? std::sqrt(var) : 0;
}

/// sumw, sumw2, sumwx, sumwx2: the stored sums, or from the cells of the
/// display range when they are stale or a range is set.
void TH1::GetStats(Double_t *stats) const
{
   if ((fTsumw == 0 && fEntries > 0) || fXaxis.TestBit(TAxis::kAxisRange)) {
      for (Int_t i = 0; i < 4; ++i) stats[i] = 0;
      for (Int_t binx = fXaxis.GetFirst(); binx <= fXaxis.GetLast(); ++binx) {
         Double_t x = fXaxis.GetBinCenter(binx);
         Double_t w = RetrieveBinContent(binx);
         Double_t err = GetBinError(binx);
         stats[0] += w;
         stats[1] += err * err;
         stats[2] += w * x;
         stats[3] += w * x * x;
      }
      return;
   }
   stats[0] = fTsumw;
   stats[1] = fTsumw2;
   stats[2] = fTsumwx;
   stats[3] = fTsumwx2;
}

/// Sum of the contents of bins 1..N (all dimensions).
Double_t TH1::GetSumOfWeights() const
{
   Double_t sum = 0;
   for (Int_t binz = 1; binz <= fZaxis.GetNbins(); ++binz)
      for (Int_t biny = 1; biny <= fYaxis.GetNbins(); ++biny)
         for (Int_t binx = 1; binx <= fXaxis.GetNbins(); ++binx) sum += RetrieveBinContent(GetBin(binx, biny, binz));
   return sum;
}

/// Sum of contents over the display range; "width" multiplies by bin widths.
Double_t TH1::Integral(Option_t *option) const
{
   return Integral(fXaxis.GetFirst(), fXaxis.GetLast(), option);
}

/// Sum of contents of x bins binx1..binx2 (1-D); "width" weights by width.
Double_t TH1::Integral(Int_t binx1, Int_t binx2, Option_t *option) const
{
   TString opt = option;
   opt.ToLower();
   Bool_t width = opt.Contains("width");
   Int_t nx = fXaxis.GetNbins() + 1;
   binx1 = std::max(0, binx1);
   if (binx2 < 0 || binx2 > nx) binx2 = nx;
   Double_t sum = 0;
   for (Int_t binx = binx1; binx <= binx2; ++binx)
      sum += RetrieveBinContent(GetBin(binx)) * (width ? fXaxis.GetBinWidth(binx) : 1.0);
   return sum;
}

namespace {

/// TH1::Interpolate on fixed bins: the centres as GetBinCenter gives them,
/// from the axis's kept width, and the bracketing pair found without
/// FindFixBin's division; content(b) reads bin b.
template <class Content> Double_t InterpolateFixed(const TAxis &axis, Double_t x, Content content)
{
   const Int_t nbins = axis.GetNbins();
   Double_t inv;
   const Double_t w = axis.FixedBinWidth(inv), xmin = axis.GetXmin();
   auto center = [xmin, w](Int_t b) { return xmin + (b - 1) * w + 0.5 * w; };
   if (x <= center(1)) return content(1);
   if (x >= center(nbins)) return content(nbins);
   if (std::isnan(x)) return NAN;
   Double_t u = (x - xmin) * inv + 0.5;
   Int_t left = u < 1 ? 1 : (u >= nbins - 1 ? nbins - 1 : (Int_t)u);
   // center(left) < x <= center(left + 1), as ROOT's choice of pair.
   while (left > 1 && !(center(left) < x)) --left;
   while (left < nbins - 1 && center(left + 1) < x) ++left;
   const Double_t x0 = center(left), x1 = center(left + 1);
   const Double_t y0 = content(left), y1 = content(left + 1);
   if (x1 == x0) return y0;
   return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

} // namespace

/// Linear interpolation between bin centres; flat in the outer half bins.
Double_t TH1::Interpolate(Double_t x) const
{
   if (fDimension != 1) {
      Error("Interpolate", "Invalid function call for a histogram with dimension > 1");
      return 0;
   }
   Int_t nbins = fXaxis.GetNbins();
   if (!fXaxis.IsVariableBinSize() && nbins >= 2)
      return InterpolateFixed(fXaxis, x, [this](Int_t b) { return RetrieveBinContent(b); });
   if (x <= fXaxis.GetBinCenter(1)) return RetrieveBinContent(1);
   if (x >= fXaxis.GetBinCenter(nbins)) return RetrieveBinContent(nbins);
   if (std::isnan(x)) return NAN;
   Int_t xbin = fXaxis.FindFixBin(x);
   Int_t left = x <= fXaxis.GetBinCenter(xbin) ? xbin - 1 : xbin;
   left = std::max(1, std::min(left, nbins - 1)); // limits moved by SetLimits
   Double_t x0 = fXaxis.GetBinCenter(left), x1 = fXaxis.GetBinCenter(left + 1);
   Double_t y0 = RetrieveBinContent(left), y1 = RetrieveBinContent(left + 1);
   if (x1 == x0) return y0;
   return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

/// Two-dimensional interpolation needs a TH2.
Double_t TH1::Interpolate(Double_t, Double_t) const
{
   Error("Interpolate", "This function must be called with 1 argument for a TH1");
   return 0;
}

/// Three-dimensional interpolation needs a TH3, which is not provided.
Double_t TH1::Interpolate(Double_t, Double_t, Double_t) const
{
   Error("Interpolate", "This function must be called with 1 argument for a TH1");
   return 0;
}

/// The histogram's painter, made on first use (null without a pad library).
TVirtualHistPainter *TH1::GetPainter(Option_t *)
{
   if (!fPainter) fPainter = TVirtualHistPainter::HistPainter(this);
   return fPainter;
}

/// Distance in pixels from (px, py) to the drawn histogram, from its painter.
Int_t TH1::DistancetoPrimitive(Int_t px, Int_t py)
{
   return fPainter ? fPainter->DistancetoPrimitive(px, py) : 9999;
}

/// Hands a pointer event to the painter.
void TH1::ExecuteEvent(Int_t event, Int_t px, Int_t py)
{
   if (fPainter) fPainter->ExecuteEvent(event, px, py);
}

/// Paints through the histogram painter, with option or else fOption.
void TH1::Paint(Option_t *option)
{
   if (!GetPainter(option)) return;
   fPainter->Paint(option && *option ? option : fOption.Data());
}

/// One summary line.
void TH1::Print(Option_t *) const
{
   std::printf("TH1.Print Name  = %s, Entries= %d, Total sum= %g\n", GetName(), Int_t(fEntries), GetSumOfWeights());
}

/// Stores sumw, sumw2, sumwx, sumwx2.
void TH1::PutStats(Double_t *stats)
{
   fTsumw = stats[0];
   fTsumw2 = stats[1];
   fTsumwx = stats[2];
   fTsumwx2 = stats[3];
}

/// A deleted object leaves the function list.
void TH1::RecursiveRemove(TObject *obj)
{
   if (fFunctions && obj) fFunctions->RecursiveRemove(obj);
}

/// Zeroes the errors (the squared-weight array keeps its size, so errors stay
/// on), statistics and entries; unless "ICE"/"ICES", deletes the attached
/// functions (keeping "stats") and the contour levels; "M" also forgets the
/// stored minimum and maximum. Contents go in the subclasses.
void TH1::Reset(Option_t *option)
{
   TString opt = option;
   opt.ToUpper();
   fSumw2.Reset();
   if (opt.Contains("M")) {
      SetMinimum();
      SetMaximum();
   }
   if (opt.Contains("ICE") && !opt.Contains("S")) return;
   fTsumw = fTsumw2 = fTsumwx = fTsumwx2 = 0;
   fEntries = 0;
   if (opt == "ICES") return;
   DeleteFunctions(kTRUE);
   fContour.Set(0);
}

/// Recomputes the sums from the cells; entries = |sum of weights| (or the
/// effective count when squared weights are kept).
void TH1::ResetStats()
{
   Double_t stats[kNstat] = {0};
   fTsumw = 0;
   fEntries = 1; // forces GetStats to read the cells
   GetStats(stats);
   PutStats(stats);
   fEntries = std::fabs(fTsumw);
   if (fSumw2.fN > 0 && fTsumw > 0 && stats[1] > 0) fEntries = stats[0] * stats[0] / stats[1];
}

/// Multiplies contents (and errors) by c1; "width" also divides by widths.
void TH1::Scale(Double_t c1, Option_t *option)
{
   TString opt = option;
   opt.ToLower();
   Bool_t width = opt.Contains("width");
   if (!fSumw2.fN && c1 != 1.0) Sumw2();
   for (Int_t bin = 0; bin < fNcells; ++bin) {
      Double_t f = c1;
      if (width && fDimension == 1) {
         Double_t w = fXaxis.GetBinWidth(bin);
         f = w != 0 ? c1 / w : 0;
      }
      UpdateBinContent(bin, RetrieveBinContent(bin) * f);
      if (fSumw2.fN) fSumw2.fArray[bin] *= f * f;
   }
   fTsumw *= c1;
   fTsumw2 *= c1 * c1;
   fTsumwx *= c1;
   fTsumwx2 *= c1;
}

/// Sets a cell; every call counts one entry and marks the sums stale, also
/// for refused cells (negative or beyond the overflow cell).
void TH1::SetBinContent(Int_t bin, Double_t content)
{
   fEntries++;
   fTsumw = 0;
   if (bin < 0 || bin >= fNcells) return;
   UpdateBinContent(bin, content);
}

/// Sets a cell's error (switching on squared weights if needed).
void TH1::SetBinError(Int_t bin, Double_t error)
{
   if (!fSumw2.fN) Sumw2();
   if (bin < 0 || bin >= fSumw2.fN) return;
   fSumw2.fArray[bin] = error * error;
}

/// New equal x bins for a 1-D histogram (contents are not reset).
void TH1::SetBins(Int_t nx, Double_t xmin, Double_t xmax)
{
   if (fDimension != 1) {
      Error("SetBins", "Operation only valid for 1-d histograms");
      return;
   }
   if (nx < 1) {
      Error("SetBins", "number of bins must be positive, got %d", nx);
      return;
   }
   fXaxis.SetRange(0, 0);
   fXaxis.Set(nx, xmin, xmax);
   SetBinsSize();
   SetBinsLength(fNcells);
   if (fSumw2.fN) fSumw2.Set(fNcells);
}

/// New variable x bins for a 1-D histogram (contents are not reset).
void TH1::SetBins(Int_t nx, const Double_t *xBins)
{
   if (fDimension != 1) {
      Error("SetBins", "Operation only valid for 1-d histograms");
      return;
   }
   if (nx < 1 || !xBins) {
      Error("SetBins", "need a positive number of bins and their edges");
      return;
   }
   TAxis check;
   check.Set(nx, xBins);
   if (check.GetNbins() != nx) return; // edges refused, already reported
   fXaxis.SetRange(0, 0);
   fXaxis.Set(nx, xBins);
   SetBinsSize();
   SetBinsLength(fNcells);
   if (fSumw2.fN) fSumw2.Set(fNcells);
}

/// New equal x and y bins for a 2-D histogram (contents are not reset).
void TH1::SetBins(Int_t nx, Double_t xmin, Double_t xmax, Int_t ny, Double_t ymin, Double_t ymax)
{
   if (fDimension != 2) {
      Error("SetBins", "Operation only valid for 2-D histograms");
      return;
   }
   if (nx < 1 || ny < 1) {
      Error("SetBins", "numbers of bins must be positive, got %d and %d", nx, ny);
      return;
   }
   fXaxis.SetRange(0, 0);
   fYaxis.SetRange(0, 0);
   fXaxis.Set(nx, xmin, xmax);
   fYaxis.Set(ny, ymin, ymax);
   SetBinsSize();
   SetBinsLength(fNcells);
   if (fSumw2.fN) fSumw2.Set(fNcells);
}

/// New variable x and y bins for a 2-D histogram (contents are not reset).
void TH1::SetBins(Int_t nx, const Double_t *xBins, Int_t ny, const Double_t *yBins)
{
   if (fDimension != 2) {
      Error("SetBins", "Operation only valid for 2-D histograms");
      return;
   }
   if (nx < 1 || ny < 1 || !xBins || !yBins) {
      Error("SetBins", "need positive numbers of bins and their edges");
      return;
   }
   TAxis checkx, checky;
   checkx.Set(nx, xBins);
   checky.Set(ny, yBins);
   if (checkx.GetNbins() != nx || checky.GetNbins() != ny) return;
   fXaxis.SetRange(0, 0);
   fYaxis.SetRange(0, 0);
   fXaxis.Set(nx, xBins);
   fYaxis.Set(ny, yBins);
   SetBinsSize();
   SetBinsLength(fNcells);
   if (fSumw2.fN) fSumw2.Set(fNcells);
}

/// nlevels contour levels: copied from levels (user levels), else
/// equidistant from the minimum up to below the maximum.
void TH1::SetContour(Int_t nlevels, const Double_t *levels)
{
   ResetBit(kUserContour);
   if (nlevels <= 0) {
      fContour.Set(0);
      return;
   }
   fContour.Set(nlevels);
   if (levels) {
      for (Int_t level = 0; level < nlevels; ++level) fContour.fArray[level] = levels[level];
      SetBit(kUserContour);
      return;
   }
   // GetMinimum() and GetMaximum(), in one scan when neither is stored.
   Double_t zmin = fMinimum, zmax = fMaximum;
   if (zmin == -1111 && zmax == -1111)
      RangeExtrema(FLT_MAX, -FLT_MAX, &zmax, &zmin);
   else {
      zmin = GetMinimum();
      zmax = GetMaximum();
   }
   if (zmin == zmax && zmin != 0) {
      zmax += 0.01 * std::fabs(zmax);
      zmin -= 0.01 * std::fabs(zmin);
   }
   if (gPad && gPad->GetLogz()) {
      if (zmax <= 0) return;
      if (zmin <= 0) zmin = 0.001 * zmax;
      zmin = std::log10(zmin);
      zmax = std::log10(zmax);
   }
   Double_t dz = (zmax - zmin) / Double_t(nlevels);
   for (Int_t level = 0; level < nlevels; ++level) fContour.fArray[level] = zmin + dz * Double_t(level);
}

/// Sets one existing level; the levels then count as user-defined.
void TH1::SetContourLevel(Int_t level, Double_t value)
{
   if (level < 0 || level >= fContour.fN) return;
   SetBit(kUserContour);
   fContour.fArray[level] = value;
}

/// Moves the histogram to dir (null detaches it).
void TH1::SetDirectory(TDirectory *dir)
{
   if (fDirectory == dir) return;
   if (fDirectory) fDirectory->Remove(this);
   fDirectory = dir;
   if (fDirectory) fDirectory->Append(this);
}

/// Renames, re-registering under the new name in the directory.
void TH1::SetName(const char *name)
{
   if (fDirectory) fDirectory->Remove(this);
   fName = name;
   if (fDirectory) fDirectory->Append(this);
}

/// Renames and retitles, re-registering in the directory.
void TH1::SetNameTitle(const char *name, const char *title)
{
   if (fDirectory) fDirectory->Remove(this);
   fName = name;
   SetTitle(title);
   if (fDirectory) fDirectory->Append(this);
}

/// Shows or hides the statistics box; hiding deletes an attached one.
void TH1::SetStats(Bool_t stats)
{
   SetBit(kNoStats, !stats);
   if (!stats) {
      if (TObject *obj = fFunctions->FindObject("stats")) {
         fFunctions->Remove(obj);
         if (obj->IsOnHeap()) delete obj;
      }
   }
}

namespace {
/// Splits "t;x;y;z" at unescaped semicolons ("#;" stays a semicolon).
std::vector<TString> SplitTitle(const char *title)
{
   TString str = title ? title : "";
   str.ReplaceAll("#;", "#semicolon");
   std::vector<TString> parts;
   Ssiz_t from = 0;
   while (parts.size() < 3) {
      Ssiz_t isc = str.Index(";", from);
      if (isc < 0) break;
      parts.push_back(str(from, isc - from));
      from = isc + 1;
   }
   parts.push_back(str(from, str.Length() - from));
   for (TString &p : parts) p.ReplaceAll("#semicolon", ";");
   return parts;
}
} // namespace

/// Sets the title; "title;x;y;z" also sets the axis titles given.
void TH1::SetTitle(const char *title)
{
   std::vector<TString> parts = SplitTitle(title);
   fTitle = parts[0];
   TAxis *axes[] = {&fXaxis, &fYaxis, &fZaxis};
   for (size_t i = 1; i < parts.size(); ++i) axes[i - 1]->SetTitle(parts[i]);
   if (gPad && TestBit(kMustCleanup)) gPad->Modified();
}

/// Keeps (or drops) per-cell sums of squared weights, seeded from contents.
void TH1::Sumw2(Bool_t flag)
{
   if (!flag) {
      fSumw2.Set(0);
      return;
   }
   if (fSumw2.fN == fNcells) {
      if (!fgDefaultSumw2)
         Warning("Sumw2", "Sum of squares of weights structure already created");
      return;
   }
   fSumw2.Set(fNcells);
   if (fEntries > 0)
      for (Int_t bin = 0; bin < fNcells; ++bin) fSumw2.fArray[bin] = std::fabs(RetrieveBinContent(bin));
}

// ---------------------------------------------------------------- TH1D

/// An unregistered histogram of one bin on [0,1] (3 cells).
TH1D::TH1D() : TH1(), TArrayD()
{
   fDimension = 1;
   fNcells = 3;
   SetBinsLength(3);
   if (fgDefaultSumw2) Sumw2();
}

/// nbinsx equal bins over [xlow, xup]; registers in gDirectory.
TH1D::TH1D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup)
   : TH1(name, title, nbinsx, xlow, xup)
{
   fDimension = 1;
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Variable bins from single-precision edges; registers in gDirectory.
TH1D::TH1D(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins)
   : TH1(name, title, nbinsx, xbins)
{
   fDimension = 1;
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Variable bins from edges; registers in gDirectory.
TH1D::TH1D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins)
   : TH1(name, title, nbinsx, xbins)
{
   fDimension = 1;
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// A copy without the functions, registered in the current directory.
TH1D::TH1D(const TH1D &h1d) : TH1(), TArrayD()
{
   h1d.Copy(*this);
}

/// Copies h1 (functions excepted) and re-registers in the current directory.
TH1D &TH1D::operator=(const TH1D &h1)
{
   if (this != &h1) h1.Copy(*this);
   return *this;
}

/// TH1's destructor does the unregistering.
TH1D::~TH1D() {}

/// See TH1::Copy; cells are doubles here too.
void TH1D::Copy(TObject &hnew) const
{
   TH1::Copy(hnew);
}

/// As TH1's, reading the cells in place.
Double_t TH1D::Interpolate(Double_t x) const
{
   if (fXaxis.IsVariableBinSize() || fXaxis.GetNbins() < 2 || fN < fXaxis.GetNbins() + 2) return TH1::Interpolate(x);
   return InterpolateFixed(fXaxis, x, [this](Int_t b) { return fArray[b]; });
}

/// TH1::Reset, then all cells to zero.
void TH1D::Reset(Option_t *option)
{
   TH1::Reset(option);
   TArrayD::Reset();
}

/// Resizes the cell array (n < 0: from the axes).
void TH1D::SetBinsLength(Int_t n)
{
   if (n < 0) n = fXaxis.GetNbins() + 2;
   fNcells = n;
   TArrayD::Set(n);
}
