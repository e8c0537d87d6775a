// TFile: a data file seen as a directory. Opening makes it the current
// directory; objects read from it or created while it is current belong to
// it and go when it closes. The byte layout is described in FORMAT.md.
#ifndef ROOTLITE_TFile
#define ROOTLITE_TFile

#include "Compression.h"
#include "TDirectoryFile.h"

#include <memory>

namespace rootlite {
namespace io {
class FileStore;
class WBuffer;
}
}

class TKey;
class TTree;

class TFile : public TDirectoryFile {
   RL_CLASS(TFile, TDirectoryFile)
   friend class TKey;
   friend class TTree;

private:
   TString fOption;
   Bool_t fWritable = kFALSE;
   Bool_t fDirty = kFALSE;
   unsigned long long fKeysEnd = 0; // file size when the last key directory was written
   UInt_t fVersion = 0; // format version of the file (see FORMAT.md)
   std::shared_ptr<rootlite::io::FileStore> fStore;

   Bool_t OpenForReading(int fd, Bool_t update);
   Bool_t OpenForWriting(int fd);
   Bool_t Init();
   Bool_t FrameAt(unsigned long long off);
   void Zombie();
   Bool_t ReadKeys(unsigned long long offset, unsigned long long length);
   void AddKey(TKey *key);
   Bool_t WriteKeys();
   TObject *ReadKeyObject(TKey *key);
   Int_t WriteRecord(const char *name, const char *classname, const char *title, const rootlite::io::WBuffer &b);

public:
   enum EStatusBits { kRecovered = BIT(10), kWriteError = BIT(14) };

   TFile();
   TFile(const char *fname, Option_t *option = "", const char *ftitle = "",
         Int_t compress = ROOT::RCompressionSetting::EDefaults::kUseCompiledDefault);
   TFile(const TFile &) = delete;
   TFile &operator=(const TFile &) = delete;
   virtual ~TFile();

   static TFile *Open(const char *name, Option_t *option = "", const char *ftitle = "",
                      Int_t compress = ROOT::RCompressionSetting::EDefaults::kUseCompiledDefault, Int_t netopt = 0);
   static TFile *&CurrentFile();

   void Close(Option_t *option = "") override;
   virtual Bool_t IsOpen() const;
   Bool_t IsWritable() const override { return fWritable && IsOpen(); }
   Bool_t cd(const char *path = 0) override;
   TObject *Get(const char *namecycle) override;
   using TDirectory::Get;
   TFile *GetFile() const override { return const_cast<TFile *>(this); }
   virtual Long64_t GetSize() const;
   virtual Long64_t GetEND() const { return GetSize(); }
   virtual Option_t *GetOption() const { return fOption; }
   virtual Int_t Recover();
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) override;
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) const override;
   Int_t WriteTObject(const TObject *obj, const char *name = 0, Option_t *option = "", Int_t bufsize = 0) override;
};

#define gFile (TFile::CurrentFile())

#endif
