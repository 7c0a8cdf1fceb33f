#pragma once
// Routines: timed sequences written as C++20 coroutines.
//
//   engine::Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   component->StartRoutine(Blink(light));
//
// A routine runs at once until its first wait. It belongs to the component that started it and is
// stopped (its frame destroyed) when that component is disabled or destroyed. Waits:
//   WaitSeconds  scaled game time        WaitRealtime  unscaled time
//   NextFrame    the next frame          EndOfFrame    after this frame's render
//   WaitUntil    a predicate             a Routine     run it as a child and wait for its end
//   RoutineHandle  wait for another running routine to end
// Every wait except EndOfFrame and waiting on a routine resumes at the earliest in the routine pass
// of the next frame (after Update, before LateUpdate), so a zero wait still yields one frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitSeconds {
  float seconds = 0;
};
struct WaitRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t Id() const { return id_; }
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  std::uint64_t id_ = 0;
};

namespace detail {
enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Task };
struct RoutineTask;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* promise;
      detail::WaitKind kind;
      double amount;
      std::function<bool()> predicate;
      std::uint64_t awaited;
      bool await_ready() const;
      void await_suspend(Handle) const;
      void await_resume() const {}
    };

    WaitAwaiter await_transform(const WaitSeconds& w) { return {this, detail::WaitKind::Seconds, w.seconds, {}, 0}; }
    WaitAwaiter await_transform(const WaitRealtime& w) { return {this, detail::WaitKind::Realtime, w.seconds, {}, 0}; }
    WaitAwaiter await_transform(NextFrame) { return {this, detail::WaitKind::NextFrame, 0, {}, 0}; }
    WaitAwaiter await_transform(EndOfFrame) { return {this, detail::WaitKind::EndOfFrame, 0, {}, 0}; }
    WaitAwaiter await_transform(WaitUntil w) { return {this, detail::WaitKind::Until, 0, std::move(w.predicate), 0}; }
    WaitAwaiter await_transform(RoutineHandle h) { return {this, detail::WaitKind::Task, 0, {}, h.Id()}; }
    // Starts the child on the same owner; the parent resumes when the child ends.
    WaitAwaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle Release() { return std::exchange(h_, {}); }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace engine
