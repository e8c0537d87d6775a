// inspect.C: the inspector at the ROOT prompt, on the files of one scan.
//   root -l 'examples/inspect.C("S1", 12, "S1_scan12_curves.root", "S1_scan12_maps.root", "S1.log")'
// or compiled by ACLiC: .x examples/inspect.C+("S1", 12, ...)
// Needs libtovalin on the library path (its rootmap autoloads the class) and,
// for ACLiC, tovalin.h on the include path. Returns the inspector, which
// stays in use for picking; delete it when done.
#include "tovalin.h"

#include "TError.h"
#include "TFile.h"
#include "TH2.h"

tovalin *inspect(const char *prefix, int scan, const char *curves, const char *maps, const char *log)
{
   tovalin *t = new tovalin(prefix, scan, curves, log);
   TFile *f = TFile::Open(maps, "READ"); // the fit-result maps, read into memory
   if (!f || f->IsZombie()) {
      Error("inspect", "cannot open the maps file %s", maps);
      return t;
   }
   TH2D *hmu = dynamic_cast<TH2D *>(f->Get("hmu"));
   if (!hmu) {
      Error("inspect", "no map hmu in %s", maps);
      return t;
   }
   t->PickOn(hmu); // move the cursor over the map; press the left button to stop
   return t;
}
