// TPaveStats: the statistics box of a histogram (named "stats"), listing
// statistics and fit results; lines "key = value" show key left, value right.
#ifndef ROOTLITE_TPaveStats
#define ROOTLITE_TPaveStats

#include "TPaveText.h"

class TPaveStats : public TPaveText {
   RL_CLASS(TPaveStats, TPaveText)
protected:
   Int_t fOptFit = 0;
   Int_t fOptStat = 0;
   TObject *fParent = 0;

public:
   TPaveStats();
   TPaveStats(Double_t x1, Double_t y1, Double_t x2, Double_t y2, Option_t *option = "br");
   TPaveStats(const TPaveStats &pave) = default;
   virtual ~TPaveStats();
   TObject *Clone(const char *newname = "") const override;
   virtual Int_t GetOptFit() const { return fOptFit; }
   virtual Int_t GetOptStat() const { return fOptStat; }
   virtual void SetOptFit(Int_t fit = 1) { fOptFit = fit; }
   virtual void SetOptStat(Int_t stat = 1) { fOptStat = stat; }
   virtual void SetParent(TObject *obj) { fParent = obj; }
   virtual TObject *GetParent() const { return fParent; }
   void Paint(Option_t *option = "") override;
};

#endif
