// How long a save holds up the game's thread: one Flush of about 50 changed entries (what a
// battle's end or a purchase writes), while another thread keeps the disk busy by writing and
// fsyncing a file of its own. "flush" commits on the game's thread (synchronous=FULL, so it waits
// for the disk); "background" hands the changes to the store's writer thread, which commits them
// with the same durability. The counters give the game thread's time per save in milliseconds.
//
// The files live in the system's temporary folder ($TMPDIR, else /tmp): point it at the disk to
// be measured, not at a RAM disk.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {

constexpr int KEYS = 50;
constexpr std::size_t BUSY_CHUNK = 1 << 20;  // written and fsynced over and over
constexpr int BUSY_CHUNKS = 8;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("caboose-prefs-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Another writer on the same disk: rewrites its file chunk by chunk, each followed by fsync.
class BusyDisk {
 public:
  explicit BusyDisk(const std::filesystem::path& file) : thread_([this, file] { Run(file); }) {}
  ~BusyDisk() {
    stop_ = true;
    thread_.join();
  }
  long Syncs() const { return syncs_.load(); }

 private:
  void Run(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::vector<char> chunk(BUSY_CHUNK, 'x');
    for (int i = 0; !stop_; i = (i + 1) % BUSY_CHUNKS) {
      chunk[0] = static_cast<char>(i);
      if (pwrite(fd, chunk.data(), chunk.size(), static_cast<off_t>(i) * static_cast<off_t>(BUSY_CHUNK)) < 0) break;
      fsync(fd);
      ++syncs_;
    }
    close(fd);
  }

  std::atomic<bool> stop_{false};
  std::atomic<long> syncs_{0};
  std::thread thread_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void BM_PrefsFlushWhileTheDiskIsBusy(benchmark::State& state) {
  const bool background = state.range(0) != 0;
  ScratchFolder folder;
  engine::Log log(false);
  auto store = engine::PrefsStore::Open(folder.Path() / "prefs.sqlite3", log);
  if (!store) {
    state.SkipWithError("the store cannot be opened");
    return;
  }
  if (background) store->StartBackgroundWrites();
  BusyDisk busy(folder.Path() / "busy.bin");

  std::vector<double> ms;
  std::int32_t round = 0;
  for (auto _ : state) {
    ++round;
    for (int k = 0; k < KEYS; ++k) {
      if (k % 5 == 0) {
        store->SetString("text." + std::to_string(k), std::to_string(round) + std::string(40, '~'));
      } else {
        store->SetInt("int." + std::to_string(k), round * 100 + k);
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = store->Flush();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!ok) {
      state.SkipWithError("a flush failed");
      break;
    }
    // The game saves every few seconds, not back to back: give the writer its turn.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state.ResumeTiming();
  }
  const bool committed = store->StopBackgroundWrites();
  if (!committed || store->GetInt("int.1") != round * 100 + 1) state.SkipWithError("the last save was not kept");
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["max_ms"] = Percentile(ms, 1.0);
  state.counters["busy_fsyncs"] = static_cast<double>(busy.Syncs());
}
BENCHMARK(BM_PrefsFlushWhileTheDiskIsBusy)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
