// Objects the inspector holds, deleted elsewhere: the shown curve, the
// canvases and the curve file. The class forgets each one as it goes, and
// every later call (a pick, a slice, Normalize, a new construction, the
// destructor) works on what is still alive.
#include "PickerTestKit.h"

#include "TFile.h"

namespace {

using namespace PickerKit;

struct DeathCase {
   const char *fName;
   Bool_t fPickFirst;          // one pick before the deletion
   void (*fDelete)();          // deletes the object the way a user would
   TObject *(*fHeld)();        // the class-wide pointer that held it, after
};

TObject *Shown() { return InspectorProbe::fShow; }
TObject *CurveCanvas() { return InspectorProbe::fCanvas1; }
TObject *ImageCanvasHeld() { return InspectorProbe::fCanvas2; }
TObject *File() { return InspectorProbe::fFile; }

const DeathCase kDeaths[] = {
   {"WholeCrystalCurveDeletedByName", kFALSE, [] { delete gDirectory->Get("rcurve"); }, Shown},
   {"PickedCurveDeletedByName", kTRUE, [] { delete gDirectory->Get("hshow"); }, Shown},
   {"CurveCanvasDeleted", kTRUE, [] { delete gROOT->GetListOfCanvases()->FindObject("c1"); }, CurveCanvas},
   {"ImageCanvasDeleted", kTRUE, [] { delete gROOT->GetListOfCanvases()->FindObject("c2"); }, ImageCanvasHeld},
   {"CurveFileClosed", kTRUE, [] { delete gROOT->GetListOfFiles()->FindObject(CurveFile().c_str()); }, File},
};

class LifetimeTest : public PickerTest, public testing::WithParamInterface<DeathCase> {};

TEST_P(LifetimeTest, DeletedObjectIsForgottenAndLaterCallsAreSafe)
{
   const DeathCase &c = GetParam();
   StartPicking();
   if (c.fPickFirst) SendAtBin(kMouseMotion, Map(), 2, 2);
   ASSERT_NE(nullptr, c.fHeld());
   c.fDelete();
   EXPECT_EQ(nullptr, c.fHeld());
   if (c.fHeld == &File) {
      EXPECT_EQ(nullptr, InspectorProbe::fTree);
   }
   ScanFixture::Capture([&] {
      if (ImageCanvas()) SendAtBin(kMouseMotion, Map(), 3, 2);
      EXPECT_EQ(0, fInspector->SliceX(Map(), 1));
      fInspector->Normalize();
   });
   ScanFixture::Capture([&] {
      fInspector.reset();
      fInspector.reset(new tovalin("S1", 12, CurveFile().c_str(), fScanLog.c_str()));
   });
   gROOT->cd();
   ASSERT_NE(nullptr, InspectorProbe::fTree);
   StartPicking();
   SendAtBin(kMouseMotion, Map(), 3, 2);
   EXPECT_STREQ(CurveTitle(3, 2).c_str(), InspectorProbe::fShow->GetTitle());
}

INSTANTIATE_TEST_SUITE_P(Deaths, LifetimeTest, testing::ValuesIn(kDeaths),
                         [](const testing::TestParamInfo<DeathCase> &info) { return info.param.fName; });

} // namespace
