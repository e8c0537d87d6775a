// Writes the seed corpus of the reader fuzzer: small valid files of every
// object kind the files hold, in ROOT's format and the older private one.
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TNamed.h"
#include "TTree.h"

#include <cstdio>
#include <string>

namespace {

const double kEdges[] = {0, 1, 3, 6, 10};

/// A tree of n curves of nbins bins, with a map beside it.
void CurveFile(const std::string &path, int n, int nbins)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *t = new TTree("rctree", "curves");
   TH1D *h = new TH1D("rc", "", nbins, 0, nbins);
   h->SetDirectory(0);
   t->Branch("rchist", &h);
   for (int e = 0; e < n; ++e) {
      h->SetTitle(Form("pixel (%d, 1)", e + 1));
      for (int b = 0; b <= nbins + 1; ++b) h->SetBinContent(b, e + b);
      t->Fill();
   }
   TH2D *m = new TH2D("hmu", "centroid", 3, 0, 3, 2, 0, 2);
   m->SetBinContent(1, 1, 2.5);
   f->Write();
   delete f;
   delete h;
}

/// Histograms with variable bins, errors and contour levels.
void HistFile(const std::string &path)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TH1D *a = new TH1D("a", "variable;x;y", 4, kEdges);
   a->Sumw2();
   a->Fill(2.5, 3);
   TH2D *b = new TH2D("b", "both", 4, kEdges, 2, 0, 1);
   b->SetContour(5);
   TH2D *c = new TH2D("c", "fixed", 2, 0, 2, 4, kEdges);
   c->SetBinContent(1, 2, 1);
   (void)a;
   f->Write();
   delete f;
}

/// The same histograms in ROOT's format, with a subdirectory, cycles and a
/// TNamed, compressed by the given setting.
void RootHistFile(const std::string &path, int compress)
{
   rootlite::io::SetWritesRootFormat(true);
   TFile *f = TFile::Open(path.c_str(), "RECREATE", "seed", compress);
   TH1D *a = new TH1D("a", "variable;x;y", 4, kEdges);
   a->Sumw2();
   a->Fill(2.5, 3);
   a->Write();
   TH2D *b = new TH2D("b", "map", 20, 0, 20, 10, 0, 1);
   for (int i = 0; i < 200; ++i) b->SetBinContent(i % 20 + 1, i % 10 + 1, i);
   TH1F *c = new TH1F("c", "floats", 3, 0, 3);
   c->Fill(1.5);
   TDirectory *sub = f->mkdir("meta");
   sub->cd();
   TNamed("pixel", "0.055").Write();
   f->cd();
   f->Write();
   delete f;
   rootlite::io::SetWritesRootFormat(false);
}

} // namespace

/// Writes the seeds into the folder given as the first argument.
int main(int argc, char **argv)
{
   std::string dir = argc > 1 ? argv[1] : ".";
   CurveFile(dir + "/curves3.root", 3, 5);
   CurveFile(dir + "/curves5000.root", 5000, 2);
   CurveFile(dir + "/empty_tree.root", 0, 4);
   HistFile(dir + "/hists.root");
   for (int compress : {0, 101, 207, 404, 505}) RootHistFile(dir + "/root_hists_" + std::to_string(compress) + ".root", compress);
   TFile *f = TFile::Open((dir + "/empty.root").c_str(), "RECREATE");
   delete f;
   return 0;
}
