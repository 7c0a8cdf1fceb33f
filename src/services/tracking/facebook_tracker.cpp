/*
 * Turns tracker calls into Facebook app events, each packed as a task with its own copies of the
 * name and parameters. A task runs at once or waits in a queue that the Update frame hook empties
 * as delays run out. All tasks fill the same dictionary, so they must run one at a time. The SDK
 * and the engine are held by reference and must outlive the tracker, whose destructor still uses
 * both.
 */
#include "services/tracking/facebook_tracker.h"

#include <string>

#include "engine/log.h"

namespace Kestrel::Tracking {

namespace {
constexpr std::string_view LOG = "tracking";
}

FacebookTracker::FacebookTracker(IFacebookSdk& sdk, engine::Engine& eng) : sdk_(sdk), engine_(eng) {
  parameters_.reserve(DICTIONARY_CAPACITY);
  hook_ = engine_.AddFrameHook(engine::FramePhase::Update, [this] { RunDueTasks(); });
}

FacebookTracker::~FacebookTracker() {
  // Removed first, because the hook captures this tracker and must not run once it is gone.
  engine_.RemoveFrameHook(hook_);
  // Sent as they are rather than lost with the tracker, as the wait would have sent them.
  while (!waiting_.empty()) {
    auto task = std::move(waiting_.front().task);
    waiting_.pop_front();
    task();
  }
}

void FacebookTracker::Init() {
  parameters_.clear();
  // An SDK that is already up only needs activating. Otherwise activation waits for the first
  // callback; both callbacks capture this tracker, so it must still exist when they run.
  if (sdk_.IsInitialized()) {
    sdk_.ActivateApp();
    return;
  }
  sdk_.Init(
      [this] {
        if (sdk_.IsInitialized()) {
          sdk_.ActivateApp();
        } else {
          engine::Log::Error(LOG, "Failed to Initialize the Facebook SDK");
        }
      },
      [this](bool isGameShown) { OnHideUnity(isGameShown); });
}

void FacebookTracker::OnHideUnity(bool isGameShown) {
  if (isGameShown) {
    // Hiding twice takes a single freeze, so one return to the game is enough to end it.
    hidden_.Release();
  } else if (!hidden_.Held()) {
    hidden_ = engine_.GetTimeScale().Freeze("Facebook");
  }
}

void FacebookTracker::TryToLogEvent(std::function<void()> task) {
  if (sdk_.IsInitialized()) {
    task();
    return;
  }
  waiting_.push_back({engine_.GetTime().RealtimeSinceStartup() + LOG_DELAY_SECONDS, std::move(task)});
}

void FacebookTracker::RunDueTasks() {
  // Read once: a task queued while this loop runs is due a full delay later, so it cannot keep the
  // loop going.
  const double now = engine_.GetTime().RealtimeSinceStartup();
  // Due in the order they were made: every task waits the same delay.
  while (!waiting_.empty() && waiting_.front().dueRealtime <= now) {
    // Taken off the queue before it runs, so the queue is in order if the call leads back into
    // this tracker.
    auto task = std::move(waiting_.front().task);
    waiting_.pop_front();
    task();
  }
}

void FacebookTracker::TrackPairs(std::string_view eventName, const std::vector<TrackerParam>& params) {
  // The name is copied because the caller's view may be gone by the time a delayed task runs.
  TryToLogEvent([this, name = std::string(eventName), params] {
    parameters_.clear();
    if (params.empty()) {
      sdk_.LogAppEvent(name, nullptr);
      return;
    }
    for (const auto& [key, value] : params) parameters_.emplace_back(key, value);
    // The next event refills this dictionary, so the pointer's contents hold only for the duration
    // of the call.
    sdk_.LogAppEvent(name, &parameters_);
  });
}

void FacebookTracker::TrackEvent(std::string_view eventName, const ParameterList& parameterList) {
  TryToLogEvent([this, name = std::string(eventName), parameterList] {
    parameters_.clear();
    // A single entry would be a key without a value; the event then goes without a dictionary and
    // without the error logged below.
    if (parameterList.size() <= 1) {
      sdk_.LogAppEvent(name, nullptr);
      return;
    }
    // The list alternates keys and values. "level", 3, "mode" sends level with 3, logs an error
    // for "mode", and still sends the event.
    for (std::size_t i = 0; i < parameterList.size(); i += 2) {
      const std::string key = ListValueText(parameterList[i]);
      if (i + 1 >= parameterList.size()) {
        engine::Log::Error(LOG, "LogEvent: Event " + name + " _ parameter " + key + " miss value");
        continue;
      }
      parameters_.emplace_back(key, parameterList[i + 1]);
    }
    sdk_.LogAppEvent(name, &parameters_);
  });
}

void FacebookTracker::LogLevel(std::string_view eventName, int level) {
  // The level goes as text: 7 is sent as "7".
  TrackPairs(eventName, {{"level", std::to_string(level)}});
}

void FacebookTracker::TrackLevelStart(int level) { LogLevel("play_level", level); }
void FacebookTracker::TrackLevelCompleted(int level, int) { LogLevel("finish_level", level); }
void FacebookTracker::TrackLevelFail(int level, int) { LogLevel("fail_level", level); }

}  // namespace Kestrel::Tracking
