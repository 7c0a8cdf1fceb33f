// Pets, weapons and train heads reaching the battle, played on the shipped data in the gameplay
// scene the game builds (its managers started in their creation order).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/controller/controller_test_support.h"
#include "battle/train/on_train_bot_slot.h"
#include "battle/train/train_head.h"
#include "battle/units/robot.h"
#include "battle/units/train_head_skill.h"
#include "core/events/event_manager.h"
#include "data/enums/equipment_enums.h"
#include "profiles/pet_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/weapon_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_manager.h"
#include "progression/power_calculator.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/weapon/weapon_manager.h"

namespace {

using controller_test::BattleWorld;

// Shipped pets: 0 Scrap Pup walks; 1 Tin Owl, 4 Drone Sparrow, 5 Frost Moth fly.
constexpr int SCRAP_PUP = 0;
constexpr int TIN_OWL = 1;
constexpr int DRONE_SPARROW = 4;
constexpr int FROST_MOTH = 5;

// Fixture around one running battle world. The tests change equipment through the manager
// singletons and then look at the train in `w`, so what they check is the whole way from manager
// to robot or head.
class EquipmentBattleFlowTest : public ::testing::Test {
 protected:
  // In battle at stage 20, where every pet slot has opened.
  void PlayWithEveryPetSlot() {
    // The order matters: the battle is running before the stage is raised to 20, so the slots have
    // to be told to look at the stage again. The loop then proves that each slot really opened,
    // because a locked one would make the later equip calls fail for the wrong reason.
    w.Prepare();
    w.Play();
    // A fatal assertion inside Prepare or Play leaves only that call, so it is checked for here
    // before the player is touched.
    ASSERT_FALSE(HasFatalFailure());
    w.player->currentGameStage = 20;
    pets().CheckUnlockSlotEquipPet();
    for (const SlotEquipPetProfileData& slot : pets().currentEquipPetSlot()) {
      ASSERT_EQ(slot.slotStatus, SlotEquipPetStatus::EquipAble) << slot.slotId;
    }
  }

  // One shard is enough for the tests that only equip a pet. The upgrade test asks for 20 so that
  // there is something to spend.
  void Own(int pet, int shards = 1) { ASSERT_TRUE(pets().GrantShards(pet, shards)); }

  // Finds a riding robot by pet id, or returns null when that pet does not ride. The tests use the
  // null result as proof that a robot has gone, and call it again after a change instead of
  // keeping an old pointer.
  Robot* RobotOf(int pet) {
    for (Robot* robot : w.train->robots) {
      if (robot->info.Id == pet) return robot;
    }
    return nullptr;
  }

  static PetManager& pets() { return PetManager::Instance(); }
  static TrainHeadManager& heads() { return TrainHeadManager::Instance(); }

  BattleWorld w;
};

TEST_F(EquipmentBattleFlowTest, EquippedPetsRideBesideTheTrainThreeFliersIncluded) {
  PlayWithEveryPetSlot();
  for (int pet : {SCRAP_PUP, TIN_OWL, DRONE_SPARROW, FROST_MOTH}) Own(pet);
  ASSERT_TRUE(pets().EquipNewPet(TIN_OWL, 0));
  ASSERT_TRUE(pets().EquipNewPet(DRONE_SPARROW, 1));
  ASSERT_TRUE(pets().EquipNewPet(FROST_MOTH, 2));
  ASSERT_TRUE(pets().EquipNewPet(SCRAP_PUP, 3));
  ASSERT_EQ(w.train->robots.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(w.train->flyBotSlots[static_cast<std::size_t>(k)]->IsEmpty()) << k;
  // The train counts its places per way of moving, not per equip slot: the walker sits in equip
  // slot 3 but takes walking place 0, while the fliers of equip slots 0 to 2 fill flying places 0
  // to 2.
  EXPECT_EQ(w.train->walkBotSlots[0]->Bot(), RobotOf(SCRAP_PUP));
  Robot* moth = RobotOf(FROST_MOTH);
  ASSERT_NE(moth, nullptr) << "the third flying pet rides";
  EXPECT_EQ(moth->FollowPoint(), &w.train->flyBotSlots[2]->GetTransform());
  // It follows its slot beside the moving train (closing a share of the gap each frame, so it
  // trails it a little).
  w.Advance(2);
  EXPECT_LT(glm::distance(moth->GetTransform().Position(), w.train->flyBotSlots[2]->GetTransform().Position()), 1.5f);
  // The log is searched as a whole, so a warning from any of the four equips would show here.
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Warning, "No bot slot available"), 0u);
}

TEST_F(EquipmentBattleFlowTest, UnequippingTakesTheRobotAwayAndLowersTheDamageAndThePower) {
  PlayWithEveryPetSlot();
  Own(SCRAP_PUP);
  ASSERT_TRUE(pets().EquipNewPet(SCRAP_PUP, 0));
  // Both totals are copied before the pet is taken off, since the managers' fields change in
  // place.
  const engine::BigInteger dps = pets().dpsAverageValue;
  const engine::BigInteger power = PowerCalculator::Instance().TotalPower;
  ASSERT_NE(RobotOf(SCRAP_PUP), nullptr);
  ASSERT_TRUE(pets().CheckUnequippedPet(0));
  EXPECT_EQ(RobotOf(SCRAP_PUP), nullptr);
  EXPECT_TRUE(w.train->walkBotSlots[0]->IsEmpty());
  EXPECT_LT(pets().dpsAverageValue, dps);
  EXPECT_LT(PowerCalculator::Instance().TotalPower, power);
}

TEST_F(EquipmentBattleFlowTest, AnUpgradeReachesTheFightingRobotAtOnce) {
  PlayWithEveryPetSlot();
  Own(TIN_OWL, 20);
  ASSERT_TRUE(pets().EquipNewPet(TIN_OWL, 0));
  const float before = RobotOf(TIN_OWL)->realDamage;
  ASSERT_GT(pets().UpgradePet(TIN_OWL), 0);
  // The robot is looked up afresh, so the checks hold whether the upgrade changes it in place or
  // puts another one there. The size check at the end rules out a second robot left beside the
  // first.
  Robot* robot = RobotOf(TIN_OWL);
  ASSERT_NE(robot, nullptr);
  EXPECT_GT(robot->info.Level, 1);
  EXPECT_GT(robot->realDamage, before);
  EXPECT_EQ(w.train->robots.size(), 1u);
}

TEST_F(EquipmentBattleFlowTest, ABoosterStartRaisesThePetEventWithTheNewDamageTotal) {
  PlayWithEveryPetSlot();
  Own(SCRAP_PUP);
  ASSERT_TRUE(pets().EquipNewPet(SCRAP_PUP, 0));
  const engine::BigInteger before = pets().dpsAverageValue;
  bool boosted = false;
  // The provider reads `boosted` at each call, so flipping the flag changes the bonus without
  // telling anyone. Only a recalculation makes the new attack value visible in the damage total.
  BonusStatCalculator::Instance().SetSourceProvider(BonusFeatureType::Booster, [&](BonusStatType stat) {
    return boosted && stat == BonusStatType::Attack ? 100.f : 0.f;
  });
  std::vector<engine::BigInteger> heard;
  auto& bus = Kestrel::Core::Runtime::EventManager::Instance();
  // The listener records the total at the moment the event arrives. A higher value there shows
  // that the recalculation came before the event, not after it.
  bus.AddListener<PetUpdateInfosEvent>(this, [&](PetUpdateInfosEvent&) { heard.push_back(pets().dpsAverageValue); });
  boosted = true;
  BoosterStatusChange start;
  start.BoosterType = BoosterType::BonusAttack;
  start.enableStatus = true;
  start.Trigger();
  // Removed before `heard` goes out of scope, because the listener holds it by reference.
  bus.RemoveListener<PetUpdateInfosEvent>(this);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_GT(heard[0], before);
  EXPECT_EQ(heard[0], pets().dpsAverageValue);
}

TEST_F(EquipmentBattleFlowTest, UsingAnotherHeadSwapsTheModelAndTheSkillAndAnUpgradeRefreshesIt) {
  w.Prepare();
  w.Play();
  ASSERT_FALSE(HasFatalFailure());
  TrainHead* first = w.train->CurTrainHead();
  ASSERT_EQ(first, w.train->trainHeads[0]);
  ASSERT_TRUE(heads().UnlockTrainHead(2));
  ASSERT_TRUE(heads().CheckUseTrainHead(2));
  TrainHead* second = w.train->CurTrainHead();
  // Head ids start at 1 and the train's list at 0, so head 2 is entry 1.
  EXPECT_EQ(second, w.train->trainHeads[1]);
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_TRUE(second->GetGameObject().ActiveSelf());
  TrainHeadSkill* skill = w.train->CurTrainHeadSkill();
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->skillInfo.data.Skill, TrainHeadSkillType::Nuke);
  // Kept as a plain number, because the upgrade below changes the skill's info and the old value
  // is needed for the comparison.
  const int damage = skill->skillInfo.Damage;

  // Tickets are topped up first so that the upgrade is not refused for lack of them.
  w.player->trainTicket = 100000;
  TrainHeadInfo* info = w.gm->GetProfile<TrainHeadProfile>()->GetTrainHeadInfo(2);
  ASSERT_TRUE(heads().UpgradeTrainHead(*info));
  EXPECT_EQ(w.train->CurTrainHeadSkill()->skillInfo.level, 2);
  EXPECT_GT(w.train->CurTrainHeadSkill()->skillInfo.Damage, damage);
}

TEST_F(EquipmentBattleFlowTest, AWonLevelOpensTheSlotsItsStageUnlocks) {
  w.Prepare();
  w.player->currentGameStage = 8;
  w.player->currentGameLevel = 1;
  // A target of one kill makes a single zombie win the level. It is set before Play, so the level
  // starts with it.
  w.Level(8, 1).targetEnemyKill = 1;
  w.Play();
  ASSERT_FALSE(HasFatalFailure());
  // These read the status anew at each call, so the same expression serves before and after the
  // win.
  auto weaponSlot = [] { return WeaponManager::Instance().GetInfosSlotById(2)->slotStatus; };
  auto petSlot = [] { return PetManager::Instance().GetSlotInfosById(2)->slotStatus; };
  // The player already stands at stage 8 and the slot is still locked: it is winning a level that
  // opens it, not merely having the stage number.
  ASSERT_EQ(weaponSlot(), SlotEquipWeaponStatus::LockStage);
  ASSERT_TRUE(w.KillNormal(1)) << "a zombie to kill";
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(weaponSlot(), SlotEquipWeaponStatus::EquipAble) << "weapon slot 2 opens at stage 8";
  EXPECT_EQ(petSlot(), SlotEquipPetStatus::LockStage) << "pet slot 2 waits for stage 9";
}

}  // namespace
