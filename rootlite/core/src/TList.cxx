// TList: ordered links of objects with per-entry options.
#include "TList.h"

#include <algorithm>
#include <cstring>

TList::~TList()
{
   if (IsOwner()) Delete();
}

void TList::AddFirst(TObject *obj)
{
   AddFirst(obj, "");
}

void TList::AddFirst(TObject *obj, Option_t *opt)
{
   if (obj) fLinks.insert(fLinks.begin(), Link{obj, opt ? opt : ""});
}

void TList::AddLast(TObject *obj)
{
   AddLast(obj, "");
}

void TList::AddLast(TObject *obj, Option_t *opt)
{
   if (obj) fLinks.push_back(Link{obj, opt ? opt : ""});
}

void TList::AddAt(TObject *obj, Int_t idx)
{
   if (!obj) return;
   if (idx < 0) idx = 0;
   if (idx > GetSize()) idx = GetSize();
   fLinks.insert(fLinks.begin() + idx, Link{obj, ""});
}

/// Removes the first link to obj; returns obj when it was present.
TObject *TList::Remove(TObject *obj)
{
   for (auto it = fLinks.begin(); it != fLinks.end(); ++it) {
      if (it->fObj == obj) {
         fLinks.erase(it);
         return obj;
      }
   }
   return 0;
}

/// Removes every link to obj (the object is being deleted), then passes it
/// on to each remaining object that is still alive, so that lists of lists
/// (the cleanups) and containers (pads, directories) forget it too.
void TList::RecursiveRemove(TObject *obj)
{
   if (!obj) return;
   fLinks.erase(std::remove_if(fLinks.begin(), fLinks.end(), [obj](const Link &l) { return l.fObj == obj; }),
                fLinks.end());
   for (size_t i = 0; i < fLinks.size(); ++i) {
      TObject *ob = fLinks[i].fObj;
      if (ob && ob->TestBit(kNotDeleted)) ob->RecursiveRemove(obj);
   }
}

void TList::Clear(Option_t *option)
{
   if (IsOwner()) {
      Delete(option);
      return;
   }
   fLinks.clear();
}

/// Deletes every heap object in the list, whatever the ownership, and empties it.
void TList::Delete(Option_t *)
{
   std::vector<Link> links;
   links.swap(fLinks);
   for (Link &l : links)
      if (l.fObj && l.fObj->IsOnHeap()) delete l.fObj;
}

TObject *TList::At(Int_t idx) const
{
   if (idx < 0 || idx >= GetSize()) return 0;
   return fLinks[idx].fObj;
}

TObject *TList::First() const
{
   return fLinks.empty() ? 0 : fLinks.front().fObj;
}

TObject *TList::Last() const
{
   return fLinks.empty() ? 0 : fLinks.back().fObj;
}

TObject *TList::FindObject(const char *name) const
{
   if (!name) return 0;
   for (const Link &l : fLinks)
      if (l.fObj && std::strcmp(l.fObj->GetName(), name) == 0) return l.fObj;
   return 0;
}

TObject *TList::FindObject(const TObject *obj) const
{
   for (const Link &l : fLinks)
      if (l.fObj == obj) return l.fObj;
   return 0;
}

Int_t TList::IndexOf(const TObject *obj) const
{
   for (size_t i = 0; i < fLinks.size(); ++i)
      if (fLinks[i].fObj == obj) return (Int_t)i;
   return -1;
}

Option_t *TList::GetOptionAt(Int_t idx) const
{
   if (idx < 0 || idx >= GetSize()) return "";
   return fLinks[idx].fOption.Data();
}

void TList::SetOptionAt(Int_t idx, Option_t *opt)
{
   if (idx >= 0 && idx < GetSize()) fLinks[idx].fOption = opt ? opt : "";
}
