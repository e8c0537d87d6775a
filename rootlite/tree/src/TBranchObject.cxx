// TBranchObject: the stored fields of an object branch and its entries.
#include "TBranchObject.h"

#include "ObjectEntry.h"
#include "TBufferFile.h"
#include "TError.h"
#include "TLeafObject.h"

#include <cstring>

using namespace rootlite::tree;

TBranchObject::TBranchObject() {}

TBranchObject::~TBranchObject() {}

/// Reads or writes the branch (TBranchObject version 1).
void TBranchObject::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      Version_t v = b.ReadVersion(&start, &count);
      if (v != 1) {
         Error("Streamer", "TBranchObject version %d is not supported", v);
         b.SetOverrun();
         return;
      }
      UInt_t bstart = 0, bcount = 0;
      Version_t bv = b.ReadVersion(&bstart, &bcount);
      StreamBase(b, bv);
      b.CheckByteCount(bstart, bcount, "TBranch");
      b.ReadTString(fClassName);
      b.CheckByteCount(start, count, "TBranchObject");
   } else {
      UInt_t at = b.WriteVersion(IsA(), kTRUE);
      WriteBaseStreamer(b);
      b.WriteTString(fClassName);
      b.SetByteCount(at, kTRUE);
   }
}

/// Readable when its class is one rootlite has.
std::string TBranchObject::WhyUnreadable() const
{
   if (!dynamic_cast<TLeafObject *>(fLeaves.At(0))) return "its leaf is not a TLeafObject";
   return WhyObjectUnreadable(fClassName);
}

/// Reads the entry: the object's class name when the leaf is virtual (it
/// must be the branch's class), then the object into the staging object.
Bool_t TBranchObject::ParseEntry(TBufferFile &b, Int_t end)
{
   const TLeafObject *leaf = static_cast<const TLeafObject *>(fLeaves.At(0));
   if (leaf->IsVirtual()) {
      UChar_t n = 0;
      b >> n;
      char name[256];
      b.ReadFastArray(name, (Int_t)n + 1);
      name[n] = 0;
      if (b.IsOverrun() || std::strcmp(name, fClassName) != 0) return kFALSE;
   }
   return ParseObject(fClassName, fStaging, b, end);
}

/// Copies the staged object into the user's.
Bool_t TBranchObject::ApplyEntry()
{
   return ApplyObject(*this, fClassName, fStaging.get());
}
