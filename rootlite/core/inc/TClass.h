// TClass: what the interpreter knows of a class registered through a
// dictionary: its name, declaring header and data members.
#ifndef ROOTLITE_TClass
#define ROOTLITE_TClass

#include "TNamed.h"

class TList;
class TDataMember;

class TClass : public TNamed {
   RL_CLASS(TClass, TNamed)
private:
   TString fDeclFileName;
   TList *fData;

public:
   TClass(const char *name, const char *declFileName);
   virtual ~TClass();
   static TClass *GetClass(const char *name, Bool_t load = kTRUE, Bool_t silent = kFALSE);
   const char *GetDeclFileName() const { return fDeclFileName; }
   TList *GetListOfDataMembers(Bool_t load = kTRUE);
   TDataMember *GetDataMember(const char *datamember) const;
   Bool_t HasDefaultConstructor() const { return kFALSE; }
   void AddDataMember(const char *name, const char *type, Bool_t isStatic);
};

class TDataMember : public TNamed {
   RL_CLASS(TDataMember, TNamed)
private:
   TString fTypeName;
   Bool_t fStatic;

public:
   TDataMember(const char *name, const char *type, Bool_t isStatic)
      : TNamed(name, ""), fTypeName(type), fStatic(isStatic) {}
   const char *GetTypeName() const { return fTypeName; }
   Long_t Property() const;
};

// Property bit of a static data member.
const Long_t kIsStatic = 0x00004000;

#endif
