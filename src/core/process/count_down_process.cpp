/*
 * Reports the start number, then one lower number per gathered second until the end number
 * terminates it.
 */
#include "core/process/count_down_process.h"

namespace Kestrel::Core::Runtime {

void CountDownProcess::OnBegin() {
  counter_.Begin();
  timeUpdateCallback_.Invoke(counter_.Current());
}

void CountDownProcess::Update(float dt) {
  if (!counter_.Accumulate(dt)) return;
  TimedUpdate();
  if (counter_.GoesOn()) {
    counter_.ResetTimer();
  } else {
    SetState(ProcessState::TERMINATED);
  }
}

// Also brings a countdown terminated early to its end number.
void CountDownProcess::OnTerminate() { counter_.Finish(); }

void CountDownProcess::TimedUpdate() { timeUpdateCallback_.Invoke(counter_.Current()); }

}  // namespace Kestrel::Core::Runtime
