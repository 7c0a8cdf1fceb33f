/*
 * Keeps a pooled effect at either end of a laser beam, spawning, moving or stopping it to match
 * the beam. LateUpdate hands both ends to Follow, which reads the end's state and updates the
 * matching handle. Live turns a handle into a usable effect or null, and OnDisable lets both
 * effects go.
 */
#include "battle/templates/unit_template_builders_laser.h"

#include "battle/core/laser_beam.h"
#include "battle/effects/vfx.h"
#include "core/pool/fast_pool_extension.h"
#include "engine/game_object.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::PoolTemplate;

void LaserBeamEndEffects::Awake() {
  if (!beam) beam = GetGameObject().GetComponent<LaserBeam>();
}

Vfx* LaserBeamEndEffects::Live(const engine::Handle<Vfx>& shown) {
  Vfx* effect = shown.Get();
  // Back in its pool (it stopped by itself, or the battle took it): no longer ours.
  return effect && effect->GetGameObject().ActiveInHierarchy() ? effect : nullptr;
}

Vfx* LaserBeamEndEffects::StartShown() const { return Live(startShown_); }
Vfx* LaserBeamEndEffects::EndShown() const { return Live(endShown_); }

void LaserBeamEndEffects::StopShown(engine::Handle<Vfx>& shown) {
  if (Vfx* effect = Live(shown)) effect->Stop();
  shown.Reset();
}

void LaserBeamEndEffects::Follow(const LaserBeamEffect& end, const PoolTemplate& effect, engine::Handle<Vfx>& shown) {
  if (!end.IsEmitting() || effect.IsNull()) {
    StopShown(shown);
    return;
  }
  // An effect that stopped by itself while its end still shows gives null here, so a fresh one is
  // spawned in its place.
  Vfx* vfx = Live(shown);
  if (!vfx) {
    vfx = FastPoolExtension::Spawn<Vfx>(effect, end.position, nullptr, PRELOAD_COUNT);
    shown.Reset(vfx);
  }
  if (vfx) vfx->GetTransform().SetPosition(end.position);
}

void LaserBeamEndEffects::LateUpdate() {
  if (!beam) return;
  Follow(beam->startEff, startEffect, startShown_);
  Follow(beam->endEff, endEffect, endShown_);
}

void LaserBeamEndEffects::OnDisable() {
  StopShown(startShown_);
  StopShown(endShown_);
}
