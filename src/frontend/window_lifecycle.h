#pragma once
// The application's pause, resume and quit as the window reports them: minimising pauses (once,
// however many minimise events arrive), restoring resumes only what was paused, and the quit is
// announced once whatever ends the run (closing, --seconds, SIGINT/SIGTERM).
#include <functional>

namespace frontend {

// Set by the application shell; any may be empty.
struct WindowHooks {
  std::function<void()> onPause;
  std::function<void()> onResume;
  std::function<void()> onQuit;
};

class WindowLifecycle {
 public:
  explicit WindowLifecycle(const WindowHooks& hooks) : hooks_(hooks) {}

  // Each returns whether it changed the state (and so called its hook).
  bool Minimised();
  // `stillMinimised`: shown or exposed events also arrive while the window stays iconified.
  bool Restored(bool stillMinimised = false);
  bool Quit();

  bool Paused() const { return paused_; }
  bool QuitRequested() const { return quit_; }

 private:
  const WindowHooks& hooks_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace frontend
