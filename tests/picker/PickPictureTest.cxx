// Picture of a picked curve: the canvas size, and the fitted shape drawn
// over the curve in the function's own line colour.
#include "PickerTestKit.h"

#include "../display/PngImage.h"

namespace {

using namespace PickerKit;

TEST_F(PickerTest, PickedCurvePictureShowsTheFittedShape)
{
   StartPicking();
   SendAtBin(kMouseMotion, Map(), 2, 2);
   TCanvas *c1 = InspectorProbe::fCanvas1;
   const std::string path = ScanFixture::DataPath("picked_curve.png");
   c1->SaveAs(path.c_str());
   const PngImage image(path);
   ASSERT_EQ(int(c1->GetWw()), image.Width());
   ASSERT_EQ(int(c1->GetWh()), image.Height());

   const TF1 *shape = InspectorProbe::fShow->GetFunction("rcshape");
   ASSERT_NE(nullptr, shape);
   const Double_t peak = (8 + 0.5 * 2 + 0.3 * 2) * kMicroradPerStep;
   const Int_t px = c1->XtoAbsPixel(peak);
   const Int_t py = c1->YtoAbsPixel(shape->Eval(peak));
   bool drawn = false;
   for (Int_t y = py - 3; y <= py + 3; ++y)
      drawn = drawn || HasColour(image.Rgb(px, y), shape->GetLineColor());
   EXPECT_TRUE(drawn) << "no fitted shape near " << px << "," << py;
}

} // namespace
