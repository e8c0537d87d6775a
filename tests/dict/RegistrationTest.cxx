// The class as the interpreter knows it: its header, its class-wide members
// and the static handler that the exec hook's command text runs.
#include "tovalin.h"

#include "TClass.h"
#include "TDataMember.h"
#include "TROOT.h"

#include <gtest/gtest.h>

TEST(Registration, ClassHeaderAndClassWideMembers)
{
   TClass *cl = TClass::GetClass("tovalin");
   ASSERT_NE(cl, nullptr);
   EXPECT_TRUE(TString(cl->GetDeclFileName()).EndsWith("tovalin.h")) << cl->GetDeclFileName();
   const char *members[] = {"fAngleScaleFactor", "fCanvas1", "fCanvas2", "fDispersionSlope", "fDistanceScaleFactor",
                            "fFile",             "fHist",    "fPixelAspectRatio", "fShow", "fTree"};
   for (const char *name : members) {
      TDataMember *dm = cl->GetDataMember(name);
      ASSERT_NE(dm, nullptr) << name;
      EXPECT_TRUE(dm->Property() & kIsStatic) << name;
   }
}

TEST(Registration, HookCommandTextReachesTheStaticHandler)
{
   // With no image canvas the handler returns at once; what matters is that
   // the interpreter knows the command text.
   Int_t error = -1;
   gROOT->ProcessLine("tovalin::PointPicker();", &error);
   EXPECT_EQ(error, 0);
}
