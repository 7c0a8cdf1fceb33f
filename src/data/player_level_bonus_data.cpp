/*
 * Offers level-up stats either by a fresh weighted draw or by rebuilding an earlier offer from
 * stored picks. A fresh draw builds a picker for one tier, checks that enough stats have a weight,
 * draws, and then looks up the value of each drawn stat. Stored picks hold only stat types, so a
 * rebuilt offer takes its values from the current table.
 */
#include "data/player_level_bonus_data.h"

#include <optional>
#include <string>

#include "core/utils/weighted_randomizer.h"
#include "engine/log.h"

using Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer;

namespace {

// When a tier lists the same stat twice, the first row supplies the value.
std::optional<int> FirstValueOf(const std::vector<PlayerLevelBonusItem>& items, BonusStatsTier tier,
                                BonusStatsType type) {
  for (const auto& item : items) {
    if (item.tier == tier && item.type == type) return item.value;
  }
  engine::Log::Error("No " + EnumName(tier) + " level up bonus for " + EnumName(type));
  return std::nullopt;
}

WeightedRandomizer<BonusStatsType> PickerOf(const std::vector<PlayerLevelBonusItem>& items, BonusStatsTier tier,
                                            int& drawableStats) {
  WeightedRandomizer<BonusStatsType> picker(static_cast<int>(items.size()), 0);
  for (const auto& item : items) {
    if (item.tier == tier) picker.AddOrUpdateValue(item.type, PlayerLevelBonusData::PickWeight(item.ratePercent));
  }
  // Only stats with a positive weight count, since a small rate can be cut to 0. Callers compare
  // this count with the number of different stats they need before drawing.
  drawableStats = 0;
  for (const auto& chance : picker.ElementList()) drawableStats += chance.Weight() > 0 ? 1 : 0;
  return picker;
}

// A stat without a row in the tier adds nothing, so an offer can hold fewer picks than requested.
void AddPick(LevelUpPicks& picks, const std::vector<PlayerLevelBonusItem>& items, BonusStatsTier tier,
             BonusStatsType type) {
  if (auto value = FirstValueOf(items, tier, type)) picks.emplace_back(type, *value);
}

}  // namespace

// Keeps two decimals of the percentage: 12.5 becomes 1250, while 0.004 becomes 0 and cannot count
// as drawable.
int PlayerLevelBonusData::PickWeight(float ratePercent) { return static_cast<int>(ratePercent * 100.0f); }

LevelUpPicks PlayerLevelBonusData::GetRandomNormalItems(bool loadOldData, const std::vector<int>& storedPicks) const {
  LevelUpPicks picks;
  if (loadOldData) {
    // Positions 0 and 1 hold the normal picks and position 2 the special one, so two entries are
    // enough here.
    if (storedPicks.size() < 2) {
      engine::Log::Error("Stored level up picks missing: " + std::to_string(storedPicks.size()) + " of 3");
      return picks;
    }
    AddPick(picks, items, BonusStatsTier::Normal, static_cast<BonusStatsType>(storedPicks[0]));
    AddPick(picks, items, BonusStatsTier::Normal, static_cast<BonusStatsType>(storedPicks[1]));
    return picks;
  }
  int drawable = 0;
  const auto picker = PickerOf(items, BonusStatsTier::Normal, drawable);
  if (drawable < 2) {
    // The second draw must differ from the first; with one stat it never would.
    engine::Log::Error("Level up bonus needs two normal stats with a weight, found " + std::to_string(drawable));
    return picks;
  }
  // The second stat is redrawn until it differs, which keeps the remaining weights in proportion:
  // with weights 50, 30 and 20 and the first stat drawn, the others follow at 3 to 2.
  const BonusStatsType first = picker.GetRandom();
  BonusStatsType second = picker.GetRandom();
  while (second == first) second = picker.GetRandom();
  AddPick(picks, items, BonusStatsTier::Normal, first);
  AddPick(picks, items, BonusStatsTier::Normal, second);
  return picks;
}

LevelUpPicks PlayerLevelBonusData::GetRandomSpecialItems(bool loadOldData, const std::vector<int>& storedPicks) const {
  LevelUpPicks picks;
  if (loadOldData) {
    if (storedPicks.size() < 3) {
      engine::Log::Error("Stored level up picks missing: " + std::to_string(storedPicks.size()) + " of 3");
      return picks;
    }
    AddPick(picks, items, BonusStatsTier::Special, static_cast<BonusStatsType>(storedPicks[2]));
    return picks;
  }
  int drawable = 0;
  const auto picker = PickerOf(items, BonusStatsTier::Special, drawable);
  // One weighted stat is enough, because a single draw has no earlier pick to differ from.
  if (drawable < 1) {
    engine::Log::Error("Level up bonus needs a special stat with a weight");
    return picks;
  }
  AddPick(picks, items, BonusStatsTier::Special, picker.GetRandom());
  return picks;
}
