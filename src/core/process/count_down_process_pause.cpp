/*
 * Runs the countdown steps for the variant carrying a pause flag, checked before any time is
 * gathered.
 */
#include "core/process/count_down_process_pause.h"

namespace Kestrel::Core::Runtime {

void CountDownProcessPause::OnBegin() {
  counter_.Begin();
  timeUpdateCallback_.Invoke(counter_.Current());
}

void CountDownProcessPause::Update(float dt) {
  if (isPause_ && PAUSE_HONOURED_ON_THIS_PLATFORM) return;
  if (!counter_.Accumulate(dt)) return;
  TimedUpdate();
  if (counter_.GoesOn()) {
    // Leftover time goes too: a 2.5 second frame counts one step and drops the rest.
    counter_.ResetTimer();
  } else {
    SetState(ProcessState::TERMINATED);
  }
}

void CountDownProcessPause::OnTerminate() { counter_.Finish(); }

void CountDownProcessPause::TimedUpdate() { timeUpdateCallback_.Invoke(counter_.Current()); }

}  // namespace Kestrel::Core::Runtime
