// TDirectory: objects in memory by name; the current directory.
#include "TDirectory.h"

#include "TError.h"
#include "TList.h"
#include "TROOT.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Keeps named objects in memory and tracks which directory is current. Append adds an object to
// fList, Get and FindObject look it up, and Clear or Delete removes it and frees it if it is on
// the heap. Classes that hold a link back to their directory register a function in AutoAddTable,
// which is called with a null directory to break that link. The current directory is one static
// pointer, changed by cd, Close and the destructor.
Bool_t gAddDirectory = kTRUE;

std::vector<std::pair<std::string, TDirectory::AutoAddFunc_t>> &AutoAddTable()
{
   static std::vector<std::pair<std::string, TDirectory::AutoAddFunc_t>> table;
   return table;
}
} // namespace

TDirectory::TDirectory() : fList(new TList) {}

TDirectory::TDirectory(const char *name, const char *title, Option_t *, TDirectory *motherDir)
   : TNamed(name, title), fList(new TList), fMother(motherDir)
{
}

/// Deletes what the directory holds; it stops being the current directory.
TDirectory::~TDirectory()
{
   // Must run while fList still exists, since Clear takes the objects from it.
   Clear();
   delete fList;
   fList = 0;
   // Otherwise the current pointer would be left dangling. At process exit gROOT is not used, and
   // the pointer becomes null.
   if (CurrentDirectory() == this) CurrentDirectory() = ROOT::Internal::RootIsAlive() ? gROOT : 0;
}

TDirectory *&TDirectory::CurrentDirectory()
{
   // Starts as gROOT on the first call; the reference returned lets cd and Close assign to it.
   static TDirectory *current = gROOT;
   return current;
}

void TDirectory::AddDirectory(Bool_t add)
{
   gAddDirectory = add;
}

Bool_t TDirectory::AddDirectoryStatus()
{
   return gAddDirectory;
}

void TDirectory::RegisterAutoAdd(const char *classname, AutoAddFunc_t func)
{
   if (classname && func) AutoAddTable().emplace_back(classname, func);
}

TDirectory::AutoAddFunc_t TDirectory::GetAutoAdd(const TObject *obj)
{
   if (!obj) return 0;
   // The first entry whose class the object inherits from wins, so a derived class must be
   // registered before its base to get its own function.
   for (auto &entry : AutoAddTable())
      if (obj->InheritsFrom(entry.first.c_str())) return entry.second;
   return 0;
}

/// Adds obj; with replace, same-named objects are detached first, with
/// ROOT's warning.
void TDirectory::Append(TObject *obj, Bool_t replace)
{
   if (!obj || !fList) return;
   if (replace && obj->GetName() && obj->GetName()[0]) {
      TObject *old;
      // Repeats because several objects may share the name; it also stops if the lookup returns
      // obj itself.
      while ((old = fList->FindObject(obj->GetName())) && old != obj) {
         ::Warning((std::string(ClassName()) + "::Append").c_str(),
                   "Replacing existing %s: %s (Potential memory leak).", obj->ClassName(), obj->GetName());
         AutoAddFunc_t func = GetAutoAdd(old);
         if (func)
            func(old, 0);
         else
            Remove(old);
         // Covers a detach function that leaves the object in the list; without this the loop
         // would find the same object again forever.
         if (fList->FindObject(old)) Remove(old);
      }
   }
   fList->Add(obj);
   obj->SetBit(kMustCleanup);
}

Bool_t TDirectory::cd(const char *path)
{
   if (path && *path) {
      TObject *obj = Get(path);
      TDirectory *dir = dynamic_cast<TDirectory *>(obj);
      if (!dir) {
         Error("cd", "Unknown directory %s", path);
         return kFALSE;
      }
      // The path is looked up from this directory, but the directory found becomes current; a
      // failed lookup leaves the current one unchanged.
      CurrentDirectory() = dir;
      return kTRUE;
   }
   CurrentDirectory() = this;
   return kTRUE;
}

void TDirectory::Close(Option_t *)
{
   Clear();
   // Control passes to the mother directory, or to gROOT when there is none.
   if (CurrentDirectory() == this) CurrentDirectory() = fMother ? fMother : gROOT;
}

/// Deletes the objects held in memory; objects that know how to detach are
/// detached first so they never point to a dead directory.
void TDirectory::Clear(Option_t *)
{
   if (!fList) return;
   while (TObject *obj = fList->First()) {
      // Taken out before detaching and deleting, so First() moves on to the next object and the
      // list never holds a deleted one.
      fList->Remove(obj);
      if (AutoAddFunc_t func = GetAutoAdd(obj)) func(obj, 0);
      // An object not on the heap belongs to its creator, so it is detached but not deleted.
      if (obj->IsOnHeap()) delete obj;
   }
}

void TDirectory::Delete(const char *namecycle)
{
   // A null or empty name means everything in the directory.
   if (!namecycle || !*namecycle) {
      Clear();
      return;
   }
   if (TObject *obj = FindObject(namecycle)) {
      Remove(obj);
      if (AutoAddFunc_t func = GetAutoAdd(obj)) func(obj, 0);
      if (obj->IsOnHeap()) delete obj;
   }
}

TObject *TDirectory::FindObject(const char *name) const
{
   return fList ? fList->FindObject(name) : 0;
}

TObject *TDirectory::FindObject(const TObject *obj) const
{
   return fList ? fList->FindObject(obj) : 0;
}

/// Finds an object in memory by name; "name;cycle" and "dir/name" accepted.
TObject *TDirectory::Get(const char *namecycle)
{
   if (!namecycle || !fList) return 0;
   std::string name(namecycle);
   size_t semi = name.find(';');
   // The cycle is cut off and plays no part in the lookup: "h;2" finds "h".
   if (semi != std::string::npos) name.erase(semi);
   size_t slash = name.find('/');
   if (slash != std::string::npos) {
      // Resolves one level and leaves the rest to the subdirectory: "a/b/h" finds a here, then
      // asks it for "b/h". If a is absent or not a directory, the result is null.
      TDirectory *sub = dynamic_cast<TDirectory *>(fList->FindObject(name.substr(0, slash).c_str()));
      return sub ? sub->Get(name.substr(slash + 1).c_str()) : 0;
   }
   return fList->FindObject(name.c_str());
}

TObject *TDirectory::Remove(TObject *obj)
{
   return fList ? fList->Remove(obj) : 0;
}

void TDirectory::RecursiveRemove(TObject *obj)
{
   // Passes the removal on to the held objects' list, so references further down can be dropped
   // too.
   if (fList) fList->RecursiveRemove(obj);
}

Int_t TDirectory::WriteTObject(const TObject *obj, const char *, Option_t *, Int_t)
{
   // This class only holds objects in memory, so a write request reports an error and returns 0.
   Error("WriteTObject", "directory %s is not writable, cannot write %s", GetName(), obj ? obj->GetName() : "");
   return 0;
}

Int_t TDirectory::Write(const char *, Int_t, Int_t)
{
   return 0;
}

Int_t TDirectory::Write(const char *, Int_t, Int_t) const
{
   return 0;
}

void TDirectory::ls(Option_t *option) const
{
   std::printf("%s*\t\t%s\t%s\n", ClassName(), GetName(), GetTitle());
   if (!fList) return;
   // The size is read again on each pass, so the loop stays in bounds if listing an object
   // shortens the list.
   for (Int_t i = 0; i < fList->GetSize(); ++i)
      if (TObject *obj = fList->At(i)) obj->ls(option);
}
