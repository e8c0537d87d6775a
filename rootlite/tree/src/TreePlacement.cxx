// rootlite: writing basket records into the file.
#include "TreePlacement.h"

#include "TBasket.h"
#include "TError.h"
#include "TFile.h"

#include <vector>

namespace rootlite {
namespace tree {

/// Builds and writes basket's record; the file's writer gives the place.
bool PlaceBasket(TFile *file, TBasket &basket, Int_t setting, Long64_t &seek)
{
   (void)setting;
   (void)basket;
   seek = 0;
   ::Error("TBasket::WriteBuffer", "file %s cannot hold baskets", file->GetName());
   return false;
}

/// Reads len bytes at pos of file into buf.
bool ReadRecordBytes(TFile *file, Long64_t pos, Int_t len, char *buf)
{
   return !file->ReadBuffer(buf, pos, len);
}

} // namespace tree
} // namespace rootlite
