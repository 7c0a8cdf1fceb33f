#pragma once
// Plays a PlayScript on a running engine, in the window or headless alike: at the start of each
// frame (where a player's input arrives) it runs at most one action once its time has come.
// Clicks go through the UI kit's UiTestDriver, so they hit what a player's click would hit.
//
// Every step is logged with its line. A click that does not reach its element is an error and
// the script goes on; a wait-for that times out, or a screenshot that cannot be taken in a
// window, is an error that ends the script and quits the game. Failures() says how many went
// wrong, for the exit status.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "ui/dev/play_script.h"

class PlayScriptRunner {
 public:
  struct Hooks {
    // Takes the screenshot of this frame once it is drawn; false when it cannot. Unset: there is
    // no window, and screenshot steps are skipped with a note.
    std::function<bool(const std::filesystem::path& file)> screenshot;
    // Ends the game after this frame.
    std::function<void()> quit;
  };

  PlayScriptRunner(engine::Engine& eng, PlayScript script, Hooks hooks);
  ~PlayScriptRunner();
  PlayScriptRunner(const PlayScriptRunner&) = delete;
  PlayScriptRunner& operator=(const PlayScriptRunner&) = delete;

  bool Finished() const { return next_ >= script_.steps.size(); }
  int Failures() const { return failures_; }
  // Index of the step that runs next (steps().size() once finished).
  std::size_t NextStep() const { return next_; }
  const PlayScript& Script() const { return script_; }

 private:
  void OnFrame();
  // Runs the step; false while it still waits.
  bool Run(const PlayStep& step, double now);
  void Fail(const PlayStep& step, const std::string& what);
  void Stop(const PlayStep& step, const std::string& what);
  std::string Where(const PlayStep& step) const;

  engine::Engine& eng_;
  PlayScript script_;
  Hooks hooks_;
  engine::Engine::HookId hook_ = 0;
  std::size_t next_ = 0;
  double waitStart_ = -1;  // game (real, for wait-real) time at which the current wait began
  int failures_ = 0;
  bool stopped_ = false;  // quit or failed: nothing more runs
};
