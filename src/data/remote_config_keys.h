#pragma once
// The remote tuning keys: every key the remote configuration service stores, its value type and
// the asset field it sets. Remote values are written once per launch, before the data variants are
// chosen; a value of the wrong type, or one outside the field's range, is refused (logged) and the
// field keeps the value it had.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct RemoteConfigKeys {
  static constexpr std::string_view STAGE_ENABLE_CHRISTMAS_EVENT = "stage_enable_christmas_event";
  static constexpr std::string_view TIME_END_CHRISTMAS_EVENT = "time_end_christmas_event";
  static constexpr std::string_view STAGE_ENABLE_EQUIP_WEAPONS = "stage_enable_equip_weapons";
  static constexpr std::string_view NUM_PRE_OPEN_SLOT_EQUIP_WEAPON = "num_pre_open_slot_equip_weapon";
  static constexpr std::string_view ADS_SUMMON_DAILY_LIMIT = "ads_summon_daily_limit";
  static constexpr std::string_view STAGE_UNLOCK_BOSS_HUNT = "stage_unlock_boss_hunt";
  static constexpr std::string_view STAGE_UNLOCK_RESCUE_CITIZEN = "stage_unlock_rescue_citizens";
  static constexpr std::string_view STAGE_ENABLE_EQUIP_PET = "stage_enable_equip_pet";
  static constexpr std::string_view NUM_PRE_OPEN_SLOT_EQUIP_PET = "num_pre_open_slot_equip_pet";
  static constexpr std::string_view SHOW_BUY_UPGRADE_ADS_BTN = "show_buy_upgrade_ads_btn";
  static constexpr std::string_view SHOW_BANNER_ADS = "show_banner_ads";
  static constexpr std::string_view SHOW_OPEN_ADS_AFTER_REWARD_INTER = "show_open_ads_after_reward_inter";
  static constexpr std::string_view LEVEL_SHOW_INTER_ADS = "level_show_inter_ads";
  static constexpr std::string_view INTER_ADS_INTERVAL = "inter_ads_interval";
  static constexpr std::string_view REWARD_REPLACE_INTER_COUNT = "reward_replace_inter_count";
  static constexpr std::string_view SHOW_OPEN_APP_ADS = "show_open_app_ads";
  static constexpr std::string_view SHOW_OPEN_APP_ADS_AT_START = "show_open_app_ads_at_start";
  static constexpr std::string_view SHOW_MREC = "show_mrec";
  static constexpr std::string_view SHOW_INTER = "show_inter";
  static constexpr std::string_view COUNTDOWN_BREAK_ADS = "countdown_break_ads";
  static constexpr std::string_view ZOMBIE_THEME = "zombie_theme";
  static constexpr std::string_view UPGRADE_DATA_INDEX = "upgrade_data_index";
  static constexpr std::string_view WAGON_DATA_INDEX = "wagon_data_index";
  static constexpr std::string_view STAGE_DATABASE_INDEX = "stage_database_index";
  static constexpr std::string_view PLAYER_LEVEL_DATA_INDEX = "player_level_data_index";
  static constexpr std::string_view X2SPEED_UNLOCK_STAGE = "x2_speed_unlock_stage";
  static constexpr std::string_view MAX_WAGON_COUNT = "max_wagon_count";
  static constexpr std::string_view IS_SOUND_ON = "is_sound_on";
  static constexpr std::string_view IS_MUSIC_ON = "is_music_on";
  static constexpr std::string_view ENABLE_LEADERBOARD_FUNCTION = "enable_leaderboard_function";
  static constexpr std::string_view ENABLE_INVITE_FRIEND_FUNCTION = "enable_invite_friend_function";
  static constexpr std::string_view EXTRA_MODE_MAX_ADS_PER_DAY = "extra_mode_max_ads_per_day";
  static constexpr std::string_view EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY =
      "event_christmas_lucky_roll_max_ads_get_dice_per_day";
};

enum class RemoteValueType : std::uint8_t { Bool = 0, Int = 1, String = 2 };

// A typed remote value, as the remote service's typed getters return it.
using RemoteValue = std::variant<bool, int, std::string>;

RemoteValueType TypeOf(const RemoteValue& value);
std::string_view RemoteValueTypeName(RemoteValueType type);  // "bool", "int", "string"

// One key and one field it sets. A key that sets fields of two assets has two bindings.
struct RemoteKeyBinding {
  std::string_view constant;  // "INTER_ADS_INTERVAL"
  std::string_view key;       // "inter_ads_interval"
  RemoteValueType type;
  std::string_view asset;     // "GameConfig"
  std::string_view field;     // "interAdsInterval"
};

// Every binding, in the order of the key table: 31 GameConfig fields, then the Boss Hunt, Rescue
// Citizens and Christmas lucky-roll fields (34 bindings of 33 keys).
std::span<const RemoteKeyBinding> RemoteKeyBindings();

// The binding of `key` for `asset`, or nullptr.
const RemoteKeyBinding* FindRemoteKeyBinding(std::string_view key, std::string_view asset);

// The 31 GameConfig keys in the order GameConfig reads them.
std::span<const std::string_view> GameConfigRemoteKeyOrder();

// The remote service as the tuning assets see it: typed reads by key. A key the service does not
// know gives 0, false or "" (the service logs the miss).
class IRemoteValueSource {
 public:
  virtual ~IRemoteValueSource() = default;
  virtual int GetInt(std::string_view key) = 0;
  virtual bool GetBool(std::string_view key) = 0;
  virtual std::string GetString(std::string_view key) = 0;
};

// An asset that overwrites some of its fields with remote values at start-up.
class IRemoteConfigGetter {
 public:
  virtual ~IRemoteConfigGetter() = default;
  virtual void GetRemoteConfig(IRemoteValueSource& source) = 0;
};
