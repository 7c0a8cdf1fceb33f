#pragma once
// The platform services the application shell calls, one set per Engine. Each starts as its
// stand-in (tracking that records nothing, ads that report at once, no notifications, no sound);
// the game binary and tests replace them before start-up runs.
//
//   app::AppServices::Of(eng).tracking = std::make_unique<MyTracking>();
#include <memory>

#include "audio/i_sound_service.h"
#include "audio/silent_sound.h"
#include "services/ads/i_ads_initializer.h"
#include "services/ads/immediate_ads_initializer.h"
#include "services/notifications/i_notifications.h"
#include "services/notifications/no_notifications.h"
#include "services/tracking/i_tracking.h"
#include "services/tracking/tracking_manager.h"

namespace engine {
class Engine;
}

namespace app {

struct AppServices {
  std::unique_ptr<Kestrel::Tracking::ITracking> tracking = std::make_unique<Kestrel::Tracking::TrackingManager>();
  std::unique_ptr<Kestrel::Ads::IAdsInitializer> ads = std::make_unique<Kestrel::Ads::ImmediateAdsInitializer>();
  std::unique_ptr<INotifications> notifications = std::make_unique<NoNotifications>();
  std::unique_ptr<ISoundService> sound = std::make_unique<SilentSound>();

  static AppServices& Of(engine::Engine& eng);
  static AppServices& Current();
};

}  // namespace app
