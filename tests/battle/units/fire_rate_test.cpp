// The shipped units fire as often per game second whatever the frame step: at 60 frames a second,
// at 15 and at 4 (double speed on a slow machine, the tester's speed), the fastest unit of every
// kind in the data fires the same number of shots over 10 game seconds, give or take one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_content.h"
#include "battle/battle_test_support.h"
#include "battle/core/projectile3d.h"
#include "battle/templates/unit_template_data.h"
#include "battle/units/flame_gun.h"
#include "battle/units/gun.h"
#include "battle/units/multi_shoot_robot.h"
#include "battle/units/robot.h"
#include "battle/units/train_head_skill.h"
#include "profiles/train_head_skill_info.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace {

const std::filesystem::path ASSETS = std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets";
constexpr float STEPS[] = {1.f / 60.f, 1.f / 15.f, 1.f / 4.f};
constexpr double SECONDS = 10;
constexpr float SPACING = 1000;  // between the cases, far beyond every range

// A zombie that takes every hit and never falls.
class StandingZombie : public engine::Component, public IDamageable {
 public:
  void TakeDamage(float, IDamageDealer*) override { ++hits; }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  bool IsDead() const override { return false; }
  int hits = 0;
};

// Counts its launches, so a robot's shots are counted however many barrels it has.
class CountedShot : public Projectile3D {
 public:
  void SetInfo(const ProjectileInfo& info) override {
    Projectile3D::SetInfo(info);
    if (count) ++*count;
  }
  int* count = nullptr;
};

// The shots one unit has fired since it was made.
using ShotCount = std::function<int()>;

struct Fastest {
  std::string name;  // for the failure message
  float rate = 0;    // shots per second by the data
  std::function<ShotCount(engine::Transform& at, StandingZombie& zombie)> make;
};

class FireRateTest : public battle_test::BattleTest {
 protected:
  FireRateTest() {
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    loaded = DataLoader::LoadAll(ASSETS);
    if (loaded.Ok()) content = LoadBattleContent(ASSETS, eng, loaded.data.get());
    eng.GetResources().Register("counted_shot", [this](engine::GameObject& go) {
      go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = go.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(0.1f);
      auto* shot = go.AddComponent<CountedShot>();
      shot->speed = 30;
      shot->liveTimeMax = 2;
      shot->count = &launched;
    });
  }

  StandingZombie& MakeZombie(glm::vec3 at) {
    engine::GameObject& go = eng.CreateGameObject("zombie");
    go.SetLayer(7);
    go.SetTag("Enemy");
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return *go.AddComponent<StandingZombie>();
  }

  // The shots of one unit over SECONDS at each frame step, a zombie in its range all along.
  std::vector<int> ShotsAtEachStep(const Fastest& unit) {
    std::vector<int> counts;
    for (float step : STEPS) {
      x_ += SPACING;
      engine::Transform& at = eng.CreateGameObject("place").GetTransform();
      at.SetPosition({x_, 0.f, 0.f});
      StandingZombie& zombie = MakeZombie({x_ + 3.f, 0.f, 0.f});
      const ShotCount shots = unit.make(at, zombie);
      Advance(SECONDS, step);
      counts.push_back(shots ? shots() : -1);
      // Out of the next cases' way.
      zombie.GetGameObject().SetActive(false);
      at.GetGameObject().SetActive(false);
    }
    return counts;
  }

  // A copy of the unit from its shipped template, riding at `at`.
  template <class T>
  T* Place(const std::string& templ, engine::Transform& at) {
    engine::GameObject* go = eng.GetResources().Instantiate(templ, at);
    T* unit = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(unit, nullptr) << templ;
    return unit;
  }

  ShotCount CountLaunches() {
    const int before = launched;
    return [this, before] { return launched - before; };
  }

  std::vector<Fastest> FastestOfEveryKind() {
    const UnitTemplateLibrary& library = *content.units;
    std::vector<std::pair<UnitTemplateKind, Fastest>> kinds;
    auto keep = [&](UnitTemplateKind kind, const std::string& templ, float rate, auto make) {
      Fastest f{std::string(UnitTemplateKindName(kind)) + " " + templ, rate, std::move(make)};
      for (auto& [k, known] : kinds) {
        if (k != kind) continue;
        if (f.rate > known.rate) known = std::move(f);
        return;
      }
      kinds.emplace_back(kind, std::move(f));
    };

    for (const RawWagon& w : loaded.data->Get<WagonData>()->rawData.rawWagons) {
      const auto kind = library.KindOf(w.GunTemplate);
      if (!kind) continue;
      // The flamethrower's cycle: a cooldown of one interval, then its flame; a burst is its shot.
      const float flame = *kind == UnitTemplateKind::FlameGun ? FlameGun::DEFAULT_FLAME_DURATION : 0.f;
      keep(*kind, w.GunTemplate, 1.f / (1.f / w.AttackSpeed + flame),
           [this, w](engine::Transform& at, StandingZombie&) {
             auto shots = std::make_shared<int>(0);
             if (Gun* gun = Place<Gun>(w.GunTemplate, at)) {
               gun->SetInfo(w.Level, w, false, true);
               gun->onDealDamage.Add([shots](IDamageable*, float) { ++*shots; });
             }
             return ShotCount([shots] { return *shots; });
           });
    }

    const PetData& pets = *loaded.data->Get<PetData>();
    for (const auto& [id, pet] : pets.petsData) {
      const auto kind = library.KindOf(pet.petTemplate);
      const std::optional<PetBattleInfo> info = pets.GetBattleInfo(id, 1);
      if (!kind || !info) continue;
      const bool laser = *kind == UnitTemplateKind::LaserRobot;
      keep(*kind, pet.petTemplate, info->AttackSpeed,
           [this, laser, info, templ = pet.petTemplate](engine::Transform& at, StandingZombie& zombie) {
             Robot* robot = Place<Robot>(templ, at);
             if (robot) robot->SetInfo(*info, &at, false, true);
             // The beam hits directly: its hits are its shots. The others' projectiles are counted
             // as they leave, one a barrel.
             if (laser) return ShotCount([&zombie] { return zombie.hits; });
             if (!robot) return ShotCount();
             robot->projectile = PoolTemplate::Resource("counted_shot");
             auto* multi = dynamic_cast<MultiShootRobot*>(robot);
             const int barrels = multi && !multi->shootPoints.empty() ? static_cast<int>(multi->shootPoints.size()) : 1;
             const ShotCount launches = CountLaunches();
             return ShotCount([launches, barrels] { return launches() / barrels; });
           });
    }

    for (const auto& [id, head] : loaded.data->Get<TrainHeadData>()->TrainHeads) {
      if (head.skillData.Skill == TrainHeadSkillType::None) continue;
      const std::string templ = TrainHeadSkillTemplateName(id);
      keep(UnitTemplateKind::Skill, templ, head.skillData.AtkSpeed,
           [this, templ, data = head.skillData](engine::Transform& at, StandingZombie&) {
             TrainHeadSkill* skill = Place<TrainHeadSkill>(templ, at);
             if (!skill) return ShotCount();
             skill->SetInfo(TrainHeadSkillInfo(data, 1), false, true);
             // One volley: its projectiles, counted as they leave.
             skill->projectile = Kestrel::Core::Runtime::Prefab<Projectile3D>(PoolTemplate::Resource("counted_shot"));
             const int perVolley = std::max(1, data.ProjectileCount);
             const ShotCount launches = CountLaunches();
             return ShotCount([launches, perVolley] { return launches() / perVolley; });
           });
    }
    std::vector<Fastest> out;
    for (auto& [kind, f] : kinds) out.push_back(std::move(f));
    return out;
  }

  DataLoadResult loaded;
  BattleContent content;
  int launched = 0;  // counted shots that ever left
  float x_ = 0;
};

TEST_F(FireRateTest, TheFastestUnitOfEveryKindFiresAsOftenAtEveryFrameStep) {
  ASSERT_TRUE(loaded.Ok()) << JoinDataErrors(loaded.errors);
  ASSERT_TRUE(content.Ok() && content.units);
  const std::vector<Fastest> units = FastestOfEveryKind();
  // Guns, flamethrowers, the three robot kinds and the skills.
  ASSERT_EQ(units.size(), 6u);
  for (const Fastest& unit : units) {
    SCOPED_TRACE(unit.name);
    const std::vector<int> counts = ShotsAtEachStep(unit);
    RecordProperty(unit.name,
                   std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]));
    const double expected = unit.rate * SECONDS;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      SCOPED_TRACE("frame step 1/" + std::to_string(std::lround(1.f / STEPS[i])) + " s");
      EXPECT_LE(std::abs(counts[i] - counts[0]), 1);
      EXPECT_LE(std::abs(counts[i] - expected), 1.0);
    }
  }
}

}  // namespace
