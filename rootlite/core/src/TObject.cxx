// TObject: status bits, heap detection, drawing into the current pad and
// cleanup of registries when a registered object is deleted.
#include "TObject.h"

#include "TClass.h"
#include "TBuffer.h"
#include "TDirectory.h"
#include "TError.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TVirtualPad.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace ROOT {
namespace Internal {
bool RootIsAlive();
}
} // namespace ROOT

namespace {
// The block handed out by the latest TObject operator new: an object built
// inside it is on the heap.
thread_local const char *gLastNewBegin = 0;
thread_local size_t gLastNewSize = 0;

/// Formats a message for the member Info/Warning/Error.
std::string Message(const char *fmt, va_list ap)
{
   char buf[2048];
   std::vsnprintf(buf, sizeof(buf), fmt ? fmt : "", ap);
   return buf;
}
} // namespace

void *TObject::operator new(size_t sz)
{
   void *p = ::operator new(sz);
   gLastNewBegin = static_cast<const char *>(p);
   gLastNewSize = sz;
   return p;
}

void *TObject::operator new[](size_t sz)
{
   return ::operator new[](sz);
}

void TObject::operator delete(void *ptr)
{
   ::operator delete(ptr);
}

void TObject::operator delete[](void *ptr)
{
   ::operator delete[](ptr);
}

TObject::TObject() : fUniqueID(0), fBits(kNotDeleted)
{
   const char *self = reinterpret_cast<const char *>(this);
   if (gLastNewBegin && self >= gLastNewBegin && self < gLastNewBegin + gLastNewSize) {
      fBits |= kIsOnHeap;
      gLastNewBegin = 0;
   }
}

TObject::TObject(const TObject &object) : TObject()
{
   fUniqueID = object.fUniqueID;
   fBits = (object.fBits & kBitMask & ~(UInt_t)kMustCleanup) | (fBits & ~kBitMask);
}

TObject &TObject::operator=(const TObject &rhs)
{
   if (this != &rhs) {
      fUniqueID = rhs.fUniqueID;
      fBits = (rhs.fBits & kBitMask) | (fBits & ~kBitMask);
   }
   return *this;
}

/// An object marked kMustCleanup is handed to the list of cleanups when it
/// dies, so that every list and watcher registered there forgets it.
TObject::~TObject()
{
   if ((fBits & kMustCleanup) && ROOT::Internal::RootIsAlive() && this != gROOT)
      gROOT->GetListOfCleanups()->RecursiveRemove(this);
   fBits &= ~(UInt_t)kNotDeleted;
}

const char *TObject::GetName() const
{
   return ClassName();
}

const char *TObject::GetTitle() const
{
   return "";
}

const char *TObject::ClassName() const
{
   return "TObject";
}

Bool_t TObject::InheritsFrom(const char *classname) const
{
   return classname && std::strcmp(classname, "TObject") == 0;
}

/// The registered class of the object (null when its class is not registered).
TClass *TObject::IsA() const
{
   return TClass::GetClass(ClassName());
}

/// ROOT's TObject record: version 1 (no byte count), fUniqueID, fBits without the
/// in-memory bits; a referenced object's process id is skipped when read.
void TObject::Streamer(TBuffer &b)
{
   if (b.IsReading()) {
      b.SkipVersion();
      UInt_t bits = 0;
      b >> fUniqueID >> bits;
      if (bits & kIsReferenced) {
         UShort_t pidf = 0;
         b >> pidf;
      }
      // Cleanup registration is a property of the live object, not of its record.
      fBits = (fBits & ~kBitMask) | (bits & kBitMask & ~(UInt_t)(kIsReferenced | kMustCleanup));
      return;
   }
   // ROOT 6.22 stores the whole status word, the in-memory bits included.
   b << (Version_t)1;
   b << fUniqueID;
   b << (UInt_t)((fBits & kBitMask & ~kIsReferenced) | kNotDeleted | (IsOnHeap() ? kIsOnHeap : 0));
}

Bool_t TObject::InheritsFrom(const TClass *cl) const
{
   return cl && InheritsFrom(cl->GetName());
}

/// Classes that can be copied override this; the base has nothing to copy.
TObject *TObject::Clone(const char *) const
{
   Error("Clone", "cannot clone an object of class %s", ClassName());
   return 0;
}

void TObject::Copy(TObject &object) const
{
   object.fUniqueID = fUniqueID;
   object.fBits = (fBits & kBitMask) | (object.fBits & ~kBitMask);
}

void TObject::Draw(Option_t *option)
{
   AppendPad(option);
}

/// Adds the object to the current pad (making a default canvas if there is
/// none); nothing is painted until the pad is updated.
void TObject::AppendPad(Option_t *option)
{
   if (!gPad) gROOT->MakeDefCanvas();
   if (!gPad || !gPad->IsEditable()) return;
   SetBit(kMustCleanup);
   static_cast<TList *>(gPad->GetListOfPrimitives())->Add(this, option ? option : "");
   gPad->Modified(kTRUE);
}

void TObject::Paint(Option_t *) {}

void TObject::Print(Option_t *) const
{
   std::printf("OBJ: %s\t%s\t%s\n", ClassName(), GetName(), GetTitle());
}

void TObject::SaveAs(const char *filename, Option_t *) const
{
   Error("SaveAs", "cannot save an object of class %s to %s", ClassName(), filename ? filename : "");
}

void TObject::ExecuteEvent(Int_t, Int_t, Int_t) {}

Int_t TObject::DistancetoPrimitive(Int_t, Int_t)
{
   return 999999;
}

TObject *TObject::FindObject(const char *) const
{
   return 0;
}

TObject *TObject::FindObject(const TObject *) const
{
   return 0;
}

void TObject::RecursiveRemove(TObject *) {}

/// Deletes the object if it lives on the heap.
void TObject::Delete(Option_t *)
{
   if (IsOnHeap()) delete this;
}

void TObject::ls(Option_t *) const
{
   std::printf("OBJ: %s\t%s\t%s\n", ClassName(), GetName(), GetTitle());
}

Int_t TObject::Write(const char *name, Int_t option, Int_t bufsize)
{
   return static_cast<const TObject *>(this)->Write(name, option, bufsize);
}

/// Writes the object into the current directory (a file opened for writing).
Int_t TObject::Write(const char *name, Int_t option, Int_t bufsize) const
{
   TDirectory *dir = gDirectory;
   if (!dir) return 0;
   return dir->WriteTObject(this, name, (option & kOverwrite) ? "overwrite" : "", bufsize);
}

ULong_t TObject::Hash() const
{
   return (ULong_t)(size_t)this;
}

void TObject::Info(const char *method, const char *msgfmt, ...) const
{
   va_list ap;
   va_start(ap, msgfmt);
   std::string msg = Message(msgfmt, ap);
   va_end(ap);
   ::Info((std::string(ClassName()) + "::" + (method ? method : "")).c_str(), "%s", msg.c_str());
}

void TObject::Warning(const char *method, const char *msgfmt, ...) const
{
   va_list ap;
   va_start(ap, msgfmt);
   std::string msg = Message(msgfmt, ap);
   va_end(ap);
   ::Warning((std::string(ClassName()) + "::" + (method ? method : "")).c_str(), "%s", msg.c_str());
}

void TObject::Error(const char *method, const char *msgfmt, ...) const
{
   va_list ap;
   va_start(ap, msgfmt);
   std::string msg = Message(msgfmt, ap);
   va_end(ap);
   ::Error((std::string(ClassName()) + "::" + (method ? method : "")).c_str(), "%s", msg.c_str());
}

void TObject::SetBit(UInt_t f, Bool_t set)
{
   if (set)
      SetBit(f);
   else
      ResetBit(f);
}
