// TDirectory: a named container of objects in memory; the current directory
// (gDirectory) is where new histograms and trees register.
#ifndef ROOTLITE_TDirectory
#define ROOTLITE_TDirectory

#include "TNamed.h"

class TList;
class TFile;

class TDirectory : public TNamed {
   RL_CLASS(TDirectory, TNamed)
protected:
   TList *fList = 0;
   TDirectory *fMother = 0;

public:
   TDirectory();
   TDirectory(const char *name, const char *title, Option_t *classname = "", TDirectory *motherDir = 0);
   TDirectory(const TDirectory &) = delete;
   TDirectory &operator=(const TDirectory &) = delete;
   virtual ~TDirectory();

   static TDirectory *&CurrentDirectory();

   // rootlite: how objects of a class (and its subclasses) attach to and
   // detach from a directory, as ROOT's per-class DirectoryAutoAdd: the
   // function is called with the directory, or null to detach. Used when an
   // object is replaced by a same-named one, or outlives its directory.
   typedef void (*AutoAddFunc_t)(TObject *obj, TDirectory *dir);
   static void RegisterAutoAdd(const char *classname, AutoAddFunc_t func);
   static AutoAddFunc_t GetAutoAdd(const TObject *obj);
   static void AddDirectory(Bool_t add = kTRUE);
   static Bool_t AddDirectoryStatus();

   virtual void Append(TObject *obj, Bool_t replace = kFALSE);
   virtual void Add(TObject *obj, Bool_t replace = kFALSE) { Append(obj, replace); }
   virtual Bool_t cd(const char *path = 0);
   virtual void Close(Option_t *option = "");
   void Clear(Option_t *option = "") override;
   void Delete(const char *namecycle = "") override;
   TObject *FindObject(const char *name) const override;
   TObject *FindObject(const TObject *obj) const override;
   virtual TObject *Get(const char *namecycle);
   template <class T> T *Get(const char *namecycle) { return dynamic_cast<T *>(Get(namecycle)); }
   virtual TList *GetList() const { return fList; }
   virtual TDirectory *GetMotherDir() const { return fMother; }
   virtual TFile *GetFile() const { return 0; }
   virtual TObject *Remove(TObject *obj);
   void RecursiveRemove(TObject *obj) override;
   virtual Int_t WriteTObject(const TObject *obj, const char *name = 0, Option_t *option = "", Int_t bufsize = 0);
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) override;
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) const override;
   virtual Bool_t IsWritable() const { return kFALSE; }
   void ls(Option_t *option = "") const override;
   Bool_t IsFolder() const override { return kTRUE; }
};

#define gDirectory (TDirectory::CurrentDirectory())

#endif
