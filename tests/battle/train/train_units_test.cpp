/*
 * Puts a Train on the fixture's track, steps the engine and checks that wagons, guns, pet robots,
 * bot slots and the head skill stay in step with it. What a train starts with is settled before
 * MakeTrain: its wagon levels are passed in and its pets are equipped first. Later changes go
 * through SpawnWagon, SpawnBot, LevelUp or OnPetsChanged. The tests then read the train's lists,
 * the pools and the engine log; a log count covers the whole test so far, so a count of one also
 * shows that a repeated call stayed silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/vfx.h"
#include "battle/effects/world_text.h"
#include "battle/train/train_test_support.h"
#include "engine/render/model_renderer.h"

using namespace train_test;

namespace {

std::size_t Infos(engine::Engine& eng, std::string_view text) {
  return eng.GetLog().Count(engine::LogLevel::Info, text);
}

TEST_F(TrainTest, FirstFrameSpawnsTheProfileWagonsBehindTheFollower) {
  Train* train = MakeTrain({1, 3, 2});
  ASSERT_EQ(train->WagonLevels(), (std::vector<int>{1, 3, 2}));
  const float followZ = train->GetTransform().Position().z;
  EXPECT_NEAR(followZ, 100.f, 1e-3f);
  for (std::size_t i = 0; i < train->wagons.size(); ++i) {
    Wagon* wagon = train->wagons[i];
    // Distances are measured back from the follower: the first wagon rides at headOffset +
    // wagonDistance, the third at headOffset + 3 * wagonDistance. The track runs towards +Z here,
    // so a wagon further back has a smaller z.
    const float expected = train->headOffset + train->wagonDistance * static_cast<float>(i + 1);
    EXPECT_EQ(wagon->index, static_cast<int>(i));
    EXPECT_FLOAT_EQ(wagon->GetFollowDistance(), expected);
    EXPECT_NEAR(wagon->GetTransform().Position().z, followZ - expected, 1e-3f);
  }
  EXPECT_FALSE(train->IsMoving());
  EXPECT_EQ(Speed(*train), 0.f);
}

TEST_F(TrainTest, AWagonCarriesTheGunOfItsLevelAtItsGunPointAndShowsItsLevel) {
  Train* train = MakeTrain({3});
  Wagon* wagon = train->wagons[0];
  Gun* gun = wagon->CurrentGun();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->level, 3);
  // Damage and scale grow with the level in this data: level 3 gives 30 and 1.3, level 4 gives 40
  // and 1.4. A gun that kept its old set-up through LevelUp would therefore fail the checks
  // further down.
  EXPECT_FLOAT_EQ(gun->info.Damage, 30.f);
  EXPECT_EQ(gun->GetTransform().Parent(), &wagon->GetTransform());
  EXPECT_EQ(gun->GetTransform().LocalPosition(), wagon->gunPoint->LocalPosition());
  EXPECT_NEAR(gun->GetTransform().LocalScale().x, 1.3f, 1e-5f);
  EXPECT_NEAR(glm::length(gun->GetTransform().Forward() - wagon->gunPoint->Forward()), 0.f, 1e-4f);
  EXPECT_EQ(wagon->levelTxt->text, "3");
  EXPECT_EQ(wagon->renderer->Model(), "wagon_1");

  // Level 4 takes the next body; the old gun goes back to its pool before the new one is taken
  // (the pool may hand the same copy out again, set up afresh).
  Kestrel::Core::Runtime::FastPool* guns = PoolOf(Kestrel::Core::Runtime::PoolTemplate::Resource("test_gun"));
  // One gun goes in and one comes out, so the number of idle copies stays the same. With an empty
  // pool, taking first would build a second gun and leave the old one idle, raising the count by
  // one.
  const int cached = guns->Cached();
  wagon->LevelUp();
  EXPECT_EQ(guns->Cached(), cached);
  EXPECT_EQ(eng.FindObjectsOfType<Gun>().size(), 1u) << "one gun on the train";
  ASSERT_NE(wagon->CurrentGun(), nullptr);
  EXPECT_EQ(wagon->CurrentGun()->level, 4);
  EXPECT_FLOAT_EQ(wagon->CurrentGun()->info.Damage, 40.f);
  EXPECT_EQ(wagon->CurrentGun()->GetTransform().Parent(), &wagon->GetTransform());
  EXPECT_NEAR(wagon->CurrentGun()->GetTransform().LocalScale().x, 1.4f, 1e-5f);
  EXPECT_EQ(wagon->levelTxt->text, "4");
  EXPECT_EQ(wagon->renderer->Model(), "wagon_2");
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainTest, ALevelWithoutDataRidesWithoutAGunAndSaysSo) {
  // The wagon must survive the missing level: it stays in the list and shows its number, and the
  // error is logged once, not once per lookup.
  Train* train = MakeTrain({13});
  ASSERT_EQ(train->wagons.size(), 1u);
  EXPECT_EQ(train->wagons[0]->CurrentGun(), nullptr);
  EXPECT_EQ(train->wagons[0]->levelTxt->text, "13");
  EXPECT_EQ(Errors("WagonData has no level 13"), 1u) << ErrorTexts();
}

TEST_F(TrainTest, ADespawnedWagonComesBackFromItsPoolWithTheTemplateBody) {
  Train* train = MakeTrain({5});
  Wagon* wagon = train->wagons[0];
  EXPECT_EQ(wagon->renderer->Model(), "wagon_2");
  // Without a material of its own, the level cannot bring a body along. The "wagon_1" seen below
  // must then come from resetting the pooled wagon, which last wore "wagon_2", and not from the
  // level data.
  wagonData->rawData.rawWagons[0].WagonMaterial.clear();
  wagon->Despawn();
  // The list is emptied by hand because the pool hands out the same pointer again, and the train
  // must not hold it twice.
  train->wagons.clear();
  Wagon* again = train->SpawnWagon(1);
  ASSERT_EQ(again, wagon) << "the pool hands the same wagon out again";
  EXPECT_EQ(again->renderer->Model(), "wagon_1");
  EXPECT_EQ(again->renderer->Tint(), glm::vec4(1.f));
  EXPECT_FLOAT_EQ(again->GetTransform().LocalScale().x, 1.f);
}

TEST_F(TrainTest, ANewWagonCarriesItsLevelUpEffectUntilTheEffectEnds) {
  Train* train = MakeTrain({});
  Wagon* wagon = train->SpawnWagon(1);
  ASSERT_NE(wagon, nullptr);
  Vfx* effect = wagon->GetGameObject().GetComponentInChildren<Vfx>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetTransform().LocalPosition(), glm::vec3(0.f));
  // Long enough for the effect to finish. The effect is looked up through the wagon's children, so
  // it also has to be detached, not just stopped.
  Run(1.5);
  EXPECT_EQ(wagon->GetGameObject().GetComponentInChildren<Vfx>(), nullptr) << "the effect went back to its pool";
  EXPECT_EQ(player->wagons, (std::vector<int>{})) << "only merges store the wagons; purchases are stored by the battle";
}

TEST_F(TrainTest, SpeedRampsUpToTrainSpeedAndStopsWithinTwoAndAHalfSeconds) {
  Train* train = MakeTrain({1});
  train->Move();
  // At 2 per second the speed is about 2 after 1 s, with a little room for the frame step.
  // Reaching 5 takes 2.5 s, so the next reading, at 3 s, lies past the ramp and can be exact.
  Run(1);
  EXPECT_NEAR(Speed(*train), 2.f, 0.05f) << "accelerateSpeed 2 per second";
  Run(2);
  EXPECT_FLOAT_EQ(Speed(*train), 5.f) << "holds trainSpeed";
  Run(1);
  EXPECT_FLOAT_EQ(Speed(*train), 5.f);

  train->Stop();
  // The two runs add up to the 2.5 s limit: still rolling at 2.4 s, at exactly zero by 2.5 s.
  Run(2.4);
  EXPECT_GT(Speed(*train), 0.f) << "it brakes, it does not halt at once";
  Run(0.1);
  EXPECT_EQ(Speed(*train), 0.f);
  // Compared without a tolerance after another second, so even a tiny leftover movement would
  // show.
  const double percent = train->SplineFollower()->Percent();
  Run(1);
  EXPECT_EQ(train->SplineFollower()->Percent(), percent) << "halted";
}

TEST_F(TrainTest, MoveAndStopSwitchEveryUnitOnceAndLog) {
  EquipPets({{WALK_PET, 1}, {FLY_PET_A, 1}});
  Train* train = MakeTrain({1, 2});
  ASSERT_EQ(train->robots.size(), 2u);
  train->Move();
  // The second call must change nothing; the log count below would be 2 if it ran the switch
  // again.
  train->Move();
  EXPECT_TRUE(train->IsMoving());
  EXPECT_EQ(Infos(eng, "Train Move"), 1u);
  for (Wagon* wagon : train->wagons) {
    EXPECT_TRUE(wagon->isMoving);
    EXPECT_TRUE(wagon->CurrentGun()->isMoving);
  }
  for (Robot* robot : train->robots) EXPECT_TRUE(robot->isMoving);
  ASSERT_NE(train->CurTrainHeadSkill(), nullptr);
  EXPECT_TRUE(train->CurTrainHeadSkill()->isMoving);

  train->Stop();
  train->Stop();
  EXPECT_EQ(Infos(eng, "Train Stop"), 1u);
  for (Wagon* wagon : train->wagons) EXPECT_FALSE(wagon->CurrentGun()->isMoving);
  for (Robot* robot : train->robots) EXPECT_FALSE(robot->isMoving);
  EXPECT_FALSE(train->CurTrainHeadSkill()->isMoving);
}

TEST_F(TrainTest, SetFireReachesEveryGunRobotAndTheSkill) {
  EquipPets({{WALK_PET, 1}, {FLY_PET_A, 1}});
  Train* train = MakeTrain({1, 2, 3});
  ASSERT_NE(train->CurTrainHeadSkill(), nullptr);
  // Ends on true, which leaves the train firing for the late arrivals below. The middle pass shows
  // that the flag can also be taken back.
  for (bool fire : {true, false, true}) {
    train->SetFire(fire);
    EXPECT_EQ(train->CanFireNow(), fire);
    EXPECT_EQ(train->CurTrainHeadSkill()->CanFire(), fire);
    for (Wagon* wagon : train->wagons) EXPECT_EQ(wagon->CurrentGun()->CanFire(), fire);
    for (Robot* robot : train->robots) EXPECT_EQ(robot->CanFire(), fire);
  }
  // What comes later joins in the train's state.
  Wagon* late = train->SpawnWagon(1);
  EXPECT_TRUE(late->CurrentGun()->CanFire());
  Robot* bot = train->SpawnBot(FLY_PET_B, 1);
  ASSERT_NE(bot, nullptr);
  EXPECT_TRUE(bot->CanFire());
  // A levelled-up wagon's new gun too.
  train->wagons[3]->LevelUp();
  // Index 3 is the late wagon, added behind the three made at the start. Levelling up replaces its
  // gun, and the replacement has to take over the fire state, or one upgraded wagon would fall
  // silent in mid-battle.
  EXPECT_TRUE(train->wagons[3]->CurrentGun()->CanFire());
}

TEST_F(TrainTest, BotSlotsRideOneUnitApartFromOneAheadOfTheFollower) {
  Train* train = MakeTrain({});
  const glm::vec3 follow = train->GetTransform().Position();
  auto check = [&](const std::vector<OnTrainBotSlot*>& slots, glm::vec2 offset, const char* kind) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // Slot 0 gets -1, one unit ahead of the follower, slot 1 gets 0 and slot 4 gets 3. Positive
      // distances lie behind, which is why the z check subtracts.
      const float distance = static_cast<float>(i) - 1.f;
      EXPECT_FLOAT_EQ(slots[i]->splinePositioner->Distance(), distance) << kind << " " << i;
      const glm::vec3 p = slots[i]->GetTransform().Position();
      EXPECT_NEAR(p.z, follow.z - distance, 1e-3f) << kind << " " << i;
      EXPECT_NEAR(p.x, follow.x + offset.x, 1e-3f) << kind << " " << i << " (the track's right is +X)";
      EXPECT_NEAR(p.y, follow.y + offset.y, 1e-3f) << kind << " " << i;
    }
  };
  ASSERT_EQ(train->walkBotSlots.size(), static_cast<std::size_t>(SlotEquipPetBaseData::SLOT_COUNT));
  ASSERT_EQ(train->flyBotSlots.size(), static_cast<std::size_t>(SlotEquipPetBaseData::SLOT_COUNT));
  check(train->walkBotSlots, train->walkSlotOffset, "walk");
  check(train->flyBotSlots, train->flySlotOffset, "fly");

  // They go with the train.
  train->Move();
  Run(1);
  // Both positions are read after the same frame. A slot placed from the train's previous position
  // would trail by one frame of travel and miss the tolerance.
  EXPECT_NEAR(train->walkBotSlots[0]->GetTransform().Position().z, train->GetTransform().Position().z + 1.f, 1e-3f);
}

TEST_F(TrainTest, FlyingPetsTakeTheFreeFlySlotsAndTheOneTooManyIsSkipped) {
  EquipPets({{FLY_PET_A, 2}});
  Train* train = MakeTrain({});
  ASSERT_EQ(train->robots.size(), 1u);
  EXPECT_EQ(train->flyBotSlots[0]->Bot(), train->robots[0]);

  Robot* second = train->SpawnBot(FLY_PET_B, 1);
  ASSERT_NE(second, nullptr) << "fly slots were left";
  EXPECT_EQ(train->flyBotSlots[1]->Bot(), second);
  EXPECT_EQ(second->FollowPoint(), &train->flyBotSlots[1]->GetTransform());
  // Two fly slots are taken already, so these three fill the five. No warning may have been logged
  // up to here, so that the single one counted below belongs to the sixth pet.
  for (int pet : {FLY_PET_C, FLY_PET_D, FLY_PET_E}) EXPECT_NE(train->SpawnBot(pet, 1), nullptr) << pet;
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "No bot slot available"), 0u);

  // A refused pet returns null and leaves the robot list as it was.
  EXPECT_EQ(train->SpawnBot(FLY_PET_F, 1), nullptr);
  EXPECT_EQ(train->robots.size(), 5u);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "No bot slot available"), 1u);
  EXPECT_EQ(train->GetAvailableBotSlot(MoveType::Fly), nullptr);
  EXPECT_EQ(train->GetAvailableBotSlot(MoveType::Walk), train->walkBotSlots[0]) << "the walk slots are apart";
}

TEST_F(TrainTest, FiveFlyingPetsInTheFivePetSlotsAllRide) {
  EquipPets({{FLY_PET_A, 1}, {FLY_PET_B, 1}, {FLY_PET_C, 1}, {FLY_PET_D, 1}, {FLY_PET_E, 1}});
  Train* train = MakeTrain({});
  EXPECT_EQ(train->robots.size(), 5u);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "No bot slot available"), 0u);
}

TEST_F(TrainTest, ChangedPetsLeaveTheirSlotsAndNewOnesTakeThem) {
  EquipPets({{FLY_PET_A, 1}, {FLY_PET_B, 1}});
  Train* train = MakeTrain({});
  ASSERT_EQ(train->robots.size(), 2u);
  ASSERT_EQ(train->robots[0]->info.Id, FLY_PET_A);
  // Kept as a number, because the level 1 robot is replaced below and its info cannot be read
  // afterwards.
  const float levelOneDamage = train->robots[1]->info.Damage;

  // A leaves, B goes up to level 5, C comes.
  EquipPets({{FLY_PET_B, 5}, {FLY_PET_C, 1}});
  // Brings the riders in line with the pets now equipped. A's and B's robots give up slots 0 and 1
  // before the new ones are seated, so B moves from slot 1 to slot 0 and C takes slot 1.
  train->OnPetsChanged();
  ASSERT_EQ(train->robots.size(), 2u);
  EXPECT_EQ(eng.FindObjectsOfType<Robot>().size(), 2u) << "the unequipped pet's robot went back to its pool";
  EXPECT_EQ(train->robots[0]->info.Id, FLY_PET_B);
  EXPECT_EQ(train->robots[0]->info.Level, 5);
  // From level 1 to level 5 is four steps, each worth 1 damage in this data. A robot kept at its
  // old info would still show the level 1 value.
  EXPECT_FLOAT_EQ(train->robots[0]->info.Damage, levelOneDamage + 4) << "a level change fields the new battle info";
  EXPECT_EQ(train->robots[1]->info.Id, FLY_PET_C);
  EXPECT_EQ(train->flyBotSlots[0]->Bot(), train->robots[0]) << "the freed slots are taken";
  EXPECT_EQ(train->flyBotSlots[1]->Bot(), train->robots[1]);

  EquipPets({});
  train->OnPetsChanged();
  EXPECT_TRUE(train->robots.empty());
  EXPECT_TRUE(train->flyBotSlots[0]->IsEmpty());
  EXPECT_TRUE(train->flyBotSlots[1]->IsEmpty());
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainTest, ASlotWhoseRobotWentBackToItsPoolIsFree) {
  EquipPets({{WALK_PET, 1}});
  Train* train = MakeTrain({});
  ASSERT_EQ(train->robots.size(), 1u);
  train->robots[0]->SelfDespawn();  // not through Despawn: the slot was not told
  // The slot has to judge by the robot itself, since a pointer that is merely not null would still
  // look occupied.
  EXPECT_TRUE(train->walkBotSlots[0]->IsEmpty());
  train->OnPetsChanged();
  // The equipped pets did not change, yet the list still held a robot that had left. It must be
  // replaced, not counted as riding.
  ASSERT_EQ(train->robots.size(), 1u) << "the pet is still equipped: it rides again";
  EXPECT_EQ(train->walkBotSlots[0]->Bot(), train->robots[0]);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainTest, UpgradeEventsPlayTheUpgradeEffect) {
  Train* train = MakeTrain({});
  ASSERT_NE(train->upgradeEffect, nullptr);
  // The plus signs turn the two lambdas into plain function pointers. Each lambda has a type of
  // its own, and a braced list in a range-based for needs one common type.
  for (auto raise : {+[] { AttackBonusUpdateEvent{}.Trigger(); }, +[] { GoldBonusUpdateEvent{}.Trigger(); }}) {
    // Stopped first, so that emission seen after the event was started by that event and not left
    // over from the previous round.
    train->upgradeEffect->Stop();
    raise();
    EXPECT_TRUE(train->upgradeEffect->IsEmitting());
  }
  engine::Destroy(&train->GetGameObject());
  // Gives the destruction a frame to take effect. A listener still registered after it would be
  // called on a train that is gone.
  eng.Step(FRAME);
  AttackBonusUpdateEvent{}.Trigger();  // nobody listens any more
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

}  // namespace

TEST_F(TrainTest, ALoopIsRiddenRoundAndRoundAndAnOpenTrackEndsAtItsEnd) {
  // A closed loop of about 80 units: at speed 5 the train passes the seam within the level.
  auto* loop = eng.CreateGameObject("Loop").AddComponent<engine::SplineComputer>(
      std::vector<glm::vec3>{{0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, {20.f, 0.f, 20.f}, {0.f, 0.f, 20.f}}, true);
  Train* train = MakeTrain({1, 1});
  train->SetPath(loop);
  // Set after the path, so that 0.9 means a place on the loop. Speeding up covers about 6 units in
  // 2.5 s and the remaining 5.5 s at speed 5 about 28. That is 34 of 80 units, or 0.42, so the
  // train ends near 0.32, past the seam and below 0.5.
  train->SetPathPercent(0.9);
  train->Move();
  Run(8);
  const double afterSeam = train->SplineFollower()->Percent();
  EXPECT_GT(afterSeam, 0.0);
  EXPECT_LT(afterSeam, 0.5) << "carried on past the seam";
  Run(1);
  EXPECT_GT(train->SplineFollower()->Percent(), afterSeam) << "still riding";

  // The straight track of the fixture is open: the train stops at its end.
  train->SetPath(track);
  train->SetPathPercent(0.99);
  // The train is still moving from the loop, so it needs no second Move. On an open track the
  // percent must stop at exactly 1, where the loop would have wrapped round to 0.
  Run(3);
  EXPECT_DOUBLE_EQ(train->SplineFollower()->Percent(), 1.0);
}
