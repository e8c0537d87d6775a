// ROOT's records of the collections and of TObjString, and their class
// registrations (versions and checksums as ROOT 6.22 writes them).
#include "TBuffer.h"
#include "TClass.h"
#include "THashList.h"
#include "TList.h"
#include "TObjArray.h"
#include "TObjString.h"

#include <string>

/// TList (version 5): TObject, name, count, then each object with its option.
void TList::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      Clear();
      UInt_t start = 0, count = 0;
      Version_t v = b.ReadVersion(&start, &count);
      if (v > 2) TObject::Streamer(b);
      if (v > 1) b.ReadTString(fName);
      Int_t n = 0;
      b >> n;
      for (Int_t i = 0; i < n && !b.IsOverrun(); ++i) {
         TObject *obj = b.ReadObject(TClass::GetClass("TObject"));
         std::string option;
         if (v > 3) {
            UChar_t nch = 0;
            b >> nch;
            Int_t nbig = nch;
            if (v > 4 && nch == 255) b >> nbig;
            if (nbig < 0 || nbig > b.BufferSize() - b.Length()) {
               b.SetOverrun();
               break;
            }
            option.resize(nbig);
            b.ReadFastArray(&option[0], nbig);
         }
         if (obj) AddLast(obj, option.c_str());
      }
      b.CheckByteCount(start, count, "TList");
      return;
   }
   UInt_t pos = b.WriteVersion(TClass::GetClass("TList"), kTRUE);
   TObject::Streamer(b);
   b.WriteTString(fName);
   b << (Int_t)fLinks.size();
   for (const Link &l : fLinks) {
      b.WriteObject(l.fObj);
      Int_t nbig = l.fOption.Length();
      if (nbig > 254) {
         b << (UChar_t)255;
         b << nbig;
      } else {
         b << (UChar_t)nbig;
      }
      b.WriteFastArray(l.fOption.Data(), nbig);
   }
   b.SetByteCount(pos, kTRUE);
}

/// TObjArray (version 3): TObject, name, count, lower bound, the objects.
void TObjArray::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      Clear();
      UInt_t start = 0, count = 0;
      Version_t v = b.ReadVersion(&start, &count);
      if (v > 2) TObject::Streamer(b);
      if (v > 1) b.ReadTString(fName);
      Int_t n = 0;
      b >> n >> fLowerBound;
      for (Int_t i = 0; i < n && !b.IsOverrun(); ++i)
         if (TObject *obj = b.ReadObject(TClass::GetClass("TObject"))) AddAtAndExpand(obj, i + fLowerBound);
      b.CheckByteCount(start, count, "TObjArray");
      return;
   }
   UInt_t pos = b.WriteVersion(TClass::GetClass("TObjArray"), kTRUE);
   TObject::Streamer(b);
   b.WriteTString(fName);
   b << (Int_t)(fLast + 1) << fLowerBound;
   for (Int_t i = 0; i <= fLast; ++i) b.WriteObject(fCont[i]);
   b.SetByteCount(pos, kTRUE);
}

/// TObjString (version 1): TObject and the string.
void TObjString::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      UInt_t start = 0, count = 0;
      b.ReadVersion(&start, &count);
      TObject::Streamer(b);
      b.ReadTString(fString);
      b.CheckByteCount(start, count, "TObjString");
      return;
   }
   UInt_t pos = b.WriteVersion(TClass::GetClass("TObjString"), kTRUE);
   TObject::Streamer(b);
   b.WriteTString(fString);
   b.SetByteCount(pos, kTRUE);
}

namespace {
const struct CollectionClasses {
   CollectionClasses()
   {
      rootlite::RegisterTObjectClass<TList>("TList", "TSeqCollection", 5, 1774568379u);
      rootlite::RegisterTObjectClass<THashList>("THashList", "TList", 0, 3430828481u);
      rootlite::RegisterTObjectClass<TObjArray>("TObjArray", "TSeqCollection", 3, 2845730130u);
      rootlite::RegisterTObjectClass<TObjString>("TObjString", "TObject", 1, 2627123066u);
      rootlite::RegisterClass("TSeqCollection", "TCollection", 0, 4234951622u, kTRUE, 0, 0);
      rootlite::RegisterClass("TCollection", "TObject", 3, 1474546588u, kTRUE, 0, 0);
   }
} gCollectionClasses;
} // namespace
