/*
 * Runs coroutines as tasks that are resumed until their next wait. An await goes through
 * WaitAwaiter to IsReadyNow and, if the routine has to pause, to Suspend, which records what it
 * waits for; RunTimedWaits and RunEndOfFrame later resume the tasks whose wait is over. A running
 * routine cannot be destroyed, so stopping it only sets stopRequested, and Resume ends it once
 * control comes back. Finished tasks stay in the list until Compact finds no pass or resume under
 * way.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/routine_scheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
  Engine* e = Engine::CurrentOrNull();
  return e && id_ && e->Routines().IsRunning(id_);
}

bool Routine::promise_type::WaitAwaiter::await_ready() const {
  return Engine::Current().Routines().IsReadyNow(*promise->task, kind, awaited);
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle) const {
  Engine::Current().Routines().Suspend(*promise->task, kind, amount, predicate, awaited);
}

// Starts the child at once under the same owner, so StopOwner ends both. An id of 0 means there is
// nothing to wait for. A routine already asked to stop starts no child.
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
  std::uint64_t childId = 0;
  if (!task->stopRequested) childId = Engine::Current().Routines().Start(std::move(child), task->owner).Id();
  return {this, detail::WaitKind::Task, 0, {}, childId};
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  task->id = nextId_++;
  task->handle = h;
  task->owner = owner;
  // The promise needs its task, and the list must hold it, before the first Resume: the body runs
  // up to its first wait inside Start and may await or start other routines. The returned handle
  // can therefore belong to a routine that has already finished.
  h.promise().task = task.get();
  detail::RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  return RoutineHandle(ref.id);
}

// Null means finished or unknown; waits on a child treat both as over.
detail::RoutineTask* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& t : tasks_) {
    if (t->id == id) return t->finished ? nullptr : t.get();
  }
  return nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const { return Find(id) != nullptr; }

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
  if (task.finished) return;
  // The flag is set and the handle cleared before destroy, because that runs the destructors of
  // the routine's locals, which may call back into the scheduler. A second Finish then returns at
  // once.
  task.finished = true;
  task.wait = detail::WaitKind::None;
  task.predicate = nullptr;
  if (task.handle) {
    auto h = task.handle;
    task.handle = {};
    h.destroy();
  }
}

// Does nothing for a task already running, since resuming a coroutine that is not suspended is
// undefined.
void RoutineScheduler::Resume(detail::RoutineTask& task) {
  if (task.finished || task.running) return;
  task.wait = detail::WaitKind::None;
  task.running = true;
  ++resumeDepth_;
  task.handle.resume();
  --resumeDepth_;
  task.running = false;
  const bool done = task.handle.done();
  // An exception ends here as a log entry and is not passed on to a waiting parent.
  if (auto error = task.handle.promise().error) {
    task.handle.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      Log::Error("engine", std::string("Routine stopped by an exception: ") + ex.what());
    } catch (...) {
      Log::Error("engine", "Routine stopped by an unknown exception");
    }
  }
  if (done || task.stopRequested) {
    const std::uint64_t id = task.id;
    const bool completed = done && !task.stopRequested;
    Finish(task);
    // After a stop, the parent is not resumed here; it goes on in the next RunTimedWaits, where
    // Ready no longer finds the child.
    if (completed) {
      // A parent waiting on this routine continues at once, as after a nested call.
      const std::size_t n = tasks_.size();
      for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (!t.finished && !t.running && t.wait == detail::WaitKind::Task && t.awaited == id) Resume(t);
      }
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  detail::RoutineTask* t = Find(handle.Id());
  if (!t) return;
  if (t->running) {
    t->stopRequested = true;
  } else {
    Finish(*t);
  }
}

void RoutineScheduler::StopOwner(const Component* owner) {
  // Without this test a null owner would match, and stop, every routine started without one.
  if (!owner) return;
  for (const auto& t : tasks_) {
    if (t->finished || t->owner != owner) continue;
    if (t->running) {
      t->stopRequested = true;
    } else {
      Finish(*t);
    }
  }
}

void RoutineScheduler::StopAll() {
  for (const auto& t : tasks_) {
    if (t->finished) continue;
    if (t->running) {
      t->stopRequested = true;
    } else {
      Finish(*t);
    }
  }
  Compact();
}

void RoutineScheduler::Suspend(detail::RoutineTask& task, detail::WaitKind kind, double amount,
                               std::function<bool()> predicate, std::uint64_t awaited) {
  const Time& time = engine_.GetTime();
  task.wait = kind;
  // Ready asks for a later frame than this one, so even a wait of 0 seconds lasts until the next
  // frame.
  task.waitFrame = time.FrameCount();
  task.predicate = std::move(predicate);
  task.awaited = awaited;
  switch (kind) {
    case detail::WaitKind::Seconds: task.wakeAt = time.time_ + amount; break;
    case detail::WaitKind::Realtime: task.wakeAt = time.RealtimeSinceStartup() + amount; break;
    default: task.wakeAt = 0; break;
  }
}

bool RoutineScheduler::IsReadyNow(const detail::RoutineTask& task, detail::WaitKind kind, std::uint64_t awaited) const {
  if (task.stopRequested) return false;  // suspend so the routine can be destroyed
  if (kind == detail::WaitKind::Task) return awaited == 0 || Find(awaited) == nullptr;
  return false;
}

bool RoutineScheduler::Ready(const detail::RoutineTask& task) const {
  const Time& time = engine_.GetTime();
  // Absorbs rounding in summed frame times: a 0.5 second wait begun at 2.0 ends at 2.5, and a
  // clock at 2.4999995 already counts.
  constexpr double EPS = 1e-6;
  switch (task.wait) {
    case detail::WaitKind::None:
    // End-of-frame waits are left to RunEndOfFrame.
    case detail::WaitKind::EndOfFrame: return false;
    case detail::WaitKind::Task: return Find(task.awaited) == nullptr;
    default: break;
  }
  if (task.waitFrame >= time.FrameCount()) return false;
  switch (task.wait) {
    case detail::WaitKind::Seconds: return time.time_ + EPS >= task.wakeAt;
    case detail::WaitKind::Realtime: return time.RealtimeSinceStartup() + EPS >= task.wakeAt;
    case detail::WaitKind::NextFrame: return true;
    case detail::WaitKind::Until:
      try {
        return !task.predicate || task.predicate();
      } catch (...) {
        Log::Error("engine", "Routine wait predicate threw; the wait ends");
        return true;
      }
    default: return false;
  }
}

void RoutineScheduler::RunTimedWaits() {
  ++passDepth_;
  // The count is fixed first, so routines started during this pass are not visited in it. Holding
  // passDepth_ above zero keeps Compact from shifting the indices.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (!t.finished && !t.running && Ready(t)) Resume(t);
  }
  --passDepth_;
}

void RoutineScheduler::RunEndOfFrame() {
  ++passDepth_;
  // Collected before anything is resumed, so a routine that waits for the end of the frame again
  // runs once per pass.
  std::vector<detail::RoutineTask*> ready;
  for (const auto& t : tasks_) {
    if (!t->finished && !t->running && t->wait == detail::WaitKind::EndOfFrame) ready.push_back(t.get());
  }
  for (detail::RoutineTask* t : ready) {
    // Checked again because a routine resumed earlier in this loop may have stopped this one.
    if (!t->finished && !t->running && t->wait == detail::WaitKind::EndOfFrame) Resume(*t);
  }
  --passDepth_;
  Compact();
}

void RoutineScheduler::Compact() {
  // Passes and resumes walk the list by index; only tidy it when nothing is walking it.
  if (passDepth_ > 0 || resumeDepth_ > 0) return;
  std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
}

}  // namespace engine
