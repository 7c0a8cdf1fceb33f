// Builders of what is fired and shown: projectiles, effects, floating texts and health bars.
#include <vector>

#include "battle/core/projectile3d.h"
#include "battle/effects/color_gradient.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/progress_bar_sprite.h"
#include "battle/effects/sprite_renderer.h"
#include "battle/effects/vfx.h"
#include "battle/effects/vfx_spawner.h"
#include "battle/effects/world_text.h"
#include "battle/templates/unit_template_builders.h"
#include "battle/templates/unit_template_builders_kinds.h"
#include "core/pool/pool_template.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace unit_template_builders {

namespace {

// The filler is drawn just in front of the background (towards the camera the bar faces).
constexpr float FILLER_DEPTH_OFFSET = -0.01f;

// The component comes back as its base Projectile3D, so BuildProjectile can set the shared fields
// once for all kinds. The two missile fields have to be set here, where the concrete type is still
// known.
Projectile3D& AddProjectileComponent(engine::GameObject& go, const ProjectileTemplate& unit) {
  switch (unit.kind) {
    case UnitTemplateKind::Missile: {
      auto* missile = go.AddComponent<Missile3D>();
      missile->moveStraightTime = unit.moveStraightTime;
      missile->autoFindTarget = unit.autoFindTarget;
      return *missile;
    }
    case UnitTemplateKind::InstantProjectile:
      return *go.AddComponent<InstantProjectile3D>();
    default:
      return *go.AddComponent<Projectile3D>();
  }
}

}  // namespace

void BuildProjectile(engine::GameObject& go, const ProjectileTemplate& unit) {
  go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  if (unit.collider) AddCollider(go, *unit.collider, unit.scale);
  VfxSpawner* hitSpawner = nullptr;
  // The hit effect is optional in a projectile template. Without one no spawner is added, the
  // pointer stays null and onHit gets no listener from this builder.
  if (!unit.hitEffect.empty()) {
    hitSpawner = go.AddComponent<VfxSpawner>();
    hitSpawner->vfx = PoolTemplate::Resource(unit.hitEffect);
  }
  AddBody(go, unit);

  Projectile3D& shot = AddProjectileComponent(go, unit);
  shot.speed = unit.speed;
  shot.liveTimeMax = unit.liveTimeMax;
  shot.waitDestroyTime = unit.waitDestroyTime;
  // The pointer is captured by value because the local is gone once the builder returns. Spawner
  // and shot are components of the same object, so the listener stays within one copy.
  if (hitSpawner) shot.onHit.Add([hitSpawner](glm::vec3 at) { hitSpawner->SpawnVfx(at); });
}

void BuildVfx(engine::GameObject& go, const VfxTemplate& unit) {
  engine::GameObject& body = AddBody(go, unit);
  body.AddComponent<ParticleEmitter>();
  // The Vfx goes on the root and the emitter on Body, so the template's scale reaches the emitter
  // while the root's scale is left to the spawner.
  auto* vfx = go.AddComponent<Vfx>();
  vfx->selfStop = unit.selfStop;
  vfx->waitToStopTime = unit.waitToStopTime;
  vfx->waitToDestroyTime = unit.waitToDestroyTime;
}

void BuildFlyText(engine::GameObject& go, const FlyTextTemplate& unit) {
  // No model: the scale is the text's size.
  const float fontSize = unit.originFontSize * unit.scale;
  auto* text = go.AddComponent<WorldText>();
  text->fontSize = fontSize;
  text->color = unit.defaultColor;
  auto* fly = go.AddComponent<FlyTextVfx>();
  fly->text = text;
  fly->selfStop = unit.selfStop;
  fly->waitToStopTime = unit.waitToStopTime;
  fly->waitToDestroyTime = unit.waitToDestroyTime;
  // Takes the scaled size, not the template's raw one, so that both components start from the same
  // value: originFontSize 6 at scale 1.5 gives 9 here and in the text.
  fly->originFontSize = fontSize;
  fly->defaultColor = unit.defaultColor;
}

ProgressBarSprite& BuildHpBar(engine::GameObject& go, const HpBarTemplate& unit) {
  // No model: the scale multiplies every size of the bar.
  const float s = unit.scale;
  engine::Engine& eng = go.GetEngine();
  engine::GameObject& back = eng.CreateGameObject(UnitParts::HP_BAR_BACKGROUND, go.GetTransform());
  auto* background = back.AddComponent<SpriteRenderer>(std::string(), unit.size * s, unit.backgroundColor);
  engine::GameObject& fill = eng.CreateGameObject(UnitParts::HP_BAR_FILLER, go.GetTransform());
  fill.GetTransform().SetLocalPosition(glm::vec3(unit.fillerOffset * s, FILLER_DEPTH_OFFSET));
  // Created at fillerRange.y, the width of a full bar: a fillerRange of (0, 2) at scale 0.5 starts
  // 1 unit wide.
  auto* filler = fill.AddComponent<SpriteRenderer>(std::string(), glm::vec2(unit.fillerRange.y, unit.fillerHeight) * s,
                                                   unit.color);

  auto* bar = go.AddComponent<ProgressBarSprite>();
  bar->background = background;
  bar->filler = filler;
  // The bar gets lengths already multiplied by s, matching the two sprites, because no transform
  // is scaled here. A length passed on without s would no longer fit the background.
  bar->size = unit.size * s;
  bar->fillerOffset = unit.fillerOffset * s;
  bar->useGradient = unit.useGradient;
  bar->color = unit.color;
  std::vector<GradientColorKey> keys;
  keys.reserve(unit.gradient.size());
  for (const GradientKey& k : unit.gradient) keys.push_back({k.color, k.time});
  // The keys have to be in place before the filler's first colour is taken from the gradient at
  // the end.
  bar->gradient.SetKeys(std::move(keys));
  bar->useTween = unit.useTween;
  bar->tweenSpeed = unit.tweenSpeed;
  bar->fillerRange = unit.fillerRange * s;
  // Full until the first SetValue.
  filler->color = bar->useGradient ? bar->gradient.Evaluate(bar->value) : bar->color;
  return *bar;
}

}  // namespace unit_template_builders
