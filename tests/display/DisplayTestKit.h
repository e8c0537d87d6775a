// Helpers of the display tests: access to the inspector's class-wide state,
// small maps with easy numbers, canvas clean-up and captured error lines.
#ifndef TOVALIN_DISPLAYTESTKIT_H
#define TOVALIN_DISPLAYTESTKIT_H

#include "InspectorProbe.h"
#include "ScanFixture.h"

#include "TCanvas.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"
#include "TROOT.h"
#include "TSeqCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Deletes the canvas of that name, if any, as a user closing it would.
inline void CloseCanvas(const char *name)
{
   delete gROOT->GetListOfCanvases()->FindObject(name);
}

// A map of nx x ny bins over 0..xmax, 0..ymax whose bin (ix, iy) holds
// 10 * ix + iy, so every content tells its bin.
inline std::unique_ptr<TH2D> MakeMap(const char *name, const char *title, Int_t nx, Int_t ny, Double_t xmax,
                                     Double_t ymax)
{
   std::unique_ptr<TH2D> map(new TH2D(name, title, nx, 0., xmax, ny, 0., ymax));
   for (Int_t ix = 1; ix <= nx; ++ix)
      for (Int_t iy = 1; iy <= ny; ++iy)
         map->SetBinContent(ix, iy, 10. * ix + iy);
   return map;
}

// The inspector used by the display tests: it needs no curve file, so it is
// made with paths that do not exist and its construction error is swallowed.
inline tovalin &DisplayInspector()
{
   static tovalin *inspector = [] {
      tovalin *t = nullptr;
      ScanFixture::Capture([&] { t = new tovalin("S1", 12, "/nonexistent/curves.root", "/nonexistent/scan.log"); });
      return t;
   }();
   return *inspector;
}

// Batch mode and no canvases "c1"/"c2" before and after every test.
class DisplayTest : public testing::Test {
protected:
   void SetUp() override
   {
      gROOT->SetBatch(kTRUE);
      CloseCanvas("c1");
      CloseCanvas("c2");
   }
   void TearDown() override
   {
      CloseCanvas("c1");
      CloseCanvas("c2");
   }
};

#endif
