// TBranchElement: the stored fields of an element branch and its unsplit
// object entries.
#include "TBranchElement.h"

#include "HistEntry.h"
#include "ObjectEntry.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TError.h"
#include "TH1.h"
#include "TLeafElement.h"
#include "TTree.h"

using namespace rootlite::tree;

/// An unnamed branch (the reader fills it in).
TBranchElement::TBranchElement() {}

/// An unsplit branch of objects of class cl, with ROOT's layout for a class
/// it cannot split: fID -1, fType 0, fStreamerType -1, split level 0, one
/// TLeafElement of the branch's name.
TBranchElement::TBranchElement(TTree *tree, const char *name, const char *classname, Int_t basketsize, Int_t compress)
   : fClassName(classname)
{
   if (const TClass *cl = TClass::GetClass(classname)) {
      fCheckSum = cl->GetCheckSum();
      fClassVersion = cl->GetClassVersion();
   }
   Init(tree, name, basketsize, compress);
   fEntryOffsetLen = tree ? tree->GetDefaultEntryOffsetLen() : 1000;
   fLeaves.Add(new TLeafElement(this, name, -1, -1));
}

TBranchElement::~TBranchElement() {}

/// Reads or writes the branch (TBranchElement versions 9 and 10).
void TBranchElement::Streamer(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   if (b.IsReading()) {
      Version_t v = b.ReadVersion(&start, &count);
      if (v < 9 || v > 10) {
         Error("Streamer", "TBranchElement version %d is not supported", v);
         b.SetOverrun();
         return;
      }
      UInt_t bstart = 0, bcount = 0;
      Version_t bv = b.ReadVersion(&bstart, &bcount);
      StreamBase(b, bv);
      b.CheckByteCount(bstart, bcount, "TBranch");
      b.ReadTString(fClassName);
      b.ReadTString(fParentName);
      b.ReadTString(fClonesName);
      b >> fCheckSum;
      if (v >= 10) {
         b >> fClassVersion;
      } else {
         Int_t version = 0;
         b >> version;
         fClassVersion = (Short_t)version;
      }
      b >> fID >> fType >> fStreamerType >> fMaximum;
      fBranchCount = static_cast<TBranchElement *>(b.ReadObjectAny(TClass::GetClass("TBranchElement")));
      fBranchCount2 = static_cast<TBranchElement *>(b.ReadObjectAny(TClass::GetClass("TBranchElement")));
      b.CheckByteCount(start, count, "TBranchElement");
   } else {
      UInt_t at = b.WriteVersion(IsA(), kTRUE);
      WriteBaseStreamer(b);
      b.WriteTString(fClassName);
      b.WriteTString(fParentName);
      b.WriteTString(fClonesName);
      b << fCheckSum << fClassVersion << fID << fType << fStreamerType << fMaximum;
      b.WriteObjectAny(fBranchCount, TClass::GetClass("TBranchElement"));
      b.WriteObjectAny(fBranchCount2, TClass::GetClass("TBranchElement"));
      b.SetByteCount(at, kTRUE);
   }
}

/// rootlite reads the unsplit top-level form of a class it has.
std::string TBranchElement::WhyUnreadable() const
{
   if (fID != -1 || fType != 0 || fBranches.GetEntriesFast() != 0)
      return "split or member branches of " + std::string(fClassName.Data()) + " are not read by rootlite";
   return WhyObjectUnreadable(fClassName);
}

/// Reads the entry's object (its members, as ROOT streams a whole object
/// of an element branch) into the staging object.
Bool_t TBranchElement::ParseEntry(TBufferFile &b, Int_t end)
{
   fQuickReady = kFALSE;
   return ParseMembers(fClassName, fClassVersion, fStaging, b, end);
}

/// A histogram of the layout ROOT 6.22 writes, into a TH1D (or into no
/// object yet): read quickly, with no buffer object; else as ParseEntry.
Bool_t TBranchElement::ParseEntryBytes(const char *data, Int_t size, Int_t begin, Int_t end, TFile *file)
{
   if (fQuickClass < 0) fQuickClass = fClassName == "TH1D";
   TObject *obj = fQuickClass ? GetObject() : 0;
   if (fQuickClass && (!obj || QuickTarget(obj))) {
      if (!fQuick) fQuick.reset(new HistEntry);
      fQuickReady = ParseHistEntry(data + begin, data + end, *fQuick);
      if (fQuickReady) return kTRUE;
   }
   return TBranch::ParseEntryBytes(data, size, begin, end, file);
}

/// obj as a TH1D, or null; the answer for the same object of the same class
/// as last time is remembered (no cast per entry).
TH1D *TBranchElement::QuickTarget(TObject *obj)
{
   const char *name = obj->ClassName();
   if (obj == fQuickObject && name == fQuickName) return fQuickHist;
   TH1D *h = dynamic_cast<TH1D *>(obj);
   fQuickObject = obj;
   fQuickName = name;
   fQuickHist = h;
   return h;
}

/// Puts the entry read into the user's object.
Bool_t TBranchElement::ApplyEntry()
{
   if (!fQuickReady) return ApplyObject(*this, fClassName, fStaging.get());
   if (!IsBound()) return kTRUE;
   TObject *obj = GetObject();
   TH1D *h = obj ? QuickTarget(obj) : 0;
   if (!h) {
      const Bool_t add = TH1::AddDirectoryStatus();
      TH1::AddDirectory(kFALSE);
      h = new TH1D();
      TH1::AddDirectory(add);
      if (!SetObject(h)) {
         delete h;
         return kFALSE;
      }
   }
   if (h->GetDirectory()) h->SetDirectory(0); // as a histogram streamed out of a tree
   ApplyHistEntry(*fQuick, *h);
   return kTRUE;
}

/// Streams the user's object as the entry.
Bool_t TBranchElement::FillEntry(TBuffer &b)
{
   return FillMembers(*this, fClassName, b);
}
