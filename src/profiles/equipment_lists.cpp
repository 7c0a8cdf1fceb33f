/*
 * Rebuilds equip slots and owned items from parallel stored lists and writes them back the same
 * way. A load reads the slots, then the items, and settles the claims between them last, because
 * that step needs both finished. Values that share a position form one row. Damage is repaired per
 * field or per row and reported, so one bad value does not cost the player the rest.
 */
#include "profiles/equipment_lists.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/log.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/stored_list.h"

namespace es = equipment_state;

namespace {

std::string Count(std::size_t n, std::string_view what) { return std::to_string(n) + " " + std::string(what); }

// A parallel list of another length than its id list: what is missing takes its default.
void CheckLength(StoredIntList& list, std::size_t expected, std::string_view rows) {
  // An absent list is not reported; its fields simply take their defaults where the rows are
  // built.
  if (list.Absent() || list.Size() == expected) return;
  list.KeepAside("holds " + Count(list.Size(), "values") + " for " + Count(expected, rows) +
                 "; the values without a partner are dropped and the missing ones take their defaults");
}

// The stored value at `k` within [lo, hi]; a value outside is clamped and reported.
int ClampedAt(StoredIntList& list, std::size_t k, int fallback, int lo, int hi, std::string_view what) {
  // A piece without a readable value takes the fallback with no further report; only a readable
  // number reaches the range test. With a range of 0 to 100, a stored 130 gives 100 and a stored
  // -4 gives 0. The clamp needs lo to be no greater than hi.
  const std::optional<int> value = list.At(k);
  if (!value) return fallback;
  if (*value >= lo && *value <= hi) return *value;
  const int clamped = std::clamp(*value, lo, hi);
  list.KeepAside("the " + std::string(what) + " " + std::to_string(*value) + " at " + std::to_string(k) +
                 " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; it reads as " +
                 std::to_string(clamped));
  return clamped;
}

// A plain range test, so the slot status constants must stay contiguous from SLOT_LOCK_STAGE to
// SLOT_EQUIPPED.
bool IsSlotStatus(int status) { return status >= es::SLOT_LOCK_STAGE && status <= es::SLOT_EQUIPPED; }
bool IsSlotLocked(int status) { return status == es::SLOT_LOCK_STAGE || status == es::SLOT_LOCK_ADS; }

std::vector<EquipmentSlotState> NewPlayerSlots(const EquipmentLoadRules& rules) {
  std::vector<EquipmentSlotState> slots;
  // The inner max keeps the clamp's bounds in order when slotCount is negative. With 5 slots and 2
  // pre-opened, ids 0 and 1 are open and 2 to 4 are locked by stage; with 7 pre-opened, open is 5.
  const int open = std::clamp(rules.preOpenSlots, 0, std::max(rules.slotCount, 0));
  for (int i = 0; i < rules.slotCount; ++i) {
    slots.push_back({i, i < open ? es::SLOT_EQUIP_ABLE : es::SLOT_LOCK_STAGE});
  }
  return slots;
}

std::vector<EquipmentSlotState> LoadSlots(const EquipmentLoadRules& rules) {
  StoredIntList ids = StoredIntList::Read(rules.owner, rules.keys.slotId);
  StoredIntList statuses = StoredIntList::Read(rules.owner, rules.keys.slotStatus);
  // The id list alone decides whether the player is new; statuses stored without ids are not used.
  if (ids.Absent()) return NewPlayerSlots(rules);
  CheckLength(statuses, ids.Size(), "slots");
  std::vector<EquipmentSlotState> slots;
  std::set<int> seen;
  for (std::size_t k = 0; k < ids.Size(); ++k) {
    const std::optional<int> id = ids.At(k);
    if (!id) continue;  // its piece was reported at the read
    // The sign is tested first, so a negative id never enters seen. Negative ids cannot be kept
    // because -1 is NO_SLOT, the mark of an unequipped item.
    if (*id < 0 || !seen.insert(*id).second) {
      ids.KeepAside("the slot id " + std::to_string(*id) + " at " + std::to_string(k) +
                    (*id < 0 ? " is negative" : " is there twice") + "; that slot is dropped");
      continue;
    }
    // k remains the stored position even after a dropped id, so each surviving slot keeps its own
    // status: for ids 0,0,2 the slot 2 still reads the third status.
    int status = statuses.At(k).value_or(es::SLOT_LOCK_STAGE);
    if (!IsSlotStatus(status)) {
      statuses.KeepAside("the slot status " + std::to_string(status) + " at " + std::to_string(k) +
                         " is no status; the slot reads as locked by stage");
      status = es::SLOT_LOCK_STAGE;
    }
    slots.push_back({*id, status});
  }
  if (slots.empty()) {
    ids.KeepAside("holds no readable slot; a new player's slots are used");
    return NewPlayerSlots(rules);
  }
  return slots;
}

// The item lists of one load; index k in each of them belongs to the item at ids[k].
struct ItemLists {
  StoredIntList ids, levels, statuses, shards, slots;
};

EquipmentItemState ReadItem(const EquipmentLoadRules& rules, ItemLists& lists, std::size_t k, int id) {
  EquipmentItemState item;
  item.id = id;
  item.level = lists.levels.At(k).value_or(1);
  item.status = lists.statuses.At(k).value_or(es::LOCK);
  if (item.status != es::LOCK && item.status != es::UNLOCKED) {
    lists.statuses.KeepAside("the status " + std::to_string(item.status) + " of id " + std::to_string(id) +
                             " is neither locked nor unlocked; it reads as locked");
    item.status = es::LOCK;
  }
  item.shards = ClampedAt(lists.shards, k, 0, 0, rules.maxShards, "shard count");
  item.slot = lists.slots.At(k).value_or(es::NO_SLOT);
  // The highest level is known only for catalogue ids, so an unknown id keeps its stored level
  // unchecked, while its status and shards are checked like the others. The max with 1 keeps the
  // range valid if the catalogue gives a highest level below 1.
  if (rules.catalogue) {
    if (auto it = rules.catalogue->find(id); it != rules.catalogue->end()) {
      item.level = ClampedAt(lists.levels, k, 1, 1, std::max(it->second, 1), "level");
    }
  }
  return item;
}

std::vector<EquipmentItemState> LoadItems(const EquipmentLoadRules& rules) {
  const EquipmentListKeys& keys = rules.keys;
  // The braces fill the members in declaration order. All of them have one type, so a swapped pair
  // would compile and mix up the fields.
  ItemLists lists{StoredIntList::Read(rules.owner, keys.itemId), StoredIntList::Read(rules.owner, keys.itemLevel),
                  StoredIntList::Read(rules.owner, keys.itemStatus), StoredIntList::Read(rules.owner, keys.shardCount),
                  StoredIntList::Read(rules.owner, keys.itemSlot)};
  std::vector<EquipmentItemState> stored;
  if (!lists.ids.Absent()) {
    for (StoredIntList* list : {&lists.levels, &lists.statuses, &lists.shards, &lists.slots}) {
      CheckLength(*list, lists.ids.Size(), "items");
    }
    std::set<int> seen;
    for (std::size_t k = 0; k < lists.ids.Size(); ++k) {
      const std::optional<int> id = lists.ids.At(k);
      if (!id) continue;  // reported at the read; the text survives aside
      if (!seen.insert(*id).second) {
        lists.ids.KeepAside("the id " + std::to_string(*id) + " is there twice; the entry at " + std::to_string(k) +
                            " is dropped");
        continue;
      }
      stored.push_back(ReadItem(rules, lists, k, *id));
    }
  }
  if (!rules.catalogue) return stored;

  // By id: the catalogue's order, then what the catalogue no longer has.
  std::vector<EquipmentItemState> items;
  // With catalogue ids 1, 2, 3 and stored ids 3, 9, 1, the result is 1, a fresh 2, 3, and then 9
  // from the loop after this one.
  for (const auto& [id, maxLevel] : *rules.catalogue) {
    auto it = std::find_if(stored.begin(), stored.end(), [id](const EquipmentItemState& s) { return s.id == id; });
    if (it != stored.end()) {
      items.push_back(*it);
    } else {
      // Silent when no id list was stored, since a new player would otherwise get a message for
      // each catalogue id.
      if (!lists.ids.Absent()) {
        engine::Log::Info(std::string(rules.owner) + " : id " + std::to_string(id) +
                          " is new in the catalogue; it starts locked");
      }
      items.push_back({.id = id});
    }
  }
  for (EquipmentItemState& item : stored) {
    if (rules.catalogue->contains(item.id)) continue;
    engine::Log::Error(std::string(rules.owner) + " : the stored id " + std::to_string(item.id) +
                       " is not in the catalogue; it is kept as stored and cannot be used");
    // Given up before Reconcile runs, so an unknown item cannot take part in the claims.
    item.slot = es::NO_SLOT;
    items.push_back(item);
  }
  return items;
}

// The first pass decides which claims hold, and the second derives the slot statuses from them, so
// the passes cannot be swapped. If two unlocked items name slot 2, the one earlier in the list
// keeps it and the other is unequipped.
void Reconcile(std::string_view owner, EquipmentLists& lists) {
  // The map points into lists.slots, so that vector must not be resized while the map is in use.
  std::map<int, EquipmentSlotState*> slotById;
  for (EquipmentSlotState& slot : lists.slots) slotById[slot.slotId] = &slot;
  std::set<int> claimed;
  for (EquipmentItemState& item : lists.items) {
    if (item.slot == es::NO_SLOT) continue;
    std::string why;
    auto it = slotById.find(item.slot);
    if (item.status != es::UNLOCKED) {
      why = "is locked";
    } else if (it == slotById.end()) {
      why = "claims a slot that does not exist";
    } else if (IsSlotLocked(it->second->status)) {
      why = "claims a locked slot";
    } else if (claimed.contains(item.slot)) {
      why = "claims a slot another item holds";
    }
    if (!why.empty()) {
      engine::Log::Warning(std::string(owner) + " : id " + std::to_string(item.id) + " in slot " +
                           std::to_string(item.slot) + " " + why + "; it is unequipped");
      item.slot = es::NO_SLOT;
      continue;
    }
    claimed.insert(item.slot);
  }
  for (EquipmentSlotState& slot : lists.slots) {
    // A claimed slot is never a locked one, as the first pass refused those claims, so this
    // assignment cannot unlock a slot.
    if (claimed.contains(slot.slotId)) {
      slot.status = es::SLOT_EQUIPPED;
    } else if (slot.status == es::SLOT_EQUIPPED) {
      slot.status = es::SLOT_EQUIP_ABLE;
    }
  }
}

}  // namespace

EquipmentLists LoadEquipmentLists(const EquipmentLoadRules& rules) {
  EquipmentLists lists;
  lists.slots = LoadSlots(rules);
  lists.items = LoadItems(rules);
  Reconcile(rules.owner, lists);
  return lists;
}

void SaveEquipmentLists(const EquipmentListKeys& keys, const EquipmentLists& lists) {
  std::vector<int> slotIds, slotStatuses, ids, levels, statuses, shards, slots;
  // Each row adds exactly one value to each of its lists. Skipping a value in one list would pair
  // all later rows with the wrong partners at the next load.
  for (const EquipmentSlotState& s : lists.slots) {
    slotIds.push_back(s.slotId);
    slotStatuses.push_back(s.status);
  }
  for (const EquipmentItemState& i : lists.items) {
    ids.push_back(i.id);
    levels.push_back(i.level);
    statuses.push_back(i.status);
    shards.push_back(i.shards);
    slots.push_back(i.slot);
  }
  PlayerPrefsExtension::SetListInt(keys.slotId, slotIds);
  PlayerPrefsExtension::SetListInt(keys.slotStatus, slotStatuses);
  PlayerPrefsExtension::SetListInt(keys.itemId, ids);
  PlayerPrefsExtension::SetListInt(keys.itemLevel, levels);
  PlayerPrefsExtension::SetListInt(keys.itemStatus, statuses);
  PlayerPrefsExtension::SetListInt(keys.shardCount, shards);
  PlayerPrefsExtension::SetListInt(keys.itemSlot, slots);
}
