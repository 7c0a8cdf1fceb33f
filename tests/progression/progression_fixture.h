#pragma once
// A fresh engine with an in-memory store and a game manager holding small authored tables and the
// game's profiles, listed and linked by the assembly root; a battle, analytics and rewarded videos
// the test drives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "support/recording_tracking.h"
#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/bonus_order_data.h"
#include "data/game_config.h"
#include "data/train_head_data.h"
#include "data/upgrade_data.h"
#include "data/wagon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/game.h"
#include "profiles/player_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/upgrade_battle.h"
#include "progression/upgrade_manager.h"
#include "progression/upgrade_profile.h"
#include "services/ads/rewarded_video.h"

namespace progression_test {

// Counts the calls and answers with whatever the test has set. Adding or merging does not alter
// wagonCount, so a test that needs a new count must write it.
class FakeBattle final : public IUpgradeBattle {
 public:
  void AddWagons() override { ++addWagonsCalls; }
  bool MergeWagons() override {
    ++mergeCalls;
    return mergeStarts;
  }
  bool CanMerge() const override { return canMerge; }
  int WagonCount() const override { return wagonCount; }

  int addWagonsCalls = 0;
  int mergeCalls = 0;
  // Separate from canMerge, so a test can let the check pass and have the merge itself fail.
  bool mergeStarts = true;
  bool canMerge = true;
  int wagonCount = 0;
};

using test_support::RecordingTracking;

// Holds each requested video until the test ends it; `available` false refuses to play.
struct FakeVideos {
  bool available = true;
  std::vector<Kestrel::Ads::RewardedVideo::RewardCallback> pending;
  int shown = 0;

  void Install(engine::Engine& eng) {
    Kestrel::Ads::RewardedVideo::Of(eng).show = [this](Kestrel::Ads::RewardedVideo::RewardCallback cb) {
      if (!available) return false;
      ++shown;
      pending.push_back(std::move(cb));
      return true;
    };
  }
  // Grants the oldest pending video.
  void Reward() {
    ASSERT_FALSE(pending.empty());
    auto cb = std::move(pending.front());
    pending.erase(pending.begin());
    cb();
  }
};

// Every event of type E raised while it lives.
template <class E>
class EventCounter {
 public:
  // The object's address is both the listener key and what the callback writes through, hence no
  // copies. Create the counter after Start() if start-up events should not count.
  EventCounter() { Kestrel::Core::Runtime::EventManager::Instance().AddListener<E>(this, [this](E&) { ++count; }); }
  ~EventCounter() { Kestrel::Core::Runtime::EventManager::Instance().RemoveListener<E>(this); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  int count = 0;
};

class ProgressionTest : public ::testing::Test {
 protected:
  ProgressionTest() {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    app::RegisterAppTemplates(eng.GetResources());
    auto tracker = std::make_unique<RecordingTracking>();
    tracking = tracker.get();
    app::AppServices::Of(eng).tracking = std::move(tracker);
    videos.Install(eng);

    config->maxWagonCount = 10;
    config->addWagonPerBuy = 2;
    config->preloadWagons = {1, 1};
    config->showBuyUpgradeAdsBtn = true;
    config->stageShowBuyUpgradeAdsBtn = 1;

    // 100 growing by 1.1 per purchase for every type; attack bonus 5 per purchase, 8 from the
    // 10th purchase's level-up on; wagons 1 per purchase, 2 after their level-up at 3.
    for (UpgradeType type : {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus,
                             UpgradeType::GoldBonus}) {
      upgrades->UpgradeCosts[type] = {{.UpgradeType = type, .BaseCost = 100, .UpgradeCount = 1000, .IncreaseParam = 1.1f}};
    }
    upgrades->UpgradeBonuses[UpgradeType::AttackBonus] = {
        {.UpgradeType = UpgradeType::AttackBonus, .BaseBonus = 5, .UpgradeCount = 10, .Bonus = 8},
        {.UpgradeType = UpgradeType::AttackBonus, .BaseBonus = 0, .UpgradeCount = 20, .Bonus = 12}};
    upgrades->UpgradeBonuses[UpgradeType::GoldBonus] = {
        {.UpgradeType = UpgradeType::GoldBonus, .BaseBonus = 3, .UpgradeCount = 10, .Bonus = 6}};
    upgrades->UpgradeBonuses[UpgradeType::BuyWagon] = {
        {.UpgradeType = UpgradeType::BuyWagon, .BaseBonus = 1, .UpgradeCount = 3, .Bonus = 2}};
    upgrades->UpgradeBonuses[UpgradeType::MergeWagon] = {
        {.UpgradeType = UpgradeType::MergeWagon, .BaseBonus = 1, .UpgradeCount = 3, .Bonus = 3}};

    gm = GameManager::Instance();
    gm->AddData(config);
    gm->AddData(upgrades);
    gm->AddData(order);
    gm->AddData(wagonData);
    gm->AddData(trainHeads);
    gm->InitData();

    game::RegisterProfiles(*gm);
    tutorial = Listed<TutorialProfile>();
    player = Listed<PlayerProfile>();
    upgradeProfile = Listed<UpgradeProfile>();
    player->links.showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
  }

  // The listed profile of type T (the registry has it only once Start has loaded them).
  template <class T>
  std::shared_ptr<T> Listed() {
    for (const auto& p : gm->profiles) {
      if (auto typed = std::dynamic_pointer_cast<T>(p)) return typed;
    }
    ADD_FAILURE() << "the game lists no profile of this type";
    return std::make_shared<T>();
  }

  // Loads the profiles from the store (as start-up does) and starts the upgrade manager on them.
  void Start() {
    // Loading takes the values from the store, so a value that must exist at start has to be saved
    // before this call, and direct changes to profile fields belong after it.
    gm->InitProfiles();
    manager().links.showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
    manager().Init();
    // The manager gets the address of the member, so tests change `battle` in place at any time.
    manager().SetBattle(&battle);
  }

  UpgradeManager& manager() { return UpgradeManager::Instance(); }
  // Counts logged errors that contain the given text; without an argument it counts errors
  // whatever their text.
  std::size_t Errors(std::string_view containing = {}) { return eng.GetLog().Count(engine::LogLevel::Error, containing); }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  RecordingTracking* tracking = nullptr;
  FakeVideos videos;
  FakeBattle battle;
  std::vector<std::string> tooltips;

  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<UpgradeData> upgrades = std::make_shared<UpgradeData>();
  std::shared_ptr<BonusOrderData> order = std::make_shared<BonusOrderData>();
  std::shared_ptr<WagonData> wagonData = std::make_shared<WagonData>();
  std::shared_ptr<TrainHeadData> trainHeads = std::make_shared<TrainHeadData>();
  std::shared_ptr<TutorialProfile> tutorial;
  std::shared_ptr<PlayerProfile> player;
  std::shared_ptr<UpgradeProfile> upgradeProfile;
  GameManager* gm = nullptr;
};

}  // namespace progression_test
