/*
 * Drives a parsed script from a hook in the engine's input phase. The constructor registers the
 * hook; each OnFrame takes the step at next_ and hands it to Run, which answers whether that step
 * is done. A step that still waits is tried again on the next frame, with its starting time kept
 * in waitStart_. Fail counts an error and lets the script go on, while Stop also moves next_ to
 * the end and asks the game to quit.
 */
#include "ui/dev/play_script_runner.h"

#include <cstdio>
#include <utility>

#include "engine/log.h"
#include "engine/ui/ui_test_driver.h"

namespace {
constexpr std::string_view LOG = "script";

// %g drops trailing zeros, so 60.0 is logged as 60 and 1.5 as 1.5.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

PlayScriptRunner::PlayScriptRunner(engine::Engine& eng, PlayScript script, Hooks hooks)
    : eng_(eng), script_(std::move(script)), hooks_(std::move(hooks)) {
  // A script with errors is never played halfway: the caller was told by ParsePlayScript.
  if (!script_.Ok()) {
    // With next_ at the end, Finished() is true from the start; hook_ stays 0, so the destructor
    // has nothing to remove.
    next_ = script_.steps.size();
    engine::Log::Error(LOG, script_.source + ": the script has errors and is not played");
    ++failures_;
    return;
  }
  hook_ = eng_.AddFrameHook(engine::FramePhase::Input, [this] { OnFrame(); });
  engine::Log::Info(LOG, script_.source + ": playing " + std::to_string(script_.steps.size()) + " steps");
}

PlayScriptRunner::~PlayScriptRunner() {
  // The hook's lambda holds `this`, so it must be gone before the object is.
  if (hook_) eng_.RemoveFrameHook(hook_);
}

std::string PlayScriptRunner::Where(const PlayStep& step) const {
  return script_.source + ":" + std::to_string(step.line) + ": " + std::string(PlayStepName(step.type));
}

void PlayScriptRunner::Fail(const PlayStep& step, const std::string& what) {
  ++failures_;
  engine::Log::Error(LOG, Where(step) + ": " + what);
}

void PlayScriptRunner::Stop(const PlayStep& step, const std::string& what) {
  Fail(step, what + "; the script stops here");
  next_ = script_.steps.size();
  stopped_ = true;
  if (hooks_.quit) hooks_.quit();
}

void PlayScriptRunner::OnFrame() {
  if (Finished()) return;
  const double now = eng_.GetTime().TimeSinceStart();
  const PlayStep& step = script_.steps[next_];
  // Tested before Run, so a wait counts from its `at` time: `at 5 wait 2` ends at 7. The 1e-9
  // absorbs rounding in the sums of times.
  if (step.at >= 0 && now + 1e-9 < step.at) return;
  if (!Run(step, now)) return;
  waitStart_ = -1;
  // Stop and the quit step have already put next_ at the end; carrying on would push it past and
  // log that the game goes on.
  if (stopped_) return;
  ++next_;
  if (Finished()) {
    engine::Log::Info(LOG, script_.source + ": the script has ended; the game goes on");
  }
}

bool PlayScriptRunner::Run(const PlayStep& step, double now) {
  switch (step.type) {
    case PlayStepType::Click: {
      engine::UiTestDriver driver(eng_);
      const engine::ClickResult r = driver.Click(step.target);
      if (r.Clicked()) {
        engine::Log::Info(LOG, Where(step) + ": " + r.message);
      } else {
        Fail(step, r.message);
      }
      return true;
    }
    case PlayStepType::Wait:
      if (waitStart_ < 0) waitStart_ = now;
      return now + 1e-9 >= waitStart_ + step.seconds;
    case PlayStepType::WaitReal: {
      const double real = eng_.GetTime().RealtimeSinceStartup();
      if (waitStart_ < 0) waitStart_ = real;
      return real + 1e-9 >= waitStart_ + step.seconds;
    }
    case PlayStepType::WaitFor: {
      if (waitStart_ < 0) waitStart_ = now;
      engine::UiTestDriver driver(eng_);
      // Visibility is tested before the time-out, so an element that appears on the last frame
      // still passes.
      if (driver.IsVisible(step.target)) {
        engine::Log::Info(LOG, Where(step) + ": '" + step.target + "' is visible after " + Number(now - waitStart_) +
                                   " s");
        return true;
      }
      if (now + 1e-9 >= waitStart_ + step.seconds) {
        const std::string why = driver.Find(step.target) ? "it stayed hidden" : driver.LastError();
        Stop(step, "'" + step.target + "' did not become visible within " + Number(step.seconds) + " s (" + why + ")");
      }
      return false;
    }
    case PlayStepType::Screenshot:
      if (!hooks_.screenshot) {
        engine::Log::Info(LOG, Where(step) + ": skipped, there is no window to take " + step.target + " from");
      } else if (hooks_.screenshot(step.target)) {
        engine::Log::Info(LOG, Where(step) + ": " + step.target);
      } else {
        Stop(step, step.target + " cannot be taken");
      }
      return true;
    case PlayStepType::Quit:
      engine::Log::Info(LOG, Where(step) + ": at " + Number(now) + " s of game time");
      next_ = script_.steps.size();
      stopped_ = true;
      if (hooks_.quit) hooks_.quit();
      return true;
  }
  return true;
}
