#pragma once
// What the panel framework needs from game pieces that live elsewhere (the player profile, the
// game configuration, the shop's no-ads flag, the game manager's process runner). The code that
// owns those pieces fills these in when it starts; until then each hook has the default written
// next to it, which never pretends a feature is there:
//
//   auto& hooks = UIGameHooks::Current();
//   hooks.currentStage = [&profile] { return profile.CurrentStage(); };
//   hooks.showBannerAds = [&config] { return config.showBannerAds; };
//   ...and on every NoAdsEvent:  hooks.NotifyNoAds(event.isNoAds);
//
// One per engine (Engine::Service), so a test starts from nothing.
#include <functional>
#include <optional>

#include "engine/ui/ui_event.h"

namespace engine {
class Engine;
}
namespace Kestrel::Core::Runtime {
class ProcessManager;
}

class UIGameHooks {
 public:
  static UIGameHooks& Of(engine::Engine& engine);
  static UIGameHooks& Current();

  // The player's current stage. Unset: 1, the stage a new player starts on.
  std::function<int()> currentStage;
  // Unlock stages of the main bottom tabs (the game configuration's). Unset: none, which the
  // tab reports as an error and treats as not available yet.
  std::function<int()> weaponGroupUnlockStage;  // the smaller of the weapon and train-head stages
  std::function<int()> petUnlockStage;          // stageEnableEquipPet
  std::function<int()> bossRaidUnlockStage;     // the smaller of the two extra-mode stages
  std::function<int()> shopUnlockStage;         // stageUnlockShop
  // The remote switch for the banner ad. Unset: false (no banner, no room kept for it).
  std::function<bool()> showBannerAds;
  // The shop profile's no-ads flag. Unset: false (ads are on).
  std::function<bool()> isNoAds;
  // Refresh the shown gold / diamonds (the profile's ReloadGold / ReloadDiamond). Unset: nothing.
  std::function<void()> reloadGold;
  std::function<void()> reloadDiamond;
  // The game manager's process runner, advanced with game time. Unset: none, and countdowns
  // that need it report an error instead of starting.
  std::function<Kestrel::Core::Runtime::ProcessManager*()> processRunner;

  int CurrentStage() const { return currentStage ? currentStage() : 1; }
  bool ShowBannerAds() const { return showBannerAds && showBannerAds(); }
  bool IsNoAds() const { return isNoAds && isNoAds(); }
  Kestrel::Core::Runtime::ProcessManager* ProcessRunner() const { return processRunner ? processRunner() : nullptr; }

  // Raised with the no-ads flag whenever the shop raises its NoAdsEvent; layout components that
  // follow the ads listen here.
  engine::UIEvent<bool>& NoAdsChanged() { return noAdsChanged_; }
  void NotifyNoAds(bool isNoAds) { noAdsChanged_.Invoke(isNoAds); }

 private:
  engine::UIEvent<bool> noAdsChanged_;
};
