// TClass: the interpreter's record of a class registered by a dictionary.
#include "TClass.h"

#include "TBuffer.h"
#include "TList.h"
#include "TROOT.h"

#include <cstring>

namespace {
TList &Classes()
{
   static TList *classes = new TList;
   return *classes;
}
} // namespace

TClass::TClass(const char *name, const char *declFileName)
   : TNamed(name, ""), fDeclFileName(declFileName), fData(new TList)
{
   fData->SetOwner(kTRUE);
   Classes().Add(this);
}

TClass::~TClass()
{
   Classes().Remove(this);
   delete fData;
}

TClass *TClass::GetClass(const char *name, Bool_t, Bool_t)
{
   return static_cast<TClass *>(Classes().FindObject(name));
}

TList *TClass::GetListOfDataMembers(Bool_t)
{
   return fData;
}

/// Finds a member by its name or by its name qualified with the class.
TDataMember *TClass::GetDataMember(const char *datamember) const
{
   if (!datamember) return 0;
   TString plain(datamember);
   TString qualified = fName + "::" + plain;
   if (plain.BeginsWith(fName + "::")) plain = plain(fName.Length() + 2, plain.Length());
   for (Int_t i = 0; i < fData->GetSize(); ++i) {
      TObject *m = fData->At(i);
      if (m && (plain == m->GetName() || qualified == m->GetName())) return static_cast<TDataMember *>(m);
   }
   return 0;
}

void TClass::AddDataMember(const char *name, const char *type, Bool_t isStatic)
{
   fData->Add(new TDataMember(name, type, isStatic));
}

Long_t TDataMember::Property() const
{
   return fStatic ? kIsStatic : 0;
}

/// A new object of the class, or null when the class has no factory.
void *TClass::New() const
{
   return fNewFunc ? fNewFunc() : 0;
}

/// Streams obj (made by New, or a TObject* of this class) with the class's streamer.
void TClass::Streamer(void *obj, TBuffer &b, const TClass *) const
{
   if (fStreamerFunc && obj) fStreamerFunc(obj, b);
}

/// The member (or base) of that name the file layer can reach, or null.
const rootlite::MemberIO *TClass::GetMemberIO(const char *name) const
{
   for (Int_t i = 0; i < fNMembers; ++i)
      if (std::strcmp(fMembers[i].fName, name) == 0) return &fMembers[i];
   return 0;
}

/// Whether this class is name or has it among its registered bases.
Bool_t TClass::InheritsFromClass(const char *name) const
{
   if (!name) return kFALSE;
   for (const TClass *cl = this; cl; cl = cl->fBaseName.Length() ? GetClass(cl->fBaseName) : 0) {
      if (cl->fName == name) return kTRUE;
      if (cl->fBaseName == cl->fName) break;
   }
   return kFALSE;
}

void rootlite::StreamByLayout(const TClass *cl, void *obj, TBuffer &b)
{
   if (b.IsReading()) {
      UInt_t start = 0, count = 0;
      Version_t v = b.ReadVersion(&start, &count, cl);
      b.ReadClassBuffer(cl, obj, v, start, count);
   } else {
      b.WriteClassBuffer(cl, obj);
   }
}

TClass *RegisterClassImpl(const char *name, const char *base, Version_t version, UInt_t checksum, Bool_t isTObject,
                          rootlite::NewFunc_t newFunc, rootlite::StreamerFunc_t streamer)
{
   TClass *cl = TClass::GetClass(name);
   if (!cl) cl = new TClass(name, "");
   cl->fBaseName = base ? base : "";
   cl->fClassVersion = version;
   cl->fCheckSum = checksum;
   cl->fIsTObject = isTObject;
   cl->fNewFunc = newFunc;
   cl->fStreamerFunc = streamer;
   return cl;
}

TClass *rootlite::RegisterClass(const char *name, const char *base, Version_t version, UInt_t checksum,
                                Bool_t isTObject, NewFunc_t newFunc, StreamerFunc_t streamer)
{
   return RegisterClassImpl(name, base, version, checksum, isTObject, newFunc, streamer);
}
