#pragma once
// The rules weapons and pets share, on a profile's rows named by its fields (equipment_lists.h):
// shard grants, level-ups, equipping and unequipping with their checks, the search for a better
// free item, slot unlocking and the draws by rarity. The managers add their events, analytics and
// screens around them.
//
// Promises:
// - A grant of 0 shards or less changes nothing (an error); the first shard of a locked item
//   unlocks it; a sum past maxShards is capped there (an error).
// - Equip refuses (an error, nothing changed) an item that is not owned, not in the catalogue or
//   locked, a slot that does not exist or is locked, and the item's own slot; it moves the item
//   out of its old slot and whatever held the new slot out of it first, so one item sits in one
//   slot and one slot holds one item.
// - Unequip empties the slot; only an Equipped slot becomes EquipAble (a locked one stays locked).
// - A draw from a rarity without items draws nothing (an error) instead of the first item.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utils/weighted_randomizer.h"
#include "engine/log.h"
#include "profiles/equipment_lists.h"

namespace equipment_rules {

namespace es = equipment_state;

template <EquipmentFields F, class Item>
bool IsUnlocked(const Item& item) {
  return static_cast<int>(item.*F::status) == es::UNLOCKED;
}

template <EquipmentFields F, class Slot>
bool IsSlotLocked(const Slot& slot) {
  const int status = static_cast<int>(slot.*F::slotStatus);
  return status == es::SLOT_LOCK_STAGE || status == es::SLOT_LOCK_ADS;
}

template <EquipmentFields F, class Slot>
void SetSlotStatus(Slot& slot, int status) {
  using SlotStatus = std::remove_cvref_t<decltype(slot.*F::slotStatus)>;
  slot.*F::slotStatus = static_cast<SlotStatus>(status);
}

// False (logged) for a grant of 0 or less.
template <EquipmentFields F, class Item>
bool GrantShards(Item& item, int grant, std::string_view owner, int maxShards) {
  if (grant <= 0) {
    engine::Log::Error(std::string(owner) + " : a grant of " + std::to_string(grant) + " shards to id " +
                       std::to_string(item.*F::id) + " is ignored");
    return false;
  }
  if (!IsUnlocked<F>(item)) {
    using Status = std::remove_cvref_t<decltype(item.*F::status)>;
    item.*F::status = static_cast<Status>(es::UNLOCKED);
    grant -= 1;  // the first shard unlocks
  }
  const std::int64_t sum = static_cast<std::int64_t>(item.*F::shards) + grant;
  if (sum > maxShards) {
    engine::Log::Error(std::string(owner) + " : id " + std::to_string(item.*F::id) + " would hold " +
                       std::to_string(sum) + " shards; it holds the most there can be, " + std::to_string(maxShards));
    item.*F::shards = maxShards;
  } else {
    item.*F::shards = static_cast<int>(sum);
  }
  return true;
}

// Levels gained: while below maxLevel and the shards cover the next requirement (required(level),
// the shards from that level to the next), pay it and go up one.
template <EquipmentFields F, class Item, class Required>
int UpgradeLevels(Item& item, int maxLevel, Required required) {
  int gained = 0;
  while (item.*F::level < maxLevel) {
    const int need = std::max(required(item.*F::level), 0);
    if (item.*F::shards < need) break;
    item.*F::shards -= need;
    item.*F::level += 1;
    ++gained;
  }
  return gained;
}

template <EquipmentFields F, class Item>
void RebuildEquipped(const std::vector<Item>& items, std::vector<int>& equipped) {
  equipped.clear();
  for (const Item& item : items) {
    if (item.*F::slot != es::NO_SLOT) equipped.push_back(item.*F::id);
  }
}

// Empties that slot; false when it held nothing.
template <EquipmentFields F, class Item, class Slot>
bool Unequip(std::vector<Item>& items, Slot& slot, std::vector<int>& equipped) {
  bool changed = false;
  for (Item& item : items) {
    if (item.*F::slot != slot.*F::slotId) continue;
    item.*F::slot = es::NO_SLOT;
    std::erase(equipped, item.*F::id);
    changed = true;
  }
  if (static_cast<int>(slot.*F::slotStatus) == es::SLOT_EQUIPPED) SetSlotStatus<F>(slot, es::SLOT_EQUIP_ABLE);
  return changed;
}

// `known`: whether the item's id is in the catalogue.
template <EquipmentFields F, class Item, class Slot>
bool Equip(std::vector<Item>& items, std::vector<Slot>& slots, std::vector<int>& equipped, int id, int slotId,
           bool known, std::string_view owner) {
  auto refuse = [&](const std::string& why) {
    engine::Log::Error(std::string(owner) + " : id " + std::to_string(id) + " is not equipped in slot " +
                       std::to_string(slotId) + " : " + why);
    return false;
  };
  Item* item = FindEquipmentRow<F::id>(items, id);
  if (!item) return refuse("it is not owned");
  if (!known) return refuse("it is not in the catalogue");
  if (!IsUnlocked<F>(*item)) return refuse("it is locked");
  Slot* slot = FindEquipmentRow<F::slotId>(slots, slotId);
  if (!slot) return refuse("there is no such slot");
  if (IsSlotLocked<F>(*slot)) return refuse("the slot is locked");
  if (item->*F::slot == slotId) return refuse("it is there already");
  Unequip<F>(items, *slot, equipped);
  if (Slot* old = FindEquipmentRow<F::slotId>(slots, item->*F::slot)) Unequip<F>(items, *old, equipped);
  item->*F::slot = slotId;
  equipped.push_back(id);
  SetSlotStatus<F>(*slot, es::SLOT_EQUIPPED);
  return true;
}

// A candidate is unlocked, not equipped, known and not `id`; the result starts as `id`, and each
// candidate in list order replaces it when stronger, or always when `id` is -1 (so the last
// candidate then). `power(item)` compares them; `known(id)` tells catalogue ids.
template <EquipmentFields F, class Item, class Power, class Known>
int TryFindBetter(const std::vector<Item>& items, int id, Power power, Known known) {
  int best = id;
  std::optional<decltype(power(items.front()))> bestPower;
  if (id != es::NO_SLOT) {
    for (const Item& item : items) {
      if (item.*F::id == id) bestPower = power(item);
    }
  }
  for (const Item& item : items) {
    if (!IsUnlocked<F>(item) || item.*F::slot != es::NO_SLOT || item.*F::id == id || !known(item.*F::id)) continue;
    if (best != es::NO_SLOT) {
      auto candidatePower = power(item);
      if (!bestPower || candidatePower > *bestPower) {
        best = item.*F::id;
        bestPower = std::move(candidatePower);
      }
    }
    if (id == es::NO_SLOT) {
      best = item.*F::id;
      bestPower = power(item);
    }
  }
  return best;
}

// Opens every slot locked by stage whose unlock stage and level (unlock(slotId) -> optional pair)
// the player has reached, each on its own. The number opened.
template <EquipmentFields F, class Slot, class Unlock>
int UnlockSlots(std::vector<Slot>& slots, int stage, int level, Unlock unlock) {
  int opened = 0;
  for (Slot& slot : slots) {
    if (static_cast<int>(slot.*F::slotStatus) != es::SLOT_LOCK_STAGE) continue;
    const std::optional<std::pair<int, int>> at = unlock(slot.*F::slotId);
    if (!at || stage < at->first || level < at->second) continue;
    SetSlotStatus<F>(slot, es::SLOT_EQUIP_ABLE);
    ++opened;
  }
  return opened;
}

// `count` draws with repetition among `ids`, each of weight 100; nothing (an error naming `what`)
// when there is nothing to draw from.
inline std::vector<int> DrawEvenly(Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<int>& randomizer,
                                   const std::vector<int>& ids, int count, std::string_view what) {
  constexpr int WEIGHT = 100;
  randomizer = Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<int>(static_cast<int>(ids.size()));
  for (int id : ids) randomizer.AddOrUpdateValue(id, WEIGHT);
  if (randomizer.TotalWeight() <= 0) {
    engine::Log::Error(std::string(what) + " : there is nothing to draw; nothing is drawn");
    return {};
  }
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) drawn.push_back(randomizer.GetRandom());
  return drawn;
}

}  // namespace equipment_rules
