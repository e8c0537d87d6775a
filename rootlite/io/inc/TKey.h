// TKey: the header of one record of a file (class, name, title, cycle,
// lengths and place) and the way to its object: ReadObj decodes the record,
// decompressing it as its own header says. Keys of rootlite's older private
// format carry only the name, class, title and place of their record.
#ifndef ROOTLITE_TKey
#define ROOTLITE_TKey

#include "TNamed.h"

class TBuffer;
class TDirectory;
class TFile;

class TKey : public TNamed {
   RL_CLASS(TKey, TNamed)
   friend class TFile;
   friend class TTree;
   friend class TDirectoryFile;

protected:
   Int_t fVersion = 4;      // key version (> 1000: 64-bit seeks)
   Long64_t fNbytes = 0;    // bytes of the record on file (header included)
   Int_t fObjlen = 0;       // bytes of the object, uncompressed
   UInt_t fDatime = 0;      // date and time of writing, ROOT's packed form
   Short_t fKeylen = 0;     // bytes of the header
   Short_t fCycle = 1;      // cycle number
   Long64_t fSeekKey = 0;   // place of the record
   Long64_t fSeekPdir = 0;  // place of the directory record holding the key
   TString fClassName;      // class of the object
   Int_t fLeft = 0;         // bytes left in the segment (free-list bookkeeping)
   char *fBuffer = 0;       // the record's bytes (header and object)
   TBuffer *fBufferRef = 0; // the buffer the object is streamed into or from
   TDirectory *fMotherDir = 0;
   TFile *fFile = 0;

   void Build(TDirectory *motherDir, const char *classname, Long64_t filepos);

public:
   TKey() {}
   explicit TKey(TDirectory *motherDir);
   TKey(Long64_t pointer, Int_t nbytes, TDirectory *motherDir = 0);
   /// A key for obj under name in motherDir (a directory of a file open for
   /// writing): joins its key list with the next cycle of name, streams obj
   /// (compressed by the file's setting) and books its place; WriteFile then
   /// writes it. GetSeekKey() is 0 when the object could not be streamed.
   TKey(const TObject *obj, const char *name, Int_t bufsize, TDirectory *motherDir);
   // rootlite: a key of the older private format.
   TKey(const char *name, const char *title, const char *classname, Long64_t seek, Long64_t nbytes, TFile *file)
      : TNamed(name, title), fNbytes(nbytes), fSeekKey(seek), fClassName(classname), fFile(file)
   {
   }
   TKey(const TKey &) = delete;
   TKey &operator=(const TKey &) = delete;
   virtual ~TKey();

   virtual const char *GetClassName() const { return fClassName; }
   Short_t GetCycle() const { return fCycle; }
   Short_t GetKeylen() const { return fKeylen; }
   Int_t GetNbytes() const { return (Int_t)fNbytes; }
   Int_t GetObjlen() const { return fObjlen ? fObjlen : (Int_t)fNbytes; }
   Int_t GetKeep() const { return 1; }
   Int_t GetVersion() const { return fVersion; }
   UInt_t GetDatimeRaw() const { return fDatime; } // rootlite: fDatime's packed value
   virtual Long64_t GetSeekKey() const { return fSeekKey; }
   virtual Long64_t GetSeekPdir() const { return fSeekPdir; }
   TFile *GetFile() const { return fFile; }
   TDirectory *GetMotherDir() const { return fMotherDir; }
   char *GetBuffer() const { return fBuffer ? fBuffer + fKeylen : 0; }
   TBuffer *GetBufferRef() const { return fBufferRef; }
   virtual Bool_t IsFolder() const override;
   /// The header's size in bytes as it would be written.
   virtual Int_t Sizeof() const;

   /// Reads the header from a buffer positioned at its start.
   virtual void ReadKeyBuffer(TBuffer &b);
   /// Writes the header into a buffer.
   virtual void FillBuffer(TBuffer &b) const;
   /// Reads the whole record into fBuffer; kFALSE when it cannot be read.
   virtual Bool_t ReadFile();
   /// Writes the record made by the constructor at its place (into f, else
   /// the key's file), with that cycle unless it is 0; the bytes written, or
   /// -1 (one error line).
   virtual Int_t WriteFile(Int_t cycle = 1, TFile *f = 0);
   virtual void SetMotherDir(TDirectory *dir) { fMotherDir = dir; }
   virtual TObject *ReadObj();
   virtual void ls(Option_t *option = "") const override;
   void DeleteBuffer();
};

#endif
