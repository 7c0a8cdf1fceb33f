#pragma once
// The game in a desktop window: a resizable portrait SDL2 window with an OpenGL 3.3 core context
// and vsync, the engine stepped once per frame with the measured real frame time, the world and
// the UI drawn in the engine's render phase. Where vsync does not pace the frames (Xvfb, some
// drivers) a frame starts no sooner than 1/maxFps s after the one before (0: as fast as it can).
// The mouse stands in for the finger (left button); the window's size is the engine's Screen;
// minimising pauses the application (the engine is not stepped), restoring resumes it, closing
// quits.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/window_lifecycle.h"

namespace engine { class Engine; }

namespace frontend {

class FrameCapture;

struct WindowOptions {
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;
  static constexpr int MIN_WIDTH = 180;
  static constexpr int MIN_HEIGHT = 320;
  static constexpr int DEFAULT_MAX_FPS = 60;
  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  double seconds = 0;                 // > 0: quit after this many real seconds
  std::filesystem::path screenshot;   // when set: the last frame is written there as PNG
  std::filesystem::path assetsDir;    // models/ and art/ are read from here
  bool vsync = true;
  int maxFps = DEFAULT_MAX_FPS;  // 0: uncapped
  std::string title = "Caboose Siege";
  // Screenshots asked for while the game runs (a tester's script), written as each frame is drawn.
  FrameCapture* capture = nullptr;
  // Asked after every frame: true ends the run as closing the window does.
  std::function<bool()> quitRequested;
};


struct WindowRunResult {
  int status = 0;          // 0, or non-zero with `error` set
  std::string error;       // one line for the user
  std::int64_t frames = 0;
  double seconds = 0;      // real time spent in the loop
  double framesPerSecond = 0;
};

constexpr const char* NO_DISPLAY_MESSAGE = "no display found: run with --headless, or under xvfb-run";

// Whether the environment names an X11 or Wayland display at all.
bool DisplayAvailable();

// Paces frames to at most a given rate: Wait() returns when the next frame may start. A frame
// late by more than one period starts the count again from now, so a hitch is not made up for with
// a burst of frames.
class FramePacer {
 public:
  explicit FramePacer(int maxFps);
  // Seconds to wait, measured on `now` (seconds of a monotonic clock); 0 when uncapped.
  double Delay(double now);
  // Sleeps the delay.
  void Wait();
  double Period() const { return period_; }

 private:
  double period_ = 0;
  double next_ = -1;
};

WindowRunResult RunWindowed(engine::Engine& engine, const WindowOptions& options, const WindowHooks& hooks = {});

}  // namespace frontend
