// The HTTP layer of the web view, on cpp-httplib.
#include "WebServer.h"

#include "ScanView.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace TovalinWeb {

namespace {

// The files served, by URL path: (path under the assets folder, content type).
struct AssetFile {
   const char *fUrl, *fPath, *fType;
};
const AssetFile kAssetFiles[] = {
   {"/", "web/index.html", "text/html; charset=utf-8"},
   {"/tovalin.js", "web/tovalin.js", "text/javascript; charset=utf-8"},
   {"/tovalin.css", "web/tovalin.css", "text/css; charset=utf-8"},
   {"/jsroot/jsroot.min.js", "jsroot/jsroot.min.js", "text/javascript; charset=utf-8"},
   {"/jsroot/LICENSE", "jsroot/LICENSE", "text/plain; charset=utf-8"},
};

const char *kJson = "application/json; charset=utf-8";
const char *kText = "text/plain; charset=utf-8";
const char *kTokenMark = "@TOKEN@"; // where the page takes the token into its own links

/// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string &path, std::string &body)
{
   std::ifstream in(path, std::ios::binary);
   if (!in) return false;
   std::ostringstream s;
   s << in.rdbuf();
   body = s.str();
   return !in.bad();
}

/// Replaces every mark in text.
std::string ReplaceAll(std::string text, const std::string &mark, const std::string &with)
{
   for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
      text.replace(at, mark.size(), with);
   return text;
}

/// Reads a bin number from the request; false when absent or not a whole number.
bool BinParameter(const httplib::Request &req, const char *name, int &value)
{
   if (!req.has_param(name)) return false;
   const std::string text = req.get_param_value(name);
   if (text.empty() || text.size() > 9) return false;
   for (char c : text)
      if (c < '0' || c > '9') return false;
   value = std::atoi(text.c_str());
   return true;
}

/// Sets the status and body of an answer.
void Answer(httplib::Response &res, int status, const std::string &body, const char *type)
{
   res.status = status;
   res.set_content(body, type);
}

/// The pixel named by ix and iy, or a 400/404 answer.
bool PixelOf(const httplib::Request &req, httplib::Response &res, const ScanView &view, int &ix, int &iy)
{
   if (!BinParameter(req, "ix", ix) || !BinParameter(req, "iy", iy)) {
      Answer(res, 400, "bad request: ix and iy must be bin numbers\n", kText);
      return false;
   }
   if (ix < 1 || ix > view.Nx() || iy < 1 || iy > view.Ny()) {
      Answer(res, 404, "no such pixel: bins are 1.." + std::to_string(view.Nx()) + ", 1.." +
                          std::to_string(view.Ny()) + "\n",
             kText);
      return false;
   }
   return true;
}

/// The routes of the scan's data; every call into the view holds the lock.
void AddDataRoutes(httplib::Server &svr, ScanView &view, std::mutex &lock)
{
   svr.Get("/api/info", [&](const httplib::Request &, httplib::Response &res) {
      Answer(res, 200, view.InfoJson(), kJson);
   });
   svr.Get("/api/report", [&](const httplib::Request &, httplib::Response &res) {
      Answer(res, 200, view.ReportJson(), kJson);
   });
   svr.Get("/api/rcurve", [&](const httplib::Request &, httplib::Response &res) {
      Answer(res, 200, view.WholeCrystalJson(), kJson);
   });
   svr.Get("/api/rcurve.txt", [&](const httplib::Request &, httplib::Response &res) {
      Answer(res, 200, view.WholeCrystalText(), kText);
      res.set_header("Content-Disposition", "attachment; filename=\"rcurve.txt\"");
   });
   svr.Get("/api/map", [&](const httplib::Request &req, httplib::Response &res) {
      std::string json;
      if (!view.MapJson(req.get_param_value("name"), json))
         return Answer(res, 404, "no such map\n", kText);
      Answer(res, 200, json, kJson);
   });
   svr.Get("/api/curve", [&](const httplib::Request &req, httplib::Response &res) {
      int ix = 0, iy = 0;
      if (!PixelOf(req, res, view, ix, iy)) return;
      std::string json;
      std::lock_guard<std::mutex> hold(lock);
      if (!view.CurveJson(ix, iy, json)) return Answer(res, 404, "no curve for that pixel\n", kText);
      Answer(res, 200, json, kJson);
   });
   svr.Get("/api/curve.txt", [&](const httplib::Request &req, httplib::Response &res) {
      int ix = 0, iy = 0;
      if (!PixelOf(req, res, view, ix, iy)) return;
      std::string text;
      std::lock_guard<std::mutex> hold(lock);
      if (!view.CurveText(ix, iy, text)) return Answer(res, 404, "no curve for that pixel\n", kText);
      Answer(res, 200, text, kText);
      res.set_header("Content-Disposition", "attachment; filename=\"curve_" + std::to_string(ix) + "_" +
                                               std::to_string(iy) + ".txt\"");
   });
}

/// Refuses every request without the token, and every method but GET.
void AddGuards(httplib::Server &svr, const std::string &token)
{
   svr.set_pre_routing_handler([token](const httplib::Request &req, httplib::Response &res) {
      if (!SameToken(req.get_param_value("token"), token)) {
         Answer(res, 403, "forbidden: open the address with the token that tovalin serve printed\n", kText);
         return httplib::Server::HandlerResponse::Handled;
      }
      if (req.method != "GET" && req.method != "HEAD") {
         Answer(res, 405, "method not allowed: the view is read-only\n", kText);
         return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
   });
   svr.set_error_handler([](const httplib::Request &, httplib::Response &res) {
      if (!res.body.empty()) return;
      res.set_content(res.status == 404 ? "not found\n" : "bad request\n", kText);
   });
   svr.set_default_headers({{"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"}});
}

/// Blocks SIGINT and SIGTERM in this thread and the threads it starts, so
/// that only the waiting loop takes them; gives the mask before.
sigset_t BlockStopSignals()
{
   sigset_t stop, before;
   sigemptyset(&stop);
   sigaddset(&stop, SIGINT);
   sigaddset(&stop, SIGTERM);
   pthread_sigmask(SIG_BLOCK, &stop, &before);
   return before;
}

/// Waits for SIGINT or SIGTERM, the end of the given time or the server's
/// own end; names the reason.
std::string WaitForStop(const httplib::Server &svr, double stopAfter)
{
   sigset_t stop;
   sigemptyset(&stop);
   sigaddset(&stop, SIGINT);
   sigaddset(&stop, SIGTERM);
   const auto start = std::chrono::steady_clock::now();
   while (true) {
      timespec tick{0, 100 * 1000 * 1000};
      const int sig = sigtimedwait(&stop, nullptr, &tick);
      if (sig == SIGINT) return "interrupted";
      if (sig == SIGTERM) return "terminated";
      if (!svr.is_running()) return "the server ended";
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (stopAfter > 0 && elapsed >= stopAfter) return "time is up";
   }
}

/// Waits until the server's loop runs or has ended (ended is set by its
/// thread); whether it runs.
bool WaitUntilRunning(const httplib::Server &svr, const std::atomic<bool> &ended)
{
   while (!svr.is_running() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
   return svr.is_running();
}

/// The address as a browser needs it in a URL.
std::string UrlHost(const std::string &bind)
{
   return bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
}

} // namespace

bool LoadAssets(const std::string &folder, std::map<std::string, Asset> &assets, std::string &error)
{
   for (const AssetFile &file : kAssetFiles) {
      Asset asset{file.fType, std::string()};
      if (!ReadFile(folder + "/" + file.fPath, asset.fBody)) {
         error = "the web view's files are not installed (" + std::string(file.fPath) + " missing in " + folder + ")";
         return false;
      }
      assets[file.fUrl] = asset;
   }
   return true;
}

std::string AssetsFolder()
{
   std::error_code ec;
   const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
   if (!ec) {
      const std::filesystem::path beside = exe.parent_path().parent_path() / "share" / "tovalin";
      if (std::filesystem::is_regular_file(beside / "web" / "index.html", ec)) return beside.string();
   }
   return TOVALIN_DATADIR;
}

std::string RandomToken()
{
   std::random_device device;
   static const char kHex[] = "0123456789abcdef";
   std::string token;
   for (int i = 0; i < 32; ++i) token += kHex[device() & 15u];
   return token;
}

bool SameToken(const std::string &given, const std::string &expected)
{
   if (given.size() != expected.size() || expected.empty()) return false;
   unsigned char diff = 0;
   for (size_t i = 0; i < given.size(); ++i) diff |= (unsigned char)(given[i] ^ expected[i]);
   return diff == 0;
}

int Serve(ScanView &view, const ServerSettings &settings, std::ostream &out, std::ostream &err)
{
   std::map<std::string, Asset> assets;
   std::string error;
   if (!LoadAssets(settings.fAssets, assets, error)) {
      err << "tovalin: " << error << "\n";
      return 1;
   }
   const std::string token = settings.fToken.empty() ? RandomToken() : settings.fToken;
   assets["/"].fBody = ReplaceAll(assets["/"].fBody, kTokenMark, token);

   const sigset_t before = BlockStopSignals();
   httplib::Server svr;
   std::mutex lock;
   AddGuards(svr, token);
   for (const auto &entry : assets) {
      const Asset *asset = &entry.second;
      svr.Get(entry.first, [asset](const httplib::Request &, httplib::Response &res) {
         res.set_content(asset->fBody, asset->fType.c_str());
      });
   }
   AddDataRoutes(svr, view, lock);
   // SO_REUSEADDR only: httplib's default adds SO_REUSEPORT, with which a
   // second server on a busy port would share it instead of being refused.
   svr.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void *>(&yes), sizeof(yes));
   });
   svr.set_tcp_nodelay(true); // small answers go out at once, not after a delayed ACK
   svr.set_keep_alive_timeout(2);
   svr.set_read_timeout(5);
   svr.set_payload_max_length(64 * 1024);

   const int port = settings.fPort == 0 ? svr.bind_to_any_port(settings.fBind)
                                        : (svr.bind_to_port(settings.fBind, settings.fPort) ? settings.fPort : -1);
   if (port <= 0) {
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      err << "tovalin: cannot listen on " << settings.fBind << " port " << settings.fPort << "\n";
      return 1;
   }
   // The address is told once the server runs: a stop asked for before
   // that would not reach it, and its loop would go on.
   std::atomic<bool> ended{false};
   std::thread server([&svr, &ended] {
      svr.listen_after_bind();
      ended = true;
   });
   if (!WaitUntilRunning(svr, ended)) {
      server.join();
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      err << "tovalin: the server did not start on " << settings.fBind << " port " << port << "\n";
      return 1;
   }
   if (settings.fBind != "127.0.0.1" && settings.fBind != "localhost" && settings.fBind != "::1")
      out << "tovalin: warning - listening on " << settings.fBind
          << ", not only on this machine: anyone who learns the address with its token can read the scan\n";
   out << "tovalin: the web view is at http://" << UrlHost(settings.fBind) << ":" << port << "/?token=" << token
       << "\n"
       << "tovalin: Ctrl-C stops the server" << std::endl;
   const std::string reason = WaitForStop(svr, settings.fStopAfter);
   svr.stop();
   server.join();
   pthread_sigmask(SIG_SETMASK, &before, nullptr);
   out << "tovalin: server stopped (" << reason << ")" << std::endl;
   return 0;
}

} // namespace TovalinWeb
