// TFile: a data file seen as a directory. Opening makes it the current
// directory; objects read from it or created while it is current belong to
// it and go when it closes. The byte layout is described in FORMAT.md.
#ifndef ROOTLITE_TFile
#define ROOTLITE_TFile

#include "Compression.h"
#include "TDirectoryFile.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rootlite {
namespace io {
class FileStore;
class WBuffer;
struct LayoutCache;
void DeleteLayoutCache(LayoutCache *cache);
/// Whether new files are written in ROOT's format (else rootlite's older
/// private one, until trees are written in ROOT's format too).
bool WritesRootFormat();
void SetWritesRootFormat(bool on);
}
}

class TKey;
class TTree;
class TStreamerInfo;

class TFile : public TDirectoryFile {
   RL_CLASS(TFile, TDirectoryFile)
   friend class TKey;
   friend class TTree;
   friend class TBasket;

private:
   TString fOption;
   Bool_t fWritable = kFALSE;
   Bool_t fDirty = kFALSE;
   unsigned long long fKeysEnd = 0; // file size when the last key directory was written
   UInt_t fVersion = 0; // format version of the file (see FORMAT.md)
   std::shared_ptr<rootlite::io::FileStore> fStore;

   // ROOT's format: the header's fields, and the file's StreamerInfo.
   Bool_t fRootFormat = kFALSE;
   Int_t fRootVersion = 0;      // ROOT version that wrote the file (>= 1000000: 64-bit header)
   Long64_t fBEGIN = 0;         // first byte after the header
   Long64_t fEND = 0;           // end of the file's records
   Long64_t fSeekFree = 0;      // place of the free-segments record
   Int_t fNbytesFree = 0;
   Long64_t fSeekInfo = 0;      // place of the StreamerInfo record
   Int_t fNbytesInfo = 0;
   UChar_t fUnits = 4;          // bytes of a place in the header (4 or 8)
   Int_t fCompress = 101;       // compression setting (100 * algorithm + level)
   TList *fInfoCache = 0;       // the StreamerInfo read from the file
   mutable rootlite::io::LayoutCache *fLayouts = 0; // class layouts prepared from it, for reading
   std::vector<std::pair<Long64_t, Long64_t>> fFree; // free segments [first, last], the last open-ended
   std::vector<std::string> fWrittenClasses;          // classes whose StreamerInfo the file needs
   Int_t fNbytesInfoAlloc = 0;
   UChar_t fUUID[16] = {0};

   Bool_t OpenForWritingRoot(int fd);
   void StartWritingRoot();
   Long64_t AllocateRoot(Int_t nbytes, Int_t &left);
   void FreeRoot(Long64_t seek, Long64_t nbytes);
   Bool_t PutRoot(Long64_t pos, const char *buf, Int_t n, Int_t left);
   TKey *WriteObjectRoot(const TObject *obj, const char *name, const char *title, TDirectoryFile *dir);
   Bool_t StreamIntoKey(TKey *key, const TObject *obj, Int_t bufsize);
   Bool_t PrepareRecord(TKey *key, const char *data, Int_t objlen, Bool_t compress);
   TKey *WriteKeyRecord(TKey *key, const char *data, Int_t objlen, Bool_t compress);
   Bool_t WriteKeysListRoot(TDirectoryFile *dir);
   Bool_t WriteDirHeaderRoot(TDirectoryFile *dir);
   Bool_t WriteStreamerInfoRoot();
   Bool_t WriteFreeRoot();
   Bool_t WriteHeaderRoot();
   Bool_t SaveRoot();
   Bool_t SaveDirectoryRoot(TDirectoryFile *dir);
   Int_t WriteDirectoryObjects(TDirectoryFile *dir, Option_t *option);
   Int_t WriteTObjectInto(TDirectoryFile *dir, const TObject *obj, const char *name, Option_t *option);
   void ReadFreeRoot();
   void SetWritableTree(TDirectoryFile *dir);

   Bool_t InitRoot();
   Bool_t ReadRootHeader(Long64_t &seekDirKey);
   Int_t RecoverRoot();
   Bool_t RecoverSubdirectory(TKey *key);
   void ReadStreamerInfoRecord();
   void ForgetStreamerInfo();
   TDirectoryFile *ReadSubdirectory(TKey *key, TDirectoryFile *parent, Int_t depth);
   TDirectory *MakeSubdirectory(TDirectoryFile *parent, const char *name, const char *title);
   friend class TDirectoryFile;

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
   virtual Long64_t GetEND() const { return fRootFormat ? fEND : GetSize(); }
   virtual Option_t *GetOption() const { return fOption; }
   virtual Int_t Recover();
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) override;
   Int_t Write(const char *name = 0, Int_t opt = 0, Int_t bufsize = 0) const override;
   Int_t WriteTObject(const TObject *obj, const char *name = 0, Option_t *option = "", Int_t bufsize = 0) override;

   /// Reads len bytes at pos into buf; kTRUE on error (one error line), as ROOT.
   virtual Bool_t ReadBuffer(char *buf, Long64_t pos, Int_t len);
   Int_t GetVersion() const { return fRootVersion; }
   Long64_t GetBEGIN() const { return fBEGIN; }
   Long64_t GetSeekFree() const { return fSeekFree; }
   Long64_t GetSeekInfo() const { return fSeekInfo; }
   Int_t GetCompressionSettings() const { return fCompress; }
   Int_t GetCompressionAlgorithm() const { return fCompress / 100; }
   Int_t GetCompressionLevel() const { return fCompress % 100; }
   virtual void SetCompressionSettings(Int_t settings = 101);
   virtual void SetCompressionAlgorithm(Int_t algorithm = 0);
   virtual void SetCompressionLevel(Int_t level = 1);
   /// The file's StreamerInfo records (TStreamerInfo objects), or null.
   virtual TList *GetStreamerInfoList();
   /// rootlite: the StreamerInfo of class cl at version in this file, or null.
   const TStreamerInfo *FindStreamerInfo(const char *cl, Int_t version) const;
   /// rootlite: the class layouts prepared for reading this file's objects
   /// (kept until its StreamerInfo changes).
   rootlite::io::LayoutCache *&GetLayoutCache() const { return fLayouts; }
   /// rootlite: whether the file is in ROOT's format (not the older private one).
   Bool_t IsRootFormat() const { return fRootFormat; }
   /// rootlite: the file's StreamerInfo will hold classname's layout (and its
   /// bases' and members'), as ROOT's TStreamerInfo::ForceWriteInfo.
   void NoteClass(const char *classname);
   virtual void Map(Option_t *opt);
   virtual void Map() { Map(""); }
};

#define gFile (TFile::CurrentFile())

#endif
