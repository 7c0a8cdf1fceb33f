#pragma once
// The typed overloads of ITracker handed on as one ordered list of (name, value) pairs, so that a
// tracker maps each kind of value once. Values are texts, 32-bit integers and the one float.
#include <string>
#include <utility>
#include <vector>

#include "services/tracking/i_tracker.h"

namespace Kestrel::Tracking {

using TrackerParam = std::pair<std::string, ListValue>;

// A list value as text, as the services print it in their logs: nothing is empty, a flag
// "True"/"False", numbers in their shortest exact form.
std::string ListValueText(const ListValue& value);

class TypedEventTracker : public ITracker {
 public:
  using ITracker::TrackEvent;

  void TrackEvent(std::string_view eventName) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName, int paramValue) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                  std::string_view paramName2, std::string_view paramValue2) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                  std::string_view paramName2, int paramValue2) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, int paramValue1, std::string_view paramName2,
                  int paramValue2) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                  std::string_view paramName2, float paramValue2) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                  std::string_view paramName2, std::string_view paramValue2, std::string_view paramName3,
                  std::string_view paramValue3) override;
  void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                  std::string_view paramName2, std::string_view paramValue2, std::string_view paramName3,
                  int paramValue3) override;

 protected:
  // An event of one of the typed forms; no pair for the event without parameters.
  virtual void TrackPairs(std::string_view eventName, const std::vector<TrackerParam>& params) = 0;
};

}  // namespace Kestrel::Tracking
