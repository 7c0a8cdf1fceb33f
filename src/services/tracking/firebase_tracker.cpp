/*
 * Turns tracker calls into records for the analytics sink, with NAME as the tracker on each.
 * Screen, level and user property calls build their parameters in place. Events arrive by two
 * paths: the base class gathers its typed overloads into pairs for TrackPairs, while TrackEvent
 * reads a flat list of names and values. Both reduce the values to text, 64-bit integer or double
 * and end in one Record call, even when no parameter is left.
 */
#include "services/tracking/firebase_tracker.h"

#include <string>

#include "engine/log.h"

namespace Kestrel::Tracking {

namespace {
constexpr std::string_view LOG = "tracking";
constexpr std::string_view EVENT = "event";
}  // namespace

void FirebaseTracker::TrackScreen(std::string_view screen) {
  sink_.Record(NAME, EVENT, "screen_view", {{"screen_name", screen}});
}

void FirebaseTracker::TrackPairs(std::string_view eventName, const std::vector<TrackerParam>& params) {
  Params out;
  out.reserve(params.size());
  for (const auto& [name, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out.emplace_back(name, *text);
    } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      // The sink's integers are 64 bits wide, so the 32-bit value is widened, which cannot lose
      // anything.
      out.emplace_back(name, std::int64_t{*integer});
    } else if (const auto* single = std::get_if<float>(&value)) {
      out.emplace_back(name, static_cast<double>(*single));
    }
  }
  sink_.Record(NAME, EVENT, eventName, out);
}

void FirebaseTracker::TrackEvent(std::string_view eventName, const ParameterList& parameterList) {
  Params out;
  // A list of one element skips the loop, so a lone name is not logged as missing its value.
  if (parameterList.size() >= 2) {
    out.reserve(parameterList.size() / 2);
    for (std::size_t i = 0; i < parameterList.size(); i += 2) {
      // A name need not be a text: the integer 7 in a name position becomes "7".
      const std::string name = ListValueText(parameterList[i]);
      // Reached only at the end of an odd-sized list. With {"a", 1, "b"}, i = 0 adds a=1, then i =
      // 2 finds no element 3, logs "b" and the loop ends.
      if (i + 1 >= parameterList.size()) {
        engine::Log::Error(LOG, "LogEvent: Event " + std::string(eventName) + " _ parameter " + name + " miss value");
        continue;
      }
      const ListValue& value = parameterList[i + 1];
      if (const auto* text = std::get_if<std::string>(&value)) {
        out.emplace_back(name, *text);
      } else if (const auto* i32 = std::get_if<std::int32_t>(&value)) {
        out.emplace_back(name, std::int64_t{*i32});
      } else if (const auto* i64 = std::get_if<std::int64_t>(&value)) {
        out.emplace_back(name, *i64);
      } else if (const auto* single = std::get_if<float>(&value)) {
        out.emplace_back(name, static_cast<double>(*single));
      } else if (const auto* dbl = std::get_if<double>(&value)) {
        out.emplace_back(name, *dbl);
      } else {
        // Only an empty value or a bool gets this far; true is logged as "True".
        engine::Log::Error(LOG, "Firebase Fail to convert " + ListValueText(value) + " to String, long or double");
      }
    }
  }
  sink_.Record(NAME, EVENT, eventName, out);
}

void FirebaseTracker::TrackUserProperty(std::string_view propertyName, std::string_view propertyValue) {
  sink_.Record(NAME, "user_property", propertyName, {{"value", propertyValue}});
}

void FirebaseTracker::TrackLevelStart(int level) {
  sink_.Record(NAME, EVENT, "play_level", {{"level", std::to_string(level)}});
}

// Level 7 with a play time of 95 is recorded as level="7", a text, and play_time=95, an integer.
void FirebaseTracker::TrackLevelCompleted(int level, int playTime) {
  sink_.Record(NAME, EVENT, "finish_level", {{"level", std::to_string(level)}, {"play_time", playTime}});
}

void FirebaseTracker::TrackLevelFail(int level, int playTime) {
  sink_.Record(NAME, EVENT, "fail_level", {{"level", std::to_string(level)}, {"play_time", playTime}});
}

}  // namespace Kestrel::Tracking
