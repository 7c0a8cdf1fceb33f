/*
 * Checks calendar arithmetic on moments that carry a time zone. A DateTime is built either from a
 * UTC moment plus a zone or from local clock fields, and the tests compare both the underlying
 * moment and the local text. The chosen dates sit where the two drift apart: zone offsets that
 * move the date, daylight saving changes, leap days and the turn of ISO week years.
 */
#include "core/utils/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <date/tz.h>

#include "core/utils/date_time_extensions.h"

using Kestrel::Core::Runtime::Extensions::DateTimeExtensions;
using Kestrel::Core::Runtime::Utils::DateTime;
using Kestrel::Core::Runtime::Utils::DayOfWeek;
using namespace std::chrono_literals;

namespace {

// Returns a pointer into the time zone database, so zones can be compared by address. The date
// library throws for a name it does not know.
const date::time_zone* Zone(const char* name) { return date::locate_zone(name); }

// Builds expected moments independently of DateTime, so a fault in its own conversion cannot
// cancel itself out in a comparison.
engine::SystemTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return engine::LocalToSystem(Zone("UTC"), y, mo, d, h, mi, s);
}

}  // namespace

TEST(DateTimeExtensions, MidnightIsTheStartOfTheLocalDay) {
  struct Case {
    const char* zone;
    engine::SystemTime moment;
    engine::SystemTime midnight;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"UTC", Utc(2023, 4, 5, 13, 14, 15), Utc(2023, 4, 5), "2023-04-05 00:00:00"},
      // 23:30 UTC is already the next day in Berlin.
      {"Europe/Berlin", Utc(2023, 4, 5, 23, 30), Utc(2023, 4, 5, 22), "2023-04-06 00:00:00"},
      // 03:00 UTC is still the previous evening in New York.
      {"America/New_York", Utc(2023, 4, 6, 3), Utc(2023, 4, 5, 4), "2023-04-05 00:00:00"},
      // The day of the spring change began at 00:00 winter time.
      {"Europe/Berlin", Utc(2015, 3, 29, 20), Utc(2015, 3, 28, 23), "2015-03-29 00:00:00"},
      // The autumn change day began at 00:00 summer time.
      {"America/New_York", Utc(2021, 11, 7, 20), Utc(2021, 11, 7, 4), "2021-11-07 00:00:00"},
      // Sao Paulo's clocks jumped from 00:00 to 01:00 on 2018-11-04: that day began at 01:00.
      {"America/Sao_Paulo", Utc(2018, 11, 4, 15), Utc(2018, 11, 4, 3), "2018-11-04 01:00:00"},
  };
  for (const auto& c : cases) {
    const DateTime d(c.moment, Zone(c.zone));
    const DateTime m = DateTimeExtensions::Midnight(d);
    // The moment and the text are checked separately: a wrong offset could still print the right
    // local time, or the reverse.
    EXPECT_EQ(m.ToSystemTime(), c.midnight) << c.zone << " " << d.ToString();
    EXPECT_EQ(m.ToString(), c.shown) << c.zone;
    EXPECT_EQ(m.Zone(), d.Zone());
  }
}

TEST(DateTimeExtensions, IsSameDayFollowsTheLocalCalendar) {
  const auto* berlin = Zone("Europe/Berlin");
  const DateTime first = DateTime::FromLocal(berlin, 2023, 4, 5, 0, 0, 0);
  const DateTime last = DateTime::FromLocal(berlin, 2023, 4, 5, 23, 59, 59);
  const DateTime next = DateTime::FromLocal(berlin, 2023, 4, 6, 0, 0, 0);
  EXPECT_TRUE(DateTimeExtensions::IsSameDay(first, last));
  EXPECT_FALSE(DateTimeExtensions::IsSameDay(last, next));
  // One second after 23:59:59 is already the next local day, so closeness in time plays no part.
  EXPECT_FALSE(DateTimeExtensions::IsSameDay(last, last.AddSeconds(1)));
  // Same UTC date, different Berlin dates.
  EXPECT_FALSE(DateTimeExtensions::IsSameDay(DateTime(Utc(2023, 4, 5, 21), berlin), DateTime(Utc(2023, 4, 5, 22), berlin)));
}

TEST(DateTimeExtensions, TomorrowKeepsTheWallClockAcrossDaylightSavingChanges) {
  const auto* berlin = Zone("Europe/Berlin");
  struct Case {
    DateTime d;
    const char* tomorrow;
    // Real time between the two noon or evening readings. It is 23 hours when the clocks go
    // forward and 25 when they go back, while the displayed hour stays the same.
    std::chrono::hours elapsed;
  };
  const std::vector<Case> cases = {
      {DateTime::FromLocal(berlin, 2015, 3, 28, 12), "2015-03-29 12:00:00", 23h},
      {DateTime::FromLocal(berlin, 2015, 10, 24, 12), "2015-10-25 12:00:00", 25h},
      {DateTime::FromLocal(berlin, 2015, 12, 31, 18), "2016-01-01 18:00:00", 24h},
      {DateTime::FromLocal(berlin, 2016, 2, 28, 9), "2016-02-29 09:00:00", 24h},
  };
  for (const auto& c : cases) {
    const DateTime t = DateTimeExtensions::Tomorrow(c.d);
    EXPECT_EQ(t.ToString(), c.tomorrow);
    EXPECT_EQ(t - c.d, std::chrono::duration_cast<DateTime::Duration>(c.elapsed)) << c.tomorrow;
  }
  // Starts one second before the day ends. The result is still winter time, UTC+1, because the
  // clocks change only later that night, so local midnight is 23:00 UTC on the 28th.
  const DateTime tm = DateTimeExtensions::TomorrowMidnight(DateTime::FromLocal(berlin, 2015, 3, 28, 23, 59, 59));
  EXPECT_EQ(tm.ToString(), "2015-03-29 00:00:00");
  EXPECT_EQ(tm.ToSystemTime(), Utc(2015, 3, 28, 23));
}

// An ISO week belongs to the year that contains its Thursday. Monday 2014-12-29 has its Thursday
// on 2015-01-01, so it is week 1 of 2015. Sunday 2016-01-03 has its Thursday on 2015-12-31, so it
// is week 53 of 2015.
TEST(DateTime, IsoWeekAcrossYearBoundaries) {
  struct Case {
    const char* zone;
    engine::SystemTime moment;
    int week;
    int weekYear;
    DayOfWeek day;
  };
  const std::vector<Case> cases = {
      {"UTC", Utc(2015, 1, 1, 12), 1, 2015, DayOfWeek::Thursday},
      {"UTC", Utc(2014, 12, 29, 12), 1, 2015, DayOfWeek::Monday},
      {"UTC", Utc(2014, 12, 28, 12), 52, 2014, DayOfWeek::Sunday},
      {"UTC", Utc(2016, 1, 3, 12), 53, 2015, DayOfWeek::Sunday},
      {"UTC", Utc(2021, 1, 1, 12), 53, 2020, DayOfWeek::Friday},
      {"UTC", Utc(2019, 12, 30, 12), 1, 2020, DayOfWeek::Monday},
      // Monday 04 Jan 2016 03:00 UTC is still Sunday evening, week 53 of 2015, in New York.
      {"UTC", Utc(2016, 1, 4, 3), 1, 2016, DayOfWeek::Monday},
      {"America/New_York", Utc(2016, 1, 4, 3), 53, 2015, DayOfWeek::Sunday},
  };
  for (const auto& c : cases) {
    const DateTime d(c.moment, Zone(c.zone));
    EXPECT_EQ(d.IsoWeekOfYear(), c.week) << c.zone << " " << d.ToString();
    // The week year can differ from the calendar year, so a week number is only meaningful
    // together with this value.
    EXPECT_EQ(d.IsoWeekYear(), c.weekYear) << c.zone << " " << d.ToString();
    EXPECT_EQ(d.DayOfWeek(), c.day) << c.zone << " " << d.ToString();
  }
}

TEST(DateTime, CalendarFieldsAreLocal) {
  // Nine hours ahead, 23:30:15 on New Year's Eve becomes 08:30:15 on 1 January 2017, so year,
  // month, day and hour all differ from the UTC fields.
  const DateTime d(Utc(2016, 12, 31, 23, 30, 15) + 250ms, Zone("Asia/Tokyo"));  // UTC+9
  EXPECT_EQ(d.Year(), 2017);
  EXPECT_EQ(d.Month(), 1);
  EXPECT_EQ(d.Day(), 1);
  EXPECT_EQ(d.Hour(), 8);
  EXPECT_EQ(d.Minute(), 30);
  EXPECT_EQ(d.Second(), 15);
  EXPECT_EQ(d.Millisecond(), 250);
  EXPECT_EQ(d.DayOfYear(), 1);
  // The same moment seen in UTC is still 31 December 2016, and 2016 is a leap year, hence day 366.
  EXPECT_EQ(d.InZone(Zone("UTC")).DayOfYear(), 366);
  EXPECT_EQ(d.TimeOfDay(), std::chrono::duration_cast<DateTime::Duration>(8h + 30min + 15s + 250ms));
}

TEST(DateTime, LocalTimesThatDoNotExistOrRepeatAreResolved) {
  const auto* berlin = Zone("Europe/Berlin");
  // 02:30 was skipped on 2015-03-29: it maps to the moment of the change, 03:00 summer time.
  const DateTime skipped = DateTime::FromLocal(berlin, 2015, 3, 29, 2, 30);
  // The gap opens at 01:00 UTC, when 02:00 winter time becomes 03:00 summer time. The requested
  // half hour is dropped, not carried over to 03:30.
  EXPECT_EQ(skipped.ToSystemTime(), Utc(2015, 3, 29, 1));
  EXPECT_EQ(skipped.ToString(), "2015-03-29 03:00:00");
  // 02:30 happened twice on 2015-10-25: the first one is taken.
  EXPECT_EQ(DateTime::FromLocal(berlin, 2015, 10, 25, 2, 30).ToSystemTime(), Utc(2015, 10, 25, 0, 30));
  // A default moment reads as UTC.
  EXPECT_EQ(DateTime().ToString(), "1970-01-01 00:00:00");
}
