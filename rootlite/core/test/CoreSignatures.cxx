// Compile-time pins of the core signatures that the library, the fitter, the
// tools and the tests call: a drift from the framework's API breaks the build.
#include "TCollection.h"
#include "TDirectory.h"
#include "TList.h"
#include "TMath.h"
#include "TNamed.h"
#include "TObjArray.h"
#include "TObjString.h"
#include "TObject.h"
#include "TROOT.h"
#include "TString.h"
#include "TStyle.h"
#include "TSystem.h"

#include <istream>
#include <type_traits>

// Checks at compile time that members have the exact signatures their callers expect; nothing here
// runs. Each PIN casts a member's address to a spelled-out function pointer type, and that cast
// picks the matching overload or fails to compile when there is none. An inherited member also
// passes, because a pointer to a base member converts to one of the derived class. The closing
// assertions compare a constant and the declared types of the global pointers. Commas inside a
// pinned type must stay within parentheses, or the preprocessor would split it into extra macro
// arguments.
#define PIN(type, member) static_assert(std::is_same<decltype(static_cast<type>(member)), type>::value, #member)

// TObject and TNamed
PIN(const char *(TObject::*)() const, &TObject::GetName);
PIN(const char *(TObject::*)() const, &TObject::GetTitle);
PIN(const char *(TObject::*)() const, &TObject::ClassName);
PIN(Bool_t (TObject::*)(const char *) const, &TObject::InheritsFrom);
PIN(TObject *(TObject::*)(const char *) const, &TObject::Clone);
PIN(void (TObject::*)(Option_t *), &TObject::Draw);
PIN(void (TObject::*)(Option_t *), &TObject::AppendPad);
PIN(void (TObject::*)(Option_t *) const, &TObject::Print);
PIN(void (TObject::*)(const char *, Option_t *) const, &TObject::SaveAs);
PIN(Int_t (TObject::*)(const char *, Int_t, Int_t), &TObject::Write);
PIN(void (TObject::*)(UInt_t), &TObject::SetBit);
// Both SetBit overloads are pinned separately: the pointer type in the cast tells them apart, so
// dropping either one breaks its own line.
PIN(void (TObject::*)(UInt_t, Bool_t), &TObject::SetBit);
PIN(void (TObject::*)(UInt_t), &TObject::ResetBit);
PIN(Bool_t (TObject::*)(UInt_t) const, &TObject::TestBit);
PIN(Bool_t (TObject::*)() const, &TObject::IsZombie);
PIN(Bool_t (TObject::*)() const, &TObject::IsOnHeap);
PIN(void (TNamed::*)(const char *), &TNamed::SetName);
PIN(void (TNamed::*)(const char *, const char *), &TNamed::SetNameTitle);
PIN(void (TNamed::*)(const char *), &TNamed::SetTitle);

// TString
PIN(void (TString::*)(const char *, ...), &TString::Form);
// Format is static, so its address is an ordinary function pointer without a class in the type,
// unlike the member Form, which writes into an existing string.
PIN(TString (*)(const char *, ...), &TString::Format);
PIN(char *(*)(const char *, ...), &Form);
PIN(TObjArray *(TString::*)(const TString &) const, &TString::Tokenize);
PIN(std::istream &(TString::*)(std::istream &, Bool_t), &TString::ReadLine);
// Default arguments are not part of a function's type. Calls such as BeginsWith("x") rely on a
// default for the second parameter that this line does not check.
PIN(Bool_t (TString::*)(const char *, TString::ECaseCompare) const, &TString::BeginsWith);
PIN(Bool_t (TString::*)(const TString &, TString::ECaseCompare) const, &TString::BeginsWith);
PIN(Bool_t (TString::*)(const char *, TString::ECaseCompare) const, &TString::EndsWith);
PIN(Int_t (TString::*)() const, &TString::Atoi);
PIN(Double_t (TString::*)() const, &TString::Atof);
PIN(const char *(TString::*)() const, &TString::Data);
PIN(Ssiz_t (TString::*)() const, &TString::Length);
PIN(Bool_t (TString::*)() const, &TString::IsNull);

// Collections
PIN(TObject *(TObjArray::*)(Int_t) const, &TObjArray::At);
PIN(Int_t (TObjArray::*)() const, &TObjArray::GetEntries);
PIN(Int_t (TObjArray::*)() const, &TObjArray::GetEntriesFast);
PIN(TString (TObjString::*)() const, &TObjString::GetString);
PIN(TString &(TObjString::*)(), &TObjString::String);
PIN(void (TCollection::*)(Bool_t), &TCollection::SetOwner);
PIN(TObject *(TList::*)(const char *) const, &TList::FindObject);
PIN(TObject *(TList::*)(Int_t) const, &TList::At);
PIN(Int_t (TList::*)() const, &TList::GetSize);

// Directories and the registry
PIN(TObject *(TDirectory::*)(const char *), &TDirectory::Get);
PIN(Bool_t (TDirectory::*)(const char *), &TDirectory::cd);
PIN(void (TDirectory::*)(TObject *, Bool_t), &TDirectory::Append);
PIN(TObject *(TDirectory::*)(TObject *), &TDirectory::Remove);
// The trailing const is part of the type: FindObject must stay callable on a const directory,
// while Get is pinned as non-const.
PIN(TObject *(TDirectory::*)(const char *) const, &TDirectory::FindObject);
PIN(TList *(TDirectory::*)() const, &TDirectory::GetList);
// The result must be a reference to the pointer, not a copy, so that callers can assign the
// current directory through the call.
PIN(TDirectory *&(*)(), &TDirectory::CurrentDirectory);
PIN(TObject *(TROOT::*)(const char *) const, &TROOT::FindObject);
PIN(TSeqCollection *(TROOT::*)() const, &TROOT::GetListOfCanvases);
PIN(TSeqCollection *(TROOT::*)() const, &TROOT::GetListOfFiles);
// The functions come back as a plain TCollection, while canvases and files are pinned to
// TSeqCollection; the return type has to match exactly, even between related classes.
PIN(TCollection *(TROOT::*)() const, &TROOT::GetListOfFunctions);
PIN(TObject *(TROOT::*)(const char *) const, &TROOT::GetFunction);
PIN(Bool_t (TROOT::*)() const, &TROOT::IsBatch);
PIN(void (TROOT::*)(Bool_t), &TROOT::SetBatch);
PIN(Long_t (TROOT::*)(const char *, Int_t *), &TROOT::ProcessLine);

// Style and system
PIN(void (TStyle::*)(Int_t, Int_t *, Float_t), &TStyle::SetPalette);
PIN(void (TStyle::*)(Int_t), &TStyle::SetNumberContours);
PIN(Int_t (TStyle::*)() const, &TStyle::GetNumberContours);
PIN(void (TStyle::*)(Int_t), &TStyle::SetOptStat);
// The text form of SetOptStat lives beside the integer one, so a literal such as "nem" and a
// number such as 111 each reach their own overload.
PIN(void (TStyle::*)(Option_t *), &TStyle::SetOptStat);
PIN(void (TStyle::*)(Int_t), &TStyle::SetOptFit);
PIN(void (TStyle::*)(Float_t), &TStyle::SetStatX);
PIN(void (TStyle::*)(Float_t), &TStyle::SetStatY);
PIN(void (TStyle::*)(Float_t), &TStyle::SetStatW);
PIN(void (TStyle::*)(Float_t), &TStyle::SetStatH);
PIN(Float_t (TStyle::*)() const, &TStyle::GetStatX);
PIN(Int_t (TStyle::*)(Int_t) const, &TStyle::GetColorPalette);
PIN(Int_t (TStyle::*)() const, &TStyle::GetNumberOfColors);
PIN(Bool_t (TSystem::*)(), &TSystem::ProcessEvents);
PIN(int (TSystem::*)(const char *, Bool_t), &TSystem::mkdir);
PIN(Bool_t (TSystem::*)(const char *, Int_t), &TSystem::AccessPathName);

// This needs Pi() to be usable in a constant expression, and the comparison is exact, without a
// tolerance.
static_assert(TMath::Pi() == 3.14159265358979323846, "TMath::Pi");
// decltype yields the exact type here, so a const pointer or a pointer to a base class would fail,
// even if most calls through it still compiled.
static_assert(std::is_same<decltype(gROOT), TROOT *>::value, "gROOT is a TROOT*");
static_assert(std::is_same<decltype(gStyle), TStyle *>::value, "gStyle is a TStyle*");
static_assert(std::is_same<decltype(gSystem), TSystem *>::value, "gSystem is a TSystem*");
