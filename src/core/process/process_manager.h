#pragma once
// Owns the running processes and advances them, once per frame, in launch order.
//
// One pass (UpdateProcesses):
// - walks the list by index, so a process launched during the pass (from any callback) is reached
//   and updated in that same pass;
// - a CANCELLED process is queued for removal; a TERMINATED one runs OnTerminate and its
//   terminate callback, is queued for removal unless the callback restarted or cancelled it, and
//   queues its attached processes; then every process, whatever its state, is updated once more;
// - after the walk the queued processes leave the list (first occurrence each) and the attached
//   ones are launched, in order.
// An exception from a callback stops the walk and reaches the caller, but the removals and
// launches queued so far still happen, so a terminated process is never terminated twice.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/process/process.h"

namespace Kestrel::Core::Runtime {

class ProcessManager {
 public:
  static constexpr std::size_t PROCESSES_CAPACITY = 100;
  static constexpr std::size_t TO_REMOVE_CAPACITY = 20;
  static constexpr std::size_t TO_START_CAPACITY = 20;

  ProcessManager();
  ProcessManager(const ProcessManager&) = delete;
  ProcessManager& operator=(const ProcessManager&) = delete;

  // Appends at once, sets STARTED and calls OnBegin. Launching a process that is still in the
  // list puts it there twice: relaunch only after it has been removed, or use a fresh object.
  void LaunchProcess(std::shared_ptr<Process> process);
  void UpdateProcesses(float dt);
  void TerminateProcess(const std::shared_ptr<Process>& process);
  void CancelProcess(const std::shared_ptr<Process>& process);

  const std::vector<std::shared_ptr<Process>>& Processes() const { return processes_; }
  std::size_t Count() const { return processes_.size(); }
  bool Contains(const Process* process) const;

 private:
  void FinishPass();

  std::vector<std::shared_ptr<Process>> processes_;
  std::vector<std::shared_ptr<Process>> toRemove_;
  std::vector<std::shared_ptr<Process>> toStart_;
};

}  // namespace Kestrel::Core::Runtime
