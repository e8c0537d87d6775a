// TAxis: bin lookup and edges for fixed and variable binning.
#include "TAxis.h"

#include "THashList.h"
#include "TObjString.h"

#include <algorithm>
#include <cstring>
#include <vector>

/// One bin on [0, 1].
TAxis::TAxis() : fNbins(1), fXmin(0), fXmax(1), fFirst(0), fLast(0), fParent(0) {}

/// nbins equal bins over [xmin, xmax].
TAxis::TAxis(Int_t nbins, Double_t xmin, Double_t xmax) : TAxis()
{
   Set(nbins, xmin, xmax);
}

/// nbins bins with the nbins+1 edges at xbins.
TAxis::TAxis(Int_t nbins, const Double_t *xbins) : TAxis()
{
   Set(nbins, xbins);
}

/// A copy; the owner is not copied.
TAxis::TAxis(const TAxis &axis) : TNamed(), TAttAxis(), fNbins(1), fXmin(0), fXmax(1), fFirst(0), fLast(0), fParent(0)
{
   axis.Copy(*this);
}

/// Copies binning, range, attributes, name and title; keeps the owner.
TAxis &TAxis::operator=(const TAxis &rhs)
{
   if (this != &rhs) rhs.Copy(*this);
   return *this;
}

/// Releases the labels.
TAxis::~TAxis()
{
   if (fLabels) fLabels->Delete();
   delete fLabels;
}

/// Copies this axis into axis, keeping axis's owner.
void TAxis::Copy(TObject &obj) const
{
   TAxis &axis = static_cast<TAxis &>(obj);
   TNamed::Copy(axis);
   static_cast<TAttAxis &>(axis) = *this;
   axis.fNbins = fNbins;
   axis.fXmin = fXmin;
   axis.fXmax = fXmax;
   axis.fXbins = fXbins;
   axis.fFirst = fFirst;
   axis.fLast = fLast;
   axis.SetBit(kAxisRange, TestBit(kAxisRange));
   axis.SetBit(kCenterTitle, TestBit(kCenterTitle));
   if (axis.fLabels) axis.fLabels->Delete();
   delete axis.fLabels;
   axis.fLabels = 0;
   if (!fLabels) return;
   axis.fLabels = new THashList;
   TIter next(fLabels);
   while (TObject *label = next()) {
      TObjString *copy = new TObjString(label->GetName());
      copy->SetUniqueID(label->GetUniqueID());
      axis.fLabels->Add(copy);
   }
}

/// Centres the axis title (or not).
void TAxis::CenterTitle(Bool_t center)
{
   SetBit(kCenterTitle, center);
}

/// Centre of bin; outside 1..nbins, and for fixed bins, from the limits.
Double_t TAxis::GetBinCenter(Int_t bin) const
{
   if (!fXbins.fN || bin < 1 || bin > fNbins) {
      Double_t w = (fXmax - fXmin) / Double_t(fNbins);
      return fXmin + (bin - 1) * w + 0.5 * w;
   }
   return fXbins.fArray[bin - 1] + 0.5 * (fXbins.fArray[bin] - fXbins.fArray[bin - 1]);
}

/// Low edge of bin; outside 1..nbins, and for fixed bins, from the limits.
Double_t TAxis::GetBinLowEdge(Int_t bin) const
{
   if (fXbins.fN && bin > 0 && bin <= fNbins) return fXbins.fArray[bin - 1];
   Double_t w = (fXmax - fXmin) / Double_t(fNbins);
   return fXmin + (bin - 1) * w;
}

/// Upper edge of bin; outside 1..nbins, and for fixed bins, from the limits.
Double_t TAxis::GetBinUpEdge(Int_t bin) const
{
   if (fXbins.fN && bin > 0 && bin <= fNbins) return fXbins.fArray[bin];
   Double_t w = (fXmax - fXmin) / Double_t(fNbins);
   return fXmin + bin * w;
}

/// Width of bin; the index is clamped to 1..nbins.
Double_t TAxis::GetBinWidth(Int_t bin) const
{
   if (fNbins <= 0) return 0;
   if (fXbins.fN <= 0) return (fXmax - fXmin) / Double_t(fNbins);
   bin = std::max(1, std::min(bin, fNbins));
   return fXbins.fArray[bin] - fXbins.fArray[bin - 1];
}

/// Same as FindFixBin: these axes never extend.
Int_t TAxis::FindBin(Double_t x)
{
   return FindFixBin(x);
}

/// The bin labelled label; these axes never extend, so an unknown label is
/// ignored (-1), as ROOT does for an axis that is not alphanumeric.
Int_t TAxis::FindBin(const char *label)
{
   Int_t bin = FindFixBin(label);
   if (bin < 0)
      Info("FindBin", "Label %s is not in the list and the axis is not alphanumeric - ignore it", label ? label : "");
   return bin;
}

/// The bin labelled label, or -1.
Int_t TAxis::FindFixBin(const char *label) const
{
   if (!fLabels || !label) return -1;
   TIter next(fLabels);
   while (TObject *obj = next())
      if (std::strcmp(obj->GetName(), label) == 0) return (Int_t)obj->GetUniqueID();
   return -1;
}

/// The label of bin, or "" when it has none.
const char *TAxis::GetBinLabel(Int_t bin) const
{
   if (!fLabels || bin <= 0 || bin > fNbins) return "";
   TIter next(fLabels);
   while (TObject *obj = next())
      if ((Int_t)obj->GetUniqueID() == bin) return obj->GetName();
   return "";
}

/// Labels bin (1..nbins), replacing its former label.
void TAxis::SetBinLabel(Int_t bin, const char *label)
{
   if (bin <= 0 || bin > fNbins) {
      Error("SetBinLabel", "Illegal bin number: %d", bin);
      return;
   }
   if (!fLabels) fLabels = new THashList;
   TIter next(fLabels);
   while (TObject *obj = next()) {
      TObjString *old = dynamic_cast<TObjString *>(obj);
      if (old && (Int_t)old->GetUniqueID() == bin) {
         old->SetString(label ? label : "");
         return;
      }
   }
   TObjString *obj = new TObjString(label ? label : "");
   obj->SetUniqueID((UInt_t)bin);
   fLabels->Add(obj);
}

/// Bin holding x: 0 below xmin; nbins+1 at or above xmax and for NaN.
Int_t TAxis::FindFixBin(Double_t x) const
{
   if (x < fXmin) return 0;
   if (!(x < fXmax)) return fNbins + 1;
   if (!fXbins.fN) {
      // Computed in double and bounded before the conversion, so that
      // infinite or overflowing limits cannot make it undefined.
      const Double_t f = fNbins * (x - fXmin) / (fXmax - fXmin);
      if (!(f >= 0)) return 0;
      if (!(f < fNbins)) return fNbins + 1;
      return 1 + int(f);
   }
   const Double_t *edges = fXbins.fArray;
   Int_t last = std::upper_bound(edges, edges + fXbins.fN, x) - edges; // edges <= x
   return std::max(0, std::min(last, fNbins + 1));
}

/// nbins equal bins over [xmin, xmax]; nbins below 1 is refused.
void TAxis::Set(Int_t nbins, Double_t xmin, Double_t xmax)
{
   if (nbins < 1) {
      Error("Set", "number of bins must be positive, got %d", nbins);
      return;
   }
   fNbins = nbins;
   fXmin = xmin;
   fXmax = xmax;
   fXbins.Set(0);
}

/// Variable bins from single-precision edges.
void TAxis::Set(Int_t nbins, const Float_t *xbins)
{
   if (nbins < 1 || !xbins) {
      Error("Set", "need a positive number of bins and their edges");
      return;
   }
   std::vector<Double_t> edges(xbins, xbins + nbins + 1);
   Set(nbins, edges.data());
}

/// Variable bins from nbins+1 increasing edges; anything else is refused.
void TAxis::Set(Int_t nbins, const Double_t *xbins)
{
   if (nbins < 1 || !xbins) {
      Error("Set", "need a positive number of bins and their edges");
      return;
   }
   for (Int_t i = 0; i < nbins; ++i)
      if (!(xbins[i] < xbins[i + 1])) {
         Error("Set", "bins must be in increasing order");
         return;
      }
   fNbins = nbins;
   fXbins.Set(nbins + 1, xbins);
   fXmin = xbins[0];
   fXmax = xbins[nbins];
}

/// Display range in bins; (0,0), reversed or wholly outside ranges reset it.
void TAxis::SetRange(Int_t first, Int_t last)
{
   Int_t ncells = fNbins + 1;
   if (last < first || (first < 0 && last < 0) || (first < 0 && last > ncells) ||
       (first > ncells && last > ncells) || (first == 0 && last == 0)) {
      fFirst = 1;
      fLast = fNbins;
      SetBit(kAxisRange, kFALSE);
      return;
   }
   fFirst = std::max(first, 0);
   fLast = std::min(last, ncells);
   SetBit(kAxisRange, kTRUE);
}

/// Display range in axis units, the bins holding ufirst and ulast.
void TAxis::SetRangeUser(Double_t ufirst, Double_t ulast)
{
   Int_t first = FindFixBin(ufirst);
   Int_t last = FindFixBin(ulast);
   if (last > first && last <= fNbins && GetBinLowEdge(last) == ulast) --last;
   SetRange(first, last);
}

/// First bin of the display range (1 when no range is set).
Int_t TAxis::GetFirst() const
{
   return TestBit(kAxisRange) ? fFirst : 1;
}

/// Last bin of the display range (nbins when no range is set).
Int_t TAxis::GetLast() const
{
   return TestBit(kAxisRange) ? fLast : fNbins;
}
