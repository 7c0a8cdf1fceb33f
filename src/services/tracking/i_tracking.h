#pragma once
// What start-up, the game manager and the features ask of analytics.
//
// Contract:
// - InitGameAnalytics starts the analytics SDK itself, before the remote values are known; Init
//   starts the tracking layer once they are in. Start-up calls each once, in that order.
// - StartAttributionManual starts attribution by hand, once the ad SDK is up.
// - SetUserProperty and LogEvent may come at any time, before Init too; parameters are typed
//   (text, 64-bit integer, double) and keep their order. Nothing is answered: what cannot be
//   delivered is the implementation's to keep or drop, never an error for the caller.
// - TrackAdRevenue hands an impression's revenue to attribution; Flush writes out what is kept
//   and sends it on now (the game calls it where it saves). Both may be ignored by an
//   implementation that keeps nothing.
// Main thread only.
#include <string>
#include <string_view>

#include "services/tracking/param_value.h"

namespace Kestrel::Tracking {

// One ad impression's revenue as the attribution service takes it.
struct AdRevenue {
  std::string source;  // the mediation SDK, "applovin_max_sdk"
  double revenue = 0;
  std::string currency;  // "USD"
  std::string network;
  std::string unit;
  std::string placement;
};

class ITracking {
 public:
  using Params = Tracking::Params;

  virtual ~ITracking() = default;
  virtual void InitGameAnalytics() = 0;
  virtual void Init() = 0;
  virtual void StartAttributionManual() = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const Params& params = {}) = 0;
  virtual void TrackAdRevenue(const AdRevenue&) {}
  virtual void Flush() {}
};

}  // namespace Kestrel::Tracking
