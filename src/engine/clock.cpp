/*
 * Provides a system clock and a settable one, each keeping device time apart from trusted time,
 * and converts local calendar fields to system time. Trusted readings pass through the last
 * reported value, so they cannot step back.
 */
#include "engine/clock.h"

#include <algorithm>

#include <date/tz.h>

namespace engine {

namespace {
const date::time_zone* LocalZoneOrUtc() {
  try {
    return date::current_zone();
  } catch (const std::exception&) {
    return date::locate_zone("UTC");
  }
}
}  // namespace

// Members are initialised in declaration order, so lastReported_ must stay declared after
// startWall_.
SystemClock::SystemClock()
    : startWall_(std::chrono::system_clock::now()),
      startSteady_(std::chrono::steady_clock::now()),
      lastReported_(startWall_),
      zone_(LocalZoneOrUtc()) {}

SystemTime SystemClock::DeviceNow() { return std::chrono::system_clock::now(); }

SystemTime SystemClock::TrustedNow() {
  // Only steady time is added to the start: begun at 12:00:00, it reads 12:01:30 after 90 seconds,
  // whatever the device clock says.
  const auto elapsed = std::chrono::steady_clock::now() - startSteady_;
  const SystemTime now = startWall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
  lastReported_ = std::max(lastReported_, now);
  return lastReported_;
}

void SystemClock::RaiseTrustedFloor(SystemTime moment) {
  if (moment > lastReported_) {
    // Shift the base so the trusted time keeps advancing from the floor.
    startWall_ += moment - lastReported_;
    lastReported_ = moment;
  }
}

FakeClock::FakeClock(SystemTime start, const std::string& zoneName)
    : device_(start), trusted_(start), lastReported_(start), zone_(date::locate_zone(zoneName.empty() ? "UTC" : zoneName)) {}

SystemTime FakeClock::TrustedNow() {
  lastReported_ = std::max(lastReported_, trusted_);
  return lastReported_;
}

void FakeClock::RaiseTrustedFloor(SystemTime moment) {
  if (moment > trusted_) trusted_ = moment;
}

void FakeClock::Advance(std::chrono::system_clock::duration d) {
  device_ += d;
  trusted_ += d;
}

void FakeClock::Set(SystemTime t) {
  // trusted_ may move back here, but TrustedNow repeats its latest report until trusted_ passes
  // it.
  device_ = t;
  trusted_ = t;
}

void FakeClock::SetZone(const std::string& zoneName) { zone_ = date::locate_zone(zoneName); }

SystemTime LocalToSystem(const date::time_zone* zone, int year, int month, int day, int hour, int minute,
                         int second) {
  using namespace std::chrono;
  const date::local_days ld = date::local_days{date::year{year} / month / day};
  const date::local_seconds ls = ld + hours{hour} + minutes{minute} + std::chrono::seconds{second};
  // A local time that occurs twice when clocks go back takes the first occurrence; a skipped one
  // gives the moment of the change. Without this argument both would throw.
  return zone->to_sys(ls, date::choose::earliest);
}

}  // namespace engine
