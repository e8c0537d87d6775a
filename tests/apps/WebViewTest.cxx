// The web view end to end: "tovalin serve" on the generated scan, reached only
// on loopback. Its answers to good and bad requests are checked over HTTP;
// then headless Chromium drives the page (tests/apps/web/drive_page.mjs):
// the map is drawn, hovering two pixels shows their curves with the centroids
// "tovalin inspect --batch --pick-bin" prints, a click pins. Screenshots go
// to the test's data folder. Skips when node, chromium or the driver's
// packages are missing.
#include "AppTestKit.h"
#include "TiedChild.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Two pixels of the generated scan: one in the crystal, one near its edge.
const int kPixels[2][2] = {{28, 20}, {12, 30}};

std::string ReadFile(const std::string &path)
{
   std::ifstream in(path);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

/// A child process with its output in files, tied to the test: killed when
/// it goes out of scope or the test ends.
class Child {
public:
   Child(const std::vector<std::string> &args, const std::string &stem) : fStem(stem)
   {
      std::vector<std::string> env;
      for (char **e = environ; *e; ++e) env.push_back(*e);
      fPid = TiedChild::Spawn(args, env, stem + ".out", stem + ".err");
   }
   ~Child()
   {
      if (fPid > 0) {
         kill(fPid, SIGKILL);
         waitpid(fPid, nullptr, 0);
      }
   }
   /// Waits for the exit, at most the given seconds (then kills the child);
   /// the exit status, or -1 when it did not exit normally in time.
   int Wait(double seconds = 150)
   {
      if (fPid <= 0) return -1;
      int status = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      pid_t done = 0;
      while ((done = waitpid(fPid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (done != fPid) {
         kill(fPid, SIGKILL);
         waitpid(fPid, nullptr, 0);
         fPid = 0;
         return -1;
      }
      fPid = 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   }
   void Signal(int sig) { kill(fPid, sig); }
   std::string Output() const { return ReadFile(fStem + ".out") + ReadFile(fStem + ".err"); }
   bool Started() const { return fPid > 0; }

private:
   pid_t fPid = 0;
   std::string fStem;
};

/// The full path of a program found on PATH; empty when there is none.
std::string FindProgram(const std::string &name)
{
   const char *path = std::getenv("PATH");
   std::istringstream dirs(path ? path : "");
   std::string dir;
   while (std::getline(dirs, dir, ':'))
      if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
   return std::string();
}

/// The centroid of each picked pixel as the batch run prints it: "pixel (IX, IY): centroid X µrad".
std::map<std::pair<int, int>, double> BatchCentroids(const std::string &out)
{
   std::map<std::pair<int, int>, double> centroids;
   const std::regex line(R"(pixel \((\d+), (\d+)\): centroid (-?[0-9.]+) )");
   for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
      centroids[{std::stoi((*it)[1]), std::stoi((*it)[2])}] = std::stod((*it)[3]);
   return centroids;
}

/// The server's address and token from its start line; empty until it is printed.
bool ParseAddress(const std::string &out, int &port, std::string &token)
{
   std::smatch m;
   if (!std::regex_search(out, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))"))) return false;
   port = std::stoi(m[1]);
   token = m[2];
   return true;
}

/// The browser driver's command start (node and its script), or empty with
/// the reason it cannot run.
std::vector<std::string> DriverCommand(std::string &why)
{
   const std::string driverDir = TOVALIN_WEB_DRIVER_DIR;
   const char *chromium = std::getenv("TOVALIN_CHROMIUM") ? std::getenv("TOVALIN_CHROMIUM") : "/usr/bin/chromium";
   const std::string node = FindProgram("node");
   if (node.empty())
      why = "node is not installed: the page is not driven";
   else if (access(chromium, X_OK) != 0)
      why = std::string("chromium is not installed (") + chromium + "): the page is not driven";
   else if (!std::filesystem::is_directory(driverDir + "/node_modules/puppeteer-core"))
      why = "puppeteer-core was not installed at build time: the page is not driven";
   else
      return {node, driverDir + "/drive_page.mjs"};
   return {};
}

class WebViewTest : public ::testing::Test {
protected:
   void SetUp() override
   {
      fFolder = apptest::FreshFolder("web");
      std::vector<std::string> args = apptest::ScanArgs("serve");
      args.insert(args.begin(), TOVALIN_EXE);
      for (const char *a : {"--port", "0", "--stop-after", "240"}) args.push_back(a);
      fServer.reset(new Child(args, fFolder + "/serve"));
      ASSERT_TRUE(fServer->Started());
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!ParseAddress(fServer->Output(), fPort, fToken) && std::chrono::steady_clock::now() < deadline)
         std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_GT(fPort, 0) << fServer->Output();
   }

   void TearDown() override
   {
      if (!fServer) return;
      fServer->Signal(SIGTERM);
      EXPECT_EQ(fServer->Wait(30), 0);
      EXPECT_NE(fServer->Output().find("server stopped (terminated)"), std::string::npos) << fServer->Output();
   }

   std::string fFolder, fToken;
   int fPort = 0;
   std::unique_ptr<Child> fServer;
};

TEST_F(WebViewTest, AnswersOnlyItsOwnFilesWithTheToken)
{
   httplib::Client client("127.0.0.1", fPort);
   const std::string t = "token=" + fToken;
   struct Case {
      const char *fWhat;
      std::string fPath;
      int fStatus;
   };
   const Case cases[] = {
      {"the page", "/?" + t, 200},
      {"JSROOT", "/jsroot/jsroot.min.js?" + t, 200},
      {"a map", "/api/map?name=hsigma&" + t, 200},
      {"a pixel's curve", "/api/curve?ix=1&iy=1&" + t, 200},
      {"the text file of a curve", "/api/curve.txt?ix=3&iy=4&" + t, 200},
      {"no token", "/api/info", 403},
      {"a wrong token", "/api/info?token=" + std::string(32, '0'), 403},
      {"a token's prefix", "/api/info?token=" + fToken.substr(0, 16), 403},
      {"a path outside the served set", "/etc/passwd?" + t, 404},
      {"a way up out of JSROOT's folder", "/jsroot/../web/index.html?" + t, 404},
      {"a file beside JSROOT's", "/jsroot/package.json?" + t, 404},
      {"an unknown map", "/api/map?name=hfoo&" + t, 404},
      {"a pixel outside the map", "/api/curve?ix=57&iy=1&" + t, 404},
      {"bin 0", "/api/curve?ix=0&iy=1&" + t, 404},
      {"a pixel that is not a number", "/api/curve?ix=1e3&iy=1&" + t, 400},
      {"a pixel without its row", "/api/curve?ix=3&" + t, 400},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.fWhat);
      httplib::Result res = client.Get(c.fPath.c_str());
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, c.fStatus);
      if (c.fStatus >= 400) {
         // No answer names where anything lives on this machine.
         EXPECT_EQ(res->body.find(fFolder), std::string::npos);
         EXPECT_EQ(res->body.find("share/tovalin"), std::string::npos);
      }
   }
   httplib::Result post = client.Post(("/api/info?" + t).c_str(), "x", "text/plain");
   ASSERT_TRUE(post);
   EXPECT_EQ(post->status, 405);
}

TEST_F(WebViewTest, PortInUseGivesOneLine)
{
   std::vector<std::string> args = apptest::ScanArgs("serve");
   for (const std::string &a : {std::string("--port"), std::to_string(fPort), std::string("--stop-after"), std::string("5")})
      args.push_back(a);
   const apptest::Result r = apptest::RunTovalin(args);
   EXPECT_EQ(r.fStatus, 1);
   EXPECT_EQ(r.fErr, "tovalin: cannot listen on 127.0.0.1 port " + std::to_string(fPort) + "\n");
   // The server that has the port goes on answering.
   httplib::Client client("127.0.0.1", fPort);
   httplib::Result res = client.Get(("/api/info?token=" + fToken).c_str());
   ASSERT_TRUE(res);
   EXPECT_EQ(res->status, 200);
}

TEST_F(WebViewTest, CurveJsonIsTheFittedHistogramInRootsForm)
{
   httplib::Client client("127.0.0.1", fPort);
   httplib::Result res = client.Get(("/api/curve?ix=28&iy=20&token=" + fToken).c_str());
   ASSERT_TRUE(res);
   const std::string &json = res->body;
   for (const char *member : {"\"_typename\":\"TH1D\"", "\"fName\":\"hshow\"", "\"fTitle\":\"pixel (28, 20)\"",
                              "\"fXaxis\":{\"_typename\":\"TAxis\"", "\"fNcells\":62", "\"fFunctions\":{\"_typename\":\"TList\"",
                              "\"_typename\":\"TF1\"", "\"fName\":\"rcshape\"", "\"fSave\":[",
                              "\"fFormula\":{\"_typename\":\"TFormula\"", "\"fParNames\":[\"base\",\"amp\",\"mu\",\"sigma\"]"})
      EXPECT_NE(json.find(member), std::string::npos) << member;
   // A pixel's values are the normalized maps' own, not the pictures' (clamped
   // to the colour scale, cleared pixels below it): the corner, outside the
   // crystal, is cleared to 0.
   httplib::Result corner = client.Get(("/api/curve?ix=1&iy=1&token=" + fToken).c_str());
   ASSERT_TRUE(corner);
   EXPECT_NE(corner->body.find("\"values\":{\"hbase\":0,\"hamp\":0,\"hmu\":0,"), std::string::npos)
      << corner->body.substr(0, 300);
   // The fit's bit "not drawn" is cleared, as the picker leaves it.
   std::smatch m;
   ASSERT_TRUE(std::regex_search(json, m, std::regex(R"("_typename":"TF1","fUniqueID":0,"fBits":(\d+))")));
   EXPECT_EQ(std::stol(m[1]) & (1 << 9), 0);
}

TEST_F(WebViewTest, PageShowsThePixelsCurvesAsTheBatchRunFitsThem)
{
   std::string why;
   std::vector<std::string> drive = DriverCommand(why);
   if (drive.empty()) GTEST_SKIP() << why;

   std::vector<std::string> batch = apptest::ScanArgs("inspect");
   for (const char *a : {"--batch", "--out"}) batch.push_back(a);
   const std::string batchFolder = apptest::FreshFolder("web_batch");
   batch.push_back(batchFolder);
   std::vector<std::string> pixels;
   for (const auto &p : kPixels) {
      const std::string pixel = std::to_string(p[0]) + "," + std::to_string(p[1]);
      batch.push_back("--pick-bin");
      batch.push_back(pixel);
      pixels.push_back(pixel);
   }
   const apptest::Result picked = apptest::RunTovalin(batch);
   ASSERT_EQ(picked.fStatus, 0) << picked.fErr;
   const std::map<std::pair<int, int>, double> expected = BatchCentroids(picked.fOut);
   ASSERT_EQ(expected.size(), 2u) << picked.fOut;

   drive.push_back("http://127.0.0.1:" + std::to_string(fPort) + "/?token=" + fToken);
   drive.push_back(fFolder);
   drive.insert(drive.end(), pixels.begin(), pixels.end());
   Child driver(drive, fFolder + "/drive");
   ASSERT_EQ(driver.Wait(), 0) << driver.Output();
   const std::string seen = "\n" + driver.Output();
   // The screenshots are the test's output: named here for whoever looks at them.
   for (const std::string &line : apptest::Lines(seen))
      if (line.rfind("screenshot ", 0) == 0) std::cout << line << "\n";
   for (const char *line : {"mapDrawn true", "mapName hmu", "switchedTo hsigma", "tableRows 9", "wrongToken 403",
                            "noToken 403", "outside 404"})
      EXPECT_NE(seen.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << seen;
   EXPECT_EQ(seen.find("\nerror "), std::string::npos) << seen;

   // Each hovered pixel: its curve and fit drawn, the info panel on it, the
   // centroid the batch run printed (to its one decimal), the fit's expression
   // the same function as its saved values.
   const std::regex hover(R"(hover (\d+) (\d+) (\S+) (\d+) (\d+) (\w+) (\w+) (\w+))");
   int hovers = 0;
   for (std::sregex_iterator it(seen.begin(), seen.end(), hover), end; it != end; ++it, ++hovers) {
      const std::pair<int, int> bin{std::stoi((*it)[1]), std::stoi((*it)[2])};
      SCOPED_TRACE("pixel " + std::to_string(bin.first) + "," + std::to_string(bin.second));
      ASSERT_EQ(expected.count(bin), 1u);
      EXPECT_NEAR(std::stod((*it)[3]), expected.at(bin), 0.05 + 1e-9);
      EXPECT_EQ(std::stoi((*it)[4]), bin.first);
      EXPECT_EQ(std::stoi((*it)[5]), bin.second);
      EXPECT_EQ((*it)[6], "true");
      EXPECT_EQ((*it)[7], "true");
      EXPECT_EQ((*it)[8], "true") << "the fit's expression is not the function the server sampled";
   }
   EXPECT_EQ(hovers, 2);
   // Pinned on the last pixel, it stays while the pointer moves to the first.
   EXPECT_NE(seen.find("pinned true " + std::to_string(kPixels[1][0]) + " " + std::to_string(kPixels[1][1])),
             std::string::npos)
      << seen;
   for (const char *shot : {"web_start.png", "web_pinned.png", "web_table.png"})
      EXPECT_TRUE(apptest::LooksWritten(fFolder + "/" + shot)) << shot;
   // The keys s, g and v saved the pinned curve; its text file is the one
   // the batch run wrote for that pixel, byte for byte.
   const std::string stem = "curve_" + std::to_string(kPixels[1][0]) + "_" + std::to_string(kPixels[1][1]);
   for (const char *ext : {".txt", ".png", ".svg"}) {
      EXPECT_NE(seen.find("\nsaved " + stem + ext + "\n"), std::string::npos) << ext << "\n" << seen;
      EXPECT_TRUE(apptest::LooksWritten(fFolder + "/" + stem + ext)) << ext;
   }
   EXPECT_EQ(ReadFile(fFolder + "/" + stem + ".txt"), ReadFile(batchFolder + "/" + stem + ".txt"));
}

// Another loopback address than 127.0.0.1 is served with a warning; the
// server stops by itself at the time given, and on Ctrl-C.
TEST(WebServeTest, BindWarnsAndTheServerStopsByItself)
{
   const std::string folder = apptest::FreshFolder("web_bind");
   struct Case {
      const char *fWhat;
      std::vector<std::string> fExtra;
      int fSignal; // 0: none
      const char *fReason;
   };
   const Case cases[] = {
      {"another address, stopped by the time given", {"--bind", "127.0.0.2", "--stop-after", "1"}, 0, "time is up"},
      {"Ctrl-C", {"--stop-after", "120"}, SIGINT, "interrupted"},
   };
   int n = 0;
   for (const Case &c : cases) {
      SCOPED_TRACE(c.fWhat);
      std::vector<std::string> args = apptest::ScanArgs("serve");
      args.insert(args.begin(), TOVALIN_EXE);
      args.push_back("--port");
      args.push_back("0");
      args.insert(args.end(), c.fExtra.begin(), c.fExtra.end());
      Child server(args, folder + "/serve" + std::to_string(++n));
      ASSERT_TRUE(server.Started());
      if (c.fSignal) {
         int port = 0;
         std::string token;
         for (int i = 0; i < 600 && !ParseAddress(server.Output(), port, token); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
         ASSERT_GT(port, 0) << server.Output();
         server.Signal(c.fSignal);
      }
      EXPECT_EQ(server.Wait(30), 0);
      const std::string out = server.Output();
      EXPECT_NE(out.find(std::string("server stopped (") + c.fReason + ")"), std::string::npos) << out;
      const bool warned = out.find("tovalin: warning - listening on 127.0.0.2") != std::string::npos;
      EXPECT_EQ(warned, c.fExtra[0] == "--bind") << out;
   }
}

/// An axis of a histogram's JSON: its bin count and range; false without one.
bool JsonAxis(const std::string &json, const char *axis, int &bins, double &lo, double &hi)
{
   const size_t at = json.find(std::string("\"") + axis + "\":{");
   std::smatch m;
   const std::string rest = at == std::string::npos ? std::string() : json.substr(at);
   if (!std::regex_search(rest, m, std::regex(R"("fNbins":(\d+),"fXmin":([^,]+),"fXmax":([^,]+),)"))) return false;
   bins = std::stoi(m[1]), lo = std::stod(m[2]), hi = std::stod(m[3]);
   return true;
}

/// A number member of a JSON text (its first occurrence); NaN without it.
double JsonNumber(const std::string &json, const std::string &key)
{
   std::smatch m;
   if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9.eE+-]+)"))) return NAN;
   return std::stod(m[1]);
}

// The page's millimetres are the detector pixel's, as inspect's are: the map
// axes end at the bin counts times the pixel, a pixel's shown position is its
// bin centre on that pixel. The curve and its fit stay those the batch run
// picks by bin.
TEST(WebServeTest, MapAxesAndPixelPositionsAreOnTheDetectorPixel)
{
   const std::string folder = apptest::FreshFolder("web_pixel");
   struct Case {
      const char *fWhat;
      const char *fSize;
      double fU, fV; // µm
   };
   const Case cases[] = {
      {"square", "60", 60, 60},
      {"two sizes", "55,80", 55, 80},
   };
   const int ix = kPixels[0][0], iy = kPixels[0][1];
   int n = 0;
   for (const Case &c : cases) {
      SCOPED_TRACE(c.fWhat);
      std::vector<std::string> batch = apptest::ScanArgs("inspect");
      for (const std::string &a : {std::string("--batch"), std::string("--out"), apptest::FreshFolder("web_pixel_batch"),
                                   std::string("--pixel-size"), std::string(c.fSize), std::string("--pick-bin"),
                                   std::to_string(ix) + "," + std::to_string(iy)})
         batch.push_back(a);
      const apptest::Result picked = apptest::RunTovalin(batch);
      ASSERT_EQ(picked.fStatus, 0) << picked.fErr;
      const std::map<std::pair<int, int>, double> expected = BatchCentroids(picked.fOut);
      ASSERT_EQ(expected.count({ix, iy}), 1u) << picked.fOut;

      std::vector<std::string> args = apptest::ScanArgs("serve");
      args.insert(args.begin(), TOVALIN_EXE);
      for (const char *a : {"--pixel-size", c.fSize, "--port", "0", "--stop-after", "120"}) args.push_back(a);
      Child server(args, folder + "/serve" + std::to_string(++n));
      ASSERT_TRUE(server.Started());
      int port = 0;
      std::string token;
      for (int i = 0; i < 1200 && !ParseAddress(server.Output(), port, token); ++i)
         std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_GT(port, 0) << server.Output();
      // The same one line as inspect's.
      const std::string said = apptest::Lines(picked.fOut).at(0);
      EXPECT_EQ(said.rfind("pixel size ", 0), 0u) << said;
      EXPECT_NE(server.Output().find(said + "\n"), std::string::npos) << server.Output();

      httplib::Client client("127.0.0.1", port);
      for (const char *name : {"hmu", "hsigma"}) {
         SCOPED_TRACE(name);
         httplib::Result map = client.Get((std::string("/api/map?name=") + name + "&token=" + token).c_str());
         ASSERT_TRUE(map);
         int nx = 0, ny = 0;
         double u0 = 1, u1 = 0, v0 = 1, v1 = 0;
         ASSERT_TRUE(JsonAxis(map->body, "fXaxis", nx, u0, u1));
         ASSERT_TRUE(JsonAxis(map->body, "fYaxis", ny, v0, v1));
         EXPECT_EQ(nx, 56);
         EXPECT_EQ(ny, 40);
         EXPECT_NEAR(u0, 0, 1e-9);
         EXPECT_NEAR(v0, 0, 1e-9);
         EXPECT_NEAR(u1, nx * c.fU / 1000, 1e-9);
         EXPECT_NEAR(v1, ny * c.fV / 1000, 1e-9);
      }
      httplib::Result curve =
         client.Get(("/api/curve?ix=" + std::to_string(ix) + "&iy=" + std::to_string(iy) + "&token=" + token).c_str());
      ASSERT_TRUE(curve);
      EXPECT_NEAR(JsonNumber(curve->body, "u"), (ix - 0.5) * c.fU / 1000, 1e-9);
      EXPECT_NEAR(JsonNumber(curve->body, "v"), (iy - 0.5) * c.fV / 1000, 1e-9);
      EXPECT_NEAR(JsonNumber(curve->body, "centroid"), expected.at({ix, iy}), 0.05 + 1e-9);
      server.Signal(SIGTERM);
      EXPECT_EQ(server.Wait(30), 0);
   }
}

// A malformed serve command line gives one error line and no server.
TEST(WebServeTest, BadCommandLinesAreRefused)
{
   struct Case {
      const char *fWhat;
      std::vector<std::string> fExtra;
      const char *fSays;
   };
   const Case cases[] = {
      {"a port past 65535", {"--port", "65536"}, "--port"},
      {"a port that is not a number", {"--port", "http"}, "--port"},
      {"a negative time", {"--stop-after", "-1"}, "--stop-after"},
      {"an unknown map", {"--map", "hfoo"}, "--map"},
      {"a pixel size of 0", {"--pixel-size", "0"}, "--pixel-size"},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.fWhat);
      std::vector<std::string> args = apptest::ScanArgs("serve");
      args.insert(args.end(), c.fExtra.begin(), c.fExtra.end());
      const apptest::Result r = apptest::RunTovalin(args);
      EXPECT_EQ(r.fStatus, 2);
      EXPECT_EQ(apptest::Lines(r.fErr).size(), 1u) << r.fErr;
      EXPECT_NE(r.fErr.find(c.fSays), std::string::npos) << r.fErr;
      EXPECT_EQ(r.fOut.find("web view is at"), std::string::npos) << r.fOut;
   }
}

// The report's page from its file alone: JSROOT and the data inside it, the
// eight maps drawn by a browser with no server, the tables of stats.csv.
TEST(WebReportTest, ReportHtmlDrawsTheMapsOffline)
{
   const std::string out = apptest::FreshFolder("web_report");
   std::vector<std::string> args = apptest::ScanArgs("report");
   for (const std::string &a : {std::string("--out"), out, std::string("--html")}) args.push_back(a);
   const apptest::Result r = apptest::RunTovalin(args);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   EXPECT_NE(r.fOut.find("wrote " + out + "/report.html"), std::string::npos) << r.fOut;
   const std::string html = ReadFile(out + "/report.html");
   EXPECT_EQ(html.find("<script src="), std::string::npos) << "the page loads nothing from elsewhere";
   EXPECT_NE(html.find("\"_typename\":\"TH2D\",\"fUniqueID\":0,\"fBits\":"), std::string::npos);
   for (const char *row : {"<td>hbase</td>", "<td>hpeak</td>", "<td>rcurve</td>"})
      EXPECT_NE(html.find(row), std::string::npos) << row;
   // Every element is closed where it is meant to be: JSROOT's own "</script" texts are escaped.
   size_t opened = 0, closed = 0;
   for (size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) ++opened;
   for (size_t at = html.find("</script"); at != std::string::npos; at = html.find("</script", at + 1)) ++closed;
   EXPECT_EQ(opened, closed);

   std::string why;
   std::vector<std::string> drive = DriverCommand(why);
   if (drive.empty()) GTEST_SKIP() << why;
   drive.push_back("file://" + out + "/report.html");
   drive.push_back(out);
   Child driver(drive, out + "/drive");
   ASSERT_EQ(driver.Wait(), 0) << driver.Output();
   EXPECT_NE(driver.Output().find("report 8 8 "), std::string::npos) << driver.Output();
   EXPECT_EQ(driver.Output().find("error "), std::string::npos) << driver.Output();
   EXPECT_TRUE(apptest::LooksWritten(out + "/web_report.png"));
}

} // namespace
