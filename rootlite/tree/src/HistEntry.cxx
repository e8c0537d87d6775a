// rootlite: quick reading of TH1D entries of curve trees.
#include "HistEntry.h"

#include "TAxis.h"
#include "TClass.h"
#include "TH1.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace rootlite {
namespace tree {

namespace {

/// A bounded big-endian cursor; once a read passes the end it stays failed.
class Cursor {
   const char *fCur, *fEnd;
   bool fOk = true;

public:
   Cursor(const char *p, const char *end) : fCur(p), fEnd(end) {}
   bool Ok() const { return fOk; }
   const char *Cur() const { return fCur; }
   const char *Take(Long64_t n)
   {
      if (!fOk || n < 0 || n > fEnd - fCur) {
         fOk = false;
         return 0;
      }
      const char *p = fCur;
      fCur += n;
      return p;
   }
   template <class T> T Get()
   {
      const char *p = Take(sizeof(T));
      if (!p) return T();
      T v;
      if constexpr (sizeof(T) == 1) {
         std::memcpy(&v, p, 1);
      } else {
         typedef std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>> U;
         U u;
         std::memcpy(&u, p, sizeof(U));
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
         if constexpr (sizeof(U) == 2) u = __builtin_bswap16(u);
         else if constexpr (sizeof(U) == 4) u = __builtin_bswap32(u);
         else u = __builtin_bswap64(u);
#endif
         std::memcpy(&v, &u, sizeof(U));
      }
      return v;
   }
   /// A byte count and version: the version must be v, the count must match
   /// where the part ends (checked by End).
   const char *Begin(Short_t v)
   {
      const UInt_t count = Get<UInt_t>();
      const char *end = fCur + (count & ~0x40000000u);
      if (!(count & 0x40000000u) || Get<Short_t>() != v || end > fEnd) fOk = false;
      return end;
   }
   bool End(const char *end)
   {
      fOk = fOk && fCur == end;
      return fOk;
   }
   Span String()
   {
      Span s;
      Int_t n = (UChar_t)Get<Char_t>();
      if (n == 255) n = Get<Int_t>();
      s.fData = Take(n);
      s.fLength = n;
      return s;
   }
   /// A TObject part: version 1, unique id, bits (no process id).
   void Object()
   {
      const Short_t v = Get<Short_t>();
      Get<UInt_t>();
      const UInt_t bits = Get<UInt_t>();
      if (v != 1 || (bits & (1u << 4))) fOk = false;
   }
   void Named(Span &name, Span &title)
   {
      const char *end = Begin(1);
      Object();
      name = String();
      title = String();
      End(end);
   }
   /// A counted double array (TArrayD): n, then n big-endian doubles.
   const char *Doubles(Int_t &n)
   {
      n = Get<Int_t>();
      if (n < 0) fOk = false;
      return Take((Long64_t)n * 8);
   }
};

bool ParseAxis(Cursor &c, AxisEntry &a)
{
   const char *end = c.Begin(10);
   c.Named(a.fName, a.fTitle);
   const char *att = c.Begin(4);
   a.fNdivisions = c.Get<Int_t>();
   a.fAxisColor = c.Get<Short_t>();
   a.fLabelColor = c.Get<Short_t>();
   a.fLabelFont = c.Get<Short_t>();
   a.fLabelOffset = c.Get<Float_t>();
   a.fLabelSize = c.Get<Float_t>();
   a.fTickLength = c.Get<Float_t>();
   a.fTitleOffset = c.Get<Float_t>();
   a.fTitleSize = c.Get<Float_t>();
   a.fTitleColor = c.Get<Short_t>();
   a.fTitleFont = c.Get<Short_t>();
   c.End(att);
   a.fNbins = c.Get<Int_t>();
   a.fXmin = c.Get<Double_t>();
   a.fXmax = c.Get<Double_t>();
   a.fEdges = c.Doubles(a.fNedges);
   a.fFirst = c.Get<Int_t>();
   a.fLast = c.Get<Int_t>();
   c.Get<UShort_t>(); // fBits2
   c.Get<Char_t>();   // fTimeDisplay
   a.fTimeFormat = c.String();
   const bool noLabels = c.Get<UInt_t>() == 0 && c.Get<UInt_t>() == 0;
   return c.End(end) && noLabels && a.fNbins > 0 && (a.fNedges == 0 || a.fNedges == a.fNbins + 1);
}

/// The empty list of functions: a TList streamed in place (a "->" member)
/// with no entries.
bool ParseNoFunctions(Cursor &c)
{
   const char *list = c.Begin(5);
   c.Object();
   c.String();
   const bool none = c.Get<Int_t>() == 0;
   return c.End(list) && none;
}

void CopyDoubles(const char *p, Int_t n, Double_t *out);

/// True when s holds the text of t (no copy of t made, t read no further
/// than its end). Text holding a zero byte is never the same: it is set
/// again, as it is.
bool Same(const Span &s, const char *t)
{
   if (!t) t = "";
   const Int_t n = s.fLength;
   for (Int_t i = 0; i < n; ++i)
      if (t[i] != s.fData[i] || t[i] == 0) return false;
   return t[n] == 0;
}

/// Sets to to the bytes of s, unless it holds them already (its buffer reused).
void Assign(TString &to, const Span &s)
{
   if (to.Length() == s.fLength && (s.fLength == 0 || std::memcmp(to.Data(), s.fData, (size_t)s.fLength) == 0)) return;
   to.Resize(s.fLength);
   if (s.fLength) std::memcpy(&to[0], s.fData, (size_t)s.fLength);
}

/// True when the n big-endian doubles at p equal those at have.
bool SameDoubles(const char *p, Int_t n, const Double_t *have)
{
   Double_t v[64];
   for (Int_t i = 0; i < n; i += 64) {
      const Int_t k = n - i < 64 ? n - i : 64;
      CopyDoubles(p + 8 * (size_t)i, k, v);
      if (std::memcmp(v, have + i, 8 * (size_t)k) != 0) return false;
   }
   return true;
}

/// n big-endian doubles at p into out.
void CopyDoubles(const char *p, Int_t n, Double_t *out)
{
   for (Int_t i = 0; i < n; ++i) {
      uint64_t w;
      std::memcpy(&w, p + 8 * (size_t)i, 8);
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      w = __builtin_bswap64(w);
#endif
      std::memcpy(out + i, &w, 8);
   }
}

/// The axis's display range and name, title and time format, set by the
/// members the file layer reaches (as the general reading does).
void ApplyAxis(const AxisEntry &a, TAxis &axis)
{
   static const rootlite::MemberIO *first = TClass::GetClass("TAxis")->GetMemberIO("fFirst");
   static const rootlite::MemberIO *last = TClass::GetClass("TAxis")->GetMemberIO("fLast");
   const bool edges = a.fNedges > 0;
   bool same = axis.GetNbins() == a.fNbins && axis.GetXmin() == a.fXmin && axis.GetXmax() == a.fXmax &&
               axis.IsVariableBinSize() == edges;
   if (same && edges) same = axis.GetXbins()->fN == a.fNedges && SameDoubles(a.fEdges, a.fNedges, axis.GetXbins()->fArray);
   if (!same) {
      if (edges) {
         std::vector<Double_t> e(a.fNedges);
         CopyDoubles(a.fEdges, a.fNedges, e.data());
         axis.Set(a.fNbins, e.data());
      } else {
         axis.Set(a.fNbins, a.fXmin, a.fXmax);
      }
   }
   Assign(axis.NameBytes(), a.fName);
   Assign(axis.TitleBytes(), a.fTitle);
   axis.SetNdivisions(a.fNdivisions);
   axis.SetAxisColor(a.fAxisColor);
   axis.SetLabelColor(a.fLabelColor);
   axis.SetLabelFont(a.fLabelFont);
   axis.SetLabelOffset(a.fLabelOffset);
   axis.SetLabelSize(a.fLabelSize);
   axis.SetTickLength(a.fTickLength);
   axis.SetTitleOffset(a.fTitleOffset);
   axis.SetTitleSize(a.fTitleSize);
   axis.SetTitleColor(a.fTitleColor);
   axis.SetTitleFont(a.fTitleFont);
   TObject *obj = &axis;
   if (first && first->fSet) first->fSet(obj, a.fFirst);
   if (last && last->fSet) last->fSet(obj, a.fLast);
}

} // namespace

/// Parses one TH1D entry (TH1 version 8 of ROOT 6.22's layout, then TArrayD).
bool ParseHistEntry(const char *p, const char *end, HistEntry &e)
{
   Cursor c(p, end);
   const char *th1 = c.Begin(8);
   c.Named(e.fName, e.fTitle);
   const char *att = c.Begin(2);
   e.fLineColor = c.Get<Short_t>();
   e.fLineStyle = c.Get<Short_t>();
   e.fLineWidth = c.Get<Short_t>();
   c.End(att);
   att = c.Begin(2);
   e.fFillColor = c.Get<Short_t>();
   e.fFillStyle = c.Get<Short_t>();
   c.End(att);
   att = c.Begin(2);
   e.fMarkerColor = c.Get<Short_t>();
   e.fMarkerStyle = c.Get<Short_t>();
   e.fMarkerSize = c.Get<Float_t>();
   c.End(att);
   e.fNcells = c.Get<Int_t>();
   for (AxisEntry &a : e.fAxis)
      if (!ParseAxis(c, a)) return false;
   c.Get<Short_t>(); // fBarOffset
   c.Get<Short_t>(); // fBarWidth
   for (Double_t &s : e.fStats) s = c.Get<Double_t>();
   e.fContour = c.Doubles(e.fNcontour);
   e.fSumw2 = c.Doubles(e.fNsumw2);
   e.fOption = c.String();
   // An option holding a zero byte is kept whole by the general reading only.
   if (!c.Ok() || (e.fOption.fLength && std::memchr(e.fOption.fData, 0, (size_t)e.fOption.fLength)) || !ParseNoFunctions(c))
      return false;
   const bool noBuffer = c.Get<Int_t>() == 0 && c.Get<Char_t>() == 0;
   c.Get<Int_t>(); // fBinStatErrOpt
   c.Get<Int_t>(); // fStatOverflows
   if (!c.End(th1) || !noBuffer) return false;
   e.fCells = c.Doubles(e.fNcells2);
   const Int_t ncells = e.fAxis[0].fNbins + 2; // one dimension
   return c.Ok() && c.Cur() == end && e.fNcells == ncells && e.fNcells2 == ncells &&
          (e.fNsumw2 == 0 || e.fNsumw2 == ncells) && e.fAxis[1].fNbins == 1 && e.fAxis[2].fNbins == 1;
}

/// Puts a parsed entry into h: what the general reading sets, arrays reused.
void ApplyHistEntry(const HistEntry &e, TH1D &h)
{
   // The stored name and title as they are (a title's ';' names no axis titles here).
   Assign(h.NameBytes(), e.fName);
   Assign(h.TitleBytes(), e.fTitle);
   h.SetLineColor(e.fLineColor);
   h.SetLineStyle(e.fLineStyle);
   h.SetLineWidth(e.fLineWidth);
   h.SetFillColor(e.fFillColor);
   h.SetFillStyle(e.fFillStyle);
   h.SetMarkerColor(e.fMarkerColor);
   h.SetMarkerStyle(e.fMarkerStyle);
   h.SetMarkerSize(e.fMarkerSize);
   ApplyAxis(e.fAxis[0], *h.GetXaxis());
   ApplyAxis(e.fAxis[1], *h.GetYaxis());
   ApplyAxis(e.fAxis[2], *h.GetZaxis());
   if (h.GetNcells() != e.fNcells) h.SetBins(e.fAxis[0].fNbins, e.fAxis[0].fXmin, e.fAxis[0].fXmax);
   if (h.fN != e.fNcells2) h.TArrayD::Set(e.fNcells2);
   CopyDoubles(e.fCells, e.fNcells2, h.fArray);
   h.SetEntries(e.fStats[0]);
   Double_t stats[4] = {e.fStats[1], e.fStats[2], e.fStats[3], e.fStats[4]};
   h.PutStats(stats);
   h.SetMaximum(e.fStats[5]);
   h.SetMinimum(e.fStats[6]);
   h.SetNormFactor(e.fStats[7]);
   TArrayD &sumw2 = *h.GetSumw2();
   if (sumw2.fN != e.fNsumw2) sumw2.Set(e.fNsumw2);
   CopyDoubles(e.fSumw2, e.fNsumw2, sumw2.fArray);
   static const rootlite::MemberIO *contour = TClass::GetClass("TH1")->GetMemberIO("fContour");
   if (contour && contour->fSub) {
      TArrayD &levels = *static_cast<TArrayD *>(contour->fSub(static_cast<TObject *>(&h)));
      if (levels.fN != e.fNcontour) levels.Set(e.fNcontour);
      CopyDoubles(e.fContour, e.fNcontour, levels.fArray);
   }
   if (!Same(e.fOption, h.GetOption())) h.SetOption(TString(e.fOption.fData, e.fOption.fLength));
}

} // namespace tree
} // namespace rootlite
