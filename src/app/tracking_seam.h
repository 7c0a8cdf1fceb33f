#pragma once
// What start-up and the game manager ask of analytics: the SDK start, the tracking manager's
// start, attribution, user properties and events with text parameters.
//
// LogOnlyTracking stands in until the analytics task brings the real tracking manager: it writes
// each call as an info line in the "tracking" category and sends nothing anywhere. Lines written
// after start-up has filtered the log are dropped with the rest of the info lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class ITracking {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  virtual ~ITracking() = default;
  // The analytics SDK itself (before the remote values are known).
  virtual void InitGameAnalytics() = 0;
  // The tracking manager, once the remote values are in.
  virtual void Init() = 0;
  // Attribution is started by hand once the ad SDK is up.
  virtual void StartAttributionManual() = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const Params& params = {}) = 0;
};

class LogOnlyTracking final : public ITracking {
 public:
  void InitGameAnalytics() override;
  void Init() override;
  void StartAttributionManual() override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  // "Tracking event start_with_internet value=True"
  void LogEvent(std::string_view name, const Params& params = {}) override;
};

}  // namespace app
