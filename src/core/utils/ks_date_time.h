#pragma once
// The game's "now": the trusted clock's time, read in the clock's zone. Daily resets, offline
// times, event windows and key refills all read the time through this call.
#include "core/utils/date_time.h"

namespace Kestrel::Core::Runtime::Utils {

class KS_DateTime {
 public:
  static DateTime Now();
  // The zone local days and midnights are computed in: the current engine's clock zone, UTC when
  // no engine exists.
  static const date::time_zone* Zone();
};

}  // namespace Kestrel::Core::Runtime::Utils
