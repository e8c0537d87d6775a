// Where ROOT shows windows: on a display the image canvas opens at (50, 10)
// and the single-curve canvas at (610, 10) with the window sizes asked for
// (TCanvas::GetWindowTopX asks the window). Batch mode has no window; the
// other display tests check the canvas size there.
#ifdef TOVALIN_TEST_XVFB
#include "XvfbServer.h"

#include "DisplayTestKit.h"

namespace {

struct WindowCase {
   const char *fName;
   Int_t fTopX, fTopY;
   UInt_t fWidth, fHeight;
};

TEST_F(DisplayTest, CanvasWindowsOpenWhereAsked)
{
   REQUIRE_TEST_DISPLAY();
   gROOT->SetBatch(kFALSE);
   InspectorProbe::fCanvas1 = nullptr;
   auto map = MakeMap("hmu", "hmu", 100, 50, 100, 50);
   ASSERT_EQ(0, DisplayInspector().SliceX(map.get(), 1));
   guitest::Settle();
   const WindowCase cases[] = {{"c2", 50, 10, 940, 500}, {"c1", 610, 10, 600, 500}};
   for (const WindowCase &k : cases) {
      TCanvas *c = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject(k.fName));
      ASSERT_NE(nullptr, c) << k.fName;
      EXPECT_FALSE(c->IsBatch()) << k.fName;
      EXPECT_EQ(k.fTopX, c->GetWindowTopX()) << k.fName;
      EXPECT_EQ(k.fTopY, c->GetWindowTopY()) << k.fName;
      EXPECT_EQ(k.fWidth, c->GetWindowWidth()) << k.fName;
      EXPECT_EQ(k.fHeight, c->GetWindowHeight()) << k.fName;
   }
   CloseCanvas("c1");
   CloseCanvas("c2");
   InspectorProbe::fCanvas1 = nullptr;
   gROOT->SetBatch(kTRUE);
}

} // namespace
#endif
