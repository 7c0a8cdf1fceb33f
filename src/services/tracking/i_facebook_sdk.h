#pragma once
// The part of the Facebook SDK that its tracker uses: initialisation with its two callbacks, app
// activation and app events with an optional dictionary of parameters.
//
// Contract: main thread only. Init calls `onInitComplete` once when it has finished, whether or
// not the SDK is ready then; `onHideUnity(false)` says the SDK covers the game and
// `onHideUnity(true)` that the game shows again. LogAppEvent sends no value-to-sum; a null
// dictionary is an event without parameters.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/tracking/i_tracker.h"

namespace Kestrel::Tracking {

class IFacebookSdk {
 public:
  using AppEventParameters = std::vector<std::pair<std::string, ListValue>>;

  virtual ~IFacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view logEvent, const AppEventParameters* parameters) = 0;
};

}  // namespace Kestrel::Tracking
