/*
 * Steps the engine by a fixed frame in two loops, first paced by the wall clock until start-up is
 * done, then unpaced until the time limit. Both test stop between frames, so a frame in progress
 * is always completed.
 */
#include "cli/headless_runner.h"

#include <chrono>
#include <thread>

#include "engine/engine.h"

namespace app {

namespace {
constexpr float FRAME = 1.0f / 60.0f;
}  // namespace

HeadlessResult RunHeadless(engine::Engine& engine, double seconds, const std::atomic<bool>& stop,
                           const std::function<bool()>& startupDone) {
  using Clock = std::chrono::steady_clock;
  HeadlessResult r;
  const Clock::time_point wallStart = Clock::now();
  const std::chrono::duration<double> frame(FRAME);
  while (startupDone && !startupDone() && !stop.load(std::memory_order_relaxed)) {
    engine.Step(FRAME);
    ++r.startupFrames;
    // Frame n ends no earlier than n frames after the start, so the engine's real time keeps pace
    // with the wall clock's.
    std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<Clock::duration>(frame * r.startupFrames));
  }
  r.startupSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();

  const double start = engine.GetTime().UnscaledTime();
  const double gameStart = engine.GetTime().TimeSinceStart();
  while (!stop.load(std::memory_order_relaxed)) {
    // Time is counted from the end of start-up. The small tolerance keeps a sum that rounds just
    // under the limit from costing one more frame.
    if (seconds > 0 && engine.GetTime().UnscaledTime() - start + 1e-9 >= seconds) break;
    engine.Step(FRAME);
    ++r.frames;
  }
  r.interrupted = stop.load(std::memory_order_relaxed);
  r.gameSeconds = engine.GetTime().TimeSinceStart() - gameStart;
  return r;
}

}  // namespace app
