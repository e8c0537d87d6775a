// TList: an ordered list of TObject pointers, each with an optional option
// string (used by pads for the drawing option of each primitive).
#ifndef ROOTLITE_TList
#define ROOTLITE_TList

#include "TSeqCollection.h"
#include <vector>

class TList : public TSeqCollection {
   RL_CLASS(TList, TSeqCollection)
private:
   struct Link {
      TObject *fObj;
      TString fOption;
   };
   std::vector<Link> fLinks;

public:
   TList() {}
   TList(const TList &) = delete;
   TList &operator=(const TList &) = delete;
   virtual ~TList();

   void Add(TObject *obj) override { AddLast(obj); }
   virtual void Add(TObject *obj, Option_t *opt) { AddLast(obj, opt); }
   void AddFirst(TObject *obj) override;
   virtual void AddFirst(TObject *obj, Option_t *opt);
   void AddLast(TObject *obj) override;
   virtual void AddLast(TObject *obj, Option_t *opt);
   virtual void AddAt(TObject *obj, Int_t idx);
   TObject *Remove(TObject *obj) override;
   void RecursiveRemove(TObject *obj) override;
   void Clear(Option_t *option = "") override;
   void Delete(Option_t *option = "") override;
   TObject *At(Int_t idx) const override;
   TObject *First() const override;
   TObject *Last() const override;
   Int_t GetEntries() const override { return (Int_t)fLinks.size(); }
   Int_t GetSize() const override { return (Int_t)fLinks.size(); }
   TObject *FindObject(const char *name) const override;
   TObject *FindObject(const TObject *obj) const override;
   Int_t IndexOf(const TObject *obj) const override;
   void Streamer(TBuffer &b) override;

   // rootlite: the option stored with entry idx ("" when none).
   Option_t *GetOptionAt(Int_t idx) const;
   void SetOptionAt(Int_t idx, Option_t *opt);
};

#endif
