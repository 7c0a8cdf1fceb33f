/*
 * Drives PetManager through shard grants, equips, upgrades and a booster change, and checks the
 * damage total, the power, the events and the analytics calls that result. The first shard of a
 * pet unlocks it at level 1, and the rest stay available for upgrades. Listeners are created after
 * the preparing steps, so they see only the changes under test. Tests that read the attack
 * multiplier or depend on it fill BonusOrders before StartAll.
 */
#include "progression/pet/pet_manager.h"

#include <gtest/gtest.h>

#include "equipment_fixture.h"

namespace {

using progression_test::EquipmentTest;
using progression_test::EventCounter;
using PetManagerTest = EquipmentTest;

// The pets' damage total at every PetUpdateInfosEvent.
class DpsRecorder {
 public:
  DpsRecorder() {
    // The total is read while the event is being raised, so a recorded value also proves that the
    // manager updated it before notifying. The listener is keyed by this object's address, which
    // the destructor uses to remove it.
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<PetUpdateInfosEvent>(
        this, [this](PetUpdateInfosEvent&) { seen.push_back(PetManager::Instance().dpsAverageValue); });
  }
  ~DpsRecorder() { Kestrel::Core::Runtime::EventManager::Instance().RemoveListener<PetUpdateInfosEvent>(this); }
  // A copy would have no listener of its own, since the registered callback keeps writing to the
  // original.
  DpsRecorder(const DpsRecorder&) = delete;
  DpsRecorder& operator=(const DpsRecorder&) = delete;
  std::vector<engine::BigInteger> seen;
};

TEST_F(PetManagerTest, EquippingSendsEquipPetAndUnequippingLowersTheDamageTotal) {
  StartAll();
  petsManager().GrantShards(0, 1);
  DpsRecorder dps;
  ASSERT_TRUE(petsManager().EquipNewPet(0, 0));
  EXPECT_EQ(Sent("event equip_pet"), std::vector<std::string>{"event equip_pet"}) << "sent without parameters";
  // (10 + 2 x level 1) x 1.5 attacks a second.
  ASSERT_EQ(dps.seen, std::vector<engine::BigInteger>{18});
  EXPECT_EQ(petsManager().EquippedPets().size(), 1u);

  ASSERT_TRUE(petsManager().CheckUnequippedPet(0));
  EXPECT_EQ(dps.seen, (std::vector<engine::BigInteger>{18, 0}));
  EXPECT_TRUE(petsManager().EquippedPets().empty());
}

TEST_F(PetManagerTest, EveryEquipUnequipAndLevelChangeIsHeardEvenWhenTheTotalsStay) {
  StartAll();
  petsManager().GrantShards(1, 1);
  petsManager().GrantShards(2, 30);
  ASSERT_TRUE(petsManager().EquipNewPet(1, 0));
  EventCounter<PetUpdateInfosEvent> updates;
  // Owl and Bee are alike: the swap changes no total, but another pet rides.
  ASSERT_TRUE(petsManager().EquipNewPet(2, 0));
  // Replacing the pet in a slot raises one event for the whole swap, not one for the removal and
  // one for the equip.
  EXPECT_EQ(updates.count, 1);
  // The return value is the number of levels gained. Of 30 shards one unlocks Bee, and levels 2, 3
  // and 4 take 4 + 5 + 6 = 15 of the other 29, all in a single call with a single event.
  EXPECT_EQ(petsManager().UpgradePet(2), 3);
  EXPECT_EQ(updates.count, 2);
  EXPECT_EQ(petsManager().UpgradePet(2), 0) << "at the top level";
  EXPECT_EQ(updates.count, 2) << "no level changed";
  EXPECT_EQ(Sent("event click_boss_tab"),
            (std::vector<std::string>{"event click_boss_tab pet_name=Bee", "event click_boss_tab pet_name=Bee"}))
      << "sent after every upgrade call, also without a level gained";
}

TEST_F(PetManagerTest, ThePowerNumberUsesTheCataloguesPowerAndTheComparisonOneLevelMore) {
  StartAll();
  petsManager().GrantShards(0, 1);
  ASSERT_TRUE(petsManager().EquipNewPet(0, 0));
  // At level 1 the current power is 40, as growth counts from level 2; this call returns the
  // figure for the next level.
  EXPECT_EQ(petsManager().GetPetPower(0), engine::BigInteger(40 + 8));
  EXPECT_EQ(petsManager().GetEquippedPetsPower(), engine::BigInteger(40));
  EXPECT_EQ(PowerCalculator::Instance().basePetPower, engine::BigInteger(40));
}

TEST_F(PetManagerTest, OwnedPetsRaiseTheAttackMultiplier) {
  order->BonusOrders = {{BonusFeatureType::Pet}};
  StartAll();
  petsManager().GrantShards(0, 1);
  petsManager().GrantShards(1, 1);
  EXPECT_FLOAT_EQ(petsManager().GetPetBonusValue(BonusStatType::Attack), 8);
  EXPECT_FLOAT_EQ(petsManager().GetPetBonusValue(BonusStatType::Gold), 0);
  // Neither pet is equipped: each gives 3 + 1 for being owned. The head's 5 % is absent because
  // its source is not in BonusOrders.
  EXPECT_FLOAT_EQ(BonusStatCalculator::Instance().GetBonusAttack(), 1.08f);
}

TEST_F(PetManagerTest, ABoosterStartRaisesTheEventWithTheDamageTotalAtTheNewMultiplier) {
  order->BonusOrders = {{BonusFeatureType::Booster}};
  bool boosted = false;
  StartAll();
  BonusStatCalculator::Instance().SetSourceProvider(BonusFeatureType::Booster, [&](BonusStatType stat) {
    return boosted && stat == BonusStatType::Attack ? 100.f : 0.f;
  });
  petsManager().GrantShards(0, 1);
  ASSERT_TRUE(petsManager().EquipNewPet(0, 0));
  DpsRecorder dps;
  // The provider reads this flag when it is asked, so it has to change before Trigger starts the
  // recalculation. The total then goes from 18 to 18 x 2 = 36.
  boosted = true;
  BoosterStatusChange change;
  change.BoosterType = BoosterType::BonusAttack;
  change.enableStatus = true;
  change.Trigger();
  EXPECT_EQ(dps.seen, std::vector<engine::BigInteger>{36});
  boosted = false;
  change.enableStatus = false;
  change.Trigger();
  EXPECT_EQ(dps.seen, (std::vector<engine::BigInteger>{36, 18}));
}

TEST_F(PetManagerTest, AutoEquipComparesByPowerAndFillsTheOpenSlots) {
  StartAll();
  petsManager().GrantShards(0, 1);
  petsManager().GrantShards(1, 5);  // level 1 with 4 shards
  ASSERT_EQ(petsManager().UpgradePet(1), 1);
  petsManager().GrantShards(2, 1);
  petsManager().AutoEquipPet();
  std::vector<int> equipped = petsManager().currentPetsEquipped;
  std::sort(equipped.begin(), equipped.end());
  // Three pets are owned but only two slots are open. Pup and Bee tie at power 40 against Owl's
  // 48, so the test leaves open which of them takes the second slot.
  EXPECT_EQ(equipped.size(), 2u);
  EXPECT_TRUE(std::find(equipped.begin(), equipped.end(), 1) != equipped.end()) << "the level-2 pet is the strongest";
  EXPECT_EQ(Pet(1).petCurrentLevel, 2);
}

}  // namespace
