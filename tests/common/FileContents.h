// What a data file holds, as text, for comparing two files by content: ROOT
// stamps every file with its creation time and a unique id, so two runs on
// the same input give the same objects, not the same bytes.
#ifndef TOVALIN_TEST_FILE_CONTENTS
#define TOVALIN_TEST_FILE_CONTENTS

#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TKey.h"
#include "TList.h"
#include "TObjArray.h"
#include "TTree.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace testfiles {

/// One histogram: class, name, title, axes, entries, every cell and error, exactly.
inline void DescribeHist(std::ostringstream &out, const TH1 *h)
{
   char v[64];
   out << h->ClassName() << " " << h->GetName() << " \"" << h->GetTitle() << "\" " << h->GetNbinsX() << " "
       << h->GetNbinsY() << " ";
   for (const TAxis *a : {h->GetXaxis(), h->GetYaxis()}) {
      std::snprintf(v, sizeof v, "%a %a ", a->GetXmin(), a->GetXmax());
      out << v << "\"" << a->GetTitle() << "\" ";
   }
   std::snprintf(v, sizeof v, "%a\n", h->GetEntries());
   out << v;
   for (Int_t i = 0; i < h->GetNcells(); ++i) {
      std::snprintf(v, sizeof v, "%a %a\n", h->GetBinContent(i), h->GetBinError(i));
      out << v;
   }
}

/// Every key (name, cycle, class) and object of the file's top directory;
/// trees with every entry of every branch. Empty when the file cannot be opened.
inline std::string Contents(const std::string &path)
{
   std::unique_ptr<TFile> f(TFile::Open(path.c_str()));
   if (!f) return "";
   std::ostringstream out;
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next())) {
      out << "key " << key->GetName() << ";" << key->GetCycle() << " " << key->GetClassName() << "\n";
      const std::string namecycle = std::string(key->GetName()) + ";" + std::to_string(key->GetCycle());
      TObject *obj = f->Get(namecycle.c_str());
      if (const TH1 *h = dynamic_cast<const TH1 *>(obj)) DescribeHist(out, h);
      if (TTree *t = dynamic_cast<TTree *>(obj)) {
         out << "tree " << t->GetName() << " \"" << t->GetTitle() << "\" " << t->GetEntries() << "\n";
         for (Int_t b = 0; b < t->GetListOfBranches()->GetEntriesFast(); ++b) {
            TBranch *br = static_cast<TBranch *>(t->GetListOfBranches()->At(b));
            out << "branch " << br->GetName() << " " << br->GetClassName() << "\n";
            TH1 *h = 0;
            if (t->SetBranchAddress(br->GetName(), &h) < 0) continue;
            for (Long64_t e = 0; e < t->GetEntries(); ++e)
               if (br->GetEntry(e) > 0 && h) DescribeHist(out, h);
            t->ResetBranchAddresses();
            delete h;
         }
      }
   }
   return out.str();
}

} // namespace testfiles

#endif
