#pragma once
// The builders behind RegisterUnitTemplates, one per kind of template, and the pieces they share.
// Each fills a freshly created object that is inactive while it is being built, so that every
// part is in place before any of them wakes and looks the others up.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "battle/templates/unit_template_data.h"

namespace engine {
class AnimatorController;
class Collider;
class GameObject;
}  // namespace engine
namespace Kestrel::FSM {
class FiniteStateMachine;
}
class ProgressBarSprite;

namespace unit_template_builders {

// The model holder below the root: the template's model and tint at the template's scale.
engine::GameObject& AddBody(engine::GameObject& root, const UnitTemplate& unit);
engine::GameObject& AddPoint(engine::GameObject& parent, const std::string& name, const glm::vec3& localPosition);
// The template's collider on `go`, its sizes and centre multiplied by `scale`.
engine::Collider& AddCollider(engine::GameObject& go, const ColliderTemplate& collider, float scale);

// Animator controllers, built once per template and shared by every copy; null (faults logged)
// when the clips make no sound controller.
std::shared_ptr<const engine::AnimatorController> ZombieController(const ZombieTemplate& unit);
// Idle and move for every robot; the attack state (trigger "Attack") only with an attack clip.
std::shared_ptr<const engine::AnimatorController> RobotController(const RobotTemplate& unit);
// Null for a skill without an attack clip (it fires at once and needs no animator).
std::shared_ptr<const engine::AnimatorController> SkillController(const SkillTemplate& unit);

void BuildProjectile(engine::GameObject& go, const ProjectileTemplate& unit);
void BuildVfx(engine::GameObject& go, const VfxTemplate& unit);
void BuildFlyText(engine::GameObject& go, const FlyTextTemplate& unit);
ProgressBarSprite& BuildHpBar(engine::GameObject& go, const HpBarTemplate& unit);

// hpBar: the boss's bar template (null for a zombie).
void BuildZombie(engine::GameObject& go, const ZombieTemplate& unit, const HpBarTemplate* hpBar,
                 std::shared_ptr<const engine::AnimatorController> controller,
                 std::shared_ptr<const Kestrel::FSM::FiniteStateMachine> machine);
void BuildGun(engine::GameObject& go, const GunTemplate& unit);
void BuildRobot(engine::GameObject& go, const RobotTemplate& unit,
                std::shared_ptr<const engine::AnimatorController> controller);
// controller: null for a skill without an attack clip.
void BuildSkill(engine::GameObject& go, const SkillTemplate& unit,
                std::shared_ptr<const engine::AnimatorController> controller);

}  // namespace unit_template_builders
