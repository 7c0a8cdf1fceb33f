#pragma once
// A whole-second countdown from startNumber to endNumber, reported through TimeUpdateCallback.
//
// Launching reports startNumber at once; then every full second of accumulated dt counts one
// down and reports it. Reaching endNumber sets TERMINATED, so the terminate callback runs on the
// next pass; that pass also updates the process once more, and as its timer was not reset the
// update callback then reports endNumber - 1 after the terminate callback. Update callbacks
// ignore values below the end. A frame of any length advances at most one tick.
#include "core/process/count_down_process_base.h"

namespace Kestrel::Core::Runtime {

class CountDownProcess : public CountDownProcessBase {
 public:
  using CountDownProcessBase::CountDownProcessBase;
};

}  // namespace Kestrel::Core::Runtime
