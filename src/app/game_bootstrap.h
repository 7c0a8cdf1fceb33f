#pragma once
// Start-up, in the splash scene. The component is kept across scene loads.
//
// On its first frame it fills the GameManager's lists from `data`, then in this order: listens
// for RemoteConfigFetched, starts the remote configuration (with `remoteConfigData` and the
// address and time-out of `settings`), the analytics SDK and the notifications, holds ad loading
// back and starts the ad SDK, and waits, polling once per frame, until both the remote
// configuration has been applied and the ads are initialised. There is no time-out of its own:
// the remote configuration manager reports every fetch attempt, a failed one too, and the ad
// service always reports initialisation.
//
// When the fetch has ended (successfully or not) the configuration step runs, in this order:
// tracking manager, log filter, "is_developer", remote values into the assets, data and profiles
// into the GameManager, sound, ad settings, the banner switched off for a player who owns the
// no-ads item; then "start_with_internet" is sent. When both waits
// are over, IsBootstrapFinished() turns true, GameBootstrapStatus is raised once and
// "GameBootstrap Finished" is logged once.
//
// The log filter after start-up is the settings' "log_level" ("debug", "info", "warning",
// "error", "off"), errors only when the settings do not name one.
#include <memory>

#include "app/game_bootstrap_status.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/settings.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_fetched.h"

class GameDataSet;

class GameBootstrap : public engine::Component {
 public:
  // The frame rate start-up asks for; the headless loop steps at it and the window follows vsync.
  static constexpr int TARGET_FRAME_RATE = 60;

  // False until the end of start-up; one value per engine.
  static bool IsBootstrapFinished();

  bool isGetRemoteConfigFinished = false;
  bool isAdsInitialized = false;
  GameBootstrapStatus bootstrapStatusEvent;

  // Set before the first frame.
  std::shared_ptr<GameDataSet> data;
  Kestrel::RemoteConfig::RemoteConfigData remoteConfigData;
  engine::Settings settings;

  // The settings' "log_level", errors only when absent; an unknown name is warned about.
  static engine::LogLevel LogLevelAfterStartup(const engine::Settings& settings);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnAdsInitialized();
  void OnRemoteConfigFetched(Kestrel::RemoteConfig::RemoteConfigFetched& e);

 private:
  void Bootstrap();
  void Configure();
  engine::Routine CoWaitForStartup();

  bool bootstrapped_ = false;
};
