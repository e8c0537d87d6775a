// The class header on its own: it compiles first in this file and declares
// exactly the members and methods the interpreter and callers rely on.
#include "tovalin.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Protected members become reachable for the checks below only here.
struct HeaderProbe : tovalin {
   using tovalin::fAngleScaleFactor;
   using tovalin::fCanvas1;
   using tovalin::fCanvas2;
   using tovalin::fDispersionSlope;
   using tovalin::fDistanceScaleFactor;
   using tovalin::fElogfile;
   using tovalin::fFile;
   using tovalin::fHist;
   using tovalin::fPixelAspectRatio;
   using tovalin::fPrefix;
   using tovalin::fRootfile;
   using tovalin::fSeq;
   using tovalin::fShow;
   using tovalin::fTree;
};

template <typename A, typename B> constexpr bool Same = std::is_same<A, B>::value;

// Methods, with their exact signatures.
static_assert(Same<decltype(&tovalin::Draw), Int_t (tovalin::*)(TH2D *)>, "Draw");
static_assert(Same<decltype(&tovalin::PickOn), Int_t (tovalin::*)(TH2D *)>, "PickOn");
static_assert(Same<decltype(&tovalin::Normalize),
                   Int_t (tovalin::*)(TH2D *, TH2D *, TH2D *, TH2D *, TH2D *, TH2D *, TH2D *, TH2D *)>,
              "Normalize");
static_assert(Same<decltype(&tovalin::Crop), TH2D *(tovalin::*)(TH2D *, int *, int *, int *, int *)>, "Crop");
static_assert(Same<decltype(&tovalin::RemoveDispersion), Int_t (tovalin::*)(TH2D *, Double_t)>, "RemoveDispersion");
static_assert(Same<decltype(&tovalin::GetMicronsPerPixel), Double_t (tovalin::*)()>, "GetMicronsPerPixel");
static_assert(Same<decltype(&tovalin::GetPixelAspectRatio), Double_t (tovalin::*)()>, "GetPixelAspectRatio");
static_assert(Same<decltype(&tovalin::GetMicroradPerStep), Double_t (tovalin::*)()>, "GetMicroradPerStep");
static_assert(Same<decltype(&tovalin::GetDispersionSlope), Double_t (tovalin::*)()>, "GetDispersionSlope");
static_assert(Same<decltype(&tovalin::PointFit), void (*)(TH1D *)>, "PointFit is static");
static_assert(Same<decltype(&tovalin::PointPicker), void (*)()>, "PointPicker is static");
static_assert(Same<decltype(&tovalin::SliceX), Int_t (tovalin::*)(TH2D *, Int_t)>, "SliceX");
static_assert(Same<decltype(&tovalin::SliceY), Int_t (tovalin::*)(TH2D *, Int_t)>, "SliceY");

// Construction: the four arguments, no default constructor, no virtuals, no base.
static_assert(std::is_constructible<tovalin, const char *, Int_t, const char *, const char *>::value, "ctor");
static_assert(!std::is_default_constructible<tovalin>::value, "no default constructor");
static_assert(!std::is_polymorphic<tovalin>::value, "no virtual operations");
static_assert(!std::has_virtual_destructor<tovalin>::value, "destructor not virtual");

// Instance fields and class-wide members, with their types.
static_assert(Same<decltype(HeaderProbe::fPrefix), TString>, "fPrefix");
static_assert(Same<decltype(HeaderProbe::fSeq), Int_t>, "fSeq");
static_assert(Same<decltype(HeaderProbe::fRootfile), TString>, "fRootfile");
static_assert(Same<decltype(HeaderProbe::fElogfile), TString>, "fElogfile");
static_assert(Same<decltype(HeaderProbe::fAngleScaleFactor), Double_t>, "fAngleScaleFactor");
static_assert(Same<decltype(HeaderProbe::fDistanceScaleFactor), Double_t>, "fDistanceScaleFactor");
static_assert(Same<decltype(HeaderProbe::fPixelAspectRatio), Double_t>, "fPixelAspectRatio");
static_assert(Same<decltype(HeaderProbe::fDispersionSlope), Double_t>, "fDispersionSlope");
static_assert(Same<decltype(HeaderProbe::fCanvas2), TCanvas *>, "fCanvas2");
static_assert(Same<decltype(HeaderProbe::fCanvas1), TCanvas *>, "fCanvas1");
static_assert(Same<decltype(HeaderProbe::fFile), TFile *>, "fFile");
static_assert(Same<decltype(HeaderProbe::fTree), TTree *>, "fTree");
static_assert(Same<decltype(HeaderProbe::fHist), TH1D *>, "fHist");
static_assert(Same<decltype(HeaderProbe::fShow), TH1D *>, "fShow");

// The four instance fields are the whole object, in declaration order.
static_assert(sizeof(tovalin) == sizeof(HeaderProbe), "no extra state");

} // namespace

TEST(TovalinHeader, ClassWideMembersStartEmpty)
{
   // Nothing in this executable constructs an inspector before this test.
   EXPECT_EQ(HeaderProbe::fAngleScaleFactor, 0.0);
   EXPECT_EQ(HeaderProbe::fDistanceScaleFactor, 0.0);
   EXPECT_EQ(HeaderProbe::fPixelAspectRatio, 0.0);
   EXPECT_EQ(HeaderProbe::fDispersionSlope, 0.0);
   EXPECT_EQ(HeaderProbe::fCanvas2, nullptr);
   EXPECT_EQ(HeaderProbe::fCanvas1, nullptr);
   EXPECT_EQ(HeaderProbe::fFile, nullptr);
   EXPECT_EQ(HeaderProbe::fTree, nullptr);
   EXPECT_EQ(HeaderProbe::fHist, nullptr);
   EXPECT_EQ(HeaderProbe::fShow, nullptr);
}
