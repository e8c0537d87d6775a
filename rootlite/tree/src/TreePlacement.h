// rootlite: reading basket records from their file and placing new ones in it.
#ifndef ROOTLITE_TreePlacement
#define ROOTLITE_TreePlacement

#include "RtypesCore.h"

class TBasket;
class TFile;

namespace rootlite {
namespace tree {

/// Builds basket's record (compressed with setting when smaller), takes a
/// place for it from file and writes it there; seek is that place. False
/// when the file cannot take it (then nothing of the basket is in the file's
/// tables).
bool PlaceBasket(TFile *file, TBasket &basket, Int_t setting, Long64_t seekpdir, Long64_t &seek);

/// Reads len bytes at pos of file into buf; false when they cannot be read.
bool ReadRecordBytes(TFile *file, Long64_t pos, Int_t len, char *buf);

} // namespace tree
} // namespace rootlite

#endif
