// What analytics costs a frame when its collector never answers: the game's tracking as the
// binary builds it (JSON lines in a scratch data folder, HTTP batches to a port on 127.0.0.1 that
// accepts connections and never replies), frames paced at 60 per second, each logging a few
// events, with a save moment every second (the files written, a send asked for). The figures:
// the slowest frame (the promise is under 20 ms) and how long the end waits for the sender.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "services/tracking/desktop/create_tracking.h"

namespace {

using Clock = std::chrono::steady_clock;

// Listens and never accepts: the kernel completes the connection, the request is sent, and no
// answer ever comes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0) return;
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  bool Ok() const { return port_ != 0; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

void BM_FrameWithSilentCollector(benchmark::State& state) {
  SilentServer server;
  if (!server.Ok()) {
    state.SkipWithError("cannot listen on 127.0.0.1");
    return;
  }
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("caboose-analytics-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  const auto settings = engine::Settings::FromJson(
      {{"analytics",
        {{"http", {{"url", server.Url()}, {"timeout_seconds", state.range(0)}, {"interval_seconds", 1}}}}}});
  auto tracking = Kestrel::Tracking::CreateTracking(settings, dataDir, eng);
  tracking->Init();

  constexpr auto FRAME = std::chrono::microseconds(16667);
  double slowest = 0;
  std::int64_t frame = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    tracking->LogEvent("play_level", {{"level", "3-2"}});
    tracking->LogEvent("use_upgrade", {{"upgrade_type", "AttackBonus"}, {"buy_method", "buy_gold"}});
    tracking->LogEvent("ad_impression", {{"ad_format", "REWARDED"},
                                         {"ad_platform", "house"},
                                         {"ad_source", "house"},
                                         {"ad_unit_name", "rv"},
                                         {"value", 0.0},
                                         {"currency", "USD"}});
    if (++frame % 60 == 0) tracking->Flush();
    eng.Step(1 / 60.f);
    const auto took = Clock::now() - start;
    const double seconds = std::chrono::duration<double>(took).count();
    state.SetIterationTime(seconds);
    slowest = std::max(slowest, seconds);
    std::this_thread::sleep_for(FRAME - std::min<Clock::duration>(took, FRAME));
  }
  const auto quitStart = Clock::now();
  tracking.reset();
  const double quit = std::chrono::duration<double>(Clock::now() - quitStart).count();
  state.counters["slowest_frame_ms"] = slowest * 1000;
  state.counters["quit_ms"] = quit * 1000;
  // Proof that the collector really failed them: the sender's reports, logged on the main thread.
  state.counters["failed_sends"] = static_cast<double>(eng.GetLog().Count(engine::LogLevel::Warning, "failed ("));
  std::filesystem::remove_all(dataDir);
}
// Five seconds of play with the send time-out as the argument: with 1 s the first batch times out
// during play and the sender backs off; with 10 s it still hangs when the game ends.
BENCHMARK(BM_FrameWithSilentCollector)
    ->ArgName("timeout_s")
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
