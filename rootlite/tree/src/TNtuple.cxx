// TNtuple: its record is the tree's and the number of columns.
#include "TNtuple.h"

#include "TBuffer.h"

/// Reads or writes the ntuple (version 2).
void TNtuple::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      TTree::Streamer(b);
      b >> fNvar;
      b.CheckByteCount(start, count, "TNtuple");
   } else {
      UInt_t at = b.WriteVersion(IsA(), kTRUE);
      TTree::Streamer(b);
      b << fNvar;
      b.SetByteCount(at, kTRUE);
   }
}
