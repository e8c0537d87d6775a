// TAxis: one axis of a histogram: fixed or variable bins, bin lookup and
// edges, a display range, and the axis drawing attributes.
#ifndef ROOTLITE_TAxis
#define ROOTLITE_TAxis

#include "TNamed.h"
#include "TAttAxis.h"
#include "TArrayD.h"

class THashList;

namespace rootlite {
namespace io {
struct HistAccess; // the file reader, which decodes straight into the arrays
}
struct HistMembers; // the members the file layer streams
namespace io {
}
}

class TAxis : public TNamed, public TAttAxis {
   RL_CLASS(TAxis, TNamed)
   friend struct rootlite::io::HistAccess;
   friend struct rootlite::HistMembers;
private:
   Int_t fNbins;     // number of bins
   Double_t fXmin;   // low edge of the first bin
   Double_t fXmax;   // upper edge of the last bin
   TArrayD fXbins;   // bin edges for variable bins, empty for fixed bins
   // rootlite: the fixed bin width of (fNbins, fXmin, fXmax), kept so that
   // hot loops need no division; recomputed when those change.
   mutable Int_t fWidthNbins = 0;
   mutable Double_t fWidthXmin = 0, fWidthXmax = 0, fWidth = 0, fInvWidth = 0;
   Int_t fFirst;     // first bin of the display range
   Int_t fLast;      // last bin of the display range
   THashList *fLabels = 0; // bin labels (TObjString, the bin number as unique ID), or null
   TObject *fParent; // the histogram owning this axis

public:
   enum EStatusBits {
      kDecimals = BIT(7),
      kTickPlus = BIT(9),
      kTickMinus = BIT(10),
      kAxisRange = BIT(11),
      kCenterTitle = BIT(12),
      kCenterLabels = BIT(14),
      kRotateTitle = BIT(15),
      kPalette = BIT(16),
      kNoExponent = BIT(17),
      kLabelsHori = BIT(18),
      kLabelsVert = BIT(19),
      kLabelsDown = BIT(20),
      kLabelsUp = BIT(21),
      kIsInteger = BIT(22),
      kMoreLogLabels = BIT(23)
   };

   TAxis();
   TAxis(Int_t nbins, Double_t xmin, Double_t xmax);
   TAxis(Int_t nbins, const Double_t *xbins);
   TAxis(const TAxis &axis);
   TAxis &operator=(const TAxis &rhs);
   virtual ~TAxis();

   void Copy(TObject &axis) const override;
   Bool_t CanExtend() const { return kFALSE; }
   virtual void CenterTitle(Bool_t center = kTRUE);
   Bool_t GetCenterTitle() const { return TestBit(kCenterTitle); }

   Int_t GetNbins() const { return fNbins; }
   Double_t GetXmin() const { return fXmin; }
   Double_t GetXmax() const { return fXmax; }
   virtual Double_t GetBinCenter(Int_t bin) const;
   virtual Double_t GetBinLowEdge(Int_t bin) const;
   virtual Double_t GetBinUpEdge(Int_t bin) const;
   virtual Double_t GetBinWidth(Int_t bin) const;
   virtual Int_t FindBin(Double_t x);
   virtual Int_t FindBin(Double_t x) const { return FindFixBin(x); }
   virtual Int_t FindBin(const char *label);
   virtual Int_t FindFixBin(Double_t x) const;
   virtual Int_t FindFixBin(const char *label) const;
   virtual const char *GetBinLabel(Int_t bin) const;
   virtual void SetBinLabel(Int_t bin, const char *label);
   THashList *GetLabels() const { return fLabels; }

   virtual void Set(Int_t nbins, Double_t xmin, Double_t xmax);
   virtual void Set(Int_t nbins, const Float_t *xbins);
   virtual void Set(Int_t nbins, const Double_t *xbins);
   virtual void SetLimits(Double_t xmin, Double_t xmax)
   {
      fXmin = xmin;
      fXmax = xmax;
   }
   virtual void SetRange(Int_t first = 0, Int_t last = 0);
   virtual void SetRangeUser(Double_t ufirst, Double_t ulast);
   virtual void UnZoom() { SetRange(0, 0); }
   Int_t GetFirst() const;
   Int_t GetLast() const;
   const TArrayD *GetXbins() const { return &fXbins; }
   Bool_t IsVariableBinSize() const { return fXbins.fN != 0; }
   // rootlite: the fixed bin width (xmax - xmin) / nbins, as GetBinCenter
   // computes it, and its inverse.
   Double_t FixedBinWidth(Double_t &inverse) const
   {
      if (fWidthNbins != fNbins || fWidthXmin != fXmin || fWidthXmax != fXmax) {
         fWidthNbins = fNbins;
         fWidthXmin = fXmin;
         fWidthXmax = fXmax;
         fWidth = (fXmax - fXmin) / Double_t(fNbins);
         fInvWidth = 1 / fWidth;
      }
      inverse = fInvWidth;
      return fWidth;
   }

   const char *GetTitle() const override { return fTitle; }
   void Streamer(TBuffer &b) override;
   virtual TObject *GetParent() const { return fParent; }
   virtual void SetParent(TObject *obj) { fParent = obj; }
};

#endif
