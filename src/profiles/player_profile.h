#pragma once
// The main player state: currencies, campaign position, player level and experience, wagons,
// wagon limit, double-speed time, watched rewarded videos, level-up bonus levels and the last
// play session. Other code changes the fields directly or through the operations below; nothing
// reaches the store before the next Save.
//
// The profile lives below the game manager and the UI, so what it needs from them comes through
// `links`, filled in by whoever registers it. A missing link is logged where it is needed and the
// step that needs it is skipped (a missing tooltip still logs the refusal text).
//
// Load needs the tutorial profile already loaded: it reads it and marks tutorials complete from
// the player's progress.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/utils/date_time.h"
#include "data/enums/bonus_enums.h"
#include "engine/big_integer.h"
#include "profiles/level_up_bonus_item.h"
#include "profiles/player_profile_events.h"
#include "profiles/profile.h"

class GameConfig;
class PlayerLevelData;
class TutorialProfile;

class PlayerProfile : public IProfile {
 public:
  using DateTime = Kestrel::Core::Runtime::Utils::DateTime;

  static constexpr std::string_view GOLD = "gold";
  static constexpr std::string_view DIAMOND = "diamond";
  static constexpr std::string_view GAME_LEVEL = "game_level";
  static constexpr std::string_view GAME_STAGE = "game_stage";
  static constexpr std::string_view PLAYER_LEVEL = "player_level";
  static constexpr std::string_view EXP = "exp";
  static constexpr std::string_view IS_FIRST_TIME_OPEN = "is_first_time_open";
  static constexpr std::string_view X2_SPEED_TIME = "x2_speed_time";
  static constexpr std::string_view WAGON_MAX = "max_wagon";
  static constexpr std::string_view LEVEL_BONUS = "level_bonus";  // names no entry
  static constexpr std::string_view LEVEL_BONUS_WAIT = "level_bonus_wait";
  static constexpr std::string_view WATCHED_ADS_COUNT = "watched_ads_count";
  static constexpr std::string_view TRAIN_TICKET = "train_ticket";
  static constexpr std::string_view WAGONS = "wagons";
  static constexpr std::string_view LAST_SESSION_START = "last_session_start";
  static constexpr std::string_view LAST_SESSION_END = "last_session_end";

  // The ranges of the stored values, far beyond what play reaches (the shipped zombies' health
  // stops growing near stage 1 200, where no damage dents it), so a value beyond one is damage; the
  // counts stop at their ends in play too. A level reward is grown once per level of the campaign,
  // so the last stage also bounds the time a win takes (a tenth of a second in the sanitized build).
  static constexpr int MAX_GAME_STAGE = 10'000;
  static constexpr int MAX_PLAYER_LEVEL = 1'000'000;
  static constexpr int MAX_LEVEL_UP_BONUS = 1'000'000;  // either way
  // The ceiling of the authored limit (GameConfig.maxWagonCount); a longer train only slows the game.
  static constexpr int MAX_WAGON_LIMIT = 100;

  static constexpr std::string_view NOT_ENOUGH_GOLD = "Not enough gold !";
  static constexpr std::string_view NOT_ENOUGH_DIAMOND = "Not enough diamond !";
  static constexpr std::string_view NOT_ENOUGH_TRAIN_TICKET = "Not enough Train Ticket !";
  static constexpr std::string_view NOT_ENOUGH_ADS_WATCHED = "Not enough Ads Watched !";

  struct Links {
    std::function<TutorialProfile*()> tutorialProfile;
    std::function<GameConfig*()> gameConfig;
    std::function<const PlayerLevelData*()> playerLevelData;
    // The tooltip panel's ShowTooltip.
    std::function<void(const std::string&)> showTooltip;
    // LevelUpBonusPanel.SetInfosAndShow.
    std::function<void()> showLevelUpBonusPanel;
  };
  Links links;

  bool isFirstTimeOpen = false;
  engine::BigInteger currentGold;
  engine::BigInteger currentDiamond;
  engine::BigInteger trainTicket;
  int currentExp = 0;
  int currentGameLevel = 1;
  int currentGameStage = 1;
  int currentPlayerLevel = 1;
  int x2SpeedTime = 0;
  int maxWagonCount = 0;
  int watchedAdsCount = 0;
  // The previous session as loaded; nothing when no moment was recorded.
  std::optional<DateTime> lastSessionStartTime;
  std::optional<DateTime> lastSessionEndTime;
  std::map<BonusStatsType, int> currentLevelUpBonus;
  std::optional<std::vector<int>> LevelUpBonusWaitClaim;
  std::vector<int> wagons;
  DateTime curSessionStartTime;
  DateTime curSessionEndTime;

  GoldChangedEvent goldChangedEvent;
  GoldChangedNeedAnimationEvent goldChangedNeedAnimationEvent;
  DiamondChangedEvent diamondChangedEvent;
  DiamondChangedNeedAnimationEvent diamondChangedNeedAnimationEvent;
  TrainTicketChangeEvent trainTicketChangeEvent;
  AdsCountChangeEvent adsCountChangeEvent;
  ExpChangedEvent expChangedEvent;
  LevelUpBonusChangeEvent levelUpBonusChangeEvent;
  WagonChangeEvent wagonChangeEvent;

  // The bonus types whose levels are stored, every member including None.
  static constexpr std::array<BonusStatsType, EnumMemberCount<BonusStatsType>()> levelUpBonusTypes = [] {
    std::array<BonusStatsType, EnumMemberCount<BonusStatsType>()> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = EnumMembers<BonusStatsType>::ALL[i].first;
    return all;
  }();
  // The key of a bonus type's level: its member name.
  static std::string LevelUpBonusKey(BonusStatsType type);

  void Load() override;
  void Save() override;

  // --- currencies: amounts are never checked for sign, callers pass positive ones -------------
  void AddGold(const engine::BigInteger& amount);
  // No event: the caller lets the coins fly first and then calls ReloadGold.
  void AddGoldWithoutReload(const engine::BigInteger& amount);
  void ReloadGold();
  bool CanConsumeGold(const engine::BigInteger& cost) const { return currentGold >= cost; }
  // Refused (tooltip, nothing changed, no event) when gold is below cost.
  bool ConsumeGold(const engine::BigInteger& cost);

  void AddDiamond(const engine::BigInteger& amount);
  void AddDiamondWithoutReload(const engine::BigInteger& amount);
  void ReloadDiamond();
  bool CanConsumeDiamond(const engine::BigInteger& cost) const { return currentDiamond >= cost; }
  bool ConsumeDiamond(const engine::BigInteger& cost);

  void AddTrainTicket(const engine::BigInteger& count);
  bool CanConsumeTrainTicket(const engine::BigInteger& price) const { return trainTicket >= price; }
  bool ConsumeTrainTicket(const engine::BigInteger& price);

  void AddWatchAdsCount(int count);
  bool CanConsumeAdsWatched(int price) const { return watchedAdsCount >= price; }
  bool ConsumeAdsWatchedCount(int price);

  // --- experience and level -------------------------------------------------------------------
  // Levels up once exp reaches the requirement minus one; at most one level per call. The sum stops
  // at the ends of int.
  void PlayerAddExp(int expAdd);
  // exp := 0 (surplus dropped), level + 1, then the level-up bonus panel. At MAX_PLAYER_LEVEL the
  // level stays and no panel opens (error logged).
  void PlayerLeveUp();

  // --- level-up bonuses -----------------------------------------------------------------------
  void UpdateNewLevelUpBonus(const LevelUpBonusItem& item);
  // 0 for None, else the stored level.
  int GetLevelUpBonus(BonusStatsType type) const;
  void SaveLevelUpBonusWaitClaim(std::vector<int> list) { LevelUpBonusWaitClaim = std::move(list); }
  void ClearLevelUpBonusWaitClaim() { LevelUpBonusWaitClaim = std::vector<int>(); }

  // --- wagons ---------------------------------------------------------------------------------
  // The levels of the train's wagons, front first.
  void SetWagons(std::span<const int> wagonLevels);
  // Any range of wagons (objects or pointers) with a `level` field, in train order.
  template <class Range>
  requires(!std::is_convertible_v<const Range&, std::span<const int>>) void SetWagons(const Range& trainWagons) {
    std::vector<int> levels;
    for (const auto& wagon : trainWagons) {
      if constexpr (requires { wagon->level; }) {
        levels.push_back(wagon->level);
      } else {
        levels.push_back(wagon.level);
      }
    }
    SetWagons(std::span<const int>(levels));
  }
  // Stops at MAX_WAGON_LIMIT (error logged).
  void AddWagonLimit(int addWagon);

  // --- session --------------------------------------------------------------------------------
  // On resume reloads the session moments; on pause nothing (the game manager saves).
  void ProcessApplicationPause(bool isPause);
  // Reads the last session's moments and raises the clock's trusted floor to its end, then starts
  // the current session at the trusted now.
  void LoadSessionInfo();

 private:
  void ShowRefusal(std::string_view text) const;
  // positionKnown: the stored stage and level were readable (else the gold and experience stay).
  void ApplyTutorialCorrections(bool positionKnown);
};
