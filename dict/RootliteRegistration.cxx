// rootlite's counterpart of the generated dictionary: registers the class,
// its header and class-wide members, and makes the static methods reachable
// as command texts through gROOT->ProcessLine (as the exec hook needs).
#include "tovalin.h"

#include "RootliteInterpreter.h"
#include "TClass.h"
#include "TH1.h"

namespace {

struct Registration {
   Registration()
   {
      TClass *cl = new TClass("tovalin", "tovalin.h");
      cl->AddDataMember("fPrefix", "TString", kFALSE);
      cl->AddDataMember("fSeq", "Int_t", kFALSE);
      cl->AddDataMember("fRootfile", "TString", kFALSE);
      cl->AddDataMember("fElogfile", "TString", kFALSE);
      // The class-wide members, by qualified name (TClass also finds them by
      // their member name).
      cl->AddDataMember("tovalin::fAngleScaleFactor", "Double_t", kTRUE);
      cl->AddDataMember("tovalin::fDistanceScaleFactor", "Double_t", kTRUE);
      cl->AddDataMember("tovalin::fPixelAspectRatio", "Double_t", kTRUE);
      cl->AddDataMember("tovalin::fDispersionSlope", "Double_t", kTRUE);
      cl->AddDataMember("tovalin::fCanvas2", "TCanvas*", kTRUE);
      cl->AddDataMember("tovalin::fCanvas1", "TCanvas*", kTRUE);
      cl->AddDataMember("tovalin::fFile", "TFile*", kTRUE);
      cl->AddDataMember("tovalin::fTree", "TTree*", kTRUE);
      cl->AddDataMember("tovalin::fHist", "TH1D*", kTRUE);
      cl->AddDataMember("tovalin::fShow", "TH1D*", kTRUE);

      rootlite::RegisterCommand("tovalin::PointPicker", [](const std::vector<TString> &args) -> Long_t {
         if (!args.empty()) return -1;
         tovalin::PointPicker();
         return 0;
      });
      rootlite::RegisterCommand("tovalin::PointFit", [](const std::vector<TString> &args) -> Long_t {
         if (args.size() != 1) return -1;
         tovalin::PointFit(static_cast<TH1D *>(rootlite::ParsePointer(args[0])));
         return 0;
      });
   }
};

const Registration gRegistration;

} // namespace
