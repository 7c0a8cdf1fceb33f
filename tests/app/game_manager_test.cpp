/*
 * Exercises the game manager through direct calls and stepped frames: choosing one data asset per
 * type, loading and saving profiles, pausing and resuming, autosaving, running processes and
 * copying remote values into assets. Each test has a world of its own and so a new manager. Assets
 * and profiles have to be handed over before InitData, InitProfiles or Initialize, which do the
 * registering and loading. The profile tests read a shared journal for the order and number of
 * loads and saves, and ask the store whether anything is still unflushed.
 */
#include "app/game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/process/process.h"
#include "data/game_config.h"
#include "data/stage_database.h"
#include "data/upgrade_data.h"
#include "data/wagon_data.h"
#include "engine/clock.h"
#include "game/game.h"
#include "profiles/player_profile.h"
#include "profiles/shop_profile.h"
#include "services/remote_config/remote_config_manager.h"

using app_test::AppWorld;
using app_test::CounterProfile;
using app_test::OtherProfile;
using engine::LogLevel;

namespace {

class GameManagerTest : public ::testing::Test, public AppWorld {
 protected:
  GameManager& Manager() { return *GameManager::Instance(); }

  // GameConfig choosing stage variant `stageIndex`, a listed StageDatabase and `variants` more in
  // the collection.
  std::vector<std::shared_ptr<StageDatabase>> WithStageVariants(int stageIndex, int variants) {
    auto config = std::make_shared<GameConfig>();
    config->stageDataIndex = stageIndex;
    Manager().AddData(config);
    // The listed asset goes in through AddData and the variants go into dataCollection. The two
    // are kept apart, so indices count the variants only.
    listedStages = std::make_shared<StageDatabase>();
    Manager().AddData(listedStages);
    std::vector<std::shared_ptr<StageDatabase>> out;
    for (int i = 0; i < variants; ++i) {
      out.push_back(std::make_shared<StageDatabase>());
      Manager().dataCollection.Add(out.back());
    }
    return out;
  }

  std::shared_ptr<StageDatabase> listedStages;
  std::vector<std::string> journal;
};

TEST_F(GameManagerTest, IsAPersistentSingletonBuiltFromItsTemplate) {
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->GetGameObject().GetScene(), &eng.PersistentScene());
  EXPECT_EQ(GameManager::Instance(), gm);
  // No template error means that the object was built from the one AppWorld registered.
  EXPECT_EQ(LogCount(LogLevel::Error, "resource template"), 0u);
}

TEST_F(GameManagerTest, FirstAssetOfATypeWinsAndLookupsAreByExactType) {
  auto first = std::make_shared<WagonData>();
  auto second = std::make_shared<WagonData>();
  Manager().AddData(first);
  Manager().AddData(second);
  EXPECT_EQ(Manager().GetData<WagonData>(), nullptr) << "nothing is registered before InitData";
  Manager().InitData();
  EXPECT_EQ(Manager().GetData<WagonData>(), first);
  EXPECT_EQ(Manager().GetData<UpgradeData>(), nullptr);
}

TEST_F(GameManagerTest, VariantsAreChosenByTheConfigIndicesOnlyWhenAskedTo) {
  const auto variants = WithStageVariants(1, 3);
  Manager().getDataByConfig = false;
  Manager().InitData();
  EXPECT_EQ(Manager().GetData<StageDatabase>(), listedStages);

  Manager().getDataByConfig = true;
  // InitData can be run again, and the second run replaces the earlier choice. Index 1 is the
  // second variant, as counting starts at zero.
  Manager().InitData();
  EXPECT_EQ(Manager().GetData<StageDatabase>(), variants[1]);
}

TEST_F(GameManagerTest, IndexOutOfRangeLogsAndUsesTheFirstVariant) {
  // With three variants the valid indices are 0 to 2. For 5 the manager takes variant 0 and not
  // the listed asset.
  const auto variants = WithStageVariants(5, 3);
  Manager().getDataByConfig = true;
  Manager().InitData();
  EXPECT_EQ(Manager().GetData<StageDatabase>(), variants[0]);
  EXPECT_EQ(LogCount(LogLevel::Error, "StageDatabase data _ index :5 Index out of range"), 1u);
}

TEST_F(GameManagerTest, MissingVariantListLogsAndKeepsTheListedAsset) {
  // Stages have a variant, so they cause no complaint. Upgrades are listed without variants and
  // keep the listed asset; wagons have neither, so the lookup stays null.
  WithStageVariants(0, 1);
  auto upgrades = std::make_shared<UpgradeData>();
  Manager().AddData(upgrades);
  Manager().getDataByConfig = true;
  Manager().InitData();
  EXPECT_EQ(Manager().GetData<UpgradeData>(), upgrades);
  EXPECT_EQ(LogCount(LogLevel::Error, "UpgradeData : No data found"), 1u);
  EXPECT_EQ(LogCount(LogLevel::Error, "WagonData : No data found"), 1u);
  EXPECT_EQ(Manager().GetData<WagonData>(), nullptr);
}

TEST_F(GameManagerTest, EveryProfileIsLoadedAndSavedButTheFirstOfATypeIsReturned) {
  auto a = std::make_shared<CounterProfile>("a", &journal);
  auto b = std::make_shared<CounterProfile>("b", &journal);
  auto other = std::make_shared<OtherProfile>("o", &journal);
  Manager().profiles = {a, b, other};
  Manager().InitProfiles();
  EXPECT_EQ(journal, (std::vector<std::string>{"load a", "load b", "load o"}));
  // Only the lookup passes over `b`; it was loaded above and is saved below like the others.
  EXPECT_EQ(Manager().GetProfile<CounterProfile>(), a);
  // Exact type: the subtype is found under its own type only.
  EXPECT_EQ(Manager().GetProfile<OtherProfile>(), other);

  journal.clear();
  a->value = 3;
  b->value = 4;
  EXPECT_TRUE(Manager().SaveProfileData());
  // Each journal line is written before that profile's own SetInt. So `a` still sees a clean
  // store, while `b` and `o` see the earlier changes waiting, which shows that no flush came in
  // between.
  EXPECT_EQ(journal, (std::vector<std::string>{"save a", "save b (unflushed before)", "save o (unflushed before)"}));
  EXPECT_FALSE(eng.Prefs()->HasUnflushedChanges()) << "one flush after the saves";
  EXPECT_EQ(eng.Prefs()->GetInt("a"), 3);
  EXPECT_EQ(eng.Prefs()->GetInt("b"), 4);
}

TEST_F(GameManagerTest, PauseAndQuitSaveOnlyDuringGameplay) {
  auto p = std::make_shared<CounterProfile>("p", &journal);
  Manager().profiles = {p};
  Manager().Initialize();
  // Initialize has loaded the profile; clearing leaves only saves to be seen.
  journal.clear();

  // On the splash: loaded but not playing.
  Manager().OnApplicationPause(true);
  Manager().OnApplicationPause(false);
  Manager().OnApplicationQuit();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(notifications->scheduled + notifications->cancelled, 0);

  Manager().isInGameplay = true;
  p->value = 9;
  Manager().OnApplicationPause(true);
  EXPECT_EQ(journal, std::vector<std::string>{"save p"});
  // The value must be in the store and flushed by the time the pause call returns, since an app in
  // the background may be ended without another call.
  EXPECT_EQ(eng.Prefs()->GetInt("p"), 9);
  EXPECT_FALSE(eng.Prefs()->HasUnflushedChanges());
  // Going to the background schedules the reminders and coming back cancels them.
  EXPECT_EQ(notifications->scheduled, 1);
  Manager().OnApplicationPause(false);
  EXPECT_EQ(notifications->cancelled, 1);
  EXPECT_EQ(journal.size(), 1u) << "resuming saves nothing";
  Manager().OnApplicationQuit();
  EXPECT_EQ(journal.size(), 2u);
}

// A resume starts a new player session and runs the shop's daily and weekly resets, all before the
// reminders are cancelled; a cold start is not the only moment a new day begins.
TEST_F(GameManagerTest, ResumingInPlayStartsANewSessionAndResetsTheShopBeforeCancellingReminders) {
  using namespace std::chrono;
  auto clock = std::make_unique<engine::FakeClock>(engine::SystemTime(sys_days{year{2026} / 3 / 15}) + hours{21});
  // Taken before the clock moves into the engine. Moving the unique_ptr leaves the object where it
  // is, so the reference stays good for setting the time later.
  engine::FakeClock& now = *clock;
  eng.SetClock(std::move(clock));  // Sunday evening
  game::RegisterProfiles(Manager());
  Manager().Initialize();
  Manager().isInGameplay = true;
  auto player = Manager().GetProfile<PlayerProfile>();
  auto shop = Manager().GetProfile<ShopProfile>();
  ASSERT_TRUE(player && shop);
  shop->links.freeGemBuyPerDay = [] { return 3; };
  shop->AddBoughtPackage("weekly_pack", true);
  // Uses up the day's free gems, so that a refill to the 3 given by the link can be seen.
  shop->freeGemBuyCount = 0;

  now.Advance(hours{2});  // Sunday 23:00: to the background
  Manager().OnApplicationPause(true);
  const engine::SystemTime paused = now.TrustedNow();
  now.Advance(hours{2});  // Monday 01:00: back
  // These start at values the checks below refuse, so a callback that never ran can't pass as a
  // success.
  bool weeklyKept = true;
  int freeGems = -1;
  engine::SystemTime sessionStart{};
  std::optional<engine::SystemTime> lastSessionEnd;
  // The state is copied inside CancelAll because a look after the resume could not tell whether
  // the resets came before or after it.
  notifications->onCancel = [&] {
    weeklyKept = shop->IsBoughtThisWeek("weekly_pack");
    freeGems = shop->freeGemBuyCount;
    sessionStart = player->curSessionStartTime.ToSystemTime();
    if (player->lastSessionEndTime) lastSessionEnd = player->lastSessionEndTime->ToSystemTime();
  };
  Manager().OnApplicationPause(false);
  ASSERT_EQ(notifications->cancelled, 1);
  EXPECT_FALSE(weeklyKept) << "a new ISO week forgets the weekly packages";
  EXPECT_EQ(freeGems, 3) << "a new day refills the free packages";
  EXPECT_EQ(sessionStart, now.TrustedNow());
  ASSERT_TRUE(lastSessionEnd.has_value());
  // The old session ends at the pause, Sunday 23:00, and not at the return two hours later.
  EXPECT_EQ(*lastSessionEnd, paused);
  // The weekly reset forgets only this week's purchase; the record that the package was ever
  // bought stays.
  EXPECT_TRUE(shop->IsBoughtBefore("weekly_pack"));
}

TEST_F(GameManagerTest, AutosavesEverySixtySecondsOfRealPlayTime) {
  auto p = std::make_shared<CounterProfile>("p", &journal);
  Manager().profiles = {p};
  Manager().Initialize();
  journal.clear();

  // Not playing yet: time on the splash does not count.
  eng.Run(90, 0.25f);
  EXPECT_TRUE(journal.empty());

  Manager().isInGameplay = true;
  // Double speed must not make saves come sooner: the interval is real time.
  eng.GetTimeScale().SetGameSpeed(2);
  // At double speed 59 real seconds are 118 game seconds, so a count in game time would have saved
  // by now.
  eng.Run(59, 0.25f);
  EXPECT_TRUE(journal.empty());
  // 60.5 seconds of play, just past the first interval.
  eng.Run(1.5, 0.25f);
  EXPECT_EQ(journal, std::vector<std::string>{"save p"});
  EXPECT_FALSE(eng.Prefs()->HasUnflushedChanges());
  // 118.5 seconds in all, still short of the second save; the 2.5 below bring it to 121.
  eng.Run(58, 0.25f);
  EXPECT_EQ(journal.size(), 1u);
  eng.Run(2.5, 0.25f);
  EXPECT_EQ(journal.size(), 2u);

  // A pause save restarts the count.
  eng.Run(50, 0.25f);
  // About 51 seconds have passed since the last autosave. Without a restart the next 50 would make
  // 101 and save again; with it they stay below 60, and the 11 after them reach 61.
  Manager().OnApplicationPause(true);
  EXPECT_EQ(journal.size(), 3u);
  eng.Run(50, 0.25f);
  EXPECT_EQ(journal.size(), 3u);
  eng.Run(11, 0.25f);
  EXPECT_EQ(journal.size(), 4u);
}

// Keeps the time step of each update, so a test can see both how often it was called and with what
// time.
class RecordingProcess final : public Kestrel::Core::Runtime::Process {
 public:
  void Update(float dt) override { steps.push_back(dt); }
  void OnBegin() override {}
  void OnTerminate() override {}
  std::vector<float> steps;
};

TEST_F(GameManagerTest, AdvancesTheGlobalProcessManagerWithScaledTime) {
  auto process = std::make_shared<RecordingProcess>();
  Manager().ProcessManager().LaunchProcess(process);
  eng.GetTimeScale().SetTesterSpeed(2);
  eng.Step(0.1f);
  const auto freeze = eng.GetTimeScale().Freeze("test");
  eng.Step(0.1f);
  // A frozen game still updates the process, with a step of zero, so there are two entries. The
  // first is 0.1 at tester speed 2, which makes 0.2.
  ASSERT_EQ(process->steps.size(), 2u);
  EXPECT_FLOAT_EQ(process->steps[0], 0.2f);
  EXPECT_FLOAT_EQ(process->steps[1], 0.0f);
}

// Remote values reach GameConfig through the key bindings; refused and unknown keys leave the
// authored value.
TEST_F(GameManagerTest, RemoteValuesAreCopiedIntoTheTuningAssetsKeyByKey) {
  namespace rc = Kestrel::RemoteConfig;
  auto* remote = rc::RemoteConfigManager::Instance();
  remote->remoteConfigData.RemoteConfigList() = {
      {"max_wagon_count", rc::RemoteConfigType::INT, "14", {}},
      {"show_mrec", rc::RemoteConfigType::BOOL, "false", {}},
      {"time_end_christmas_event", rc::RemoteConfigType::STRING, "12/24/2030 10:00:00", {}},
      // Declared with the wrong type for the field it sets, and out of the field's range.
      {"show_inter", rc::RemoteConfigType::INT, "0", {}},
      {"zombie_theme", rc::RemoteConfigType::INT, "-4", {}},
  };
  // No fetch runs here: this makes the listed texts the current values, and has to be repeated
  // whenever the list is replaced.
  remote->remoteConfigData.SetDefaultValue();

  auto config = std::make_shared<GameConfig>();
  config->maxWagonCount = 10;
  config->showMRec = true;
  config->showInter = true;
  config->zombieTheme = 2;
  config->interAdsInterval = 45;
  // Ties the asset to the remote keys; SetRemoteConfig then copies the values into it.
  Manager().remoteConfigGetters.push_back(RemoteConfigTarget::Of(config));
  Manager().SetRemoteConfig();

  EXPECT_EQ(config->maxWagonCount, 14);
  EXPECT_FALSE(config->showMRec);
  EXPECT_EQ(config->timeEndChristmasEvent, "12/24/2030 10:00:00");
  // An INT of 0 is not taken as false for a bool field: the type has to match, and the authored
  // true stays.
  EXPECT_TRUE(config->showInter);
  EXPECT_EQ(config->zombieTheme, 2);
  EXPECT_EQ(LogCount(LogLevel::Error, "Remote value show_inter = 0 refused"), 1u);
  EXPECT_EQ(LogCount(LogLevel::Error, "Remote value zombie_theme = -4 refused"), 1u);
  // Not declared at all: logged, and no made-up zero replaces the authored value.
  EXPECT_EQ(config->interAdsInterval, 45);
  EXPECT_EQ(LogCount(LogLevel::Error, "REMOTE CONFIG : cannot find parameter : inter_ads_interval"), 1u);

  // A value that breaks a rule across fields with the rest of the asset is refused as well: a
  // wagon limit below the wagons a new player starts with.
  config->preloadWagons = {1, 1, 2};
  remote->remoteConfigData.RemoteConfigList() = {{"max_wagon_count", rc::RemoteConfigType::INT, "2", {}}};
  remote->remoteConfigData.SetDefaultValue();
  Manager().SetRemoteConfig();
  // A limit of 2 is below the three entries of preloadWagons. The refusal keeps the 14 from the
  // first round and does not go back to the authored 10.
  EXPECT_EQ(config->maxWagonCount, 14);
  EXPECT_EQ(LogCount(LogLevel::Error, "Remote value max_wagon_count = 2 refused"), 1u);
}

}  // namespace
