// Scalar aliases of the framework.
#ifndef ROOTLITE_RtypesCore
#define ROOTLITE_RtypesCore

typedef int Int_t;
typedef unsigned int UInt_t;
typedef short Short_t;
typedef unsigned short UShort_t;
typedef long Long_t;
typedef unsigned long ULong_t;
typedef long long Long64_t;
typedef unsigned long long ULong64_t;
typedef float Float_t;
typedef double Double_t;
typedef bool Bool_t;
typedef char Char_t;
typedef unsigned char UChar_t;
typedef const char Option_t;
typedef int Ssiz_t;
typedef short Color_t;
typedef short Style_t;
typedef short Width_t;
typedef short Font_t;
typedef float Size_t;
typedef double Axis_t;
typedef double Stat_t;
typedef short Version_t;
typedef double Double32_t;
typedef float Float16_t;

const Bool_t kTRUE = true;
const Bool_t kFALSE = false;
// Ssiz_t is signed, so this is -1, which no zero-based index can equal.
const Ssiz_t kNPOS = ~(Ssiz_t)0;

#endif
