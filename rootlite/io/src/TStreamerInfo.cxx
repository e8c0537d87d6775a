// TStreamerInfo: reading a file's class layouts and building the ones
// rootlite writes from its classes' registered layouts.
#include "TStreamerInfo.h"

#include "TBuffer.h"
#include "TClass.h"
#include "TObjArray.h"
#include "TStreamerElement.h"

#include <cstdio>
#include <cstring>

TStreamerInfo::TStreamerInfo() : fElements(new TObjArray) {}

namespace {
/// One element of a registered layout as the TStreamerElement subclass it names.
TStreamerElement *MakeElement(const rootlite::ElementDesc &d)
{
   const char *k = d.fElementClass;
   if (std::strcmp(k, "TStreamerBase") == 0) return new TStreamerBase(d.fName, d.fTitle, d.fBaseVersion, d.fType);
   if (std::strcmp(k, "TStreamerBasicPointer") == 0)
      return new TStreamerBasicPointer(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fCountName,
                                       d.fCountClass, d.fBaseVersion);
   if (std::strcmp(k, "TStreamerObject") == 0)
      return new TStreamerObject(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fArrayLength);
   if (std::strcmp(k, "TStreamerObjectAny") == 0)
      return new TStreamerObjectAny(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fArrayLength);
   if (std::strcmp(k, "TStreamerObjectPointer") == 0)
      return new TStreamerObjectPointer(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fArrayLength);
   if (std::strcmp(k, "TStreamerString") == 0)
      return new TStreamerString(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fArrayLength);
   return new TStreamerBasicType(d.fName, d.fTitle, d.fType, d.fTypeName, d.fSize, d.fArrayLength);
}
} // namespace

TStreamerInfo::TStreamerInfo(const TClass *cl)
   : TNamed(cl->GetName(), ""), fCheckSum(cl->GetCheckSum()), fClassVersion(cl->GetClassVersion()),
     fElements(new TObjArray)
{
   Int_t n = 0;
   const rootlite::ElementDesc *layout = cl->GetLayout(n);
   for (Int_t i = 0; i < n; ++i) fElements->Add(MakeElement(layout[i]));
}

TStreamerInfo::~TStreamerInfo()
{
   rootlite::DeleteRead(fElements);
}

Int_t TStreamerInfo::GetNelements() const
{
   return fElements->GetEntries();
}

TStreamerElement *TStreamerInfo::GetElement(Int_t i) const
{
   return dynamic_cast<TStreamerElement *>(fElements->At(i));
}

/// Prints the class, version, checksum and one line per element.
void TStreamerInfo::ls(Option_t *) const
{
   std::printf("StreamerInfo for class: %s, version=%d, checksum=0x%x\n", GetName(), fClassVersion, fCheckSum);
   for (Int_t i = 0; i < GetNelements(); ++i) {
      TStreamerElement *e = GetElement(i);
      if (!e) continue;
      std::printf("  %-20s %-20s type=%d size=%d len=%d base=%d count=%s  [%s]\n", e->GetTypeName(), e->GetName(),
                  e->GetType(), e->GetSize(), e->GetArrayLength(), e->GetBaseVersion(), e->GetCountName(),
                  e->ClassName());
   }
}

/// ROOT's record (version 9): TNamed, checksum, class version, the elements.
void TStreamerInfo::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      UInt_t start = 0, count = 0;
      b.ReadVersion(&start, &count);
      TNamed::Streamer(b);
      b >> fCheckSum >> fClassVersion;
      TObjArray *elements = static_cast<TObjArray *>(b.ReadObject(TClass::GetClass("TObjArray")));
      if (elements) {
         rootlite::DeleteRead(fElements);
         fElements = elements;
      }
      b.CheckByteCount(start, count, "TStreamerInfo");
      return;
   }
   UInt_t pos = b.WriteVersion(TClass::GetClass("TStreamerInfo"), kTRUE);
   TNamed::Streamer(b);
   b << fCheckSum << fClassVersion;
   b.WriteObject(fElements);
   b.SetByteCount(pos, kTRUE);
}

namespace {
const struct InfoClass {
   InfoClass() { rootlite::RegisterTObjectClass<TStreamerInfo>("TStreamerInfo", "TNamed", 9, 0); }
} gInfoClass;
} // namespace
