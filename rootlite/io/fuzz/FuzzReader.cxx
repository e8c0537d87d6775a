// libFuzzer target of the file reader: any bytes, opened as a data file, then
// every key read and every tree's first and last entries decoded.
#include "TBuffer.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TKey.h"
#include "TList.h"
#include "TObjArray.h"
#include "TTree.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// Reads a few entries of a tree into buffers of each branch's class.
void ReadTree(TTree *t)
{
   TObjArray *branches = t->GetListOfBranches();
   std::vector<TObject *> buffers(branches->GetEntriesFast(), nullptr);
   // Object branches get an object pointer; numeric ones (ROOT's flat trees)
   // are read into the tree's own storage, as a pointer cannot hold them.
   for (Int_t i = 0; i < branches->GetEntriesFast(); ++i) {
      TBranch *br = static_cast<TBranch *>(branches->At(i));
      if (br && *br->GetClassName()) t->SetBranchAddress(br->GetName(), (void *)&buffers[i]);
   }
   const Long64_t n = t->GetEntries();
   for (Long64_t e : {(Long64_t)-1, (Long64_t)0, (Long64_t)1, n / 2, n - 1, n})
      if (t->GetEntry(e) > 0)
         for (TObject *b : buffers)
            if (TH1 *h = dynamic_cast<TH1 *>(b)) {
               h->GetBinContent(h->FindFixBin(0.5));
               h->Interpolate(0.5);
            }
   t->ResetBranchAddresses();
   for (TObject *b : buffers) delete b;
}

/// Reads every key of an open file and looks into what it read.
void ReadFile(TFile *f)
{
   TIter next(f->GetListOfKeys());
   std::vector<std::string> names;
   while (TKey *k = static_cast<TKey *>(next())) names.push_back(k->GetName());
   for (const std::string &name : names) {
      TObject *obj = f->Get(name.c_str());
      if (TTree *t = dynamic_cast<TTree *>(obj)) ReadTree(t);
      if (TH1 *h = dynamic_cast<TH1 *>(obj)) {
         h->GetEntries();
         h->GetBinContent(1);
         h->GetMaximum();
      } else if (obj && !dynamic_cast<TTree *>(obj) && !obj->InheritsFrom("TDirectory")) {
         // As in ROOT, objects other than histograms and trees are the
         // caller's, a list's objects with it.
         rootlite::DeleteRead(obj);
      }
   }
}

/// A memory file that the reader can open by path.
const std::string &MemoryFile(int &fd)
{
   static int mfd = memfd_create("rootlite_fuzz", 0);
   static std::string path = "/proc/self/fd/" + std::to_string(mfd);
   fd = mfd;
   return path;
}

} // namespace

/// One input: opened both ways, every object read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   gErrorIgnoreLevel = kFatal + 1;
   int fd;
   const std::string &path = MemoryFile(fd);
   if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != (ssize_t)size) return 0;
   // Reading, then a file opened for update (recovery may rewrite it).
   for (const char *mode : {"READ", "UPDATE"}) {
      TFile *f = TFile::Open(path.c_str(), mode);
      if (!f) return 0;
      ReadFile(f);
      delete f;
   }
   return 0;
}
