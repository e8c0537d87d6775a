// Writes the seed curve files of the curve-file fuzz target into a folder:
// a sound 4 x 4 scan, a tree whose curve branch has another name, one whose
// "rchist" holds 2-D histograms, and a file whose "rctree" is no tree.
//   tovalin_fuzz_make_seeds <folder>
#include "FuzzKit.h"

#include "TH2.h"

#include <sys/stat.h>

/// A file with tree "rctree" of four entries of obj in a branch named branch.
template <class T>
void WriteTreeOf(const std::string &path, const char *branch, T *obj)
{
   TFile *f = TFile::Open(path.c_str(), "RECREATE");
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   tree->Branch(branch, &obj);
   for (int e = 0; e < 4; ++e) tree->Fill();
   f->Write();
   delete f;
   delete obj;
}

int main(int argc, char **argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: tovalin_fuzz_make_seeds <folder>\n");
      return 2;
   }
   const std::string dir = argv[1];
   ::mkdir(dir.c_str(), 0755);
   FuzzKit::WriteCurveFile(dir + "/sound.root", 16, 16, [](int e, int b) { return FuzzKit::PeakContent(e, b, 16); });

   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D("curve", "", 8, 0, 8);
   WriteTreeOf(dir + "/other_branch.root", "curve", curve);
   TH2D *map = new TH2D("rchist", "", 2, 0, 2, 2, 0, 2);
   WriteTreeOf(dir + "/map_branch.root", "rchist", map);
   {
      TFile *f = TFile::Open((dir + "/not_a_tree.root").c_str(), "RECREATE");
      TH1D h("rctree", "", 4, 0, 4);
      h.Write();
      delete f;
   }
   return 0;
}
