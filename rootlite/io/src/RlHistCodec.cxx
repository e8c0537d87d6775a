// Histogram records (layout in FORMAT.md): encoding, checked parsing, and
// decoding into an existing histogram without reallocating when possible.
#include "RlHistCodec.h"

#include "TArrayD.h"
#include "TAxis.h"
#include "TH1.h"
#include "TH2.h"

#include <cmath>
#include <vector>

namespace rootlite {
namespace io {

namespace {

const uint16_t kHistVersion = 1;
const int32_t kMaxContours = 1 << 20;
const uint32_t kMaxStats = 13;

/// True when bin arithmetic on these limits stays finite: bin lookups scale
/// the distance from xmin by the bin count.
bool FiniteRange(double nbins, double xmin, double xmax)
{
   return std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite((xmax - xmin) * nbins);
}

/// Appends one axis: title, title offset, binning and, when variable, its edges.
void EncodeAxis(const TAxis *a, WBuffer &b)
{
   b.Str(a->GetTitle());
   b.F32(a->GetTitleOffset());
   b.I32(a->GetNbins());
   b.F64(a->GetXmin());
   b.F64(a->GetXmax());
   bool variable = a->IsVariableBinSize() && a->GetXbins()->GetSize() == a->GetNbins() + 1;
   b.U8(variable ? 1 : 0);
   if (variable) b.F64Array(a->GetXbins()->GetArray(), a->GetNbins() + 1);
}

/// Reads one axis; the bin count must be positive and its edges must fit.
bool ParseAxis(RBuffer &r, AxisView &a)
{
   a.fTitle = r.Str(a.fTitleLen);
   a.fTitleOffset = r.F32();
   a.fNbins = r.I32();
   a.fXmin = r.F64();
   a.fXmax = r.F64();
   uint8_t variable = r.U8();
   if (!r.Ok() || a.fNbins <= 0 || variable > 1 || !FiniteRange(a.fNbins, a.fXmin, a.fXmax)) return false;
   a.fEdges = 0;
   if (variable) {
      if (!r.Fits((uint64_t)a.fNbins + 1, 8)) return false;
      a.fEdges = r.Take(((uint64_t)a.fNbins + 1) * 8);
      if (!r.Ok()) return false;
      // Edges must be finite and rise, so bin searches stay well defined.
      double prev = -HUGE_VAL, cur;
      for (int32_t i = 0; i <= a.fNbins; ++i) {
         RBuffer::CopyF64(&cur, a.fEdges + 8 * (uint64_t)i, 1);
         if (!(cur >= prev) || !std::isfinite(cur)) return false;
         prev = cur;
      }
   }
   return r.Ok();
}

/// The axis of h for dimension i (0 = x, 1 = y).
TAxis *AxisOf(TH1 *h, int i)
{
   return i == 0 ? h->GetXaxis() : h->GetYaxis();
}

/// Edges of a stored axis as doubles (computed for fixed bins).
void EdgesOf(const AxisView &a, std::vector<double> &e)
{
   e.resize((size_t)a.fNbins + 1);
   if (a.fEdges) {
      RBuffer::CopyF64(e.data(), a.fEdges, e.size());
      return;
   }
   double w = (a.fXmax - a.fXmin) / a.fNbins;
   for (int32_t i = 0; i <= a.fNbins; ++i) e[i] = a.fXmin + i * w;
}

/// True when the axis already has the stored binning.
bool SameBinning(const TAxis *ax, const AxisView &a)
{
   if (ax->GetNbins() != a.fNbins || ax->GetXmin() != a.fXmin || ax->GetXmax() != a.fXmax) return false;
   bool variable = ax->IsVariableBinSize();
   if (variable != (a.fEdges != 0)) return false;
   if (!variable) return true;
   const TArrayD *e = ax->GetXbins();
   return e->GetSize() == a.fNbins + 1 && std::memcmp(e->GetArray(), a.fEdges, e->GetSize() * 8) == 0;
}

/// Gives h the stored binning of all its axes, keeping it when unchanged.
void ApplyBinning(const HistView &v, TH1 *h)
{
   bool same = true;
   for (int i = 0; i < v.fDim; ++i) same = same && SameBinning(AxisOf(h, i), v.fAxis[i]);
   if (same) return;
   const AxisView &x = v.fAxis[0], &y = v.fAxis[1];
   bool variable = x.fEdges || (v.fDim == 2 && y.fEdges);
   if (!variable) {
      if (v.fDim == 1)
         h->SetBins(x.fNbins, x.fXmin, x.fXmax);
      else
         h->SetBins(x.fNbins, x.fXmin, x.fXmax, y.fNbins, y.fXmin, y.fXmax);
      return;
   }
   static thread_local std::vector<double> ex, ey;
   EdgesOf(x, ex);
   if (v.fDim == 1) {
      h->SetBins(x.fNbins, ex.data());
   } else {
      EdgesOf(y, ey);
      h->SetBins(x.fNbins, ex.data(), y.fNbins, ey.data());
   }
   // A fixed axis beside a variable one keeps its fixed form.
   for (int i = 0; i < v.fDim; ++i)
      if (!v.fAxis[i].fEdges) AxisOf(h, i)->Set(v.fAxis[i].fNbins, v.fAxis[i].fXmin, v.fAxis[i].fXmax);
}

/// Restores the contour levels and whether the user set them.
void ApplyContour(const HistView &v, TH1 *h)
{
   Int_t cur = h->GetContour();
   if (v.fNcontour == 0) {
      if (cur != 0) h->SetContour(0);
   } else {
      static thread_local std::vector<double> lv;
      lv.resize(v.fNcontour);
      RBuffer::CopyF64(lv.data(), v.fContour, lv.size());
      bool same = cur == v.fNcontour;
      for (Int_t i = 0; same && i < cur; ++i) same = h->GetContourLevel(i) == lv[i];
      if (!same) h->SetContour(v.fNcontour, lv.data());
   }
   if (v.fUserContour)
      h->SetBit(TH1::kUserContour);
   else
      h->ResetBit(TH1::kUserContour);
}

/// Restores the per-bin squared weights, or drops them when none were stored.
void ApplySumw2(const HistView &v, TH1 *h)
{
   if (!v.fHasSumw2) {
      if (h->GetSumw2N()) h->Sumw2(kFALSE);
      return;
   }
   if (h->GetSumw2N() != (Int_t)v.fNcells) h->Sumw2(kTRUE);
   RBuffer::CopyF64(h->GetSumw2()->GetArray(), v.fSumw2, v.fNcells);
}

} // namespace

/// Dimension of a stored histogram class, 0 for any other class.
int HistClassDim(const char *classname)
{
   if (!classname) return 0;
   if (std::strcmp(classname, "TH1D") == 0) return 1;
   if (std::strcmp(classname, "TH2D") == 0) return 2;
   return 0;
}

/// A default-constructed histogram of that class (never in a directory).
TH1 *NewHist(const char *classname)
{
   switch (HistClassDim(classname)) {
   case 1: return new TH1D();
   case 2: return new TH2D();
   default: return 0;
   }
}

/// True when the limits and edges of an axis are finite, as readers require.
static bool FiniteAxis(const TAxis *a)
{
   if (!FiniteRange(a->GetNbins(), a->GetXmin(), a->GetXmax())) return false;
   const TArrayD *e = a->GetXbins();
   for (Int_t i = 0; i < e->GetSize(); ++i)
      if (!std::isfinite(e->GetArray()[i])) return false;
   return true;
}

const char *WhyNotStorable(const TH1 *h)
{
   if (!h || !HistClassDim(h->ClassName()) || !dynamic_cast<const TArrayD *>(h)) return "its class cannot be stored";
   if (!FiniteAxis(h->GetXaxis()) || (HistClassDim(h->ClassName()) == 2 && !FiniteAxis(h->GetYaxis())))
      return "its axis limits are not finite";
   return 0;
}

/// Appends the record of h, in the order FORMAT.md gives.
bool EncodeHist(const TH1 *h, WBuffer &b)
{
   if (WhyNotStorable(h)) return false;
   int dim = HistClassDim(h->ClassName());
   const TArrayD *cells = dynamic_cast<const TArrayD *>(h);
   TH1 *mh = const_cast<TH1 *>(h); // GetContour is not const in ROOT
   b.U16(kHistVersion);
   b.Str(h->GetName());
   b.Str(h->GetTitle());
   b.U8((uint8_t)dim);
   EncodeAxis(h->GetXaxis(), b);
   if (dim == 2) {
      EncodeAxis(h->GetYaxis(), b);
   } else {
      b.Str(h->GetYaxis()->GetTitle());
      b.F32(h->GetYaxis()->GetTitleOffset());
   }
   b.F64(h->GetEntries());
   b.F64(h->GetMaximumStored());
   b.F64(h->GetMinimumStored());
   Double_t stats[kMaxStats] = {0};
   h->GetStats(stats);
   uint32_t nstats = dim == 1 ? 4 : 7;
   b.U32(nstats);
   b.F64Array(stats, nstats);
   Int_t ncont = mh->GetContour();
   b.I32(ncont);
   b.U8(h->TestBit(TH1::kUserContour) ? 1 : 0);
   for (Int_t i = 0; i < ncont; ++i) b.F64(h->GetContourLevel(i));
   b.U64((uint64_t)cells->GetSize());
   b.F64Array(cells->GetArray(), cells->GetSize());
   bool sumw2 = h->GetSumw2N() == cells->GetSize() && cells->GetSize() > 0;
   b.U8(sumw2 ? 1 : 0);
   if (sumw2) b.F64Array(h->GetSumw2()->GetArray(), cells->GetSize());
   return true;
}

/// Checks a whole record and points the view into it.
bool ParseHist(const unsigned char *p, uint64_t n, HistView &v)
{
   RBuffer r(p, n);
   if (r.U16() != kHistVersion) return false;
   v.fName = r.Str(v.fNameLen);
   v.fTitle = r.Str(v.fTitleLen);
   v.fDim = r.U8();
   if (!r.Ok() || v.fDim < 1 || v.fDim > 2) return false;
   uint64_t expect = 1;
   for (int i = 0; i < v.fDim; ++i) {
      if (!ParseAxis(r, v.fAxis[i])) return false;
      expect *= (uint64_t)v.fAxis[i].fNbins + 2;
   }
   if (v.fDim == 1) {
      v.fYTitle.fTitle = r.Str(v.fYTitle.fTitleLen);
      v.fYTitle.fTitleOffset = r.F32();
   }
   v.fEntries = r.F64();
   v.fMaximum = r.F64();
   v.fMinimum = r.F64();
   v.fNstats = r.U32();
   if (!r.Ok() || v.fNstats != (v.fDim == 1 ? 4u : 7u) || !r.Fits(v.fNstats, 8)) return false;
   v.fStats = r.Take((uint64_t)v.fNstats * 8);
   v.fNcontour = r.I32();
   uint8_t user = r.U8();
   if (!r.Ok() || v.fNcontour < 0 || v.fNcontour > kMaxContours || user > 1 || !r.Fits(v.fNcontour, 8)) return false;
   v.fUserContour = user;
   v.fContour = r.Take((uint64_t)v.fNcontour * 8);
   v.fNcells = r.U64();
   // The cell count follows from the axes; it must also fit in the record.
   if (!r.Ok() || v.fNcells != expect || v.fNcells > (uint64_t)INT32_MAX || !r.Fits(v.fNcells, 8)) return false;
   v.fCells = r.Take(v.fNcells * 8);
   uint8_t sumw2 = r.U8();
   if (!r.Ok() || sumw2 > 1) return false;
   v.fHasSumw2 = sumw2;
   v.fSumw2 = 0;
   if (sumw2) {
      if (!r.Fits(v.fNcells, 8)) return false;
      v.fSumw2 = r.Take(v.fNcells * 8);
   }
   return r.Ok() && r.Left() == 0;
}

/// True when the string s equals the stored string p of n bytes. Names and
/// titles are short: an inline loop is cheaper than the library call.
inline bool SameText(const TString &s, const char *p, uint32_t n)
{
   if ((uint32_t)s.Length() != n) return false;
   const char *c = s.Data();
   if (n > 64) return std::memcmp(c, p, n) == 0;
   uint32_t i = 0;
   for (; i + 8 <= n; i += 8) {
      uint64_t a, b;
      std::memcpy(&a, c + i, 8);
      std::memcpy(&b, p + i, 8);
      if (a != b) return false;
   }
   for (; i < n; ++i)
      if (c[i] != p[i]) return false;
   return true;
}

/// Decoding that reaches into the histogram's members: only what differs
/// from the histogram's current state is set, and the cells are copied
/// straight into its arrays.
struct HistAccess {
   static void AxisTitle(TAxis &ax, const AxisView &a)
   {
      if (!SameText(ax.fTitle, a.fTitle, a.fTitleLen)) ax.fTitle = a.fTitle;
      ax.fTitleOffset = a.fTitleOffset;
   }

   static bool Apply(const HistView &v, TH1 *h, TArrayD *cells)
   {
      if (!SameText(h->fName, v.fName, v.fNameLen)) h->SetName(v.fName);
      if (!SameText(h->fTitle, v.fTitle, v.fTitleLen)) h->fTitle = v.fTitle; // stored titles are already split
      ApplyBinning(v, h);
      if ((uint64_t)cells->fN != v.fNcells) return false;
      AxisTitle(h->fXaxis, v.fAxis[0]);
      AxisTitle(h->fYaxis, v.fDim == 2 ? v.fAxis[1] : v.fYTitle);
      RBuffer::CopyF64(cells->fArray, v.fCells, v.fNcells);
      if (v.fHasSumw2 || h->fSumw2.fN) ApplySumw2(v, h);
      if (v.fNcontour || h->fContour.fN) ApplyContour(v, h);
      if (v.fUserContour)
         h->SetBit(TH1::kUserContour);
      else
         h->ResetBit(TH1::kUserContour);
      h->fMaximum = v.fMaximum;
      h->fMinimum = v.fMinimum;
      Double_t stats[kMaxStats]; // exactly the sums of the histogram's dimension
      RBuffer::CopyF64(stats, v.fStats, v.fNstats);
      if (v.fDim == 1) {
         h->fTsumw = stats[0];
         h->fTsumw2 = stats[1];
         h->fTsumwx = stats[2];
         h->fTsumwx2 = stats[3];
      } else {
         h->PutStats(stats);
      }
      h->fEntries = v.fEntries;
      return true;
   }
};

/// Decodes a parsed record into any histogram of the right class.
bool ApplyHist(const HistView &v, TH1 *h)
{
   HistTarget t;
   return t.Resolve(h) && t.Apply(v);
}

/// Casts obj once; the same object of the same type is taken from the cache.
bool HistTarget::Resolve(TObject *obj)
{
   if (!obj) return false;
   const std::type_info &type = typeid(*obj);
   if (obj == fObj && &type == fType) return fDim != 0;
   fObj = obj;
   fType = &type;
   fHist = dynamic_cast<TH1 *>(obj);
   fCells = dynamic_cast<TArrayD *>(obj);
   fDim = fHist && fCells ? HistClassDim(obj->ClassName()) : 0;
   return fDim != 0;
}

/// Decodes into the resolved histogram when the dimensions agree.
bool HistTarget::Apply(const HistView &v) const
{
   return fDim != 0 && fDim == v.fDim && HistAccess::Apply(v, fHist, fCells);
}

} // namespace io
} // namespace rootlite
