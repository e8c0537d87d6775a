// The web view's commands in a build without JSROOT or cpp-httplib.
#include "WebView.h"

namespace TovalinWeb {

namespace {

const char *kLeftOut = "tovalin: this build has no web view (node, npm or cpp-httplib was missing when it was built)\n";

} // namespace

int ServeScan(TovalinApp::Session &, const TovalinApp::Options &, std::ostream &, std::ostream &err)
{
   err << kLeftOut;
   return 1;
}

bool WriteHtmlReport(TCanvas &, const TH1 *, const TovalinApp::Options &, std::ostream &, std::ostream &err)
{
   err << kLeftOut;
   return false;
}

} // namespace TovalinWeb
