/*
 * Registers builder functions that assemble the train, its wagons and the level-up effect from
 * components in code. BuildTrain sets the pointers and settings the Train works with and refers to
 * wagon and effect only by template name, so those names must match the ones registered at the
 * end. The heads are read from the GameManager when a train is built, not at registration, so
 * TrainHeadData has to be loaded before the template is instantiated.
 */
#include "battle/train/train_template.h"

#include <memory>
#include <string>

#include "app/game_manager.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/vfx.h"
#include "battle/effects/world_text.h"
#include "battle/templates/unit_template_data.h"
#include "battle/train/on_train_bot_slot.h"
#include "battle/train/train.h"
#include "battle/train/train_head.h"
#include "battle/train/wagon.h"
#include "battle/units/train_head_skill.h"
#include "core/pool/pool_template.h"
#include "data/train_head_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/model_renderer.h"
#include "engine/resources.h"
#include "engine/track/spline_follower.h"
#include "engine/track/spline_positioner.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace {

// Where things sit on the models (local units).
constexpr glm::vec3 SKILL_POINT{0.f, 2.05f, -0.65f};  // on the cab roof
constexpr glm::vec3 UPGRADE_EFFECT_POINT{0.f, 1.f, 0.f};
constexpr glm::vec3 GUN_POINT{0.f, 1.3f, 0.f};  // on the wagon roof
constexpr glm::vec3 LEVEL_TEXT_POINT{0.f, 2.2f, 0.f};
// Guns and the level text face the left of the track, where the zombies come from.
constexpr glm::vec3 FACING_LEFT{0.f, -90.f, 0.f};
constexpr float LEVEL_TEXT_SIZE = 6.f;
constexpr float LEVEL_UP_EFFECT_STOP_SECONDS = 0.6f;
constexpr float LEVEL_UP_EFFECT_DESTROY_SECONDS = 0.4f;

engine::GameObject& Child(engine::GameObject& parent, std::string name, const glm::vec3& localPosition = {}) {
  engine::GameObject& child = parent.GetEngine().CreateGameObject(std::move(name), parent.GetTransform());
  child.GetTransform().SetLocalPosition(localPosition);
  return child;
}

// Every early return leaves the head without a skill but otherwise usable, since TrainHead checks
// for null before it passes a call on.
void AddSkill(engine::GameObject& headObject, TrainHead& head, int id, const TrainHeadSingleData& data) {
  engine::Resources& resources = headObject.GetEngine().GetResources();
  const std::string name = TrainHeadSkillTemplateName(id);
  if (!resources.Has(name)) {
    // A missing template is reported only if the data names a skill; a head with None passes
    // silently.
    if (data.skillData.Skill != TrainHeadSkillType::None) {
      engine::Log::Warning("Train head " + std::to_string(id) + " : skill template " + name +
                           " is not registered : the head is built without a skill");
    }
    return;
  }
  engine::GameObject* skillObject = resources.Instantiate(name, headObject.GetTransform());
  if (!skillObject) return;
  auto* skill = skillObject->GetComponentInChildren<TrainHeadSkill>(true);
  if (!skill) {
    engine::Log::Error("Train head " + std::to_string(id) + " : template " + name +
                       " has no TrainHeadSkill : the head is built without a skill");
    // The instance already hangs under the head, so it is destroyed here rather than left riding
    // along unused.
    headObject.GetEngine().Destroy(skillObject);
    return;
  }
  // The instance's root is moved, not the skill component, which may sit on a child of it.
  skillObject->GetTransform().SetLocalPosition(SKILL_POINT);
  head.SetSkill(skill);
}

// Fills train.trainHeads by id, with head id n at position n - 1. Heads are all left as created
// here; choosing the one in use is up to the train.
void AddHeads(engine::GameObject& go, Train& train) {
  GameManager* gm = GameManager::ExistingInstance();
  std::shared_ptr<TrainHeadData> heads = gm ? gm->GetData<TrainHeadData>() : nullptr;
  if (!heads || heads->TrainHeads.empty()) {
    engine::Log::Error("TrainHeadData : No data found : the train is built without a head");
    return;
  }
  for (const auto& [id, data] : heads->TrainHeads) {
    // Id 0 would give position -1, which as an unsigned index lies far outside the vector.
    if (id < 1) {
      engine::Log::Error("TrainHeadData : train head id " + std::to_string(id) + " is below 1 : it is left out");
      continue;
    }
    engine::GameObject& headObject = Child(go, "TrainHead_" + std::to_string(id));
    auto* head = headObject.AddComponent<TrainHead>();
    AddSkill(headObject, *head, id, data);
    // The vector only grows, so ids may come in any order and leave gaps: ids 1 and 3 give three
    // entries with a null at position 1. Code that walks the list must expect null.
    if (train.trainHeads.size() < static_cast<std::size_t>(id)) train.trainHeads.resize(static_cast<std::size_t>(id));
    train.trainHeads[static_cast<std::size_t>(id - 1)] = head;
  }
}

// Appends count slots to the given list, none for a count of 0 or less. The slots get no spline or
// offset here, as the train has no track yet while it is being built.
void AddBotSlots(engine::GameObject& go, std::vector<OnTrainBotSlot*>& slots, const std::string& kind, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& slotObject = Child(go, kind + "BotSlot_" + std::to_string(i));
    auto* positioner = slotObject.AddComponent<engine::SplinePositioner>();
    auto* slot = slotObject.AddComponent<OnTrainBotSlot>();
    slot->splinePositioner = positioner;
    slots.push_back(slot);
  }
}

void BuildTrain(engine::GameObject& go, const TrainTemplateSettings& settings) {
  auto* follower = go.AddComponent<engine::SplineFollower>();
  auto* train = go.AddComponent<Train>();
  train->splineFollower = follower;
  train->accelerateSpeed = settings.accelerateSpeed;
  train->headOffset = settings.headOffset;
  train->wagonDistance = settings.wagonDistance;
  train->wagonTemplate = PoolTemplate::Resource(std::string(WAGON_TEMPLATE_NAME));
  train->levelUpEffect = PoolTemplate::Resource(std::string(WAGON_LEVEL_UP_EFFECT_NAME));
  train->walkSlotOffset = settings.walkSlotOffset;
  train->flySlotOffset = settings.flySlotOffset;
  train->moveSound = settings.moveSound;
  train->mergeSound = settings.mergeSound;

  Child(go, "Body").AddComponent<engine::ModelRenderer>(std::string(TRAIN_BODY_MODEL));
  auto* upgrade = Child(go, "UpgradeEffect", UPGRADE_EFFECT_POINT).AddComponent<ParticleEmitter>();
  // The upgrade effect stays quiet until the train plays it, unlike the level-up effect, which
  // starts on its own when spawned.
  upgrade->playOnAwake = false;
  upgrade->Stop();
  train->upgradeEffect = upgrade;

  AddHeads(go, *train);
  AddBotSlots(go, train->walkBotSlots, "Walk", settings.walkSlotCount);
  AddBotSlots(go, train->flyBotSlots, "Fly", settings.flySlotCount);
}

// The Wagon is added before its renderer exists. If its Awake runs before the pointer is set, it
// records no default look, and Wagon::SetOutfit catches up on that later.
void BuildWagon(engine::GameObject& go) {
  auto* wagon = go.AddComponent<Wagon>();
  wagon->splinePositioner = go.AddComponent<engine::SplinePositioner>();
  wagon->renderer = Child(go, "Body").AddComponent<engine::ModelRenderer>(std::string(WAGON_BODY_MODEL));

  engine::GameObject& text = Child(go, "LevelText", LEVEL_TEXT_POINT);
  text.GetTransform().SetLocalEulerAngles(FACING_LEFT);
  wagon->levelTxt = text.AddComponent<WorldText>();
  wagon->levelTxt->fontSize = LEVEL_TEXT_SIZE;

  // The gun point must stay a direct child of the wagon: Wagon::SpawnGun uses its local position
  // as a position relative to the wagon itself.
  engine::GameObject& gunPoint = Child(go, "GunPoint", GUN_POINT);
  gunPoint.GetTransform().SetLocalEulerAngles(FACING_LEFT);
  wagon->gunPoint = &gunPoint.GetTransform();
}

// The Vfx component is also how Wagon::Despawn finds an effect still riding on a wagon, so an
// effect without one would go into the wagon's pool with it.
void BuildLevelUpEffect(engine::GameObject& go) {
  auto* emitter = go.AddComponent<ParticleEmitter>();
  emitter->playOnAwake = true;
  auto* vfx = go.AddComponent<Vfx>();
  vfx->waitToStopTime = LEVEL_UP_EFFECT_STOP_SECONDS;
  vfx->waitToDestroyTime = LEVEL_UP_EFFECT_DESTROY_SECONDS;
}

}  // namespace

void RegisterTrainTemplate(engine::Resources& resources, const TrainTemplateSettings& settings) {
  // The settings are captured by value because the builder runs later, when the caller's object,
  // or the temporary from the default argument, may be gone.
  resources.Register(std::string(TRAIN_TEMPLATE_NAME), [settings](engine::GameObject& go) { BuildTrain(go, settings); });
  resources.Register(std::string(WAGON_TEMPLATE_NAME), BuildWagon);
  // An effect registered earlier under this name is kept, so a custom one has to be registered
  // before this call.
  if (!resources.Has(WAGON_LEVEL_UP_EFFECT_NAME)) {
    resources.Register(std::string(WAGON_LEVEL_UP_EFFECT_NAME), BuildLevelUpEffect);
  }
}
