/*
 * Sets up a small battle world for train tests in its constructor, in an order later steps rely
 * on: services and templates, then data rows, then the game manager with data before profiles, and
 * last the upgrades and the track. A test adjusts the data, profiles or bonus, calls MakeTrain for
 * a train that has run one frame, and moves time on with Run. The data and profile objects are
 * shared between the fixture, the game manager and the singletons, so a test changes them through
 * the fixture's members.
 */
#pragma once
// A battle engine with a straight track along +Z (0..200), the train templates, tiny gun, pet and
// skill templates, and the game data the train reads: twelve wagon levels, walking and flying pets
// and two free train heads (head 1 with a registered skill template, head 2 without one).
//
// The pet and train-head managers stay uninitialised (no pet rides, the catalogue's default head
// at level 1) until a test equips pets (EquipPets) or chooses a head (UseHead) through them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_services.h"
#include "support/recording_tracking.h"
#include "app/game_manager.h"
#include "battle/battle_test_support.h"
#include "battle/core/projectile3d.h"
#include "battle/train/on_train_bot_slot.h"
#include "battle/train/train.h"
#include "battle/train/train_head.h"
#include "battle/train/train_template.h"
#include "battle/train/wagon.h"
#include "battle/units/gun.h"
#include "battle/units/robot.h"
#include "battle/units/train_head_skill.h"
#include "data/game_config.h"
#include "data/pet_data.h"
#include "data/slot_equip_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_follower.h"
#include "engine/track/spline_positioner.h"
#include "profiles/pet_profile.h"
#include "profiles/player_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/pet/pet_manager.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/upgrade_profile.h"

namespace train_test {

inline constexpr float FRAME = 1.f / 64.f;  // exact in binary: speed ramps land on whole values
inline constexpr double TRACK_LENGTH = 200;
inline constexpr int WALK_PET = 0;
inline constexpr int FLY_PET_A = 1;
inline constexpr int FLY_PET_B = 2;
inline constexpr int FLY_PET_C = 3;
inline constexpr int FLY_PET_D = 4;
inline constexpr int FLY_PET_E = 5;
inline constexpr int FLY_PET_F = 6;

using test_support::RecordingTracking;

class TrainTest : public battle_test::BattleTest {
 protected:
  TrainTest() {
    auto tracker = std::make_unique<RecordingTracking>();
    // The raw pointer is taken before ownership moves to the app services. It stays valid only
    // while they keep this tracker.
    tracking = tracker.get();
    app::AppServices::Of(eng).tracking = std::move(tracker);

    RegisterTrainTemplate(eng.GetResources());
    eng.GetResources().Register("test_gun", [](engine::GameObject& go) { go.AddComponent<Gun>(); });
    eng.GetResources().Register("test_pet", [](engine::GameObject& go) { go.AddComponent<Robot>(); });
    // Only head 1 gets a skill template. Registering one for head 2 would break the tests that
    // expect its warning and its missing skill.
    eng.GetResources().Register("skill_train_head_1", [](engine::GameObject& go) {
      auto* skill = go.AddComponent<TrainHeadSkill>();
      skill->projectile = Kestrel::Core::Runtime::Prefab<Projectile3D>("test_projectile");
      skill->shootPoint = &go.GetTransform();
    });

    config->trainSpeed = 5;
    config->maxWagonCount = 8;
    // One row for every level, with values that differ by level, so a test can tell from a number
    // which row was used: level 3 has damage 30 and gun scale 1.3.
    for (int level = 1; level <= WagonData::WAGON_MAX_LEVEL; ++level) {
      RawWagon row;
      row.Level = level;
      row.Damage = 10.f * static_cast<float>(level);
      row.AttackSpeed = 1;
      row.AttackRange = 5;
      row.WagonMaterial = "wagon_level_" + std::to_string(level);
      row.GunTemplate = "test_gun";
      row.GunScale = 1.f + 0.1f * static_cast<float>(level);
      row.ProjectileTemplate = "test_projectile";
      wagonData->rawData.rawWagons.push_back(row);
    }
    AddPet(WALK_PET, MoveType::Walk);
    AddPet(FLY_PET_A, MoveType::Fly);
    AddPet(FLY_PET_B, MoveType::Fly);
    AddPet(FLY_PET_C, MoveType::Fly);
    AddPet(FLY_PET_D, MoveType::Fly);
    AddPet(FLY_PET_E, MoveType::Fly);
    AddPet(FLY_PET_F, MoveType::Fly);
    // Both heads have the same figures, so they differ only in id, name and whether a skill
    // template exists.
    for (int id : {1, 2}) {
      TrainHeadSingleData head;
      head.Id = id;
      head.Name = "Head " + std::to_string(id);
      head.skillData.Skill = TrainHeadSkillType::Firework;
      head.skillData.ProjectileCount = 1;
      head.skillData.BaseDamage = 20;
      head.skillData.DmgIncreaseByLevelUp = 5;
      head.skillData.AtkSpeed = 0.5f;
      head.skillData.AttackRange = 10;
      trainHeads->TrainHeads[id] = head;
    }

    gm = eng.CreateGameObject("GameManager").AddComponent<GameManager>();
    gm->AddData(config);
    gm->AddData(wagonData);
    gm->AddData(petData);
    gm->AddData(trainHeads);
    // The data is initialised before the profiles, and the profile links are set before
    // InitProfiles, so a profile can reach the config while it starts up.
    gm->InitData();
    // The links capture the fixture and return its current pointer at each call, so they must not
    // be used after the fixture is gone.
    player->links.tutorialProfile = [this] { return tutorial.get(); };
    player->links.gameConfig = [this] { return config.get(); };
    gm->profiles = {tutorial, player};
    gm->InitProfiles();

    // The manager is a singleton that outlives a test. Giving it this fixture's own profile keeps
    // a merge bonus from carrying over from the test before.
    UpgradeManager::Instance().upgradeProfile = upgrades;

    // Two points make a straight line, so a share of the path is a plain z value: 0.5 is z = 100.
    track = eng.CreateGameObject("Track").AddComponent<engine::SplineComputer>(
        std::vector<glm::vec3>{{0.f, 0.f, 0.f}, {0.f, 0.f, static_cast<float>(TRACK_LENGTH)}});
  }

  void AddPet(int id, MoveType moveType) {
    SinglePetData pet;
    pet.Id = id;
    pet.Bot = "Pet " + std::to_string(id);
    pet.MaxLevel = 10;
    pet.petTemplate = "test_pet";
    pet.Dmg = 5;
    pet.DmgBonusByLevelUp = 1;
    pet.AtkSpd = 1;
    pet.AttackRange = 6;
    pet.MoveType = moveType;
    petData->petsData[id] = pet;
  }

  // The pet manager with exactly these (pet id, level) equipped, one slot each in order.
  void EquipPets(const std::vector<std::pair<int, int>>& pets) {
    // Loading comes first, then earlier equipment is cleared, so only the given pets ride. With
    // {{0, 1}, {2, 3}}, pet 0 takes the first slot at level 1 and pet 2 the second at level 3. The
    // list must not be longer than the profile's slots, as they are indexed without a check.
    LoadEquipmentProfiles();
    for (ItemPetProfileData& pet : petProfile->itemPetData) pet.slotEquipId = -1;
    for (SlotEquipPetProfileData& slot : petProfile->slotEquipPetData) slot.slotStatus = SlotEquipPetStatus::EquipAble;
    for (std::size_t k = 0; k < pets.size(); ++k) {
      ItemPetProfileData* pet = petProfile->Find(pets[k].first);
      ASSERT_NE(pet, nullptr) << pets[k].first;
      pet->petStatus = PetStatus::Unlocked;
      pet->petCurrentLevel = pets[k].second;
      pet->slotEquipId = petProfile->slotEquipPetData[k].slotId;
      petProfile->slotEquipPetData[k].slotStatus = SlotEquipPetStatus::Equipped;
    }
    // Comes last, so the manager starts from the finished profile and needs no equip calls.
    PetManager::Instance().Init(petProfile, petData, nullptr, player);
  }

  // The train-head manager with head `id` in use at `level`.
  void UseHead(int id, int level = 1) {
    LoadEquipmentProfiles();
    // The id is stored even when no such head exists, but only a known one gets its info rebuilt
    // at the level asked for.
    headProfile->usingTrainHeadId = id;
    if (auto it = headProfile->TrainHeadInfos.find(id); it != headProfile->TrainHeadInfos.end()) {
      it->second = TrainHeadInfo(trainHeads->TrainHeads.at(id), level);
    }
    TrainHeadManager::Instance().Init(headProfile, player, trainHeads);
  }

  void LoadEquipmentProfiles() {
    // EquipPets and UseHead both come through here, in either order and more than once. The
    // profiles load a single time per fixture, after their links are set.
    if (equipmentLoaded_) return;
    equipmentLoaded_ = true;
    petProfile->links.gameConfig = [this] { return config.get(); };
    petProfile->links.petData = [this] { return petData.get(); };
    petProfile->Load();
    headProfile->links.trainHeadData = [this] { return trainHeads.get(); };
    headProfile->Load();
  }

  void SetMergeBonus(int bonus) { upgrades->SetBonus(UpgradeType::MergeWagon, bonus); }

  // A train on the track half way along (z = 100) with these wagons, after its first frame.
  Train* MakeTrain(std::vector<int> wagonLevels) {
    // The levels go into the profile first, because that is where the train reads its wagons from.
    player->wagons = std::move(wagonLevels);
    engine::GameObject* go = eng.GetResources().Instantiate(TRAIN_TEMPLATE_NAME);
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and null is returned on the next line.
    EXPECT_NE(go, nullptr);
    if (!go) return nullptr;
    Train* train = go->GetComponent<Train>();
    train->SetPath(track);
    // The path has to be set first, since the percentage is a share of its length.
    train->SetPathPercent(0.5);
    eng.Step(FRAME);
    return train;
  }

  static float Speed(const Train& train) { return train.SplineFollower()->FollowSpeed(); }

  void Run(double seconds) { Advance(seconds, FRAME); }

  RecordingTracking* tracking = nullptr;
  // These members are created before the constructor body runs, which is why it can fill them
  // straight away.
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<WagonData> wagonData = std::make_shared<WagonData>();
  std::shared_ptr<PetData> petData = std::make_shared<PetData>();
  std::shared_ptr<TrainHeadData> trainHeads = std::make_shared<TrainHeadData>();
  std::shared_ptr<TutorialProfile> tutorial = std::make_shared<TutorialProfile>();
  std::shared_ptr<PlayerProfile> player = std::make_shared<PlayerProfile>();
  std::shared_ptr<UpgradeProfile> upgrades = std::make_shared<UpgradeProfile>();
  std::shared_ptr<PetProfile> petProfile = std::make_shared<PetProfile>();
  std::shared_ptr<TrainHeadProfile> headProfile = std::make_shared<TrainHeadProfile>();
  // This and `track` point at components that belong to engine objects, so the fixture does not
  // delete them.
  GameManager* gm = nullptr;
  engine::SplineComputer* track = nullptr;

 private:
  bool equipmentLoaded_ = false;
};

}  // namespace train_test
