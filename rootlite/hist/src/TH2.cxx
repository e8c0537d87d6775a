// TH2 and TH2D: two-dimensional cells, statistics, interpolation and
// projections.
#include "TH2.h"

#include "TError.h"

#include <algorithm>
#include <cmath>

/// An unregistered 2-D histogram.
TH2::TH2() : TH1(), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   fDimension = 2;
}

namespace {
/// The bin count used when a constructor is given a non-positive one.
Int_t CheckedBins(const TH1 *, Int_t n, const char *which)
{
   if (n > 0) return n;
   ::Warning("TH2::TH2", "%s is <=0 - set to %s = 1", which, which);
   return 1;
}
} // namespace

/// Equal x and y bins; registers in gDirectory.
TH2::TH2(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy, Double_t ylow,
         Double_t yup)
   : TH1(name, title, CheckedBins(this, nbinsx, "nbinsx"), xlow, xup), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   fDimension = 2;
   fYaxis.Set(CheckedBins(this, nbinsy, "nbinsy"), ylow, yup);
   fNcells = (fXaxis.GetNbins() + 2) * (fYaxis.GetNbins() + 2);
}

/// Variable x bins, equal y bins; registers in gDirectory.
TH2::TH2(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy, Double_t ylow,
         Double_t yup)
   : TH1(name, title, CheckedBins(this, nbinsx, "nbinsx"), xbins), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   fDimension = 2;
   fYaxis.Set(CheckedBins(this, nbinsy, "nbinsy"), ylow, yup);
   fNcells = (fXaxis.GetNbins() + 2) * (fYaxis.GetNbins() + 2);
}

/// Equal x bins, variable y bins; registers in gDirectory.
TH2::TH2(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
         const Double_t *ybins)
   : TH1(name, title, CheckedBins(this, nbinsx, "nbinsx"), xlow, xup), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   SetVariableY(nbinsy, ybins);
}

/// Variable x and y bins; registers in gDirectory.
TH2::TH2(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy,
         const Double_t *ybins)
   : TH1(name, title, CheckedBins(this, nbinsx, "nbinsx"), xbins), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   SetVariableY(nbinsy, ybins);
}

/// Variable single-precision x and y bins; registers in gDirectory.
TH2::TH2(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins, Int_t nbinsy, const Float_t *ybins)
   : TH1(name, title, CheckedBins(this, nbinsx, "nbinsx"), xbins), fTsumwy(0), fTsumwy2(0), fTsumwxy(0)
{
   SetVariableY(nbinsy, ybins);
}

/// Variable y edges (one bin on [0, 1] when none are given) and the cell count.
template <typename Edge>
void TH2::SetVariableY(Int_t nbinsy, const Edge *ybins)
{
   fDimension = 2;
   nbinsy = CheckedBins(this, nbinsy, "nbinsy");
   if (ybins)
      fYaxis.Set(nbinsy, ybins);
   else
      fYaxis.Set(nbinsy, 0, 1);
   fNcells = (fXaxis.GetNbins() + 2) * (fYaxis.GetNbins() + 2);
}

/// TH1's destructor does the unregistering.
TH2::~TH2() {}

/// TH1::Copy plus the y sums.
void TH2::Copy(TObject &obj) const
{
   TH1::Copy(obj);
   if (TH2 *h = dynamic_cast<TH2 *>(&obj)) {
      h->fTsumwy = fTsumwy;
      h->fTsumwy2 = fTsumwy2;
      h->fTsumwxy = fTsumwxy;
   }
}

/// A single coordinate does not fill a 2-D histogram.
Int_t TH2::Fill(Double_t)
{
   Error("Fill", "Invalid signature - do nothing");
   return -1;
}

/// Adds one entry at (x, y).
Int_t TH2::Fill(Double_t x, Double_t y)
{
   return Fill(x, y, 1.0);
}

/// Adds weight w at (x, y); under/overflow are filled but not in the sums.
Int_t TH2::Fill(Double_t x, Double_t y, Double_t w)
{
   fEntries++;
   Int_t binx = fXaxis.FindBin(x);
   Int_t biny = fYaxis.FindBin(y);
   Int_t bin = GetBin(binx, biny);
   if (!fSumw2.fN && w != 1.0 && !TestBit(kIsNotW)) Sumw2();
   AddBinContent(bin, w);
   if (fSumw2.fN) fSumw2.fArray[bin] += w * w;
   if (binx == 0 || binx > fXaxis.GetNbins() || biny == 0 || biny > fYaxis.GetNbins()) return -1;
   fTsumw += w;
   fTsumw2 += w * w;
   fTsumwx += w * x;
   fTsumwx2 += w * x * x;
   fTsumwy += w * y;
   fTsumwy2 += w * y * y;
   fTsumwxy += w * x * y;
   return bin;
}

/// Global cell binx + (nx+2)*biny, indices clamped to under/overflow.
Int_t TH2::GetBin(Int_t binx, Int_t biny, Int_t) const
{
   Int_t ofy = fYaxis.GetNbins() + 1;
   biny = std::max(0, std::min(biny, ofy));
   Int_t ofx = fXaxis.GetNbins() + 1;
   binx = std::max(0, std::min(binx, ofx));
   return binx + (fXaxis.GetNbins() + 2) * biny;
}

/// The seven 2-D sums, stored or from the cells of the display range.
void TH2::GetStats(Double_t *stats) const
{
   if ((fTsumw == 0 && fEntries > 0) || fXaxis.TestBit(TAxis::kAxisRange) || fYaxis.TestBit(TAxis::kAxisRange)) {
      for (Int_t i = 0; i < 7; ++i) stats[i] = 0;
      for (Int_t biny = fYaxis.GetFirst(); biny <= fYaxis.GetLast(); ++biny) {
         Double_t y = fYaxis.GetBinCenter(biny);
         for (Int_t binx = fXaxis.GetFirst(); binx <= fXaxis.GetLast(); ++binx) {
            Int_t bin = GetBin(binx, biny);
            Double_t x = fXaxis.GetBinCenter(binx);
            Double_t w = RetrieveBinContent(bin);
            Double_t err = GetBinError(bin);
            stats[0] += w;
            stats[1] += err * err;
            stats[2] += w * x;
            stats[3] += w * x * x;
            stats[4] += w * y;
            stats[5] += w * y * y;
            stats[6] += w * x * y;
         }
      }
      return;
   }
   stats[0] = fTsumw;
   stats[1] = fTsumw2;
   stats[2] = fTsumwx;
   stats[3] = fTsumwx2;
   stats[4] = fTsumwy;
   stats[5] = fTsumwy2;
   stats[6] = fTsumwxy;
}

/// Stores the seven 2-D sums.
void TH2::PutStats(Double_t *stats)
{
   TH1::PutStats(stats);
   fTsumwy = stats[4];
   fTsumwy2 = stats[5];
   fTsumwxy = stats[6];
}

/// Reported: a 2-D histogram interpolates in x and y.
Double_t TH2::Interpolate(Double_t) const
{
   Error("Interpolate", "This function must be called with 2 arguments for a TH2");
   return 0;
}

/// Bilinear interpolation between the four bin centres around (x, y);
/// outside bins 1..N it is an error and gives 0.
Double_t TH2::Interpolate(Double_t x, Double_t y) const
{
   Int_t nx = fXaxis.GetNbins(), ny = fYaxis.GetNbins();
   Int_t binx = fXaxis.FindFixBin(x);
   Int_t biny = fYaxis.FindFixBin(y);
   if (binx < 1 || binx > nx || biny < 1 || biny > ny) {
      Error("Interpolate", "Cannot interpolate outside histogram domain.");
      return 0;
   }
   // The quadrant of the bin holding the point picks the neighbours.
   Bool_t right = fXaxis.GetBinUpEdge(binx) - x <= fXaxis.GetBinWidth(binx) / 2;
   Bool_t upper = fYaxis.GetBinUpEdge(biny) - y <= fYaxis.GetBinWidth(biny) / 2;
   Int_t ix1 = right ? binx : binx - 1, iy1 = upper ? biny : biny - 1;
   Double_t x1 = fXaxis.GetBinCenter(ix1), x2 = fXaxis.GetBinCenter(ix1 + 1);
   Double_t y1 = fYaxis.GetBinCenter(iy1), y2 = fYaxis.GetBinCenter(iy1 + 1);
   Int_t bx1 = std::max(1, fXaxis.FindFixBin(x1)), bx2 = std::min(nx, fXaxis.FindFixBin(x2));
   Int_t by1 = std::max(1, fYaxis.FindFixBin(y1)), by2 = std::min(ny, fYaxis.FindFixBin(y2));
   Double_t q11 = RetrieveBinContent(GetBin(bx1, by1));
   Double_t q21 = RetrieveBinContent(GetBin(bx2, by1));
   Double_t q12 = RetrieveBinContent(GetBin(bx1, by2));
   Double_t q22 = RetrieveBinContent(GetBin(bx2, by2));
   Double_t d = (x2 - x1) * (y2 - y1);
   if (d == 0) return q11;
   return (q11 * (x2 - x) * (y2 - y) + q21 * (x - x1) * (y2 - y) + q12 * (x2 - x) * (y - y1) +
           q22 * (x - x1) * (y - y1)) /
          d;
}

/// Reported: three coordinates need a TH3.
Double_t TH2::Interpolate(Double_t, Double_t, Double_t) const
{
   Error("Interpolate", "This function must be called with 2 arguments for a TH2");
   return 0;
}

/// TH1::Reset plus the y sums.
void TH2::Reset(Option_t *option)
{
   TH1::Reset(option);
   TString opt = option;
   opt.ToUpper();
   if (opt.Contains("ICE") && !opt.Contains("S")) return;
   fTsumwy = fTsumwy2 = fTsumwxy = 0;
}

/// Sums the cells of bins firstbin..lastbin across the other axis into a
/// new TH1D; a reversed range means all bins, under/overflow included.
TH1D *TH2::DoProjection(Bool_t onX, const char *name, Int_t firstbin, Int_t lastbin) const
{
   const TAxis &axis = onX ? fXaxis : fYaxis;
   const TAxis &other = onX ? fYaxis : fXaxis;
   const char *suffix = onX ? "_px" : "_py";
   TString pname = name ? name : suffix;
   if (pname == suffix) pname = TString(GetName()) + suffix;
   Bool_t full = lastbin < firstbin;
   if (full) {
      firstbin = 0;
      lastbin = other.GetNbins() + 1;
   }
   firstbin = std::max(0, firstbin);
   lastbin = std::min(other.GetNbins() + 1, lastbin);
   TH1D *h = axis.IsVariableBinSize()
                ? new TH1D(pname, GetTitle(), axis.GetNbins(), axis.GetXbins()->GetArray())
                : new TH1D(pname, GetTitle(), axis.GetNbins(), axis.GetXmin(), axis.GetXmax());
   h->GetXaxis()->SetTitle(axis.GetTitle());
   Bool_t errors = fSumw2.fN > 0;
   if (errors) h->Sumw2();
   Double_t total = 0;
   for (Int_t i = 0; i <= axis.GetNbins() + 1; ++i) {
      Double_t sum = 0, err2 = 0;
      for (Int_t j = firstbin; j <= lastbin; ++j) {
         Int_t bin = onX ? GetBin(i, j) : GetBin(j, i);
         sum += RetrieveBinContent(bin);
         if (errors) err2 += fSumw2.fArray[bin];
      }
      h->SetBinContent(i, sum);
      if (errors) h->SetBinError(i, std::sqrt(err2));
      if (i >= 1 && i <= axis.GetNbins()) total += sum;
   }
   if (full)
      h->SetEntries(fEntries);
   else
      h->SetEntries(std::fabs(total));
   return h;
}

/// Projection onto x over y bins firstybin..lastybin.
TH1D *TH2::ProjectionX(const char *name, Int_t firstybin, Int_t lastybin, Option_t *) const
{
   return DoProjection(kTRUE, name, firstybin, lastybin);
}

/// Projection onto y over x bins firstxbin..lastxbin.
TH1D *TH2::ProjectionY(const char *name, Int_t firstxbin, Int_t lastxbin, Option_t *) const
{
   return DoProjection(kFALSE, name, firstxbin, lastxbin);
}

// ---------------------------------------------------------------- TH2D

/// An unregistered 2-D histogram of one bin each way (9 cells).
TH2D::TH2D() : TH2(), TArrayD()
{
   SetBinsLength(9);
   if (fgDefaultSumw2) Sumw2();
}

/// Equal x and y bins; registers in gDirectory.
TH2D::TH2D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
           Double_t ylow, Double_t yup)
   : TH2(name, title, nbinsx, xlow, xup, nbinsy, ylow, yup)
{
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Variable x bins, equal y bins; registers in gDirectory.
TH2D::TH2D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy, Double_t ylow,
           Double_t yup)
   : TH2(name, title, nbinsx, xbins, nbinsy, ylow, yup)
{
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Equal x bins, variable y bins; registers in gDirectory.
TH2D::TH2D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
           const Double_t *ybins)
   : TH2(name, title, nbinsx, xlow, xup, nbinsy, ybins)
{
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Variable x and y bins; registers in gDirectory.
TH2D::TH2D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy,
           const Double_t *ybins)
   : TH2(name, title, nbinsx, xbins, nbinsy, ybins)
{
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// Variable single-precision x and y bins; registers in gDirectory.
TH2D::TH2D(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins, Int_t nbinsy,
           const Float_t *ybins)
   : TH2(name, title, nbinsx, xbins, nbinsy, ybins)
{
   TArrayD::Set(fNcells);
   if (fgDefaultSumw2) Sumw2();
}

/// A copy without the functions, registered in the current directory.
TH2D::TH2D(const TH2D &h2d) : TH2(), TArrayD()
{
   h2d.Copy(*this);
}

/// Copies h1 (functions excepted) and re-registers in the current directory.
TH2D &TH2D::operator=(const TH2D &h1)
{
   if (this != &h1) h1.Copy(*this);
   return *this;
}

/// TH1's destructor does the unregistering.
TH2D::~TH2D() {}

/// See TH2::Copy.
void TH2D::Copy(TObject &hnew) const
{
   TH2::Copy(hnew);
}

/// TH2::Reset, then all cells to zero.
void TH2D::Reset(Option_t *option)
{
   TH2::Reset(option);
   TArrayD::Reset();
}

/// Resizes the cell array (n < 0: from the axes).
void TH2D::SetBinsLength(Int_t n)
{
   if (n < 0) n = (fXaxis.GetNbins() + 2) * (fYaxis.GetNbins() + 2);
   fNcells = n;
   TArrayD::Set(n);
}
