/*
 * Takes a pooled shot from launch to its return to the pool. SetInfo copies the launch data, lends
 * the copy to the move and ability controls and resets the abilities, so SetBounce, SetExplosion,
 * SetPierce and SetAutoFindTarget must come after it. While isFlying is set, the fixed tick ages
 * and moves the shot and trigger contacts are handled. An ending impact switches flight and
 * collider off and waits before SelfDestroy; old age and a battle reset go there at once.
 */
#include "battle/core/projectile3d.h"

#include <cassert>
#include <sstream>
#include <string>

#include "battle/battle_events.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"

using Kestrel::Core::Runtime::EventManager;

Projectile3D::Projectile3D() = default;
Projectile3D::~Projectile3D() = default;

int Projectile3D::GetId() const { return Kestrel::Core::Runtime::TickGroups::PROJECTILE_3D; }

void Projectile3D::Awake() {
  engine::GameObject& go = GetGameObject();
  rigid = go.GetComponent<engine::Rigidbody>();
  collider = go.GetComponent<engine::Collider>();
  if (!collider) collider = go.GetComponentInChildren<engine::Collider>(true);
  if (!collider) engine::Log::Error("Projectile '" + go.Name() + "' has no collider: it can hit nothing");
  // SetInfo builds the controls itself if it runs first; they are not replaced here.
  if (!moveControl) CreateControls();
}

void Projectile3D::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  // Listens only while enabled, so a shot resting in the pool does not react to a battle reset.
  EventManager::Instance().AddListener(this, &Projectile3D::OnResetBattle);
}

void Projectile3D::OnDisable() {
  EventManager::Instance().RemoveListener(this, &Projectile3D::OnResetBattle);
  // Disabling stops the routine; forget it so that the next launch can wait again.
  waitRoutine_ = {};
  SelfDespawnTickableBehaviour::OnDisable();
}

void Projectile3D::CreateControls() {
  moveControl = std::make_unique<ProjectileMove3D>(*this);
  // The ability control is built on the move control, so the move control must exist first and
  // both are made together.
  abilityControl = std::make_unique<ProjectileAbility3D>(*this, *moveControl);
  // Kept for the life of the copy and refilled at each launch.
  if (!projectileInfo) projectileInfo = std::make_unique<ProjectileInfo>();
}

void Projectile3D::SetInfo(const ProjectileInfo& info) {
  if (!moveControl || !abilityControl) CreateControls();
  if (!projectileInfo) projectileInfo = std::make_unique<ProjectileInfo>();
  // Written as a negated comparison so that NaN, which fails every comparison, is caught along
  // with negative values.
  if (!(liveTimeMax >= 0.f)) {
    std::ostringstream text;
    text << "Projectile '" << GetGameObject().Name() << "' has a negative liveTimeMax (" << liveTimeMax
         << "); it is limited to " << FALLBACK_LIVE_TIME << " s";
    engine::Log::Error(text.str());
    liveTimeMax = FALLBACK_LIVE_TIME;
  }
  // A relaunch replaces an impact wait still running from the last shot.
  if (waitRoutine_) {
    StopRoutine(waitRoutine_);
    waitRoutine_ = {};
  }
  *projectileInfo = info;
  moveControl->SetSpeed(speed);
  moveControl->UpdateInfo(*projectileInfo);
  // SelfDestroy clears this pointer, and OnTriggerEnter ignores contacts while it is null, so each
  // launch must set it again.
  abilityControl->info = projectileInfo.get();
  bulletLifeTimeCounter = 0;
  isFlying = true;
  alreadyDamageTarget = false;
  // The last impact switched the collider off.
  if (collider) collider->SetEnabled(true);
  projectileAbility = ProjectileAbilityType::Normal;
}

void Projectile3D::SetBounce(int count, float damage) {
  assert(projectileInfo && "abilities are added after SetInfo");
  projectileAbility = projectileAbility | ProjectileAbilityType::Bouncing;
  projectileInfo->bounceCount = count;
  // Replaces the damage given to SetInfo. Abilities add up but share this one field, so the last
  // setter wins: SetBounce(2, 50) followed by SetExplosion(3, 80) leaves both flags and a damage
  // of 80.
  projectileInfo->damage = damage;
}

void Projectile3D::SetExplosion(float radius, float damage) {
  assert(projectileInfo && "abilities are added after SetInfo");
  projectileAbility = projectileAbility | ProjectileAbilityType::Exploding;
  projectileInfo->damage = damage;
  projectileInfo->explodeRadius = radius;
}

void Projectile3D::SetPierce() { projectileAbility = projectileAbility | ProjectileAbilityType::Piercing; }

void Projectile3D::SetAutoFindTarget(bool flag) {
  assert(projectileInfo && "abilities are added after SetInfo");
  projectileInfo->autoFindTarget = flag;
}

void Projectile3D::OnTickableFixedUpdated(float dt) {
  if (!isFlying) return;
  // Must come before the move: an expired shot has already been despawned and its controls have
  // lost their info.
  if (CheckSelfDestroy(dt)) return;
  moveControl->Move(dt);
}

bool Projectile3D::CheckSelfDestroy(float dt) {
  bulletLifeTimeCounter += dt;
  // SetInfo has already refused a negative limit; one set during the flight is bounded the same way.
  const float limit = liveTimeMax >= 0.f ? liveTimeMax : FALLBACK_LIVE_TIME;
  // A limit of 0 ends the shot on its first step; with a limit of 1 and steps of 0.25 it ends on
  // the fourth.
  if (bulletLifeTimeCounter < limit) return false;
  SelfDestroy();
  return true;
}

void Projectile3D::OnTriggerEnter(engine::Collider& other) {
  // After its impact a shot touches nothing more, even in the step it hit.
  if (!isFlying || !abilityControl || !abilityControl->info) return;
  OnContact(other);
}

// Layers that are neither the environment nor in the target mask are passed through, with no
// effect played.
void Projectile3D::OnContact(engine::Collider& other) {
  const int layer = other.GetGameObject().Layer();
  if (layer == ENVIRONMENT_LAYER) {
    if (HasAbility(projectileAbility, ProjectileAbilityType::Exploding)) abilityControl->Explode();
    // The explosion may have ended the battle and sent the shot back through OnResetBattle, which
    // clears isFlying.
    if (isFlying) WaitToDestroy();
    PlayHitEffect();
  } else if (engine::LayerMask::Contains(projectileInfo->targetLayerMask, layer)) {
    // A false result leaves the shot flying with its collider on, ready for further contacts; the
    // hit effect plays either way.
    const bool ends = abilityControl->ProcessTargetHit(other);
    // A hit that ended the battle has already sent this shot back to its pool.
    if (ends && isFlying) WaitToDestroy();
    PlayHitEffect();
  }
}

void Projectile3D::WaitToDestroy() {
  // A second request does not restart a wait that is already running.
  if (waitRoutine_ && waitRoutine_.IsRunning()) return;
  if (!IsActiveAndEnabled()) return;
  waitRoutine_ = StartRoutine(WaitToDestroySequence());
}

engine::Routine Projectile3D::WaitToDestroySequence() {
  isFlying = false;
  DisableCollider();
  co_await engine::WaitSeconds{waitDestroyTime};
  SelfDestroy();
}

void Projectile3D::DisableCollider() {
  if (collider) collider->SetEnabled(false);
}

void Projectile3D::SelfDestroy() {
  // Emptied rather than freed, so the copy keeps no target or shooter from this flight and the
  // next launch can refill it.
  if (projectileInfo) *projectileInfo = ProjectileInfo{};
  if (abilityControl) abilityControl->info = nullptr;
  if (moveControl) moveControl->info = nullptr;
  isFlying = false;
  bulletLifeTimeCounter = 0;
  // Only forgotten, not stopped, because this call may come from the end of that very routine.
  waitRoutine_ = {};
  GetTransform().SetParent(nullptr);
  // Comes last, when the state is already clean for the next launch.
  SelfDespawn();
}

void Projectile3D::PlayHitEffect() { onHit.Invoke(GetTransform().Position()); }

void Projectile3D::OnResetBattle(ResetBattleEvent&) {
  // Unlike SelfDestroy, this is called from outside the wait, so the routine is stopped before its
  // handle is dropped and cannot end the shot a second time.
  if (waitRoutine_) StopRoutine(waitRoutine_);
  waitRoutine_ = {};
  SelfDestroy();
}
