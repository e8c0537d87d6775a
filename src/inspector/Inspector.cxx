// Inspector object: construction opens the per-pixel curve file, binds the
// class-wide branch buffer to the "rchist" branch of "rctree" and reads the
// first curve; destruction closes the file. All of it is class-wide state.
#include "tovalin.h"

#include "inspector/ClassState.h"
#include "inspector/Report.h"

#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TTree.h"

namespace {

/// Closes the class-wide file held in file, clearing file and tree. A shown
/// histogram registered in that file is detached first, so that closing the
/// file does not take the curve the class still shows. Every pointer read
/// here is alive: the watch clears any that is deleted elsewhere.
void ReleaseFile(TFile *&file, TTree *&tree, TH1D *shown)
{
   if (!file)
      return;
   if (shown && shown->GetDirectory() == file)
      shown->SetDirectory(0);
   delete file;
   file = 0;
   tree = 0;
}

/// Deletes the histogram held in hist and clears it.
void ReleaseHistogram(TH1D *&hist)
{
   delete hist;
   hist = 0;
}

} // namespace

/// Opens the curve file and reads its first curve into the branch buffer.
/// A new construction releases what an earlier object left behind: the file
/// (with its tree) before the new open, and the branch buffer and shown
/// histogram when they are replaced. Each is released once, through the
/// class-wide pointer that is cleared with it, so two objects alive at the
/// same time can be destroyed in either order.
tovalin::tovalin(const char *prefix, Int_t seq, const char *rootfile, const char *elogfile)
   : fPrefix(prefix), fSeq(seq), fRootfile(rootfile), fElogfile(elogfile)
{
   ReleaseFile(fFile, fTree, fShow);
   fFile = TFile::Open(fRootfile.Data(), "READ", "", 101, 0);
   if (!fFile) {
      TovalinReport::ReportLine("Error - unable to open rctree file");
      return;
   }
   TovalinState::Watch(fFile);
   // An object of that name that is not a tree is never used as one.
   fTree = dynamic_cast<TTree *>(fFile->Get("rctree"));
   if (!fTree) {
      TovalinReport::ReportLine("Error - unable to find rctree in input file");
      return;
   }
   TovalinState::Watch(fTree);
   ReleaseHistogram(fHist);
   ReleaseHistogram(fShow);
   fHist = new TH1D();
   fShow = new TH1D();
   TovalinState::Watch(fHist);
   TovalinState::Watch(fShow);
   // Without the branch bound nothing can be read into the buffer, so the
   // methods that read curves refuse rather than work on an empty one.
   const Bool_t bound = fTree->SetBranchAddress("rchist", &fHist) >= 0;
   TovalinState::SetBranchBound(bound);
   if (!bound)
      TovalinReport::ReportLine("Error - unable to read branch rchist of rctree as TH1D");
   else
      fTree->GetEntry(0, 0);
   fDistanceScaleFactor = 0;
   fPixelAspectRatio = 1.0;
   fAngleScaleFactor = 0;
}

/// Closes the class-wide file; whichever object goes first releases it.
tovalin::~tovalin()
{
   ReleaseFile(fFile, fTree, fShow);
}
