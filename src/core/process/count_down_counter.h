#pragma once
// The whole-second counting shared by CountDownProcess and CountDownProcessPause, which are two
// separate process families and cannot share a base beyond Process.
namespace Kestrel::Core::Runtime {

class CountDownCounter {
 public:
  CountDownCounter() = default;
  CountDownCounter(int startNumber, int endNumber) : startNumber_(startNumber), endNumber_(endNumber) {}

  void SetInfo(int startNumber, int endNumber) {
    startNumber_ = startNumber;
    endNumber_ = endNumber;
  }
  void Begin() {
    timer_ = 0;
    pausedDuration_ = 0;
    startPauseTime_ = 0;
    current_ = startNumber_;
  }
  // Adds dt; when a full second has gathered, counts one down and says so. The timer is left as
  // it is: the caller resets it only when the countdown goes on.
  bool Accumulate(float dt) {
    timer_ += dt;
    if (timer_ < 1.0f) return false;
    --current_;
    return true;
  }
  bool GoesOn() const { return endNumber_ < current_; }
  // The part of the frame beyond the full second is dropped on purpose: a tick lasts at least
  // one second, so a countdown of N ticks takes slightly more than N seconds.
  void ResetTimer() { timer_ = 0; }
  void Finish() { current_ = endNumber_; }

  int StartNumber() const { return startNumber_; }
  int EndNumber() const { return endNumber_; }
  int Current() const { return current_; }
  float Timer() const { return timer_; }
  float PausedDuration() const { return pausedDuration_; }
  float StartPauseTime() const { return startPauseTime_; }

 private:
  int startNumber_ = 0;
  int endNumber_ = 0;
  float timer_ = 0;
  float pausedDuration_ = 0;
  float startPauseTime_ = 0;
  int current_ = 0;
};

}  // namespace Kestrel::Core::Runtime
