#pragma once
// The platform services the application shell calls, one set per Engine. Each starts as its
// stand-in (log-only tracking, ads that report at once, no notifications, no sound); tests and the
// later service tasks replace them before start-up runs.
//
//   app::AppServices::Of(eng).tracking = std::make_unique<MyTracking>();
#include <memory>

#include "app/ads_initializer.h"
#include "app/platform_seams.h"
#include "app/tracking_seam.h"

namespace engine {
class Engine;
}

namespace app {

struct AppServices {
  std::unique_ptr<ITracking> tracking = std::make_unique<LogOnlyTracking>();
  std::unique_ptr<IAdsInitializer> ads = std::make_unique<ImmediateAdsInitializer>();
  std::unique_ptr<INotifications> notifications = std::make_unique<NoNotifications>();
  std::unique_ptr<ISoundService> sound = std::make_unique<SilentSound>();

  static AppServices& Of(engine::Engine& eng);
  static AppServices& Current();
};

}  // namespace app
