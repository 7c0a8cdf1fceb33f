#pragma once
// Unit templates: the authored settings of every pooled battle object (projectiles, effects,
// floating texts, health bars, zombies, bosses, guns, pet robots and train-head skills), read from
// assets/units/*.json and documented field by field in assets/units/README.md (whose tables come
// from the schemas of unit_template_schema.cpp). These are plain data; the battle builds its
// objects and components from them.
//
// Loading checks every field, unknown and repeated keys, duplicate names and every reference (a
// model must exist in the model library, a named effect or projectile must be a loaded template of
// the right kind, wherever in the folder it is written). Each problem reads
//   units/projectiles.json: /templates/4/liveTimeMax: expected ... , found -1
// A template with any problem is not loaded; the other templates of its file are.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/enums/battle_enums.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/geometry.h"
#include "engine/schema/enum_names.h"

namespace engine { class ModelLibrary; }
class GameDataSet;

enum class UnitTemplateKind : std::uint8_t {
  Projectile = 0,
  Missile = 1,
  InstantProjectile = 2,
  Vfx = 3,
  FlyText = 4,
  HpBar = 5,
  Zombie = 6,
  Boss = 7,
  Gun = 8,
  FlameGun = 9,
  Robot = 10,
  LaserRobot = 11,
  MultiShootRobot = 12,
  Skill = 13,
};

template <>
struct EnumMembers<UnitTemplateKind> {
  static constexpr std::string_view TYPE_NAME = "UnitTemplateKind";
  static constexpr std::array<std::pair<UnitTemplateKind, std::string_view>, 14> ALL{{
      {UnitTemplateKind::Projectile, "projectile"},
      {UnitTemplateKind::Missile, "missile"},
      {UnitTemplateKind::InstantProjectile, "instant_projectile"},
      {UnitTemplateKind::Vfx, "vfx"},
      {UnitTemplateKind::FlyText, "fly_text"},
      {UnitTemplateKind::HpBar, "hp_bar"},
      {UnitTemplateKind::Zombie, "zombie"},
      {UnitTemplateKind::Boss, "boss"},
      {UnitTemplateKind::Gun, "gun"},
      {UnitTemplateKind::FlameGun, "flame_gun"},
      {UnitTemplateKind::Robot, "robot"},
      {UnitTemplateKind::LaserRobot, "laser_robot"},
      {UnitTemplateKind::MultiShootRobot, "multi_shoot_robot"},
      {UnitTemplateKind::Skill, "skill"},
  }};
};

// "projectile", "missile", "instant_projectile", "vfx", "fly_text", "hp_bar", "zombie", "boss",
// "gun", "flame_gun", "robot", "laser_robot", "multi_shoot_robot", "skill".
const char* UnitTemplateKindName(UnitTemplateKind kind);
std::optional<UnitTemplateKind> ParseUnitTemplateKind(std::string_view name);

// The animation event of an attack clip at which the blow lands or the shot leaves.
inline constexpr std::string_view HIT_FRAME_EVENT = "DealDamage";

struct ColliderTemplate {
  engine::ShapeType shape = engine::ShapeType::Sphere;
  float radius = 0.5f;    // sphere and capsule
  glm::vec3 size{1.f};    // box
  float height = 2.f;     // capsule, caps included
  int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
  glm::vec3 center{0.f};  // local offset
  bool trigger = false;
};

// What every template has. Sizes and offsets are local: the template's scale scales the model,
// the collider and the points together.
struct UnitTemplate {
  std::string name;
  UnitTemplateKind kind = UnitTemplateKind::Vfx;
  std::string model;  // a model of assets/models; empty for fly_text and hp_bar
  float scale = 1;
  glm::vec4 tint{1.f};  // multiplies the model's colours
  std::optional<ColliderTemplate> collider;
  std::string source;  // the file it came from, as named in errors
};

// projectile, missile and instant_projectile.
struct ProjectileTemplate : UnitTemplate {
  float speed = 0;            // world units per second (Curve: horizontal speed)
  float liveTimeMax = 0;      // seconds of flight before it returns unspent; always above 0
  float waitDestroyTime = 0;  // seconds between impact and return
  std::string hitEffect;      // vfx template; empty for none
  float moveStraightTime = 0;   // missile only
  bool autoFindTarget = false;  // missile only
};

struct VfxTemplate : UnitTemplate {
  bool selfStop = true;
  float waitToStopTime = 1;     // seconds
  float waitToDestroyTime = 0;  // seconds
};

struct FlyTextTemplate : VfxTemplate {
  float originFontSize = 0;  // WorldText font size at text scale 1: line height in tenths of a world unit
  glm::vec4 defaultColor{1.f};
};

struct GradientKey {
  float time = 0;  // 0..1, ascending
  glm::vec4 color{1.f};
};

struct HpBarTemplate : UnitTemplate {
  glm::vec2 size{1.f};            // world units of the background sprite
  glm::vec2 fillerOffset{0.f};    // world units, from the background's centre
  glm::vec2 fillerRange{0.f, 1.f};  // filler width at value 0 and at value 1
  float fillerHeight = 0;         // world units
  glm::vec4 backgroundColor{0.f, 0.f, 0.f, 1.f};
  glm::vec4 color{1.f};
  bool useGradient = false;
  std::vector<GradientKey> gradient;
  bool useTween = false;
  float tweenSpeed = 1;
};

struct ShadowTemplate {
  std::string model;
  float scale = 1;
};

// zombie and boss.
struct ZombieTemplate : UnitTemplate {
  float targetPointHeight = 0;  // above the feet
  ShadowTemplate shadow;
  engine::AnimationClip idleClip, moveClip, attackClip, dieClip;
  std::string hitEffect, attackEffect, disappearEffect, critEffect;  // vfx
  std::string damageText, goldText;                                  // fly_text
  glm::vec4 damageColor{1.f};
  std::string hpBar;      // boss only: hp_bar template
  float hpBarHeight = 0;  // boss only: above the feet

  // In the animator's order: idle, move, attack, die (the attack clip is the first whose name
  // holds "atk" or "attack", which is where the attack pace is read from).
  std::vector<engine::AnimationClip> Clips() const { return {idleClip, moveClip, attackClip, dieClip}; }
};

// gun and flame_gun.
struct GunTemplate : UnitTemplate {
  glm::vec3 muzzleOffset{0.f};
  float rotateSpeed = 20;      // radians per second
  float flameDuration = 0;     // flame_gun only: seconds of flame per burst
  glm::vec3 flameTriggerSize{0.f};  // flame_gun only: box trigger size
};

struct LaserBeamTemplate {
  float beamEndOffset = 0;       // world units the beam stops short of the end point
  float textureScrollSpeed = 0;  // texture lengths per second
  float textureLengthScale = 1;  // world units per texture length
  float width = 0.1f;
  glm::vec4 color{1.f};
  std::string startEffect, endEffect;  // vfx
};

// robot, laser_robot and multi_shoot_robot.
struct RobotTemplate : UnitTemplate {
  ShadowTemplate shadow;
  float moveSpeed = 0;     // fraction of the distance to its slot closed per second
  float rotateSpeed = 15;  // radians per second
  float bulletScale = 1;
  std::vector<glm::vec3> shootPoints;  // one, except for multi_shoot_robot (two or more)
  std::string projectile;              // not for laser_robot
  ProjectileMoveType projectileMove = ProjectileMoveType::Straight;
  std::string muzzle;  // vfx; not for laser_robot
  engine::AnimationClip idleClip, moveClip;
  std::optional<engine::AnimationClip> attackClip;  // with its hit frame; not for laser_robot
  std::optional<LaserBeamTemplate> laserBeam;       // laser_robot only

  std::vector<engine::AnimationClip> Clips() const;
  // The time of the attack clip's hit frame; 0 without an attack clip.
  float HitFrameTime() const;
};

struct SkillTemplate : UnitTemplate {
  glm::vec3 shootPoint{0.f};
  glm::vec3 shootRotation{0.f};  // Euler degrees: the volley's forward axis
  std::string projectile;
  ProjectileMoveType projectileMove = ProjectileMoveType::Straight;
  std::string muzzle;  // vfx
  bool spawnProjectileInSequence = false;
  float spawnInterval = 0.3f;  // seconds
  bool IsRandomAngle = false;
  float spawnDeltaAngle = 0;  // degrees
  float rotateSpeed = 20;     // radians per second
  std::optional<engine::AnimationClip> attackClip;  // with its hit frame; none: the volley starts at once
};

// The skill template of a train head: "skill_train_head_<id>".
std::string TrainHeadSkillTemplateName(int trainHeadId);

// One file to load: its name as errors show it ("units/zombies.json") and its text.
struct UnitTemplateSource {
  std::string name;
  std::string text;
};

class UnitTemplateLibrary {
 public:
  UnitTemplateLibrary() = default;
  // Movable, not copyable: the name index points into the tables.
  UnitTemplateLibrary(UnitTemplateLibrary&&) = default;
  UnitTemplateLibrary& operator=(UnitTemplateLibrary&&) = default;
  UnitTemplateLibrary(const UnitTemplateLibrary&) = delete;
  UnitTemplateLibrary& operator=(const UnitTemplateLibrary&) = delete;

  // Adds the sound templates of the files, read together so that a reference may name a template
  // of any of them (or one already in the library). Returns every problem found, each also logged
  // as an error; the templates they concern are not added.
  std::vector<std::string> Add(std::span<const UnitTemplateSource> files, const engine::ModelLibrary& models);
  std::vector<std::string> AddJson(std::string_view text, std::string_view sourceName,
                                   const engine::ModelLibrary& models);
  // Every *.json of the folder, in name order, named "units/<file>" in errors.
  std::vector<std::string> AddFolder(const std::filesystem::path& folder, const engine::ModelLibrary& models);

  // Null for an unknown name or a template of another kind.
  const UnitTemplate* Find(std::string_view name) const;
  const ProjectileTemplate* FindProjectile(std::string_view name) const;
  const VfxTemplate* FindVfx(std::string_view name) const;
  const FlyTextTemplate* FindFlyText(std::string_view name) const;
  const HpBarTemplate* FindHpBar(std::string_view name) const;
  const ZombieTemplate* FindZombie(std::string_view name) const;  // zombie or boss
  const GunTemplate* FindGun(std::string_view name) const;        // gun or flame_gun
  const RobotTemplate* FindRobot(std::string_view name) const;    // any robot kind
  const SkillTemplate* FindSkill(std::string_view name) const;
  std::optional<UnitTemplateKind> KindOf(std::string_view name) const;

  std::size_t Size() const { return all_.size(); }
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  const Table<ProjectileTemplate>& Projectiles() const { return projectiles_; }
  const Table<VfxTemplate>& Vfxs() const { return vfxs_; }
  const Table<FlyTextTemplate>& FlyTexts() const { return flyTexts_; }
  const Table<HpBarTemplate>& HpBars() const { return hpBars_; }
  const Table<ZombieTemplate>& Zombies() const { return zombies_; }
  const Table<GunTemplate>& Guns() const { return guns_; }
  const Table<RobotTemplate>& Robots() const { return robots_; }
  const Table<SkillTemplate>& Skills() const { return skills_; }

 private:
  friend class UnitTemplateBatch;
  Table<ProjectileTemplate> projectiles_;
  Table<VfxTemplate> vfxs_;
  Table<FlyTextTemplate> flyTexts_;
  Table<HpBarTemplate> hpBars_;
  Table<ZombieTemplate> zombies_;
  Table<GunTemplate> guns_;
  Table<RobotTemplate> robots_;
  Table<SkillTemplate> skills_;
  Table<const UnitTemplate*> all_;  // every template, into the tables above (map nodes do not move)
};

struct UnitTemplateLoadResult {
  std::shared_ptr<const UnitTemplateLibrary> library;  // null whenever errors is not empty
  std::vector<std::string> errors;
  bool Ok() const { return library != nullptr; }
};

// The game's load: the whole folder or, with any problem, the full list of problems (the game
// does not run on part of its units).
UnitTemplateLoadResult LoadUnitTemplates(const std::filesystem::path& folder, const engine::ModelLibrary& models);

// Checks that every template the game data names exists with a fitting kind: each wagon level's
// GunTemplate, ProjectileTemplate and MuzzleTemplate (every wagon variant), each zombie theme's
// normal and boss templates, each pet's petTemplate and each skilled train head's skill template.
// Also checks what only the pair can tell: a projectile that cannot fly as far as the range it is
// fired at, a pet whose hit frame comes after its attack interval, an area-damage pet on a laser.
// Returns every problem (each also logged as an error); empty when all is well.
std::vector<std::string> CheckGameDataTemplates(const UnitTemplateLibrary& library, const GameDataSet& data);
