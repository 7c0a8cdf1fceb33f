/*
 * Turns unit templates into named resource builders and makes the animator controllers that
 * zombies, robots and skills need. RegisterUnitTemplates goes through the library kind by kind,
 * checks what each template depends on, and hands a builder to Registrar. Registrar refuses names
 * already taken and wraps the rest in Inactive, which keeps an object asleep while its parts are
 * added. The builders hold copies of their templates and share the finished controllers, so the
 * library need not outlive registration. A bad template is reported and skipped, and the rest go
 * on.
 */
#include "battle/templates/unit_template_builders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "battle/templates/unit_template_builders_kinds.h"
#include "battle/units/robot.h"
#include "battle/units/soldier_action.h"
#include "battle/units/train_head_skill.h"
#include "battle/units/zombie_fsm.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/model_renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"

namespace unit_template_builders {

namespace {

using M = engine::AnimatorConditionMode;
using P = engine::AnimatorParameterType;

constexpr const char* IDLE_STATE = "Idle";
constexpr const char* MOVE_STATE = "Move";
constexpr const char* ATTACK_STATE = "Attack";
constexpr const char* DIE_STATE = "Die";
constexpr const char* WIN_STATE = "Win";
constexpr const char* LOSE_STATE = "Lose";
constexpr const char* ROBOT_ATTACK_TRIGGER = Robot::ATTACK_TRIGGER;
constexpr const char* ROBOT_MOVE_PARAM = Robot::MOVE_BOOL;
constexpr const char* SKILL_ATTACK_TRIGGER = TrainHeadSkill::ATTACK_TRIGGER;
// Name of the rest clip that SkillController makes up, since a skill template supplies only an
// attack clip.
constexpr const char* SKILL_REST_CLIP = "skill_rest";

// Back to rest (or walking on) once the attack clip has played through.
void AddAttackExit(engine::AnimatorControllerDesc& d, const char* moveParam) {
  // A null moveParam means the controller has no Move state, so Idle is the one place to return
  // to.
  if (moveParam) {
    // An exit time of 1 is the full length of the clip. The two transitions test the same bool in
    // opposite ways, so exactly one of them applies when the clip ends.
    d.transitions.push_back(
        {.from = ATTACK_STATE, .to = MOVE_STATE, .conditions = {{moveParam, M::If}}, .hasExitTime = true, .exitTime = 1.f});
    d.transitions.push_back({.from = ATTACK_STATE,
                             .to = IDLE_STATE,
                             .conditions = {{moveParam, M::IfNot}},
                             .hasExitTime = true,
                             .exitTime = 1.f});
  } else {
    d.transitions.push_back({.from = ATTACK_STATE, .to = IDLE_STATE, .hasExitTime = true, .exitTime = 1.f});
  }
}

}  // namespace

engine::GameObject& AddPoint(engine::GameObject& parent, const std::string& name, const glm::vec3& localPosition) {
  engine::GameObject& go = parent.GetEngine().CreateGameObject(name, parent.GetTransform());
  go.GetTransform().SetLocalPosition(localPosition);
  return go;
}

engine::GameObject& AddBody(engine::GameObject& root, const UnitTemplate& unit) {
  // The unit's scale goes on this child and not on the root, so colliders on the root do not
  // inherit it; AddCollider takes the scale as a number instead.
  engine::GameObject& body = AddPoint(root, UnitParts::BODY, glm::vec3(0.f));
  body.GetTransform().SetLocalScale(glm::vec3(unit.scale));
  if (!unit.model.empty()) body.AddComponent<engine::ModelRenderer>(unit.model, unit.tint);
  return body;
}

// Multiplies every dimension and the centre by scale: radius 0.5 and centre height 1 at scale 2
// become 1 and 2. Scaling the size alone would leave the collider too low on a large unit.
engine::Collider& AddCollider(engine::GameObject& go, const ColliderTemplate& c, float scale) {
  // Set by the case that matches the shape and used right after the switch, so a new shape needs
  // its own case here.
  engine::Collider* collider = nullptr;
  switch (c.shape) {
    case engine::ShapeType::Sphere: {
      auto* sphere = go.AddComponent<engine::SphereCollider>();
      sphere->SetRadius(c.radius * scale);
      collider = sphere;
      break;
    }
    case engine::ShapeType::Box: {
      auto* box = go.AddComponent<engine::BoxCollider>();
      box->SetSize(c.size * scale);
      collider = box;
      break;
    }
    case engine::ShapeType::Capsule: {
      auto* capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(c.radius * scale);
      capsule->SetHeight(c.height * scale);
      capsule->SetDirection(c.direction);
      collider = capsule;
      break;
    }
  }
  collider->SetCenter(c.center * scale);
  collider->SetIsTrigger(c.trigger);
  return *collider;
}

// Builds the state machine that SoldierAction's parameters drive. Move and Attack are bools that
// hold a state for as long as they are set; the triggers fire once and act from any state.
std::shared_ptr<const engine::AnimatorController> ZombieController(const ZombieTemplate& unit) {
  engine::AnimatorControllerDesc d;
  d.name = unit.name;
  d.clips = unit.Clips();
  // The attack speed starts at 1 so that the clip plays at normal pace until a value is set; at 0
  // it would stand still.
  d.parameters = {{SoldierAction::MOVE_PARAM, P::Bool},
                  {SoldierAction::ATTACK_PARAM, P::Bool},
                  {SoldierAction::ATTACK_SPEED_PARAM, P::Float, 1.f},
                  {SoldierAction::IDLE_TRIGGER, P::Trigger},
                  {SoldierAction::DIE_TRIGGER, P::Trigger},
                  {SoldierAction::WIN_TRIGGER, P::Trigger},
                  {SoldierAction::LOSE_TRIGGER, P::Trigger}};
  // One attack clip fills one attack interval: its speed is the "AttackSpeed" float.
  d.states = {{IDLE_STATE, unit.idleClip.name},
              {MOVE_STATE, unit.moveClip.name},
              {ATTACK_STATE, unit.attackClip.name, 1.f, SoldierAction::ATTACK_SPEED_PARAM},
              {DIE_STATE, unit.dieClip.name},
              {WIN_STATE, unit.idleClip.name},
              {LOSE_STATE, unit.idleClip.name}};
  // Attack has no exit time: it lasts until its bool clears, and then leaves through Idle, so a
  // zombie that should walk on goes Attack, Idle, Move. Die, Win and Lose have no transitions of
  // their own, so the Move and Attack bools cannot pull a unit out of them; only a trigger can.
  // Win and Lose play the idle clip but need separate states for this reason.
  d.transitions = {
      {.fromAnyState = true, .to = DIE_STATE, .conditions = {{SoldierAction::DIE_TRIGGER, M::If}}},
      {.fromAnyState = true,
       .to = IDLE_STATE,
       .conditions = {{SoldierAction::IDLE_TRIGGER, M::If}},
       .canTransitionToSelf = true},
      {.fromAnyState = true, .to = WIN_STATE, .conditions = {{SoldierAction::WIN_TRIGGER, M::If}}},
      {.fromAnyState = true, .to = LOSE_STATE, .conditions = {{SoldierAction::LOSE_TRIGGER, M::If}}},
      {.from = IDLE_STATE, .to = MOVE_STATE, .conditions = {{SoldierAction::MOVE_PARAM, M::If}}},
      {.from = MOVE_STATE, .to = IDLE_STATE, .conditions = {{SoldierAction::MOVE_PARAM, M::IfNot}}},
      {.from = IDLE_STATE, .to = ATTACK_STATE, .conditions = {{SoldierAction::ATTACK_PARAM, M::If}}},
      {.from = MOVE_STATE, .to = ATTACK_STATE, .conditions = {{SoldierAction::ATTACK_PARAM, M::If}}},
      {.from = ATTACK_STATE, .to = IDLE_STATE, .conditions = {{SoldierAction::ATTACK_PARAM, M::IfNot}}},
  };
  return engine::AnimatorController::Create(std::move(d));
}

// Unlike a zombie's, a robot's attack is a trigger that plays one clip through and then returns by
// itself. Without an attack clip, the trigger, the state and its transitions are all left out.
std::shared_ptr<const engine::AnimatorController> RobotController(const RobotTemplate& unit) {
  engine::AnimatorControllerDesc d;
  d.name = unit.name;
  d.clips = unit.Clips();
  d.parameters = {{ROBOT_MOVE_PARAM, P::Bool}};
  d.states = {{IDLE_STATE, unit.idleClip.name}, {MOVE_STATE, unit.moveClip.name}};
  d.transitions = {
      {.from = IDLE_STATE, .to = MOVE_STATE, .conditions = {{ROBOT_MOVE_PARAM, M::If}}},
      {.from = MOVE_STATE, .to = IDLE_STATE, .conditions = {{ROBOT_MOVE_PARAM, M::IfNot}}},
  };
  if (unit.attackClip) {
    d.parameters.push_back({ROBOT_ATTACK_TRIGGER, P::Trigger});
    d.states.push_back({ATTACK_STATE, unit.attackClip->name});
    // Each attack plays the clip from its start, so each attack reaches its hit frame once.
    d.transitions.push_back({.fromAnyState = true,
                             .to = ATTACK_STATE,
                             .conditions = {{ROBOT_ATTACK_TRIGGER, M::If}},
                             .canTransitionToSelf = true});
    // The move bool is read when the clip ends, so a robot that began walking during its attack
    // goes straight to Move.
    AddAttackExit(d, ROBOT_MOVE_PARAM);
  }
  return engine::AnimatorController::Create(std::move(d));
}

std::shared_ptr<const engine::AnimatorController> SkillController(const SkillTemplate& unit) {
  // Null here means that the skill needs no animator, which is not an error; RegisterUnitTemplates
  // tells the two apart by looking at attackClip.
  if (!unit.attackClip) return nullptr;
  engine::AnimatorControllerDesc d;
  d.name = unit.name;
  // The attack clip first: the launcher's attack pace is read from the first attack-named clip.
  const std::string rest = unit.attackClip->name == SKILL_REST_CLIP ? std::string(SKILL_REST_CLIP) + "_pose"
                                                                     : std::string(SKILL_REST_CLIP);
  // The two clips must differ in name because states refer to clips by name. An attack clip called
  // "skill_rest" turns the rest clip into "skill_rest_pose".
  d.clips = {*unit.attackClip, {rest, 1.f, true, {}}};
  d.parameters = {{SKILL_ATTACK_TRIGGER, P::Trigger}};
  d.states = {{IDLE_STATE, rest}, {ATTACK_STATE, unit.attackClip->name}};
  d.defaultState = IDLE_STATE;
  // A trigger during an attack restarts the clip from the beginning, without waiting for Idle.
  d.transitions = {{.fromAnyState = true,
                    .to = ATTACK_STATE,
                    .conditions = {{SKILL_ATTACK_TRIGGER, M::If}},
                    .canTransitionToSelf = true}};
  AddAttackExit(d, nullptr);
  return engine::AnimatorController::Create(std::move(d));
}

}  // namespace unit_template_builders

namespace {

using namespace unit_template_builders;
using Builder = engine::Resources::Builder;

constexpr std::string_view LOG_CATEGORY = "units";

// Inactive while it is built, so that no part wakes before the others are there to be found;
// then as active as it was handed over (a pool's copies are built under an inactive source).
Builder Inactive(Builder build) {
  return [build = std::move(build)](engine::GameObject& go) {
    // This is the object's own flag, not whether its parents are active too. A copy under an
    // inactive parent gets its true flag back, and wakes once the parent does.
    const bool active = go.ActiveSelf();
    go.SetActive(false);
    build(go);
    go.SetActive(active);
  };
}

// Sorts templates into registered names and errors; each one passed to Add or Fail ends up in
// exactly one of the two. It keeps references, so the resources and the result must outlive it.
class Registrar {
 public:
  Registrar(engine::Resources& resources, UnitTemplateRegistration& result) : resources_(resources), result_(result) {}

  void Fail(const UnitTemplate& unit, const std::string& why) {
    result_.errors.push_back(unit.source + ": template \"" + unit.name + "\": " + why + "; it is not registered");
    engine::Log::Error(LOG_CATEGORY, result_.errors.back());
  }

  void Add(const UnitTemplate& unit, Builder build) {
    // Names are shared by all kinds and by resources registered elsewhere, and the first to arrive
    // keeps the name. If a projectile and a gun have the same name, the projectile is registered
    // and the gun fails.
    if (resources_.Has(unit.name)) {
      Fail(unit, "the name is already registered as another resource");
      return;
    }
    resources_.Register(unit.name, Inactive(std::move(build)));
    result_.registered.push_back(unit.name);
  }

 private:
  engine::Resources& resources_;
  UnitTemplateRegistration& result_;
};

// A stream prints a short form: 0.5 stays "0.5", and a tiny value such as 1e-07 stays visible
// where std::to_string would show 0.000000.
std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// Registers what it can and returns both lists. The machines may be null; every zombie and boss
// then fails while the other kinds are still registered.
UnitTemplateRegistration RegisterUnitTemplates(engine::Resources& resources, const UnitTemplateLibrary& library,
                                               std::shared_ptr<const ZombieMachines> machines) {
  UnitTemplateRegistration result;
  Registrar reg(resources, result);

  for (const auto& [name, unit] : library.Projectiles()) {
    // The loader refuses such a lifetime already; a library filled some other way must not slip
    // a shot past it that would never return to its pool.
    if (!(std::isfinite(unit.liveTimeMax) && unit.liveTimeMax > 0)) {
      reg.Fail(unit, "liveTimeMax: expected a finite number of seconds above 0, found " + Number(unit.liveTimeMax));
      continue;
    }
    // The lambda captures the template by value, because the builder runs later, for each copy,
    // when the library may be gone.
    reg.Add(unit, [unit](engine::GameObject& go) { BuildProjectile(go, unit); });
  }
  for (const auto& [name, unit] : library.Vfxs()) {
    reg.Add(unit, [unit](engine::GameObject& go) { BuildVfx(go, unit); });
  }
  for (const auto& [name, unit] : library.FlyTexts()) {
    reg.Add(unit, [unit](engine::GameObject& go) { BuildFlyText(go, unit); });
  }
  for (const auto& [name, unit] : library.HpBars()) {
    reg.Add(unit, [unit](engine::GameObject& go) { BuildHpBar(go, unit); });
  }

  for (const auto& [name, unit] : library.Zombies()) {
    const bool boss = unit.kind == UnitTemplateKind::Boss;
    // Bosses and ordinary zombies have separate machines, so if one is missing only its own kind
    // fails. One machine is shared by every unit of that kind.
    std::shared_ptr<const Kestrel::FSM::FiniteStateMachine> machine =
        machines ? (boss ? machines->boss : machines->zombie) : nullptr;
    if (!machine) {
      reg.Fail(unit, std::string("there is no ") + (boss ? ZombieMachines::BOSS_PATH : ZombieMachines::ZOMBIE_PATH) +
                         " machine to drive it");
      continue;
    }
    std::optional<HpBarTemplate> hpBar;
    if (boss) {
      // Looks in the library, not among the registered resources, so a bar whose own registration
      // was refused still serves its boss.
      const HpBarTemplate* bar = library.FindHpBar(unit.hpBar);
      if (!bar) {
        reg.Fail(unit, "hpBar: expected an hp_bar template, found \"" + unit.hpBar + "\"");
        continue;
      }
      hpBar = *bar;
    }
    // Made once here and shared by all copies, so unsound animations are reported at registration
    // and not at the first spawn.
    auto controller = ZombieController(unit);
    if (!controller) {
      reg.Fail(unit, "animations: they make no sound animator (see the log)");
      continue;
    }
    // The bar is copied into the builder, and BuildZombie gets a pointer to that copy, or null for
    // an ordinary zombie.
    reg.Add(unit, [unit, hpBar, controller, machine](engine::GameObject& go) {
      BuildZombie(go, unit, hpBar ? &*hpBar : nullptr, controller, machine);
    });
  }

  for (const auto& [name, unit] : library.Guns()) {
    reg.Add(unit, [unit](engine::GameObject& go) { BuildGun(go, unit); });
  }
  for (const auto& [name, unit] : library.Robots()) {
    auto controller = RobotController(unit);
    if (!controller) {
      reg.Fail(unit, "animations: they make no sound animator (see the log)");
      continue;
    }
    reg.Add(unit, [unit, controller](engine::GameObject& go) { BuildRobot(go, unit, controller); });
  }
  for (const auto& [name, unit] : library.Skills()) {
    auto controller = SkillController(unit);
    // Only a null controller despite an attack clip is a failure; a skill without the clip is
    // registered with a null controller.
    if (unit.attackClip && !controller) {
      reg.Fail(unit, "animations: they make no sound animator (see the log)");
      continue;
    }
    reg.Add(unit, [unit, controller](engine::GameObject& go) { BuildSkill(go, unit, controller); });
  }

  // The loops add names kind by kind; sorting gives one order across kinds. The errors keep the
  // order in which they were found.
  std::sort(result.registered.begin(), result.registered.end());
  return result;
}
