#pragma once
// What start-up, the game manager and the features ask of analytics.
//
// Contract:
// - InitGameAnalytics starts the analytics SDK itself, before the remote values are known; Init
//   starts the tracking layer once they are in. Start-up calls each once, in that order.
// - StartAttributionManual starts attribution by hand, once the ad SDK is up.
// - SetUserProperty and LogEvent may come at any time, before Init too; parameters are text and
//   keep their order. Nothing is answered: what cannot be delivered is the implementation's to
//   keep or drop, never an error for the caller.
// Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel::Tracking {

class ITracking {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  virtual ~ITracking() = default;
  virtual void InitGameAnalytics() = 0;
  virtual void Init() = 0;
  virtual void StartAttributionManual() = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const Params& params = {}) = 0;
};

}  // namespace Kestrel::Tracking
