// rootlite: writing basket records into the file.
#include "TreePlacement.h"

#include "TBasket.h"
#include "TError.h"
#include "TFile.h"

#include <vector>

namespace rootlite {
namespace tree {

/// Builds and writes basket's record; the file's writer gives the place.
bool PlaceBasket(TFile *file, TBasket &basket, Int_t setting, Long64_t seekpdir, Long64_t &seek)
{
   if (!basket.WriteRecord(file, setting, seekpdir)) return false;
   seek = basket.GetSeekKey();
   return true;
}

/// Reads len bytes at pos of file into buf.
bool ReadRecordBytes(TFile *file, Long64_t pos, Int_t len, char *buf)
{
   return !file->ReadBuffer(buf, pos, len);
}

} // namespace tree
} // namespace rootlite
