/*
 * Keeps two constant tables, one binding remote keys to asset fields and one giving the order of
 * the GameConfig keys, with lookups over them. A binding found here tells ApplyRemoteValue which
 * value type to accept and which schema field to write. Both tables exist for the whole run of the
 * program, so the spans and pointers handed out stay valid and need no owner.
 */
#include "data/remote_config_keys.h"

#include <array>

namespace {

using K = RemoteConfigKeys;
constexpr auto BOOL = RemoteValueType::Bool;
constexpr auto INT = RemoteValueType::Int;
constexpr auto STRING = RemoteValueType::String;

// Each row gives the constant's name, key, value type, asset and field. The field is plain text
// that is looked up in the asset's schema at run time, so the compiler does not catch a
// misspelling. It cannot be derived from the key either: SHOW_OPEN_APP_ADS sets showOpenAds and
// STAGE_DATABASE_INDEX sets stageDataIndex. The array size must follow the row count: a row too
// many does not compile, but a row too few compiles and leaves a blank binding at the end.
constexpr std::array<RemoteKeyBinding, 34> BINDINGS{{
    {"STAGE_ENABLE_CHRISTMAS_EVENT", K::STAGE_ENABLE_CHRISTMAS_EVENT, INT, "GameConfig", "stageEnableChristmasEvent"},
    {"TIME_END_CHRISTMAS_EVENT", K::TIME_END_CHRISTMAS_EVENT, STRING, "GameConfig", "timeEndChristmasEvent"},
    {"STAGE_ENABLE_EQUIP_WEAPONS", K::STAGE_ENABLE_EQUIP_WEAPONS, INT, "GameConfig", "stageEnableEquipWeapon"},
    {"NUM_PRE_OPEN_SLOT_EQUIP_WEAPON", K::NUM_PRE_OPEN_SLOT_EQUIP_WEAPON, INT, "GameConfig", "numPreOpenSlotEquipWeapon"},
    {"ADS_SUMMON_DAILY_LIMIT", K::ADS_SUMMON_DAILY_LIMIT, INT, "GameConfig", "adsSummonDailyLimit"},
    {"STAGE_UNLOCK_BOSS_HUNT", K::STAGE_UNLOCK_BOSS_HUNT, INT, "GameConfig", "stageUnlockBossHunt"},
    {"STAGE_UNLOCK_RESCUE_CITIZEN", K::STAGE_UNLOCK_RESCUE_CITIZEN, INT, "GameConfig", "stageUnlockRescueCitizen"},
    {"STAGE_ENABLE_EQUIP_PET", K::STAGE_ENABLE_EQUIP_PET, INT, "GameConfig", "stageEnableEquipPet"},
    {"NUM_PRE_OPEN_SLOT_EQUIP_PET", K::NUM_PRE_OPEN_SLOT_EQUIP_PET, INT, "GameConfig", "numPreOpenSlotEquipPet"},
    {"SHOW_BUY_UPGRADE_ADS_BTN", K::SHOW_BUY_UPGRADE_ADS_BTN, BOOL, "GameConfig", "showBuyUpgradeAdsBtn"},
    {"SHOW_BANNER_ADS", K::SHOW_BANNER_ADS, BOOL, "GameConfig", "showBannerAds"},
    {"SHOW_OPEN_ADS_AFTER_REWARD_INTER", K::SHOW_OPEN_ADS_AFTER_REWARD_INTER, BOOL, "GameConfig",
     "showOpenAdsAfterRewardInter"},
    {"LEVEL_SHOW_INTER_ADS", K::LEVEL_SHOW_INTER_ADS, INT, "GameConfig", "levelShowInterAds"},
    {"INTER_ADS_INTERVAL", K::INTER_ADS_INTERVAL, INT, "GameConfig", "interAdsInterval"},
    {"REWARD_REPLACE_INTER_COUNT", K::REWARD_REPLACE_INTER_COUNT, INT, "GameConfig", "rewardReplaceInterCount"},
    {"SHOW_OPEN_APP_ADS", K::SHOW_OPEN_APP_ADS, BOOL, "GameConfig", "showOpenAds"},
    {"SHOW_OPEN_APP_ADS_AT_START", K::SHOW_OPEN_APP_ADS_AT_START, BOOL, "GameConfig", "showOpenAdsAtStart"},
    {"SHOW_MREC", K::SHOW_MREC, BOOL, "GameConfig", "showMRec"},
    {"SHOW_INTER", K::SHOW_INTER, BOOL, "GameConfig", "showInter"},
    {"COUNTDOWN_BREAK_ADS", K::COUNTDOWN_BREAK_ADS, INT, "GameConfig", "countdownBreakAds"},
    {"ZOMBIE_THEME", K::ZOMBIE_THEME, INT, "GameConfig", "zombieTheme"},
    {"UPGRADE_DATA_INDEX", K::UPGRADE_DATA_INDEX, INT, "GameConfig", "upgradeDataIndex"},
    {"WAGON_DATA_INDEX", K::WAGON_DATA_INDEX, INT, "GameConfig", "wagonDataIndex"},
    {"STAGE_DATABASE_INDEX", K::STAGE_DATABASE_INDEX, INT, "GameConfig", "stageDataIndex"},
    {"PLAYER_LEVEL_DATA_INDEX", K::PLAYER_LEVEL_DATA_INDEX, INT, "GameConfig", "playerLevelDataIndex"},
    {"X2SPEED_UNLOCK_STAGE", K::X2SPEED_UNLOCK_STAGE, INT, "GameConfig", "x2GameSpeedUnlockStage"},
    {"MAX_WAGON_COUNT", K::MAX_WAGON_COUNT, INT, "GameConfig", "maxWagonCount"},
    {"IS_SOUND_ON", K::IS_SOUND_ON, BOOL, "GameConfig", "isSoundOn"},
    {"IS_MUSIC_ON", K::IS_MUSIC_ON, BOOL, "GameConfig", "isMusicOn"},
    {"ENABLE_LEADERBOARD_FUNCTION", K::ENABLE_LEADERBOARD_FUNCTION, BOOL, "GameConfig", "enableLeaderboardFunction"},
    {"ENABLE_INVITE_FRIEND_FUNCTION", K::ENABLE_INVITE_FRIEND_FUNCTION, BOOL, "GameConfig",
     "enableInviteFriendFunction"},
    {"EXTRA_MODE_MAX_ADS_PER_DAY", K::EXTRA_MODE_MAX_ADS_PER_DAY, INT, "BossHuntData", "maxAdsPerDay"},
    {"EXTRA_MODE_MAX_ADS_PER_DAY", K::EXTRA_MODE_MAX_ADS_PER_DAY, INT, "RescueCitizenData", "maxAdsPerDay"},
    {"EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY", K::EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY,
     INT, "ChristmasEventLuckyRollData", "maxAdsGetDice"},
}};

// Holds the same 31 keys as the GameConfig rows of BINDINGS, in another sequence. A new GameConfig
// key needs an entry in both tables, and nothing here compares them.
constexpr std::array<std::string_view, 31> GAME_CONFIG_ORDER{
    K::INTER_ADS_INTERVAL,
    K::REWARD_REPLACE_INTER_COUNT,
    K::LEVEL_SHOW_INTER_ADS,
    K::SHOW_OPEN_APP_ADS,
    K::SHOW_BANNER_ADS,
    K::SHOW_OPEN_APP_ADS_AT_START,
    K::SHOW_MREC,
    K::SHOW_OPEN_ADS_AFTER_REWARD_INTER,
    K::COUNTDOWN_BREAK_ADS,
    K::SHOW_INTER,
    K::SHOW_BUY_UPGRADE_ADS_BTN,
    K::MAX_WAGON_COUNT,
    K::ZOMBIE_THEME,
    K::NUM_PRE_OPEN_SLOT_EQUIP_PET,
    K::STAGE_ENABLE_EQUIP_PET,
    K::NUM_PRE_OPEN_SLOT_EQUIP_WEAPON,
    K::STAGE_ENABLE_EQUIP_WEAPONS,
    K::UPGRADE_DATA_INDEX,
    K::WAGON_DATA_INDEX,
    K::STAGE_DATABASE_INDEX,
    K::PLAYER_LEVEL_DATA_INDEX,
    K::STAGE_UNLOCK_BOSS_HUNT,
    K::STAGE_UNLOCK_RESCUE_CITIZEN,
    K::X2SPEED_UNLOCK_STAGE,
    K::ADS_SUMMON_DAILY_LIMIT,
    K::IS_SOUND_ON,
    K::IS_MUSIC_ON,
    K::ENABLE_LEADERBOARD_FUNCTION,
    K::ENABLE_INVITE_FRIEND_FUNCTION,
    K::STAGE_ENABLE_CHRISTMAS_EVENT,
    K::TIME_END_CHRISTMAS_EVENT,
};

}  // namespace

// The index follows the order of the alternatives in RemoteValue: bool is 0, int is 1, string is
// 2. Reordering that variant without changing these cases would report wrong types, and
// ApplyRemoteValue would then refuse matching values or let others past its type check.
RemoteValueType TypeOf(const RemoteValue& value) {
  switch (value.index()) {
    case 0:
      return RemoteValueType::Bool;
    case 1:
      return RemoteValueType::Int;
    default:
      return RemoteValueType::String;
  }
}

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. The return
// after it covers numbers cast to the enum that match no enumerator.
std::string_view RemoteValueTypeName(RemoteValueType type) {
  switch (type) {
    case RemoteValueType::Bool:
      return "bool";
    case RemoteValueType::Int:
      return "int";
    case RemoteValueType::String:
      return "string";
  }
  return "unknown";
}

std::span<const RemoteKeyBinding> RemoteKeyBindings() { return BINDINGS; }

// Both key and asset must match, because a key alone can be ambiguous:
// "extra_mode_max_ads_per_day" leads to one row for "BossHuntData" and another for
// "RescueCitizenData". The comparison uses the lower-case key, so passing the constant's name
// "INTER_ADS_INTERVAL" finds nothing.
const RemoteKeyBinding* FindRemoteKeyBinding(std::string_view key, std::string_view asset) {
  for (const auto& binding : BINDINGS) {
    if (binding.key == key && binding.asset == asset) return &binding;
  }
  return nullptr;
}

std::span<const std::string_view> GameConfigRemoteKeyOrder() { return GAME_CONFIG_ORDER; }
