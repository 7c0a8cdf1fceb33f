/*
 * Keeps a table of started coroutines, each entry holding the coroutine handle, its owning
 * component and the wait it is suspended on. Awaiters hand a new wait to Suspend, and the engine
 * calls one pass for timed waits and another for the end of the frame. An entry names the routine
 * it waits for by number, not by pointer.
 */
#pragma once
// Runs the routines of one Engine. Owned by the Engine; components reach it through StartRoutine.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Engine;

namespace detail {
struct RoutineTask {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  std::int64_t waitFrame = 0;
  std::function<bool()> predicate;
  std::uint64_t awaited = 0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
  ~RoutineScheduler();

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopOwner(const Component* owner);
  void StopAll();
  bool IsRunning(std::uint64_t id) const;
  std::size_t RunningCount() const;

  // Frame passes, called by the engine.
  void RunTimedWaits();
  void RunEndOfFrame();

  // Used by the awaiters.
  detail::RoutineTask* Find(std::uint64_t id) const;
  void Suspend(detail::RoutineTask& task, detail::WaitKind kind, double amount, std::function<bool()> predicate,
               std::uint64_t awaited);
  bool IsReadyNow(const detail::RoutineTask& task, detail::WaitKind kind, std::uint64_t awaited) const;

 private:
  void Resume(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  void Compact();
  bool Ready(const detail::RoutineTask& task) const;

  Engine& engine_;
  // Each task sits in its own allocation, so a raw RoutineTask pointer, such as the one in a
  // promise, stays valid when this vector grows.
  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  // Starts at 1 because a RoutineHandle with id 0 counts as empty.
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace engine
