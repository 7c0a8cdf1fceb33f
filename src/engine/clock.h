#pragma once
// Device time and the trusted "now". The trusted now never moves back past a moment it has
// already reported and, while the game runs, advances with the monotonic clock, so changing the
// device's clock during play does not move it. Tests use FakeClock.
#include <chrono>
#include <string>

namespace date { class time_zone; }

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;
using Seconds = std::chrono::seconds;

class IClock {
 public:
  virtual ~IClock() = default;
  // What the device says the time is (the player can change it).
  virtual SystemTime DeviceNow() = 0;
  // The moment game rules use.
  virtual SystemTime TrustedNow() = 0;
  // The time zone that local midnights and calendar days are computed in.
  virtual const date::time_zone* Zone() const = 0;
  // Raises the floor of the trusted now, e.g. to the last moment a previous run reported.
  virtual void RaiseTrustedFloor(SystemTime moment) = 0;
};

class SystemClock final : public IClock {
 public:
  SystemClock();
  SystemTime DeviceNow() override;
  SystemTime TrustedNow() override;
  const date::time_zone* Zone() const override { return zone_; }
  void RaiseTrustedFloor(SystemTime moment) override;

 private:
  SystemTime startWall_;
  std::chrono::steady_clock::time_point startSteady_;
  SystemTime lastReported_;
  const date::time_zone* zone_;
};

class FakeClock final : public IClock {
 public:
  // zoneName: an IANA name such as "Europe/Berlin"; empty means UTC.
  explicit FakeClock(SystemTime start, const std::string& zoneName = "UTC");
  SystemTime DeviceNow() override { return device_; }
  SystemTime TrustedNow() override;
  const date::time_zone* Zone() const override { return zone_; }
  void RaiseTrustedFloor(SystemTime moment) override;

  // Moves both device and trusted time forward.
  void Advance(std::chrono::system_clock::duration d);
  void Set(SystemTime t);
  // Moves only the device's clock, as a player changing the phone's time would.
  void SetDeviceOnly(SystemTime t) { device_ = t; }
  void SetZone(const std::string& zoneName);

 private:
  SystemTime device_;
  SystemTime trusted_;
  SystemTime lastReported_;
  const date::time_zone* zone_;
};

// Parses "YYYY-MM-DD HH:MM:SS" as local time in the given zone (a test and tool helper).
SystemTime LocalToSystem(const date::time_zone* zone, int year, int month, int day, int hour = 0,
                         int minute = 0, int second = 0);

}  // namespace engine
