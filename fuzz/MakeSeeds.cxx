// Writes the seed curve files of the curve-file fuzz target into a folder:
// a sound 4 x 4 scan, a tree whose curve branch has another name, one whose
// "rchist" holds 2-D histograms, and a file whose "rctree" is no tree.
//   tovalin_fuzz_make_seeds <folder>
#include "FuzzKit.h"

#include "TH2.h"

int main(int argc, char **argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: tovalin_fuzz_make_seeds <folder>\n");
      return 2;
   }
   const std::string dir = argv[1];
   FuzzKit::WriteCurveFile(dir + "/sound.root", 16, 16, [](int e, int b) { return FuzzKit::PeakContent(e, b, 16); });

   TH1::AddDirectory(kFALSE);
   {
      TFile *f = TFile::Open((dir + "/other_branch.root").c_str(), "RECREATE");
      TTree *tree = new TTree("rctree", "per-pixel rocking curves");
      TH1D *curve = new TH1D("curve", "", 8, 0, 8);
      tree->Branch("curve", &curve);
      for (int e = 0; e < 4; ++e) tree->Fill();
      f->Write();
      delete f;
      delete curve;
   }
   {
      TFile *f = TFile::Open((dir + "/map_branch.root").c_str(), "RECREATE");
      TTree *tree = new TTree("rctree", "per-pixel rocking curves");
      TH2D *map = new TH2D("rchist", "", 2, 0, 2, 2, 0, 2);
      tree->Branch("rchist", &map);
      for (int e = 0; e < 4; ++e) tree->Fill();
      f->Write();
      delete f;
      delete map;
   }
   {
      TFile *f = TFile::Open((dir + "/not_a_tree.root").c_str(), "RECREATE");
      TH1D h("rctree", "", 4, 0, 4);
      h.Write();
      delete f;
   }
   return 0;
}
