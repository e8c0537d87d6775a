// inspect.C: the inspector at the ROOT prompt, on the files of one scan.
//   root -l 'examples/inspect.C("S1", 12, "S1_scan12_curves.root", "S1_scan12_maps.root", "S1.log")'
// Needs libtovalin on the library path (its rootmap autoloads the class).
void inspect(const char *prefix, int scan, const char *curves, const char *maps, const char *log)
{
   tovalin *t = new tovalin(prefix, scan, curves, log);
   TFile *f = TFile::Open(maps, "READ"); // the fit-result maps, read into memory
   if (!f) return;
   TH2D *hmu = (TH2D *)f->Get("hmu");
   t->PickOn(hmu); // move the cursor over the map; press the left button to stop
}
