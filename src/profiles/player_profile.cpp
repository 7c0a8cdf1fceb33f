/*
 * Keeps the player's progress in public fields, fills them from PlayerPrefs in Load and writes
 * them back in Save. Load checks the stored numbers against their ranges, takes defaults where one
 * does not fit, and then starts a session and adjusts the tutorial flags to match the campaign
 * position. The operations in between change only memory, and nearly all of them end by triggering
 * an event so that listeners can refresh. Spending follows one pattern: test the balance, refuse
 * with a text, or subtract and notify. Collaborators are looked up through the links at the moment
 * of use, so they must be filled in before Load runs.
 */
#include "profiles/player_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/utils/ks_date_time.h"
#include "core/utils/time_utils.h"
#include "engine/schema/enum_names.h"
#include "data/game_config.h"
#include "data/player_level_data.h"
#include "data/wagon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/tutorial_profile.h"

namespace {

using Kestrel::Core::Runtime::Utils::KS_DateTime;
using Kestrel::Core::Runtime::Utils::TimeUtils;

// A moment beyond the clock's stored range is damage, not a moment to clamp: a session end far in
// the future would hold the trusted clock there.
std::optional<PlayerProfile::DateTime> ReadMoment(std::string_view key) {
  // The lower bound is open on purpose: zero and negative seconds are valid stored forms of "no
  // moment" and must not be reported as damage. Only a value above MAX_STORED_SECONDS is reported;
  // it comes back as the default 0 and so also ends as no moment.
  const std::int64_t seconds = PlayerPrefsExtension::GetLongInRange(
      "PlayerProfile", key, 0, std::numeric_limits<std::int64_t>::min(), TimeUtils::MAX_STORED_SECONDS);
  if (seconds <= 0) return std::nullopt;
  return TimeUtils::ConvertToDateTime(seconds);
}

// The sum is made in 64 bits, where two ints cannot overflow, and only then clamped: 2147483647 +
// 5 stays 2147483647 instead of turning negative.
int SaturatedSum(int a, int b, int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max()) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, lo, hi));
}

void WriteMoment(std::string_view key, const PlayerProfile::DateTime& moment) {
  PlayerPrefsExtension::SetMoment(key, TimeUtils::ConvertToTimeInSecond(moment));
}

// A link that was not filled in and one that returns null end the same way: an error stating the
// consequence given in `purpose`, and a null result that the caller has to test.
template <class T>
T* Resolve(const std::function<T*()>& link, std::string_view what, std::string_view purpose) {
  T* target = link ? link() : nullptr;
  if (!target) {
    engine::Log::Error("PlayerProfile : no " + std::string(what) + " : " + std::string(purpose));
  }
  return target;
}

}  // namespace

// Stored levels are found by this name, so renaming an enum member leaves its saved level behind
// under the old key.
std::string PlayerProfile::LevelUpBonusKey(BonusStatsType type) { return EnumName(type); }

// The order matters: the wagon limit is read before the wagon list it cuts, and the position
// before the tutorial corrections that depend on it.
void PlayerProfile::Load() {
  const GameConfig* config = Resolve(links.gameConfig, "GameConfig", "the wagon limit and the preload wagons are empty");

  // Amounts never go below 0 in play.
  currentGold = PlayerPrefsExtension::GetBigInteger(GOLD, 0, engine::BigInteger(0));
  currentDiamond = PlayerPrefsExtension::GetBigInteger(DIAMOND, 0, engine::BigInteger(0));
  // A position, level or count out of its range is logged and kept aside under "<key>.unreadable";
  // the game goes on from the default instead of from a stage 0 or a negative count.
  constexpr int MAX = std::numeric_limits<int>::max();
  auto read = [](std::string_view key, int defaultValue, int lo, int hi, bool* unreadable = nullptr) {
    return PlayerPrefsExtension::GetIntInRange("PlayerProfile", key, defaultValue, lo, hi, unreadable);
  };
  // Both position reads share this flag, so one unreadable value is enough to mark the whole
  // position as unknown.
  bool positionUnreadable = false;
  currentGameLevel = read(GAME_LEVEL, 1, 1, MAX, &positionUnreadable);
  currentGameStage = read(GAME_STAGE, 1, 1, MAX_GAME_STAGE, &positionUnreadable);
  currentPlayerLevel = read(PLAYER_LEVEL, 1, 1, MAX_PLAYER_LEVEL);
  currentExp = read(EXP, 0, 0, MAX);
  isFirstTimeOpen = PlayerPrefsExtension::GetFlag(IS_FIRST_TIME_OPEN, false);
  x2SpeedTime = read(X2_SPEED_TIME, 0, 0, MAX);
  maxWagonCount = read(WAGON_MAX, config ? config->maxWagonCount : 0, 1, MAX_WAGON_LIMIT);
  LevelUpBonusWaitClaim = PlayerPrefsExtension::GetListInt(LEVEL_BONUS_WAIT);
  watchedAdsCount = read(WATCHED_ADS_COUNT, 0, 0, MAX);
  trainTicket = PlayerPrefsExtension::GetBigInteger(TRAIN_TICKET, 0, engine::BigInteger(0));
  currentLevelUpBonus.clear();
  for (BonusStatsType type : levelUpBonusTypes) {
    currentLevelUpBonus[type] = read(LevelUpBonusKey(type), 1, -MAX_LEVEL_UP_BONUS, MAX_LEVEL_UP_BONUS);
  }

  // Every wagon a level the train can build, and never more wagons than the limit.
  std::optional<std::vector<int>> storedWagons = PlayerPrefsExtension::GetListIntInRange(
      "PlayerProfile", WAGONS, 1, WagonData::WAGON_MAX_LEVEL, static_cast<std::size_t>(std::max(maxWagonCount, 0)));
  // A list whose pieces were all left out is treated like a missing one, so the player restarts
  // with the preload wagons rather than with no train.
  if (storedWagons && !storedWagons->empty()) {
    wagons = std::move(*storedWagons);
  } else {
    wagons = config ? config->preloadWagons : std::vector<int>();
  }

  LoadSessionInfo();
  // An unreadable stage or level reads as 1-1, which must not pass for a restarted first tutorial
  // and wipe the gold.
  ApplyTutorialCorrections(!positionUnreadable);
}

// Flags are only ever raised here, never cleared. An unknown position blocks the reset alone: with
// an unreadable level and a readable stage 5, the early tutorials are still marked complete.
void PlayerProfile::ApplyTutorialCorrections(bool positionKnown) {
  TutorialProfile* tutorial =
      Resolve(links.tutorialProfile, "TutorialProfile", "the tutorial corrections of the load are skipped");
  if (!tutorial) return;
  if (positionKnown && !tutorial->isCompleteBuyAndMerge && currentGameStage <= 1 && currentGameLevel <= 1) {
    // A restarted first tutorial starts from nothing.
    currentGold = 0;
    currentExp = 0;
  }
  if (currentGameStage > 1 || currentGameLevel >= 2) {
    tutorial->isCompleteBuyAndMerge = true;
    tutorial->isCompleteUseBooster = true;
    tutorial->isCompleteClickFightBoss = true;
  }
  const GameConfig* config =
      Resolve(links.gameConfig, "GameConfig", "the tutorials unlocked by stage are not marked complete");
  if (!config) return;
  // Both thresholds are inclusive: with stageUnlockBossHunt at 10, stage 10 already marks the boss
  // hunt and pet tutorials complete, stage 9 does not.
  if (currentGameStage >= config->stageUnlockBossHunt) {
    tutorial->isCompleteBossHunt = true;
    tutorial->isCompleteSummonPet = true;
    tutorial->isCompleteEquipPet = true;
  }
  if (currentGameStage >= config->stageEnableEquipWeapon) tutorial->isCompleteSummonWeapon = true;
}

void PlayerProfile::Save() {
  PlayerPrefsExtension::SetBigInteger(GOLD, currentGold);
  PlayerPrefsExtension::SetBigInteger(DIAMOND, currentDiamond);
  PlayerPrefs::SetInt(GAME_LEVEL, currentGameLevel);
  PlayerPrefs::SetInt(GAME_STAGE, currentGameStage);
  PlayerPrefs::SetInt(EXP, currentExp);
  PlayerPrefs::SetInt(PLAYER_LEVEL, currentPlayerLevel);
  PlayerPrefs::SetInt(X2_SPEED_TIME, x2SpeedTime);
  PlayerPrefs::SetInt(WAGON_MAX, maxWagonCount);
  PlayerPrefs::SetInt(WATCHED_ADS_COUNT, watchedAdsCount);
  PlayerPrefsExtension::SetBigInteger(TRAIN_TICKET, trainTicket);
  PlayerPrefsExtension::SetFlag(IS_FIRST_TIME_OPEN, isFirstTimeOpen);
  PlayerPrefsExtension::SetListInt(LEVEL_BONUS_WAIT, LevelUpBonusWaitClaim);
  for (BonusStatsType type : levelUpBonusTypes) {
    auto it = currentLevelUpBonus.find(type);
    // A type without an entry is written as 1, the same value Load and GetLevelUpBonus use for a
    // missing level.
    PlayerPrefs::SetInt(LevelUpBonusKey(type), it == currentLevelUpBonus.end() ? 1 : it->second);
  }
  // Every save moves the session's end to now, so the last save made before the game closes is
  // what the next run reads as the end of this session.
  curSessionEndTime = KS_DateTime::Now();
  WriteMoment(LAST_SESSION_START, curSessionStartTime);
  WriteMoment(LAST_SESSION_END, curSessionEndTime);
  PlayerPrefsExtension::SetListInt(WAGONS, wagons);
}

void PlayerProfile::ShowRefusal(std::string_view text) const {
  if (links.showTooltip) {
    links.showTooltip(std::string(text));
  } else {
    engine::Log::Info(text);
  }
}

// The event object is a reused member, so its total has to be refreshed before each Trigger;
// otherwise listeners would get the previous amount.
void PlayerProfile::AddGold(const engine::BigInteger& amount) {
  currentGold += amount;
  goldChangedEvent.curGold = currentGold;
  goldChangedEvent.Trigger();
}

void PlayerProfile::AddGoldWithoutReload(const engine::BigInteger& amount) { currentGold += amount; }

void PlayerProfile::ReloadGold() {
  // The event carries the full total, so one call covers several earlier AddGoldWithoutReload
  // calls.
  goldChangedNeedAnimationEvent.curGold = currentGold;
  goldChangedNeedAnimationEvent.Trigger();
}

// A cost equal to the balance is accepted and leaves 0.
bool PlayerProfile::ConsumeGold(const engine::BigInteger& cost) {
  if (!CanConsumeGold(cost)) {
    ShowRefusal(NOT_ENOUGH_GOLD);
    return false;
  }
  currentGold -= cost;
  goldChangedEvent.curGold = currentGold;
  goldChangedEvent.Trigger();
  return true;
}

void PlayerProfile::AddDiamond(const engine::BigInteger& amount) {
  currentDiamond += amount;
  diamondChangedEvent.curDiamond = currentDiamond;
  diamondChangedEvent.Trigger();
}

void PlayerProfile::AddDiamondWithoutReload(const engine::BigInteger& amount) { currentDiamond += amount; }

void PlayerProfile::ReloadDiamond() {
  diamondChangedNeedAnimationEvent.curDiamond = currentDiamond;
  diamondChangedNeedAnimationEvent.Trigger();
}

bool PlayerProfile::ConsumeDiamond(const engine::BigInteger& cost) {
  if (!CanConsumeDiamond(cost)) {
    ShowRefusal(NOT_ENOUGH_DIAMOND);
    return false;
  }
  currentDiamond -= cost;
  diamondChangedEvent.curDiamond = currentDiamond;
  diamondChangedEvent.Trigger();
  return true;
}

void PlayerProfile::AddTrainTicket(const engine::BigInteger& count) {
  trainTicket += count;
  trainTicketChangeEvent.curTicketTrain = trainTicket;
  trainTicketChangeEvent.Trigger();
}

bool PlayerProfile::ConsumeTrainTicket(const engine::BigInteger& price) {
  if (!CanConsumeTrainTicket(price)) {
    ShowRefusal(NOT_ENOUGH_TRAIN_TICKET);
    return false;
  }
  trainTicket -= price;
  trainTicketChangeEvent.curTicketTrain = trainTicket;
  trainTicketChangeEvent.Trigger();
  return true;
}

void PlayerProfile::AddWatchAdsCount(int count) {
  watchedAdsCount = SaturatedSum(watchedAdsCount, count);
  adsCountChangeEvent.adsCount = watchedAdsCount;
  adsCountChangeEvent.Trigger();
}

bool PlayerProfile::ConsumeAdsWatchedCount(int price) {
  if (!CanConsumeAdsWatched(price)) {
    ShowRefusal(NOT_ENOUGH_ADS_WATCHED);
    return false;
  }
  // The test above guarantees price <= watchedAdsCount, so a positive price cannot take the count
  // below 0.
  watchedAdsCount -= price;
  adsCountChangeEvent.adsCount = watchedAdsCount;
  adsCountChangeEvent.Trigger();
  return true;
}

void PlayerProfile::PlayerAddExp(int expAdd) {
  // With a requirement of 100, going from 95 to 99 already levels up, since 99 >= 100 - 1. The
  // event fires before that check, so its listeners still see the 99 and not the reset to 0.
  currentExp = SaturatedSum(currentExp, expAdd);
  expChangedEvent.Trigger();
  const PlayerLevelData* levels =
      Resolve(links.playerLevelData, "PlayerLevelData", "the experience is kept but the player cannot level up");
  if (!levels) return;
  const int require = levels->GetLevelExpRequire(currentPlayerLevel);
  if (currentExp >= require - 1) PlayerLeveUp();
}

void PlayerProfile::PlayerLeveUp() {
  // Cleared before the level check, so experience also restarts from 0 at the last level.
  currentExp = 0;
  if (currentPlayerLevel >= MAX_PLAYER_LEVEL) {
    engine::Log::Error("PlayerProfile : the player is at the last level, " + std::to_string(currentPlayerLevel) +
                       "; the level stays");
    return;
  }
  // Raised before the panel opens, so that the panel finds the new level in the profile.
  currentPlayerLevel += 1;
  if (links.showLevelUpBonusPanel) {
    links.showLevelUpBonusPanel();
  } else {
    engine::Log::Warning("PlayerProfile : no level-up bonus panel : the bonus picks of level " +
                         std::to_string(currentPlayerLevel) + " are not offered now");
  }
}

// The range test must precede the cast, because converting a float that int cannot hold is
// undefined behaviour. The upper bound is 2147483648 because a float cannot represent 2147483647
// exactly.
void PlayerProfile::UpdateNewLevelUpBonus(const LevelUpBonusItem& item) {
  // Cut toward zero; a value no int can hold is damaged data and changes nothing.
  if (!std::isfinite(item.value) || item.value <= -2147483648.0f || item.value >= 2147483648.0f) {
    engine::Log::Error("PlayerProfile : UpdateNewLevelUpBonus : the value " + std::to_string(item.value) + " of " +
                       EnumName(item.type) + " is not a bonus level step; the bonus is unchanged");
    return;
  }
  int& level = currentLevelUpBonus[item.type];
  // A value of 2.9 adds 2 and -2.9 takes away 2. The clamp uses the same limits as Load, so a
  // level reached here is still readable after a save.
  level = SaturatedSum(level, static_cast<int>(item.value), -MAX_LEVEL_UP_BONUS, MAX_LEVEL_UP_BONUS);
  levelUpBonusChangeEvent.Trigger();
}

int PlayerProfile::GetLevelUpBonus(BonusStatsType type) const {
  if (type == BonusStatsType::None) return 0;
  auto it = currentLevelUpBonus.find(type);
  return it == currentLevelUpBonus.end() ? 1 : it->second;
}

// Replaces the whole train. The wagon limit is not applied here; Load applies it when the list is
// read back.
void PlayerProfile::SetWagons(std::span<const int> wagonLevels) {
  wagons.assign(wagonLevels.begin(), wagonLevels.end());
  wagonChangeEvent.Trigger();
}

void PlayerProfile::AddWagonLimit(int addWagon) {
  const int limit = SaturatedSum(maxWagonCount, addWagon);
  if (limit > MAX_WAGON_LIMIT) {
    engine::Log::Error("PlayerProfile : AddWagonLimit : the wagon limit stops at " + std::to_string(MAX_WAGON_LIMIT) +
                       " instead of " + std::to_string(limit));
  }
  // From 98, adding 5 gives 103 and stops at 100. A limit already above the ceiling, which a
  // configured default can bring in, is kept rather than cut: 120 plus 5 stays 120.
  maxWagonCount = std::min(limit, std::max(MAX_WAGON_LIMIT, maxWagonCount));
}

// Resuming begins a new session, and the previous one is whatever the latest Save wrote, so
// progress in session times depends on a save having been made on pause.
void PlayerProfile::ProcessApplicationPause(bool isPause) {
  if (!isPause) LoadSessionInfo();
}

void PlayerProfile::LoadSessionInfo() {
  lastSessionStartTime = ReadMoment(LAST_SESSION_START);
  lastSessionEndTime = ReadMoment(LAST_SESSION_END);
  // The trusted now never starts before the end of the last session: a device clock set back
  // between two runs gives no new day, no offline time and no refill until it passes that moment.
  if (lastSessionEndTime) engine::Engine::Current().GetClock().RaiseTrustedFloor(lastSessionEndTime->ToSystemTime());
  // Taken after the floor is raised, so the new session cannot start before the previous one
  // ended. Start and end stay equal until the next Save.
  curSessionStartTime = KS_DateTime::Now();
  curSessionEndTime = curSessionStartTime;
}
