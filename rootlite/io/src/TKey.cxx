// TKey: reading back the object a key names.
#include "TKey.h"

#include "TFile.h"

/// A new object read from the record (histograms attach to the file).
TObject *TKey::ReadObj()
{
   return fFile ? fFile->ReadKeyObject(this) : 0;
}
