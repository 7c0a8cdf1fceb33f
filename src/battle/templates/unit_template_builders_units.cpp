// Builders of the fighting units: zombies and bosses, wagon guns, pet robots and train-head skills.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/core/agent.h"
#include "battle/core/laser_beam.h"
#include "battle/effects/progress_bar_sprite.h"
#include "battle/templates/unit_template_builders.h"
#include "battle/templates/unit_template_builders_kinds.h"
#include "battle/templates/unit_template_builders_laser.h"
#include "battle/units/boss_zombie.h"
#include "battle/units/flame_gun.h"
#include "battle/units/gun.h"
#include "battle/units/laser_robot.h"
#include "battle/units/multi_shoot_robot.h"
#include "battle/units/robot.h"
#include "battle/units/soldier.h"
#include "battle/units/soldier_action.h"
#include "battle/units/soldier_visual_effect.h"
#include "battle/units/train_head_skill.h"
#include "battle/units/zombie_animation_event.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/pool/pool_template.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/model_renderer.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;
using Kestrel::Core::Runtime::Prefab;

namespace unit_template_builders {

namespace {

// The disc stays on the ground just above it, so that it is not hidden in the ground plane.
constexpr float SHADOW_LIFT = 0.02f;

// Index 0 gives "ShootPoint0". BuildRobot numbers its points in template order and BuildSkill
// names its single point with index 0, so a skill's point has the same name as a robot's first
// one.
std::string ShootPointName(std::size_t index) { return UnitParts::SHOOT_POINT + std::to_string(index); }

// A flat model under the unit at its own scale.
engine::Transform& AddShadow(engine::GameObject& body, const ShadowTemplate& shadow) {
  // The disc hangs below Body, so the template's scale multiplies both the lift and the shadow's
  // own scale. At a unit scale of 2 the lift becomes 0.04, and a shadow scale of 0.5 comes out as
  // 1.
  engine::GameObject& go = AddPoint(body, UnitParts::SHADOW, glm::vec3(0.f, SHADOW_LIFT, 0.f));
  go.GetTransform().SetLocalScale(glm::vec3(shadow.scale));
  go.AddComponent<engine::ModelRenderer>(shadow.model);
  return go.GetTransform();
}

// The pathfinding agent as wide and tall as the body that is hit.
void FitPathFinder(engine::NavMeshAgent& agent, const ColliderTemplate& c, float scale) {
  // These starting values are already right for an upright capsule, whose height includes its
  // caps. The cases below replace only what differs for the other shapes.
  float radius = c.radius;
  float height = c.height;
  switch (c.shape) {
    case engine::ShapeType::Sphere: height = 2 * c.radius; break;
    case engine::ShapeType::Box:
      // Half the wider ground side: a box of size (1, 2, 3) gives radius 1.5 and height 2. The
      // circle reaches the longer sides' ends but not the corners, which stick out a little.
      radius = 0.5f * std::max(c.size.x, c.size.z);
      height = c.size.y;
      break;
    case engine::ShapeType::Capsule:
      // A capsule of radius 0.5 and height 2 lying along X or Z becomes an agent of radius 1 and
      // height 1. Both results read the collider's own values, not the locals, so the order of the
      // two assignments does not matter.
      if (c.direction != 1) {  // lying down: its footprint is its length, its height its width
        radius = 0.5f * c.height;
        height = 2 * c.radius;
      }
      break;
  }
  // The agent sits on the root, which does not carry the template's scale, so the scale is
  // multiplied in here just as it is passed to AddCollider. Both must use the same factor, or the
  // unit would path with a different size from the one that is hit.
  agent.SetRadius(radius * scale);
  agent.SetHeight(height * scale);
}

engine::ModelRenderer* RendererOf(engine::GameObject& body) { return body.GetComponent<engine::ModelRenderer>(); }

}  // namespace

// --- zombies and bosses ---------------------------------------------------------------------

void BuildZombie(engine::GameObject& go, const ZombieTemplate& unit, const HpBarTemplate* hpBarTemplate,
                 std::shared_ptr<const engine::AnimatorController> controller,
                 std::shared_ptr<const Kestrel::FSM::FiniteStateMachine> machine) {
  // Zombies and bosses share one template type and nearly all of this assembly. The kind decides
  // only the health bar, the soldier component and one extra listener on the hit frame.
  const bool boss = unit.kind == UnitTemplateKind::Boss;

  // The parts first, the soldier last: its Awake finds them.
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  // Stays null for a template without a collider. The damageable and the visual effects then
  // receive null too, and the path finder keeps its own default size.
  engine::Collider* col = unit.collider ? &AddCollider(go, *unit.collider, unit.scale) : nullptr;
  auto* pathFinder = go.AddComponent<engine::NavMeshAgent>();
  if (unit.collider) FitPathFinder(*pathFinder, *unit.collider, unit.scale);
  auto* damageable = go.AddComponent<AgentDamageable>();
  // Zombies deal no damage in this game (their blows only shake the barrier), and a zombie
  // template names no projectile to shoot: every unit gets the melee dealer.
  auto* dealer = go.AddComponent<AgentDamageDealer>();
  auto* action = go.AddComponent<SoldierAction>();
  auto* visual = go.AddComponent<SoldierVisualEffect>();
  auto* fsm = go.AddComponent<Kestrel::FSM::FsmBehaviour>(std::move(machine));

  engine::GameObject& model = AddBody(go, unit);
  auto* animator = model.AddComponent<engine::Animator>(std::move(controller));
  auto* hitFrame = model.AddComponent<ZombieAnimationEvent>();
  // The height is local to Body: 1.5 in a template of scale 2 ends up 3 units above the root.
  engine::GameObject& targetPoint = AddPoint(model, UnitParts::TARGET_POINT, glm::vec3(0.f, unit.targetPointHeight, 0.f));
  engine::Transform& shadow = AddShadow(model, unit.shadow);
  ProgressBarSprite* hpBar = nullptr;
  // Both conditions count: a zombie gets no bar even if a template is passed in, and a boss
  // without one leaves hpBar null.
  if (boss && hpBarTemplate) {
    engine::GameObject& bar = AddPoint(model, UnitParts::HP_BAR, glm::vec3(0.f, unit.hpBarHeight, 0.f));
    hpBar = &BuildHpBar(bar, *hpBarTemplate);
  }

  damageable->col = col;
  damageable->targetPoint = &targetPoint.GetTransform();
  damageable->critVfx = PoolTemplate::Resource(unit.critEffect);
  damageable->damageTxt = PoolTemplate::Resource(unit.damageText);
  damageable->damageColor = unit.damageColor;

  action->animator = animator;
  action->rigidbody = body;
  action->pathFinder = pathFinder;

  visual->col = col;
  visual->damageDealer = dealer;
  visual->hitVfx = PoolTemplate::Resource(unit.hitEffect);
  visual->muzzleVfx = PoolTemplate::Resource(unit.attackEffect);
  visual->disappearVfx = PoolTemplate::Resource(unit.disappearEffect);

  // Held as the base type so that the fields common to both kinds are set once, after the branch.
  Soldier* soldier = nullptr;
  if (boss) {
    // BossZombie hooks its health bar to the damageable's onTakeDamage itself when it wakes.
    auto* bossZombie = go.AddComponent<BossZombie>();
    bossZombie->hpBar = hpBar;
    // A boss's hit frame has two listeners, this one and the visual effect's added at the end. A
    // plain zombie has only the latter.
    hitFrame->onDealDamage.Add(bossZombie, &BossZombie::ImpactBarrier);
    soldier = bossZombie;
  } else {
    soldier = go.AddComponent<Soldier>();
  }
  soldier->fsmBehaviour = fsm;
  soldier->soldierAction = action;
  soldier->shadow = &shadow;
  soldier->goldText = PoolTemplate::Resource(unit.goldText);

  damageable->onTakeDamage.Add(visual, &SoldierVisualEffect::OnTakeDamage);
  // The lambda drops the position that onDead passes, because OnDisappear takes no argument. It
  // holds a plain pointer, which relies on the visual effect and the damageable belonging to the
  // same object.
  damageable->onDead.Add([visual](glm::vec3) { visual->OnDisappear(); });
  hitFrame->onDealDamage.Add(visual, &SoldierVisualEffect::OnDealDamage);
}

// --- wagon guns -----------------------------------------------------------------------------

void BuildGun(engine::GameObject& go, const GunTemplate& unit) {
  const bool flame = unit.kind == UnitTemplateKind::FlameGun;
  engine::BoxCollider* flameTrigger = nullptr;
  if (flame) {
    // On the gun's own object, where the gun hears its contacts; off until the first burst.
    flameTrigger = go.AddComponent<engine::BoxCollider>();
    flameTrigger->SetIsTrigger(true);
    flameTrigger->SetSize(unit.flameTriggerSize);
    // The resting centre comes from FlameGun and not from the template, so builder and gun share a
    // single value.
    flameTrigger->SetCenter(FlameGun::STOPPED_TRIGGER_CENTER);
    flameTrigger->SetEnabled(false);
  }
  engine::GameObject& body = AddBody(go, unit);
  engine::GameObject& muzzle = AddPoint(body, UnitParts::MUZZLE, unit.muzzleOffset);

  Gun* gun = nullptr;
  if (flame) {
    auto* flameGun = go.AddComponent<FlameGun>();
    flameGun->flameCollider = flameTrigger;
    flameGun->flameDuration = unit.flameDuration;
    gun = flameGun;
  } else {
    gun = go.AddComponent<Gun>();
  }
  // The renderer lives on Body, not on the gun's own object, so the gun is handed it directly.
  gun->renderer = RendererOf(body);
  gun->shootPoint = &muzzle.GetTransform();
  gun->rotateSpeed = unit.rotateSpeed;
}

// --- pet robots -----------------------------------------------------------------------------

void BuildRobot(engine::GameObject& go, const RobotTemplate& unit,
                std::shared_ptr<const engine::AnimatorController> controller) {
  engine::GameObject& body = AddBody(go, unit);
  auto* animator = body.AddComponent<engine::Animator>(std::move(controller));
  std::vector<engine::Transform*> points;
  for (std::size_t i = 0; i < unit.shootPoints.size(); ++i) {
    // Template order is kept, so points[i] is the transform of ShootPoint<i>. The vector holds
    // only pointers; the transforms belong to their game objects, so its growth does not disturb
    // them.
    points.push_back(&AddPoint(body, ShootPointName(i), unit.shootPoints[i]).GetTransform());
  }
  engine::Transform& shadow = AddShadow(body, unit.shadow);

  Robot* robot = nullptr;
  // Each case adds exactly one robot component and leaves it in `robot` for the shared settings
  // below. A robot kind without a case of its own falls to the default and becomes a plain Robot.
  switch (unit.kind) {
    case UnitTemplateKind::LaserRobot: {
      // The beam hangs under the root and not under Body, which keeps the template's model scale
      // from stretching its width and length.
      engine::GameObject& beamObject = go.GetEngine().CreateGameObject(UnitParts::LASER_BEAM, go.GetTransform());
      auto* beam = beamObject.AddComponent<LaserBeam>();
      // Without beam settings the LaserBeam is still added and handed to the robot, but it keeps
      // its default values and gets no end effects.
      if (unit.laserBeam) {
        const LaserBeamTemplate& b = *unit.laserBeam;
        beam->beamEndOffset = b.beamEndOffset;
        beam->textureScrollSpeed = b.textureScrollSpeed;
        beam->textureLengthScale = b.textureLengthScale;
        beam->beam.width = b.width;
        beam->beam.color = b.color;
        auto* ends = beamObject.AddComponent<LaserBeamEndEffects>();
        ends->beam = beam;
        ends->startEffect = PoolTemplate::Resource(b.startEffect);
        ends->endEffect = PoolTemplate::Resource(b.endEffect);
      }
      auto* laser = go.AddComponent<LaserRobot>();
      laser->laserBeam = beam;
      robot = laser;
      break;
    }
    case UnitTemplateKind::MultiShootRobot: {
      auto* multi = go.AddComponent<MultiShootRobot>();
      // Passed without a move, because the list is read again below for the single shootPoint.
      multi->shootPoints = points;
      robot = multi;
      break;
    }
    default:
      robot = go.AddComponent<Robot>();
      break;
  }
  robot->animator = animator;
  robot->shadow = &shadow;
  // The first point serves as the main one for every kind. The check is needed because front() on
  // an empty vector is undefined.
  robot->shootPoint = points.empty() ? nullptr : points.front();
  // A laser robot's template names neither a projectile nor a muzzle effect, so both fields keep
  // their defaults there.
  if (unit.kind != UnitTemplateKind::LaserRobot) {
    robot->projectile = PoolTemplate::Resource(unit.projectile);
    robot->muzzle = PoolTemplate::Resource(unit.muzzle);
  }
  robot->moveType = unit.projectileMove;
  robot->bulletScale = unit.bulletScale;
  robot->moveSpeed = unit.moveSpeed;
  robot->rotateSpeed = unit.rotateSpeed;
}

// --- train-head skills ----------------------------------------------------------------------

void BuildSkill(engine::GameObject& go, const SkillTemplate& unit,
                std::shared_ptr<const engine::AnimatorController> controller) {
  engine::GameObject& body = AddBody(go, unit);
  // A null controller means the skill has no attack clip: no Animator is added and the skill's
  // animator stays null. The test runs before the move, so the pointer is still intact when it is
  // checked.
  engine::Animator* animator = controller ? body.AddComponent<engine::Animator>(std::move(controller)) : nullptr;
  engine::GameObject& point = AddPoint(body, ShootPointName(0), unit.shootPoint);
  // Converted from the template's Euler degrees. The rotation is set on the point alone, so it
  // turns the volley's axis and leaves the model as it is.
  point.GetTransform().SetLocalRotation(engine::QuaternionFromEuler(unit.shootRotation));

  auto* skill = go.AddComponent<TrainHeadSkill>();
  skill->animator = animator;
  skill->shootPoint = &point.GetTransform();
  skill->projectile = Prefab<Projectile3D>(unit.projectile);
  skill->projectileMove = unit.projectileMove;
  skill->muzzleFx = PoolTemplate::Resource(unit.muzzle);
  skill->spawnProjectileInSequence = unit.spawnProjectileInSequence;
  skill->spawnInterval = unit.spawnInterval;
  skill->IsRandomAngle = unit.IsRandomAngle;
  skill->spawnDeltaAngle = unit.spawnDeltaAngle;
  skill->rotateSpeed = unit.rotateSpeed;
}

}  // namespace unit_template_builders
