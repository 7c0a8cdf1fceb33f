/*
 * Checks the conversion between moments and a stored count of seconds since the start of 2015,
 * along with duration text and the current time. The zone comes from the running engine's clock,
 * so each test first creates an engine with a fake clock and only then calls the converters. The
 * count measures real elapsed seconds, which makes daylight saving changes the critical dates.
 */
#include "core/utils/time_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <date/tz.h>

#include "core/utils/ks_date_time.h"
#include "engine/engine.h"

using Kestrel::Core::Runtime::Utils::DateTime;
using Kestrel::Core::Runtime::Utils::KS_DateTime;
using Kestrel::Core::Runtime::Utils::TimeUtils;
using namespace std::chrono_literals;

namespace {

engine::SystemTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return engine::LocalToSystem(date::locate_zone("UTC"), y, mo, d, h, mi, s);
}

// The options own the fake clock and hand it to the engine, so a test that wants to move time must
// reach it through GetClock.
engine::EngineOptions InZone(const std::string& zone, engine::SystemTime now = Utc(2020, 6, 1)) {
  engine::EngineOptions o;
  o.consoleLog = false;
  o.clock = std::make_unique<engine::FakeClock>(now, zone);
  return o;
}

}  // namespace

TEST(TimeUtils, FormatTimeShowsTheTwoLargestParts) {
  struct Case {
    std::int64_t seconds;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {-5, "0s"},        {0, "0s"},         {1, "1s"},          {45, "45s"},       {60, "1m "},
      {65, "1m 5s"},     {120, "2m "},      {3599, "59m 59s"},  {3600, "1h:"},     {3605, "1h:5s"},
      {3661, "1h:1m"},   {7200, "2h:"},     {86400, "1d:"},     {86405, "1d:5s"},  {86460, "1d:1m"},
      {90061, "1d:1h"},  {93784, "1d:2h"},  {172800, "2d:"},    {1000000, "11d:13h"},
  };
  // Parts equal to zero are skipped, so 3605 gives "1h:5s" with no minutes. 90061 is one day,
  // hour, minute and second, and only the first two appear. A separator stays even when nothing
  // follows, as in "1m " and "1h:".
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtils::FormatTime(c.seconds), c.shown) << c.seconds << " s";
  }
}

TEST(TimeUtils, EpochIsNewYear2015InTheClockZone) {
  struct Case {
    const char* zone;
    engine::SystemTime utc;
  };
  const std::vector<Case> cases = {
      {"UTC", Utc(2015, 1, 1)},
      {"Europe/Berlin", Utc(2014, 12, 31, 23)},
      {"America/New_York", Utc(2015, 1, 1, 5)},
  };
  for (const auto& c : cases) {
    // A new engine per case: the epoch depends on the zone of the clock that is current when it is
    // asked for.
    engine::Engine eng{InZone(c.zone)};
    const DateTime epoch = TimeUtils::Jan1st2015();
    EXPECT_EQ(epoch.ToSystemTime(), c.utc) << c.zone;
    EXPECT_EQ(epoch.ToString(), "2015-01-01 00:00:00") << c.zone;
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(epoch), 0) << c.zone;
  }
}

TEST(TimeUtils, SecondsCountElapsedTimeAcrossDaylightSavingChanges) {
  for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
    engine::Engine eng{InZone(zone)};
    const auto* z = eng.GetClock().Zone();
    // Summer time took an hour out of the first half of 2015.
    const DateTime july = DateTime::FromLocal(z, 2015, 7, 1);
    // January to June 2015 has 181 days, and the hour skipped in spring makes the real span 3600
    // seconds shorter than 181 full days.
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(july), 181 * TimeUtils::secondsPerDay - 3600) << zone;
    EXPECT_EQ(TimeUtils::ConvertToDateTime(181 * TimeUtils::secondsPerDay - 3600).ToString(), "2015-07-01 00:00:00")
        << zone;
  }
}

TEST(TimeUtils, ConversionRoundTripsDropOnlyTheFraction) {
  struct Case {
    const char* zone;
    engine::SystemTime utc;
  };
  const std::vector<Case> cases = {
      // Berlin: the hour before and after the spring change, both passes through the autumn hour.
      {"Europe/Berlin", Utc(2015, 3, 29, 0, 59, 59)},
      {"Europe/Berlin", Utc(2015, 3, 29, 1, 0, 0)},
      {"Europe/Berlin", Utc(2015, 10, 25, 0, 30, 0)},  // 02:30 summer time
      {"Europe/Berlin", Utc(2015, 10, 25, 1, 30, 0)},  // 02:30 winter time
      // New York: 2021's autumn change, both 01:30s.
      {"America/New_York", Utc(2021, 11, 7, 5, 30, 0)},
      {"America/New_York", Utc(2021, 11, 7, 6, 30, 0)},
      // Before the epoch.
      {"America/New_York", Utc(2014, 6, 1, 12, 0, 0)},
  };
  for (const auto& c : cases) {
    engine::Engine eng{InZone(c.zone)};
    const DateTime t(c.utc + 750ms, eng.GetClock().Zone());
    const std::int64_t s = TimeUtils::ConvertToTimeInSecond(t);
    const DateTime back = TimeUtils::ConvertToDateTime(s);
    // The count is cut toward zero, so the 750 ms vanish after the epoch. Before it the cut moves
    // the moment later: 1.25 seconds before the epoch is stored as -1, which is a quarter second
    // on, at the next whole second.
    const DateTime expected(c.utc + (s >= 0 ? 0ms : 1000ms), eng.GetClock().Zone());
    EXPECT_EQ(back, expected) << c.zone << " " << t.ToString();
    EXPECT_EQ(back.Zone(), eng.GetClock().Zone());
    // One real hour later is 3600 stored seconds later, even across the change.
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(t.AddHours(1)) - s, 3600) << c.zone << " " << t.ToString();
  }
  // The two passes through Berlin's repeated hour are different stored moments.
  engine::Engine eng{InZone("Europe/Berlin")};
  // Both moments read 02:30 on the local clock, so going through local fields would make this
  // difference 0.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(Utc(2015, 10, 25, 1, 30)) -
                TimeUtils::ConvertToTimeInSecond(Utc(2015, 10, 25, 0, 30)),
            3600);
}

TEST(TimeUtils, FractionIsCutTowardZero) {
  engine::Engine eng{InZone("UTC")};
  const engine::SystemTime epoch = Utc(2015, 1, 1);
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(epoch + 1999ms), 1);
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(epoch - 1500ms), -1);
  // Moments less than a second before the epoch also give 0, so that value covers almost two
  // seconds around it.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(epoch - 999ms), 0);
  EXPECT_EQ(TimeUtils::ConvertToDateTime(-86400).ToString(), "2014-12-31 00:00:00");
}

TEST(TimeUtils, DamagedSecondCountIsClampedAndReported) {
  engine::Engine eng{InZone("UTC")};
  const DateTime far = TimeUtils::ConvertToDateTime(std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "out of range"));
  // Converting the clamped moment back yields exactly the limit, so a damaged count settles on a
  // value that survives further round trips.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(far), TimeUtils::MAX_STORED_SECONDS);
  // The lower limit mirrors the upper one.
  const DateTime early = TimeUtils::ConvertToDateTime(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(early), -TimeUtils::MAX_STORED_SECONDS);
}

TEST(KS_DateTime, NowIsTheTrustedTimeInTheClockZone) {
  engine::Engine eng{InZone("Europe/Berlin", Utc(2022, 5, 10, 8))};
  // The cast is valid because InZone put a FakeClock into the options.
  auto& clock = static_cast<engine::FakeClock&>(eng.GetClock());
  clock.SetDeviceOnly(Utc(2030, 1, 1));  // the player moved the phone's clock

  const DateTime now = KS_DateTime::Now();
  // Still 2022: the device time set above has no influence on Now().
  EXPECT_EQ(now.ToSystemTime(), Utc(2022, 5, 10, 8));
  // Berlin is on summer time in May, two hours ahead of UTC.
  EXPECT_EQ(now.ToString(), "2022-05-10 10:00:00");
  EXPECT_EQ(KS_DateTime::Zone(), date::locate_zone("Europe/Berlin"));

  // Advancing the clock does move Now(), by the same 90 seconds.
  clock.Advance(90s);
  EXPECT_EQ(KS_DateTime::Now().ToString(), "2022-05-10 10:01:30");
}
