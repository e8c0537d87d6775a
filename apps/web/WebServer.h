// WebServer: the HTTP layer of "tovalin serve". It serves one page, the
// JSROOT files installed beside it and the scan's data, all read-only and
// all only with the token printed at start (403 otherwise); anything else is
// 404, and no answer names a file-system path. It runs until SIGINT or
// SIGTERM (or the given time), then stops cleanly.
#ifndef TOVALIN_WEB_WEBSERVER_H
#define TOVALIN_WEB_WEBSERVER_H

#include <map>
#include <ostream>
#include <string>

namespace TovalinWeb {

class ScanView;

struct ServerSettings {
   std::string fBind = "127.0.0.1";
   int fPort = 8080;          // 0: any free port
   double fStopAfter = 0;     // seconds; 0: until a signal
   std::string fAssets;       // the folder holding web/ and jsroot/
   std::string fToken;        // empty: a random one
};

// A file served as it was read at start.
struct Asset {
   std::string fType; // its content type
   std::string fBody;
};

// The files the server may answer with, by URL path: the page's own files
// and JSROOT's; false with error set when one is missing.
bool LoadAssets(const std::string &folder, std::map<std::string, Asset> &assets, std::string &error);

// The installed folder of the page and JSROOT: share/tovalin beside the
// program's bin/ (the build tree has the same layout), else the install
// prefix's.
std::string AssetsFolder();

// A random token of 32 hexadecimal digits.
std::string RandomToken();

// Whether the given token equals the expected one (in a time that does not
// depend on where they differ).
bool SameToken(const std::string &given, const std::string &expected);

// Serves the view; returns the exit status.
int Serve(ScanView &view, const ServerSettings &settings, std::ostream &out, std::ostream &err);

} // namespace TovalinWeb

#endif
