/*
 * Tests how the player profile loads, changes and saves money, experience, progress, wagons,
 * bonuses and session times. Most tests write raw keys to the preference store, load a fresh set
 * of profiles and check the members, the logged errors and what a later save puts back. Others set
 * members directly and watch the events, tooltips and level-up panels that a call causes. Stored
 * values must exist before loading, and tests that loop over cases and use the store empty it for
 * each row, so that one row cannot influence the next.
 */
#include "profiles/player_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "profile_test_support.h"
#include "profiles/player_prefs.h"

namespace {

using engine::BigInteger;
using profile_test::EventRecorder;
using profile_test::ProfileSet;
using profile_test::StoredSeconds;
using PlayerProfileTest = profile_test::ProfilesTest;

TEST_F(PlayerProfileTest, FreshInstallStartsFromTheDefaultsAndTheConfig) {
  ProfileSet p;
  p.LoadAll();
  const PlayerProfile& pl = p.player;
  EXPECT_EQ(pl.currentGold, BigInteger(0));
  EXPECT_EQ(pl.currentDiamond, BigInteger(0));
  EXPECT_EQ(pl.trainTicket, BigInteger(0));
  EXPECT_EQ(pl.currentGameStage, 1);
  EXPECT_EQ(pl.currentGameLevel, 1);
  EXPECT_EQ(pl.currentPlayerLevel, 1);
  EXPECT_EQ(pl.currentExp, 0);
  EXPECT_EQ(pl.x2SpeedTime, 0);
  EXPECT_EQ(pl.watchedAdsCount, 0);
  EXPECT_FALSE(pl.isFirstTimeOpen);
  EXPECT_EQ(pl.maxWagonCount, 8);
  EXPECT_EQ(pl.wagons, (std::vector<int>{1, 1, 2}));
  EXPECT_FALSE(pl.LevelUpBonusWaitClaim.has_value());
  EXPECT_FALSE(pl.lastSessionStartTime.has_value());
  EXPECT_FALSE(pl.lastSessionEndTime.has_value());
  // Exact equality works because the test does not advance the clock between the load and this
  // check.
  EXPECT_EQ(pl.curSessionStartTime.ToSystemTime(), clock->TrustedNow());
  ASSERT_EQ(pl.currentLevelUpBonus.size(), 5u);
  for (BonusStatsType type : PlayerProfile::levelUpBonusTypes) EXPECT_EQ(pl.currentLevelUpBonus.at(type), 1);
  EXPECT_EQ(pl.GetLevelUpBonus(BonusStatsType::Attack), 1);
  // None answers 0, while a real type such as Attack starts at 1.
  EXPECT_EQ(pl.GetLevelUpBonus(BonusStatsType::None), 0);
  // A new player has finished no tutorial.
  EXPECT_FALSE(p.tutorial.isCompleteBuyAndMerge);
  EXPECT_FALSE(p.tutorial.isCompleteBossHunt);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlayerProfileTest, FreshInstallWithoutConfigLogsAndStartsEmpty) {
  ProfileSet p;
  // The provider itself is cleared, not made to return null, so the profile has to test the link
  // before calling it.
  p.player.links.gameConfig = nullptr;
  p.LoadAll();
  EXPECT_EQ(p.player.maxWagonCount, 0);
  EXPECT_TRUE(p.player.wagons.empty());
  // A lower bound, because more than one member depends on the config and the number of messages
  // is not part of the rule.
  EXPECT_GE(Errors("no GameConfig"), 1u);
}

// One currency as the consume rules see it.
struct Currency {
  const char* name;
  // Writes the member directly, so setting up a balance does not go through the add methods and
  // their events.
  std::function<void(PlayerProfile&, int)> setBalance;
  // Narrowed to int for comparison; the test amounts are at most 50, so saturation never changes
  // them.
  std::function<int(const PlayerProfile&)> balance;
  std::function<bool(PlayerProfile&, int)> consume;
  std::function<bool(const PlayerProfile&, int)> canConsume;
  std::function<int(const std::function<void()>&)> countEvents;  // events raised by the call
  const char* refusal;
};

// Runs the action while a recorder for one event type is alive and returns how many it saw. The
// recorder exists only during the call, so events from setup or from other calls are not counted.
// The result is read right after the action, so events must be delivered before it returns.
template <class E>
int CountEvents(const std::function<void()>& action) {
  EventRecorder<E> rec;
  action();
  return static_cast<int>(rec.seen.size());
}

// Builds one row per currency so that the same consume rules are checked on all four. Watched ads
// are a plain int, the other three are big integers, and the lambdas hide that difference. Each
// row names its own event type through the CountEvents instantiation.
std::vector<Currency> Currencies() {
  return {
      {"gold", [](PlayerProfile& p, int v) { p.currentGold = v; },
       [](const PlayerProfile& p) { return p.currentGold.ToInt32Saturated(); },
       [](PlayerProfile& p, int c) { return p.ConsumeGold(c); },
       [](const PlayerProfile& p, int c) { return p.CanConsumeGold(c); }, CountEvents<GoldChangedEvent>,
       "Not enough gold !"},
      {"diamond", [](PlayerProfile& p, int v) { p.currentDiamond = v; },
       [](const PlayerProfile& p) { return p.currentDiamond.ToInt32Saturated(); },
       [](PlayerProfile& p, int c) { return p.ConsumeDiamond(c); },
       [](const PlayerProfile& p, int c) { return p.CanConsumeDiamond(c); }, CountEvents<DiamondChangedEvent>,
       "Not enough diamond !"},
      {"train ticket", [](PlayerProfile& p, int v) { p.trainTicket = v; },
       [](const PlayerProfile& p) { return p.trainTicket.ToInt32Saturated(); },
       [](PlayerProfile& p, int c) { return p.ConsumeTrainTicket(c); },
       [](const PlayerProfile& p, int c) { return p.CanConsumeTrainTicket(c); }, CountEvents<TrainTicketChangeEvent>,
       "Not enough Train Ticket !"},
      {"watched ads", [](PlayerProfile& p, int v) { p.watchedAdsCount = v; },
       [](const PlayerProfile& p) { return p.watchedAdsCount; },
       [](PlayerProfile& p, int c) { return p.ConsumeAdsWatchedCount(c); },
       [](const PlayerProfile& p, int c) { return p.CanConsumeAdsWatched(c); }, CountEvents<AdsCountChangeEvent>,
       "Not enough Ads Watched !"},
  };
}

TEST_F(PlayerProfileTest, ConsumingExactlyTheWholeBalanceSucceedsAndOneMoreIsRefused) {
  for (const Currency& c : Currencies()) {
    SCOPED_TRACE(c.name);
    ProfileSet p;
    c.setBalance(p.player, 50);
    EXPECT_TRUE(c.canConsume(p.player, 50));
    EXPECT_FALSE(c.canConsume(p.player, 51));
    // The lambda returns nothing and countEvents gives back the event count, so the result of
    // consume leaves through this captured variable.
    bool ok = false;
    EXPECT_EQ(c.countEvents([&] { ok = c.consume(p.player, 50); }), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.balance(p.player), 0);
    EXPECT_TRUE(p.tooltips.empty());

    // Refused: nothing changes, no event, the refusal is shown.
    EXPECT_EQ(c.countEvents([&] { ok = c.consume(p.player, 1); }), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.balance(p.player), 0);
    EXPECT_EQ(p.tooltips, std::vector<std::string>{c.refusal});
  }
}

// With no tooltip link the refusal text goes to the log at Info level, not as an error, and the 5
// gold stay untouched.
TEST_F(PlayerProfileTest, RefusalWithoutTooltipPanelIsLogged) {
  ProfileSet p;
  p.player.links.showTooltip = nullptr;
  p.player.currentGold = 5;
  EXPECT_FALSE(p.player.ConsumeGold(6));
  EXPECT_EQ(Logged(engine::LogLevel::Info, "Not enough gold !"), 1u);
  EXPECT_EQ(p.player.currentGold, BigInteger(5));
}

TEST_F(PlayerProfileTest, ConsumeEventCarriesTheNewTotal) {
  ProfileSet p;
  // 10^20 minus (10^20 - 1) leaves exactly 1. Both numbers are beyond 64 bits, and as doubles they
  // would round to the same value and leave 0, so this also proves that the arithmetic is exact.
  p.player.currentGold = BigInteger::Parse("100000000000000000000");
  EventRecorder<GoldChangedEvent> rec;
  EXPECT_TRUE(p.player.ConsumeGold(BigInteger::Parse("99999999999999999999")));
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(rec.seen[0].curGold, BigInteger(1));
}

TEST_F(PlayerProfileTest, AddsRaiseTheirEventsAndWithoutReloadWaitsForReload) {
  ProfileSet p;
  PlayerProfile& pl = p.player;
  EventRecorder<GoldChangedEvent> gold;
  EventRecorder<GoldChangedNeedAnimationEvent> goldAnim;
  EventRecorder<DiamondChangedEvent> diamond;
  EventRecorder<DiamondChangedNeedAnimationEvent> diamondAnim;
  EventRecorder<TrainTicketChangeEvent> ticket;
  EventRecorder<AdsCountChangeEvent> ads;

  pl.AddGold(10);
  // Changes the balance without an event: the recorder still holds the single event with 10 while
  // the balance is already 15.
  pl.AddGoldWithoutReload(5);
  ASSERT_EQ(gold.seen.size(), 1u);
  EXPECT_EQ(gold.seen[0].curGold, BigInteger(10));
  EXPECT_TRUE(goldAnim.seen.empty());
  EXPECT_EQ(pl.currentGold, BigInteger(15));
  // Reload reports the whole balance, 15, and not just the 5 that were added silently. It uses the
  // animation event, which AddGold does not raise.
  pl.ReloadGold();
  ASSERT_EQ(goldAnim.seen.size(), 1u);
  EXPECT_EQ(goldAnim.seen[0].curGold, BigInteger(15));

  pl.AddDiamond(7);
  pl.AddDiamondWithoutReload(3);
  ASSERT_EQ(diamond.seen.size(), 1u);
  EXPECT_EQ(diamond.seen[0].curDiamond, BigInteger(7));
  pl.ReloadDiamond();
  ASSERT_EQ(diamondAnim.seen.size(), 1u);
  EXPECT_EQ(diamondAnim.seen[0].curDiamond, BigInteger(10));

  pl.AddTrainTicket(4);
  ASSERT_EQ(ticket.seen.size(), 1u);
  EXPECT_EQ(ticket.seen[0].curTicketTrain, BigInteger(4));

  pl.AddWatchAdsCount(1);
  // Each add raises its own event carrying the running total, so the second one says 3 and not 2.
  pl.AddWatchAdsCount(2);
  ASSERT_EQ(ads.seen.size(), 2u);
  EXPECT_EQ(ads.seen[1].adsCount, 3);
  EXPECT_EQ(pl.watchedAdsCount, 3);
}

// The level is gained once experience reaches 99, one below the 100 in the table: 98 + 1 levels
// up, 0 + 98 does not. Experience then restarts at 0, so adding 1000 gives level 2 with nothing
// carried over.
TEST_F(PlayerProfileTest, LevelsUpAtOneLessThanTheRequirement) {
  // Level 1 needs 100 in the test table.
  const struct {
    int startExp;
    int add;
    int level;
    int exp;
  } cases[] = {
      {0, 98, 1, 98},   // two short
      {98, 1, 2, 0},    // requirement minus one
      {0, 99, 2, 0},
      {0, 100, 2, 0},
      {0, 1000, 2, 0},  // one level per call, the surplus is dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startExp << " + " << c.add);
    ProfileSet p;
    p.player.currentExp = c.startExp;
    EventRecorder<ExpChangedEvent> exp;
    p.player.PlayerAddExp(c.add);
    // One experience event per call, whether or not the call also gained a level.
    EXPECT_EQ(exp.seen.size(), 1u);
    EXPECT_EQ(p.player.currentPlayerLevel, c.level);
    EXPECT_EQ(p.player.currentExp, c.exp);
    // Each case starts at level 1 and gains at most one level, so level - 1 is also the number of
    // panels opened.
    EXPECT_EQ(p.levelUpPanels, c.level - 1);
  }
}

// Without the table no requirement is known: the 500 experience are kept, the level stays 1 and a
// single error is logged.
TEST_F(PlayerProfileTest, WithoutLevelTableExperienceIsKeptAndTheErrorLogged) {
  ProfileSet p;
  p.player.links.playerLevelData = nullptr;
  p.player.PlayerAddExp(500);
  EXPECT_EQ(p.player.currentExp, 500);
  EXPECT_EQ(p.player.currentPlayerLevel, 1);
  EXPECT_EQ(Errors("no PlayerLevelData"), 1u);
}

// Loading repairs values that contradict the stored progress. Only stage 1 level 1 with
// buy-and-merge unfinished clears gold and experience. Anything past stage 1 level 1 marks the
// first tutorials complete, stage 5 adds the boss hunt and pet ones, and by stage 7 the weapon one
// is included. Stage 4 level 3 shows that a higher level does not make up for the missing stage.
TEST_F(PlayerProfileTest, LoadCorrectsGoldExpAndTutorialsFromProgress) {
  const struct {
    int stage;
    int level;
    bool buyAndMergeDone;
    int gold;  // after load, 500 stored
    int exp;   // after load, 40 stored
    bool firstTutorials;  // buy-and-merge, use-booster and click-fight-boss marked complete
    bool bossHuntTutorials;
    bool weaponTutorial;
  } cases[] = {
      {1, 1, false, 0, 0, false, false, false},  // a restarted first tutorial starts from nothing
      {1, 1, true, 500, 40, false, false, false},
      {1, 2, false, 500, 40, true, false, false},
      {2, 1, false, 500, 40, true, false, false},
      {4, 3, false, 500, 40, true, false, false},
      {5, 1, false, 500, 40, true, true, false},
      {7, 1, false, 500, 40, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level);
    Store().DeleteAll();
    PlayerPrefs::SetString("gold", "500");
    PlayerPrefs::SetInt("exp", 40);
    PlayerPrefs::SetInt("game_stage", c.stage);
    PlayerPrefs::SetInt("game_level", c.level);
    PlayerPrefs::SetInt("isCompleteBuyAndMerge", c.buyAndMergeDone ? 1 : 0);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(p.player.currentGold, BigInteger(c.gold));
    EXPECT_EQ(p.player.currentExp, c.exp);
    const TutorialProfile& t = p.tutorial;
    // Complete either because the store says so or because the progress implies it.
    EXPECT_EQ(t.isCompleteBuyAndMerge, c.buyAndMergeDone || c.firstTutorials);
    // This flag follows the stored buy-and-merge flag and not the progress: at stage 2 with 0
    // stored, buy-and-merge becomes complete but this one stays false.
    EXPECT_EQ(t.isCompleteBuy, c.buyAndMergeDone);
    EXPECT_EQ(t.isCompleteUseBooster, c.firstTutorials);
    EXPECT_EQ(t.isCompleteClickFightBoss, c.firstTutorials);
    EXPECT_EQ(t.isCompleteBossHunt, c.bossHuntTutorials);
    EXPECT_EQ(t.isCompleteSummonPet, c.bossHuntTutorials);
    EXPECT_EQ(t.isCompleteEquipPet, c.bossHuntTutorials);
    EXPECT_EQ(t.isCompleteSummonWeapon, c.weaponTutorial);
  }
}

TEST_F(PlayerProfileTest, StoredWagonListIsKeptUnlessAbsentOrEmpty) {
  const struct {
    const char* stored;  // nullptr: absent
    std::vector<int> wagons;
  } cases[] = {
      {nullptr, {1, 1, 2}},
      {"", {1, 1, 2}},
      {"3,3,5", {3, 3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Store().DeleteAll();
    // A null entry skips the write, so the key is really missing from the store.
    if (c.stored) PlayerPrefs::SetString("wagons", c.stored);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(p.player.wagons, c.wagons);
    // The train gets a copy: growing it leaves the authored list alone.
    p.player.wagons.push_back(9);
    EXPECT_EQ(p.config.preloadWagons, (std::vector<int>{1, 1, 2}));
  }
}

TEST_F(PlayerProfileTest, CorruptGoldTextIsLoggedKeptAsideAndReadAsZero) {
  PlayerPrefs::SetString("gold", "12x45");
  PlayerPrefs::SetString("diamond", "77");
  // Keeps the restarted-tutorial rule out of play. At stage 1 level 1 gold would become 0 anyway
  // and the test could not tell which rule did it.
  PlayerPrefs::SetInt("game_stage", 3);
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.player.currentGold, BigInteger(0));
  // One unreadable key does not spoil its neighbours: the diamonds load normally.
  EXPECT_EQ(p.player.currentDiamond, BigInteger(77));
  EXPECT_EQ(Errors("12x45"), 1u);
  EXPECT_EQ(Errors("gold"), 1u);
  p.player.Save();
  EXPECT_EQ(Store().GetString("gold"), "0");
  // The unreadable text survives the save that replaced it.
  EXPECT_EQ(Store().GetString("gold.unreadable"), "12x45");
}

// Both ends of the range are covered: values too low, such as stage 0 or experience -40, and the
// largest int, which exceeds the limits for wagons, levels, stages and bonuses. Each row stores a
// single bad key, and the member it belongs to falls back to its default.
TEST_F(PlayerProfileTest, OutOfRangeCountsAreLoggedKeptAsideAndReadAsTheirDefaults) {
  const struct {
    const char* key;
    int stored;
  } cases[] = {
      {"game_stage", 0},         {"game_level", -2},           {"player_level", 0},        {"exp", -40},
      {"max_wagon", -4},         {"watched_ads_count", -1},    {"x2_speed_time", -9},      {"max_wagon", 0},
      {"max_wagon", 2147483647}, {"player_level", 2147483647}, {"game_stage", 2147483647}, {"GoldBonus", 2147483647},
      {"Attack", -2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Store().DeleteAll();
    // The records of earlier rows must go as well, because max_wagon, game_stage and player_level
    // occur more than once and the count below expects exactly one error.
    eng->GetLog().ClearRecords();
    PlayerPrefs::SetInt(c.key, c.stored);
    ProfileSet p;
    p.LoadAll();
    // The closing colon makes the pattern match the complete key name.
    EXPECT_EQ(Errors(std::string("key : ") + c.key + " :"), 1u);
    p.player.Save();
    // The number is kept as text, so the side copy has one form whatever type the entry had.
    EXPECT_EQ(Store().GetString(std::string(c.key) + ".unreadable"), std::to_string(c.stored));
  }
  // This set is not loaded, so it shows the stage a profile has before any load.
  ProfileSet p;
  EXPECT_EQ(p.player.currentGameStage, 1);
}

TEST_F(PlayerProfileTest, NegativeAmountsAreLoggedKeptAsideAndReadAsZero) {
  PlayerPrefs::SetString("gold", "-500");
  PlayerPrefs::SetString("diamond", "-100");
  PlayerPrefs::SetInt("train_ticket", -1);
  PlayerPrefs::SetInt("game_stage", 2);  // past the first tutorial, which starts from 0 gold
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.player.currentGold, BigInteger(0));
  EXPECT_EQ(p.player.currentDiamond, BigInteger(0));
  EXPECT_EQ(p.player.trainTicket, BigInteger(0));
  EXPECT_EQ(Errors("key : gold : the stored text \"-500\" is below 0"), 1u);
  // Three in total, one for each negative amount, so nothing else was reported.
  EXPECT_EQ(Errors(), 3u);
  p.player.Save();
  EXPECT_EQ(Store().GetString("gold"), "0");
  EXPECT_EQ(Store().GetString("gold.unreadable"), "-500");
  EXPECT_EQ(Store().GetString("diamond.unreadable"), "-100");
  EXPECT_EQ(Store().GetString("train_ticket.unreadable"), "-1");
}

// The train never holds a wagon of a level it cannot build, nor more wagons than its limit.
TEST_F(PlayerProfileTest, StoredWagonsOutsideTheirRangeAreLeftOutAndTheTextKeptAside) {
  // The first entry is already in the string and the loop adds 9999 more, giving 10000 valid
  // levels. Only their number breaks the limit.
  std::string tenThousand = "1";
  for (int i = 1; i < 10000; ++i) tenThousand += ",1";
  const struct {
    const char* name;
    std::string stored;
    std::vector<int> wagons;
  } cases[] = {
      {"a level beyond the last", "99,1", {1}},
      {"levels below the first", "0,-5", {1, 1, 2}},  // nothing left: the preload wagons
      {"more wagons than the limit of 10", tenThousand, std::vector<int>(10, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    // Sets the limit that the last row is cut to: 10 of its 10000 wagons remain.
    PlayerPrefs::SetInt("max_wagon", 10);
    PlayerPrefs::SetString("wagons", c.stored);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(p.player.wagons, c.wagons);
    // A lower bound, since the number of messages per list is left open.
    EXPECT_GE(Errors("PlayerProfile : key : wagons :"), 1u);
    p.player.Save();
    // The side copy is the full original text, including the entries that were still usable.
    EXPECT_EQ(Store().GetString("wagons.unreadable"), c.stored);
  }
}

// Each count is put at or just below its limit and then pushed over it. Adding to the largest int
// would be signed overflow, which is undefined in C++, so the profile has to check before it adds.
TEST_F(PlayerProfileTest, CountsAtTheEndOfTheirRangeStopThereInsteadOfWrapping) {
  constexpr int MAX = std::numeric_limits<int>::max();
  ProfileSet p;
  PlayerProfile& pl = p.player;
  pl.currentExp = MAX;  // the first kill levels up instead of wrapping to a negative experience
  pl.PlayerAddExp(5);
  EXPECT_EQ(pl.currentPlayerLevel, 2);
  EXPECT_EQ(pl.currentExp, 0);

  pl.currentPlayerLevel = PlayerProfile::MAX_PLAYER_LEVEL;
  // At the last level the call changes nothing and logs an error. The single panel counted below
  // comes from the level gained through experience above.
  pl.PlayerLeveUp();
  EXPECT_EQ(pl.currentPlayerLevel, PlayerProfile::MAX_PLAYER_LEVEL);
  EXPECT_EQ(p.levelUpPanels, 1) << "no picks for a level that is not gained";

  pl.watchedAdsCount = MAX;
  pl.AddWatchAdsCount(1);
  EXPECT_EQ(pl.watchedAdsCount, MAX);

  // One below the limit plus 2 would end one above it; the count stops at the limit and an error
  // is logged.
  pl.maxWagonCount = PlayerProfile::MAX_WAGON_LIMIT - 1;
  pl.AddWagonLimit(2);
  EXPECT_EQ(pl.maxWagonCount, PlayerProfile::MAX_WAGON_LIMIT);

  pl.currentLevelUpBonus[BonusStatsType::GoldBonus] = PlayerProfile::MAX_LEVEL_UP_BONUS;
  // The bonus is already at its cap, so adding 1000 leaves it there.
  pl.UpdateNewLevelUpBonus({BonusStatsType::GoldBonus, 1000.0f});
  EXPECT_EQ(pl.GetLevelUpBonus(BonusStatsType::GoldBonus), PlayerProfile::MAX_LEVEL_UP_BONUS);
  EXPECT_EQ(Errors("the last level"), 1u);
  EXPECT_EQ(Errors("the wagon limit stops at"), 1u);
}

// Started with the device clock three days behind the end of the last session: the game's now
// starts where that session ended, so the session stored next does not move back.
TEST_F(PlayerProfileTest, ADeviceClockSetBackDoesNotMoveTheSessionBack) {
  const engine::SystemTime lastEnd = profile_test::Local(2026, 3, 14, 10);
  // Starting an engine replaces the store, so the session keys have to be written after this line.
  StartEngine(lastEnd - std::chrono::hours{72}, engine::PrefsStore::InMemory());
  PlayerPrefs::SetLong("last_session_start", StoredSeconds(lastEnd - std::chrono::hours{1}));
  PlayerPrefs::SetLong("last_session_end", StoredSeconds(lastEnd));
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.player.curSessionStartTime.ToSystemTime(), lastEnd);
  // Time runs on from the end of the last session and not from the device clock: five minutes
  // later the saved end is 10:05 on 14 March, although the device was started on 11 March.
  clock->Advance(std::chrono::minutes{5});
  p.player.Save();
  EXPECT_EQ(Store().GetLong("last_session_start"), StoredSeconds(lastEnd));
  EXPECT_EQ(Store().GetLong("last_session_end"), StoredSeconds(lastEnd + std::chrono::minutes{5}));
}

// A session end beyond the clock's range would hold the game's now there for good.
TEST_F(PlayerProfileTest, AMomentBeyondTheClocksRangeIsLoggedKeptAsideAndReadAsNone) {
  // One second above the largest accepted moment, the first value that must be refused.
  const std::int64_t far = Kestrel::Core::Runtime::Utils::TimeUtils::MAX_STORED_SECONDS + 1;
  PlayerPrefs::SetLong("last_session_end", far);
  ProfileSet p;
  p.LoadAll();
  EXPECT_FALSE(p.player.lastSessionEndTime.has_value());
  // The session starts at the ordinary start time of the test clock, so the refused moment had no
  // influence on the current time.
  EXPECT_EQ(p.player.curSessionStartTime.ToSystemTime(), profile_test::Local(2026, 3, 11, 10));
  EXPECT_EQ(Errors("key : last_session_end :"), 1u);
  // There is no Save in this test, so the side copy is already written while loading.
  EXPECT_EQ(Store().GetString("last_session_end.unreadable"), std::to_string(far));
}

// The unreadable stage falls back to 1, and with buy-and-merge at 0 this looks just like a
// restarted first tutorial. That rule may act only on a stage that was really read, otherwise one
// damaged key would also wipe the gold and experience.
TEST_F(PlayerProfileTest, AnUnreadableStageDoesNotPassForARestartedTutorial) {
  PlayerPrefs::SetString("gold", "999999");
  PlayerPrefs::SetInt("exp", 40);
  PlayerPrefs::SetString("game_stage", "oops");
  PlayerPrefs::SetInt("isCompleteBuyAndMerge", 0);
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.player.currentGameStage, 1);
  EXPECT_EQ(p.player.currentGold, BigInteger(999999)) << "a real restarted tutorial would start from 0";
  EXPECT_EQ(p.player.currentExp, 40);
  EXPECT_EQ(Errors("game_stage"), 1u);
}

TEST_F(PlayerProfileTest, GoldStoredAsANumberEntryIsTakenWithAWarning) {
  PlayerPrefs::SetInt("gold", 5000);
  // Seven billion does not fit 32 bits, so the long entry must be read at full width.
  PlayerPrefs::SetLong("diamond", 7000000000);
  PlayerPrefs::SetInt("game_stage", 2);  // past the first tutorial, which starts from 0 gold
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.player.currentGold, BigInteger(5000));
  EXPECT_EQ(p.player.currentDiamond, BigInteger(7000000000L));
  p.player.Save();
  // Saving turns the number entry into the text form in which balances are normally stored.
  EXPECT_EQ(Store().GetString("gold"), "5000");
}

TEST_F(PlayerProfileTest, SaveWritesEveryKeyAndTheSessionMoments) {
  ProfileSet p;
  p.LoadAll();
  // Taken before the clock advances, because it is the expected session start after the save.
  const engine::SystemTime start = clock->TrustedNow();
  PlayerProfile& pl = p.player;
  // Save writes the balance as it is, even below zero; the range check belongs to loading.
  pl.currentGold = BigInteger::Parse("-12");
  pl.currentDiamond = 34;
  pl.trainTicket = 5;
  pl.currentGameLevel = 3;
  pl.currentGameStage = 4;
  pl.currentExp = 17;
  pl.currentPlayerLevel = 6;
  pl.x2SpeedTime = 600;
  pl.maxWagonCount = 10;
  pl.watchedAdsCount = 2;
  pl.isFirstTimeOpen = true;
  pl.SaveLevelUpBonusWaitClaim({2, 0, 3});
  pl.currentLevelUpBonus[BonusStatsType::CriticalDmg] = 4;
  pl.SetWagons(std::vector<int>{2, 3});
  clock->Advance(std::chrono::minutes{90});
  pl.Save();

  EXPECT_EQ(Store().GetString("gold"), "-12");
  EXPECT_EQ(Store().GetString("diamond"), "34");
  EXPECT_EQ(Store().GetString("train_ticket"), "5");
  EXPECT_EQ(Store().GetInt("game_level"), 3);
  EXPECT_EQ(Store().GetInt("game_stage"), 4);
  EXPECT_EQ(Store().GetInt("exp"), 17);
  EXPECT_EQ(Store().GetInt("player_level"), 6);
  EXPECT_EQ(Store().GetInt("x2_speed_time"), 600);
  EXPECT_EQ(Store().GetInt("max_wagon"), 10);
  EXPECT_EQ(Store().GetInt("watched_ads_count"), 2);
  EXPECT_EQ(Store().GetInt("is_first_time_open"), 1);
  EXPECT_EQ(Store().GetString("level_bonus_wait"), "2,0,3");
  EXPECT_EQ(Store().GetInt("CriticalDmg"), 4);
  // Bonus types that were not touched are written too, each under its own key with the starting
  // value 1.
  for (const char* key : {"Attack", "CriticalRate", "GoldBonus", "None"}) EXPECT_EQ(Store().GetInt(key), 1) << key;
  EXPECT_FALSE(Store().HasKey("level_bonus"));
  EXPECT_EQ(Store().GetString("wagons"), "2,3");
  EXPECT_EQ(Store().GetLong("last_session_start"), StoredSeconds(start));
  // The session end is the moment of the save, 90 minutes after the start.
  EXPECT_EQ(Store().GetLong("last_session_end"), StoredSeconds(start + std::chrono::minutes{90}));

  // Coming back reads the session that just ended and starts a new one.
  clock->Advance(std::chrono::hours{5});
  // Pausing neither reads the last session nor stores a new end. The resume below still finds the
  // end at 90 minutes, although the clock now stands at 6 hours 30.
  pl.ProcessApplicationPause(true);
  EXPECT_FALSE(pl.lastSessionEndTime.has_value());
  pl.ProcessApplicationPause(false);
  ASSERT_TRUE(pl.lastSessionEndTime.has_value());
  EXPECT_EQ(pl.lastSessionStartTime->ToSystemTime(), start);
  EXPECT_EQ(pl.lastSessionEndTime->ToSystemTime(), start + std::chrono::minutes{90});
  EXPECT_EQ(pl.curSessionStartTime.ToSystemTime(), clock->TrustedNow());
}

TEST_F(PlayerProfileTest, LevelUpBonusAddsTheValueCutTowardZero) {
  const struct {
    float value;
    int level;
    std::size_t errors;
  } cases[] = {
      {2.9f, 3, 0},
      {1.0f, 2, 0},
      {0.99f, 1, 0},
      {-1.5f, 0, 0},
      {std::nanf(""), 1, 1},
      {std::numeric_limits<float>::infinity(), 1, 1},
      {3e9f, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProfileSet p;
    p.LoadAll();
    // Loading may log errors of its own, so only the difference caused by the update is compared.
    const std::size_t errorsBefore = Errors();
    EventRecorder<LevelUpBonusChangeEvent> rec;
    p.player.UpdateNewLevelUpBonus({BonusStatsType::GoldBonus, c.value});
    EXPECT_EQ(p.player.GetLevelUpBonus(BonusStatsType::GoldBonus), c.level);
    EXPECT_EQ(p.player.GetLevelUpBonus(BonusStatsType::Attack), 1);
    EXPECT_EQ(Errors() - errorsBefore, c.errors);
    EXPECT_EQ(rec.seen.size(), c.errors == 0 ? 1u : 0u);
  }
}

TEST_F(PlayerProfileTest, WaitingBonusListClearsToAnEmptyListNotNothing) {
  ProfileSet p;
  p.LoadAll();
  p.player.SaveLevelUpBonusWaitClaim({1, 2, 3});
  EXPECT_EQ(p.player.LevelUpBonusWaitClaim, (std::vector<int>{1, 2, 3}));
  p.player.ClearLevelUpBonusWaitClaim();
  // A fresh profile has no list at all, which is a different state from an empty one. The assert
  // also guards the dereference on the next line.
  ASSERT_TRUE(p.player.LevelUpBonusWaitClaim.has_value());
  EXPECT_TRUE(p.player.LevelUpBonusWaitClaim->empty());
}

// Carries only the level, the one member SetWagons needs from a wagon here, so no real wagon has
// to be built.
struct FakeWagon {
  int level = 0;
};

TEST_F(PlayerProfileTest, SetWagonsTakesTheLevelsInTrainOrder) {
  ProfileSet p;
  p.LoadAll();
  FakeWagon a{4}, b{2}, c{3};
  EventRecorder<WagonChangeEvent> rec;
  p.player.SetWagons(std::vector<FakeWagon*>{&a, &b, &c});
  EXPECT_EQ(p.player.wagons, (std::vector<int>{4, 2, 3}));
  // The same method takes wagons by value as well as by pointer, and the new list replaces the old
  // one instead of extending it.
  p.player.SetWagons(std::vector<FakeWagon>{{1}});
  EXPECT_EQ(p.player.wagons, (std::vector<int>{1}));
  EXPECT_EQ(rec.seen.size(), 2u);
  p.player.AddWagonLimit(2);
  // The 8 from the config plus 2.
  EXPECT_EQ(p.player.maxWagonCount, 10);
}

}  // namespace
