#include "cli/headless_runner.h"

#include "engine/engine.h"

namespace app {

HeadlessResult RunHeadless(engine::Engine& engine, double seconds, const std::atomic<bool>& stop) {
  constexpr float FRAME = 1.0f / 60.0f;
  HeadlessResult r;
  const double start = engine.GetTime().UnscaledTime();
  while (!stop.load(std::memory_order_relaxed)) {
    if (seconds > 0 && engine.GetTime().UnscaledTime() - start + 1e-9 >= seconds) break;
    engine.Step(FRAME);
    ++r.frames;
  }
  r.interrupted = stop.load(std::memory_order_relaxed);
  r.gameSeconds = engine.GetTime().TimeSinceStart();
  return r;
}

}  // namespace app
