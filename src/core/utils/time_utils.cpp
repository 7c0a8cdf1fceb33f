/*
 * Converts between moments and second counts from a fixed epoch, and writes countdown text. Both
 * conversions take the epoch from the clock's zone at the time of the call, so a stored count
 * gives back the same moment only while that zone's epoch is unchanged. FormatTime works on plain
 * counts and needs no clock.
 */
#include "core/utils/time_utils.h"

#include <charconv>
#include <chrono>

#include "core/utils/ks_date_time.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
std::string& StrBuilder() {
  static std::string strBuilder;
  return strBuilder;
}

void AppendInt(std::string& out, std::int64_t v) {
  // The longest 64-bit value, the minimum with its sign, takes 20 characters, so to_chars cannot
  // run out of room.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}
}  // namespace

DateTime TimeUtils::Jan1st2015() { return Jan1st2015(KS_DateTime::Zone()); }

DateTime TimeUtils::Jan1st2015(const date::time_zone* zone) { return DateTime::FromLocal(zone, 2015, 1, 1); }

std::int64_t TimeUtils::ConvertToTimeInSecond(const DateTime& time) {
  return ConvertToTimeInSecond(time.ToSystemTime());
}

std::int64_t TimeUtils::ConvertToTimeInSecond(engine::SystemTime time) {
  // duration_cast truncates toward zero.
  return std::chrono::duration_cast<std::chrono::seconds>(time - Jan1st2015().ToSystemTime()).count();
}

DateTime TimeUtils::ConvertToDateTime(std::int64_t seconds) {
  // Testing both ends avoids taking an absolute value, which would overflow for the smallest
  // 64-bit number.
  if (seconds > MAX_STORED_SECONDS || seconds < -MAX_STORED_SECONDS) {
    engine::Log::Error("TimeUtils: stored time in seconds is out of range, clamped");
    seconds = seconds > 0 ? MAX_STORED_SECONDS : -MAX_STORED_SECONDS;
  }
  return Jan1st2015().AddSeconds(seconds);
}

std::string TimeUtils::FormatTime(std::int64_t seconds) {
  if (seconds <= 0) return "0s";
  // 90061 splits into 1 day, 1 hour, 1 minute and 1 second and returns "1d:1h" at the hour part.
  // Zero parts are skipped, not counted: 86700 gives "1d:5m".
  const std::int64_t days = seconds / secondsPerDay;
  const std::int64_t hours = seconds % secondsPerDay / secondsPerHour;
  const std::int64_t minutes = seconds % secondsPerHour / secondsPerMinute;
  const std::int64_t secs = seconds % secondsPerMinute;

  std::string& out = StrBuilder();
  out.clear();
  bool wrote = false;
  if (days > 0) {
    AppendInt(out, days);
    out += "d:";
    wrote = true;
  }
  if (hours > 0) {
    AppendInt(out, hours);
    out += 'h';
    if (wrote) return out;
    out += ':';
    wrote = true;
  }
  if (minutes > 0) {
    AppendInt(out, minutes);
    out += 'm';
    if (wrote) return out;
    out += ' ';
  }
  // At most one part has been written by now, so wrote needs no test here.
  if (secs > 0) {
    AppendInt(out, secs);
    out += 's';
  }
  return out;
}

}  // namespace Kestrel::Core::Runtime::Utils
