// TClass: the interpreter's record of a class registered by a dictionary.
#include "TClass.h"

#include "TList.h"
#include "TROOT.h"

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

TDataMember *TClass::GetDataMember(const char *datamember) const
{
   return static_cast<TDataMember *>(fData->FindObject(datamember));
}

void TClass::AddDataMember(const char *name, const char *type, Bool_t isStatic)
{
   fData->Add(new TDataMember(name, type, isStatic));
}

Long_t TDataMember::Property() const
{
   return fStatic ? kIsStatic : 0;
}
