#pragma once
// The platform services the application shell calls, one set per Engine. Each starts as its
// stand-in (a tracking manager with no trackers, an ad manager without an ad network, no
// notifications, no sound); the game binary and tests replace them before start-up runs.
//
//   app::AppServices::Of(eng).tracking = std::make_unique<MyTracking>();
#include <memory>

#include "audio/i_sound_service.h"
#include "audio/silent_sound.h"
#include "services/ads/ad_manager.h"
#include "services/ads/i_ads_initializer.h"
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
  std::unique_ptr<Kestrel::Ads::IAdsInitializer> ads = std::make_unique<Kestrel::Ads::AdManager>();
  std::unique_ptr<INotifications> notifications = std::make_unique<NoNotifications>();
  std::unique_ptr<ISoundService> sound = std::make_unique<SilentSound>();

  static AppServices& Of(engine::Engine& eng);
  static AppServices& Current();
};

}  // namespace app
