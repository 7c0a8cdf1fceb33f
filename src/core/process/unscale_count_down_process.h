#pragma once
// Countdowns in real time: they ignore the dt they are given and advance by the engine's unscaled
// frame time, so game speed and a time scale of 0 leave them alone (key refills, ad timers).
#include "core/process/count_down_process.h"
#include "core/process/count_down_process_pause.h"

namespace Kestrel::Core::Runtime {

class UnscaleCountDownProcess : public CountDownProcess {
 public:
  using CountDownProcess::CountDownProcess;
  void Update(float dt) override;
};

class UnscaleCountDownProcessPause : public CountDownProcessPause {
 public:
  using CountDownProcessPause::CountDownProcessPause;
  void Update(float dt) override;
};

}  // namespace Kestrel::Core::Runtime
