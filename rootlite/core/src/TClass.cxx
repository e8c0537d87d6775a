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
