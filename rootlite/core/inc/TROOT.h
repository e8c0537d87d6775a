// TROOT: the framework's top directory and registry (gROOT): lists of files,
// canvases and functions, batch mode, and the interpreter entry ProcessLine.
#ifndef ROOTLITE_TROOT
#define ROOTLITE_TROOT

#include "TDirectory.h"

class TCanvas;
class TColor;
class TSeqCollection;
class TCollection;
class TList;

class TROOT : public TDirectory {
   RL_CLASS(TROOT, TDirectory)
private:
   TList *fFiles;
   TList *fCanvases;
   TList *fFunctions;
   TList *fStyles;
   TList *fSpecials;
   TList *fCleanups;
   TList *fColors;
   Bool_t fBatch;

public:
   TROOT(const char *name, const char *title);
   virtual ~TROOT();

   TObject *FindObject(const char *name) const override;
   TObject *FindObject(const TObject *obj) const override;
   TObject *FindObjectAny(const char *name) const;
   TSeqCollection *GetListOfCanvases() const;
   TSeqCollection *GetListOfFiles() const;
   TSeqCollection *GetListOfStyles() const;
   TSeqCollection *GetListOfSpecials() const;
   TSeqCollection *GetListOfCleanups() const;
   TSeqCollection *GetListOfColors() const;
   TCollection *GetListOfFunctions() const;
   TObject *GetFunction(const char *name) const;
   TColor *GetColor(Int_t color) const;
   Bool_t IsBatch() const { return fBatch; }
   void SetBatch(Bool_t batch = kTRUE) { fBatch = batch; }
   Long_t ProcessLine(const char *line, Int_t *error = 0);
   TCanvas *MakeDefCanvas() const;
   void RecursiveRemove(TObject *obj) override;

   // rootlite: how a default canvas is made (installed by the gpad library).
   static void SetDefCanvasMaker(TCanvas *(*maker)());
};

namespace ROOT {
TROOT *GetROOT();
// Readies the framework for threads that each work with objects of their
// own (files opened, trees read, histograms). rootlite has no switch for
// it: reading a file of one's own is safe beside other threads as it is.
void EnableThreadSafety();
namespace Internal {
// False before the registry is made and after the process starts exiting.
bool RootIsAlive();
} // namespace Internal
} // namespace ROOT

#define gROOT (ROOT::GetROOT())

#endif
