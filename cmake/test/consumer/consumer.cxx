// Uses the library and its framework's headers: a map, the calibration of an
// inspector (whose files need not exist for it), the table of maps.
#include "TH2.h"
#include "TString.h"
#include "TovalinMaps.h"
#include "tovalin.h"

#include <cstdio>

int main()
{
   TH2D map("hmu", "centroid", 2, 0, 2, 2, 0, 2);
   map.SetBinContent(1, 1, 3);
   tovalin inspector("S1", 12, "missing_curves.root", "missing.log");
   const TString line = TString::Format("%s %g %g", TovalinMaps::MapName(TovalinMaps::kMu), map.GetBinContent(1, 1),
                                        inspector.GetMicronsPerPixel());
   std::printf("%s\n", line.Data());
   return 0;
}
