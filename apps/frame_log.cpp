/*
 * Takes a wall clock and a process CPU reading at each call and writes the differences from the
 * previous call's readings as one text line.
 */
#include "frame_log.h"

#include <ctime>

#include "battle/controller/game_controller.h"

namespace app {

bool FrameLog::Open(const std::filesystem::path& file) {
  out_.open(file, std::ios::trunc);
  return static_cast<bool>(out_);
}

namespace {
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

void FrameLog::Frame() {
  const auto now = std::chrono::steady_clock::now();
  const double cpu = ProcessCpuMs();
  if (last_) {
    const GameController* battle = GameController::ExistingInstance();
    const bool fighting = battle && battle->state == GameState::Battle;
    out_ << std::chrono::duration<double, std::milli>(now - *last_).count() << ' ' << (fighting ? 1 : 0) << ' '
         << cpu - lastCpuMs_ << '\n';
  }
  // Both readings were taken before the write, so the cost of writing a line counts towards the
  // next frame.
  last_ = now;
  lastCpuMs_ = cpu;
}

}  // namespace app
