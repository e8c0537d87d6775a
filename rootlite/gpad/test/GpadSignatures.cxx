// Pins the exact signatures of the pad, canvas and exec-hook calls that the
// library, its tests and tools make, so that they match ROOT 6.22's headers.
#include "Buttons.h"
#include "TCanvas.h"
#include "TExec.h"
#include "TPad.h"
#include "TPaletteAxis.h"
#include "TPaveText.h"
#include "TVirtualPad.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

// The cast selects the one overload whose return type and parameters match exactly, so a changed
// type fails to compile where an ordinary call might still convert. An empty argument list pins a
// method without parameters. A member inherited from a base class can be pinned through the
// derived class too, since such member pointers convert.
#define PIN(Class, Ret, Method, ...) static_cast<Ret (Class::*)(__VA_ARGS__)>(&Class::Method)
// Constness is part of a member function's type, so const methods need this form. Using the wrong
// one of the two macros is itself a compile error, which is how the list also pins whether a
// getter is const.
#define PINC(Class, Ret, Method, ...) static_cast<Ret (Class::*)(__VA_ARGS__) const>(&Class::Method)

/// Every pinned member; a wrong signature fails to compile.
void PinSignatures()
{
   // TVirtualPad, as gPad and the selected pad are used.
   (void)PIN(TVirtualPad, TVirtualPad *, cd, Int_t);
   (void)PIN(TVirtualPad, void, Update);
   (void)PIN(TVirtualPad, void, Modified, Bool_t);
   (void)PIN(TVirtualPad, void, AddExec, const char *, const char *);
   (void)PIN(TVirtualPad, void, DeleteExec, const char *);
   (void)PINC(TVirtualPad, TList *, GetListOfExecs);
   (void)PINC(TVirtualPad, TList *, GetListOfPrimitives);
   (void)PINC(TVirtualPad, TObject *, GetSelected);
   (void)PINC(TVirtualPad, Int_t, GetEvent);
   (void)PINC(TVirtualPad, Int_t, GetEventX);
   (void)PINC(TVirtualPad, Int_t, GetEventY);
   (void)PIN(TVirtualPad, Double_t, AbsPixeltoX, Int_t);
   (void)PIN(TVirtualPad, Double_t, AbsPixeltoY, Int_t);
   (void)PINC(TVirtualPad, Double_t, PadtoX, Double_t);
   (void)PINC(TVirtualPad, Double_t, PadtoY, Double_t);
   (void)PINC(TVirtualPad, Int_t, XtoAbsPixel, Double_t);
   (void)PINC(TVirtualPad, Int_t, YtoAbsPixel, Double_t);
   (void)PINC(TVirtualPad, void, Print, const char *);
   (void)PIN(TVirtualPad, void, Print, const char *, Option_t *);
   (void)PIN(TVirtualPad, void, Divide, Int_t, Int_t, Float_t, Float_t, Int_t);
   (void)PIN(TVirtualPad, void, SetLogx, Int_t);
   (void)PINC(TVirtualPad, Int_t, GetLogx);
   (void)PINC(TVirtualPad, UInt_t, GetWw);
   (void)PINC(TVirtualPad, UInt_t, GetWh);
   (void)PINC(TVirtualPad, TCanvas *, GetCanvas);
   (void)PIN(TVirtualPad, void, Range, Double_t, Double_t, Double_t, Double_t);
   (void)PIN(TVirtualPad, void, GetRange, Double_t &, Double_t &, Double_t &, Double_t &);
   (void)PINC(TVirtualPad, Double_t, GetUxmin);
   (void)PINC(TVirtualPad, Double_t, GetUymax);
   (void)PINC(TObject, void, SaveAs, const char *, Option_t *);
   (void)PIN(TObject, void, Draw, Option_t *);
   (void)PIN(TObject, void, Clear, Option_t *);
   // TAttPad margins.
   (void)PIN(TAttPad, void, SetLeftMargin, Float_t);
   (void)PIN(TAttPad, void, SetRightMargin, Float_t);
   (void)PIN(TAttPad, void, SetTopMargin, Float_t);
   (void)PIN(TAttPad, void, SetBottomMargin, Float_t);
   (void)PIN(TAttPad, void, SetMargin, Float_t, Float_t, Float_t, Float_t);
   (void)PINC(TAttPad, Float_t, GetLeftMargin);
   (void)PINC(TAttPad, Float_t, GetRightMargin);
   (void)PINC(TAttPad, Float_t, GetTopMargin);
   (void)PINC(TAttPad, Float_t, GetBottomMargin);
   // TCanvas.
   (void)PIN(TCanvas, TVirtualPad *, cd, Int_t);
   (void)PIN(TCanvas, void, Update);
   (void)PINC(TCanvas, Int_t, GetEvent);
   (void)PINC(TCanvas, Int_t, GetEventX);
   (void)PINC(TCanvas, Int_t, GetEventY);
   (void)PINC(TCanvas, TObject *, GetSelected);
   (void)PINC(TCanvas, TVirtualPad *, GetSelectedPad);
   (void)PIN(TCanvas, void, HandleInput, EEventType, Int_t, Int_t);
   (void)PINC(TCanvas, UInt_t, GetWw);
   (void)PINC(TCanvas, UInt_t, GetWh);
   (void)PINC(TCanvas, UInt_t, GetWindowWidth);
   (void)PINC(TCanvas, UInt_t, GetWindowHeight);
   (void)PIN(TCanvas, Int_t, GetWindowTopX);
   (void)PIN(TCanvas, Int_t, GetWindowTopY);
   (void)PIN(TCanvas, void, SetWindowSize, UInt_t, UInt_t);
   (void)PIN(TCanvas, void, SetCanvasSize, UInt_t, UInt_t);
   // A constructor has no address to cast, so these lines ask only whether the argument types are
   // accepted. That is looser than PIN: implicit conversions and default arguments also satisfy
   // it.
   static_assert(std::is_constructible<TCanvas, const char *, const char *, Int_t, Int_t, Int_t, Int_t>::value, "");
   static_assert(std::is_constructible<TCanvas, const char *, const char *, Int_t, Int_t>::value, "");
   static_assert(std::is_constructible<TCanvas, const char *, const char *, Int_t>::value, "");
   static_assert(std::is_constructible<TCanvas, const char *, Int_t, Int_t, Int_t>::value, "");
   static_assert(std::is_constructible<TCanvas, Bool_t>::value, "");
   static_assert(std::is_base_of<TPad, TCanvas>::value && std::is_base_of<TVirtualPad, TPad>::value, "");
   // BIT(16) is 1 << 16, or 65536. Callers would still compile with another bit, so the value
   // itself is checked.
   static_assert(TCanvas::kAutoExec == BIT(16), "");
   // TPad.
   static_assert(std::is_constructible<TPad, const char *, const char *, Double_t, Double_t, Double_t, Double_t,
                                       Color_t, Short_t, Short_t>::value,
                 "");
   // TExec and the picked objects.
   static_assert(std::is_constructible<TExec, const char *, const char *>::value, "");
   (void)PIN(TExec, void, Exec, const char *);
   (void)PIN(TExec, void, SetAction, const char *);
   // Code that takes a TPave pointer, such as a helper that finds the centre of a picked box,
   // relies on both classes deriving from it.
   static_assert(std::is_base_of<TPave, TPaletteAxis>::value && std::is_base_of<TPave, TPaveText>::value, "");
   (void)PIN(TPaletteAxis, Int_t, GetValueColor, Double_t);
}

/// The default arguments the callers rely on.
void UseDefaults(TCanvas *c, TVirtualPad *pad)
{
   // Default arguments are not part of a function's type, so the casts above cannot see them; only
   // real calls can. This function is compiled but never run, so its pointers need not be valid
   // and no picture files are written.
   c->cd();
   pad->cd();
   pad->Modified();
   c->SaveAs("x.png");
   // Print has two overloads, pinned above, and a call with one argument must resolve without
   // ambiguity.
   pad->Print("x.pdf");
   c->Divide();
   // Also requires that a TExec can be built without arguments.
   TExec e;
   e.Exec();
}

TEST(GpadSignatures, Compile)
{
   // The casts have no effect at run time. The real test is that the file compiles, and this call
   // keeps the function in use.
   PinSignatures();
   // Taking the address counts as a use of UseDefaults without running its body, which would act
   // on real canvases.
   void (*use)(TCanvas *, TVirtualPad *) = &UseDefaults;
   EXPECT_NE(use, nullptr);
}

} // namespace
