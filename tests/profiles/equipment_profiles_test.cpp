// The weapon and pet profiles share their load rules; every case runs on both.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/game_config.h"
#include "data/pet_data.h"
#include "data/weapon_data.h"
#include "prefs_fixture.h"
#include "profiles/pet_profile.h"
#include "profiles/player_prefs.h"
#include "profiles/weapon_profile.h"

namespace {

// Runs one set of load and save cases against two profile classes, each reached through an adapter
// that gives its preference keys, item catalogue, link hooks and field readers under common names.
// A case writes comma-separated lists to PlayerPrefs, where position n of each item list belongs
// to the same item, then loads an emptied profile and reads the items back by id. Preferences
// outlive a reload within a case, so storing, loading and loading again acts like restarting the
// game. An adapter must offer the same member names as the others, since the cases reach them only
// through the template parameter.
struct Keys {
  std::string_view slotId, slotStatus, id, level, status, shards, slot;
};

struct WeaponKind {
  using Profile = WeaponProfile;
  using Item = ItemWeaponProfileData;
  // Filled by position in the order of Keys. All the fields are string views, so two swapped keys
  // would still compile and the cases would store lists under the wrong names.
  static constexpr Keys KEYS{WeaponProfile::SLOT_EQUIP_WEAPON_ID, WeaponProfile::SLOT_EQUIP_WEAPON_STATUS,
                             WeaponProfile::WEAPON_ID,            WeaponProfile::WEAPON_CURRENT_LEVEL,
                             WeaponProfile::WEAPON_STATUS,        WeaponProfile::SHARD_COUNT,
                             WeaponProfile::WEAPON_EQUIP_SLOT_ID};
  WeaponData data;
  // Replaces the whole catalogue with ids 0 to count - 1, so a count of 12 gives 0 to 11. A case
  // calls it again before loading to act as a game whose catalogue has changed since the save.
  void Catalogue(int count, int maxLevel) {
    data.weaponsData.clear();
    for (int id = 0; id < count; ++id) data.weaponsData[id] = {.Id = id, .Maxlevel = maxLevel};
  }
  // The links hold a reference to the config and the adapter's own address, not copies, so both
  // must outlive every use of the profile.
  void Link(Profile& p, const GameConfig& config) {
    p.links.gameConfig = [&config] { return &config; };
    p.links.weaponData = [this] { return &data; };
  }
  static std::vector<Item>& Items(Profile& p) { return p.itemWeaponData; }
  static int Id(const Item& i) { return i.weaponId; }
  static int Level(const Item& i) { return i.weaponCurrentLevel; }
  // The two kinds have status enums of their own; as plain ints they can be compared with one set
  // of constants.
  static int Status(const Item& i) { return static_cast<int>(i.weaponStatus); }
  static int Slot(const Item& i) { return i.slotEquipId; }
  // The result follows the profile's slot order, so an index is a position in the list and not a
  // slot id.
  static std::vector<int> SlotStatuses(const Profile& p) {
    std::vector<int> out;
    for (const auto& s : p.slotEquipWeaponData) out.push_back(static_cast<int>(s.slotStatus));
    return out;
  }
  static std::vector<int> SlotIds(const Profile& p) {
    std::vector<int> out;
    for (const auto& s : p.slotEquipWeaponData) out.push_back(s.slotId);
    return out;
  }
};

struct PetKind {
  using Profile = PetProfile;
  using Item = ItemPetProfileData;
  // Same order as Keys: the first key lists the slots' own ids, while the last holds, for each
  // pet, the slot it sits in.
  static constexpr Keys KEYS{PetProfile::SLOT_ID,    PetProfile::SLOT_STATUS, PetProfile::PET_ID,
                             PetProfile::PET_CURRENT_LEVEL, PetProfile::PET_STATUS, PetProfile::CARD_COUNT,
                             PetProfile::SLOT_EQUIP_ID};
  PetData data;
  void Catalogue(int count, int maxLevel) {
    data.petsData.clear();
    for (int id = 0; id < count; ++id) data.petsData[id] = {.Id = id, .MaxLevel = maxLevel};
  }
  void Link(Profile& p, const GameConfig& config) {
    p.links.gameConfig = [&config] { return &config; };
    p.links.petData = [this] { return &data; };
  }
  static std::vector<Item>& Items(Profile& p) { return p.itemPetData; }
  static int Id(const Item& i) { return i.petId; }
  static int Level(const Item& i) { return i.petCurrentLevel; }
  static int Status(const Item& i) { return static_cast<int>(i.petStatus); }
  static int Slot(const Item& i) { return i.slotEquipId; }
  static std::vector<int> SlotStatuses(const Profile& p) {
    std::vector<int> out;
    for (const auto& s : p.slotEquipPetData) out.push_back(static_cast<int>(s.slotStatus));
    return out;
  }
  static std::vector<int> SlotIds(const Profile& p) {
    std::vector<int> out;
    for (const auto& s : p.slotEquipPetData) out.push_back(s.slotId);
    return out;
  }
};

constexpr int LOCK = 0, UNLOCKED = 1;
// These are also the numbers found in the stored slot lists, so "2,2,0,0,0" means two open, empty
// slots and three locked ones.
constexpr int LOCK_STAGE = 0, EQUIP_ABLE = 2, EQUIPPED = 3;

template <class Kind>
class EquipmentProfileTest : public PrefsFixture {
 protected:
  // Both limits are set because each case runs on either kind. Cases that need other than ten
  // items with a highest level of 5 refill the catalogue before they load.
  EquipmentProfileTest() {
    config.numPreOpenSlotEquipWeapon = 2;
    config.numPreOpenSlotEquipPet = 2;
    kind.Catalogue(10, 5);
  }

  // Writes the raw text without going through a profile's Save, which lets a case plant lists that
  // are malformed or of unequal length.
  void Store(std::string_view key, const std::string& text) { PlayerPrefs::SetString(key, text); }
  std::string Stored(std::string_view key) { return PlayerPrefs::GetString(key, ""); }
  // The copy of a list that did not load cleanly is looked up under its key plus ".unreadable"; an
  // empty answer means no text was put aside.
  std::string Aside(std::string_view key) { return Stored(std::string(key) + ".unreadable"); }

  // Five slots, the first two open, and these item lists.
  void StoreItems(const std::string& ids, const std::string& levels, const std::string& statuses,
                  const std::string& shards, const std::string& slots) {
    // No slot is stored as Equipped here, even when the slots argument puts an item in one, so an
    // Equipped status after loading has to come from the items' claims.
    Store(Kind::KEYS.slotId, "0,1,2,3,4");
    Store(Kind::KEYS.slotStatus, "2,2,0,0,0");
    Store(Kind::KEYS.id, ids);
    Store(Kind::KEYS.level, levels);
    Store(Kind::KEYS.status, statuses);
    Store(Kind::KEYS.shards, shards);
    Store(Kind::KEYS.slot, slots);
  }

  typename Kind::Profile& Load() {
    // Emptying the profile also drops its links, so they must be set again before Load, which
    // needs the catalogue and the config.
    profile = {};
    kind.Link(profile, config);
    profile.Load();
    return profile;
  }

  const typename Kind::Item& ItemOf(int id) {
    for (const auto& item : Kind::Items(profile)) {
      if (Kind::Id(item) == id) return item;
    }
    // A missing id fails the case without stopping it, and the default item gives the caller
    // something valid to read. References returned from the profile go stale at the next load.
    ADD_FAILURE() << "no entry of id " << id;
    static const typename Kind::Item none{};
    return none;
  }

  // Keeps the profile's order, so comparing the result checks the order of the entries as well as
  // which ones are there.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& item : Kind::Items(profile)) ids.push_back(Kind::Id(item));
    return ids;
  }

  // Declared before the profile, config and kind are destroyed after it, so its links do not
  // outlast what they point to.
  GameConfig config;
  Kind kind;
  typename Kind::Profile profile;
};

using Kinds = ::testing::Types<WeaponKind, PetKind>;
// Instantiates each case once per adapter. Inside a case TypeParam is the adapter, and fixture
// members need "this->" because the base class depends on it.
TYPED_TEST_SUITE(EquipmentProfileTest, Kinds);

TYPED_TEST(EquipmentProfileTest, AFirstRunHasEveryItemLockedAndTheNewPlayersSlots) {
  auto& p = this->Load();
  ASSERT_EQ(this->Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (const auto& item : TypeParam::Items(p)) {
    EXPECT_EQ(TypeParam::Level(item), 1);
    EXPECT_EQ(TypeParam::Status(item), LOCK);
    EXPECT_EQ(TypeParam::Slot(item), -1);
  }
  EXPECT_EQ(TypeParam::SlotIds(p), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(TypeParam::SlotStatuses(p), (std::vector<int>{EQUIP_ABLE, EQUIP_ABLE, LOCK_STAGE, LOCK_STAGE, LOCK_STAGE}));
  EXPECT_EQ(this->Errors(), 0u);
}

TYPED_TEST(EquipmentProfileTest, AGrownCatalogueKeepsEveryStoredEntryById) {
  // Items 3 and 9 alone differ from the first-run values, so a shift by even one position would
  // show. A slot of -1 means the item is not equipped.
  this->StoreItems("0,1,2,3,4,5,6,7,8,9", "1,1,1,4,1,1,1,1,1,2", "0,0,0,1,0,0,0,0,0,1", "0,0,0,7,0,0,0,0,0,3",
                   "-1,-1,-1,0,-1,-1,-1,-1,-1,1");
  this->kind.Catalogue(12, 5);
  this->Load();
  ASSERT_EQ(this->Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  const auto& kept = this->ItemOf(3);
  EXPECT_EQ(TypeParam::Level(kept), 4);
  EXPECT_EQ(TypeParam::Status(kept), UNLOCKED);
  EXPECT_EQ(kept.shardCount, 7);
  EXPECT_EQ(TypeParam::Slot(kept), 0);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(9)), 2);
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(9)), 1);
  for (int fresh : {10, 11}) {
    EXPECT_EQ(TypeParam::Status(this->ItemOf(fresh)), LOCK);
    EXPECT_EQ(TypeParam::Level(this->ItemOf(fresh)), 1);
  }
  // Slot 0 was stored as 2 and becomes 3 because item 3 claims it.
  EXPECT_EQ(TypeParam::SlotStatuses(this->profile)[0], EQUIPPED);
  EXPECT_EQ(this->Errors(), 0u);
}

TYPED_TEST(EquipmentProfileTest, AStoredIdTheCatalogueLostIsLoggedKeptAndNeverEquipped) {
  // Id 10 is just past the catalogue's 0 to 9. It is unlocked and claims the open slot 1, so only
  // its absence from the catalogue can cost it the slot.
  this->StoreItems("0,1,10", "2,1,3", "1,0,1", "0,0,4", "-1,-1,1");
  this->Load();
  const std::vector<int> ids = this->Ids();
  ASSERT_EQ(ids.size(), 11u);
  EXPECT_EQ(ids.back(), 10) << "kept after the catalogue's own";
  EXPECT_EQ(TypeParam::Level(this->ItemOf(10)), 3);
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(10)), -1);
  EXPECT_EQ(this->Errors("stored id 10 is not in the catalogue"), 1u);
  // Saving must write the unknown entry back, or its level 3 would be lost with the first save
  // after loading.
  this->profile.Save();
  EXPECT_EQ(this->Stored(TypeParam::KEYS.id), "0,1,2,3,4,5,6,7,8,9,10");
  EXPECT_EQ(this->Stored(TypeParam::KEYS.level), "2,1,1,1,1,1,1,1,1,1,3");
}

TYPED_TEST(EquipmentProfileTest, AnUnreadablePieceDefaultsItsOwnFieldAndKeepsTheTextAside) {
  this->kind.Catalogue(3, 5);
  this->StoreItems("0,1,2", "3,x,5", "1,1,1", "0,0,0", "-1,-1,-1");
  this->Load();
  EXPECT_EQ(TypeParam::Level(this->ItemOf(0)), 3);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(1)), 1) << "the first-run level";
  EXPECT_EQ(TypeParam::Level(this->ItemOf(2)), 5) << "the pieces after the bad one stay on their items";
  EXPECT_EQ(this->Aside(TypeParam::KEYS.level), "3,x,5");
  EXPECT_GE(this->Errors("the piece 1 \"x\""), 1u);
}

TYPED_TEST(EquipmentProfileTest, AShorterListIsNotReadPastItsEnd) {
  this->kind.Catalogue(3, 5);
  // Statuses stop after item 1 and shards after item 0. Items past the end get defaults for that
  // field alone, and the short list is put aside although its pieces are readable.
  this->StoreItems("0,1,2", "2,2,2", "1,1", "4", "-1");
  this->Load();
  EXPECT_EQ(this->ItemOf(0).shardCount, 4);
  EXPECT_EQ(this->ItemOf(1).shardCount, 0);
  EXPECT_EQ(TypeParam::Status(this->ItemOf(1)), UNLOCKED);
  EXPECT_EQ(TypeParam::Status(this->ItemOf(2)), LOCK);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(2)), 2) << "its own level list is whole";
  EXPECT_EQ(this->Aside(TypeParam::KEYS.shards), "4");
  EXPECT_EQ(this->Aside(TypeParam::KEYS.status), "1,1");
  EXPECT_EQ(this->Aside(TypeParam::KEYS.level), "");
}

TYPED_TEST(EquipmentProfileTest, LevelsShardsAndStatusesOutOfRangeAreClampedOrDefaulted) {
  this->kind.Catalogue(4, 5);
  // Levels 99, 0 and -4 become 5, 1 and 1, and shards -5 and 2000000000 become 0 and the maximum.
  // The good values in the same lists stay as they are.
  this->StoreItems("0,1,2,3", "99,0,-4,3", "1,1,7,1", "-5,2000000000,3,3", "-1,-1,-1,-1");
  this->Load();
  EXPECT_EQ(TypeParam::Level(this->ItemOf(0)), 5) << "the highest level";
  EXPECT_EQ(TypeParam::Level(this->ItemOf(1)), 1);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(2)), 1);
  EXPECT_EQ(this->ItemOf(0).shardCount, 0);
  EXPECT_EQ(this->ItemOf(1).shardCount, TypeParam::Profile::MAX_SHARD_COUNT);
  EXPECT_EQ(TypeParam::Status(this->ItemOf(2)), LOCK) << "7 is no status";
  EXPECT_EQ(TypeParam::Level(this->ItemOf(3)), 3);
  EXPECT_EQ(this->Aside(TypeParam::KEYS.level), "99,0,-4,3");
  EXPECT_EQ(this->Aside(TypeParam::KEYS.shards), "-5,2000000000,3,3");
}

TYPED_TEST(EquipmentProfileTest, StoredClaimsAreReconciled) {
  this->kind.Catalogue(6, 5);
  // 0: locked but in slot 0; 1 and 2 both in slot 1; 3 in the stage-locked slot 3; 4 in a slot
  // that does not exist; slot 4 says Equipped with nothing in it.
  this->Store(TypeParam::KEYS.slotId, "0,1,2,3,4");
  this->Store(TypeParam::KEYS.slotStatus, "3,3,2,0,3");
  this->Store(TypeParam::KEYS.id, "0,1,2,3,4,5");
  this->Store(TypeParam::KEYS.level, "1,1,1,1,1,1");
  this->Store(TypeParam::KEYS.status, "0,1,1,1,1,1");
  this->Store(TypeParam::KEYS.shards, "0,0,0,0,0,0");
  this->Store(TypeParam::KEYS.slot, "0,1,1,3,9,2");
  auto& p = this->Load();
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(0)), -1) << "a locked item is unequipped";
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(1)), 1);
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(2)), -1) << "one item per slot, the first keeps it";
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(3)), -1) << "a locked slot holds nothing";
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(4)), -1);
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(5)), 2);
  // Slots 0 and 4 fall from 3 to 2, the first because its only claimant is locked, the second
  // because nobody claims it. Slot 2 rises from 2 to 3 with item 5, and slot 3 stays locked
  // despite item 3's claim.
  EXPECT_EQ(TypeParam::SlotStatuses(p), (std::vector<int>{EQUIP_ABLE, EQUIPPED, EQUIPPED, LOCK_STAGE, EQUIP_ABLE}));
}

TYPED_TEST(EquipmentProfileTest, EntriesStoredInAnotherOrderOrTwiceAreTakenById) {
  this->kind.Catalogue(3, 5);
  // Id 2 comes first with level 4 and again with level 5; the later one is dropped. Id 1 is stored
  // last, so its level 3 and shard count 4 come from the fourth pieces.
  this->StoreItems("2,0,2,1", "4,2,5,3", "1,1,1,1", "1,2,3,4", "-1,-1,-1,-1");
  this->Load();
  EXPECT_EQ(this->Ids(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(TypeParam::Level(this->ItemOf(0)), 2);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(1)), 3);
  EXPECT_EQ(TypeParam::Level(this->ItemOf(2)), 4) << "the first of a repeated id";
  EXPECT_EQ(this->ItemOf(1).shardCount, 4);
  EXPECT_EQ(this->Errors("is there twice"), 1u);
}

TYPED_TEST(EquipmentProfileTest, BadSlotIdsAreDroppedAndAnUnreadableSlotListGivesTheNewPlayersSlots) {
  // The negative id and the second 0 go, leaving 0 and 1. Slot 1 has the unreadable status and
  // loads as locked, and slots 2 to 4 are not added.
  this->Store(TypeParam::KEYS.slotId, "0,-2,0,1");
  this->Store(TypeParam::KEYS.slotStatus, "2,2,2,x");
  this->Load();
  EXPECT_EQ(TypeParam::SlotIds(this->profile), (std::vector<int>{0, 1}));
  EXPECT_EQ(TypeParam::SlotStatuses(this->profile), (std::vector<int>{EQUIP_ABLE, LOCK_STAGE}));

  // With no readable id at all, the five default slots return.
  this->Store(TypeParam::KEYS.slotId, "a,b");
  this->Load();
  EXPECT_EQ(TypeParam::SlotIds(this->profile), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(this->Aside(TypeParam::KEYS.slotId), "a,b");
}

TYPED_TEST(EquipmentProfileTest, WithoutTheCatalogueTheStoredEntriesAreKeptAsTheyAre) {
  this->StoreItems("4,1", "7,2", "1,0", "3,0", "0,-1");
  // Linked by hand because the fixture's Load would also link the catalogue.
  this->profile = {};
  this->profile.links.gameConfig = [this] { return &this->config; };
  this->profile.Load();
  // The stored order stays and no missing ids are filled in, unlike a load with a catalogue.
  EXPECT_EQ(this->Ids(), (std::vector<int>{4, 1}));
  EXPECT_EQ(TypeParam::Level(this->ItemOf(4)), 7) << "no highest level to clamp to";
  EXPECT_EQ(TypeParam::Slot(this->ItemOf(4)), 0);
  EXPECT_EQ(this->Log().Count(engine::LogLevel::Warning, "kept unchecked"), 1u);
}

}  // namespace
