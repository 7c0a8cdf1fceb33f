/*
 * Funnels the typed TrackEvent overloads into one virtual call, TrackPairs, so a tracker handles a
 * single list of pairs instead of each signature. The Pair helpers choose the stored type from the
 * static type of the argument. The parameter-list form does not pass through here; trackers
 * implement it themselves, and ListValueText gives them a readable text for any list element.
 */
#include "services/tracking/typed_event_tracker.h"

#include <type_traits>

#include "services/tracking/param_value.h"

namespace Kestrel::Tracking {

// Visits whichever alternative is held: 42 gives "42", true gives "True", and a missing value
// gives an empty text.
std::string ListValueText(const ListValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
          // The bool branch below has to stay apart from the numbers, because ParamValue deletes
          // its bool constructor and the last branch would not compile for it.
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else {
          // A float is widened to double before printing, so 0.1f reads "0.10000000149011612" and
          // not "0.1".
          return ParamValue(v).ToString();
        }
      },
      value);
}

namespace {
// Name and text are copied into strings, so the pair does not depend on the caller's views staying
// alive.
TrackerParam Pair(std::string_view name, std::string_view value) { return {std::string(name), std::string(value)}; }
TrackerParam Pair(std::string_view name, int value) { return {std::string(name), std::int32_t{value}}; }
TrackerParam Pair(std::string_view name, float value) { return {std::string(name), value}; }
}  // namespace

// An empty list still reaches TrackPairs, so an event without parameters is sent like any other.
void TypedEventTracker::TrackEvent(std::string_view eventName) { TrackPairs(eventName, {}); }

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName,
                                   std::string_view paramValue) {
  TrackPairs(eventName, {Pair(paramName, paramValue)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName, int paramValue) {
  TrackPairs(eventName, {Pair(paramName, paramValue)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1,
                                   std::string_view paramValue1, std::string_view paramName2,
                                   std::string_view paramValue2) {
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1,
                                   std::string_view paramValue1, std::string_view paramName2, int paramValue2) {
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1, int paramValue1,
                                   std::string_view paramName2, int paramValue2) {
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2)});
}

// The float is passed on as a float; widening it is left to the tracker. The manager's Dispatch
// never picks this form, as it puts doubles in a parameter list.
void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1,
                                   std::string_view paramValue1, std::string_view paramName2, float paramValue2) {
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1,
                                   std::string_view paramValue1, std::string_view paramName2,
                                   std::string_view paramValue2, std::string_view paramName3,
                                   std::string_view paramValue3) {
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2), Pair(paramName3, paramValue3)});
}

void TypedEventTracker::TrackEvent(std::string_view eventName, std::string_view paramName1,
                                   std::string_view paramValue1, std::string_view paramName2,
                                   std::string_view paramValue2, std::string_view paramName3, int paramValue3) {
  // Reads like the call in the overload above, but paramValue3 is an int here, so the third Pair
  // holds a 32-bit integer instead of a text.
  TrackPairs(eventName, {Pair(paramName1, paramValue1), Pair(paramName2, paramValue2), Pair(paramName3, paramValue3)});
}

}  // namespace Kestrel::Tracking
