/*
 * Runs start-up as two waits that may end in either order. Bootstrap starts the remote
 * configuration and the ad SDK, and each reports back through a handler that sets its own flag.
 * CoWaitForStartup polls both flags and then publishes the end of start-up. The configuration step
 * hangs on the remote handler alone, so it does not wait for the ads.
 */
#include "app/game_bootstrap.h"

#include "app/app_services.h"
#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "profiles/shop_profile.h"
#include "services/remote_config/remote_config_manager.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::RemoteConfig::RemoteConfigFetched;
using Kestrel::RemoteConfig::RemoteConfigManager;

namespace {

// Kept as an engine service rather than in the component, so the static query needs no
// GameBootstrap to ask.
struct BootstrapState {
  bool finished = false;
};

BootstrapState& StateOf(engine::Engine& eng) { return eng.Service<BootstrapState>(); }

}  // namespace

bool GameBootstrap::IsBootstrapFinished() { return StateOf(engine::Engine::Current()).finished; }

// Names are matched exactly, so "Debug" with a capital counts as unknown and gives errors only.
// Configure evaluates this before it changes the filter, so the warning about an unknown name is
// still logged under the old level.
engine::LogLevel GameBootstrap::LogLevelAfterStartup(const engine::Settings& settings) {
  const std::string name = settings.GetString("log_level", "error");
  if (name == "debug") return engine::LogLevel::Debug;
  if (name == "info") return engine::LogLevel::Info;
  if (name == "warning") return engine::LogLevel::Warning;
  if (name == "error") return engine::LogLevel::Error;
  if (name == "off") return engine::LogLevel::Off;
  engine::Log::Warning("app", "Unknown log_level \"" + name + "\" in the settings, logging errors only");
  return engine::LogLevel::Error;
}

// Clearing the flag here makes a second splash in the same engine count as unfinished until its
// own wait is over.
void GameBootstrap::Awake() {
  GetEngine().DontDestroyOnLoad(GetGameObject());
  StateOf(GetEngine()).finished = false;
}

// The first frame rather than Awake, so that whoever creates the component can hand it the data,
// the remote keys and the settings first.
void GameBootstrap::Start() {
  if (bootstrapped_) return;
  bootstrapped_ = true;
  Bootstrap();
}

// Matters when the component goes before the fetch is reported; otherwise OnRemoteConfigFetched
// has already removed the listener.
void GameBootstrap::OnDestroy() { EventManager::Instance().RemoveListener(this, &GameBootstrap::OnRemoteConfigFetched); }

void GameBootstrap::Bootstrap() {
  engine::Engine& eng = GetEngine();
  app::AppServices& services = app::AppServices::Of(eng);
  GameManager* gameManager = GameManager::Instance();
  if (data) gameManager->UseDataSet(data);

  // Listening comes before Initialize so that no report can be missed, and the remote values are
  // assigned before it so that it starts with them.
  EventManager::Instance().AddListener(this, &GameBootstrap::OnRemoteConfigFetched);
  RemoteConfigManager* remote = RemoteConfigManager::Instance();
  remote->remoteConfigData = remoteConfigData;
  remote->Initialize(settings);
  services.tracking->InitGameAnalytics();
  services.notifications->Init();
  services.ads->SetCheckLoadAds(false);
  // The ad service may call back after this component is destroyed. The handle is looked up at
  // that moment, where a captured pointer would dangle.
  engine::Handle<GameBootstrap> self(this);
  services.ads->Initialize([self] {
    if (GameBootstrap* b = self.Get()) b->OnAdsInitialized();
  });
  StartRoutine(CoWaitForStartup());
}

void GameBootstrap::OnAdsInitialized() {
  engine::Log::Info("app", "GameBootstrap OnAdsInitialized");
  app::AppServices::Of(GetEngine()).tracking->StartAttributionManual();
  isAdsInitialized = true;
}

// Unsubscribes first, so a later fetch does not configure the game twice. The flag is set only
// after Configure, so the waiting routine cannot finish before data and profiles are registered.
void GameBootstrap::OnRemoteConfigFetched(RemoteConfigFetched&) {
  EventManager::Instance().RemoveListener(this, &GameBootstrap::OnRemoteConfigFetched);
  Configure();
  isGetRemoteConfigFinished = true;
  const bool online = RemoteConfigManager::Instance()->IsInternetReachable();
  app::AppServices::Of(GetEngine()).tracking->LogEvent("start_with_internet", {{"value", online ? "True" : "False"}});
}

void GameBootstrap::Configure() {
  engine::Engine& eng = GetEngine();
  app::AppServices& services = app::AppServices::Of(eng);
  GameManager* gameManager = GameManager::Instance();

  services.tracking->Init();
  eng.GetLog().SetMinLevel(LogLevelAfterStartup(settings));
  services.tracking->SetUserProperty("is_developer", "False");
  // Before the data is registered, so that the variant indices already hold their remote values.
  gameManager->SetRemoteConfig();
  // Must come before the GetData and GetProfile calls below, which look up what it registers.
  gameManager->Initialize();
  services.sound->Init();
  if (const auto config = gameManager->GetData<GameConfig>()) {
    services.ads->ApplyAdSettings(Kestrel::Ads::AdSettings::FromGameConfig(*config));
  } else {
    engine::Log::Error(std::string(GameConfig::TYPE_NAME) + " : No data found");
  }
  // The layout keeps no banner room for a player who owns the no-ads item.
  const auto shop = gameManager->GetProfile<ShopProfile>();
  // Changes the loaded GameConfig in memory, after the ad settings were taken from it. Without a
  // shop profile or a config nothing changes.
  const auto config = gameManager->GetData<GameConfig>();
  if (shop && shop->isNoAds && config) config->showBannerAds = false;
}

// The flag is set before the event is raised, so a listener that asks IsBootstrapFinished()
// already gets true.
engine::Routine GameBootstrap::CoWaitForStartup() {
  co_await engine::WaitUntil{[this] { return isAdsInitialized && isGetRemoteConfigFinished; }};
  StateOf(GetEngine()).finished = true;
  bootstrapStatusEvent.isFinished = true;
  bootstrapStatusEvent.Trigger();
  engine::Log::Info("app", "GameBootstrap Finished");
}
