#pragma once
// A whole-second countdown from startNumber to endNumber, reported through TimeUpdateCallback.
//
// Launching reports startNumber at once; then every full second of accumulated dt counts one
// down and reports it. Reaching endNumber sets TERMINATED, so the terminate callback runs on the
// next pass; that pass also updates the process once more, and as its timer was not reset the
// update callback then reports endNumber - 1 after the terminate callback. Update callbacks
// ignore values below the end. A frame of any length advances at most one tick.
#include <functional>

#include "core/process/count_down_counter.h"
#include "core/process/multicast_callback.h"
#include "core/process/process.h"

namespace Kestrel::Core::Runtime {

// The counting shared by the two countdown families; they stay unrelated to each other, as the
// game's process families are.
class CountDownProcessBase : public Process {
 public:
  CountDownProcessBase() = default;
  CountDownProcessBase(int startNumber, int endNumber) : counter_(startNumber, endNumber) {}

  void SetInfo(int startNumber, int endNumber) { counter_.SetInfo(startNumber, endNumber); }
  int Current() const { return counter_.Current(); }
  int StartNumber() const { return counter_.StartNumber(); }
  int EndNumber() const { return counter_.EndNumber(); }
  float Timer() const { return counter_.Timer(); }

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

 protected:
  // A family may hold its countdown still (the pause variant's flag).
  virtual bool IsHeld() const { return false; }

 private:
  MulticastCallback<int> timeUpdateCallback_;
  CountDownCounter counter_;
};

}  // namespace Kestrel::Core::Runtime
