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

/// Streams one object of classname into staging; the record must end by end.
bool ParseObject(const char *classname, std::unique_ptr<TObject> &staging, TBufferFile &b, int end)
{
   if (!staging || std::strcmp(staging->ClassName(), classname) != 0) {
      const Bool_t add = TH1::AddDirectoryStatus();
      TH1::AddDirectory(kFALSE);
      staging.reset(NewObjectOf(classname));
      TH1::AddDirectory(add);
      if (!staging) return false;
   }
   b.ResetMap();
   staging->Streamer(b);
   return !b.IsOverrun() && b.Length() <= end;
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
