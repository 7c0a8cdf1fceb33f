#pragma once
// One analytics service as the tracking manager sees it: every call of the game in the service's
// own form. The typed overloads carry one, two or three (name, value) pairs of texts, 32-bit
// integers or one float; the parameter-list form a flat list of alternating names and values.
//
// Contract: calls come from the main thread; a tracker never throws and never answers. Values it
// cannot carry are logged and dropped, and the event is still sent.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kestrel::Tracking {

enum class TrackerType : std::uint8_t { Firebase = 0, Facebook = 1, GameAnalytic = 2 };

// One element of a parameter list. The services take texts, integers and floats; nothing (a
// missing value) and a flag are what a caller may put in that they cannot carry.
using ListValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;
using ParameterList = std::vector<ListValue>;

class ITracker {
 public:
  virtual ~ITracker() = default;

  virtual void Init() = 0;
  virtual void TrackScreen(std::string_view screen) = 0;
  virtual void TrackEvent(std::string_view eventName) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName, int paramValue) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                          std::string_view paramName2, std::string_view paramValue2) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                          std::string_view paramName2, int paramValue2) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, int paramValue1,
                          std::string_view paramName2, int paramValue2) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                          std::string_view paramName2, float paramValue2) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                          std::string_view paramName2, std::string_view paramValue2, std::string_view paramName3,
                          std::string_view paramValue3) = 0;
  virtual void TrackEvent(std::string_view eventName, std::string_view paramName1, std::string_view paramValue1,
                          std::string_view paramName2, std::string_view paramValue2, std::string_view paramName3,
                          int paramValue3) = 0;
  virtual void TrackEvent(std::string_view eventName, const ParameterList& parameterList) = 0;
  virtual void TrackUserProperty(std::string_view propertyName, std::string_view propertyValue) = 0;
  virtual void SetCollectDataEnabled(bool enabled) = 0;
  virtual void TrackLevelStart(int level) = 0;
  virtual void TrackLevelCompleted(int level, int playTime) = 0;
  virtual void TrackLevelFail(int level, int playTime) = 0;
};

}  // namespace Kestrel::Tracking
