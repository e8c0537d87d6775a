// The class header on its own: it compiles first in this file and declares
// exactly the members and methods the interpreter and callers rely on.
#include "tovalin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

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

// The instance layout: the four fields in declaration order, nothing else.
// A mirror of them gives the size and every offset.
struct DeclaredFields {
   TString fPrefix;
   Int_t fSeq;
   TString fRootfile;
   TString fElogfile;
};
static_assert(sizeof(tovalin) == sizeof(DeclaredFields), "instance size");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(HeaderProbe, fPrefix) == offsetof(DeclaredFields, fPrefix), "fPrefix offset");
static_assert(offsetof(HeaderProbe, fSeq) == offsetof(DeclaredFields, fSeq), "fSeq offset");
static_assert(offsetof(HeaderProbe, fRootfile) == offsetof(DeclaredFields, fRootfile), "fRootfile offset");
static_assert(offsetof(HeaderProbe, fElogfile) == offsetof(DeclaredFields, fElogfile), "fElogfile offset");
#pragma GCC diagnostic pop

/// The data members the header declares, comments and spacing dropped, in
/// the order written, as "type name" ("static " first for class-wide ones).
std::vector<std::string> DeclaredDataMembers()
{
   std::string path = __FILE__;
   for (int up = 0; up < 3; ++up) path = path.substr(0, path.find_last_of('/'));
   std::ifstream in(path + "/include/tovalin.h");
   std::vector<std::string> members;
   bool inClass = false;
   for (std::string line; std::getline(in, line);) {
      line = line.substr(0, line.find("//"));
      if (line.find("class tovalin {") != std::string::npos) inClass = true;
      if (!inClass) continue;
      if (line.find("public:") != std::string::npos) break;
      if (line.find(';') == std::string::npos || line.find('(') != std::string::npos) continue;
      std::istringstream words(line.substr(0, line.find(';')));
      std::string word, member;
      while (words >> word) member += (member.empty() ? "" : " ") + word;
      members.push_back(member);
   }
   return members;
}

} // namespace

// Any member added (even in padding), removed or retyped changes this list.
TEST(TovalinHeader, DeclaresExactlyTheFixedMembers)
{
   const std::vector<std::string> expected = {
      "TString fPrefix",
      "Int_t fSeq",
      "TString fRootfile",
      "TString fElogfile",
      "static Double_t fAngleScaleFactor",
      "static Double_t fDistanceScaleFactor",
      "static Double_t fPixelAspectRatio",
      "static Double_t fDispersionSlope",
      "static TCanvas *fCanvas2",
      "static TCanvas *fCanvas1",
      "static TFile *fFile",
      "static TTree *fTree",
      "static TH1D *fHist",
      "static TH1D *fShow",
   };
   EXPECT_EQ(DeclaredDataMembers(), expected);
}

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
