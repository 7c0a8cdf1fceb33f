#pragma once
// Calendar-day operations on the game's moments, in each moment's own zone.
#include "core/utils/date_time.h"

namespace Kestrel::Core::Runtime::Extensions {

class DateTimeExtensions {
 public:
  using DateTime = Utils::DateTime;

  // 00:00:00 of the same calendar day.
  static DateTime Midnight(const DateTime& d) { return d.Date(); }
  // The same wall-clock time on the next calendar day.
  static DateTime Tomorrow(const DateTime& d) { return d.AddDays(1); }
  static DateTime TomorrowMidnight(const DateTime& d) { return Midnight(Tomorrow(d)); }
  static bool IsSameDay(const DateTime& a, const DateTime& b) { return Midnight(a) == Midnight(b); }
};

}  // namespace Kestrel::Core::Runtime::Extensions
