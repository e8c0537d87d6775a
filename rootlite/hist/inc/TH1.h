// TH1: the base of all histograms: axes, cells with under/overflow, entry
// count and sums, errors, contour levels, fitted functions and the directory
// the histogram belongs to. TH1D stores its cells as doubles.
#ifndef ROOTLITE_TH1
#define ROOTLITE_TH1

#include "TNamed.h"
#include "TAttLine.h"
#include "TAttFill.h"
#include "TAttMarker.h"
#include "TArrayD.h"
#include "TAxis.h"
#include "TFitResultPtr.h"

#include <cfloat>

// Collects weighted entries in numbered cells and keeps running sums for the statistics beside
// them. TH1 holds the axes, sums and attached objects but no cell contents; it reaches those
// through virtual methods such as RetrieveBinContent and UpdateBinContent, which TH1D maps onto
// the array it inherits from TArrayD. The cell count fNcells and the array length fN are therefore
// separate values that have to be kept in step. Methods taking several bin indices and an error
// reduce them to one cell number with GetBin first.
class TDirectory;
class TF1;
class TList;
class TVirtualHistPainter;

namespace rootlite {
namespace io {
struct HistAccess; // the file reader, which decodes straight into the arrays
}
struct HistMembers; // the members the file layer streams
namespace io {
}
}

class TH1 : public TNamed, public TAttLine, public TAttFill, public TAttMarker {
   RL_CLASS(TH1, TNamed)
   friend struct rootlite::io::HistAccess;
   friend struct rootlite::HistMembers;
protected:
   // A 1-D histogram with 10 bins has 12 cells: 0 for underflow, 1 to 10 for the bins and 11 for
   // overflow.
   Int_t fNcells;        // number of cells, under/overflow included
   TAxis fXaxis;         // x axis
   TAxis fYaxis;         // y axis (one bin for 1-D)
   TAxis fZaxis;         // z axis (one bin for 1- and 2-D)
   Double_t fEntries;    // entry counter
   // Mean and spread follow from these sums without the binning. Entries at 1 and 3 with weight 1
   // give fTsumw = 2, fTsumwx = 4 and fTsumwx2 = 10, hence a mean of 4 / 2 = 2 and a variance of
   // 10 / 2 - 2 * 2 = 1.
   Double_t fTsumw;      // sum of weights
   Double_t fTsumw2;     // sum of squared weights
   Double_t fTsumwx;     // sum of weight * x
   Double_t fTsumwx2;    // sum of weight * x * x
   Double_t fMaximum;    // user maximum, -1111 when unset
   Double_t fMinimum;    // user minimum, -1111 when unset
   Double_t fNormFactor; // normalisation used when painting
   TArrayD fContour;     // contour levels
   // Weights 2 and 3 in one cell add up to 4 + 9 = 13 here, which stands for an error of sqrt(13),
   // about 3.6, on a content of 5.
   TArrayD fSumw2;       // sums of squared weights per cell, empty when off
   TString fOption;      // default drawing option
   TList *fFunctions;    // fitted functions and other attached objects, owned
   TVirtualHistPainter *fPainter = 0; // made on the first paint, owned
   TDirectory *fDirectory; // directory holding the histogram, or null
   Int_t fDimension;     // 1, 2 or 3

   static Bool_t fgAddDirectory;
   static Bool_t fgDefaultSumw2;

   TH1();
   TH1(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup);
   // xbins holds nbinsx + 1 rising edges: 3 bins need 4 values, for example 0, 1, 5, 10.
   TH1(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins);
   TH1(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins);

   virtual Double_t RetrieveBinContent(Int_t bin) const = 0;
   // Replaces a cell's content. In TH1D it writes the array element alone, so entries, sums and
   // fSumw2 are left to the caller.
   virtual void UpdateBinContent(Int_t bin, Double_t content) = 0;
   // rootlite: a default-constructed histogram of the same class, for Clone.
   virtual TH1 *NewEmpty() const = 0;

private:
   void Build();
   template <typename Edge> void InitVariable(const char *name, const char *title, Int_t nbinsx, const Edge *xbins);
   void SetBinsSize();
   void DeleteFunctions(Bool_t keepStats);
   void RangeExtrema(Double_t maxval, Double_t minval, Double_t *max, Double_t *min) const;
   Int_t FitImpl(TF1 *f1, Option_t *option, Option_t *goption, Double_t xxmin, Double_t xxmax, TFitResultPtr &result);

public:
   // Bit numbers are reused between classes: BIT(9) is kNoStats here, but TF1::kNotDraw and
   // TAxis::kTickPlus there. Test a bit only with the enum of the object's own class.
   enum EStatusBits {
      kNoStats = BIT(9),
      kUserContour = BIT(10),
      kLogX = BIT(15),
      kIsZoomed = BIT(16),
      kNoTitle = BIT(17),
      kIsAverage = BIT(18),
      kIsNotW = BIT(19),
      kAutoBinPTwo = BIT(20),
      kIsHighlight = BIT(21)
   };
   // Array size for GetStats and PutStats, which take a bare pointer and so cannot check the
   // length.
   enum { kNstat = 13 };

   // A memberwise copy would share the owned fFunctions and fPainter between two histograms, and a
   // copy through the base would lose the cells. Copy and Clone are the ways to duplicate a
   // histogram.
   TH1(const TH1 &) = delete;
   TH1 &operator=(const TH1 &) = delete;
   virtual ~TH1();

   static void AddDirectory(Bool_t add = kTRUE);
   static Bool_t AddDirectoryStatus();
   static void SetDefaultSumw2(Bool_t sumw2 = kTRUE);
   static Bool_t GetDefaultSumw2();

   virtual void AddBinContent(Int_t bin) = 0;
   virtual void AddBinContent(Int_t bin, Double_t w) = 0;
   // The static type of the result is TObject, so callers cast it back to the histogram class.
   TObject *Clone(const char *newname = 0) const override;
   void Copy(TObject &hnew) const override;
   void Draw(Option_t *option = "") override;
   virtual TH1 *DrawCopy(Option_t *option = "", const char *name_postfix = "_copy") const;
   virtual Int_t Fill(Double_t x);
   virtual Int_t Fill(Double_t x, Double_t w);
   virtual Int_t FindBin(Double_t x, Double_t y = 0, Double_t z = 0);
   virtual Int_t FindFixBin(Double_t x, Double_t y = 0, Double_t z = 0) const;
   virtual TFitResultPtr Fit(TF1 *f1, Option_t *option = "", Option_t *goption = "", Double_t xmin = 0,
                             Double_t xmax = 0);
   virtual TFitResultPtr Fit(const char *formula, Option_t *option = "", Option_t *goption = "", Double_t xmin = 0,
                             Double_t xmax = 0);

   virtual Int_t GetBin(Int_t binx, Int_t biny = 0, Int_t binz = 0) const;
   virtual Double_t GetBinCenter(Int_t bin) const;
   virtual Double_t GetBinLowEdge(Int_t bin) const;
   virtual Double_t GetBinWidth(Int_t bin) const;
   virtual Double_t GetBinContent(Int_t bin) const;
   virtual Double_t GetBinContent(Int_t bin, Int_t) const { return GetBinContent(bin); }
   virtual Double_t GetBinContent(Int_t bin, Int_t, Int_t) const { return GetBinContent(bin); }
   virtual Double_t GetBinError(Int_t bin) const;
   virtual Double_t GetBinError(Int_t binx, Int_t biny) const { return GetBinError(GetBin(binx, biny)); }
   virtual Double_t GetBinError(Int_t binx, Int_t biny, Int_t binz) const
   {
      return GetBinError(GetBin(binx, biny, binz));
   }
   virtual Int_t GetContour(Double_t *levels = 0);
   virtual Double_t GetContourLevel(Int_t level) const;
   virtual Int_t GetDimension() const { return fDimension; }
   TDirectory *GetDirectory() const { return fDirectory; }
   virtual Double_t GetEntries() const;
   virtual TF1 *GetFunction(const char *name) const;
   TList *GetListOfFunctions() const { return fFunctions; }
   virtual Double_t GetMaximum(Double_t maxval = FLT_MAX) const;
   virtual Int_t GetMaximumBin() const;
   virtual Double_t GetMaximumStored() const { return fMaximum; }
   virtual Double_t GetMinimum(Double_t minval = -FLT_MAX) const;
   virtual Int_t GetMinimumBin() const;
   virtual Double_t GetMinimumStored() const { return fMinimum; }
   virtual Double_t GetMean(Int_t axis = 1) const;
   virtual Double_t GetStdDev(Int_t axis = 1) const;
   virtual Double_t GetRMS(Int_t axis = 1) const { return GetStdDev(axis); }
   virtual Int_t GetNbinsX() const { return fXaxis.GetNbins(); }
   virtual Int_t GetNbinsY() const { return fYaxis.GetNbins(); }
   virtual Int_t GetNbinsZ() const { return fZaxis.GetNbins(); }
   virtual Int_t GetNcells() const { return fNcells; }
   virtual Double_t GetNormFactor() const { return fNormFactor; }
   Option_t *GetOption() const { return fOption.Data(); }
   virtual void GetStats(Double_t *stats) const;
   virtual Double_t GetSumOfWeights() const;
   virtual TArrayD *GetSumw2() { return &fSumw2; }
   virtual const TArrayD *GetSumw2() const { return &fSumw2; }
   virtual Int_t GetSumw2N() const { return fSumw2.fN; }
   TAxis *GetXaxis() { return &fXaxis; }
   TAxis *GetYaxis() { return &fYaxis; }
   TAxis *GetZaxis() { return &fZaxis; }
   const TAxis *GetXaxis() const { return &fXaxis; }
   const TAxis *GetYaxis() const { return &fYaxis; }
   const TAxis *GetZaxis() const { return &fZaxis; }
   virtual Double_t Integral(Option_t *option = "") const;
   virtual Double_t Integral(Int_t binx1, Int_t binx2, Option_t *option = "") const;
   virtual Double_t Interpolate(Double_t x) const;
   virtual Double_t Interpolate(Double_t x, Double_t y) const;
   virtual Double_t Interpolate(Double_t x, Double_t y, Double_t z) const;
   Int_t DistancetoPrimitive(Int_t px, Int_t py) override;
   void ExecuteEvent(Int_t event, Int_t px, Int_t py) override;
   virtual TVirtualHistPainter *GetPainter(Option_t *option = "");
   void Paint(Option_t *option = "") override;
   void Print(Option_t *option = "") const override;
   virtual void PutStats(Double_t *stats);
   void RecursiveRemove(TObject *obj) override;
   virtual void Reset(Option_t *option = "");
   virtual void ResetStats();
   virtual void Scale(Double_t c1 = 1, Option_t *option = "");
   virtual void SetBinContent(Int_t bin, Double_t content);
   virtual void SetBinContent(Int_t bin, Int_t, Double_t content) { SetBinContent(GetBin(bin), content); }
   virtual void SetBinContent(Int_t bin, Int_t, Int_t, Double_t content) { SetBinContent(GetBin(bin), content); }
   virtual void SetBinError(Int_t bin, Double_t error);
   virtual void SetBinError(Int_t binx, Int_t biny, Double_t error) { SetBinError(GetBin(binx, biny), error); }
   virtual void SetBinError(Int_t binx, Int_t biny, Int_t binz, Double_t error)
   {
      SetBinError(GetBin(binx, biny, binz), error);
   }
   virtual void SetBins(Int_t nx, Double_t xmin, Double_t xmax);
   virtual void SetBins(Int_t nx, const Double_t *xBins);
   virtual void SetBins(Int_t nx, Double_t xmin, Double_t xmax, Int_t ny, Double_t ymin, Double_t ymax);
   virtual void SetBins(Int_t nx, const Double_t *xBins, Int_t ny, const Double_t *yBins);
   virtual void SetBinsLength(Int_t = -1) {}
   virtual void SetContour(Int_t nlevels, const Double_t *levels = 0);
   virtual void SetContourLevel(Int_t level, Double_t value);
   virtual void SetDirectory(TDirectory *dir);
   virtual void SetEntries(Double_t n) { fEntries = n; }
   virtual void SetMaximum(Double_t maximum = -1111) { fMaximum = maximum; }
   virtual void SetMinimum(Double_t minimum = -1111) { fMinimum = minimum; }
   void SetName(const char *name) override;
   void SetNameTitle(const char *name, const char *title) override;
   virtual void SetNormFactor(Double_t factor = 1) { fNormFactor = factor; }
   virtual void SetOption(Option_t *option = " ") { fOption = option; }
   virtual void SetStats(Bool_t stats = kTRUE);
   void SetTitle(const char *title) override;
   virtual void Sumw2(Bool_t flag = kTRUE);
   void Streamer(TBuffer &b) override;
};

// TH1D: a one-dimensional histogram with one double per cell.
class TH1D : public TH1, public TArrayD {
   RL_CLASS(TH1D, TH1)
   friend struct rootlite::HistMembers;
protected:
   // No range check: bin must lie in 0 to fN - 1, so callers have to limit it first.
   Double_t RetrieveBinContent(Int_t bin) const override { return fArray[bin]; }
   void UpdateBinContent(Int_t bin, Double_t content) override { fArray[bin] = content; }
   // The caller owns the new object. A class derived from TH1D needs its own override, or it would
   // get a plain TH1D here.
   TH1 *NewEmpty() const override { return new TH1D(); }

public:
   TH1D();
   TH1D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup);
   TH1D(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins);
   TH1D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins);
   // Has to be written out, because the deleted copy constructor of TH1 would make an implicit one
   // deleted as well.
   TH1D(const TH1D &h1d);
   TH1D &operator=(const TH1D &h1);
   virtual ~TH1D();

   void AddBinContent(Int_t bin) override { ++fArray[bin]; }
   void AddBinContent(Int_t bin, Double_t w) override { fArray[bin] += w; }
   void Copy(TObject &hnew) const override;
   using TH1::GetBinContent;
   /// As TH1's, reading the array in place.
   Double_t GetBinContent(Int_t bin) const override
   {
      if (fNcells <= 0 || fN < fNcells) return TH1::GetBinContent(bin);
      return fArray[bin < 0 ? 0 : (bin >= fNcells ? fNcells - 1 : bin)];
   }
   using TH1::Interpolate;
   Double_t Interpolate(Double_t x) const override;
   void Reset(Option_t *option = "") override;
   void SetBinsLength(Int_t n = -1) override;
   void Streamer(TBuffer &b) override;
};

// TH1F: a one-dimensional histogram of floats. rootlite keeps the cells in
// doubles, each rounded to a float when set, and stores them as floats.
class TH1F : public TH1D {
   RL_CLASS(TH1F, TH1)
protected:
   void UpdateBinContent(Int_t bin, Double_t content) override { fArray[bin] = (Float_t)content; }
   TH1 *NewEmpty() const override { return new TH1F(); }

public:
   TH1F() {}
   TH1F(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup)
      : TH1D(name, title, nbinsx, xlow, xup) {}
   TH1F(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins) : TH1D(name, title, nbinsx, xbins) {}
   TH1F(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins) : TH1D(name, title, nbinsx, xbins) {}
   TH1F(const TH1F &h) : TH1D(h) {}
   void AddBinContent(Int_t bin) override { fArray[bin] = (Float_t)(fArray[bin] + 1); }
   void AddBinContent(Int_t bin, Double_t w) override { fArray[bin] = (Float_t)(fArray[bin] + w); }
   void Streamer(TBuffer &b) override;
};

#endif
