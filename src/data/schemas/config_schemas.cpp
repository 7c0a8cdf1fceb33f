// Schemas of GameConfig and the zombie look-sets.
#include <cctype>
#include <string_view>

#include "data/asset_schemas.h"
#include "data/game_config.h"
#include "engine/schema/list_rules.h"
#include "data/wagon_data.h"

namespace {

// Builds the field tables that GameConfig and ZombieData files are checked against when read. Each
// builder fills a local schema and returns it by value, and the accessor at the end of the file
// keeps the result in a function-local static. The GameConfig builder asks for the ZombieData
// schema while it runs, so the nested table is complete before the outer one. ApplyRemoteValue
// reaches the same entries one at a time through ReadField, so a range set here limits remote
// values as well as authored ones.
constexpr int STAGE_MAX = 100000;

// "MM/dd/yyyy HH:mm:ss" with plausible field values.
bool IsEventEndTime(std::string_view text) {
  // The exact length must be settled first: the loop indexes shape with positions of text, and
  // number() reads fixed offsets up to position 18.
  if (text.size() != 19) return false;
  constexpr std::string_view shape = "00/00/0000 00:00:00";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // isdigit is undefined for negative arguments, which a plain char can yield for non-ASCII
    // bytes, hence the cast.
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    // A '0' in shape accepts any digit; every other character must match exactly. "12-31-2025
    // 10:00:00" fails at position 2, where '/' is required.
    if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
  }
  // Needs no digit check of its own because the loop above has proved these positions. For "31" at
  // position 3, v goes 0, 3, 31.
  auto number = [&](std::size_t at, std::size_t length) {
    int v = 0;
    for (std::size_t i = at; i < at + length; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int month = number(0, 2);
  const int day = number(3, 2);
  // Each part is bounded on its own: the day may reach 31 whatever the month, and the year needs
  // only its four digits. 23:59:59 is the latest time accepted; 24:00:00 is refused.
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && number(11, 2) <= 23 && number(14, 2) <= 59 &&
         number(17, 2) <= 59;
}

ValueSpec<int> Stage() { return IntIn(1, STAGE_MAX); }

// Names must equal the field names in the remote key bindings, since ReadField looks entries up by
// name. Entries are read and documented in the order they are added.
ObjectSchema<GameConfig> MakeGameConfigSchema() {
  ObjectSchema<GameConfig> s("GameConfig", "The main tuning asset: unlock stages, ads, wagons, battle timing, maps.");
  // For the four variant indexes only the number's range is checked here, not whether a variant
  // with that index exists.
  s.Field("stageDataIndex", &GameConfig::stageDataIndex, IntIn(0, 99), "remote; variant of StageDatabase in use");
  s.Field("playerLevelDataIndex", &GameConfig::playerLevelDataIndex, IntIn(0, 99),
          "remote; variant of PlayerLevelData in use");
  s.Field("upgradeDataIndex", &GameConfig::upgradeDataIndex, IntIn(0, 99), "remote; variant of UpgradeData in use");
  s.Field("wagonDataIndex", &GameConfig::wagonDataIndex, IntIn(0, 99), "remote; variant of WagonData in use");
  s.Field("zombieTheme", &GameConfig::zombieTheme, IntIn(1, 100),
          "remote; 1-based zombie theme of a normal battle (wraps around themeZombieData)");
  s.Field("spawnZombieInterval", &GameConfig::spawnZombieInterval, FloatIn(0.1f, 60),
          "seconds between zombie spawn attempts in a normal battle");
  // Spec() captures the schema's address and a pointer to its documentation, so it is taken from
  // the static behind ZombieDataSchema(). Taken from a temporary schema, both would dangle.
  s.Field("themeZombieData", &GameConfig::themeZombieData, ListOf(ZombieDataSchema().Spec(), 1, 20),
          "one zombie look-set per theme");
  s.Field("bossFightTime", &GameConfig::bossFightTime, IntIn(5, 600), "seconds on the boss-level countdown");
  // A default is assigned without passing through the range check, so keep it inside the range by
  // hand. It covers only an absent field; a present but bad value is still an error. The literal
  // needs its f suffix because the template deduces one type from both the member and the default.
  s.Optional("defaultCriticalRate", &GameConfig::defaultCriticalRate, FloatIn(0, 100), 10.0f,
             "base critical chance in percent");
  s.Optional("defaultCriticalDamagePercent", &GameConfig::defaultCriticalDamagePercent, FloatIn(0, 1000), 25.0f,
             "base extra damage of a critical hit in percent");
  s.Field("showDamageTxt", &GameConfig::showDamageTxt, Flag(), "spawn a flying damage number on every hit");
  s.Field("showBuyUpgradeAdsBtn", &GameConfig::showBuyUpgradeAdsBtn, Flag(),
          "remote; the upgrade buttons may offer a purchase for a video when gold is short");
  s.Field("stageShowBuyUpgradeAdsBtn", &GameConfig::stageShowBuyUpgradeAdsBtn, Stage(),
          "stage from which that video offer may appear");
  s.Field("stageUnlockBossHunt", &GameConfig::stageUnlockBossHunt, Stage(), "remote; stage at which Boss Hunt unlocks");
  s.Field("stageUnlockRescueCitizen", &GameConfig::stageUnlockRescueCitizen, Stage(),
          "remote; stage at which Rescue Citizens unlocks");
  s.Field("trainSpeed", &GameConfig::trainSpeed, FloatIn(0.1f, 100), "cruising speed of the train (units per second)");
  s.Field("maxWagonCount", &GameConfig::maxWagonCount, IntIn(1, 100),
          "remote; wagon limit of a player without a stored limit");
  s.Field("addWagonPerBuy", &GameConfig::addWagonPerBuy, IntIn(1, 20), "wagon slots added by the wagon-limit offer");
  // An empty list is accepted, so a new player may start with no wagons.
  s.Field("preloadWagons", &GameConfig::preloadWagons,
          ListOf(RefersTo(IntIn(1, WagonData::WAGON_MAX_LEVEL), "wagon level"), 0, 100),
          "wagon levels a brand-new player starts with");
  s.Optional("interAdsInterval", &GameConfig::interAdsInterval, IntIn(0, 3600), 30,
             "remote; seconds between interstitials, also after a rewarded video");
  s.Optional("rewardReplaceInterCount", &GameConfig::rewardReplaceInterCount, IntIn(0, 100), 5,
             "remote; rewarded videos that stand in for interstitials");
  // Does not use Stage() because 0 is also accepted here.
  s.Optional("levelShowInterAds", &GameConfig::levelShowInterAds, IntIn(0, STAGE_MAX), 1,
             "remote; interstitials are allowed from this stage on");
  s.Optional("showOpenAds", &GameConfig::showOpenAds, Flag(), true, "remote; app-open ads on or off");
  s.Optional("showBannerAds", &GameConfig::showBannerAds, Flag(), true, "remote; banner on or off");
  s.Optional("showOpenAdsAtStart", &GameConfig::showOpenAdsAtStart, Flag(), true, "remote; not read by the game");
  s.Optional("showMRec", &GameConfig::showMRec, Flag(), true, "remote; medium-rectangle ads on or off");
  s.Optional("showInter", &GameConfig::showInter, Flag(), true, "remote; interstitials on or off");
  s.Field("showOpenAdsAfterRewardInter", &GameConfig::showOpenAdsAfterRewardInter, Flag(),
          "remote; an app-open ad may follow a rewarded or interstitial ad");
  s.Field("countdownBreakAds", &GameConfig::countdownBreakAds, IntIn(0, 3600), "remote; not read by the game");
  s.Field("numPreOpenSlotEquipPet", &GameConfig::numPreOpenSlotEquipPet, IntIn(0, 5),
          "remote; pet equip slots open from the start");
  s.Field("stageEnableEquipPet", &GameConfig::stageEnableEquipPet, Stage(), "remote; stage at which pets unlock");
  s.Field("numPreOpenSlotEquipWeapon", &GameConfig::numPreOpenSlotEquipWeapon, IntIn(0, 5),
          "remote; weapon equip slots open from the start");
  s.Field("stageEnableEquipWeapon", &GameConfig::stageEnableEquipWeapon, Stage(),
          "remote; stage at which weapons unlock");
  s.Field("stageUnlockTrainHead", &GameConfig::stageUnlockTrainHead, Stage(),
          "with stageEnableEquipWeapon, when the equipment tab opens");
  s.Optional("x2GameSpeedTimeInMinutes", &GameConfig::x2GameSpeedTimeInMinutes, FloatIn(1, 1440), 10.0f,
             "length of one double-speed period in minutes");
  s.Optional("x2GameSpeedUnlockStage", &GameConfig::x2GameSpeedUnlockStage, Stage(), 4,
             "remote; stage from which double speed is offered");
  s.Optional("stageUnlockShop", &GameConfig::stageUnlockShop, Stage(), 3, "stage at which the shop tab unlocks");
  s.Optional("adsSummonDailyLimit", &GameConfig::adsSummonDailyLimit, IntIn(0, 100), 3,
             "remote; not read by the game (the summon shop has its own limits)");
  s.Field("isSoundOn", &GameConfig::isSoundOn, Flag(), "remote; default of the sound setting");
  s.Field("isMusicOn", &GameConfig::isMusicOn, Flag(), "remote; default of the music setting");
  s.Field("enableLeaderboardFunction", &GameConfig::enableLeaderboardFunction, Flag(),
          "remote; leaderboard entry point on or off");
  s.Field("googlePlayBundleID", &GameConfig::googlePlayBundleID, Text(), "app identifier of the store page link");
  s.Field("iosAppID", &GameConfig::iosAppID, TextOrEmpty(), "app identifier on the other store; not read");
  // At least one recipient is required because the first is the one used. An address needs text on
  // both sides of its '@' and no space: "a@b" passes, while "a@" fails because at + 1 equals the
  // size.
  s.Field("contactUsRecipients", &GameConfig::contactUsRecipients,
          ListOf(TextWhere("a mail address", "mail address",
                           [](std::string_view t) {
                             const auto at = t.find('@');
                             return at != std::string_view::npos && at > 0 && at + 1 < t.size() &&
                                    t.find(' ') == std::string_view::npos;
                           }),
                 1, 10),
          "recipients of the contact mail; the first is used");
  s.Field("enableInviteFriendFunction", &GameConfig::enableInviteFriendFunction, Flag(),
          "remote; invite-friend buttons on or off");
  // A remote text that fails IsEventEndTime is refused, and the field keeps the end time it had.
  s.Field("timeEndChristmasEvent", &GameConfig::timeEndChristmasEvent,
          TextWhere("a time in the form MM/dd/yyyy HH:mm:ss", "time MM/dd/yyyy HH:mm:ss", IsEventEndTime),
          "remote; end of the seasonal event");
  s.Field("stageEnableChristmasEvent", &GameConfig::stageEnableChristmasEvent, Stage(),
          "remote; stage from which the seasonal event button shows");
  // JSON object names are text, so map id 12 is written as "12".
  s.Field("maps", &GameConfig::maps, IntKeyedObjectOf(Text(), 1, 9999, "map id", 1, 100),
          "map id -> map scene of a level");
  s.Field("bossRaidMaps", &GameConfig::bossRaidMaps, ListOf(Text(), 1, 20), "Boss Hunt map scenes, one drawn per battle");
  s.Field("rescueCitizenMaps", &GameConfig::rescueCitizenMaps, ListOf(Text(), 1, 20),
          "Rescue Citizens map scenes, one drawn per battle");
  // ReadField also runs this rule, on a copy of the asset. With five preloaded wagons, a remote
  // maxWagonCount of 3 is therefore refused and the old limit stays, while 5 is accepted.
  s.Rule("a new player starts with at most maxWagonCount wagons", [](RuleScope& scope, const GameConfig& c) {
    if (static_cast<int>(c.preloadWagons.size()) > c.maxWagonCount) {
      // The error is placed on the list even when the limit is the value being changed.
      scope.Error("/preloadWagons", "expected at most maxWagonCount (" + std::to_string(c.maxWagonCount) +
                                        ") wagons, found " + std::to_string(c.preloadWagons.size()));
    }
  });
  // Copying a schema is deleted, so this return relies on the move constructor. Moving is harmless
  // to the entries because they hold member pointers, not addresses inside this schema.
  return s;
}

ObjectSchema<ZombieData> MakeZombieDataSchema() {
  ObjectSchema<ZombieData> s("ZombieData", "One zombie theme's look-set.");
  // The list may not be empty, since a modulo by a count of 0 is undefined. With 5 templates, a
  // type of value 7 uses position 2.
  s.Field("normalZombieTemplates", &ZombieData::normalZombieTemplates, ListOf(Text(), 1, 14),
          "unit templates of normal zombies; a type uses the one at its value modulo the count");
  // At least one entry is needed so that a draw has something to pick.
  s.Field("bossZombieTemplates", &ZombieData::bossZombieTemplates, ListOf(Text(), 1, 5),
          "unit templates of bosses, one drawn per boss");
  return s;
}

}  // namespace

// The table is built on the first call, and later calls return the same object, so references and
// specs taken from it stay valid. Because it is not a namespace-scope object, it does not depend
// on the initialization order of other files.
const ObjectSchema<GameConfig>& GameConfigSchema() {
  static const ObjectSchema<GameConfig> schema = MakeGameConfigSchema();
  return schema;
}

// Runs inside the first GameConfigSchema() call, so its builder must not call GameConfigSchema()
// in turn: re-entering a static's initialization is undefined.
const ObjectSchema<ZombieData>& ZombieDataSchema() {
  static const ObjectSchema<ZombieData> schema = MakeZombieDataSchema();
  return schema;
}
