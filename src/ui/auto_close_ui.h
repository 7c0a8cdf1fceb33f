#pragma once
// Closes the panel on its object by itself after a countdown in whole seconds of game time, run
// on the game manager's process runner (UIGameHooks::processRunner).
//
// StartAutoClose(delay, onTimeUpdate, onTerminate): a delay of exactly -1 means delayAutoClose;
// the countdown runs from the delay (cut to a whole number) to 0. Each tick - at once with the
// start value, then once a second - calls onTimeUpdate with the seconds left, and ends the
// countdown if the panel is no longer visible (closed by hand). When the countdown ends - at 0,
// the panel closed, DisposeProcessAutoClose() - onTerminate runs and the panel is hidden, on the
// runner's next pass. A panel that must close without its timeout action clears the callback
// (StartAutoClose with none, or SetOnTerminate) before ending the countdown.
//
// Starting again while a countdown runs ends that one first: its onTerminate runs at once, but
// the panel stays open, since the new countdown is now timing it.
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/object.h"

namespace Kestrel::Core::Runtime {
class CountDownProcessPause;
}
namespace Kestrel::UI {
class IShowHide;
}

class AutoCloseUI : public engine::Component {
 public:
  static constexpr float DEFAULT_DELAY_AUTO_CLOSE = 5.f;
  static constexpr float USE_DEFAULT_DELAY = -1.f;

  void StartAutoClose(float delayAutoClose, std::function<void(int)> onTimeUpdate, std::function<void()> onTerminate);
  void DisposeProcessAutoClose();
  void SetOnTerminate(std::function<void()> onTerminate) { onTerminate_ = std::move(onTerminate); }

  bool IsRunning() const;
  float DelayAutoClose() const { return delayAutoClose_; }
  void SetDelayAutoClose(float seconds) { delayAutoClose_ = seconds; }
  // The panel on the same object unless set.
  Kestrel::UI::IShowHide* BaseUIComponent() const;
  void SetBaseUIComponent(engine::Component* panel);

  void OnDestroy() override;

 private:
  void OnTimeUpdate(const Kestrel::Core::Runtime::CountDownProcessPause* run, int secondsLeft);
  void OnCountDownEnded(const Kestrel::Core::Runtime::CountDownProcessPause* run);

  float delayAutoClose_ = DEFAULT_DELAY_AUTO_CLOSE;
  engine::Handle<engine::Component> baseUIComponent_;
  std::shared_ptr<Kestrel::Core::Runtime::CountDownProcessPause> process_;
  std::function<void(int)> onTimeUpdate_;
  std::function<void()> onTerminate_;
};
