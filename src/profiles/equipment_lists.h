#pragma once
// What the weapon and pet profiles keep alike: a row of equip slots and one entry per owned kind of
// item (level, lock, shards, the slot it sits in), stored as seven parallel lists of whole numbers.
// The two profiles give the lists their own keys and names; the reading, checking and reconciling
// is done once, here, on neutral rows.
//
// Load promises:
// - Slots: absent ids give a new player's slots (slotCount, the first preOpenSlots open); stored
//   ones are kept by position, a bad or negative or repeated id dropped (logged), a bad status
//   LockStage.
// - Items are kept by id, not by position: every catalogue id keeps its stored level, status,
//   shards and slot; a catalogue id the store lacks starts locked at level 1 with no shard; a
//   stored id the catalogue lacks is logged, kept as stored (saved again) and never equipped. The
//   rows follow the catalogue's order, the unknown ones after it.
// - A piece that cannot be read, a list shorter than the id list, or a value out of its range
//   (level 1..the item's highest, shards 0..maxShards, status Lock or Unlocked) defaults or clamps
//   that field alone; the stored text is kept under "<key>.unreadable".
// - Claims are reconciled: a locked item, or one whose slot does not exist, is locked, or is
//   claimed by an item earlier in the list, is unequipped; a slot holding an item is Equipped, an
//   Equipped slot holding none is EquipAble, a locked slot stays locked.
// - Without a catalogue the stored rows are kept as they are (nothing is lost; nothing is checked
//   against the catalogue).
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace equipment_state {
// Shared by WeaponStatus / PetStatus and SlotEquipWeaponStatus / SlotEquipPetStatus.
inline constexpr int LOCK = 0;
inline constexpr int UNLOCKED = 1;
inline constexpr int SLOT_LOCK_STAGE = 0;
inline constexpr int SLOT_LOCK_ADS = 1;
inline constexpr int SLOT_EQUIP_ABLE = 2;
inline constexpr int SLOT_EQUIPPED = 3;
inline constexpr int NO_SLOT = -1;
}  // namespace equipment_state

struct EquipmentListKeys {
  std::string_view slotId;
  std::string_view slotStatus;
  std::string_view itemId;
  std::string_view itemLevel;
  std::string_view itemStatus;
  std::string_view shardCount;
  std::string_view itemSlot;
};

// The catalogue as a load checks it: every id, in catalogue order, with its highest level.
using EquipmentCatalogue = std::map<int, int>;

struct EquipmentSlotState {
  int slotId = 0;
  int status = equipment_state::SLOT_LOCK_STAGE;
};

struct EquipmentItemState {
  int id = 0;
  int level = 1;
  int status = equipment_state::LOCK;
  int shards = 0;
  int slot = equipment_state::NO_SLOT;
};

struct EquipmentLists {
  std::vector<EquipmentSlotState> slots;
  std::vector<EquipmentItemState> items;
};

struct EquipmentLoadRules {
  std::string_view owner;  // names the profile in the log
  EquipmentListKeys keys;
  const EquipmentCatalogue* catalogue = nullptr;
  int slotCount = 0;
  int preOpenSlots = 0;
  int maxShards = 0;
};

EquipmentLists LoadEquipmentLists(const EquipmentLoadRules& rules);
void SaveEquipmentLists(const EquipmentListKeys& keys, const EquipmentLists& lists);

// The field names a profile gives the neutral rows: a struct of member pointers
//   id, level, status, shards, slot (on the item) and slotId, slotStatus (on the slot).
template <class F>
concept EquipmentFields = requires {
  F::id;
  F::level;
  F::status;
  F::shards;
  F::slot;
  F::slotId;
  F::slotStatus;
};

template <EquipmentFields F, class Item, class Slot>
void FromEquipmentLists(const EquipmentLists& lists, std::vector<Item>& items, std::vector<Slot>& slots) {
  using ItemStatus = std::remove_cvref_t<decltype(std::declval<Item&>().*F::status)>;
  using SlotStatus = std::remove_cvref_t<decltype(std::declval<Slot&>().*F::slotStatus)>;
  slots.clear();
  for (const EquipmentSlotState& s : lists.slots) {
    Slot& slot = slots.emplace_back();
    slot.*F::slotId = s.slotId;
    slot.*F::slotStatus = static_cast<SlotStatus>(s.status);
  }
  items.clear();
  for (const EquipmentItemState& i : lists.items) {
    Item& item = items.emplace_back();
    item.*F::id = i.id;
    item.*F::level = i.level;
    item.*F::status = static_cast<ItemStatus>(i.status);
    item.*F::shards = i.shards;
    item.*F::slot = i.slot;
  }
}

template <EquipmentFields F, class Item, class Slot>
EquipmentLists ToEquipmentLists(const std::vector<Item>& items, const std::vector<Slot>& slots) {
  EquipmentLists lists;
  for (const Slot& s : slots) lists.slots.push_back({s.*F::slotId, static_cast<int>(s.*F::slotStatus)});
  for (const Item& i : items) {
    lists.items.push_back({i.*F::id, i.*F::level, static_cast<int>(i.*F::status), i.*F::shards, i.*F::slot});
  }
  return lists;
}

// The row whose field `member` equals `value`, or null.
template <auto Member, class Row>
Row* FindEquipmentRow(std::vector<Row>& rows, int value) {
  for (Row& row : rows) {
    if (row.*Member == value) return &row;
  }
  return nullptr;
}
