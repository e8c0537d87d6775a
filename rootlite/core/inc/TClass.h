// TClass: what is known of a class: its name, declaring header and data
// members (from a dictionary), and for the classes that can be stored in
// files, their version, checksum, a factory and a streamer (registered by
// the class's library with rootlite::RegisterClass).
#ifndef ROOTLITE_TClass
#define ROOTLITE_TClass

#include "TNamed.h"

#include <cmath>
#include <limits>
#include <type_traits>

class TList;
class TDataMember;
class TBuffer;

namespace rootlite {
// Makes a new object of a class; for classes inheriting TObject the pointer
// is the object's TObject*.
typedef void *(*NewFunc_t)();
// Reads or writes the object (same pointer convention) with its class's Streamer.
typedef void (*StreamerFunc_t)(void *obj, TBuffer &b);

// How the file layer reaches one data member or base class of an object, in
// place of the dictionary's offsets: a scalar through get/set, an embedded
// object or base through a pointer to it (streamed by its own class), or
// anything else through its own read and write.
struct MemberIO {
   const char *fName = 0;
   Double_t (*fGet)(const void *obj) = 0;
   void (*fSet)(void *obj, Double_t v) = 0;
   void *(*fSub)(void *obj) = 0;
   void (*fRead)(void *obj, TBuffer &b, Int_t count) = 0; // count: the value of the element's counter
   void (*fWrite)(const void *obj, TBuffer &b) = 0;
};

// One element of a class's layout as ROOT's TStreamerElement describes it.
struct ElementDesc {
   const char *fName;
   const char *fTitle;
   Int_t fType;       // ROOT's element type code (TVirtualStreamerInfo::EReadWrite)
   const char *fTypeName;
   Int_t fSize;
   Int_t fArrayLength;
   Int_t fBaseVersion; // for a base: its version; for a counted array: the counter's class version
   const char *fCountName;
   const char *fCountClass;
   const char *fElementClass; // the TStreamerElement subclass
};
}

class TClass : public TNamed {
   RL_CLASS(TClass, TNamed)
private:
   TString fDeclFileName;
   TList *fData;
   Version_t fClassVersion = 0;
   UInt_t fCheckSum = 0;
   Bool_t fIsTObject = kFALSE;
   rootlite::NewFunc_t fNewFunc = 0;
   rootlite::StreamerFunc_t fStreamerFunc = 0;
   TString fBaseName; // direct TObject base, for InheritsFrom
   const rootlite::MemberIO *fMembers = 0;
   Int_t fNMembers = 0;
   const rootlite::ElementDesc *fLayout = 0;
   Int_t fNLayout = 0;

   friend TClass *RegisterClassImpl(const char *, const char *, Version_t, UInt_t, Bool_t, rootlite::NewFunc_t,
                                    rootlite::StreamerFunc_t);

public:
   TClass(const char *name, const char *declFileName);
   virtual ~TClass();
   static TClass *GetClass(const char *name, Bool_t load = kTRUE, Bool_t silent = kFALSE);
   const char *GetDeclFileName() const { return fDeclFileName; }
   TList *GetListOfDataMembers(Bool_t load = kTRUE);
   TDataMember *GetDataMember(const char *datamember) const;
   Bool_t HasDefaultConstructor() const { return kFALSE; }
   void AddDataMember(const char *name, const char *type, Bool_t isStatic);

   Version_t GetClassVersion() const { return fClassVersion; }
   UInt_t GetCheckSum() const { return fCheckSum; }
   Bool_t IsTObject() const { return fIsTObject; }
   Bool_t HasStreamer() const { return fStreamerFunc != 0; }
   Bool_t HasFactory() const { return fNewFunc != 0; }
   void *New() const;
   void Streamer(void *obj, TBuffer &b, const TClass *onfile_class = 0) const;
   /// The registered direct base (rootlite: single inheritance of the stored classes).
   const char *GetBaseName() const { return fBaseName; }
   Bool_t InheritsFromClass(const char *name) const;

   // rootlite: the members the file layer can reach, and the class's layout
   // (its StreamerInfo as ROOT 6.22 writes it), set by the class's library.
   void SetMembers(const rootlite::MemberIO *members, Int_t n) { fMembers = members, fNMembers = n; }
   const rootlite::MemberIO *GetMemberIO(const char *name) const;
   void SetLayout(const rootlite::ElementDesc *layout, Int_t n) { fLayout = layout, fNLayout = n; }
   const rootlite::ElementDesc *GetLayout(Int_t &n) const
   {
      n = fNLayout;
      return fLayout;
   }
};

namespace rootlite {
/// Registers (or completes) the class `name` with the base `base` (0 for none),
/// its version and checksum as ROOT 6.22 has them, a factory and a streamer.
TClass *RegisterClass(const char *name, const char *base, Version_t version, UInt_t checksum, Bool_t isTObject,
                      NewFunc_t newFunc, StreamerFunc_t streamer);

/// Registers a TObject class T with a default constructor and a Streamer.
template <class T> TClass *RegisterTObjectClass(const char *name, const char *base, Version_t version, UInt_t checksum)
{
   return RegisterClass(
      name, base, version, checksum, kTRUE, []() -> void * { return static_cast<TObject *>(new T); },
      [](void *obj, TBuffer &b) { static_cast<T *>(static_cast<TObject *>(obj))->T::Streamer(b); });
}

/// A value read as a double, as the member's type: integers clamped to the
/// type's range (a hostile file cannot make the conversion undefined).
template <class T> T FromDouble(Double_t v)
{
   if (std::is_integral<T>::value) {
      if (!(v == v)) return T();
      const Double_t lo = (Double_t)std::numeric_limits<T>::lowest(), hi = (Double_t)std::numeric_limits<T>::max();
      return v <= lo ? std::numeric_limits<T>::lowest() : v >= hi ? std::numeric_limits<T>::max() : (T)v;
   }
   if (std::is_same<T, Float_t>::value && std::fabs(v) > std::numeric_limits<Float_t>::max() && std::isfinite(v))
      return v > 0 ? std::numeric_limits<Float_t>::infinity() : -std::numeric_limits<Float_t>::infinity();
   return (T)v;
}

/// Reads (version header, then the members as the file's layout of that
/// version says) or writes (the class's own layout) an object of class cl.
void StreamByLayout(const TClass *cl, void *obj, TBuffer &b);
} // namespace rootlite

class TDataMember : public TNamed {
   RL_CLASS(TDataMember, TNamed)
private:
   TString fTypeName;
   Bool_t fStatic;

public:
   TDataMember(const char *name, const char *type, Bool_t isStatic)
      : TNamed(name, ""), fTypeName(type), fStatic(isStatic) {}
   const char *GetTypeName() const { return fTypeName; }
   Long_t Property() const;
};

// Property bit of a static data member.
const Long_t kIsStatic = 0x00004000;

#endif
