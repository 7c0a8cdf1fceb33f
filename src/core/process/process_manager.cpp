#include "core/process/process_manager.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"

namespace Kestrel::Core::Runtime {

ProcessManager::ProcessManager() {
  processes_.reserve(PROCESSES_CAPACITY);
  toRemove_.reserve(TO_REMOVE_CAPACITY);
  toStart_.reserve(TO_START_CAPACITY);
}

void ProcessManager::LaunchProcess(std::shared_ptr<Process> process) {
  if (!process) {
    engine::Log::Error("Trying to launch a null process");
    return;
  }
  Process& p = *process;
  processes_.push_back(std::move(process));
  p.SetState(ProcessState::STARTED);
  p.OnBegin();
}

void ProcessManager::UpdateProcesses(float dt) {
  try {
    // Length read afresh: callbacks may launch processes that this pass must reach.
    for (std::size_t i = 0; i < processes_.size(); ++i) {
      // Our own reference: a callback may launch (and so reallocate the list) or drop the owner's.
      std::shared_ptr<Process> process = processes_[i];
      if (process->State() == ProcessState::CANCELLED) {
        CancelProcess(process);
      } else if (process->State() == ProcessState::TERMINATED) {
        TerminateProcess(process);
      }
      process->Update(dt);
    }
  } catch (...) {
    FinishPass();
    throw;
  }
  FinishPass();
}

void ProcessManager::FinishPass() {
  for (const auto& process : toRemove_) {
    auto it = std::find(processes_.begin(), processes_.end(), process);
    if (it != processes_.end()) processes_.erase(it);
  }
  toRemove_.clear();
  std::size_t i = 0;
  try {
    for (; i < toStart_.size(); ++i) LaunchProcess(toStart_[i]);
  } catch (...) {
    // The one that threw is already in the list: never launch it (or those before it) again.
    toStart_.erase(toStart_.begin(), toStart_.begin() + static_cast<std::ptrdiff_t>(i + 1));
    throw;
  }
  toStart_.clear();
}

void ProcessManager::TerminateProcess(const std::shared_ptr<Process>& process) {
  process->OnTerminate();
  process->InvokeTerminateCallback();
  // A callback that restarted (Start) or cancelled the process keeps it in the list.
  if (process->State() == ProcessState::TERMINATED) toRemove_.push_back(process);
  for (const auto& attached : process->Attached()) toStart_.push_back(attached);
}

void ProcessManager::CancelProcess(const std::shared_ptr<Process>& process) { toRemove_.push_back(process); }

bool ProcessManager::Contains(const Process* process) const {
  return std::any_of(processes_.begin(), processes_.end(), [process](const auto& p) { return p.get() == process; });
}

}  // namespace Kestrel::Core::Runtime
