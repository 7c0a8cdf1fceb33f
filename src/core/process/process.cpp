/*
 * Holds a process's state changes; Terminate and Cancel only set the state.
 */
#include "core/process/process.h"

#include "engine/log.h"

namespace Kestrel::Core::Runtime {

Process::Process() { attached_.reserve(ATTACHED_CAPACITY); }

void Process::Start() {
  // Set first, so a state chosen inside OnBegin is not overwritten.
  state_ = ProcessState::STARTED;
  OnBegin();
}

void Process::Terminate() { state_ = ProcessState::TERMINATED; }

void Process::Cancel() {
  engine::Log::Info("count down Cancel");
  state_ = ProcessState::CANCELLED;
}

void Process::InvokeTerminateCallback() { terminateCallback_.Invoke(); }

}  // namespace Kestrel::Core::Runtime
