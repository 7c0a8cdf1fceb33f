#pragma once
// A fresh engine on a fake clock (a named zone, so calendar days and weeks are local ones) with
// the profiles wired to each other and to small authored tables, as the game manager wires them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <date/tz.h>

#include "core/events/event_manager.h"
#include "core/utils/date_time.h"
#include "core/utils/time_utils.h"
#include "data/game_config.h"
#include "data/player_level_data.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "profiles/player_profile.h"
#include "profiles/sharing_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/tutorial_profile.h"

namespace profile_test {

inline constexpr const char* ZONE = "Europe/Berlin";

inline const date::time_zone* Zone() { return date::locate_zone(ZONE); }

inline engine::SystemTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return engine::LocalToSystem(Zone(), y, mo, d, h, mi, s);
}

// The stored form of a moment: seconds since the game's epoch.
inline std::int64_t StoredSeconds(engine::SystemTime t) {
  return Kestrel::Core::Runtime::Utils::TimeUtils::ConvertToTimeInSecond(t);
}

// Every event of type E raised while it lives, copied.
template <class E>
class EventRecorder {
 public:
  EventRecorder() {
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<E>(this, [this](E& e) { seen.push_back(e); });
  }
  ~EventRecorder() { Kestrel::Core::Runtime::EventManager::Instance().RemoveListener<E>(this); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  std::vector<E> seen;
};

struct ProfileSet {
  ProfileSet() {
    config.maxWagonCount = 8;
    config.preloadWagons = {1, 1, 2};
    config.stageUnlockBossHunt = 5;
    config.stageEnableEquipWeapon = 7;
    config.showBannerAds = true;
    levels.playerLevels = {{0, 0}, {1, 100}, {2, 150}, {3, 200}};

    player.links.tutorialProfile = [this] { return &tutorial; };
    player.links.gameConfig = [this] { return &config; };
    player.links.playerLevelData = [this] { return &levels; };
    player.links.showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
    player.links.showLevelUpBonusPanel = [this] { ++levelUpPanels; };
    shop.links.playerProfile = [this] { return &player; };
    shop.links.gameConfig = [this] { return &config; };
    shop.links.freeGemBuyPerDay = [this] { return freeGemPerDay; };
    shop.links.freeGoldBuyPerDay = [this] { return freeGoldPerDay; };
    sharing.links.playerProfile = [this] { return &player; };
  }
  ProfileSet(const ProfileSet&) = delete;
  ProfileSet& operator=(const ProfileSet&) = delete;

  // In the game manager's list order: the tutorial before the player, the player before the shop.
  void LoadAll() {
    tutorial.Load();
    player.Load();
    shop.Load();
    sharing.Load();
  }
  void SaveAll() {
    tutorial.Save();
    player.Save();
    shop.Save();
    sharing.Save();
  }

  GameConfig config;
  PlayerLevelData levels;
  int freeGemPerDay = 3;
  int freeGoldPerDay = 2;
  std::vector<std::string> tooltips;
  int levelUpPanels = 0;

  TutorialProfile tutorial;
  PlayerProfile player;
  ShopProfile shop;
  SharingProfile sharing;
};

class ProfilesTest : public ::testing::Test {
 protected:
  ProfilesTest() { StartEngine(Local(2026, 3, 11, 10, 0, 0), engine::PrefsStore::InMemory()); }

  // Throws the current engine away first: a new one starts from nothing but the given store.
  void StartEngine(engine::SystemTime now, std::unique_ptr<engine::PrefsStore> store) {
    eng.reset();
    auto fake = std::make_unique<engine::FakeClock>(now, ZONE);
    clock = fake.get();
    eng = std::make_unique<engine::Engine>(engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = std::move(fake)});
    eng->SetPrefs(std::move(store));
  }

  // A store on a file, opened with the new engine's log; null (with the reason logged) on failure.
  void StartEngineOnFile(engine::SystemTime now, const std::filesystem::path& file) {
    StartEngine(now, nullptr);
    eng->SetPrefs(engine::PrefsStore::Open(file, eng->GetLog()));
  }

  engine::PrefsStore& Store() { return *eng->Prefs(); }
  std::size_t Logged(engine::LogLevel level, std::string_view containing = {}) {
    return eng->GetLog().Count(level, containing);
  }
  std::size_t Errors(std::string_view containing = {}) { return Logged(engine::LogLevel::Error, containing); }

  engine::FakeClock* clock = nullptr;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace profile_test
