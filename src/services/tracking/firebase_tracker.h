#pragma once
// The Firebase Analytics mapping: events with typed parameters (texts, 64-bit integers, doubles),
// user properties and screen views, handed to the analytics sink as "firebase" records.
//
// A parameter list shorter than two elements is an event without parameters; otherwise it is
// read pair by pair: a name without a value logs "LogEvent: Event {0} _ parameter {1} miss
// value", a missing value or one of a kind the service cannot carry logs "Firebase Fail to
// convert {0} to String, long or double"; such pairs are skipped and the event is still sent.
#include <string_view>

#include "services/tracking/i_analytics_sink.h"
#include "services/tracking/typed_event_tracker.h"

namespace Kestrel::Tracking {

class FirebaseTracker final : public TypedEventTracker {
 public:
  static constexpr std::string_view NAME = "firebase";

  explicit FirebaseTracker(IAnalyticsSink& sink) : sink_(sink) {}

  bool canCollectData = true;

  using TypedEventTracker::TrackEvent;
  void Init() override {}
  void TrackScreen(std::string_view screen) override;
  void TrackEvent(std::string_view eventName, const ParameterList& parameterList) override;
  void TrackUserProperty(std::string_view propertyName, std::string_view propertyValue) override;
  void SetCollectDataEnabled(bool enabled) override { canCollectData = enabled; }
  // "play_level" with "level" as text; "finish_level" and "fail_level" also with "play_time".
  void TrackLevelStart(int level) override;
  void TrackLevelCompleted(int level, int playTime) override;
  void TrackLevelFail(int level, int playTime) override;

 protected:
  void TrackPairs(std::string_view eventName, const std::vector<TrackerParam>& params) override;

 private:
  IAnalyticsSink& sink_;
};

}  // namespace Kestrel::Tracking
