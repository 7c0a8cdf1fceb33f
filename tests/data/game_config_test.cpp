/*
 * Checks how configuration values are looked up and how remote values reach them. The lookup tests
 * fill the fields by hand and query them. The remote tests follow a value from its key, through
 * the table that binds the key to a named field and a type, into that field. A value is either set
 * directly or pulled from a source by GetRemoteConfig, and a refused one leaves the field as it
 * was. Tests that read the log or draw at random build a quiet engine first, because LogHas asks
 * for the current log.
 */
#include "data/game_config.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/asset_schemas.h"
#include "data/remote_config_keys.h"
#include "data_test_support.h"

namespace {

// Each theme carries its own name as its only normal template, so a test can tell from the first
// template which theme it was given. Map 3 is listed before map 1 on purpose: a fallback that
// yields "snow" goes by the map number, not by the order of writing.
GameConfig ThreeThemes() {
  GameConfig config;
  for (const char* name : {"first", "second", "third"}) {
    ZombieData look;
    look.normalZombieTemplates = {name};
    look.bossZombieTemplates = {std::string(name) + "_boss"};
    config.themeZombieData.push_back(look);
  }
  config.maps = {{3, "frost"}, {1, "snow"}};
  return config;
}

// Records the order of reads and answers each key's type with a fixed value.
class RecordingSource : public IRemoteValueSource {
 public:
  int GetInt(std::string_view key) override {
    reads.emplace_back(key);
    // One key gets a value of its own, so that 14 can only arrive in maxWagonCount by way of its
    // own key and not from a neighbouring read.
    return key == RemoteConfigKeys::MAX_WAGON_COUNT ? 14 : intValue;
  }
  bool GetBool(std::string_view key) override {
    reads.emplace_back(key);
    return false;
  }
  std::string GetString(std::string_view key) override {
    reads.emplace_back(key);
    // The text has the form MM/dd/yyyy HH:mm:ss, which a time field demands; an empty string, for
    // one, is refused.
    return "12/31/2030 23:59:59";
  }
  // Keys in the order they were asked for, whichever getter was used. They are stored as strings,
  // so an entry does not depend on how long the caller's view lives.
  std::vector<std::string> reads;
  int intValue = 2;
};

}  // namespace

TEST(GameConfig, ThemesAreOneBasedAndWrapBothWays) {
  engine::Engine eng{data_test::Quiet()};
  const GameConfig config = ThreeThemes();
  const struct {
    int theme;
    const char* look;
  } cases[] = {{1, "first"}, {2, "second"}, {3, "third"}, {4, "first"}, {0, "third"}, {-2, "first"}};
  // The index is the theme less one, wrapped into 0 to 2. Theme 4 gives 3, which wraps to 0,
  // "first"; theme 0 gives -1, which wraps to 2, "third"; theme -2 gives -3, which wraps to 0. A
  // bare % would leave -1 negative.
  for (const auto& c : cases) {
    const ZombieData* data = config.GetZombieDataByTheme(c.theme);
    ASSERT_NE(data, nullptr) << c.theme;
    EXPECT_EQ(data->normalZombieTemplates.front(), c.look) << c.theme;
  }
  // With no themes there is nothing to wrap into, so the result is null instead of a remainder by
  // zero.
  EXPECT_EQ(GameConfig{}.GetZombieDataByTheme(1), nullptr);
}

TEST(GameConfig, MissingMapFallsBackToTheFirstMapWithTheErrorText) {
  engine::Engine eng{data_test::Quiet()};
  const GameConfig config = ThreeThemes();
  EXPECT_EQ(config.GetMap(3), "frost");
  // This has to come before the failing lookup below, since records stay in the log and would be
  // found here as well.
  EXPECT_FALSE(data_test::LogHas(engine::LogLevel::Error, "not found"));
  EXPECT_EQ(config.GetMap(7), "snow");
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Map_7 not found"));
  // With no maps there is no first one to fall back on, and the name is empty.
  EXPECT_EQ(GameConfig{}.GetMap(1), "");
}

TEST(GameConfig, RandomExtraModeMapsComeFromTheirListsOrLogWhenEmpty) {
  engine::Engine eng{data_test::Quiet()};
  GameConfig config;
  EXPECT_EQ(config.GetBossRaidMap(), "");
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Boss raid map not found"));
  EXPECT_EQ(config.GetRescueCitizenMap(), "");
  config.bossRaidMaps = {"a", "b", "c"};
  std::set<std::string> drawn;
  // With three maps drawn evenly, the chance that 200 draws miss one is about 3 x (2/3)^200, and
  // the engine's fixed seed makes the run repeatable.
  for (int i = 0; i < 200; ++i) drawn.insert(config.GetBossRaidMap());
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

TEST(GameConfig, TabsOpenWithTheFirstOfTheirFeatures) {
  GameConfig config;
  config.stageUnlockBossHunt = 12;
  config.stageUnlockRescueCitizen = 8;
  config.stageEnableEquipWeapon = 6;
  config.stageUnlockTrainHead = 9;
  // A tab takes the smaller of its two stages: 8 out of 12 and 8 here, 6 out of 6 and 9 below. The
  // lower number is in the second field once and in the first field once, so returning a fixed
  // field would fail.
  EXPECT_EQ(config.GetBossRaidUnlockStage(), 8);
  EXPECT_EQ(config.GetWeaponGroupUnlockStage(), 6);
}

TEST(RemoteKeys, TableHoldsThirtyThreeKeysBoundToRealFieldsOfTheRightType) {
  std::set<std::string_view> keys;
  int gameConfigBindings = 0;
  for (const auto& binding : RemoteKeyBindings()) {
    keys.insert(binding.key);
    if (binding.asset != GameConfig::TYPE_NAME) continue;
    ++gameConfigBindings;
    // A binding names its field by text, which the compiler cannot check, so the schema is asked
    // whether such a field exists.
    EXPECT_TRUE(GameConfigSchema().HasField(binding.field)) << binding.field;
  }
  EXPECT_EQ(keys.size(), 33u);
  // There is one binding more than there are keys, because the daily ads limit is bound to two
  // assets. The 34 are 31 for GameConfig, those two and one other.
  EXPECT_EQ(RemoteKeyBindings().size(), 34u);
  EXPECT_EQ(gameConfigBindings, 31);
  // Every key GameConfig reads is bound to one of its fields, and it reads each once.
  std::set<std::string_view> order(GameConfigRemoteKeyOrder().begin(), GameConfigRemoteKeyOrder().end());
  EXPECT_EQ(order.size(), 31u);
  // The list holds 31 different keys, each with a GameConfig binding, and there are 31 such
  // bindings, so list and table match one to one.
  for (auto key : order) EXPECT_NE(FindRemoteKeyBinding(key, GameConfig::TYPE_NAME), nullptr) << key;
  // The key alone is ambiguous here; the asset name decides which of the two bindings is returned.
  EXPECT_EQ(FindRemoteKeyBinding(RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY, "BossHuntData")->field, "maxAdsPerDay");
  EXPECT_EQ(FindRemoteKeyBinding(RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY, "RescueCitizenData")->field,
            "maxAdsPerDay");
}

TEST(RemoteKeys, AValueOfTheBindingsTypeSetsItsField) {
  engine::Engine eng{data_test::Quiet()};
  GameConfig config;
  EXPECT_TRUE(config.SetRemoteValue(RemoteConfigKeys::STAGE_DATABASE_INDEX, 2));
  EXPECT_EQ(config.stageDataIndex, 2);
  EXPECT_TRUE(config.SetRemoteValue(RemoteConfigKeys::SHOW_INTER, false));
  EXPECT_FALSE(config.showInter);
  EXPECT_TRUE(config.SetRemoteValue(RemoteConfigKeys::TIME_END_CHRISTMAS_EVENT, std::string("01/02/2031 10:00:00")));
  EXPECT_EQ(config.timeEndChristmasEvent, "01/02/2031 10:00:00");
  EXPECT_TRUE(config.SetRemoteValue(RemoteConfigKeys::STAGE_UNLOCK_RESCUE_CITIZEN, 9));
  EXPECT_EQ(config.stageUnlockRescueCitizen, 9);
}

TEST(RemoteKeys, WrongTypeOutOfRangeAndForeignKeysAreRefusedAndLeaveTheFieldAlone) {
  engine::Engine eng{data_test::Quiet()};
  GameConfig config;
  // The starting values are valid and differ from the refused ones, so a value that slipped
  // through would show in the checks after the loop.
  config.maxWagonCount = 10;
  config.showBannerAds = true;
  config.timeEndChristmasEvent = "12/24/2030 12:00:00";
  const struct {
    std::string_view key;
    RemoteValue value;
    const char* log;
  } cases[] = {
      {RemoteConfigKeys::MAX_WAGON_COUNT, true, "expected a value of type int, found one of type bool"},
      {RemoteConfigKeys::MAX_WAGON_COUNT, std::string("12"), "expected a value of type int, found one of type string"},
      {RemoteConfigKeys::MAX_WAGON_COUNT, 0, "expected an integer from 1 to 100, found 0"},
      {RemoteConfigKeys::SHOW_BANNER_ADS, 1, "expected a value of type bool, found one of type int"},
      {RemoteConfigKeys::TIME_END_CHRISTMAS_EVENT, std::string(""), "expected a time in the form MM/dd/yyyy HH:mm:ss"},
      {RemoteConfigKeys::EXTRA_MODE_MAX_ADS_PER_DAY, 3, "sets no GameConfig field"},
  };
  for (const auto& c : cases) {
    // Clearing first makes sure the expected text was logged by this case and not by an earlier
    // one.
    eng.GetLog().ClearRecords();
    EXPECT_FALSE(config.SetRemoteValue(c.key, c.value)) << c.key;
    EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, c.log)) << c.key << " " << c.log;
  }
  EXPECT_EQ(config.maxWagonCount, 10);
  EXPECT_TRUE(config.showBannerAds);
  EXPECT_EQ(config.timeEndChristmasEvent, "12/24/2030 12:00:00");
}

TEST(RemoteKeys, GetRemoteConfigReadsTheThirtyOneKeysInOrderWithTheirTypedGetters) {
  engine::Engine eng{data_test::Quiet()};
  GameConfig config;
  RecordingSource source;
  config.GetRemoteConfig(source);
  const auto order = GameConfigRemoteKeyOrder();
  // Stops the test when the counts differ, so that the index below stays inside both lists.
  ASSERT_EQ(source.reads.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(source.reads[i], order[i]) << i;
  // The two ends are spelled out, because the loop above compares the reads only with the order
  // list and would not notice a change made to both.
  EXPECT_EQ(source.reads.front(), "inter_ads_interval");
  EXPECT_EQ(source.reads.back(), "time_end_christmas_event");
  EXPECT_EQ(config.maxWagonCount, 14);
  EXPECT_EQ(config.upgradeDataIndex, 2);
  EXPECT_FALSE(config.showOpenAds);
  EXPECT_EQ(config.timeEndChristmasEvent, "12/31/2030 23:59:59");
}

TEST(ZombieData, NormalTemplatesWrapByTypeValueAndBossesAreDrawnFromTheirList) {
  engine::Engine eng{data_test::Quiet()};
  ZombieData look;
  look.normalZombieTemplates = {"t0", "t1", "t2", "t3"};
  look.bossZombieTemplates = {"b0", "b1"};
  EXPECT_EQ(look.GetNormalZombieTemplate(EnemyType::ZombieSmall1), "t0");
  EXPECT_EQ(look.GetNormalZombieTemplate(EnemyType::ZombieBig1), "t2");  // 6 modulo 4
  // A boss type is accepted here too and wraps by its number like the others.
  EXPECT_EQ(look.GetNormalZombieTemplate(EnemyType::Boss5), "t1");       // 13 modulo 4
  std::set<std::string> bosses;
  for (int i = 0; i < 100; ++i) bosses.insert(look.GetRandomBossTemplate());
  EXPECT_EQ(bosses, (std::set<std::string>{"b0", "b1"}));
  EXPECT_EQ(ZombieData{}.GetNormalZombieTemplate(EnemyType::ZombieBig1), "");
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "No normal zombie template"));
}
