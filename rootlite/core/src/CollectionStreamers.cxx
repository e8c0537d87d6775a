// ROOT's records of the collections and of TObjString, and the class
// registrations of the core classes (versions and checksums as ROOT 6.22 writes them).
#include "TBuffer.h"
#include "TClass.h"
#include "THashList.h"
#include "TNamed.h"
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
               if (obj) AddLast(obj); // owned with the rest by whoever refuses the list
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
      // The objects in order; the stored lower bound is not trusted to place them.
      Int_t n = 0, lowerBound = 0;
      b >> n >> lowerBound;
      for (Int_t i = 0; i < n && !b.IsOverrun(); ++i)
         if (TObject *obj = b.ReadObject(TClass::GetClass("TObject"))) AddLast(obj);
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
using rootlite::ElementDesc;
// The layouts ROOT 6.22 writes in a file's StreamerInfo.
const ElementDesc kTObjectLayout[] = {
   {"fUniqueID", "object unique identifier", 13, "unsigned int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
   {"fBits", "bit field status word", 15, "unsigned int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTNamedLayout[] = {
   {"TObject", "Basic ROOT object", 66, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"fName", "object identifier", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fTitle", "object title", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
};
const ElementDesc kTCollectionLayout[] = {
   {"TObject", "Basic ROOT object", 66, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"fName", "name of the collection", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
   {"fSize", "number of elements in collection", 3, "int", 4, 0, 0, 0, 0, "TStreamerBasicType"},
};
const ElementDesc kTSeqCollectionLayout[] = {
   {"TCollection", "Collection abstract base class", 0, "BASE", 0, 0, 3, 0, 0, "TStreamerBase"},
};
const ElementDesc kTListLayout[] = {
   {"TSeqCollection", "Sequenceable collection ABC", 0, "BASE", 0, 0, 0, 0, 0, "TStreamerBase"},
};
const ElementDesc kTHashListLayout[] = {
   {"TList", "Doubly linked list", 0, "BASE", 0, 0, 5, 0, 0, "TStreamerBase"},
};
const ElementDesc kTObjStringLayout[] = {
   {"TObject", "Basic ROOT object", 66, "BASE", 0, 0, 1, 0, 0, "TStreamerBase"},
   {"fString", "wrapped TString", 65, "TString", 24, 0, 0, 0, 0, "TStreamerString"},
};

const struct CollectionClasses {
   CollectionClasses()
   {
      using rootlite::RegisterClass;
      using rootlite::RegisterTObjectClass;
      RegisterTObjectClass<TList>("TList", "TSeqCollection", 5, 1774568379u)->SetLayout(kTListLayout, 1);
      RegisterTObjectClass<THashList>("THashList", "TList", 0, 3430828481u)->SetLayout(kTHashListLayout, 1);
      RegisterTObjectClass<TObjArray>("TObjArray", "TSeqCollection", 3, 2845730130u);
      RegisterTObjectClass<TObjString>("TObjString", "TObject", 1, 2626570240u)->SetLayout(kTObjStringLayout, 2);
      RegisterClass("TSeqCollection", "TCollection", 0, 4234951622u, kTRUE, 0, 0)->SetLayout(kTSeqCollectionLayout, 1);
      RegisterClass("TCollection", "TObject", 3, 1474546588u, kTRUE, 0, 0)->SetLayout(kTCollectionLayout, 3);
      RegisterClass("TString", 0, 2, 95257u, kFALSE, 0, 0)->SetLayout(kTObjectLayout, 0);
      RegisterTObjectClass<TObject>("TObject", 0, 1, 2417737773u)->SetLayout(kTObjectLayout, 2);
      RegisterTObjectClass<TNamed>("TNamed", "TObject", 1, 3753331260u)->SetLayout(kTNamedLayout, 3);
   }
} gCollectionClasses;
} // namespace
