/*
 * Implements the lookups of the main tuning asset and the overwriting of its fields with remote
 * values. GetRemoteConfig goes through a fixed key order, uses each key's binding to pick the
 * typed getter and passes the result to SetRemoteValue, which finds the binding again and writes
 * through the schema. The lookups read the fields as they stand, so their results can change once
 * remote values are in.
 */
#include "data/game_config.h"

#include <algorithm>
#include <cassert>

#include "data/asset_schemas.h"
#include "data/remote_value_writer.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// The list must not be empty; both callers check that first. The upper bound passed is the size,
// one past the last valid index, so this relies on Range excluding it.
std::string RandomEntry(const std::vector<std::string>& list) {
  const int index = engine::Random::Current().Range(0, static_cast<int>(list.size()));
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

const ZombieData* GameConfig::GetZombieDataByTheme(int theme) const {
  if (themeZombieData.empty()) {
    engine::Log::Error("No zombie theme data");
    return nullptr;
  }
  // A positive remainder: a theme of 0 or below must not index before the list.
  const long long count = static_cast<long long>(themeZombieData.size());
  // With 3 themes, theme 4 gives 3 % 3 = 0, the first entry. Theme 0 gives -1 % 3 = -1 in C++, and
  // adding 3 before the second remainder turns that into 2, the last entry.
  const long long index = ((static_cast<long long>(theme) - 1) % count + count) % count;
  return &themeZombieData[static_cast<std::size_t>(index)];
}

std::string GameConfig::GetMap(int mapId) const {
  if (auto it = maps.find(mapId); it != maps.end()) return it->second;
  engine::Log::Error("Map_" + std::to_string(mapId) + " not found");
  if (maps.empty()) return {};
  // A std::map is sorted by key, so begin() is the lowest map id.
  return maps.begin()->second;
}

std::string GameConfig::GetBossRaidMap() const {
  if (bossRaidMaps.empty()) {
    engine::Log::Error("Boss raid map not found");
    return {};
  }
  return RandomEntry(bossRaidMaps);
}

std::string GameConfig::GetRescueCitizenMap() const {
  if (rescueCitizenMaps.empty()) {
    engine::Log::Error("Rescue citizen map not found");
    return {};
  }
  return RandomEntry(rescueCitizenMaps);
}

// With boss hunt at stage 12 and rescue at stage 8 this gives 8. Both fields are remote, so the
// result is final only after GetRemoteConfig.
int GameConfig::GetBossRaidUnlockStage() const { return std::min(stageUnlockBossHunt, stageUnlockRescueCitizen); }

int GameConfig::GetWeaponGroupUnlockStage() const { return std::min(stageEnableEquipWeapon, stageUnlockTrainHead); }

void GameConfig::GetRemoteConfig(IRemoteValueSource& source) {
  // The results of SetRemoteValue are not used: a rejected value is logged, its field keeps what
  // it had, and the loop goes on with the next key.
  for (std::string_view key : GameConfigRemoteKeyOrder()) {
    const RemoteKeyBinding* binding = FindRemoteKeyBinding(key, TYPE_NAME);
    assert(binding != nullptr && "every key GameConfig reads is bound to one of its fields");
    // With NDEBUG the assert is compiled out, and an unbound key is then skipped instead of
    // dereferencing null.
    if (binding == nullptr) continue;
    switch (binding->type) {
      case RemoteValueType::Bool:
        SetRemoteValue(key, source.GetBool(key));
        break;
      case RemoteValueType::Int:
        SetRemoteValue(key, source.GetInt(key));
        break;
      case RemoteValueType::String:
        SetRemoteValue(key, source.GetString(key));
        break;
    }
  }
}

bool GameConfig::SetRemoteValue(std::string_view key, const RemoteValue& value) {
  const RemoteKeyBinding* binding = FindRemoteKeyBinding(key, TYPE_NAME);
  if (binding == nullptr) {
    engine::Log::Error("Remote key " + std::string(key) + " sets no GameConfig field");
    return false;
  }
  // The binding says which field to write, and the schema supplies the type and range checks, so a
  // remote value is held to the field's documented range.
  return ApplyRemoteValue(GameConfigSchema(), *binding, value, *this);
}
