// TDirectoryFile: a directory whose objects can also live in a file, listed
// by its keys. In ROOT's format a directory has its own record (dates, where
// its key list and parent are) and subdirectories of class TDirectory.
#ifndef ROOTLITE_TDirectoryFile
#define ROOTLITE_TDirectoryFile

#include "TDirectory.h"

class TBuffer;
class TKey;

class TDirectoryFile : public TDirectory {
   RL_CLASS(TDirectoryFile, TDirectory)
   friend class TFile;

protected:
   TList *fKeys;
   TFile *fFile = 0;           // the file holding the directory (ROOT format)
   UInt_t fDatimeC = 0;        // creation date, packed
   UInt_t fDatimeM = 0;        // modification date, packed
   Int_t fNbytesKeys = 0;      // bytes of the key-list record
   Int_t fNbytesName = 0;      // bytes of the directory key and name before the directory record
   Long64_t fSeekDir = 0;      // place of the directory's key
   Long64_t fSeekParent = 0;   // place of the parent directory's key
   Long64_t fSeekKeys = 0;     // place of the key-list record
   Bool_t fWritable = kFALSE;  // rootlite: part of a file open for writing

   Bool_t ReadDirectoryRecord(TBuffer &b);
   void WriteDirectoryRecord(TBuffer &b) const;
   Int_t ReadKeys(Int_t depth);
   TObject *ReadKeyInto(TKey *key);

public:
   TDirectoryFile();
   TDirectoryFile(const char *name, const char *title, Option_t *classname = "", TDirectory *motherDir = 0);
   virtual ~TDirectoryFile();

   virtual TList *GetListOfKeys() const { return fKeys; }
   /// Adds a key to the list, before the older cycles of its name; returns
   /// its cycle (one more than the newest of that name, else 1).
   virtual Int_t AppendKey(TKey *key);
   /// The key of "name" or "name;cycle" (the highest cycle when none is given).
   virtual TKey *FindKey(const char *keyname) const;
   TObject *Get(const char *namecycle) override;
   using TDirectory::Get;
   TFile *GetFile() const override { return fFile; }
   Bool_t IsWritable() const override { return fWritable; }
   virtual Long64_t GetSeekDir() const { return fSeekDir; }
   virtual Long64_t GetSeekKeys() const { return fSeekKeys; }
   /// The subdirectory at path ("a/b"), or null.
   virtual TDirectory *GetDirectory(const char *path, Bool_t printError = kFALSE, const char *funcname = "GetDirectory");
   Int_t WriteTObject(const TObject *obj, const char *name = 0, Option_t *option = "", Int_t bufsize = 0) override;
   virtual TDirectory *mkdir(const char *name, const char *title = "", Bool_t returnExistingDirectory = kFALSE);
};

#endif
