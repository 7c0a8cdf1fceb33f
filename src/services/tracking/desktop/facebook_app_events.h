#pragma once
// The desktop's Facebook SDK: ready as soon as it is initialised (there is no SDK to wait for),
// app events recorded as "facebook" records in the analytics sink. Its dictionary values become
// texts, integers and floating-point numbers (a float widened as it is, 0.1f as
// 0.10000000149011612); a flag is written as "True"/"False" and a missing value is dropped with an
// error. It never covers the game, so it never hides it. App activation records nothing: it would
// write even when the player has not consented.
#include <functional>

#include "services/tracking/i_analytics_sink.h"
#include "services/tracking/i_facebook_sdk.h"

namespace Kestrel::Tracking {

class FacebookAppEvents final : public IFacebookSdk {
 public:
  explicit FacebookAppEvents(IAnalyticsSink& sink) : sink_(sink) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
  void ActivateApp() override;
  void LogAppEvent(std::string_view logEvent, const AppEventParameters* parameters) override;

 private:
  IAnalyticsSink& sink_;
  bool initialized_ = false;
};

}  // namespace Kestrel::Tracking
