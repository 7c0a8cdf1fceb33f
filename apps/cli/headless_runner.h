#pragma once
// Runs the game loop without a window: fixed 60 Hz frames, as fast as the machine allows.
#include <atomic>
#include <cstdint>

namespace engine { class Engine; }

namespace app {

struct HeadlessResult {
  std::int64_t frames = 0;
  double gameSeconds = 0;
  bool interrupted = false;
};

// seconds <= 0 runs until `stop` becomes true.
HeadlessResult RunHeadless(engine::Engine& engine, double seconds, const std::atomic<bool>& stop);

}  // namespace app
