/*
 * Drives the train: Update ramps the spline follower's speed, and wagons and bot slots are placed
 * by their distance from that follower. Movement and fire permission are kept as flags, passed on
 * to the head, wagons and slot robots when they change, and handed to units that join later. Start
 * must run before Move, because it resets the moving state and builds the units from the profile,
 * the pets and the head in use. Merging is a chain of routines: MergeSequence starts one MergePair
 * per matching pair, waits, removes the absorbed wagons and lets CloseGaps move the rest up.
 */
#include "battle/train/train.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/app_services.h"
#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "battle/battle_events.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/vfx.h"
#include "battle/train/on_train_bot_slot.h"
#include "battle/train/train_head.h"
#include "battle/train/wagon.h"
#include "battle/units/robot.h"
#include "battle/units/train_head_skill.h"
#include "profiles/train_head_skill_info.h"
#include "core/events/event_manager.h"
#include "core/pool/fast_pool_extension.h"
#include "data/enums/progression_enums.h"
#include "data/game_config.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_follower.h"
#include "engine/track/spline_positioner.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "profiles/player_profile.h"
#include "profiles/train_head_profile.h"
#include "progression/pet/pet_manager.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::PoolTemplate;

namespace {

// The front wagon grows to 1.2 in 0.08 s and, through the second Yoyo loop, shrinks back in
// another 0.08 s: 0.16 s in all.
constexpr float MERGE_PUNCH_SCALE = 1.2f;
constexpr float MERGE_PUNCH_SECONDS = 0.08f;

GameManager* Manager() { return GameManager::ExistingInstance(); }

// Null without a GameManager or when it has no such data, so callers need their own fallback or
// must give up.
template <class T>
std::shared_ptr<T> Data() {
  GameManager* gm = Manager();
  return gm ? gm->GetData<T>() : nullptr;
}

// The pets the pet manager has equipped, as (id, level), in the order they were equipped.
std::vector<std::pair<int, int>> EquippedPets() {
  // A plain copy of ids and levels, so the loops that spawn and despawn robots do not walk the
  // manager's own list.
  std::vector<std::pair<int, int>> pets;
  for (const ItemPetProfileData* pet : PetManager::Instance().EquippedPets()) {
    pets.emplace_back(pet->petId, pet->petCurrentLevel);
  }
  return pets;
}

// A wagon that is destroyed or deactivated on its way counts as arrived; otherwise a merge waiting
// for it would never go on.
bool StillMoving(const engine::Handle<Wagon>& wagon) {
  Wagon* w = wagon.Get();
  return w && w->GetGameObject().ActiveInHierarchy() && w->IsRepositioning();
}

}  // namespace

Train::Train() { robots.reserve(ROBOT_CAPACITY); }

TrainHeadSkill* Train::CurTrainHeadSkill() const { return curTrainHead_ ? curTrainHead_->Skill() : nullptr; }

// Asks the slots and not the robots list: that list can still hold a robot that went back to its
// pool, while Bot() returns only one that is active and rides for this very slot.
template <class F>
void Train::ForEachSlotRobot(F&& f) {
  for (const auto* slots : {&flyBotSlots, &walkBotSlots}) {
    for (OnTrainBotSlot* slot : *slots) {
      if (Robot* robot = slot ? slot->Bot() : nullptr) f(*robot);
    }
  }
}

void Train::Start() {
  GameManager* gm = Manager();
  gameConfig = gm ? gm->GetData<GameConfig>() : nullptr;
  if (!gameConfig) {
    engine::Log::Warning("Train : no GameConfig : the train runs on the defaults");
    gameConfig = std::make_shared<GameConfig>();
  }
  playerProfile = gm ? gm->GetProfile<PlayerProfile>() : nullptr;
  if (!playerProfile) engine::Log::Error("Train : no PlayerProfile : the train starts without wagons");

  // Speed and flag are reset before anything is spawned, since SpawnWagon, SpawnBot and
  // SetTrainHead pass isMoving_ on to their units.
  if (splineFollower) splineFollower->SetFollowSpeed(0);
  isMoving_ = false;
  for (Wagon* wagon : wagons) {
    if (wagon) wagon->Despawn();
  }
  // The list must be empty before spawning, because SpawnWagon derives each wagon's index and
  // distance from the list's size.
  wagons.clear();

  if (playerProfile) {
    const std::vector<int> levels = playerProfile->wagons;
    for (int level : levels) SpawnWagon(level);
  }
  for (const auto& [petId, level] : EquippedPets()) SpawnBot(petId, level);
  SetTrainHead();

  // Registered last, so no handler runs on a half-built train. OnDestroy removes the same five;
  // OnDisable leaves them in place.
  auto& events = EventManager::Instance();
  events.AddListener(this, &Train::OnAttackBonusUpdate);
  events.AddListener(this, &Train::OnGoldBonusUpdate);
  events.AddListener(this, &Train::OnPetUpdateInfos);
  events.AddListener(this, &Train::OnUseTrainHead);
  events.AddListener(this, &Train::OnUpgradeTrainHead);
}

void Train::OnDisable() {
  // The merge routines stop with the train; a merge left half done must not lock merging forever.
  isMerging_ = false;
}

void Train::OnDestroy() {
  auto& events = EventManager::Instance();
  events.RemoveListener(this, &Train::OnAttackBonusUpdate);
  events.RemoveListener(this, &Train::OnGoldBonusUpdate);
  events.RemoveListener(this, &Train::OnPetUpdateInfos);
  events.RemoveListener(this, &Train::OnUseTrainHead);
  events.RemoveListener(this, &Train::OnUpgradeTrainHead);
}

// gameConfig is null until Start has filled it, so a default-constructed config answers until
// then.
float Train::TrainSpeed() const { return gameConfig ? gameConfig->trainSpeed : GameConfig{}.trainSpeed; }

void Train::Update() {
  if (!splineFollower) return;
  const float dt = GetEngine().GetTime().DeltaTime();
  const float speed = splineFollower->FollowSpeed();
  if (isMoving_ && speed < TrainSpeed()) {
    splineFollower->SetFollowSpeed(speed + accelerateSpeed * dt);
  } else if (!isMoving_ && speed > 0) {
    // The clamp keeps the last braking step from turning the speed negative: at 0.15 with
    // accelerateSpeed 2 and a frame of 0.1 s, the result would be -0.05.
    splineFollower->SetFollowSpeed(std::max(speed - accelerateSpeed * dt, 0.f));
  }
}

// --- moving and firing --------------------------------------------------------------------------

void Train::Move() {
  // A repeated call ends here, so it neither plays the sound again nor restarts the head's
  // staggered start.
  if (isMoving_) return;
  PlaySound(moveSound);
  isMoving_ = true;
  if (curTrainHead_) curTrainHead_->SetMoving(true);
  for (Wagon* wagon : wagons) wagon->SetMoving(true);
  ForEachSlotRobot([](Robot& robot) { robot.SetMoving(true); });
  engine::Log::Info("Train Move");
}

void Train::Stop() {
  if (!isMoving_) return;
  // Only the flag changes here, and the follower rolls on until Update has braked it. From speed 3
  // with accelerateSpeed 2 that takes 1.5 s, while the units are told at once.
  isMoving_ = false;
  if (curTrainHead_) curTrainHead_->SetMoving(false);
  for (Wagon* wagon : wagons) wagon->SetMoving(false);
  ForEachSlotRobot([](Robot& robot) { robot.SetMoving(false); });
  engine::Log::Info("Train Stop");
}

void Train::SetFire(bool canFire) {
  // Remembered for units that join later. There is no early return as in Move and Stop, so a
  // repeated call reaches the units again.
  canFire_ = canFire;
  if (curTrainHead_) curTrainHead_->SetFire(canFire);
  for (Wagon* wagon : wagons) wagon->SetFire(canFire);
  ForEachSlotRobot([canFire](Robot& robot) { robot.SetCanFire(canFire); });
}

// --- track ----------------------------------------------------------------------------------------

void Train::SetPath(engine::SplineComputer* track) {
  if (!splineFollower) {
    engine::Log::Error("Train has no spline follower : it cannot ride a track");
    return;
  }
  splineFollower->SetSpline(track);
  // A level's loop is ridden round and round; the follower would stop at the seam otherwise.
  splineFollower->SetWrapMode(track && track->IsClosed() ? engine::SplineWrapMode::Loop
                                                         : engine::SplineWrapMode::Clamp);
  for (Wagon* wagon : wagons) wagon->SetPath(track);
  SetUpBotSlots(track);
}

void Train::SetUpBotSlots(engine::SplineComputer* track) {
  auto setUp = [&](const std::vector<OnTrainBotSlot*>& slots, const glm::vec2& offset) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      engine::SplinePositioner* positioner = slots[i] ? slots[i]->splinePositioner : nullptr;
      // A slot that is null or lacks a positioner is logged and passed over, so the remaining
      // slots still get their places.
      if (!positioner) {
        engine::Log::Error("Train bot slot " + std::to_string(i) + " has no spline positioner");
        continue;
      }
      positioner->SetSpline(track);
      positioner->SetFollowTarget(splineFollower);
      positioner->SetOffset(offset);
      // Slot 0 one unit ahead of the follower, slot 1 level with it, then one unit further back each.
      positioner->SetDistance(static_cast<float>(i) - 1.f);
    }
  };
  setUp(walkBotSlots, walkSlotOffset);
  setUp(flyBotSlots, flySlotOffset);
}

void Train::SetPathPercent(double percent) {
  if (!splineFollower) {
    engine::Log::Error("Train has no spline follower : it cannot be put on its track");
    return;
  }
  // The follower jumps first: the wagons and slots are placed relative to it, so updating them
  // earlier would use the old position.
  splineFollower->SetPercent(percent);
  // Everything that follows the train goes with the jump now, not at the end of the frame.
  for (Wagon* wagon : wagons) {
    if (wagon->splinePositioner) wagon->splinePositioner->UpdatePosition();
  }
  for (const auto* slots : {&walkBotSlots, &flyBotSlots}) {
    for (OnTrainBotSlot* slot : *slots) {
      if (slot && slot->splinePositioner) slot->splinePositioner->UpdatePosition();
    }
  }
}

// --- pets -----------------------------------------------------------------------------------------

OnTrainBotSlot* Train::GetAvailableBotSlot(::MoveType moveType) {
  // Any move type other than Fly takes a walk slot. The first free slot in list order wins, and a
  // full list of one kind never spills over into the other.
  const std::vector<OnTrainBotSlot*>& slots = moveType == ::MoveType::Fly ? flyBotSlots : walkBotSlots;
  for (OnTrainBotSlot* slot : slots) {
    if (slot && slot->IsEmpty()) return slot;
  }
  engine::Log::Warning("No bot slot available");
  return nullptr;
}

// Data, slot and battle info are all checked before the pool is asked, so a refusal for any of
// these leaves no robot without a place.
Robot* Train::SpawnBot(int petId, int petLevel) {
  std::shared_ptr<PetData> pets = Data<PetData>();
  if (!pets) {
    engine::Log::Error("PetData : No data found : pet " + std::to_string(petId) + " does not ride along");
    return nullptr;
  }
  const SinglePetData* pet = pets->GetPetDataById(petId);
  if (!pet) return nullptr;  // the catalogue logged it
  OnTrainBotSlot* slot = GetAvailableBotSlot(pet->MoveType);
  if (!slot) return nullptr;
  std::optional<PetBattleInfo> info = pets->GetBattleInfo(petId, petLevel);
  if (!info) return nullptr;
  engine::Transform& point = slot->GetTransform();
  Robot* robot = FastPoolExtension::Spawn<Robot>(PoolTemplate::Resource(pet->petTemplate), point.Position(), nullptr,
                                                 ROBOT_PRELOAD_COUNT);
  if (!robot) {
    engine::Log::Error("Pet " + std::to_string(petId) + " : robot " + pet->petTemplate + " could not be spawned");
    return nullptr;
  }
  robot->SetInfo(*info, &point, isMoving_, canFire_);
  // The slot counts as empty until this call; afterwards the next SpawnBot picks another one.
  slot->SetBot(robot);
  robots.push_back(robot);
  return robot;
}

// Works in two passes, leavers first, so their slots can be free for newcomers. If pet 2 rides at
// level 3 and is now equipped at level 4, the pair (2, 3) matches nothing and the robot is
// despawned; the second pass then finds no robot with id 2 and spawns one at level 4.
void Train::OnPetsChanged() {
  const std::vector<std::pair<int, int>> equipped = EquippedPets();
  auto ridesAsEquipped = [&](const Robot& robot) {
    return std::any_of(equipped.begin(), equipped.end(), [&](const std::pair<int, int>& pet) {
      return pet.first == robot.info.Id && pet.second == robot.info.Level;
    });
  };
  // A pet no longer equipped leaves; one whose level changed is fielded again with its new
  // battle info, so an upgrade reaches the fight at once.
  std::erase_if(robots, [&](Robot* robot) {
    // A robot already back in its pool rides no more (and must not be given back twice).
    if (!robot->GetGameObject().ActiveSelf()) return true;
    if (ridesAsEquipped(*robot)) return false;
    robot->Despawn();
    return true;
  });
  for (const auto& [petId, level] : equipped) {
    // The id alone is enough here, since robots with an outdated level were removed above. A pet
    // whose earlier spawn failed is not in the list, so it is tried again.
    const bool riding =
        std::any_of(robots.begin(), robots.end(), [&](const Robot* robot) { return robot->info.Id == petId; });
    if (!riding) SpawnBot(petId, level);
  }
}

void Train::OnPetUpdateInfos(PetUpdateInfosEvent&) { OnPetsChanged(); }

// --- train head -----------------------------------------------------------------------------------

void Train::SetTrainHead() {
  const TrainHeadManager& manager = TrainHeadManager::Instance();
  std::shared_ptr<TrainHeadData> heads = Data<TrainHeadData>();
  // Without the train-head manager (a battle on its own) the catalogue's default head at level 1.
  const int id = manager.IsReady() ? manager.trainHeadProfile->usingTrainHeadId
                                   : (heads ? heads->defaultTrainHeadId : TrainHeadData{}.defaultTrainHeadId);
  // Ids count from 1 and positions from 0, so head 3 is trainHeads[2]. The range is tested before
  // the cast, and a bad id leaves the current head active.
  if (id < 1 || id > static_cast<int>(trainHeads.size()) || !trainHeads[static_cast<std::size_t>(id - 1)]) {
    engine::Log::Error("Train has no train head " + std::to_string(id) + " : the head is not changed");
    return;
  }
  TrainHead* head = trainHeads[static_cast<std::size_t>(id - 1)];
  for (TrainHead* other : trainHeads) {
    if (other && other != head) other->GetGameObject().SetActive(false);
  }
  head->GetGameObject().SetActive(true);
  curTrainHead_ = head;

  // The manager's info comes first, as it belongs to the head in use; next the catalogue's skill
  // at level 1. With neither, the default-constructed info is still passed on, so the head gets
  // its moving and fire state.
  TrainHeadSkillInfo skillInfo;
  const TrainHeadSingleData* headData = heads ? heads->GetTrainHeadById(id) : nullptr;
  if (const TrainHeadInfo* info = manager.IsReady() ? manager.GetUsingTrainHeadInfo() : nullptr) {
    skillInfo = info->skillInfo;
  } else if (headData) {
    skillInfo = TrainHeadSkillInfo(headData->skillData, DEFAULT_TRAIN_HEAD_LEVEL);
  } else {
    engine::Log::Error("TrainHeadData has no train head " + std::to_string(id) + " : its skill stays idle");
  }
  head->SetInfo(skillInfo, isMoving_, canFire_);
  PlayUpgradeEffect();
}

void Train::OnUseTrainHead(UseTrainHeadEvent&) { SetTrainHead(); }

void Train::OnUpgradeTrainHead(UpgradeTrainHeadEvent& e) {
  const TrainHeadManager& manager = TrainHeadManager::Instance();
  // Only the head in use rides; another head's level-up changes nothing on the train.
  if (manager.IsReady() && manager.trainHeadProfile->usingTrainHeadId == e.trainId) SetTrainHead();
}

// Nothing on the train is recalculated for a bonus; the event only triggers the effect.
void Train::OnAttackBonusUpdate(AttackBonusUpdateEvent&) { PlayUpgradeEffect(); }

void Train::OnGoldBonusUpdate(GoldBonusUpdateEvent&) { PlayUpgradeEffect(); }

void Train::PlayUpgradeEffect() {
  if (!upgradeEffect) return;
  upgradeEffect->Stop();
  upgradeEffect->Play();
}

void Train::PlaySound(const std::string& name) const {
  if (name.empty()) return;
  if (SoundManager* sound = SoundManager::ExistingInstance()) sound->PlayOneShot(name, 1.f);
}

// --- wagons ---------------------------------------------------------------------------------------

std::vector<int> Train::WagonLevels() const {
  // Front to back, the same order in which Start spawns the stored levels again.
  std::vector<int> levels;
  levels.reserve(wagons.size());
  for (const Wagon* wagon : wagons) levels.push_back(wagon->level);
  return levels;
}

Wagon* Train::SpawnWagon(int level) {
  if (!splineFollower) {
    engine::Log::Error("Train has no spline follower : no wagon can follow it");
    return nullptr;
  }
  Wagon* wagon =
      FastPoolExtension::Spawn<Wagon>(wagonTemplate, GetTransform().Position(), nullptr, WAGON_PRELOAD_COUNT);
  if (!wagon) {
    engine::Log::Error("Train : the wagon template " + wagonTemplate.Name() + " could not be spawned");
    return nullptr;
  }
  wagons.push_back(wagon);
  // Counts the new wagon, which is already in the list. With headOffset 3 and wagonDistance 3 the
  // first wagon gets index 0 at distance 6, the second index 1 at 9. CloseGaps uses the same
  // formula, so both must change together.
  const int n = static_cast<int>(wagons.size());
  wagon->SetInfo(splineFollower, headOffset + wagonDistance * static_cast<float>(n), n - 1, level, isMoving_,
                 canFire_);
  SpawnLevelUpEffect(*wagon);
  return wagon;
}

void Train::SpawnLevelUpEffect(Wagon& wagon) {
  if (levelUpEffect.IsNull()) return;
  engine::Transform& at = wagon.GetTransform();
  Vfx* effect = FastPoolExtension::Spawn<Vfx>(levelUpEffect, glm::vec3(0.f), &at, EFFECT_PRELOAD_COUNT);
  if (!effect) return;  // the pool logged it
  engine::Transform& t = effect->GetTransform();
  // The effect is a child of the wagon, so zero offset and identity rotation put it exactly on the
  // wagon, whatever the spawn call left there.
  t.SetLocalPosition(glm::vec3(0.f));
  t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

bool Train::CanMerge() const {
  if (isMerging_) return false;
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
  for (std::size_t i = 0; i + 1 < wagons.size(); ++i) {
    // Two top-level wagons do not merge: offering them would charge for a merge that never comes.
    if (wagons[i]->level == wagons[i + 1]->level && wagons[i]->level < WagonData::WAGON_MAX_LEVEL) return true;
  }
  return false;
}

bool Train::MergeWagons() {
  if (isMerging_) return false;
  if (!IsActiveAndEnabled()) {
    engine::Log::Error("Train is inactive : no merge can start");
    return false;
  }
  // No matching pair is required: without one the sequence still runs to its end, stores the
  // levels and reports the count.
  StartRoutine(MergeSequence());
  return true;
}

// Merges in rounds, since merged wagons may match again. Given four wagons of equal level and a
// limit of 3, the first round merges two pairs and the second at most one more. The limit covers
// the whole sequence, not each round.
engine::Routine Train::MergeSequence() {
  isMerging_ = true;
  const int mergeMax = UpgradeManager::Instance().GetCurrentUpgradeBonus(UpgradeType::MergeWagon);
  int mergeCount = 0;
  std::vector<engine::Handle<Wagon>> removal;
  std::vector<engine::RoutineHandle> pairs;
  while (mergeCount < mergeMax) {
    removal.clear();
    pairs.clear();
    for (std::size_t i = 0; i + 1 < wagons.size();) {
      Wagon* front = wagons[i];
      Wagon* back = wagons[i + 1];
      if (front->level == back->level && front->level < WagonData::WAGON_MAX_LEVEL) {
        ++mergeCount;
        removal.emplace_back(back);
        pairs.push_back(StartRoutine(MergePair(front, back)));
        if (mergeCount >= mergeMax) break;
        // Skips both wagons of the pair, so none takes part in two merges at once: of levels 2, 2,
        // 2 the first two merge and the third waits for the next round.
        i += 2;
      } else {
        i += 1;
      }
    }
    if (removal.empty()) break;

    // The level-ups land when their moving wagon arrives; wait for both.
    co_await engine::WaitUntil{[&] {
      return std::none_of(removal.begin(), removal.end(), StillMoving) &&
             std::none_of(pairs.begin(), pairs.end(), [](const engine::RoutineHandle& h) { return h.IsRunning(); });
    }};
    for (const engine::Handle<Wagon>& handle : removal) {
      Wagon* wagon = handle.Get();
      if (!wagon) continue;
      std::erase(wagons, wagon);
      // A wagon already back in its pool is dropped from the list but must not be despawned a
      // second time.
      if (wagon->GetGameObject().ActiveSelf()) wagon->Despawn();
    }
    // Must finish before the next round, because MergePair sends the moving wagon to the front
    // wagon's current follow distance.
    co_await CloseGaps();
  }
  // Cleared before the callback, so a listener that asks CanMerge gets the answer for the new
  // wagon list.
  isMerging_ = false;
  if (playerProfile) playerProfile->SetWagons(WagonLevels());
  if (onWagonCountChanged) {
    onWagonCountChanged(static_cast<int>(wagons.size()), playerProfile ? playerProfile->maxWagonCount : 0);
  }
}

engine::Routine Train::MergePair(Wagon* frontWagon, Wagon* movingWagon) {
  // The raw pointers are used only up to the wait; either wagon may be gone afterwards, which the
  // handles reveal.
  const engine::Handle<Wagon> front(frontWagon);
  const engine::Handle<Wagon> moving(movingWagon);
  SpawnLevelUpEffect(*frontWagon);
  engine::Transform& body = frontWagon->GetTransform();
  // Completes a punch still running, so the new one starts from the full-size end state and not
  // from a half-scaled body it would then return to.
  engine::DOKill(body, true);
  engine::DOScale(body, MERGE_PUNCH_SCALE, MERGE_PUNCH_SECONDS).SetLoops(2, engine::LoopType::Yoyo);
  movingWagon->Reposition(frontWagon->GetFollowDistance());
  co_await engine::WaitUntil{[moving] { return !StillMoving(moving); }};
  Wagon* a = front.Get();
  if (!a || !a->GetGameObject().ActiveSelf()) co_return;
  // Done on arrival and before the event is logged, so the event carries the new level.
  a->LevelUp();
  if (Kestrel::Tracking::ITracking* tracking = app::AppServices::Current().tracking.get()) {
    tracking->LogEvent(MERGE_EVENT, {{"level", std::to_string(a->level)}});
  } else {
    engine::Log::Error(std::string("no tracking service : ") + MERGE_EVENT + " is not sent");
  }
  PlaySound(mergeSound);
}

engine::Routine Train::CloseGaps() {
  std::vector<engine::Handle<Wagon>> moved;
  for (std::size_t i = 0; i < wagons.size(); ++i) {
    Wagon* wagon = wagons[i];
    // Every wagon is renumbered, even one that stays put. If wagons stood at 6, 9 and 12 and the
    // middle one merged away, the last gets index 1 and target 9; being 3 off, it exceeds the
    // tolerance and moves.
    wagon->index = static_cast<int>(i);
    const float target = headOffset + wagonDistance * static_cast<float>(i + 1);
    if (std::abs(wagon->GetFollowDistance() - target) > GAP_TOLERANCE) {
      wagon->Reposition(target);
      moved.emplace_back(wagon);
    }
  }
  co_await engine::WaitUntil{[&] { return std::none_of(moved.begin(), moved.end(), StillMoving); }};
}
