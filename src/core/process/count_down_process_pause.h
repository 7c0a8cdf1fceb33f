#pragma once
// The same countdown as CountDownProcess, as a process family of its own (it is not a
// CountDownProcess), with an isPause flag. The flag only ever held an iPhone build's countdown;
// this game never runs there, so a set flag changes nothing here.
#include <functional>

#include "core/process/count_down_counter.h"
#include "core/process/multicast_callback.h"
#include "core/process/process.h"

namespace Kestrel::Core::Runtime {

class CountDownProcessPause : public Process {
 public:
  static constexpr bool PAUSE_HONOURED_ON_THIS_PLATFORM = false;

  CountDownProcessPause() = default;
  CountDownProcessPause(int startNumber, int endNumber) : counter_(startNumber, endNumber) {}

  void SetInfo(int startNumber, int endNumber) { counter_.SetInfo(startNumber, endNumber); }
  int Current() const { return counter_.Current(); }
  int StartNumber() const { return counter_.StartNumber(); }
  int EndNumber() const { return counter_.EndNumber(); }
  float Timer() const { return counter_.Timer(); }
  bool IsPause() const { return isPause_; }
  void SetIsPause(bool pause) { isPause_ = pause; }

  MulticastCallback<int>& TimeUpdateCallback() { return timeUpdateCallback_; }
  CallbackId AddTimeUpdateCallback(std::function<void(int)> callback) {
    return timeUpdateCallback_.Add(std::move(callback));
  }
  template <class T, class C>
  CallbackId AddTimeUpdateCallback(T* target, void (C::*method)(int)) {
    return timeUpdateCallback_.Add(target, method);
  }
  bool RemoveTimeUpdateCallback(CallbackId id) { return timeUpdateCallback_.Remove(id); }
  template <class T, class C>
  bool RemoveTimeUpdateCallback(T* target, void (C::*method)(int)) {
    return timeUpdateCallback_.Remove(target, method);
  }

  void OnBegin() override;
  void Update(float dt) override;
  void OnTerminate() override;
  virtual void TimedUpdate();

 private:
  MulticastCallback<int> timeUpdateCallback_;
  CountDownCounter counter_;
  bool isPause_ = false;
};

}  // namespace Kestrel::Core::Runtime
