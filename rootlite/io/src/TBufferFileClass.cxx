// Streaming an object by its class's layout: reading follows the layout of
// the version on file (the file's StreamerInfo), so any ROOT version's
// records are read member by member; members rootlite's class does not have
// are read and dropped, members the file does not have keep their defaults.
#include "TBufferFile.h"

#include "TClass.h"
#include "TError.h"
#include "TFile.h"
#include "TObjArray.h"
#include "TStreamerElement.h"
#include "TStreamerInfo.h"
#include "TString.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// ROOT's element type codes.
enum {
   kBase = 0, kChar = 1, kShort = 2, kInt = 3, kLong = 4, kFloat = 5, kCounter = 6, kCharStar = 7, kDouble = 8,
   kDouble32 = 9, kLegacyChar = 10, kUChar = 11, kUShort = 12, kUInt = 13, kULong = 14, kBits = 15, kLong64 = 16,
   kULong64 = 17, kBool = 18, kFloat16 = 19, kOffsetL = 20, kOffsetP = 40, kObject = 61, kAny = 62, kObjectp = 63,
   kObjectP = 64, kTString = 65, kTObject = 66, kTNamed = 67, kAnyp = 68, kAnyP = 69
};

struct Element {
   std::string fName, fTypeName, fCountName;
   Int_t fType, fArrayLength;
};

/// The layout of cl at version: the file's StreamerInfo, else the class's own
/// when the versions agree.
bool LayoutOf(const TFile *file, const TClass *cl, Int_t version, std::vector<Element> &out)
{
   if (const TStreamerInfo *info = file ? file->FindStreamerInfo(cl->GetName(), version) : 0) {
      for (Int_t i = 0; i < info->GetNelements(); ++i) {
         const TStreamerElement *e = info->GetElement(i);
         if (!e) return false;
         out.push_back({e->GetName(), e->GetTypeName(), e->GetCountName(), e->GetType(), e->GetArrayLength()});
      }
      return true;
   }
   Int_t n = 0;
   const rootlite::ElementDesc *d = cl->GetLayout(n);
   if (!d || cl->GetClassVersion() != version) return false;
   for (Int_t i = 0; i < n; ++i)
      out.push_back({d[i].fName, d[i].fTypeName, d[i].fCountName ? d[i].fCountName : "", d[i].fType, d[i].fArrayLength});
   return true;
}

/// A base class (of type 0, or 66/67 for TObject and TNamed bases).
bool IsBase(const Element &e)
{
   return e.fType == kBase || e.fTypeName == "BASE";
}

/// Whether an embedded object or base on file is of the class rootlite's
/// layout gives that member, so that its streamer gets an object of its class.
bool SameMemberClass(const TClass *cl, const Element &e)
{
   Int_t n = 0;
   const rootlite::ElementDesc *d = cl->GetLayout(n);
   for (Int_t i = 0; d && i < n; ++i)
      if (e.fName == d[i].fName) return IsBase(e) ? std::strcmp(d[i].fTypeName, "BASE") == 0 : e.fTypeName == d[i].fTypeName;
   return false;
}

/// Bytes of one value of a basic type on file; 0 for types not read here.
Int_t BasicSize(Int_t t)
{
   switch (t) {
   case kChar: case kUChar: case kBool: case kLegacyChar: return 1;
   case kShort: case kUShort: return 2;
   case kInt: case kUInt: case kFloat: case kCounter: case kBits: case kDouble32: return 4;
   case kLong: case kULong: case kLong64: case kULong64: case kDouble: return 8;
   default: return 0;
   }
}

Double_t ReadBasic(TBuffer &b, Int_t t)
{
   switch (t) {
   case kChar: { Char_t v; b >> v; return v; }
   case kUChar: case kLegacyChar: { UChar_t v; b >> v; return v; }
   case kBool: { Bool_t v; b >> v; return v; }
   case kShort: { Short_t v; b >> v; return v; }
   case kUShort: { UShort_t v; b >> v; return v; }
   case kInt: case kCounter: { Int_t v; b >> v; return v; }
   case kUInt: case kBits: { UInt_t v; b >> v; return v; }
   case kFloat: case kDouble32: { Float_t v; b >> v; return v; }
   case kDouble: { Double_t v; b >> v; return v; }
   case kLong: case kLong64: { Long64_t v; b >> v; return (Double_t)v; }
   default: { ULong64_t v; b >> v; return (Double_t)v; }
   }
}

void WriteBasic(TBuffer &b, Int_t t, Double_t v)
{
   switch (t) {
   case kChar: b << (Char_t)v; break;
   case kUChar: case kLegacyChar: b << (UChar_t)v; break;
   case kBool: b << (Bool_t)(v != 0); break;
   case kShort: b << (Short_t)v; break;
   case kUShort: b << (UShort_t)v; break;
   case kInt: case kCounter: b << (Int_t)v; break;
   case kUInt: case kBits: b << (UInt_t)v; break;
   case kFloat: case kDouble32: b << (Float_t)v; break;
   case kDouble: b << v; break;
   case kLong: case kLong64: b << (Long64_t)v; break;
   default: b << (ULong64_t)v; break;
   }
}

/// Steps over an object written with a byte count (its version header first).
bool SkipCounted(TBuffer &b)
{
   UInt_t start = 0, count = 0;
   b.ReadVersion(&start, &count);
   if (!count) return false;
   b.SetBufferOffset((Int_t)(start + 4 + count));
   return (Long64_t)start + 4 + count <= b.BufferSize();
}

/// One element of a layout with what reading it needs looked up once: the
/// member of rootlite's class it goes to, the class of an embedded object
/// or base, and which earlier element counts a variable array.
struct PreparedElement {
   Element fE;
   const rootlite::MemberIO *fMember;
   const TClass *fClass;
   bool fSameClass;
   Int_t fCounter; // index of the counting element, -1 if none
};

} // namespace

namespace rootlite {
namespace io {

/// Layouts prepared by (class, version): per file (its StreamerInfo), and
/// one shared for objects read without a file (the classes' own layouts).
struct LayoutCache {
   struct Prepared {
      bool fOk = false; // false: there is no layout of that version
      std::vector<PreparedElement> fElements;
   };
   std::map<std::pair<const TClass *, Int_t>, Prepared> fLayouts;
};

void DeleteLayoutCache(LayoutCache *cache)
{
   delete cache;
}

} // namespace io
} // namespace rootlite

namespace {

/// Looks up, once, what reading each element of layout needs.
void Prepare(const TClass *cl, const std::vector<Element> &layout, std::vector<PreparedElement> &out)
{
   for (size_t i = 0; i < layout.size(); ++i) {
      const Element &e = layout[i];
      const Int_t t = e.fType;
      PreparedElement p{e, cl->GetMemberIO(e.fName.c_str()), 0, false, -1};
      if (t == kBase || t == kObject || t == kAny || t == kTObject || t == kTNamed) {
         p.fClass = TClass::GetClass(IsBase(e) ? e.fName.c_str() : e.fTypeName.c_str());
         p.fSameClass = SameMemberClass(cl, e);
      }
      for (size_t j = 0; j < i && !e.fCountName.empty(); ++j)
         if (layout[j].fName == e.fCountName) p.fCounter = (Int_t)j;
      out.push_back(p);
   }
}

/// The layout of cl at version prepared for reading, or null when there is
/// none; made once per (class, version, file).
const std::vector<PreparedElement> *PreparedLayout(const TBuffer &b, const TClass *cl, Int_t version)
{
   static std::mutex sharedLock;
   static rootlite::io::LayoutCache shared;
   const TFile *file = dynamic_cast<const TFile *>(b.GetParent());
   std::unique_lock<std::mutex> lock(sharedLock, std::defer_lock);
   rootlite::io::LayoutCache *cache = &shared;
   if (file) {
      rootlite::io::LayoutCache *&own = file->GetLayoutCache();
      if (!own) own = new rootlite::io::LayoutCache;
      cache = own;
   } else {
      lock.lock();
   }
   const auto key = std::make_pair(cl, version);
   auto it = cache->fLayouts.find(key);
   if (it == cache->fLayouts.end()) {
      rootlite::io::LayoutCache::Prepared &p = cache->fLayouts[key];
      std::vector<Element> layout;
      p.fOk = LayoutOf(file, cl, version, layout);
      if (p.fOk) Prepare(cl, layout, p.fElements);
      it = cache->fLayouts.find(key);
   }
   return it->second.fOk ? &it->second.fElements : 0;
}

} // namespace

Int_t TBufferFile::ReadClassBuffer(const TClass *cl, void *obj, Int_t version, UInt_t start, UInt_t count,
                                   const TClass *)
{
   if (!cl || fOverrun) return 0;
   const std::vector<PreparedElement> *layout = PreparedLayout(*this, cl, version);
   if (!layout) {
      ::Error("TBufferFile::ReadClassBuffer", "no layout of class %s version %d in this file", cl->GetName(), version);
      fOverrun = kTRUE;
      return 0;
   }
   // The values of the integer members read so far, for the arrays they count.
   Long64_t few[64];
   std::vector<Long64_t> many;
   Long64_t *counters = few;
   if (layout->size() > 64) {
      many.resize(layout->size());
      counters = many.data();
   }
   for (size_t i = 0; i < layout->size(); ++i) {
      if (fOverrun) break;
      const PreparedElement &pe = (*layout)[i];
      const Element &e = pe.fE;
      const rootlite::MemberIO *m = pe.fMember;
      const Int_t t = e.fType;
      bool ok = true;
      counters[i] = 0;
      if (t >= kChar && t <= kFloat16 && t != kCharStar) {
         if (!BasicSize(t)) {
            ok = false;
         } else {
            Double_t v = ReadBasic(*this, t);
            if (t != kFloat && t != kDouble && t != kDouble32) counters[i] = rootlite::FromDouble<Long64_t>(v);
            if (m && m->fSet) m->fSet(obj, v);
         }
      } else if (t > kOffsetL && t < kOffsetL + 20) {
         Int_t size = BasicSize(t - kOffsetL);
         ok = size > 0 && e.fArrayLength >= 0;
         if (ok && m && m->fRead) m->fRead(obj, *this, e.fArrayLength);
         else if (ok) SkipTo((Long64_t)Length() + (Long64_t)size * e.fArrayLength);
      } else if (t > kOffsetP && t < kOffsetP + 20) {
         UChar_t isArray = 0;
         *this >> isArray;
         Long64_t n = pe.fCounter >= 0 ? counters[pe.fCounter] : 0;
         Int_t size = BasicSize(t - kOffsetP);
         ok = size > 0 && n >= 0;
         if (ok && isArray && n > 0) {
            if (m && m->fRead) m->fRead(obj, *this, (Int_t)n);
            else SkipTo((Long64_t)Length() + (Long64_t)size * n);
         }
      } else if (t == kBase || t == kObject || t == kAny || t == kTObject || t == kTNamed) {
         const TClass *ec = pe.fClass;
         if (m && m->fSub && ec && ec->HasStreamer() && pe.fSameClass) {
            ec->Streamer(m->fSub(obj), *this);
         } else if (ec && ec->IsTObject() && ec->HasFactory()) {
            TObject *tmp = static_cast<TObject *>(ec->New());
            ec->Streamer(tmp, *this);
            rootlite::DeleteRead(tmp);
         } else {
            ok = SkipCounted(*this);
         }
      } else if (t == kTString) {
         if (m && m->fRead) {
            m->fRead(obj, *this, 0);
         } else {
            TString s;
            ReadTString(s);
         }
      } else if (t == kObjectp || t == kObjectP || t == kAnyp || t == kAnyP) {
         if (m && m->fRead) m->fRead(obj, *this, 0);
         else if (t == kObjectP || t == kAnyP) rootlite::DeleteRead(ReadObject(TClass::GetClass("TObject")));
         else ok = SkipCounted(*this);
      } else {
         ok = SkipCounted(*this); // collections and custom-streamed members carry a byte count
      }
      if (!ok) {
         ::Error("TBufferFile::ReadClassBuffer", "cannot read member %s (type %d) of class %s", e.fName.c_str(), t,
                 cl->GetName());
         fOverrun = kTRUE;
      }
   }
   CheckByteCount(start, count, cl);
   return 0;
}

Int_t TBufferFile::WriteClassBuffer(const TClass *cl, void *obj)
{
   Int_t n = 0;
   const rootlite::ElementDesc *layout = cl ? cl->GetLayout(n) : 0;
   if (!layout) {
      ::Error("TBufferFile::WriteClassBuffer", "class %s has no layout to write", cl ? cl->GetName() : "?");
      return 0;
   }
   UInt_t pos = WriteVersion(cl, kTRUE);
   for (Int_t i = 0; i < n; ++i) {
      const rootlite::ElementDesc &e = layout[i];
      const rootlite::MemberIO *m = cl->GetMemberIO(e.fName);
      const Int_t t = e.fType;
      if (t >= kChar && t <= kFloat16) {
         WriteBasic(*this, t, m && m->fGet ? m->fGet(obj) : 0);
      } else if (t > kOffsetP && t < kOffsetP + 20) {
         if (m && m->fWrite) m->fWrite(obj, *this);
         else *this << (UChar_t)0;
      } else if (t == kBase || t == kObject || t == kAny || t == kTObject || t == kTNamed) {
         const TClass *ec = TClass::GetClass(t == kBase || std::strcmp(e.fTypeName, "BASE") == 0 ? e.fName : e.fTypeName);
         if (m && m->fSub && ec) ec->Streamer(m->fSub(obj), *this);
      } else if (m && m->fWrite) {
         m->fWrite(obj, *this);
      } else if (t == kTString) {
         WriteTString(TString()); // a member rootlite does not keep: ROOT's default, empty
      } else if (t == kObjectP || t == kAnyP) {
         WriteObjectAny(0, 0);
      } else {
         ::Error("TBufferFile::WriteClassBuffer", "member %s of class %s cannot be written", e.fName, cl->GetName());
      }
   }
   SetByteCount(pos, kTRUE);
   return 0;
}
