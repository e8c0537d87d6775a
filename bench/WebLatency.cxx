// The web view from a pointer move to the curve drawn: "tovalin serve" on a
// 512 x 512 pixel, 100-step scan, its page in headless Chromium, the pointer
// moved over random pixels (web_latency.mjs); each move is timed in the page
// from the move event to the end of JSROOT's drawing of the fitted curve,
// the server's pick and fit included. Target: median under 50 ms, 99th
// percentile under 150 ms (meets_target 1).
#include "BenchCommon.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

const bench::Scan kScan{512, 512, 100};
const double kMedianTargetMs = 50, kP99TargetMs = 150;

std::string ReadAll(const std::string &path)
{
   std::ifstream in(path);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

/// Starts a program with its output in a file; its pid, or 0.
pid_t Start(const std::vector<std::string> &args, const std::string &out)
{
   std::vector<char *> argv;
   for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
   argv.push_back(nullptr);
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   posix_spawn_file_actions_adddup2(&actions, 1, 2);
   pid_t pid = 0;
   if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
   posix_spawn_file_actions_destroy(&actions);
   return pid;
}

/// The page's address from the server's start line; empty until printed.
std::string PageUrl(const std::string &out)
{
   std::smatch m;
   return std::regex_search(out, m, std::regex(R"(http://127\.0\.0\.1:\d+/\?token=[0-9a-f]+)")) ? m.str() : "";
}

void BM_WebPointerToCurve(benchmark::State &state)
{
   if (!bench::EnsureScan(kScan)) return state.SkipWithError("cannot make the scan");
   const std::string serveOut = bench::DataDir() + "/web_serve.out", driveOut = bench::DataDir() + "/web_drive.out";
   const pid_t server = Start({TOVALIN_EXE, "serve", kScan.Curves(), kScan.Log(), kScan.Maps(), "--sample",
                               bench::kPrefix, "--scan", std::to_string(bench::kScanNumber), "--port", "0",
                               "--stop-after", "600"},
                              serveOut);
   if (!server) return state.SkipWithError("cannot start tovalin serve");
   std::string url;
   for (int i = 0; i < 1200 && url.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      url = PageUrl(ReadAll(serveOut));
   }
   std::vector<double> ms;
   if (!url.empty()) {
      const pid_t driver = Start({"node", TOVALIN_WEB_DRIVER_DIR "/web_latency.mjs", url, "300"}, driveOut);
      int status = 0;
      if (driver) waitpid(driver, &status, 0);
      const std::string seen = ReadAll(driveOut);
      const std::regex line(R"(latency_ms (\S+))");
      for (std::sregex_iterator it(seen.begin(), seen.end(), line), end; it != end; ++it)
         ms.push_back(std::stod((*it)[1]));
   }
   kill(server, SIGTERM);
   waitpid(server, nullptr, 0);
   if (ms.empty()) return state.SkipWithError("no move was timed (see web_serve.out, web_drive.out in the data folder)");
   size_t i = 0;
   for (auto _ : state) state.SetIterationTime(ms[i++ % ms.size()] / 1000);
   const double median = bench::Percentile(ms, 0.5), p99 = bench::Percentile(ms, 0.99);
   state.counters["moves"] = double(ms.size());
   state.counters["median_ms"] = median;
   state.counters["p99_ms"] = p99;
   state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
   state.counters["meets_target"] = median < kMedianTargetMs && p99 < kP99TargetMs ? 1 : 0;
}

} // namespace

BENCHMARK(BM_WebPointerToCurve)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
