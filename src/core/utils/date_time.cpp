/*
 * Turns an instant and a zone into calendar fields and back. The field readers convert the instant
 * through Local on each call, then take the date from LocalDays or the clock from TimeOfDay;
 * nothing is cached. Date and AddDays go the other way: they work out a local time and let
 * FromLocal map it to an instant.
 */
#include "core/utils/date_time.h"

#include <date/date.h>
#include <date/iso_week.h>

namespace Kestrel::Core::Runtime::Utils {

namespace {
const date::time_zone* Utc() {
  // Looked up on the first call and kept; if the lookup throws, the next call tries again.
  static const date::time_zone* utc = date::locate_zone("UTC");
  return utc;
}

date::year_month_day Ymd(date::local_days days) { return date::year_month_day{days}; }
}  // namespace

DateTime::DateTime(engine::SystemTime instant, const date::time_zone* zone) : instant_(instant), zone_(zone) {}

DateTime DateTime::FromLocal(const date::time_zone* zone, LocalTime local) {
  const date::time_zone* z = zone ? zone : Utc();
  // Without a choose argument, to_sys throws for a local time that is skipped or occurs twice.
  return DateTime(z->to_sys(local, date::choose::earliest), z);
}

DateTime DateTime::FromLocal(const date::time_zone* zone, int year, int month, int day, int hour, int minute,
                             int second) {
  const date::local_days days{date::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
  // The clock parts are added as durations, so they may overflow: hour 25 on day 5 becomes 01:00
  // on day 6.
  const LocalTime local{days + std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second}};
  return FromLocal(zone, local);
}

const date::time_zone* DateTime::Zone() const { return zone_ ? zone_ : Utc(); }

DateTime::LocalTime DateTime::Local() const { return Zone()->to_local(instant_); }

// Floor rounds down before 1970 too, where a plain cast would round toward zero and give the
// following day.
date::local_days DateTime::LocalDays() const { return date::floor<date::days>(Local()); }

int DateTime::Year() const { return static_cast<int>(Ymd(LocalDays()).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Ymd(LocalDays()).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Ymd(LocalDays()).day())); }

int DateTime::Hour() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(TimeOfDay()).count());
}
int DateTime::Minute() const {
  // The cast counts minutes since midnight: 13:45 gives 825, and 825 % 60 is 45.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(TimeOfDay()).count() % 60);
}
int DateTime::Second() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(TimeOfDay()).count() % 60);
}
int DateTime::Millisecond() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(TimeOfDay()).count() % 1000);
}

Utils::DayOfWeek DateTime::DayOfWeek() const {
  // c_encoding runs from 0 for Sunday to 6 for Saturday, matching the enum, so a cast is enough.
  return static_cast<Utils::DayOfWeek>(date::weekday{LocalDays()}.c_encoding());
}

int DateTime::DayOfYear() const {
  const date::local_days days = LocalDays();
  const date::local_days jan1{Ymd(days).year() / date::January / 1};
  // The difference is 0 on the first day of January, hence the 1; the first of February gives 31 +
  // 1 = 32.
  return static_cast<int>((days - jan1).count()) + 1;
}

int DateTime::IsoWeekOfYear() const {
  return static_cast<int>(static_cast<unsigned>(iso_week::year_weeknum_weekday{LocalDays()}.weeknum()));
}

// Can differ from Year near the turn of the year: a 1 January that falls on a Friday belongs to
// the previous year's last week.
int DateTime::IsoWeekYear() const {
  return static_cast<int>(iso_week::year_weeknum_weekday{LocalDays()}.year());
}

// In a zone whose clock change skips midnight, the result reads as the first time after the gap.
DateTime DateTime::Date() const { return FromLocal(Zone(), LocalTime{LocalDays()}); }

DateTime::Duration DateTime::TimeOfDay() const {
  const LocalTime local = Local();
  return local - date::floor<date::days>(local);
}

DateTime DateTime::AddDays(int days) const {
  // Days are added to the local time, so across a clock change the instant may move by 23 or 25
  // hours.
  return FromLocal(Zone(), Local() + date::days{days});
}

std::string DateTime::ToString() const {
  return date::format("%Y-%m-%d %H:%M:%S", date::floor<std::chrono::seconds>(Local()));
}

}  // namespace Kestrel::Core::Runtime::Utils
