// TStreamerElement and its subclasses: one member or base class of a class's
// layout, as a file's StreamerInfo record describes it.
#ifndef ROOTLITE_TStreamerElement
#define ROOTLITE_TStreamerElement

#include "TNamed.h"

class TStreamerElement : public TNamed {
   RL_CLASS(TStreamerElement, TNamed)
protected:
   Int_t fType = 0;
   Int_t fSize = 0;
   Int_t fArrayLength = 0;
   Int_t fArrayDim = 0;
   Int_t fMaxIndex[5] = {0, 0, 0, 0, 0};
   TString fTypeName;
   void StreamElement(TBuffer &b);

public:
   TStreamerElement() {}
   TStreamerElement(const char *name, const char *title, Int_t type, const char *typeName, Int_t size, Int_t arrayLength);
   Int_t GetType() const { return fType; }
   Int_t GetSize() const { return fSize; }
   Int_t GetArrayLength() const { return fArrayLength; }
   const char *GetTypeName() const { return fTypeName; }
   virtual Int_t GetBaseVersion() const { return 0; }
   virtual const char *GetCountName() const { return ""; }
   void Streamer(TBuffer &b) override;
};

class TStreamerBase : public TStreamerElement {
   RL_CLASS(TStreamerBase, TStreamerElement)
   Int_t fBaseVersion = 0;

public:
   TStreamerBase() {}
   TStreamerBase(const char *name, const char *title, Int_t baseVersion, Int_t type);
   Int_t GetBaseVersion() const override { return fBaseVersion; }
   void Streamer(TBuffer &b) override;
};

class TStreamerBasicType : public TStreamerElement {
   RL_CLASS(TStreamerBasicType, TStreamerElement)
public:
   using TStreamerElement::TStreamerElement;
   void Streamer(TBuffer &b) override;
};

class TStreamerBasicPointer : public TStreamerElement {
   RL_CLASS(TStreamerBasicPointer, TStreamerElement)
protected:
   Int_t fCountVersion = 0;
   TString fCountName;
   TString fCountClass;

public:
   TStreamerBasicPointer() {}
   TStreamerBasicPointer(const char *name, const char *title, Int_t type, const char *typeName, Int_t size,
                         const char *countName, const char *countClass, Int_t countVersion);
   const char *GetCountName() const override { return fCountName; }
   void Streamer(TBuffer &b) override;
};

class TStreamerLoop : public TStreamerBasicPointer {
   RL_CLASS(TStreamerLoop, TStreamerBasicPointer)
public:
   void Streamer(TBuffer &b) override;
};

// The elements that are an element and nothing more on file.
#define RL_PLAIN_ELEMENT(Name)                                                \
   class Name : public TStreamerElement {                                    \
      RL_CLASS(Name, TStreamerElement)                                       \
   public:                                                                    \
      using TStreamerElement::TStreamerElement;                               \
      void Streamer(TBuffer &b) override;                                     \
   };
RL_PLAIN_ELEMENT(TStreamerObject)
RL_PLAIN_ELEMENT(TStreamerObjectAny)
RL_PLAIN_ELEMENT(TStreamerObjectPointer)
RL_PLAIN_ELEMENT(TStreamerObjectAnyPointer)
RL_PLAIN_ELEMENT(TStreamerString)
RL_PLAIN_ELEMENT(TStreamerArtificial)
#undef RL_PLAIN_ELEMENT

class TStreamerSTL : public TStreamerElement {
   RL_CLASS(TStreamerSTL, TStreamerElement)
protected:
   Int_t fSTLtype = 0;
   Int_t fCtype = 0;

public:
   void Streamer(TBuffer &b) override;
};

class TStreamerSTLstring : public TStreamerSTL {
   RL_CLASS(TStreamerSTLstring, TStreamerSTL)
public:
   void Streamer(TBuffer &b) override;
};

#endif
