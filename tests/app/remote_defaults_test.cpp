// A failed fetch still copies the remote defaults into GameConfig, so a default that differs from
// the authored value would silently replace it at every start without a connection.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app_test_support.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/remote_config_keys.h"
#include "data/remote_value_writer.h"

namespace {

using Reader = std::function<RemoteValue(const GameConfig&)>;
// The map key and the member read come from the same token, so they cannot name different fields.
#define FIELD(name) {#name, [](const GameConfig& c) { return RemoteValue(c.name); }}

// Maps a GameConfig field name to a function that reads it. The table is built once, on the first
// call, and std::less<> lets find take other string types without first making a std::string.
const std::map<std::string, Reader, std::less<>>& RemoteFields() {
  static const std::map<std::string, Reader, std::less<>> fields{
      FIELD(stageDataIndex),        FIELD(playerLevelDataIndex),    FIELD(upgradeDataIndex),
      FIELD(wagonDataIndex),        FIELD(zombieTheme),             FIELD(showBuyUpgradeAdsBtn),
      FIELD(stageUnlockBossHunt),   FIELD(stageUnlockRescueCitizen), FIELD(maxWagonCount),
      FIELD(interAdsInterval),      FIELD(rewardReplaceInterCount), FIELD(levelShowInterAds),
      FIELD(showOpenAds),           FIELD(showBannerAds),           FIELD(showOpenAdsAtStart),
      FIELD(showMRec),              FIELD(showInter),               FIELD(showOpenAdsAfterRewardInter),
      FIELD(countdownBreakAds),     FIELD(numPreOpenSlotEquipPet),  FIELD(stageEnableEquipPet),
      FIELD(numPreOpenSlotEquipWeapon), FIELD(stageEnableEquipWeapon), FIELD(x2GameSpeedUnlockStage),
      FIELD(adsSummonDailyLimit),   FIELD(isSoundOn),               FIELD(isMusicOn),
      FIELD(enableLeaderboardFunction), FIELD(enableInviteFriendFunction), FIELD(timeEndChristmasEvent),
      FIELD(stageEnableChristmasEvent),
  };
  return fields;
}
#undef FIELD

// Puts both sides of a comparison in the same form, which also makes a failed check readable.
std::string Text(const RemoteValue& v) { return RemoteValueText(v); }

}  // namespace

// Read the way start-up reads them: the remote defaults as the manager parses them, the authored
// asset as the data loader gives it.
TEST(RemoteDefaults, EveryGameConfigKeyDefaultsToTheAuthoredValue) {
  app_test::AppWorld world;
  app::StartupData d = world.Shipped();
  ASSERT_TRUE(d.Ok());
  auto& remote = *d.remoteConfigData;
  // Fills the dictionary read on the next line. A key without a usable default is missing from it,
  // which the loop reports by key.
  remote.SetDefaultValue();
  const auto& dict = remote.RemoteConfigDict();
  const auto config = d.data->Get<GameConfig>();
  ASSERT_NE(config, nullptr);

  int compared = 0;
  for (std::string_view key : GameConfigRemoteKeyOrder()) {
    SCOPED_TRACE(std::string(key));
    const RemoteKeyBinding* binding = FindRemoteKeyBinding(key, GameConfig::TYPE_NAME);
    ASSERT_NE(binding, nullptr);
    auto reader = RemoteFields().find(binding->field);
    ASSERT_NE(reader, RemoteFields().end()) << "no reader for " << binding->field;
    auto it = dict.find(std::string(key));
    ASSERT_NE(it, dict.end()) << "no usable default in remote_config.json";
    // The dictionary holds a variant of its own, so whichever alternative is set gets wrapped
    // again as a RemoteValue to match the reader's result.
    const RemoteValue remoteDefault = std::visit([](const auto& v) { return RemoteValue(v); }, it->second);
    // Checked apart from the text, because equal text need not mean equal type.
    EXPECT_EQ(TypeOf(remoteDefault), binding->type);
    EXPECT_EQ(Text(remoteDefault), Text(reader->second(*config))) << "GameConfig." << binding->field;
    ++compared;
  }
  // Catches the opposite gap. The loop proves that each key has a reader; equal counts show that
  // no reader is left over for a field the key order does not reach.
  EXPECT_EQ(compared, static_cast<int>(RemoteFields().size()));
}
