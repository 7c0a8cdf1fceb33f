#pragma once
// What the weapon and pet managers keep alike: the profile's rows, the catalogue, the slot unlock
// table and the equipped ids, with the shared rules of equipment_rules.h applied to them. Each
// manager holds one and adds its own totals, events, analytics and texts.
//
// Kind names the pieces:
//   Profile, Item, Slot, Fields, Catalogue, SlotData; ITEMS and SLOTS, the profile's two lists;
//   static const auto& Entries(const Catalogue&)      the catalogue's map of entries by id;
//   static int MaxLevel(const Entry&), static ItemTier Rarity(const Entry&);
//   static int RequiredShard(const Catalogue&, int id, int level);
//   static std::optional<std::pair<int, int>> Unlock(const SlotData&, int slotId)  stage, level.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/schema/enum_names.h"
#include "data/enums/item_enums.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/equipment/equipment_rules.h"

template <class Kind>
class EquipmentCollection {
 public:
  using Profile = typename Kind::Profile;
  using Item = typename Kind::Item;
  using Slot = typename Kind::Slot;
  using F = typename Kind::Fields;
  using Catalogue = typename Kind::Catalogue;
  using SlotData = typename Kind::SlotData;

  std::shared_ptr<Profile> profile;
  std::shared_ptr<const Catalogue> catalogue;
  std::shared_ptr<const SlotData> slotData;
  std::shared_ptr<PlayerProfile> player;
  // The ids of the equipped entries, in the order they were equipped.
  std::vector<int> equipped;

  // `owner` names the manager in the log.
  explicit EquipmentCollection(std::string_view owner) : owner_(owner) {}

  bool IsReady() const { return profile && catalogue; }
  bool Known(int id) const { return catalogue && Kind::Entries(*catalogue).contains(id); }
  // True (an error naming `what`) before the profile and the catalogue are there.
  bool Refused(std::string_view what) const {
    if (IsReady()) return false;
    engine::Log::Error(owner_ + " : " + std::string(what) + " : not initialised with a profile and a catalogue");
    return true;
  }

  std::vector<Item>& Items() { return profile ? (*profile).*Kind::ITEMS : noItems_; }
  const std::vector<Item>& Items() const { return profile ? (*profile).*Kind::ITEMS : noItems_; }
  std::vector<Slot>& Slots() { return profile ? (*profile).*Kind::SLOTS : noSlots_; }
  Item* Find(int id) { return FindEquipmentRow<F::id>(Items(), id); }
  const Item* Find(int id) const {
    for (const Item& item : Items()) {
      if (item.*F::id == id) return &item;
    }
    return nullptr;
  }
  Slot* FindSlot(int id) { return FindEquipmentRow<F::slotId>(Slots(), id); }
  // The owned entry of a catalogue id, or null.
  const Item* Entry(int id) const { return Known(id) ? Find(id) : nullptr; }
  const auto& CatalogueEntry(int id) const { return Kind::Entries(*catalogue).at(id); }

  // What every load and Init starts from: the entries with a slot, in list order.
  void RebuildEquipped() {
    equipped.clear();
    if (profile) equipment_rules::RebuildEquipped<F>(Items(), equipped);
  }

  // False for an id that is not owned (logged with `notFound` and the id) or a refused grant.
  bool Grant(int id, int count, std::string_view notFound, int maxShards) {
    Item* item = Find(id);
    if (!item || !Known(id)) {
      engine::Log::Error(std::string(notFound) + std::to_string(id) + " : its shards are not granted");
      return false;
    }
    return equipment_rules::GrantShards<F>(*item, count, owner_, maxShards);
  }

  bool Upgradeable(int id) const {
    const Item* item = Entry(id);
    if (!item) return false;
    if (item->*F::level >= Kind::MaxLevel(CatalogueEntry(id))) return false;
    return item->*F::shards >= Kind::RequiredShard(*catalogue, id, item->*F::level);
  }

  // Levels gained; an id not owned or locked gains none (logged with `notFound`).
  int Upgrade(int id, std::string_view notFound) {
    Item* item = Find(id);
    if (!item || !Known(id) || !equipment_rules::IsUnlocked<F>(*item)) {
      engine::Log::Error(std::string(notFound) + std::to_string(id) + " : nothing to upgrade");
      return 0;
    }
    return equipment_rules::UpgradeLevels<F>(*item, Kind::MaxLevel(CatalogueEntry(id)), [&](int level) {
      return Kind::RequiredShard(*catalogue, id, level);
    });
  }

  // The unlocked ids that can gain a level now, in list order.
  std::vector<int> UpgradeableIds() const {
    std::vector<int> ids;
    for (const Item& item : Items()) {
      if (equipment_rules::IsUnlocked<F>(item) && Upgradeable(item.*F::id)) ids.push_back(item.*F::id);
    }
    return ids;
  }

  bool Equip(int id, int slotId) {
    return equipment_rules::Equip<F>(Items(), Slots(), equipped, id, slotId, Known(id), owner_);
  }

  // Nothing for a slot that does not exist (logged with `notFound`); else whether it held one.
  std::optional<bool> Unequip(int slotId, std::string_view notFound) {
    Slot* slot = FindSlot(slotId);
    if (!slot) {
      engine::Log::Error(std::string(notFound) + std::to_string(slotId));
      return std::nullopt;
    }
    return equipment_rules::Unequip<F>(Items(), *slot, equipped);
  }

  template <class Power>
  int TryFindBetter(int id, Power power) const {
    if (!IsReady()) return id;
    return equipment_rules::TryFindBetter<F>(Items(), id, power, [this](int candidate) { return Known(candidate); });
  }

  // The auto-equip button: the last free candidate into every open slot, then every equipped item
  // swapped for the strongest free one stronger than it; through the manager's own equip calls.
  template <class Power, class EquipFn, class UnequipFn>
  void AutoEquip(Power power, EquipFn equip, UnequipFn unequip) {
    for (const Slot& slot : std::vector<Slot>(Slots())) {
      if (static_cast<int>(slot.*F::slotStatus) != equipment_state::SLOT_EQUIP_ABLE) continue;
      const int t = TryFindBetter(-1, power);
      if (t != -1 && std::find(equipped.begin(), equipped.end(), t) == equipped.end()) equip(t, slot.*F::slotId);
    }
    for (int id : std::vector<int>(equipped)) {
      const int better = TryFindBetter(id, power);
      const Item* item = Find(id);
      if (better == -1 || better == id || !item) continue;
      const int slotId = item->*F::slot;
      unequip(slotId);
      equip(better, slotId);
    }
  }

  // The slots opened by the player's stage and level; -1 (an error) without the player or table.
  int UnlockSlots() {
    if (!player || !slotData) {
      engine::Log::Error(owner_ + " : no PlayerProfile or slot unlock table to open slots with");
      return -1;
    }
    return equipment_rules::UnlockSlots<F>(Slots(), player->currentGameStage, player->currentGameLevel,
                                           [this](int slotId) { return Kind::Unlock(*slotData, slotId); });
  }

  // Draws with repetition among the catalogue's entries of that rarity; nothing when it has none.
  std::vector<int> DrawByRarity(Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<int>& randomizer,
                                ItemTier rarity, int count, std::string_view what) const {
    std::vector<int> ids;
    if (catalogue) {
      for (const auto& [id, entry] : Kind::Entries(*catalogue)) {
        if (Kind::Rarity(entry) == rarity) ids.push_back(id);
      }
    }
    return equipment_rules::DrawEvenly(randomizer, ids, count,
                                       owner_ + " : " + std::string(what) + " " + EnumName(rarity));
  }

 private:
  std::string owner_;
  std::vector<Item> noItems_;
  std::vector<Slot> noSlots_;
};
