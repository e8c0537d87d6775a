// TNamed: an object with a name and a title.
#ifndef ROOTLITE_TNamed
#define ROOTLITE_TNamed

#include "TObject.h"
#include "TString.h"

class TNamed : public TObject {
   // The macro's using line keeps the InheritsFrom(const TClass *) overload visible, which the
   // name-based override would otherwise hide. It also leaves access public, hence the explicit
   // protected below.
   RL_CLASS(TNamed, TObject)
protected:
   TString fName;
   TString fTitle;

public:
   TNamed() {}
   TNamed(const char *name, const char *title) : fName(name), fTitle(title) {}
   TNamed(const TString &name, const TString &title) : fName(name), fTitle(title) {}
   TNamed(const TNamed &named);
   TNamed &operator=(const TNamed &rhs);
   virtual ~TNamed();

   TObject *Clone(const char *newname = "") const override;
   void Copy(TObject &named) const override;
   const char *GetName() const override { return fName; }
   const char *GetTitle() const override { return fTitle; }
   virtual void SetName(const char *name);
   virtual void SetNameTitle(const char *name, const char *title);
   virtual void SetTitle(const char *title = "");
   void Print(Option_t *option = "") const override;
   void ls(Option_t *option = "") const override;
   ULong_t Hash() const override;
   void Streamer(TBuffer &b) override;
   /// rootlite: the name and title themselves, for a reader that sets them
   /// to a record's bytes as they are (a zero byte kept, as Streamer keeps it).
   TString &NameBytes() { return fName; }
   TString &TitleBytes() { return fTitle; }
};

#endif
