// Canvases: construction and sizes, registration and replacement by name,
// deletion from every list, primitives that are deleted, sub-pads, and the
// window made through the installed factory.
#include "GpadTestHelpers.h"

#include "TCanvasImp.h"
#include "TList.h"

#include <functional>

using namespace gpadtest;

namespace {

using Canvas = PadTest;

// One row of the size table. It holds a function rather than a canvas, so each canvas is built
// only when the loop reaches its row, and ww and wh are window sizes, larger than the drawable.
struct SizeCase {
   const char *name;
   std::function<TCanvas *()> make;
   Int_t topx, topy;
   UInt_t ww, wh;
};

// Runs each constructor form through the same checks and ties the window size to the drawable size
// and to the cairo surface behind it.
TEST_F(Canvas, ConstructorsGiveWindowAndDrawableSizes)
{
   const SizeCase cases[] = {
      {"six ints", [] { return new TCanvas("c", "t", 50, 10, 940, 500); }, 50, 10, 940, 500},
      {"two ints", [] { return new TCanvas("c", "t", 640, 480); }, 10, 10, 640, 480},
      {"form 1", [] { return new TCanvas("c", "t", 1); }, 10, 10, 700, 500},
      {"form 2", [] { return new TCanvas("c", "t", 2); }, 20, 20, 500, 500},
      {"no menu bar", [] { return new TCanvas("c", "t", -50, 10, 600, 400); }, 50, 10, 600, 400},
   };
   // Batch: the window size is the constructor's until the window is asked
   // for its geometry (TCanvas::GetWindowTopX), which reports 0 for the
   // position and the size; the drawable keeps the canvas size.
   for (const SizeCase &k : cases) {
      TCanvas *c = k.make();
      // These two reads must come before GetWindowTopX below, because asking for the position
      // makes a batch canvas report zero for its size too.
      EXPECT_EQ(c->GetWindowWidth(), k.ww) << k.name;
      EXPECT_EQ(c->GetWindowHeight(), k.wh) << k.name;
      EXPECT_EQ(c->GetWindowTopX(), 0) << k.name;
      EXPECT_EQ(c->GetWindowTopY(), 0) << k.name;
      EXPECT_EQ(c->GetWindowWidth(), 0u) << k.name;
      EXPECT_EQ(c->GetWindowHeight(), 0u) << k.name;
      // The drawable is the window less 4 pixels across and 28 down, so a 940 x 500 window gives
      // 936 x 472.
      EXPECT_EQ(c->GetWw(), k.ww - 4) << k.name;
      EXPECT_EQ(c->GetWh(), k.wh - 28) << k.name;
      EXPECT_EQ(gPad, c) << k.name;
      EXPECT_TRUE(c->TestBit(TCanvas::kAutoExec));
      cairo_surface_t *s = c->GetImageSurface();
      ASSERT_TRUE(s);
      EXPECT_EQ(cairo_image_surface_get_width(s), Int_t(k.ww - 4));
      EXPECT_EQ(cairo_image_surface_get_height(s), Int_t(k.wh - 28));
      // Every row names its canvas "c", so each one goes before the next is made; otherwise the
      // constructor would find a canvas of the same name to replace.
      delete c;
   }
}

// A canvas is never larger than the painter's pictures can be (32767 pixels
// a side): both sides shrink by one factor, with one line saying so.
TEST_F(Canvas, OversizedCanvasKeepsItsShapeWithinThePictureLimit)
{
   struct Case {
      Int_t ww, wh;
      UInt_t cw, ch;
   };
   // The limit applies to the drawable, and the scaled side is rounded down. In the first row
   // 1638536 x 472 shrinks by 32767/1638536, which takes 472 to 9.4 and so 9; in the second 600 x
   // 100000 shrinks by 0.32767, which takes 600 to 196.6 and so 196.
   const Case cases[] = {{1638540, 500, 32767, 9}, {604, 100028, 196, 32767}};
   for (const Case &k : cases) {
      testing::internal::CaptureStderr();
      TCanvas *c = new TCanvas("cbig", "big", 0, 0, k.ww, k.wh);
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(c->GetWw(), k.cw) << k.ww;
      EXPECT_EQ(c->GetWh(), k.ch) << k.ww;
      // The window follows the reduced drawable, not the requested size: 32767 + 4 in the first
      // row.
      EXPECT_EQ(c->GetWindowWidth(), k.cw + 4) << k.ww;
      EXPECT_EQ(err, "Warning in <TCanvas::TCanvas>: canvas cbig of " + std::to_string(k.ww - 4) + " x " +
                        std::to_string(k.wh - 28) + " pixels is larger than a picture can be: drawn at " +
                        std::to_string(k.cw) + " x " + std::to_string(k.ch) + "\n");
      ASSERT_TRUE(c->GetImageSurface());
      // Cairo reports a failed creation through a non-null surface in an error state, so the
      // pointer check alone would not catch it.
      EXPECT_EQ(cairo_surface_status(c->GetImageSurface()), CAIRO_STATUS_SUCCESS);
      delete c;
   }
}

TEST_F(Canvas, MarginsComeFromTheStyle)
{
   gStyle->SetPadLeftMargin(0.2f);
   TCanvas *c = new TCanvas("c", "t", 600, 400);
   // Changing the style back before the checks shows that the canvas took its margin at
   // construction and does not follow later style changes.
   gStyle->SetPadLeftMargin(0.1f);
   EXPECT_FLOAT_EQ(c->GetLeftMargin(), 0.2f);
   EXPECT_FLOAT_EQ(c->GetRightMargin(), gStyle->GetPadRightMargin());
   c->SetTopMargin(0.12f);
   EXPECT_FLOAT_EQ(c->GetTopMargin(), 0.12f);
}

TEST_F(Canvas, SameNameReplacesHeapCanvas)
{
   TCanvas *first = new TCanvas("c1", "first", 610, 10, 600, 500);
   testing::internal::CaptureStderr();
   // This constructor deletes the first canvas, so from here on first may be compared but not
   // dereferenced.
   TCanvas *second = new TCanvas("c1", "second", 700, 10, 600, 500);
   EXPECT_EQ(testing::internal::GetCapturedStderr(),
             "Warning in <TCanvas::Constructor>: Deleting canvas with same name: c1\n");
   EXPECT_NE(first, nullptr);
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), 1);
   EXPECT_EQ(gROOT->FindObject("c1"), second);
   EXPECT_EQ(gPad, second);
}

// A canvas with automatic storage must not be deleted by a namesake's constructor, since its
// destructor still runs at the end of the scope. Both therefore stay registered, and no warning is
// printed.
TEST_F(Canvas, StackCanvasOfSameNameIsLeftAlone)
{
   TCanvas onStack("c1", "stack", 10, 10, 300, 300);
   testing::internal::CaptureStderr();
   TCanvas *heap = new TCanvas("c1", "heap", 10, 10, 300, 300);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), 2);
   delete heap;
}

TEST_F(Canvas, DeletingLeavesEveryList)
{
   TCanvas *c2 = new TCanvas("c2", "image", 50, 10, 940, 500);
   TCanvas *c1 = new TCanvas("c1", "curve", 700, 10, 600, 500);
   // Creating c1 made it current, so c2 is selected again to make the deletion hit the current
   // pad.
   c2->cd();
   delete c2;
   EXPECT_EQ(gROOT->FindObject("c2"), nullptr);
   EXPECT_EQ(gROOT->GetListOfCanvases()->FindObject("c2"), nullptr);
   EXPECT_EQ(gPad, c1); // TCanvas::Close: the first remaining canvas
   c1->cd();
   // Close takes the canvas out of the lists and clears gPad but leaves the object allocated, so
   // the delete below is still needed.
   c1->Close();
   EXPECT_EQ(gROOT->FindObject("c1"), nullptr);
   EXPECT_EQ(gPad, nullptr);
   delete c1;
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), 0);
}

TEST_F(Canvas, DeletedHistogramLeavesThePad)
{
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 700, 500);
   TH1D *h = MakeCurve("hshow", 20, 20);
   h->Draw("");
   c->Update();
   ASSERT_TRUE(c->GetListOfPrimitives()->FindObject(h));
   EXPECT_EQ(gROOT->FindObject("hshow"), h);
   delete h;
   // The search is by name because h now points to freed memory.
   EXPECT_FALSE(c->GetListOfPrimitives()->FindObject("hshow"));
   EXPECT_EQ(gROOT->FindObject("hshow"), nullptr);
   c->Update(); // paints the pad without the histogram
   // The drawable is 696 x 472, so this pixel lies close to its centre.
   EXPECT_EQ(PixelAt(c->GetImageSurface(), 350, 240), (Rgb{255, 255, 255}));
}

TEST_F(Canvas, DrawWithoutPadMakesDefaultCanvas)
{
   ASSERT_EQ(gPad, nullptr);
   TH1D *h = MakeCurve("h", 10, 10);
   h->Draw();
   TCanvas *c = dynamic_cast<TCanvas *>(gROOT->GetListOfCanvases()->FindObject("c1"));
   ASSERT_TRUE(c);
   EXPECT_STREQ(c->GetTitle(), "c1");
   // The default canvas has the same window size as form 1 in the size table.
   EXPECT_EQ(c->GetWindowWidth(), 700u);
   EXPECT_EQ(c->GetWindowHeight(), 500u);
   EXPECT_EQ(c->GetListOfPrimitives()->FindObject(h), h);
   delete h;
}

TEST_F(Canvas, DrawReplacesAndSameOverlays)
{
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 700, 500);
   TH1D *a = MakeCurve("a", 10, 10);
   TH1D *b = MakeCurve("b", 10, 10);
   a->Draw("");
   b->Draw("same");
   TList *prims = c->GetListOfPrimitives();
   ASSERT_GT(prims->IndexOf(b), prims->IndexOf(a));
   EXPECT_STREQ(prims->GetOptionAt(prims->IndexOf(b)), "same");
   EXPECT_EQ(c->GetFrameHistogram(), a);
   // Drawing without "same" empties the pad's list first, yet b ends up in it although it was
   // already there. The list drops a without deleting it, so the test deletes both histograms
   // itself.
   b->Draw("");
   EXPECT_FALSE(prims->FindObject(a));
   EXPECT_TRUE(prims->FindObject(b));
   delete a;
   delete b;
}

TEST_F(Canvas, DivideMakesNumberedSubpads)
{
   // The drawable is 800 x 400, so two columns are about 400 pixels wide each and x = 600 falls in
   // the right one.
   TCanvas *c = new TCanvas("c1", "c1", 10, 10, 804, 428);
   c->Divide(2, 1);
   TVirtualPad *left = c->cd(1);
   ASSERT_TRUE(left);
   EXPECT_EQ(gPad, left);
   EXPECT_STREQ(left->GetName(), "c1_1");
   EXPECT_EQ(left->GetCanvas(), c);
   // Asking for a sub-pad that does not exist returns null and leaves the current pad as it was.
   EXPECT_EQ(c->cd(3), nullptr);
   EXPECT_EQ(gPad, left);
   TH2D *map = MakeMap("m", 10, 10, 1, 1);
   map->Draw("colz");
   c->Update();
   c->HandleInput(kMouseMotion, left->XtoAbsPixel(0.5), left->YtoAbsPixel(0.5));
   EXPECT_EQ(c->GetSelected(), map);
   EXPECT_EQ(c->GetSelectedPad(), left);
   c->HandleInput(kMouseMotion, 600, 200);
   // Nothing is drawn in the right sub-pad, so the pad itself becomes the selected object.
   EXPECT_STREQ(c->GetSelected()->GetName(), "c1_2");
   delete map;
}

// A window that records what the canvas asks of it.
struct FakeImp : public TCanvasImp {
   // The record is static so that it outlives the window, which lets the test read the entry
   // written by the destructor.
   static std::vector<std::string> fgCalls;
   void Show() override { fgCalls.push_back("Show"); }
   void Present() override { fgCalls.push_back("Present"); }
   void Close() override { fgCalls.push_back("Close"); }
   void SetWindowTitle(const char *title) override { fgCalls.push_back(std::string("Title ") + title); }
   ~FakeImp() override { fgCalls.push_back("delete"); }
};
std::vector<std::string> FakeImp::fgCalls;
std::vector<std::string> gFactoryArgs;

// Matches the signature that SetImpFactory takes and notes the title and geometry the canvas
// passes on; the window it returns is deleted along with the canvas.
TCanvasImp *MakeFakeImp(TCanvas *, const char *title, Int_t x, Int_t y, UInt_t w, UInt_t h)
{
   gFactoryArgs.push_back(std::string(title) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(w) + " " + std::to_string(h));
   return new FakeImp;
}

TEST_F(Canvas, WindowFromFactoryOutsideBatch)
{
   FakeImp::fgCalls.clear();
   gFactoryArgs.clear();
   TCanvas::SetImpFactory(&MakeFakeImp);
   // With the factory installed but batch mode still on, the canvas must get no window.
   TCanvas *batch = new TCanvas("b", "batch", 1, 2, 300, 200);
   EXPECT_EQ(batch->GetCanvasImp(), nullptr);
   // Batch mode is off only while the next canvas is constructed, which is when the factory is
   // called.
   gROOT->SetBatch(kFALSE);
   TCanvas *c = new TCanvas("c2", "rocking curve display", 50, 10, 940, 500);
   gROOT->SetBatch(kTRUE);
   ASSERT_TRUE(c->GetCanvasImp());
   EXPECT_EQ(gFactoryArgs, std::vector<std::string>{"rocking curve display 50 10 940 500"});
   // Drops whatever was recorded during construction, so the expected list starts with Update.
   FakeImp::fgCalls.clear();
   c->Update();
   c->SetTitle("new");
   delete c;
   // The factory is global state, so it is removed before later tests create canvases.
   TCanvas::SetImpFactory(0);
   // The order matters: the window is closed before it is destroyed.
   EXPECT_EQ(FakeImp::fgCalls, (std::vector<std::string>{"Present", "Title new", "Close", "delete"}));
   delete batch;
}

} // namespace
