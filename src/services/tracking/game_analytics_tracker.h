/*
 * Gives every tracker call an empty body, so the manager can hold and call this tracker like the
 * others without a special case.
 */
#pragma once
// The GameAnalytics tracker sends nothing: that SDK is only started, by start-up.
#include "services/tracking/typed_event_tracker.h"

namespace Kestrel::Tracking {

class GameAnalyticsTracker final : public TypedEventTracker {
 public:
  using TypedEventTracker::TrackEvent;
  void Init() override {}
  void TrackScreen(std::string_view) override {}
  void TrackEvent(std::string_view, const ParameterList&) override {}
  void TrackUserProperty(std::string_view, std::string_view) override {}
  void SetCollectDataEnabled(bool) override {}
  void TrackLevelStart(int) override {}
  void TrackLevelCompleted(int, int) override {}
  void TrackLevelFail(int, int) override {}

 protected:
  // The typed TrackEvent overloads of the base class end here, so this one body silences them all.
  void TrackPairs(std::string_view, const std::vector<TrackerParam>&) override {}
};

}  // namespace Kestrel::Tracking
