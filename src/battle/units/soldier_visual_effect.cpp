/*
 * Places pooled one-shot effects for a unit being hit, attacking and disappearing. Each handler
 * works out a position and a rotation, falling back to the unit's own position when its collider
 * or damage dealer is missing, and hands them to SpawnEffect, which does the pooling.
 */
#include "battle/units/soldier_visual_effect.h"

#include <vector>

#include "battle/core/agent.h"
#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_item.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPool;
using Kestrel::Core::Runtime::FastPoolManager;
using Kestrel::Core::Runtime::ISelfDespawn;
using Kestrel::Core::Runtime::PoolTemplate;

namespace {

// Facing along dir; unturned when dir is too short to have one.
glm::quat Facing(const glm::vec3& dir) {
  // The dot product is a squared length, so the limit is a length of one millionth; normalizing a
  // zero vector would divide by zero. OnTakeDamage gets here with one when the attack point lies
  // on the hit point.
  if (glm::dot(dir, dir) <= 1e-12f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  return engine::LookRotation(glm::normalize(dir));
}

}  // namespace

void SoldierVisualEffect::Awake() {
  if (!col) col = GetGameObject().GetComponent<engine::Collider>();
  if (!damageDealer) damageDealer = GetGameObject().GetComponent<AgentDamageDealer>();
}

void SoldierVisualEffect::OnTakeDamage(IDamageDealer* dealer, float /*damage*/) {
  if (!dealer || hitVfx.IsNull()) return;
  const glm::vec3 from = dealer->AttackPoint();
  const glm::vec3 at = col ? col->ClosestPoint(from) : GetTransform().Position();
  SpawnEffect(hitVfx, at, Facing(from - at));
}

void SoldierVisualEffect::OnDealDamage() {
  if (muzzleVfx.IsNull()) return;
  const glm::vec3 at = damageDealer ? damageDealer->AttackPoint() : GetTransform().Position();
  SpawnEffect(muzzleVfx, at, Facing(GetTransform().Forward()));
}

void SoldierVisualEffect::OnDisappear() {
  if (disappearVfx.IsNull()) return;
  SpawnEffect(disappearVfx, GetTransform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f));
}

engine::GameObject* SoldierVisualEffect::SpawnEffect(const PoolTemplate& tmpl, const glm::vec3& position,
                                                     const glm::quat& rotation) {
  if (tmpl.IsNull()) return nullptr;
  FastPool* pool = FastPoolManager::GetPool(tmpl, EFFECT_PRELOAD_COUNT);
  if (!pool) return nullptr;
  engine::GameObject* go = pool->FastInstantiate(position, rotation);
  if (!go) return nullptr;
  std::vector<ISelfDespawn*> parts;
  go->GetComponents(parts);
  // An effect can carry several self-despawning parts, and whichever of them ends it needs to know
  // the pool.
  for (ISelfDespawn* part : parts) part->SetPool(pool);
  return go;
}
