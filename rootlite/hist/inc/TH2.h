// TH2: the base of two-dimensional histograms: global cell numbering over
// x and y, bilinear interpolation and projections. TH2D stores doubles.
#ifndef ROOTLITE_TH2
#define ROOTLITE_TH2

#include "TH1.h"

class TH2 : public TH1 {
   RL_CLASS(TH2, TH1)
   friend struct rootlite::HistMembers;
public:
   void Streamer(TBuffer &b) override;
protected:
   // An entry of weight 2 at x = 1, y = 3 stands for 6 in fTsumwy, 18 in fTsumwy2 and 6 in
   // fTsumwxy.
   Double_t fTsumwy;  // sum of weight * y
   Double_t fTsumwy2; // sum of weight * y * y
   Double_t fTsumwxy; // sum of weight * x * y

   TH2();
   TH2(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy, Double_t ylow,
       Double_t yup);
   TH2(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy, Double_t ylow,
       Double_t yup);
   TH2(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
       const Double_t *ybins);
   TH2(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy,
       const Double_t *ybins);
   TH2(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins, Int_t nbinsy, const Float_t *ybins);

   // One-dimensional interpolation has no meaning here.
   Double_t Interpolate(Double_t x) const override;

private:
   TH1D *DoProjection(Bool_t onX, const char *name, Int_t firstbin, Int_t lastbin) const;
   // Only declared here, so code that instantiates it needs the definition in view.
   template <typename Edge> void SetVariableY(Int_t nbinsy, const Edge *ybins);

public:
   virtual ~TH2();

   void Copy(TObject &hnew) const override;
   Int_t Fill(Double_t x) override;
   // The second argument is the y coordinate; a weight has to go through the three-argument form.
   Int_t Fill(Double_t x, Double_t y) override;
   virtual Int_t Fill(Double_t x, Double_t y, Double_t w);
   Int_t GetBin(Int_t binx, Int_t biny, Int_t binz = 0) const override;
   // Declaring any overload here hides TH1's others of that name, so the one-index form is
   // repeated to stay callable on a TH2.
   Double_t GetBinContent(Int_t bin) const override { return TH1::GetBinContent(bin); }
   Double_t GetBinContent(Int_t binx, Int_t biny) const override { return TH1::GetBinContent(GetBin(binx, biny)); }
   // The third index is ignored: (3, 4, 7) reads the same cell as (3, 4).
   Double_t GetBinContent(Int_t binx, Int_t biny, Int_t) const override
   {
      return TH1::GetBinContent(GetBin(binx, biny));
   }
   void GetStats(Double_t *stats) const override;
   Double_t Interpolate(Double_t x, Double_t y) const override;
   Double_t Interpolate(Double_t x, Double_t y, Double_t z) const override;
   void PutStats(Double_t *stats) override;
   TH1D *ProjectionX(const char *name = "_px", Int_t firstybin = 0, Int_t lastybin = -1,
                     Option_t *option = "") const;
   TH1D *ProjectionY(const char *name = "_py", Int_t firstxbin = 0, Int_t lastxbin = -1,
                     Option_t *option = "") const;
   void Reset(Option_t *option = "") override;
   void SetBinContent(Int_t bin, Double_t content) override { TH1::SetBinContent(bin, content); }
   // With three arguments the last is the content, not a z bin: (3, 4, 5) stores 5 in cell (3, 4).
   void SetBinContent(Int_t binx, Int_t biny, Double_t content) override
   {
      TH1::SetBinContent(GetBin(binx, biny), content);
   }
   void SetBinContent(Int_t binx, Int_t biny, Int_t, Double_t content) override
   {
      TH1::SetBinContent(GetBin(binx, biny), content);
   }
};

// TH2D: a two-dimensional histogram with one double per cell.
class TH2D : public TH2, public TArrayD {
   RL_CLASS(TH2D, TH2)
   friend struct rootlite::HistMembers;
protected:
   // Neither hook checks bin, so callers must keep it within the fN values of the array.
   Double_t RetrieveBinContent(Int_t bin) const override { return fArray[bin]; }
   void UpdateBinContent(Int_t bin, Double_t content) override { fArray[bin] = content; }
   TH1 *NewEmpty() const override { return new TH2D(); }

public:
   TH2D();
   TH2D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy, Double_t ylow,
        Double_t yup);
   TH2D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy, Double_t ylow,
        Double_t yup);
   TH2D(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy,
        const Double_t *ybins);
   TH2D(const char *name, const char *title, Int_t nbinsx, const Double_t *xbins, Int_t nbinsy,
        const Double_t *ybins);
   TH2D(const char *name, const char *title, Int_t nbinsx, const Float_t *xbins, Int_t nbinsy,
        const Float_t *ybins);
   TH2D(const TH2D &h2d);
   TH2D &operator=(const TH2D &h1);
   virtual ~TH2D();

   void AddBinContent(Int_t bin) override { ++fArray[bin]; }
   void AddBinContent(Int_t bin, Double_t w) override { fArray[bin] += w; }
   void Copy(TObject &hnew) const override;
   using TH2::GetBinContent;
   using TH2::SetBinContent;
   /// As TH2's, with the cell found and read in place.
   Double_t GetBinContent(Int_t binx, Int_t biny) const override
   {
      Int_t bin = TH2::GetBin(binx, biny);
      if (bin >= fNcells || fN < fNcells) return TH2::GetBinContent(binx, biny);
      return fArray[bin];
   }
   /// As TH2's: one entry counted and the sums marked stale, also for a
   /// cell refused; the cell written in place.
   void SetBinContent(Int_t binx, Int_t biny, Double_t content) override
   {
      Int_t bin = TH2::GetBin(binx, biny);
      if (fN < fNcells || bin >= fNcells) {
         TH2::SetBinContent(binx, biny, content);
         return;
      }
      fEntries++;
      fTsumw = 0;
      fArray[bin] = content;
   }
   void Reset(Option_t *option = "") override;
   void SetBinsLength(Int_t n = -1) override;
   void Streamer(TBuffer &b) override;
};

// TH2F: a two-dimensional histogram of floats, kept in doubles rounded to
// floats (as TH1F).
class TH2F : public TH2D {
   RL_CLASS(TH2F, TH2)
protected:
   void UpdateBinContent(Int_t bin, Double_t content) override { fArray[bin] = (Float_t)content; }
   TH1 *NewEmpty() const override { return new TH2F(); }

public:
   TH2F() {}
   TH2F(const char *name, const char *title, Int_t nbinsx, Double_t xlow, Double_t xup, Int_t nbinsy, Double_t ylow,
        Double_t yup)
      : TH2D(name, title, nbinsx, xlow, xup, nbinsy, ylow, yup) {}
   TH2F(const TH2F &h) : TH2D(h) {}
   void AddBinContent(Int_t bin) override { fArray[bin] = (Float_t)(fArray[bin] + 1); }
   void AddBinContent(Int_t bin, Double_t w) override { fArray[bin] = (Float_t)(fArray[bin] + w); }
   using TH2D::SetBinContent;
   void SetBinContent(Int_t binx, Int_t biny, Double_t content) override
   {
      TH2D::SetBinContent(binx, biny, (Float_t)content);
   }
   void Streamer(TBuffer &b) override;
};

#endif
