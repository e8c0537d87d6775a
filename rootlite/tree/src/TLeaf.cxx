// TLeaf and its subclasses: their stored fields and the reading of
// numeric values.
#include "TLeaf.h"

#include "TBuffer.h"
#include "TClass.h"
#include "TLeafB.h"
#include "TLeafD.h"
#include "TLeafElement.h"
#include "TLeafF.h"
#include "TLeafI.h"
#include "TLeafL.h"
#include "TLeafO.h"
#include "TLeafObject.h"
#include "TLeafS.h"

/// An unnamed leaf (the reader fills it in).
TLeaf::TLeaf() {}

/// A leaf of parent named name; type is its title.
TLeaf::TLeaf(TBranch *parent, const char *name, const char *type) : TNamed(name, type), fLen(1), fBranch(parent) {}

/// Reads or writes the fields of a leaf (TLeaf version 2).
void TLeaf::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      TNamed::Streamer(b);
      b >> fLen;
      b >> fLenType;
      b >> fOffset;
      b >> fIsRange;
      b >> fIsUnsigned;
      fLeafCount = static_cast<TLeaf *>(b.ReadObjectAny(TClass::GetClass("TLeaf")));
      b.CheckByteCount(start, count, "TLeaf");
      if (fLen < 0) fLen = 0;
   } else {
      UInt_t at = b.WriteVersion(TClass::GetClass("TLeaf"), kTRUE);
      TNamed::Streamer(b);
      b << fLen;
      b << fLenType;
      b << fOffset;
      b << fIsRange;
      b << fIsUnsigned;
      b.WriteObjectAny(fLeafCount, TClass::GetClass("TLeaf"));
      b.SetByteCount(at, kTRUE);
   }
}

/// The leaf of an element branch; -1 and 0 name the whole object.
TLeafElement::TLeafElement(TBranch *parent, const char *name, Int_t id, Int_t type)
   : TLeaf(parent, name, name), fID(id), fType(type)
{
   fLenType = 0;
}

/// Reads or writes the fields of an element leaf (version 1).
void TLeafElement::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      TLeaf::Streamer(b);
      b >> fID;
      b >> fType;
      b.CheckByteCount(start, count, "TLeafElement");
   } else {
      UInt_t at = b.WriteVersion(IsA(), kTRUE);
      TLeaf::Streamer(b);
      b << fID;
      b << fType;
      b.SetByteCount(at, kTRUE);
   }
}

/// The leaf of an object branch; type is the objects' class.
TLeafObject::TLeafObject(TBranch *parent, const char *name, const char *type) : TLeaf(parent, name, type)
{
   fLenType = sizeof(void *);
}

/// Reads or writes the fields of an object leaf (versions 4 and later
/// carry fVirtual; before, every entry named its class).
void TLeafObject::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      Version_t v = b.ReadVersion(&start, &count);
      TLeaf::Streamer(b);
      fVirtual = kTRUE;
      if (v > 3) b >> fVirtual;
      b.CheckByteCount(start, count, "TLeafObject");
   } else {
      UInt_t at = b.WriteVersion(IsA(), kTRUE);
      TLeaf::Streamer(b);
      b << fVirtual;
      b.SetByteCount(at, kTRUE);
   }
}

namespace rootlite {
namespace tree {

/// The values of leaf in the entry being read: its count leaf's (already
/// read) value times its fixed length; -1 when the count is negative.
Int_t EntryValueCount(const TLeaf &leaf)
{
   const TLeaf *count = leaf.GetLeafCount();
   if (!count) return leaf.GetLen();
   const Double_t n = count->GetValue(0);
   if (!(n >= 0) || n > 1e8) return -1;
   return (Int_t)n * (leaf.GetLen() > 0 ? leaf.GetLen() : 1);
}

} // namespace tree
} // namespace rootlite
