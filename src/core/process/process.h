#pragma once
// A cooperative task with a begin step, a per-frame update and an end step, advanced by a
// ProcessManager. A process ends only through its state: Cancel() drops it on the manager's next
// pass without its terminate callback; Terminate() (or a countdown reaching its end) makes that
// pass run OnTerminate, the terminate callback and then launch the attached processes.
//
// Processes are shared: the manager keeps its own reference while one runs, so an owner may drop
// its reference at any time.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/process/multicast_callback.h"
#include "core/process/process_state.h"

namespace Kestrel::Core::Runtime {

class Process {
 public:
  static constexpr std::size_t ATTACHED_CAPACITY = 5;

  Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  virtual ~Process() = default;

  ProcessState State() const { return state_; }
  void SetState(ProcessState state) { state_ = state; }

  // STARTED, then OnBegin (a terminated process restarted from its callback stays in the list).
  void Start();
  void Terminate();
  void Cancel();

  void InvokeTerminateCallback();
  MulticastCallback<>& TerminateCallback() { return terminateCallback_; }
  CallbackId AddTerminateCallback(std::function<void()> callback) { return terminateCallback_.Add(std::move(callback)); }
  template <class T, class C>
  CallbackId AddTerminateCallback(T* target, void (C::*method)()) {
    return terminateCallback_.Add(target, method);
  }
  bool RemoveTerminateCallback(CallbackId id) { return terminateCallback_.Remove(id); }
  template <class T, class C>
  bool RemoveTerminateCallback(T* target, void (C::*method)()) {
    return terminateCallback_.Remove(target, method);
  }

  // Launched (in order) at the end of the pass in which this process ends normally.
  std::vector<std::shared_ptr<Process>>& Attached() { return attached_; }
  const std::vector<std::shared_ptr<Process>>& Attached() const { return attached_; }

  virtual void Update(float dt) = 0;
  virtual void OnBegin() = 0;
  virtual void OnTerminate() = 0;

 private:
  MulticastCallback<> terminateCallback_;
  ProcessState state_ = ProcessState::CREATED;
  std::vector<std::shared_ptr<Process>> attached_;
};

}  // namespace Kestrel::Core::Runtime
