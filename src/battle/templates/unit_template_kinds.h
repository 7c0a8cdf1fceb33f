#pragma once
// The kinds of unit templates in groups, as references and the game data name them.
#include <string>
#include <string_view>
#include <vector>

#include "battle/templates/unit_template_data.h"

namespace unit_kinds {

using Kind = UnitTemplateKind;

inline bool IsProjectile(Kind k) { return k == Kind::Projectile || k == Kind::Missile || k == Kind::InstantProjectile; }
inline bool HasModel(Kind k) { return k != Kind::FlyText && k != Kind::HpBar; }
inline bool HasCollider(Kind k) { return IsProjectile(k) || k == Kind::Zombie || k == Kind::Boss; }

inline const std::vector<Kind> PROJECTILES = {Kind::Projectile, Kind::Missile, Kind::InstantProjectile};
inline const std::vector<Kind> VFX = {Kind::Vfx};
inline const std::vector<Kind> FLY_TEXT = {Kind::FlyText};
inline const std::vector<Kind> HP_BAR = {Kind::HpBar};
inline const std::vector<Kind> GUNS = {Kind::Gun, Kind::FlameGun};
inline const std::vector<Kind> ZOMBIE = {Kind::Zombie};
inline const std::vector<Kind> BOSS = {Kind::Boss};
inline const std::vector<Kind> ROBOTS = {Kind::Robot, Kind::LaserRobot, Kind::MultiShootRobot};
inline const std::vector<Kind> SKILL = {Kind::Skill};

// "projectile, missile or instant_projectile".
std::string KindList(const std::vector<Kind>& kinds);

// The group a template reference names, by its KindList (the kind of the reader's references).
const std::vector<Kind>& GroupNamed(std::string_view kindList);

// Numbers in messages: as a stream writes them (0.4, 1e+06).
std::string Num(double v);

}  // namespace unit_kinds
