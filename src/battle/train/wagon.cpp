/*
 * Runs a pooled wagon's life: SetInfo puts it on the track, loads its level's row, spawns the gun
 * and dresses the body; LevelUp redoes all but the placing, and Despawn clears up before the wagon
 * returns to its pool. SpawnGun and SetOutfit both read wagonData, so LoadLevelData must run
 * before them. The moving and fire states are kept on the wagon, so a replacement gun takes over
 * where the old one left off.
 */
#include "battle/train/wagon.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "battle/effects/vfx.h"
#include "battle/effects/world_text.h"
#include "battle/units/gun.h"
#include "core/pool/fast_pool_extension.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/model_renderer.h"
#include "engine/track/spline_follower.h"
#include "engine/track/spline_positioner.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"

using Kestrel::Core::Runtime::FastPoolExtension;

WagonLook WagonLook::FromMaterial(std::string_view material) {
  WagonLook look;
  // The whole text counts as a model name until the level parses, so each early return gives that
  // model untinted.
  look.model = std::string(material);
  if (!material.starts_with(LEVEL_MATERIAL_PREFIX)) return look;
  const std::string_view digits = material.substr(LEVEL_MATERIAL_PREFIX.size());
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // from_chars stops at the first non-digit without an error, so the end check is what rejects
  // "2b". Level 0 and numbers too large for an int are turned down as well.
  if (error != std::errc() || end != digits.data() + digits.size() || level < 1) return look;
  // Level 8 gives model 1 + 7 / 3 = 3 and shade 7 % 3 = 1, a brass wagon_3. Level 14 gives 1 + 13
  // / 3 = 5, capped to 4, again with shade 1.
  const int model = std::min(MODEL_COUNT, 1 + (level - 1) / LEVELS_PER_MODEL);
  look.model = "wagon_" + std::to_string(model);
  static constexpr glm::vec4 SHADES[LEVELS_PER_MODEL] = {
      {1.f, 1.f, 1.f, 1.f},       // the authored colours
      {1.f, 0.86f, 0.55f, 1.f},   // brass
      {0.74f, 0.84f, 1.f, 1.f}};  // steel
  // Levels beyond the last model keep cycling the shades of wagon_4.
  look.tint = SHADES[(level - 1) % LEVELS_PER_MODEL];
  return look;
}

// The template's own look is taken once only; a second reading could pick up the model and tint of
// a level instead.
void Wagon::Awake() {
  if (renderer && !defaultsTaken_) {
    defaultModel_ = renderer->Model();
    defaultTint_ = renderer->Tint();
    defaultsTaken_ = true;
  }
}

void Wagon::SetInfo(engine::SplineFollower* follower, float followDistance, int wagonIndex, int wagonLevel,
                    bool moving, bool fire) {
  index = wagonIndex;
  level = wagonLevel;
  isMoving = moving;
  isRepositioning = false;
  repositionTimer = 0;
  nextFollowDistance = followDistance;
  startFollowDistance = followDistance;

  if (splinePositioner) {
    splinePositioner->SetSpline(follower ? follower->Spline() : nullptr);
    splinePositioner->SetFollowTarget(follower);
    splinePositioner->SetDistance(followDistance);
  } else {
    engine::Log::Error("Wagon has no spline positioner; it stays where it was spawned");
  }

  LoadLevelData();
  // Must be set before SpawnGun, which hands canFire and isMoving to the new gun.
  canFire = fire;
  SpawnGun();
  SetOutfit();
}

void Wagon::LoadLevelData() {
  // Cleared first, so a failed lookup leaves no row from the previous level: no gun then, and the
  // template's own body.
  wagonData.reset();
  GameManager* gm = GameManager::ExistingInstance();
  std::shared_ptr<WagonData> data = gm ? gm->GetData<WagonData>() : nullptr;
  if (!data) {
    engine::Log::Error("WagonData : No data found : wagon level " + std::to_string(level) + " has no gun");
    return;
  }
  wagonData = data->CloneWagonData(level);
  if (!wagonData) engine::Log::Error("WagonData has no level " + std::to_string(level) + " : the wagon has no gun");
}

void Wagon::SpawnGun() {
  // The old gun goes back before any check, so a wagon that gets no new gun does not keep the
  // wrong one.
  ReturnGun();
  if (!wagonData) return;
  if (wagonData->GunTemplate.empty()) {
    engine::Log::Error("Wagon level " + std::to_string(level) + " has no gun template : the wagon has no gun");
    return;
  }
  engine::Transform& self = GetTransform();
  const glm::vec3 localPoint = gunPoint ? gunPoint->LocalPosition() : glm::vec3(0.f);
  Gun* spawned = FastPoolExtension::Spawn<Gun>(wagonData->GunTemplate, localPoint, &self, GUN_PRELOAD_COUNT);
  if (!spawned) {
    engine::Log::Error("Wagon level " + std::to_string(level) + " : gun " + wagonData->GunTemplate +
                       " could not be spawned");
    return;
  }
  engine::Transform& t = spawned->GetTransform();
  t.SetLocalScale(glm::vec3(wagonData->GunScale));
  t.SetLocalPosition(localPoint);
  t.SetForward(gunPoint ? gunPoint->Forward() : self.Forward());
  // SetFire reaches the gun through this handle, so the handle has to be set first.
  gun.Reset(spawned);
  SetFire(canFire);
  spawned->SetInfo(level, *wagonData, isMoving, canFire);
}

void Wagon::ReturnGun() {
  Gun* old = gun.Get();
  gun.Reset();
  // An inactive gun counts as already returned; despawning it again would give it back twice.
  if (!old || !old->GetGameObject().ActiveSelf()) return;  // already back in its pool
  old->ResetInfo();
  old->SelfDespawn();
}

void Wagon::SetMoving(bool moving) {
  isMoving = moving;
  if (Gun* g = gun.Get()) g->SetMoving(moving);
}

void Wagon::SetFire(bool fire) {
  canFire = fire;
  if (Gun* g = gun.Get()) g->SetFire(fire);
}

void Wagon::SetPath(engine::SplineComputer* track) {
  if (splinePositioner) splinePositioner->SetSpline(track);
}

// Callers must stay within the levels that have data; past them the wagon still shows the new
// number but rides without a gun.
void Wagon::LevelUp() {
  ++level;
  ReturnGun();
  LoadLevelData();
  SetOutfit();
  SpawnGun();
}

void Wagon::Despawn() {
  ReturnGun();
  isRepositioning = false;
  engine::Transform& self = GetTransform();
  // Tweens are stopped before the scale is reset, or one still running could change it again and
  // the next user of this pooled wagon would start at the wrong size.
  engine::DOKill(self);
  self.SetLocalScale(glm::vec3(1.f));
  // Effects riding on the wagon go back to their own pools rather than into the wagon's.
  std::vector<Vfx*> effects;
  GetGameObject().GetComponentsInChildren<Vfx>(effects);
  for (Vfx* effect : effects) effect->DespawnEffect();
  SelfDespawn();
}

void Wagon::Reposition(float followDistance) {
  // Starts from the current distance, so a call during a running move carries on without a jump
  // and takes the full time again.
  startFollowDistance = GetFollowDistance();
  nextFollowDistance = followDistance;
  repositionTimer = 0;
  isRepositioning = true;
}

float Wagon::GetFollowDistance() const { return splinePositioner ? splinePositioner->Distance() : 0.f; }

void Wagon::SetFollowDistance(float distance) {
  if (splinePositioner) splinePositioner->SetDistance(distance);
}

void Wagon::Update() {
  if (!isRepositioning) return;
  repositionTimer += GetEngine().GetTime().DeltaTime();
  // Going from 7.15 to 4.8, 0.05 of 0.2 seconds gives t = 0.25 and a distance of 6.5625. The clamp
  // makes a long last frame land on the target instead of beyond it.
  const float t = std::clamp(repositionTimer / REPOSITION_SECONDS, 0.f, 1.f);
  SetFollowDistance(startFollowDistance + t * (nextFollowDistance - startFollowDistance));
  if (repositionTimer >= REPOSITION_SECONDS) isRepositioning = false;
}

void Wagon::SetOutfit() {
  if (levelTxt) levelTxt->text = std::to_string(level);
  if (!renderer) return;
  // Last chance to record the template's look before SetModel and SetTint replace it.
  if (!defaultsTaken_) Awake();
  if (!wagonData || wagonData->WagonMaterial.empty()) {
    renderer->SetModel(defaultModel_);
    renderer->SetTint(defaultTint_);
    return;
  }
  const WagonLook look = WagonLook::FromMaterial(wagonData->WagonMaterial);
  renderer->SetModel(look.model);
  renderer->SetTint(look.tint);
}
