#pragma once
// The one entry point of analytics: fans each call out to the trackers, one per analytics
// service, in the order of `trackerTypes`, and keeps the attribution controller.
//
// Promises:
// - Initialize() (the seam's Init) builds the trackers from `trackerTypes`, skipping a type
//   outside the enumeration, and calls each one's Init. Events before it reach no tracker.
// - While CanCollectUserData() is false, no event, user property, level call, attribution start
//   or ad revenue reaches anything; screen views still reach the trackers.
// - LogEvent takes the typed form of the tracker interface whose shape the parameters have (no
//   parameter; one text or 32-bit integer pair; two texts, text and integer, two integers; three
//   texts, two texts and an integer) and sends every other shape as a parameter list, which keeps
//   64-bit integers and doubles as they are.
// - Every call is also written to the log ("Tracking event finish_level level=1-1 result=Win"),
//   but what the log filter drops is recorded all the same.
// - Flush, and the manager's end, write out and send what the backends keep.
// Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "services/tracking/adjust_controller.h"
#include "services/tracking/i_analytics_sink.h"
#include "services/tracking/i_facebook_sdk.h"
#include "services/tracking/i_tracker.h"
#include "services/tracking/i_tracking.h"

namespace engine {
class Engine;
}

namespace Kestrel::Tracking {

// What the trackers' services hand their records to. Any may be null: a Firebase tracker needs
// `analytics`, a Facebook tracker `facebook`, and attribution without `attribution` only logs.
struct TrackingBackends {
  std::shared_ptr<IAnalyticsSink> analytics;
  std::shared_ptr<IFacebookSdk> facebook;
  std::shared_ptr<IAttributionSdk> attribution;
};

class TrackingManager final : public ITracking {
 public:
  static constexpr std::string_view LOG = "tracking";

  // Records nothing anywhere; the calls are only logged.
  TrackingManager() = default;
  // With `isAutoInit` the trackers are built at once, as the singleton's init hook would.
  TrackingManager(engine::Engine& eng, std::vector<TrackerType> types, TrackingBackends backends,
                  bool isAutoInit = false);
  ~TrackingManager() override;
  TrackingManager(const TrackingManager&) = delete;
  TrackingManager& operator=(const TrackingManager&) = delete;

  std::vector<TrackerType> trackerTypes;

  void Initialize();
  const std::vector<std::unique_ptr<ITracker>>& Trackers() const { return trackers_; }
  AdjustController& Adjust() { return adjust_; }

  bool CanCollectUserData() const { return canCollectUserData_; }
  void SetEnableUserDataCollected(bool enabled);

  void TrackScreen(std::string_view screen);
  // Any form of ITracker::TrackEvent, forwarded while collecting.
  template <class... Args>
  void TrackEvent(std::string_view eventName, const Args&... args) {
    if (!canCollectUserData_) return;
    for (const auto& tracker : trackers_) tracker->TrackEvent(eventName, args...);
  }
  void TrackUserProperty(std::string_view propertyName, std::string_view propertyValue);
  void TrackLevelStart(int level);
  void TrackLevelCompleted(int level, int playTime);
  void TrackLevelFail(int level, int playTime);

  // ITracking
  void InitGameAnalytics() override;
  void Init() override { Initialize(); }
  void StartAttributionManual() override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name, const Params& params = {}) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void Flush() override;

 private:
  void Dispatch(std::string_view name, const Params& params);

  engine::Engine* engine_ = nullptr;
  // Before the trackers, which use them until their own end.
  TrackingBackends backends_;
  AdjustController adjust_;
  std::vector<std::unique_ptr<ITracker>> trackers_;
  bool canCollectUserData_ = true;
};

}  // namespace Kestrel::Tracking
