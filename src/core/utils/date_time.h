#pragma once
// A moment as the game reads it: an instant plus the time zone its calendar fields are read in
// (the clock's zone). Equality and order compare the instants. Calendar arithmetic (days, weekday,
// ISO week, midnight) goes through the zone's rules, so it stays right across daylight-saving
// changes: AddDays keeps the wall-clock time, while AddHours/AddMinutes/AddSeconds add elapsed time.
#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

#include <date/tz.h>

#include "engine/clock.h"

namespace Kestrel::Core::Runtime::Utils {

enum class DayOfWeek : std::uint8_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6,
};

class DateTime {
 public:
  using Duration = std::chrono::system_clock::duration;
  using LocalTime = date::local_time<Duration>;

  // 1970-01-01 00:00:00 UTC.
  DateTime() = default;
  // zone null means UTC.
  DateTime(engine::SystemTime instant, const date::time_zone* zone);

  // A wall-clock time in the zone. A time skipped by a daylight-saving change maps to the moment
  // of the change; a repeated one to its first occurrence.
  static DateTime FromLocal(const date::time_zone* zone, LocalTime local);
  static DateTime FromLocal(const date::time_zone* zone, int year, int month, int day, int hour = 0,
                            int minute = 0, int second = 0);

  engine::SystemTime ToSystemTime() const { return instant_; }
  const date::time_zone* Zone() const;
  LocalTime Local() const;
  // The same instant read in another zone.
  DateTime InZone(const date::time_zone* zone) const { return DateTime(instant_, zone); }

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  Utils::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;  // 1..366
  // ISO 8601 week (Monday first; week 1 holds the year's first Thursday) and the year it belongs to.
  int IsoWeekOfYear() const;
  int IsoWeekYear() const;

  // 00:00:00 of the same calendar day.
  DateTime Date() const;
  // Wall-clock time since the calendar day began.
  Duration TimeOfDay() const;

  DateTime AddDays(int days) const;
  DateTime AddHours(std::int64_t hours) const { return Add(std::chrono::hours{hours}); }
  DateTime AddMinutes(std::int64_t minutes) const { return Add(std::chrono::minutes{minutes}); }
  DateTime AddSeconds(std::int64_t seconds) const { return Add(std::chrono::seconds{seconds}); }
  DateTime Add(Duration d) const { return DateTime(instant_ + d, zone_); }

  // "YYYY-MM-DD HH:MM:SS" in the zone, for logs and tools.
  std::string ToString() const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.instant_ == b.instant_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.instant_ <=> b.instant_;
  }
  friend Duration operator-(const DateTime& a, const DateTime& b) { return a.instant_ - b.instant_; }
  friend DateTime operator+(const DateTime& a, Duration d) { return a.Add(d); }
  friend DateTime operator-(const DateTime& a, Duration d) { return a.Add(-d); }

 private:
  date::local_days LocalDays() const;

  engine::SystemTime instant_{};
  const date::time_zone* zone_ = nullptr;
};

}  // namespace Kestrel::Core::Runtime::Utils
