/*
 * Checks the template names held in the wagon, theme, pet and train head tables against a loaded
 * library. CheckGameDataTemplates hands each table to a GameDataChecker, whose methods add lines
 * to one shared problem list. Expect tests that a name exists with a fitting kind, and Reach tests
 * that a projectile can cover the range it is fired at. The checks go on after a problem, so one
 * run reports what it finds in all the tables; the list is then logged and returned.
 */
#include <algorithm>

#include "battle/templates/unit_template_data.h"
#include "battle/templates/unit_template_kinds.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/log.h"
#include "engine/schema/report_style.h"

namespace {

using Kind = UnitTemplateKind;
using namespace unit_kinds;

constexpr std::string_view LOG_CATEGORY = "units";
// A shot must be able to fly this many times the range it is fired at: homing and arcing paths
// are longer than the straight line.
constexpr float REACH_MARGIN = 1.25f;

class GameDataChecker {
 public:
  GameDataChecker(const UnitTemplateLibrary& library, std::vector<std::string>& problems)
      : library_(library), problems_(problems) {}

  // The template of that name when it exists with one of the kinds; else reports and gives null.
  const UnitTemplate* Expect(const std::string& where, const std::string& name, const std::vector<Kind>& kinds) {
    // A wrong kind gives null just as a missing name does. Pets and Heads cast the result to the
    // kind's own struct, which is valid only because of that.
    const UnitTemplate* t = library_.Find(name);
    if (!t) {
      problems_.push_back(where + ": no unit template named " + Quoted(name));
    } else if (std::find(kinds.begin(), kinds.end(), t->kind) == kinds.end()) {
      problems_.push_back(where + ": " + Quoted(name) + " is a " + UnitTemplateKindName(t->kind) +
                          " template, expected a " + KindList(kinds) + " template");
      t = nullptr;
    }
    return t;
  }

  // Compares the longest flight, speed x liveTimeMax, with the range plus its margin. At speed 20
  // and 3 seconds a shot flies 60 units, which just covers a range of 48 (1.25 x 48 = 60). An
  // unknown projectile is passed over silently, since its name is reported elsewhere, and an
  // instant projectile has no flight to measure.
  void Reach(const std::string& where, const std::string& projectile, float range) {
    const ProjectileTemplate* p = library_.FindProjectile(projectile);
    if (!p || p->kind == Kind::InstantProjectile || p->speed * p->liveTimeMax >= REACH_MARGIN * range) return;
    problems_.push_back(where + ": projectile " + Quoted(projectile) + " flies at most " +
                        Num(p->speed * p->liveTimeMax) + " units (speed x liveTimeMax), short of " + Num(REACH_MARGIN) +
                        " x its attack range " + Num(range));
  }

  void Wagons(const WagonData& wagons, int variant) {
    for (const RawWagon& w : wagons.rawData.rawWagons) {
      // The variant and level in the prefix lead a reader of the message back to the row in the
      // data.
      const std::string at = "wagon_data variant " + std::to_string(variant) + " level " + std::to_string(w.Level);
      const UnitTemplate* gun = Expect(at + ": GunTemplate", w.GunTemplate, GUNS);
      Expect(at + ": ProjectileTemplate", w.ProjectileTemplate, PROJECTILES);
      Expect(at + ": MuzzleTemplate", w.MuzzleTemplate, VFX);
      // A flamethrower burns through its trigger; it never fires its projectile.
      if (gun && gun->kind == Kind::Gun) Reach(at, w.ProjectileTemplate, w.AttackRange);
    }
  }

  void Themes(const GameConfig& config) {
    for (std::size_t t = 0; t < config.themeZombieData.size(); ++t) {
      const ZombieData& theme = config.themeZombieData[t];
      const std::string at = "game_config themeZombieData[" + std::to_string(t) + "] ";
      for (std::size_t i = 0; i < theme.normalZombieTemplates.size(); ++i) {
        Expect(at + "normalZombieTemplates[" + std::to_string(i) + "]", theme.normalZombieTemplates[i], ZOMBIE);
      }
      for (std::size_t i = 0; i < theme.bossZombieTemplates.size(); ++i) {
        Expect(at + "bossZombieTemplates[" + std::to_string(i) + "]", theme.bossZombieTemplates[i], BOSS);
      }
    }
  }

  void Pets(const PetData& pets) {
    for (const auto& [id, pet] : pets.petsData) {
      const std::string at = "pet " + std::to_string(id) + " (" + pet.Bot + "): petTemplate";
      const auto* robot = static_cast<const RobotTemplate*>(Expect(at, pet.petTemplate, ROBOTS));
      // This is tested before the laser robots are skipped below, because it is the one pet rule
      // that concerns them.
      if (robot && robot->kind == Kind::LaserRobot && pet.DmgType == DamageType::Aoe) {
        problems_.push_back(at + ": " + Quoted(pet.petTemplate) +
                            " is a laser_robot, whose beam hits one target, but the pet deals area damage");
      }
      // The schema gives a laser robot neither a projectile nor an attack clip, so the reach and
      // hit frame checks have nothing to work on.
      if (!robot || robot->kind == Kind::LaserRobot) continue;
      Reach(at, robot->projectile, pet.AttackRange);
      // AtkSpd counts attacks per second, so 2 means an interval of 0.5 s, and a hit frame at 0.5
      // s or later is reported. The test for above 0 comes first to keep the division valid. A
      // robot without a hit frame gives 0 and passes.
      if (pet.AtkSpd > 0 && robot->HitFrameTime() >= 1.f / pet.AtkSpd) {
        problems_.push_back(at + ": the attack clip's hit frame at " + Num(robot->HitFrameTime()) +
                            " s comes after the pet's attack interval of " + Num(1.f / pet.AtkSpd) + " s");
      }
    }
  }

  void Heads(const TrainHeadData& heads) {
    for (const auto& [id, head] : heads.TrainHeads) {
      // A head without a skill needs no template. For the others the name is built from the id, so
      // head 3 must have skill_train_head_3.
      if (head.skillData.Skill == TrainHeadSkillType::None) continue;
      const std::string at =
          "train head " + std::to_string(id) + " (" + head.Name + ", " + EnumName(head.skillData.Skill) + " skill)";
      const auto* skill = static_cast<const SkillTemplate*>(Expect(at, TrainHeadSkillTemplateName(id), SKILL));
      if (skill) Reach(at, skill->projectile, head.skillData.AttackRange);
    }
  }

  void Missing(const char* table) {
    problems_.push_back(std::string(table) + ": not loaded, its templates cannot be checked");
  }

 private:
  const UnitTemplateLibrary& library_;
  // Borrowed from the caller, which reads the list after the last check and must keep it alive as
  // long as the checker.
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckGameDataTemplates(const UnitTemplateLibrary& library, const GameDataSet& data) {
  std::vector<std::string> problems;
  GameDataChecker check(library, problems);
  const DataCollection& variants = data.Collection();
  // Every wagon variant is checked, since each may name different templates. Only when the
  // collection holds none is the single table used, reported as variant 0.
  for (int v = 0; v < variants.Count<WagonData>(); ++v) check.Wagons(*variants.GetData<WagonData>(v), v);
  if (variants.Count<WagonData>() == 0) {
    if (const auto wagons = data.Get<WagonData>()) {
      check.Wagons(*wagons, 0);
    } else {
      check.Missing("wagon_data");
    }
  }
  // Each table checked when loaded, else said to be missing.
  auto each = [&](const auto& table, const char* name, auto checkTable) {
    if (table) {
      (check.*checkTable)(*table);
    } else {
      check.Missing(name);
    }
  };
  each(data.Get<GameConfig>(), "game_config", &GameDataChecker::Themes);
  each(data.Get<PetData>(), "pet_data", &GameDataChecker::Pets);
  each(data.Get<TrainHeadData>(), "train_head_data", &GameDataChecker::Heads);
  for (const std::string& p : problems) engine::Log::Error(LOG_CATEGORY, p);
  return problems;
}
