/*
 * Drives a counter from per-frame time and reports each step; a countdown from 2 to 0 reports 2,
 * 1, 0.
 */
#include "core/process/count_down_process_base.h"

namespace Kestrel::Core::Runtime {

void CountDownProcessBase::OnBegin() {
  counter_.Begin();
  timeUpdateCallback_.Invoke(counter_.Current());
}

void CountDownProcessBase::Update(float dt) {
  // Time passing while held is not gathered, so the count resumes where it stood.
  if (IsHeld()) return;
  if (!counter_.Accumulate(dt)) return;
  TimedUpdate();
  if (counter_.GoesOn()) {
    counter_.ResetTimer();
  } else {
    SetState(ProcessState::TERMINATED);
  }
}

void CountDownProcessBase::OnTerminate() { counter_.Finish(); }

void CountDownProcessBase::TimedUpdate() { timeUpdateCallback_.Invoke(counter_.Current()); }

}  // namespace Kestrel::Core::Runtime
