#pragma once
// The game's time base and countdown text. Stored moments are whole seconds since Jan1st2015,
// 1 January 2015 00:00:00 in the local zone (the clock's zone). The seconds count elapsed time, so
// the difference of two stored moments is a true duration even across daylight-saving changes.
#include <cstdint>
#include <string>

#include "core/utils/date_time.h"
#include "engine/clock.h"

namespace Kestrel::Core::Runtime::Utils {

class TimeUtils {
 public:
  static constexpr std::int64_t secondsPerDay = 86400;
  static constexpr std::int64_t secondsPerHour = 3600;
  static constexpr std::int64_t secondsPerMinute = 60;
  static constexpr std::int64_t secondPerWeek = 604800;
  // Stored second counts beyond this (about 200 years) are damaged data: they are clamped to it.
  static constexpr std::int64_t MAX_STORED_SECONDS = 200LL * 366 * secondsPerDay;

  // 1 January 2015 00:00:00 in the clock's zone, or in the given zone.
  static DateTime Jan1st2015();
  static DateTime Jan1st2015(const date::time_zone* zone);

  // Whole seconds from Jan1st2015 to time, the fraction cut toward zero (negative before it).
  static std::int64_t ConvertToTimeInSecond(const DateTime& time);
  static std::int64_t ConvertToTimeInSecond(engine::SystemTime time);
  // Jan1st2015 plus that many seconds, in the clock's zone.
  static DateTime ConvertToDateTime(std::int64_t seconds);

  // Countdown text: the two largest non-zero parts, "1d:2h", "1h:5s", "1m 5s", "45s"; "0s" for
  // t <= 0. A lone whole minute keeps its trailing space ("1m "), a lone hour or day its colon.
  // Reuses one text builder: main thread only.
  static std::string FormatTime(std::int64_t seconds);
};

}  // namespace Kestrel::Core::Runtime::Utils
