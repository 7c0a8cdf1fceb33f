#pragma once
// The render benchmark's record (hidden --frame-log FILE): after every frame of the window, the
// real time since the previous frame in milliseconds, whether a battle was running, and the
// process's CPU time in that frame (all threads, the software renderer's included), one line each
// ("16.7 1 29.8"). The first frame has no previous one and is left out.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

namespace app {

class FrameLog {
 public:
  // False when the file cannot be written.
  bool Open(const std::filesystem::path& file);
  void Frame();

 private:
  std::ofstream out_;
  std::optional<std::chrono::steady_clock::time_point> last_;
  double lastCpuMs_ = 0;
};

}  // namespace app
