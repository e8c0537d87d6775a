// TDirectoryFile: a directory with the key list of a file.
#include "TDirectoryFile.h"

#include "TKey.h"
#include "TList.h"

TDirectoryFile::TDirectoryFile() : fKeys(new TList) {}

/// A named directory with an empty key list.
TDirectoryFile::TDirectoryFile(const char *name, const char *title, Option_t *classname, TDirectory *motherDir)
   : TDirectory(name, title, classname, motherDir), fKeys(new TList)
{
}

/// Deletes the keys; the objects go with the directory.
TDirectoryFile::~TDirectoryFile()
{
   fKeys->Delete();
   delete fKeys;
}

/// The key of that name (a ";cycle" suffix is ignored), or null.
TKey *TDirectoryFile::FindKey(const char *keyname) const
{
   if (!keyname) return 0;
   TString name(keyname);
   Ssiz_t semi = name.Index(";");
   if (semi != kNPOS) name.Remove(semi);
   return static_cast<TKey *>(fKeys->FindObject(name.Data()));
}
