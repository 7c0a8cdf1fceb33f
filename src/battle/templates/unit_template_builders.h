#pragma once
// Turns the unit templates into the battle's pooled objects: one engine::Resources builder per
// template name, each building the complete object of its kind (model, collider, points, the
// components with every field of the template, animator, navigation, state machine, and the
// notifications wired between the parts). Pools and the train spawn them by name.
//
// Layout of a built object (names in UnitParts):
//   root   the kind's component(s); for projectiles and zombies the collider and a kinematic
//          Rigidbody. The root stays at unit scale: it belongs to the spawner (the wagon scales
//          its gun by GunScale, a shot is scaled by GunScale or bulletScale), so the template's
//          scale never gets overwritten. Colliders are sized by the template's scale instead.
//   Body   the model (ModelRenderer with the template's tint) at the template's scale; every
//          point of the template is below it, so the scale moves them all together: TargetPoint,
//          Muzzle, ShootPoint<i>, Shadow, HpBar. Zombies and robots carry their Animator here.
//
// Builders keep no per-spawn state: every copy a pool builds is the same. Layers and tags are
// the spawner's (Soldier::SetInfo), not the builder's.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Resources;
}
class UnitTemplateLibrary;
struct ZombieMachines;

struct UnitParts {
  static constexpr const char* BODY = "Body";
  static constexpr const char* TARGET_POINT = "TargetPoint";
  static constexpr const char* MUZZLE = "Muzzle";
  static constexpr const char* SHOOT_POINT = "ShootPoint";  // followed by the index: ShootPoint0, ...
  static constexpr const char* SHADOW = "Shadow";
  static constexpr const char* HP_BAR = "HpBar";
  static constexpr const char* HP_BAR_BACKGROUND = "Background";
  static constexpr const char* HP_BAR_FILLER = "Filler";
  static constexpr const char* LASER_BEAM = "LaserBeam";
};

struct UnitTemplateRegistration {
  std::vector<std::string> registered;  // template names, in name order
  std::vector<std::string> errors;      // each also logged; those templates are not registered
  bool Ok() const { return errors.empty(); }
};

// Registers a builder for every template of the library. Not registered (with an error each):
// a projectile whose liveTimeMax is not a finite number above 0 (it could never come back to its
// pool), a zombie or boss without its machine, a template whose animations make no sound
// animator, and a name that something else already registered.
UnitTemplateRegistration RegisterUnitTemplates(engine::Resources& resources, const UnitTemplateLibrary& library,
                                               std::shared_ptr<const ZombieMachines> machines);
