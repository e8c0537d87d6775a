// ROOT's records of the StreamerInfo elements (versions as ROOT 6.22 writes them).
#include "TStreamerElement.h"

#include "TBuffer.h"
#include "TClass.h"

namespace {
/// Reads a version header, or writes one of the class name; returns the
/// version read (0 when writing) and sets start/count/pos.
Version_t Begin(TBuffer &b, const char *cl, UInt_t &start, UInt_t &count)
{
   if (b.IsReading()) return b.ReadVersion(&start, &count);
   start = b.WriteVersion(TClass::GetClass(cl), kTRUE);
   return 0;
}

void End(TBuffer &b, const char *cl, UInt_t start, UInt_t count)
{
   if (b.IsReading())
      b.CheckByteCount(start, count, cl);
   else
      b.SetByteCount(start, kTRUE);
}
} // namespace

TStreamerElement::TStreamerElement(const char *name, const char *title, Int_t type, const char *typeName, Int_t size,
                                   Int_t arrayLength)
   : TNamed(name, title), fType(type), fSize(size), fArrayLength(arrayLength), fArrayDim(arrayLength > 0 ? 1 : 0),
     fTypeName(typeName)
{
   if (arrayLength > 0) fMaxIndex[0] = arrayLength;
}

/// The element's own members (version 4): TNamed, type, size, array shape, type name.
void TStreamerElement::StreamElement(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Version_t v = Begin(b, "TStreamerElement", start, count);
   TNamed::Streamer(b);
   if (b.IsReading()) {
      b >> fType >> fSize >> fArrayLength >> fArrayDim;
      if (v == 1) {
         Int_t n = 0;
         b >> n;
         for (Int_t i = 0; i < n && !b.IsOverrun(); ++i) {
            Int_t x = 0;
            b >> x;
            if (i < 5) fMaxIndex[i] = x;
         }
      } else {
         b.ReadFastArray(fMaxIndex, 5);
      }
      b.ReadTString(fTypeName);
      if (fType == 11 && (fTypeName == "Bool_t" || fTypeName == "bool")) fType = 18;
      if (v == 3) {
         Double_t xmin, xmax, factor;
         b >> xmin >> xmax >> factor;
      }
   } else {
      b << fType << fSize << fArrayLength << fArrayDim;
      b.WriteFastArray(fMaxIndex, 5);
      b.WriteTString(fTypeName);
   }
   End(b, "TStreamerElement", start, count);
}

void TStreamerElement::Streamer(TBuffer &b)
{
   StreamElement(b);
}

TStreamerBase::TStreamerBase(const char *name, const char *title, Int_t baseVersion, Int_t type)
   : TStreamerElement(name, title, type, "BASE", 0, 0), fBaseVersion(baseVersion)
{
}

void TStreamerBase::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Version_t v = Begin(b, "TStreamerBase", start, count);
   StreamElement(b);
   if (b.IsReading()) {
      if (v > 2) b >> fBaseVersion;
   } else {
      b << fBaseVersion;
   }
   End(b, "TStreamerBase", start, count);
}

void TStreamerBasicType::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Begin(b, "TStreamerBasicType", start, count);
   StreamElement(b);
   End(b, "TStreamerBasicType", start, count);
}

TStreamerBasicPointer::TStreamerBasicPointer(const char *name, const char *title, Int_t type, const char *typeName,
                                             Int_t size, const char *countName, const char *countClass,
                                             Int_t countVersion)
   : TStreamerElement(name, title, type, typeName, size, 0), fCountVersion(countVersion), fCountName(countName),
     fCountClass(countClass)
{
}

void TStreamerBasicPointer::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Begin(b, ClassName(), start, count);
   StreamElement(b);
   if (b.IsReading()) {
      b >> fCountVersion;
      b.ReadTString(fCountName);
      b.ReadTString(fCountClass);
   } else {
      b << fCountVersion;
      b.WriteTString(fCountName);
      b.WriteTString(fCountClass);
   }
   End(b, ClassName(), start, count);
}

void TStreamerLoop::Streamer(TBuffer &b)
{
   TStreamerBasicPointer::Streamer(b);
}

#define RL_PLAIN_STREAMER(Name)                                               \
   void Name::Streamer(TBuffer &b)                                            \
   {                                                                          \
      UInt_t start = 0, count = 0;                                            \
      Begin(b, #Name, start, count);                                          \
      StreamElement(b);                                                       \
      End(b, #Name, start, count);                                            \
   }
RL_PLAIN_STREAMER(TStreamerObject)
RL_PLAIN_STREAMER(TStreamerObjectAny)
RL_PLAIN_STREAMER(TStreamerObjectPointer)
RL_PLAIN_STREAMER(TStreamerObjectAnyPointer)
RL_PLAIN_STREAMER(TStreamerString)
RL_PLAIN_STREAMER(TStreamerArtificial)
#undef RL_PLAIN_STREAMER

void TStreamerSTL::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Version_t v = Begin(b, "TStreamerSTL", start, count);
   StreamElement(b);
   if (b.IsReading()) {
      if (v > 2) b >> fSTLtype >> fCtype;
   } else {
      b << fSTLtype << fCtype;
   }
   End(b, "TStreamerSTL", start, count);
}

void TStreamerSTLstring::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   Begin(b, "TStreamerSTLstring", start, count);
   TStreamerSTL::Streamer(b);
   End(b, "TStreamerSTLstring", start, count);
}

namespace {
const struct ElementClasses {
   ElementClasses()
   {
      using rootlite::RegisterTObjectClass;
      RegisterTObjectClass<TStreamerElement>("TStreamerElement", "TNamed", 4, 0);
      RegisterTObjectClass<TStreamerBase>("TStreamerBase", "TStreamerElement", 3, 0);
      RegisterTObjectClass<TStreamerBasicType>("TStreamerBasicType", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerBasicPointer>("TStreamerBasicPointer", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerLoop>("TStreamerLoop", "TStreamerBasicPointer", 2, 0);
      RegisterTObjectClass<TStreamerObject>("TStreamerObject", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerObjectAny>("TStreamerObjectAny", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerObjectPointer>("TStreamerObjectPointer", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerObjectAnyPointer>("TStreamerObjectAnyPointer", "TStreamerElement", 1, 0);
      RegisterTObjectClass<TStreamerString>("TStreamerString", "TStreamerElement", 2, 0);
      RegisterTObjectClass<TStreamerArtificial>("TStreamerArtificial", "TStreamerElement", 1, 0);
      RegisterTObjectClass<TStreamerSTL>("TStreamerSTL", "TStreamerElement", 3, 0);
      RegisterTObjectClass<TStreamerSTLstring>("TStreamerSTLstring", "TStreamerSTL", 2, 0);
   }
} gElementClasses;
} // namespace
