// "tovalin serve": the scan prepared for the page, then served.
#include "WebView.h"

#include "ScanView.h"
#include "Session.h"
#include "WebServer.h"

#include "TROOT.h"

namespace TovalinWeb {

int ServeScan(TovalinApp::Session &session, const TovalinApp::Options &opt, std::ostream &out, std::ostream &err)
{
   // The canvases the inspector draws on stay offscreen: the browser shows them.
   gROOT->SetBatch(kTRUE);
   ServerSettings settings;
   settings.fBind = opt.fBind;
   settings.fPort = opt.fPort;
   settings.fStopAfter = opt.fStopAfter;
   settings.fAssets = AssetsFolder();
   std::map<std::string, Asset> assets;
   std::string error;
   if (!LoadAssets(settings.fAssets, assets, error)) {
      err << "tovalin: " << error << "\n";
      return 1;
   }
   // The page's axes and millimetres are on this pixel, as inspect's are.
   out << TovalinApp::DescribePixelSize(session.DetectorPixel()) << "\n";
   ScanView view;
   if (!view.Prepare(session, opt, error)) {
      out.flush();
      err << "tovalin: " << error << "\n";
      return 1;
   }
   out << "tovalin: sample " << opt.fSample << " scan " << opt.fScan << ", " << view.Nx() << " x " << view.Ny()
       << " pixels, map " << TovalinMaps::MapName(opt.fMap) << "\n";
   return Serve(view, settings, out, err);
}

} // namespace TovalinWeb
