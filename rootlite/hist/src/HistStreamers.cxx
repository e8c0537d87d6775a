// The records of the histogram classes: which members the file layer
// reaches (read by the file's own layout of each class version, written in
// ROOT 6.22's), the classes' registrations, and the checks that a read
// histogram is whole before it is handed out.
#include "TBuffer.h"
#include "TClass.h"
#include "TError.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "THashList.h"
#include "TList.h"
#include "TObjString.h"

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

using rootlite::MemberIO;

namespace rootlite {
// The members, by class; the pointer given is TObject* for TObject classes.
struct HistMembers {
   static TH1 *H(void *p) { return static_cast<TH1 *>(static_cast<TObject *>(p)); }
   static const TH1 *H(const void *p) { return static_cast<const TH1 *>(static_cast<const TObject *>(p)); }
   static TH2 *H2(void *p) { return static_cast<TH2 *>(static_cast<TObject *>(p)); }
   static const TH2 *H2(const void *p) { return static_cast<const TH2 *>(static_cast<const TObject *>(p)); }
   static TAxis *A(void *p) { return static_cast<TAxis *>(static_cast<TObject *>(p)); }
   static const TAxis *A(const void *p) { return static_cast<const TAxis *>(static_cast<const TObject *>(p)); }
   static TH1D *D(void *p) { return static_cast<TH1D *>(static_cast<TObject *>(p)); }
   static TH2D *D2(void *p) { return static_cast<TH2D *>(static_cast<TObject *>(p)); }

   static void ReadFunctions(void *p, TBuffer &b, Int_t);
   static void ReadLabels(void *p, TBuffer &b, Int_t);
   static void WriteLabels(const void *p, TBuffer &b) { b.WriteObject(A(p)->fLabels); }
   static void WriteFunctions(const void *p, TBuffer &b);
   static void DropObject(void *, TBuffer &b, Int_t) { rootlite::DeleteRead(b.ReadObject(TClass::GetClass("TObject"))); }
   static void WriteNull(const void *, TBuffer &b) { b.WriteObjectAny(0, 0); }
   static Bool_t Whole(TH1 *h, TBuffer &b);
   static void Register();
};
} // namespace rootlite

using HM = rootlite::HistMembers;

#define RL_SCALAR(cls, get, field, type)                                                             \
   {                                                                                                 \
      #field, [](const void *p) -> Double_t { return get(p)->field; },                               \
         [](void *p, Double_t v) { get(p)->field = rootlite::FromDouble<type>(v); }, 0, 0, 0                               \
   }
#define RL_SUB(name, expr) {name, 0, 0, [](void *p) -> void * { return expr; }, 0, 0}
#define RL_CONST(name, value) {name, [](const void *) -> Double_t { return value; }, 0, 0, 0, 0}

namespace {

TAttLine *Line(void *p) { return static_cast<TAttLine *>(p); }
TAttFill *Fill(void *p) { return static_cast<TAttFill *>(p); }
TAttMarker *Marker(void *p) { return static_cast<TAttMarker *>(p); }
TAttAxis *AxisAtt(void *p) { return static_cast<TAttAxis *>(p); }
const TAttLine *Line(const void *p) { return static_cast<const TAttLine *>(p); }
const TAttFill *Fill(const void *p) { return static_cast<const TAttFill *>(p); }
const TAttMarker *Marker(const void *p) { return static_cast<const TAttMarker *>(p); }
const TAttAxis *AxisAtt(const void *p) { return static_cast<const TAttAxis *>(p); }

#define RL_ATT(name, get, getter, setter, type)                                                      \
   {                                                                                                 \
      name, [](const void *p) -> Double_t { return get(p)->getter(); },                              \
         [](void *p, Double_t v) { get(p)->setter(rootlite::FromDouble<type>(v)); }, 0, 0, 0                               \
   }

const MemberIO kAttLine[] = {
   RL_ATT("fLineColor", Line, GetLineColor, SetLineColor, Color_t),
   RL_ATT("fLineStyle", Line, GetLineStyle, SetLineStyle, Style_t),
   RL_ATT("fLineWidth", Line, GetLineWidth, SetLineWidth, Width_t),
};
const MemberIO kAttFill[] = {
   RL_ATT("fFillColor", Fill, GetFillColor, SetFillColor, Color_t),
   RL_ATT("fFillStyle", Fill, GetFillStyle, SetFillStyle, Style_t),
};
const MemberIO kAttMarker[] = {
   RL_ATT("fMarkerColor", Marker, GetMarkerColor, SetMarkerColor, Color_t),
   RL_ATT("fMarkerStyle", Marker, GetMarkerStyle, SetMarkerStyle, Style_t),
   RL_ATT("fMarkerSize", Marker, GetMarkerSize, SetMarkerSize, Size_t),
};
const MemberIO kAttAxis[] = {
   RL_ATT("fNdivisions", AxisAtt, GetNdivisions, SetNdivisions, Int_t),
   RL_ATT("fAxisColor", AxisAtt, GetAxisColor, SetAxisColor, Color_t),
   RL_ATT("fLabelColor", AxisAtt, GetLabelColor, SetLabelColor, Color_t),
   RL_ATT("fLabelFont", AxisAtt, GetLabelFont, SetLabelFont, Style_t),
   RL_ATT("fLabelOffset", AxisAtt, GetLabelOffset, SetLabelOffset, Float_t),
   RL_ATT("fLabelSize", AxisAtt, GetLabelSize, SetLabelSize, Float_t),
   RL_ATT("fTickLength", AxisAtt, GetTickLength, SetTickLength, Float_t),
   RL_ATT("fTitleOffset", AxisAtt, GetTitleOffset, SetTitleOffset, Float_t),
   RL_ATT("fTitleSize", AxisAtt, GetTitleSize, SetTitleSize, Float_t),
   RL_ATT("fTitleColor", AxisAtt, GetTitleColor, SetTitleColor, Color_t),
   RL_ATT("fTitleFont", AxisAtt, GetTitleFont, SetTitleFont, Style_t),
};

/// TArrayD's record (no version): the count, then the doubles.
void ArrayDStreamer(void *p, TBuffer &b)
{
   TArrayD *a = static_cast<TArrayD *>(p);
   if (b.IsReading()) {
      Int_t n = 0;
      b >> n;
      if (n < 0 || (Long64_t)n * 8 > b.BufferSize() - b.Length()) {
         b.SetOverrun();
         return;
      }
      a->Set(n);
      b.ReadFastArray(a->fArray, n);
   } else {
      b << a->fN;
      b.WriteFastArray(a->fArray, a->fN);
   }
}

/// TArrayF's record read into, and written from, double cells.
void ArrayFStreamer(void *p, TBuffer &b)
{
   TArrayD *a = static_cast<TArrayD *>(p);
   if (b.IsReading()) {
      Int_t n = 0;
      b >> n;
      if (n < 0 || (Long64_t)n * 4 > b.BufferSize() - b.Length()) {
         b.SetOverrun();
         return;
      }
      a->Set(n);
      for (Int_t i = 0; i < n; ++i) {
         Float_t f = 0;
         b >> f;
         a->fArray[i] = f;
      }
   } else {
      b << a->fN;
      for (Int_t i = 0; i < a->fN; ++i) b << (Float_t)a->fArray[i];
   }
}

} // namespace

/// The list of functions; objects of classes rootlite cannot read are
/// skipped with one warning, the histogram is still read.
void HM::ReadFunctions(void *p, TBuffer &b, Int_t)
{
   TH1 *h = H(p);
   Int_t before = b.GetSkippedObjects();
   h->fFunctions->Streamer(b);
   Int_t skipped = b.GetSkippedObjects() - before;
   if (skipped > 0)
      ::Warning("TH1::Streamer", "histogram %s: %d object%s of class %s in its list of functions cannot be read; skipped",
                h->GetName(), skipped, skipped > 1 ? "s" : "", b.GetSkippedClass());
   // The histogram owns its functions once each; collections in the list
   // would hold objects it does not own.
   std::vector<TObject *> kept, dropped;
   std::set<TObject *> seen;
   TIter next(h->fFunctions);
   while (TObject *obj = next()) {
      if (!seen.insert(obj).second) continue;
      (obj->InheritsFrom("TCollection") ? dropped : kept).push_back(obj);
   }
   h->fFunctions->Clear();
   for (TObject *obj : kept) {
      if (obj->InheritsFrom("TF1")) static_cast<TF1 *>(obj)->SetParent(h);
      h->fFunctions->Add(obj);
   }
   for (TObject *l : dropped) rootlite::DeleteRead(l);
}

/// The bin labels: the TObjString of the stored list (a THashList, or any
/// list), each with its bin number as unique ID; other objects are dropped.
void HM::ReadLabels(void *p, TBuffer &b, Int_t)
{
   TAxis *a = A(p);
   if (a->fLabels) a->fLabels->Delete();
   delete a->fLabels;
   a->fLabels = 0;
   TObject *obj = b.ReadObject(TClass::GetClass("TObject"));
   TList *list = dynamic_cast<TList *>(obj);
   if (!list) {
      if (obj) rootlite::DeleteRead(obj);
      return;
   }
   THashList *labels = new THashList;
   std::vector<TObject *> dropped;
   std::set<TObject *> seen;
   TIter next(list);
   while (TObject *o = next()) {
      if (!seen.insert(o).second) continue;
      if (std::strcmp(o->ClassName(), "TObjString") == 0) labels->Add(o);
      else dropped.push_back(o);
   }
   list->SetOwner(kFALSE);
   list->Clear();
   delete list;
   for (TObject *o : dropped) rootlite::DeleteRead(o);
   a->fLabels = labels;
}

/// The list of functions as stored: only objects whose class can be written.
void HM::WriteFunctions(const void *p, TBuffer &b)
{
   const TH1 *h = H(p);
   TList kept;
   TIter next(h->fFunctions);
   while (TObject *obj = next())
      if (obj->IsA() && obj->IsA()->HasStreamer()) kept.Add(obj);
   kept.Streamer(b);
   kept.Clear();
}

/// Whether a read histogram is consistent: cell counts match the axes, the
/// arrays their cells, the limits are finite.
Bool_t HM::Whole(TH1 *h, TBuffer &b)
{
   if (b.IsOverrun()) return kFALSE;
   Long64_t cells = 1;
   const TAxis *axes[3] = {&h->fXaxis, &h->fYaxis, &h->fZaxis};
   for (Int_t i = 0; i < 3; ++i) {
      const TAxis *a = axes[i];
      if (a->fNbins < 1 || !std::isfinite(a->fXmin) || !std::isfinite(a->fXmax)) return kFALSE;
      if (a->fXbins.fN != 0 && a->fXbins.fN != (Long64_t)a->fNbins + 1) return kFALSE;
      if (i < h->fDimension) cells *= (Long64_t)a->fNbins + 2;
      if (cells > 0x7fffffffLL) return kFALSE;
   }
   const TArrayD *array = dynamic_cast<const TArrayD *>(h);
   if (cells != h->fNcells || !array || array->fN != h->fNcells) return kFALSE;
   return h->fSumw2.fN == 0 || h->fSumw2.fN == h->fNcells;
}

void TAxis::Streamer(TBuffer &b)
{
   rootlite::StreamByLayout(TClass::GetClass("TAxis"), static_cast<TObject *>(this), b);
}

void TH1::Streamer(TBuffer &b)
{
   rootlite::StreamByLayout(TClass::GetClass("TH1"), static_cast<TObject *>(this), b);
   if (b.IsReading()) {
      fXaxis.SetParent(this);
      fYaxis.SetParent(this);
      fZaxis.SetParent(this);
   }
}

void TH2::Streamer(TBuffer &b)
{
   rootlite::StreamByLayout(TClass::GetClass("TH2"), static_cast<TObject *>(this), b);
}

/// The concrete classes: their layout, then the consistency check on reading.
#define RL_CONCRETE_STREAMER(cls)                                                                    \
   void cls::Streamer(TBuffer &b)                                                                    \
   {                                                                                                 \
      rootlite::StreamByLayout(TClass::GetClass(#cls), static_cast<TObject *>(this), b);              \
      if (b.IsReading() && !HM::Whole(this, b)) b.SetOverrun();                                      \
   }
RL_CONCRETE_STREAMER(TH1D)
RL_CONCRETE_STREAMER(TH1F)
RL_CONCRETE_STREAMER(TH2D)
RL_CONCRETE_STREAMER(TH2F)

namespace {
using rootlite::ElementDesc;
#define RL_BASE(name, title, type, version) {name, title, type, "BASE", 0, 0, version, 0, 0, "TStreamerBase"}
#define RL_BASIC(name, title, type, tname, size) {name, title, type, tname, size, 0, 0, 0, 0, "TStreamerBasicType"}
// The layouts ROOT 6.22 writes in a file's StreamerInfo.
const ElementDesc kAttLineLayout[] = {
   RL_BASIC("fLineColor", "Line color", 2, "short", 2),
   RL_BASIC("fLineStyle", "Line style", 2, "short", 2),
   RL_BASIC("fLineWidth", "Line width", 2, "short", 2),
};
const ElementDesc kAttFillLayout[] = {
   RL_BASIC("fFillColor", "Fill area color", 2, "short", 2),
   RL_BASIC("fFillStyle", "Fill area style", 2, "short", 2),
};
const ElementDesc kAttMarkerLayout[] = {
   RL_BASIC("fMarkerColor", "Marker color", 2, "short", 2),
   RL_BASIC("fMarkerStyle", "Marker style", 2, "short", 2),
   RL_BASIC("fMarkerSize", "Marker size", 5, "float", 4),
};
const ElementDesc kAttAxisLayout[] = {
   RL_BASIC("fNdivisions", "Number of divisions(10000*n3 + 100*n2 + n1)", 3, "int", 4),
   RL_BASIC("fAxisColor", "Color of the line axis", 2, "short", 2),
   RL_BASIC("fLabelColor", "Color of labels", 2, "short", 2),
   RL_BASIC("fLabelFont", "Font for labels", 2, "short", 2),
   RL_BASIC("fLabelOffset", "Offset of labels", 5, "float", 4),
   RL_BASIC("fLabelSize", "Size of labels", 5, "float", 4),
   RL_BASIC("fTickLength", "Length of tick marks", 5, "float", 4),
   RL_BASIC("fTitleOffset", "Offset of axis title", 5, "float", 4),
   RL_BASIC("fTitleSize", "Size of axis title", 5, "float", 4),
   RL_BASIC("fTitleColor", "Color of axis title", 2, "short", 2),
   RL_BASIC("fTitleFont", "Font for axis title", 2, "short", 2),
};
const ElementDesc kAxisLayout[] = {
   RL_BASE("TNamed", "The basis for a named object (name, title)", 67, 1),
   RL_BASE("TAttAxis", "Axis attributes", 0, 4),
   RL_BASIC("fNbins", "Number of bins", 3, "int", 4),
   RL_BASIC("fXmin", "low edge of first bin", 8, "double", 8),
   RL_BASIC("fXmax", "upper edge of last bin", 8, "double", 8),
   {"fXbins", "Bin edges array in X", 62, "TArrayD", 24, 0, 0, 0, 0, "TStreamerObjectAny"},
   RL_BASIC("fFirst", "First bin to display", 3, "int", 4),
   RL_BASIC("fLast", "Last bin to display", 3, "int", 4),
   RL_BASIC("fBits2", "Second bit status word", 12, "unsigned short", 2),
   RL_BASIC("fTimeDisplay", "On/off displaying time values instead of numerics", 18, "bool", 1),
   {"fTimeFormat", "Date&time format, ex: 09/12/99 12:34:00", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fLabels", "List of labels", 64, "THashList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   {"fModLabs", "List of modified labels", 64, "TList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
};
const ElementDesc kTH1Layout[] = {
   RL_BASE("TNamed", "The basis for a named object (name, title)", 67, 1),
   RL_BASE("TAttLine", "Line attributes", 0, 2),
   RL_BASE("TAttFill", "Fill area attributes", 0, 2),
   RL_BASE("TAttMarker", "Marker attributes", 0, 2),
   RL_BASIC("fNcells", "Number of bins(1D), cells (2D) +U/Overflows", 3, "int", 4),
   {"fXaxis", "X axis descriptor", 61, "TAxis", 216, 0, 0, 0, 0, "TStreamerObject"},
   {"fYaxis", "Y axis descriptor", 61, "TAxis", 216, 0, 0, 0, 0, "TStreamerObject"},
   {"fZaxis", "Z axis descriptor", 61, "TAxis", 216, 0, 0, 0, 0, "TStreamerObject"},
   RL_BASIC("fBarOffset", "(1000*offset) for bar charts or legos", 2, "short", 2),
   RL_BASIC("fBarWidth", "(1000*width) for bar charts or legos", 2, "short", 2),
   RL_BASIC("fEntries", "Number of entries", 8, "double", 8),
   RL_BASIC("fTsumw", "Total Sum of weights", 8, "double", 8),
   RL_BASIC("fTsumw2", "Total Sum of squares of weights", 8, "double", 8),
   RL_BASIC("fTsumwx", "Total Sum of weight*X", 8, "double", 8),
   RL_BASIC("fTsumwx2", "Total Sum of weight*X*X", 8, "double", 8),
   RL_BASIC("fMaximum", "Maximum value for plotting", 8, "double", 8),
   RL_BASIC("fMinimum", "Minimum value for plotting", 8, "double", 8),
   RL_BASIC("fNormFactor", "Normalization factor", 8, "double", 8),
   {"fContour", "Array to display contour levels", 62, "TArrayD", 24, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fSumw2", "Array of sum of squares of weights", 62, "TArrayD", 24, 0, 0, 0, 0, "TStreamerObjectAny"},
   {"fOption", "Histogram options", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fFunctions", "->Pointer to list of functions (fits and user)", 63, "TList*", 8, 0, 0, 0, 0, "TStreamerObjectPointer"},
   RL_BASIC("fBufferSize", "fBuffer size", 6, "int", 4),
   {"fBuffer", "[fBufferSize] entry buffer", 48, "double*", 8, 0, 1, "fBufferSize", "TH1", "TStreamerBasicPointer"},
   RL_BASIC("fBinStatErrOpt", "Option for bin statistical errors", 3, "TH1::EBinErrorOpt", 4),
   RL_BASIC("fStatOverflows", "Per object flag to use under/overflows in statistics", 3, "TH1::EStatOverflows", 4),
};
const ElementDesc kTH2Layout[] = {
   RL_BASE("TH1", "1-Dim histogram base class", 0, 8),
   RL_BASIC("fScalefactor", "Scale factor", 8, "double", 8),
   RL_BASIC("fTsumwy", "Total Sum of weight*Y", 8, "double", 8),
   RL_BASIC("fTsumwy2", "Total Sum of weight*Y*Y", 8, "double", 8),
   RL_BASIC("fTsumwxy", "Total Sum of weight*X*Y", 8, "double", 8),
};
const ElementDesc kTH1DLayout[] = {RL_BASE("TH1", "1-Dim histogram base class", 0, 8),
                                   RL_BASE("TArrayD", "Array of doubles", 0, 1)};
const ElementDesc kTH1FLayout[] = {RL_BASE("TH1", "1-Dim histogram base class", 0, 8),
                                   RL_BASE("TArrayF", "Array of floats", 0, 1)};
const ElementDesc kTH2DLayout[] = {RL_BASE("TH2", "2-Dim histogram base class", 0, 5),
                                   RL_BASE("TArrayD", "Array of doubles", 0, 1)};
const ElementDesc kTH2FLayout[] = {RL_BASE("TH2", "2-Dim histogram base class", 0, 5),
                                   RL_BASE("TArrayF", "Array of floats", 0, 1)};
#define RL_N(a) (Int_t)(sizeof(a) / sizeof(*a))
} // namespace

void HM::Register()
{
   using namespace rootlite;
static const MemberIO kAxis[] = {
   RL_SUB("TNamed", static_cast<TObject *>(static_cast<TNamed *>(HM::A(p)))),
   RL_SUB("TAttAxis", static_cast<TAttAxis *>(HM::A(p))),
   RL_SCALAR(TAxis, HM::A, fNbins, Int_t),
   RL_SCALAR(TAxis, HM::A, fXmin, Double_t),
   RL_SCALAR(TAxis, HM::A, fXmax, Double_t),
   RL_SUB("fXbins", &HM::A(p)->fXbins),
   RL_SCALAR(TAxis, HM::A, fFirst, Int_t),
   RL_SCALAR(TAxis, HM::A, fLast, Int_t),
   {"fLabels", 0, 0, 0, HM::ReadLabels, HM::WriteLabels},
   {"fModLabs", 0, 0, 0, HM::DropObject, HM::WriteNull},
};

static const MemberIO kTH1[] = {
   RL_SUB("TNamed", static_cast<TObject *>(static_cast<TNamed *>(HM::H(p)))),
   RL_SUB("TAttLine", static_cast<TAttLine *>(HM::H(p))),
   RL_SUB("TAttFill", static_cast<TAttFill *>(HM::H(p))),
   RL_SUB("TAttMarker", static_cast<TAttMarker *>(HM::H(p))),
   RL_SCALAR(TH1, HM::H, fNcells, Int_t),
   RL_SUB("fXaxis", static_cast<TObject *>(&HM::H(p)->fXaxis)),
   RL_SUB("fYaxis", static_cast<TObject *>(&HM::H(p)->fYaxis)),
   RL_SUB("fZaxis", static_cast<TObject *>(&HM::H(p)->fZaxis)),
   RL_CONST("fBarWidth", 1000),
   RL_SCALAR(TH1, HM::H, fEntries, Double_t),
   RL_SCALAR(TH1, HM::H, fTsumw, Double_t),
   RL_SCALAR(TH1, HM::H, fTsumw2, Double_t),
   RL_SCALAR(TH1, HM::H, fTsumwx, Double_t),
   RL_SCALAR(TH1, HM::H, fTsumwx2, Double_t),
   RL_SCALAR(TH1, HM::H, fMaximum, Double_t),
   RL_SCALAR(TH1, HM::H, fMinimum, Double_t),
   RL_SCALAR(TH1, HM::H, fNormFactor, Double_t),
   RL_SUB("fContour", &HM::H(p)->fContour),
   RL_SUB("fSumw2", &HM::H(p)->fSumw2),
   {"fOption", 0, 0, 0, [](void *p, TBuffer &b, Int_t) { b.ReadTString(HM::H(p)->fOption); },
    [](const void *p, TBuffer &b) { b.WriteTString(HM::H(p)->fOption); }},
   {"fFunctions", 0, 0, 0, HM::ReadFunctions, HM::WriteFunctions},
   RL_CONST("fStatOverflows", 2),
};

static const MemberIO kTH2[] = {
   RL_SUB("TH1", static_cast<TObject *>(static_cast<TH1 *>(HM::H2(p)))),
   RL_CONST("fScalefactor", 1),
   RL_SCALAR(TH2, HM::H2, fTsumwy, Double_t),
   RL_SCALAR(TH2, HM::H2, fTsumwy2, Double_t),
   RL_SCALAR(TH2, HM::H2, fTsumwxy, Double_t),
};

static const MemberIO kTH1D[] = {
   RL_SUB("TH1", static_cast<TObject *>(static_cast<TH1 *>(HM::D(p)))),
   RL_SUB("TArrayD", static_cast<TArrayD *>(HM::D(p))),
   RL_SUB("TArrayF", static_cast<TArrayD *>(HM::D(p))),
};

static const MemberIO kTH2D[] = {
   RL_SUB("TH2", static_cast<TObject *>(static_cast<TH2 *>(HM::D2(p)))),
   RL_SUB("TArrayD", static_cast<TArrayD *>(HM::D2(p))),
   RL_SUB("TArrayF", static_cast<TArrayD *>(HM::D2(p))),
};



   auto layoutOnly = [](const char *name, const char *base, Version_t v, UInt_t sum, StreamerFunc_t f,
                        const MemberIO *m, Int_t n) {
      TClass *cl = RegisterClass(name, base, v, sum, kFALSE, 0, f);
      cl->SetMembers(m, n);
      return cl;
   };
   layoutOnly("TAttLine", 0, 2, 2483504457u,
              [](void *p, TBuffer &b) { StreamByLayout(TClass::GetClass("TAttLine"), p, b); }, kAttLine, 3)->SetLayout(kAttLineLayout, 3);
   layoutOnly("TAttFill", 0, 2, 4292422290u,
              [](void *p, TBuffer &b) { StreamByLayout(TClass::GetClass("TAttFill"), p, b); }, kAttFill, 2)->SetLayout(kAttFillLayout, 2);
   layoutOnly("TAttMarker", 0, 2, 689802220u,
              [](void *p, TBuffer &b) { StreamByLayout(TClass::GetClass("TAttMarker"), p, b); }, kAttMarker, 3)->SetLayout(kAttMarkerLayout, 3);
   layoutOnly("TAttAxis", 0, 4, 1550843710u,
              [](void *p, TBuffer &b) { StreamByLayout(TClass::GetClass("TAttAxis"), p, b); }, kAttAxis, 11)->SetLayout(kAttAxisLayout, 11);
   layoutOnly("TArrayD", 0, 1, 0, ArrayDStreamer, 0, 0);
   layoutOnly("TArrayF", 0, 1, 0, ArrayFStreamer, 0, 0);
   RegisterTObjectClass<TAxis>("TAxis", "TNamed", 10, 1514761840u)->SetMembers(kAxis, RL_N(kAxis));
   TClass::GetClass("TAxis")->SetLayout(kAxisLayout, RL_N(kAxisLayout));
   RegisterClass("TH1", "TNamed", 8, 473383108u, kTRUE, 0,
                 [](void *p, TBuffer &b) { HM::H(p)->TH1::Streamer(b); })
      ->SetMembers(kTH1, RL_N(kTH1));
   TClass::GetClass("TH1")->SetLayout(kTH1Layout, RL_N(kTH1Layout));
   RegisterClass("TH2", "TH1", 5, 25310335u, kTRUE, 0, [](void *p, TBuffer &b) { HM::H2(p)->TH2::Streamer(b); })
      ->SetMembers(kTH2, RL_N(kTH2));
   TClass::GetClass("TH2")->SetLayout(kTH2Layout, RL_N(kTH2Layout));
   RegisterTObjectClass<TH1D>("TH1D", "TH1", 3, 4189148831u)->SetMembers(kTH1D, 3);
   RegisterTObjectClass<TH1F>("TH1F", "TH1", 3, 3801323076u)->SetMembers(kTH1D, 3);
   RegisterTObjectClass<TH2D>("TH2D", "TH2", 4, 2142929648u)->SetMembers(kTH2D, 3);
   RegisterTObjectClass<TH2F>("TH2F", "TH2", 4, 1755103893u)->SetMembers(kTH2D, 3);
   TClass::GetClass("TH1D")->SetLayout(kTH1DLayout, 2);
   TClass::GetClass("TH1F")->SetLayout(kTH1FLayout, 2);
   TClass::GetClass("TH2D")->SetLayout(kTH2DLayout, 2);
   TClass::GetClass("TH2F")->SetLayout(kTH2FLayout, 2);
}

namespace {
const struct HistClasses {
   HistClasses() { HM::Register(); }
} gHistClasses;
} // namespace
