// Canvas windows on a private X server: geometry, title, the presented
// picture, closing by the window manager, batch mode and a missing display.
#include "XvfbServer.h"

#include "TCanvas.h"
#include "TH1D.h"
#include "TROOT.h"
#include "TSeqCollection.h"
#include "TSystem.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {

struct GeometryCase {
   const char *fName;
   const char *fTitle;
   int fTopX, fTopY, fWidth, fHeight;
   int fExpectX; // a negative wtopx only hides the menu bar
};

const GeometryCase kGeometryCases[] = {
   {"cgeo1", "image of the crystal", 30, 40, 600, 500, 30},
   {"cgeo2", "single-pixel rocking curve", 700, 10, 600, 500, 700},
   {"cgeo3", "no menu bar", -120, 200, 300, 228, 120},
};

void PrintTo(const GeometryCase &c, std::ostream *os)
{
   *os << c.fName;
}

class WindowGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(WindowGeometry, ClientAreaIsTheDrawableAtTheCanvasPosition)
{
   REQUIRE_TEST_DISPLAY();
   const GeometryCase &c = GetParam();
   auto canvas = std::make_unique<TCanvas>(c.fName, c.fTitle, c.fTopX, c.fTopY, c.fWidth, c.fHeight);
   guitest::Settle();
   Window window = guitest::FindWindow(c.fTitle);
   ASSERT_NE(window, 0u);
   XWindowAttributes attr;
   ASSERT_TRUE(XGetWindowAttributes(guitest::TestDisplay(), window, &attr));
   EXPECT_EQ((UInt_t)attr.width, canvas->GetWw());
   EXPECT_EQ((UInt_t)attr.height, canvas->GetWh());
   EXPECT_EQ(attr.map_state, IsViewable);
   int x = -1, y = -1;
   guitest::WindowOrigin(window, x, y);
   EXPECT_EQ(x, c.fExpectX);
   EXPECT_EQ(y, c.fTopY);
   // With a window, TCanvas::GetWindowTopX/Y ask it where it is.
   EXPECT_EQ(canvas->GetWindowTopX(), c.fExpectX);
   EXPECT_EQ(canvas->GetWindowTopY(), c.fTopY);
   EXPECT_EQ(canvas->GetWindowWidth(), (UInt_t)c.fWidth);
   EXPECT_EQ(canvas->GetWindowHeight(), (UInt_t)c.fHeight);
   Atom *protocols = nullptr;
   int count = 0;
   ASSERT_TRUE(XGetWMProtocols(guitest::TestDisplay(), window, &protocols, &count));
   ASSERT_EQ(count, 1);
   EXPECT_EQ(protocols[0], XInternAtom(guitest::TestDisplay(), "WM_DELETE_WINDOW", False));
   XFree(protocols);
}

INSTANTIATE_TEST_SUITE_P(Canvases, WindowGeometry, ::testing::ValuesIn(kGeometryCases),
                         [](const ::testing::TestParamInfo<GeometryCase> &info) { return info.param.fName; });

TEST(Window, DeletingTheCanvasDestroysItsWindow)
{
   REQUIRE_TEST_DISPLAY();
   auto *canvas = new TCanvas("cgone", "window that goes", 50, 50, 300, 228);
   guitest::Settle();
   ASSERT_NE(guitest::FindWindow("window that goes"), 0u);
   delete canvas;
   guitest::Settle();
   EXPECT_EQ(guitest::FindWindow("window that goes"), 0u);
}

TEST(Window, UpdateAndExposurePresentThePicture)
{
   REQUIRE_TEST_DISPLAY();
   TCanvas canvas("cpic", "picture", 200, 150, 600, 500);
   TH1D hist("hpic", "a filled histogram", 10, 0, 10);
   for (int bin = 1; bin <= 10; ++bin) hist.SetBinContent(bin, bin);
   hist.SetFillColor(4);
   hist.SetLineColor(2);
   hist.Draw();
   canvas.Update();
   guitest::Settle();
   Window window = guitest::FindWindow("picture");
   ASSERT_NE(window, 0u);
   EXPECT_EQ(guitest::PixelAt(window, 3, 3), 0xffffffUL) << "canvas background";
   // Inside the bar of bin 8 (content 8), halfway up.
   int px = canvas.XtoAbsPixel(7.5);
   int py = canvas.YtoAbsPixel(4.0);
   EXPECT_EQ(guitest::PixelAt(window, px, py), 0x0000ffUL) << "fill colour at " << px << "," << py;
   guitest::ObscureAndReveal(window);
   guitest::Settle();
   EXPECT_EQ(guitest::PixelAt(window, px, py), 0x0000ffUL) << "repainted after exposure";
}

// A window the user resizes (the server sends ConfigureNotify) is drawn
// anew at its size, larger or smaller: the canvas takes the size, the frame
// spans the new area, and the picture fills the window.
TEST(Window, ResizedWindowIsRedrawnAtItsSize)
{
   REQUIRE_TEST_DISPLAY();
   TCanvas canvas("cresize", "resized by the user", 220, 160, 404, 328);
   TH1D hist("hresize", "a filled histogram", 10, 0, 10);
   for (int bin = 1; bin <= 10; ++bin) hist.SetBinContent(bin, 10);
   hist.SetFillColor(4);
   hist.Draw();
   canvas.Update();
   guitest::Settle();
   Window window = guitest::FindWindow("resized by the user");
   ASSERT_NE(window, 0u);
   struct Size {
      unsigned fWidth, fHeight;
   };
   for (const Size &size : {Size{700, 560}, Size{250, 180}, Size{900, 300}}) {
      XResizeWindow(guitest::TestDisplay(), window, size.fWidth, size.fHeight);
      guitest::Sync();
      for (int i = 0; i < 3; ++i) guitest::Settle();
      EXPECT_EQ(canvas.GetWw(), size.fWidth);
      EXPECT_EQ(canvas.GetWh(), size.fHeight);
      EXPECT_EQ(canvas.GetWindowWidth(), size.fWidth + 4);
      XWindowAttributes attr;
      ASSERT_TRUE(XGetWindowAttributes(guitest::TestDisplay(), window, &attr));
      EXPECT_EQ((unsigned)attr.width, size.fWidth) << "the window keeps the size it was given";
      // The last bar reaches the new frame's right end, drawn in the window.
      const int px = canvas.XtoAbsPixel(9.9), py = canvas.YtoAbsPixel(5.0);
      EXPECT_GT(px, int(0.8 * size.fWidth));
      EXPECT_EQ(guitest::PixelAt(window, px, py), 0x0000ffUL) << size.fWidth << " x " << size.fHeight;
   }
}

struct CloseCase {
   const char *fName;
   bool fOnHeap;
};

const CloseCase kCloseCases[] = {{"heap", true}, {"stack", false}};

void PrintTo(const CloseCase &c, std::ostream *os)
{
   *os << c.fName;
}

/// Closes the window titled so as a window manager would, with pointer motion
/// queued behind the request, and checks that the window is gone and the
/// canvas closed as TCanvas::Close does: out of the list of canvases, the
/// first remaining canvas current, the object still there.
void RequestCloseAndCheck(TCanvas *canvas, const char *title)
{
   TCanvas other("cother", "other canvas", 500, 100, 300, 228);
   canvas->cd();
   guitest::Settle();
   Window window = guitest::FindWindow(title);
   ASSERT_NE(window, 0u);
   guitest::SendDeleteRequest(window);
   guitest::MovePointer(window, 40, 40);
   guitest::Settle();
   EXPECT_EQ(guitest::FindWindow(title), 0u);
   EXPECT_EQ(gROOT->GetListOfCanvases()->FindObject("cclose"), nullptr);
   EXPECT_EQ(gPad, &other);
   EXPECT_STREQ(canvas->GetName(), "cclose");
   canvas->cd();
   canvas->Update();
}

class CloseByUser : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseByUser, DeleteRequestClosesTheCanvas)
{
   REQUIRE_TEST_DISPLAY();
   const char *title = GetParam().fOnHeap ? "closed on the heap" : "closed on the stack";
   if (GetParam().fOnHeap) {
      TCanvas *canvas = new TCanvas("cclose", title, 100, 100, 300, 228);
      RequestCloseAndCheck(canvas, title);
      delete canvas;
   } else {
      TCanvas canvas("cclose", title, 100, 100, 300, 228);
      RequestCloseAndCheck(&canvas, title);
   }
}

INSTANTIATE_TEST_SUITE_P(Canvases, CloseByUser, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase> &info) { return info.param.fName; });

TEST(Window, BatchModeMakesNoWindow)
{
   REQUIRE_TEST_DISPLAY();
   gROOT->SetBatch(kTRUE);
   {
      TCanvas canvas("cbatch", "batch canvas", 10, 10, 300, 228);
      canvas.Update();
      guitest::Settle();
      EXPECT_EQ(guitest::FindWindow("batch canvas"), 0u);
      EXPECT_EQ(canvas.GetWw(), 296u);
      EXPECT_EQ(canvas.GetWh(), 200u);
   }
   gROOT->SetBatch(kFALSE);
}

// A canvas larger than a picture can be is shrunk, keeping its shape, and
// its window has the shrunk size.
TEST(Window, OversizedCanvasGetsAWindowOfTheBoundedSize)
{
   REQUIRE_TEST_DISPLAY();
   testing::internal::CaptureStderr();
   TCanvas canvas("chuge", "too large", 10, 10, 40004, 228);
   canvas.Update();
   guitest::Settle();
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning in <TCanvas::TCanvas>: canvas chuge of 40000 x 200 pixels "
                                                     "is larger than a picture can be: drawn at 32767 x 163\n");
   Window window = guitest::FindWindow("too large");
   ASSERT_NE(window, 0u);
   XWindowAttributes attr;
   ASSERT_TRUE(XGetWindowAttributes(guitest::TestDisplay(), window, &attr));
   EXPECT_EQ(attr.width, 32767);
   EXPECT_EQ(attr.height, 163);
}

/// Without a display two canvases stay offscreen, batch mode is switched on
/// and one line is written, for the first canvas only.
void TwoCanvasesWithoutDisplay(const char *display)
{
   if (display)
      setenv("DISPLAY", display, 1);
   else
      unsetenv("DISPLAY");
   gROOT->SetBatch(kFALSE);
   TCanvas first("cnd1", "no display", 10, 10, 300, 228);
   bool batch = gROOT->IsBatch();
   gROOT->SetBatch(kFALSE);
   TCanvas second("cnd2", "no display again", 10, 10, 300, 228);
   second.Update();
   gSystem->ProcessEvents();
   std::exit(batch && first.GetWw() == 296u ? 0 : 1);
}

TEST(Window, NoDisplaySwitchesToBatchWithOneLine)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(TwoCanvasesWithoutDisplay(nullptr), ::testing::ExitedWithCode(0),
               "^Info in <TCanvas>: DISPLAY is not set: canvases are drawn offscreen only \\(batch mode\\)\n$");
   EXPECT_EXIT(TwoCanvasesWithoutDisplay(":4095"), ::testing::ExitedWithCode(0),
               "^Warning in <TCanvas>: cannot open display \":4095\": canvases are drawn offscreen only "
               "\\(batch mode\\)\n$");
}

/// Loses the server while a window is open: the process goes on, the canvas
/// becomes a batch canvas drawing offscreen, and closing it is safe.
void LoseTheServer()
{
   if (!guitest::TestDisplay()) std::exit(2);
   TCanvas *canvas = new TCanvas("clost", "server goes away", 10, 10, 300, 228);
   guitest::Settle();
   if (canvas->IsBatch()) std::exit(3);
   guitest::StopServer();
   gSystem->ProcessEvents();
   canvas->Update();
   gSystem->ProcessEvents();
   const bool batched = canvas->IsBatch() && canvas->GetCanvasImp() == nullptr;
   TCanvas second("clost2", "after the loss", 10, 10, 300, 228);
   second.Update();
   delete canvas;
   std::exit(gROOT->IsBatch() && batched && second.GetCanvasImp() == nullptr ? 0 : 1);
}

TEST(Window, LosingTheServerKeepsTheProcessAlive)
{
   REQUIRE_TEST_DISPLAY();
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(LoseTheServer(), ::testing::ExitedWithCode(0),
               "^Error in <TX11Connection>: connection to the X server lost: canvases are drawn offscreen only\n$");
}

} // namespace
