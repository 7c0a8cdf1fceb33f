#pragma once
// The player's train: a spline follower riding the map's track, the wagons following it at fixed
// distances (each with the gun of its level), the active train head with its skill at the front,
// and pets riding in bot slots beside it.
//
// Promises:
// - Move/Stop switch every unit's moving state together; the speed then ramps by accelerateSpeed
//   per second towards GameConfig.trainSpeed or down to 0.
// - SetFire switches the head's skill, every wagon's gun and every robot together.
// - The wagon list mirrors the profile's wagon levels after every merge sequence (the battle
//   controller stores it after purchases).
// - One merge sequence at a time: MergeWagons refuses while one runs.
//
// Lifecycle: the first frame (Start) spawns the profile's wagons and the pets the pet manager has
// equipped and sets up the head the train-head manager has in use; it also resets the moving
// state, so Move is for the frames after that.
// Without a GameManager the train runs on GameConfig defaults and has no profile to read or store.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/events/game_event.h"
#include "core/pool/pool_template.h"
#include "data/enums/equipment_enums.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class SplineComputer;
class SplineFollower;
}  // namespace engine

class GameConfig;
class ParticleEmitter;
class PlayerProfile;
class Robot;
class TrainHead;
class TrainHeadSkill;
class Wagon;
class OnTrainBotSlot;
class AttackBonusUpdateEvent;
class GoldBonusUpdateEvent;
class PetUpdateInfosEvent;
class UseTrainHeadEvent;
class UpgradeTrainHeadEvent;

class Train : public engine::Component {
 public:
  static constexpr int WAGON_PRELOAD_COUNT = 5;
  static constexpr int EFFECT_PRELOAD_COUNT = 2;
  static constexpr int ROBOT_PRELOAD_COUNT = 1;
  static constexpr int ROBOT_CAPACITY = 5;
  // The head's level when no train-head manager says otherwise (a battle on its own).
  static constexpr int DEFAULT_TRAIN_HEAD_LEVEL = 1;
  // A wagon closer than this to its place after a merge is left where it is.
  static constexpr float GAP_TOLERANCE = 0.1f;
  static constexpr const char* MERGE_EVENT = "merge_wagon";

  engine::SplineFollower* splineFollower = nullptr;
  float accelerateSpeed = 2;
  float headOffset = 3;
  float wagonDistance = 3;
  Kestrel::Core::Runtime::PoolTemplate wagonTemplate;
  std::vector<OnTrainBotSlot*> walkBotSlots;
  std::vector<OnTrainBotSlot*> flyBotSlots;
  glm::vec2 walkSlotOffset{-2.f, 0.f};
  glm::vec2 flySlotOffset{-2.f, 2.f};
  Kestrel::Core::Runtime::PoolTemplate levelUpEffect;
  ParticleEmitter* upgradeEffect = nullptr;  // on the train; none plays nothing
  std::string moveSound;
  std::string mergeSound;
  std::vector<TrainHead*> trainHeads;  // head id 1 at position 0
  std::vector<Wagon*> wagons;          // from the front
  std::vector<Robot*> robots;
  std::shared_ptr<GameConfig> gameConfig;
  std::shared_ptr<PlayerProfile> playerProfile;
  // The battle screen's left panel: the wagon counter, told (wagon count, maxWagonCount) after
  // every merge sequence.
  std::function<void(int wagonCount, int maxWagonCount)> onWagonCountChanged;

  Train();

  TrainHead* CurTrainHead() const { return curTrainHead_; }
  TrainHeadSkill* CurTrainHeadSkill() const;
  bool IsMoving() const { return isMoving_; }
  bool CanFireNow() const { return canFire_; }
  bool IsMerging() const { return isMerging_; }
  engine::SplineFollower* SplineFollower() const { return splineFollower; }

  void Move();
  void Stop();
  void SetFire(bool canFire);
  void SetPath(engine::SplineComputer* track);
  void SetPathPercent(double percent);
  Wagon* SpawnWagon(int level);
  bool MergeWagons();
  // Two adjacent wagons of the same level below the top level, and no merge running.
  bool CanMerge() const;
  Robot* SpawnBot(int petId, int petLevel);
  void SetTrainHead();
  OnTrainBotSlot* GetAvailableBotSlot(::MoveType moveType);
  std::vector<int> WagonLevels() const;
  // The equipped pets changed (PetUpdateInfosEvent): robots of pets no longer equipped leave, a
  // pet whose level changed is fielded again at its new level, newly equipped pets get a robot.
  void OnPetsChanged();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
  void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
  void OnPetUpdateInfos(PetUpdateInfosEvent& e);
  // Another head in use: it is swapped in with its skill.
  void OnUseTrainHead(UseTrainHeadEvent& e);
  // The head in use gained a level: its skill is refreshed.
  void OnUpgradeTrainHead(UpgradeTrainHeadEvent& e);

 private:
  engine::Routine MergeSequence();
  engine::Routine MergePair(Wagon* front, Wagon* moving);
  engine::Routine CloseGaps();
  void SetUpBotSlots(engine::SplineComputer* track);
  void PlayUpgradeEffect();
  void PlaySound(const std::string& name) const;
  void SpawnLevelUpEffect(Wagon& wagon);
  float TrainSpeed() const;
  // Every robot riding in a slot: the fly slots first, then the walk slots.
  template <class F>
  void ForEachSlotRobot(F&& f);

  TrainHead* curTrainHead_ = nullptr;
  bool isMoving_ = false;
  bool canFire_ = false;
  bool isMerging_ = false;
};
