// rootlite: reading and filling the entries of object branches.
#include "ObjectEntry.h"

#include "RlHistCodec.h"

#include "TBranch.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TError.h"
#include "TH1.h"
#include "TTree.h"

#include <cstring>

namespace rootlite {
namespace tree {

/// A new object of the class (null when rootlite cannot make it).
TObject *NewObjectOf(const char *classname)
{
   TClass *cl = classname ? TClass::GetClass(classname) : 0;
   if (cl && cl->IsTObject())
      if (void *obj = cl->New()) return static_cast<TObject *>(obj);
   return classname ? rootlite::io::NewHist(classname) : 0; // the histograms of the former format
}

/// Makes staging an object of classname (kept when it is one), in no directory.
static bool MakeStaging(const char *classname, std::unique_ptr<TObject> &staging)
{
   if (!staging || std::strcmp(staging->ClassName(), classname) != 0) {
      const Bool_t add = TH1::AddDirectoryStatus();
      TH1::AddDirectory(kFALSE);
      staging.reset(NewObjectOf(classname));
      TH1::AddDirectory(add);
   }
   return staging != 0;
}

/// Streams one object of classname into staging; the record must end by end.
bool ParseObject(const char *classname, std::unique_ptr<TObject> &staging, TBufferFile &b, int end)
{
   if (!MakeStaging(classname, staging)) return false;
   b.ResetMap();
   staging->Streamer(b);
   return !b.IsOverrun() && b.Length() <= end;
}

/// Reads the members of one object of classname (layout of version) into staging.
bool ParseMembers(const char *classname, int version, std::unique_ptr<TObject> &staging, TBufferFile &b, int end)
{
   TClass *cl = TClass::GetClass(classname);
   if (!cl || !MakeStaging(classname, staging)) return false;
   b.ResetMap();
   b.ReadClassBuffer(cl, staging.get(), version, (UInt_t)b.Length(), 0);
   return !b.IsOverrun() && b.Length() <= end;
}

/// Writes the members of the object at the branch's address, with no version header.
bool FillMembers(TBranch &branch, const char *classname, TBuffer &b)
{
   TObject *obj = branch.GetObject();
   TTree *tree = branch.GetTree();
   const TClass *cl = TClass::GetClass(classname);
   Int_t n = 0;
   const rootlite::ElementDesc *layout = cl ? cl->GetLayout(n) : 0;
   if (!obj || std::strcmp(obj->ClassName(), classname) != 0 || !layout) {
      branch.Error("Fill", "branch %s of tree %s holds no object of class %s", branch.GetName(),
                   tree ? tree->GetName() : "", classname);
      return false;
   }
   for (Int_t i = 0; i < n; ++i) {
      const rootlite::ElementDesc &e = layout[i];
      const bool base = std::strcmp(e.fTypeName, "BASE") == 0;
      const TClass *ec = TClass::GetClass(base ? e.fName : e.fTypeName);
      const rootlite::MemberIO *m = cl->GetMemberIO(e.fName);
      if (!ec || !m || !m->fSub || !(base || e.fType == 61 || e.fType == 62)) {
         branch.Error("Fill", "branch %s: member %s of class %s cannot be written", branch.GetName(), e.fName, classname);
         return false;
      }
      ec->Streamer(m->fSub(obj), b);
   }
   return true;
}

/// Copies staging into the object at the branch's address; an address
/// holding null gets a new object of the class, as ROOT makes one.
bool ApplyObject(TBranch &branch, const char *classname, TObject *staging)
{
   if (!branch.IsBound() || !staging) return true;
   TObject *obj = branch.GetObject();
   if (!obj) {
      obj = NewObjectOf(classname);
      if (!obj || !branch.SetObject(obj)) {
         delete obj;
         return false;
      }
   }
   if (!obj->InheritsFrom(classname) && std::strcmp(obj->ClassName(), staging->ClassName()) != 0) return false;
   // Streaming an object out of a tree detaches it from its directory, as
   // in ROOT; the copy must not attach it to the current one either.
   const Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   staging->Copy(*obj);
   TH1::AddDirectory(add);
   return true;
}

/// Streams the object at the branch's address into b.
bool FillObject(TBranch &branch, const char *classname, TBuffer &b)
{
   TObject *obj = branch.GetObject();
   TTree *tree = branch.GetTree();
   if (!obj || std::strcmp(obj->ClassName(), classname) != 0) {
      branch.Error("Fill", "branch %s of tree %s holds no object of class %s", branch.GetName(),
                   tree ? tree->GetName() : "", classname);
      return false;
   }
   obj->Streamer(b);
   return true;
}

/// Why objects of classname cannot be read, or empty.
std::string WhyObjectUnreadable(const char *classname)
{
   TClass *cl = classname ? TClass::GetClass(classname) : 0;
   if (!cl || !cl->IsTObject() || !cl->HasStreamer())
      return std::string("rootlite cannot read objects of class ") + (classname ? classname : "");
   return "";
}

} // namespace tree
} // namespace rootlite
