#pragma once
// The same countdown as CountDownProcess, as a process family of its own (it is not a
// CountDownProcess), with an isPause flag. The flag only ever held an iPhone build's countdown;
// this game never runs there, so a set flag changes nothing here.
#include "core/process/count_down_process_base.h"

namespace Kestrel::Core::Runtime {

class CountDownProcessPause : public CountDownProcessBase {
 public:
  static constexpr bool PAUSE_HONOURED_ON_THIS_PLATFORM = false;

  using CountDownProcessBase::CountDownProcessBase;

  bool IsPause() const { return isPause_; }
  void SetIsPause(bool pause) { isPause_ = pause; }

 protected:
  bool IsHeld() const override { return isPause_ && PAUSE_HONOURED_ON_THIS_PLATFORM; }

 private:
  bool isPause_ = false;
};

}  // namespace Kestrel::Core::Runtime
