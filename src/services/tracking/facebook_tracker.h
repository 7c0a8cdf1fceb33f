#pragma once
// The Facebook app-events mapping. Every event becomes a task run through TryToLogEvent: at once
// when the SDK is initialised, otherwise once after LOG_DELAY_SECONDS of real time, ready or not.
// A task clears the one reusable dictionary, fills it (integers boxed as 32-bit, the float as a
// float; a parameter list's values as they are) and logs the app event with it; an event without
// parameters goes without a dictionary. Screen views and user properties send nothing; the level
// operations send only "level".
//
// The SDK covering the game freezes game time through the time-scale owner and showing it again
// releases that freeze alone, so a tutorial's freeze and double speed stay as they were. Tasks
// still waiting when the tracker goes away run then.
#include <deque>
#include <functional>
#include <string_view>

#include "engine/engine.h"
#include "engine/time_scale.h"
#include "services/tracking/i_facebook_sdk.h"
#include "services/tracking/typed_event_tracker.h"

namespace Kestrel::Tracking {

class FacebookTracker final : public TypedEventTracker {
 public:
  static constexpr std::string_view NAME = "facebook";
  static constexpr double LOG_DELAY_SECONDS = 3.0;
  static constexpr std::size_t DICTIONARY_CAPACITY = 5;

  FacebookTracker(IFacebookSdk& sdk, engine::Engine& eng);
  ~FacebookTracker() override;
  FacebookTracker(const FacebookTracker&) = delete;
  FacebookTracker& operator=(const FacebookTracker&) = delete;

  bool canCollectData = true;

  using TypedEventTracker::TrackEvent;
  void Init() override;
  void TrackScreen(std::string_view) override {}
  void TrackEvent(std::string_view eventName, const ParameterList& parameterList) override;
  void TrackUserProperty(std::string_view, std::string_view) override {}
  void SetCollectDataEnabled(bool enabled) override { canCollectData = enabled; }
  void TrackLevelStart(int level) override;
  void TrackLevelCompleted(int level, int playTime) override;
  void TrackLevelFail(int level, int playTime) override;

  std::size_t WaitingTasks() const { return waiting_.size(); }

 protected:
  void TrackPairs(std::string_view eventName, const std::vector<TrackerParam>& params) override;

 private:
  struct Waiting {
    double dueRealtime;
    std::function<void()> task;
  };

  void TryToLogEvent(std::function<void()> task);
  void RunDueTasks();
  void OnHideUnity(bool isGameShown);
  void LogLevel(std::string_view eventName, int level);

  IFacebookSdk& sdk_;
  engine::Engine& engine_;
  IFacebookSdk::AppEventParameters parameters_;
  std::deque<Waiting> waiting_;
  engine::Engine::HookId hook_ = 0;
  engine::TimeScale::FreezeToken hidden_;
};

}  // namespace Kestrel::Tracking
