// rootlite: streaming of the parts the tree records share.
#include "TreeStreaming.h"

#include "TClass.h"
#include "TObjArray.h"

namespace rootlite {
namespace tree {

namespace {

/// Writes a byte-counted header for a class known only by name and version.
UInt_t WriteNamedVersion(TBuffer &b, const char *name)
{
   return b.WriteVersion(TClass::GetClass(name), kTRUE);
}

/// ROOT 6.22's checksum of ROOT::TIOFeatures (version 1).
const UInt_t kIOFeaturesCheckSum = 446770960u;

} // namespace

/// Reads or writes a TObjArray held by value (version 3): its TObject part,
/// name, entry count, lower bound and the entries (null ones too).
Int_t StreamObjArray(TBuffer &b, TObjArray &a)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      a.TObject::Streamer(b);
      TString name;
      b.ReadTString(name);
      Int_t n = 0, lower = 0;
      b >> n;
      b >> lower;
      // Every entry takes at least 4 bytes: a count beyond that is a lie.
      if (n < 0 || (Long64_t)n * 4 > (Long64_t)(b.BufferSize() - b.Length())) {
         b.SetOverrun();
         return 0;
      }
      for (Int_t i = 0; i < n && !b.IsOverrun(); ++i) {
         TObject *obj = static_cast<TObject *>(b.ReadObjectAny(TClass::GetClass("TObject")));
         if (obj) a.AddAtAndExpand(obj, i);
      }
      b.CheckByteCount(start, count, "TObjArray");
      return n;
   } else {
      UInt_t at = WriteNamedVersion(b, "TObjArray");
      a.TObject::Streamer(b);
      b.WriteTString(TString(""));
      const Int_t n = a.GetEntriesFast();
      b << n;
      b << (Int_t)a.LowerBound();
      for (Int_t i = 0; i < n; ++i) b.WriteObjectAny(a.UncheckedAt(i), TClass::GetClass("TObject"));
      b.SetByteCount(at, kTRUE);
      return n;
   }
}

/// Reads or writes ROOT::TIOFeatures: version 0 and the class checksum
/// (ROOT's form for a class without its own version), then the bits.
void StreamIOFeatures(TBuffer &b, UChar_t &bits)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      if (b.ReadVersion(&start, &count) <= 0) {
         UInt_t checksum = 0;
         b >> checksum;
      }
      b >> bits;
      b.CheckByteCount(start, count, "ROOT::TIOFeatures");
   } else {
      UInt_t at = b.WriteVersion(0, kTRUE); // version 0
      b << kIOFeaturesCheckSum;
      b << bits;
      b.SetByteCount(at, kTRUE);
   }
}

/// Reads or writes the TAttLine base (version 2; version 1 has the same fields).
void StreamAttLine(TBuffer &b, Short_t &color, Short_t &style, Short_t &width)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      b >> color >> style >> width;
      b.CheckByteCount(start, count, "TAttLine");
   } else {
      UInt_t at = WriteNamedVersion(b, "TAttLine");
      b << color << style << width;
      b.SetByteCount(at, kTRUE);
   }
}

/// Reads or writes the TAttFill base (version 2).
void StreamAttFill(TBuffer &b, Short_t &color, Short_t &style)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      b >> color >> style;
      b.CheckByteCount(start, count, "TAttFill");
   } else {
      UInt_t at = WriteNamedVersion(b, "TAttFill");
      b << color << style;
      b.SetByteCount(at, kTRUE);
   }
}

/// Reads or writes the TAttMarker base (version 2).
void StreamAttMarker(TBuffer &b, Short_t &color, Short_t &style, Float_t &size)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      b.ReadVersion(&start, &count);
      b >> color >> style >> size;
      b.CheckByteCount(start, count, "TAttMarker");
   } else {
      UInt_t at = WriteNamedVersion(b, "TAttMarker");
      b << color << style << size;
      b.SetByteCount(at, kTRUE);
   }
}

} // namespace tree
} // namespace rootlite
