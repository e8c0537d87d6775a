// TDirectoryFile: a directory whose objects can also live in a file, listed
// by the keys of the file's key directory.
#ifndef ROOTLITE_TDirectoryFile
#define ROOTLITE_TDirectoryFile

#include "TDirectory.h"

class TKey;

class TDirectoryFile : public TDirectory {
   RL_CLASS(TDirectoryFile, TDirectory)
protected:
   TList *fKeys;

public:
   TDirectoryFile();
   TDirectoryFile(const char *name, const char *title, Option_t *classname = "", TDirectory *motherDir = 0);
   virtual ~TDirectoryFile();

   virtual TList *GetListOfKeys() const { return fKeys; }
   virtual TKey *FindKey(const char *keyname) const;
};

#endif
