#pragma once
// Runs the game loop without a window at fixed 60 Hz frames.
//
// Start-up first, in real time: until `startupDone` answers true, each frame waits for the wall
// clock, because what start-up waits for (the remote configuration's fetch and its time-out, the
// ad network's initialisation) happens in real time, beside the game. Then the run plays
// `seconds` of game as fast as the machine allows.
#include <atomic>
#include <cstdint>
#include <functional>

namespace engine { class Engine; }

namespace app {

struct HeadlessResult {
  std::int64_t frames = 0;         // played after start-up
  double gameSeconds = 0;          // of game time, after start-up
  std::int64_t startupFrames = 0;  // stepped in real time while start-up ran
  double startupSeconds = 0;       // of wall time
  bool interrupted = false;
};

// seconds <= 0 runs until `stop` becomes true, which also ends start-up. An empty `startupDone`
// has nothing to wait for.
HeadlessResult RunHeadless(engine::Engine& engine, double seconds, const std::atomic<bool>& stop,
                           const std::function<bool()>& startupDone = {});

}  // namespace app
