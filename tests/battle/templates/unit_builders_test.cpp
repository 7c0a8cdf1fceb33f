// The shipped battle content loaded as the game loads it, and every unit template built into its
// pooled object: its parts, and what each kind does once it is spawned.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "battle/battle_content.h"
#include "battle/battle_events.h"
#include "battle/battle_test_support.h"
#include "battle/core/agent.h"
#include "battle/core/laser_beam.h"
#include "battle/core/projectile3d.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/progress_bar_sprite.h"
#include "battle/effects/sprite_renderer.h"
#include "battle/effects/vfx.h"
#include "battle/effects/vfx_spawner.h"
#include "battle/effects/world_text.h"
#include "battle/templates/unit_template_builders.h"
#include "battle/templates/unit_template_builders_laser.h"
#include "battle/templates/unit_template_data.h"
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
#include "battle/units/zombie_fsm.h"
#include "core/events/event_manager.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/pool/fast_pool.h"
#include "data/enums/bonus_enums.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/model_asset.h"
#include "engine/render/model_renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "progression/bonus_stat_calculator.h"

using namespace Kestrel::Core::Runtime;
using Kind = UnitTemplateKind;

namespace {

// Every fixture starts from these shipped assets and must leave them unchanged. BrokenContentTest
// copies the folders it needs to a temporary place before it edits or deletes anything.
const std::filesystem::path ASSETS = std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets";
// StepUntil advances by this much, so a time read with Now() after it can lag the real event by up
// to one frame. The timing checks below state their slack in multiples of it.
constexpr float FRAME = 1.f / 60.f;
// Used only as slack for the projectile lifetimes, not to step the engine.
constexpr float FIXED_STEP = 0.02f;
// For values that went through arithmetic, such as a size times the template's scale. Values
// carried over unchanged are compared with EXPECT_EQ instead.
constexpr float EPS = 1e-4f;

// Used as the failure message of the content checks, so a failing run prints each loading problem
// on its own line. An empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The game data, read once for the whole suite (it is only read).
const DataLoadResult& ShippedData() {
  // Loaded on the first call and kept until the process ends, so all fixtures share one copy.
  // Loading problems stay in the result, and callers must check Ok() before they rely on data. A
  // test that needs different values copies the config first, as the spoilt game data test does.
  static const DataLoadResult data = DataLoader::LoadAll(ASSETS);
  return data;
}

// Stands where a zombie would: on the enemy layer, tagged, hittable.
class FakeZombie : public engine::Component, public IDamageable {
 public:
  // Keeps the amount of each hit in order instead of lowering any health, so tests can check both
  // how many hits landed and how much each one dealt.
  void TakeDamage(float damage, IDamageDealer*) override { hits.push_back(damage); }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  // However often it is hit, it still counts as a living target. Tests end its part by
  // deactivating its object.
  bool IsDead() const override { return false; }
  std::vector<float> hits;
};

// Fires at the enemy layer from where it stands.
class FakeDealer : public engine::Component, public IDamageDealer {
 public:
  glm::vec3 AttackPoint() override { return GetTransform().Position(); }
  std::string_view TargetTag() const override { return "Enemy"; }
  // A mask with just bit 7 set, which is 128. The bit and the tag above have to agree with the
  // layer and tag that AddTarget gives its objects, or the dealer's shots would not count them as
  // targets.
  int TargetLayerMask() const override { return 1 << 7; }
};

// Gives each test an engine with the shipped templates registered, neutral bonus multipliers and a
// navmesh around the origin. The game data is shared across tests, but the content is loaded anew
// each time because its templates are registered in this test's engine.
class UnitBuildersTest : public battle_test::BattleTest {
 protected:
  UnitBuildersTest() {
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    // The calculator is a singleton and outlives a single test. The zombie test raises
    // CriticalRate to 100 on this same instance, so the values are written afresh here. Attack at
    // 1 leaves damage unscaled, which lets the gun test compare a hit directly with the level's
    // Damage.
    BonusStatCalculator& bonus = BonusStatCalculator::Instance();
    bonus.bonusStatMultipliers[BonusStatType::Attack] = 1;
    bonus.bonusStatMultipliers[BonusStatType::Gold] = 1;
    bonus.bonusStatMultipliers[BonusStatType::CriticalRate] = -1;  // no draw is at or below it
    bonus.bonusStatMultipliers[BonusStatType::CriticalDmg] = 0;

    // A constructor cannot use the ASSERT macros because they return from the function, so a
    // failure here is recorded and setup carries on. The tests therefore assert content.Ok()
    // themselves before using the content.
    EXPECT_TRUE(ShippedData().Ok()) << JoinDataErrors(ShippedData().errors);
    content = LoadBattleContent(ASSETS, eng, ShippedData().data.get());

    engine::NavMeshGround ground;
    // A flat 60 by 60 square centred on the origin, where the tests spawn their units. Zombies
    // carry a NavMeshAgent and need ground beneath them. At the cell size of 0.25 this comes to
    // 240 cells along each side.
    ground.AddRectangle({-30, 0, -30}, {30, 0, 30});
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.25f;
    EXPECT_TRUE(engine::NavigationWorld::Of(eng).Build(ground, {}, settings));
  }

  // Dereferences content.units, which stays null when a unit file fails to load. Call it only
  // after content.Ok() or content.units has been asserted.
  const UnitTemplateLibrary& Library() const { return *content.units; }
  const GameDataSet& Data() const { return *ShippedData().data; }

  template <class T>
  std::vector<const T*> All(const UnitTemplateLibrary::Table<T>& table) const {
    // The pointers refer to entries of the library's own table, so they are valid only while
    // content is alive and its tables are not changed.
    std::vector<const T*> out;
    for (const auto& [name, unit] : table) out.push_back(&unit);
    return out;
  }

  // The tag, layer and collider are what make the object a target; FakeZombie then records the
  // hits. The object stays in the scene, so a test that loops over units must deactivate it before
  // the next round or later shots could still find it.
  FakeZombie& AddTarget(const glm::vec3& at) {
    engine::GameObject& go = eng.CreateGameObject("target");
    go.SetTag("Enemy");
    go.SetLayer(7);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    return *go.AddComponent<FakeZombie>();
  }
  // Has no collider, so a projectile launched from its position does not start out touching its
  // own dealer.
  FakeDealer& AddDealer(const glm::vec3& at) {
    engine::GameObject& go = eng.CreateGameObject("dealer");
    go.GetTransform().SetPosition(at);
    return *go.AddComponent<FakeDealer>();
  }

  // Active objects named `name` that carry T.
  template <class T>
  int ActiveNamed(const std::string& name) const {
    // Copies waiting in a pool bear the same name as the spawned ones. The count is right because
    // the search covers active objects only, so a preloaded pool does not add to it.
    int n = 0;
    for (T* t : eng.FindObjectsOfType<T>()) n += t->GetGameObject().Name() == name ? 1 : 0;
    return n;
  }
  template <class T>
  T* FirstActiveNamed(const std::string& name) const {
    // When several objects match, the one found first wins. The zombie test waits until no effects
    // are left before each unit, so the text it finds here belongs to the current hit.
    for (T* t : eng.FindObjectsOfType<T>()) {
      if (t->GetGameObject().Name() == name) return t;
    }
    return nullptr;
  }
  double Now() const { return eng.GetTime().TimeSinceStart(); }
  // Steps frames until done() or the time is up; false when it never held.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    // The condition is checked before each step, so one that already holds costs no time. With
    // 0.04 s, frames are stepped at 0, 0.017 and 0.033, and the last check happens at 0.05. Once
    // the condition returns true it is not called again, so callers can record times and counts
    // inside it.
    const double end = Now() + seconds;
    while (Now() < end) {
      if (done()) return true;
      eng.Step(FRAME);
    }
    // The final step may carry the clock past the end, so what happened during that frame still
    // gets one check.
    return done();
  }

  // Looks for the child that holds the model and the scale. It returns null when there is none,
  // which ExpectBody turns into a test failure.
  static engine::GameObject* Body(engine::GameObject& go) {
    engine::Transform* t = go.GetTransform().Find(UnitParts::BODY);
    return t ? &t->GetGameObject() : nullptr;
  }
  static engine::GameObject* Child(engine::GameObject& go, const std::string& path) {
    engine::Transform* t = go.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }

  // Owns the template library, the models and the state machines. Templates returned by Library()
  // and All(), and the machine pointers compared in ExpectZombie, refer into it.
  BattleContent content;
};

// --- loading --------------------------------------------------------------------------------

TEST_F(UnitBuildersTest, ShippedContentLoadsWithoutAnyProblemAndRegistersEveryTemplate) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  ASSERT_TRUE(content.units);
  ASSERT_TRUE(content.models);
  ASSERT_TRUE(content.machines && content.machines->Ok());
  EXPECT_GT(content.models->Models().size(), 0u);
  // Equal counts, together with the lookup of each registered name below, show that registration
  // and library cover the same templates. A template that was loaded but not registered would make
  // the counts differ.
  EXPECT_EQ(content.registered.size(), Library().Size());
  for (const auto& name : content.registered) {
    EXPECT_TRUE(Library().Find(name)) << name;
    EXPECT_TRUE(eng.GetResources().Has(name)) << name;
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// A fresh engine with nothing loaded yet.
class BattleContentTest : public ::testing::Test {
 protected:
  // The fixed seed keeps random choices the same from run to run. Console logging is off because
  // these tests provoke loading errors on purpose; the engine's log can still be queried, as the
  // broken file test does.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(BattleContentTest, TheMapsRegistrationRunsLastWithTheLoadedModelsAndItsProblemsAreKept) {
  engine::Engine* seenEngine = nullptr;
  std::filesystem::path seenDir;
  const engine::ModelLibrary* seenModels = nullptr;
  bool unitsWereThere = false;
  // No game data is passed, so its template names are not checked against the library. The only
  // problem left to report is the one returned by the callback.
  BattleContent again = LoadBattleContent(ASSETS, eng, nullptr,
                                          [&](engine::Engine& e, const std::filesystem::path& dir,
                                              const engine::ModelLibrary* models) -> std::vector<std::string> {
                                            seenEngine = &e;
                                            seenDir = dir;
                                            seenModels = models;
                                            // Has to be read inside the callback. Once
                                            // LoadBattleContent returns, the units are registered
                                            // whatever the order was, so a later check could not
                                            // show that they came before the maps.
                                            unitsWereThere = e.GetResources().Has("zombie_small_1");
                                            return {"maps/broken.json: /track: expected two points or more"};
                                          });
  EXPECT_EQ(seenEngine, &eng);
  EXPECT_EQ(seenDir, ASSETS);
  EXPECT_EQ(seenModels, again.models.get());
  EXPECT_TRUE(seenModels && seenModels->Find("unit_shadow"));
  EXPECT_TRUE(unitsWereThere);
  // Comparing the whole list shows two things at once: the callback's message is kept word for
  // word, and loading the shipped content adds no problem of its own.
  EXPECT_EQ(again.errors, std::vector<std::string>{"maps/broken.json: /track: expected two points or more"});
  EXPECT_FALSE(again.Ok());
}

TEST_F(BattleContentTest, ProblemsBetweenTheGameDataAndTheTemplatesAreReported) {
  ASSERT_TRUE(ShippedData().Ok()) << JoinDataErrors(ShippedData().errors);
  const GameDataSet& shipped = *ShippedData().data;
  GameDataSet spoilt;
  // ShippedData is shared by the whole run and must not change, so the config is copied before it
  // is altered. The other sets are used as they are.
  auto config = std::make_shared<GameConfig>(*shipped.Get<GameConfig>());
  // The two changes cover different cases: a name that no template has, and a name that exists but
  // belongs to the wrong kind. The normal zombie is reported before the boss, which the checks on
  // errors[0] and errors[1] depend on.
  config->themeZombieData.at(0).normalZombieTemplates.at(0) = "zombie_nobody";
  config->themeZombieData.at(0).bossZombieTemplates.at(0) = "zombie_small_1";  // a zombie, not a boss
  spoilt.Put(config);
  spoilt.Put(shipped.Get<PetData>());
  spoilt.Put(shipped.Get<TrainHeadData>());
  spoilt.Put(shipped.Get<WagonData>());

  const BattleContent checked = LoadBattleContent(ASSETS, eng, &spoilt);
  ASSERT_EQ(checked.errors.size(), 2u) << Lines(checked.errors);
  EXPECT_NE(checked.errors[0].find("no unit template named \"zombie_nobody\""), std::string::npos);
  EXPECT_NE(checked.errors[1].find("\"zombie_small_1\" is a zombie template, expected a boss template"),
            std::string::npos);
  // The templates themselves are sound: they are all there for the game's own report.
  EXPECT_EQ(checked.registered.size(), checked.units->Size());
}

// Loads from a private copy of the asset folders, so a test can rewrite or delete files without
// touching the shipped ones. Tests must make their change before they call LoadBattleContent,
// which reads the files.
class BrokenContentTest : public ::testing::Test {
 protected:
  // A copy of the shipped models, machines and units with one unit file rewritten.
  BrokenContentTest() {
    // Own folder per test and process: ctest runs the cases side by side.
    dir = std::filesystem::temp_directory_path() /
          ("caboose_broken_units_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind by an interrupted run with the same process id would make the copy
    // below fail, because copying without an overwrite option throws when a file already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* sub : {"models", "fsm", "units"}) {
      std::filesystem::copy(ASSETS / sub, dir / sub, std::filesystem::copy_options::recursive);
    }
  }
  // Runs after a failed test as well, so the copies do not pile up in the temporary folder.
  ~BrokenContentTest() override { std::filesystem::remove_all(dir); }

  // Replaces the first occurrence only, and the text must match exactly, spaces included. If the
  // text is absent or the file cannot be read, the search finds nothing and the assertion fails.
  // That leaves this helper but not the calling test, which goes on with the file unchanged.
  void Rewrite(const std::string& file, const std::string& from, const std::string& to) {
    const std::filesystem::path path = dir / "units" / file;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << s;
  }

  std::filesystem::path dir;
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(BrokenContentTest, ABrokenUnitFileReportsWhereAndWhatAndNoUnitIsRegistered) {
  // The first projectile's lifetime made endless.
  Rewrite("projectiles.json", "\"liveTimeMax\": 1.2", "\"liveTimeMax\": -1");
  const BattleContent broken = LoadBattleContent(dir, eng, nullptr);
  ASSERT_FALSE(broken.Ok());
  bool named = false;
  for (const auto& e : broken.errors) {
    // A single message has to carry the file, the path to the field and the value that was found.
    // Testing both parts on the same string keeps two unrelated errors from passing together.
    named |= e.starts_with("units/projectiles.json: /templates/0/liveTimeMax: expected") &&
             e.find("found -1") != std::string::npos;
  }
  EXPECT_TRUE(named) << Lines(broken.errors);
  // One bad field drops the whole library, not just its own template. The names checked below
  // include a zombie, a gun and an effect, none of which was edited, and they must be unregistered
  // too.
  EXPECT_FALSE(broken.units);
  EXPECT_TRUE(broken.registered.empty());
  for (const char* name : {"bullet_pistol", "bullet_twin_pistol", "zombie_small_1", "gun_pistol", "fx_hit"}) {
    EXPECT_FALSE(eng.GetResources().Has(name)) << name;
  }
  // The problem has to reach the engine's log as well as the returned list.
  EXPECT_GE(eng.GetLog().Count(engine::LogLevel::Error, "liveTimeMax"), 1u);
}

TEST_F(BrokenContentTest, MissingMachinesLeaveOutTheZombiesOnlyAndSayWhy) {
  std::filesystem::remove(dir / "fsm" / "boss.json");
  const BattleContent content = LoadBattleContent(dir, eng, nullptr);
  ASSERT_TRUE(content.units);
  int bossErrors = 0;
  for (const auto& [name, unit] : content.units->Zombies()) {
    const bool boss = unit.kind == Kind::Boss;
    // The library still holds the bosses, since their unit files are sound; only their
    // registration is left out. The other zombies run on a different machine and stay registered.
    EXPECT_EQ(eng.GetResources().Has(name), !boss) << name;
    for (const auto& e : content.errors) {
      // Adds 1 only for a boss whose quoted name and missing machine appear in the same message.
      // The quotes keep a name from matching inside a longer one.
      bossErrors += boss && e.find("\"" + name + "\"") != std::string::npos &&
                    e.find("no fsm/boss.json machine") != std::string::npos;
    }
  }
  // One message for each shipped boss template, so this number has to follow when bosses are added
  // or removed.
  EXPECT_EQ(bossErrors, 3);
  EXPECT_TRUE(eng.GetResources().Has("bullet_pistol"));
  EXPECT_TRUE(eng.GetResources().Has("zombie_small_1"));
}

TEST_F(BrokenContentTest, ANameAlreadyTakenByAnotherResourceIsNotOverwritten) {
  int otherBuilds = 0;
  // Takes the name before the content is loaded. The counter then tells which of the two builders
  // the name leads to: instantiating it below must raise the counter to 1.
  eng.GetResources().Register("fx_hit", [&](engine::GameObject&) { ++otherBuilds; });
  const BattleContent content = LoadBattleContent(dir, eng, nullptr);
  ASSERT_EQ(content.errors.size(), 1u) << Lines(content.errors);
  EXPECT_NE(content.errors[0].find("template \"fx_hit\": the name is already registered"), std::string::npos);
  eng.GetResources().Instantiate("fx_hit");
  EXPECT_EQ(otherBuilds, 1);
}

// --- every template: spawned from its pool, with the parts of its kind -----------------------

class TemplatePartsTest : public UnitBuildersTest {
 protected:
  // The template's scale sits on the body child while the root stays at 1. Parts on the root, such
  // as colliders, therefore get no scaling from the transform and need sizes already multiplied by
  // the scale, as ExpectCollider checks.
  void ExpectBody(engine::GameObject& go, const UnitTemplate& unit) {
    engine::GameObject* body = Body(go);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->GetTransform().LocalScale().x, unit.scale, EPS);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(1.f)) << "the root is the spawner's to scale";
    auto* model = body->GetComponent<engine::ModelRenderer>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Model(), unit.model);
    EXPECT_EQ(model->Tint(), unit.tint);
  }
  void ExpectCollider(engine::GameObject& go, const UnitTemplate& unit) {
    auto* col = go.GetComponent<engine::Collider>();
    ASSERT_TRUE(col && unit.collider);
    EXPECT_EQ(col->Type(), unit.collider->shape);
    EXPECT_EQ(col->IsTrigger(), unit.collider->trigger);
    EXPECT_TRUE(col->InWorld());
    // The root is unscaled, so the sizes must come out already multiplied. A template radius of
    // 0.4 at scale 1.5 has to give a collider radius of 0.6.
    if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(col)) {
      EXPECT_NEAR(capsule->Radius(), unit.collider->radius * unit.scale, EPS);
      EXPECT_NEAR(capsule->Height(), unit.collider->height * unit.scale, EPS);
    } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(col)) {
      EXPECT_NEAR(sphere->Radius(), unit.collider->radius * unit.scale, EPS);
    }
    EXPECT_NEAR(glm::distance(col->Center(), unit.collider->center * unit.scale), 0.f, EPS);
    auto* rigid = go.GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(rigid);
    EXPECT_TRUE(rigid->IsKinematic());
  }

  void ExpectProjectile(engine::GameObject& go, const ProjectileTemplate& unit) {
    ExpectBody(go, unit);
    ExpectCollider(go, unit);
    auto* shot = go.GetComponent<Projectile3D>();
    ASSERT_TRUE(shot);
    // Missile3D derives from Projectile3D, so GetComponent finds it under the base type too.
    // Comparing exact types catches a builder that adds the plain class for a missile or an
    // instant projectile.
    const std::type_info& type = unit.kind == Kind::Missile             ? typeid(Missile3D)
                                 : unit.kind == Kind::InstantProjectile ? typeid(InstantProjectile3D)
                                                                        : typeid(Projectile3D);
    EXPECT_EQ(typeid(*shot), type);
    EXPECT_EQ(shot->speed, unit.speed);
    EXPECT_EQ(shot->liveTimeMax, unit.liveTimeMax);
    EXPECT_EQ(shot->waitDestroyTime, unit.waitDestroyTime);
    EXPECT_EQ(shot->collider, go.GetComponent<engine::Collider>());
    if (auto* missile = dynamic_cast<Missile3D*>(shot)) {
      EXPECT_EQ(missile->moveStraightTime, unit.moveStraightTime);
      EXPECT_EQ(missile->autoFindTarget, unit.autoFindTarget);
    }
    auto* spawner = go.GetComponent<VfxSpawner>();
    // The spawner and the listener on onHit come as a pair: both are present when the template
    // names a hit effect, and neither is when it does not. A count of exactly 1 also rules out a
    // second subscription, which would show the effect twice.
    EXPECT_EQ(spawner != nullptr, !unit.hitEffect.empty());
    if (spawner) { EXPECT_EQ(spawner->vfx.Name(), unit.hitEffect); }
    EXPECT_EQ(shot->onHit.Count(), unit.hitEffect.empty() ? 0u : 1u);
  }

  void ExpectVfx(engine::GameObject& go, const VfxTemplate& unit) {
    auto* vfx = go.GetComponent<Vfx>();
    ASSERT_TRUE(vfx);
    EXPECT_EQ(vfx->selfStop, unit.selfStop);
    EXPECT_EQ(vfx->waitToStopTime, unit.waitToStopTime);
    EXPECT_EQ(vfx->waitToDestroyTime, unit.waitToDestroyTime);
    // A fly text shares the stop and destroy times of other effects, which is why both kinds are
    // checked here. It shows text instead of a model, so the body and emitter checks further down
    // do not apply to it.
    if (unit.kind == Kind::FlyText) {
      const auto& text = static_cast<const FlyTextTemplate&>(unit);
      auto* fly = dynamic_cast<FlyTextVfx*>(vfx);
      ASSERT_TRUE(fly && fly->text);
      EXPECT_NEAR(fly->originFontSize, text.originFontSize * text.scale, EPS);
      EXPECT_EQ(fly->defaultColor, text.defaultColor);
      return;
    }
    ExpectBody(go, unit);
    ASSERT_EQ(vfx->particleSystems.size(), 1u);
    // No frame has been stepped since the spawn, so the effect must start emitting as part of
    // coming out of its pool.
    EXPECT_TRUE(vfx->particleSystems[0]->IsEmitting());
  }

  void ExpectHpBar(engine::GameObject& go, const HpBarTemplate& unit) {
    auto* bar = go.GetComponent<ProgressBarSprite>();
    ASSERT_TRUE(bar && bar->filler && bar->background);
    const float s = unit.scale;
    EXPECT_NEAR(bar->background->size.x, unit.size.x * s, EPS);
    EXPECT_EQ(bar->background->color, unit.backgroundColor);
    // A fresh bar shows the upper end of its range. With a fillerRange of 0 to 2 and a scale of
    // 0.5, the filler starts 1 wide.
    EXPECT_NEAR(bar->filler->size.x, unit.fillerRange.y * s, EPS) << "full until it is told otherwise";
    EXPECT_NEAR(bar->filler->size.y, unit.fillerHeight * s, EPS);
    EXPECT_NEAR(bar->fillerRange.x, unit.fillerRange.x * s, EPS);
    EXPECT_EQ(bar->useTween, unit.useTween);
    EXPECT_EQ(bar->useGradient, unit.useGradient);
    EXPECT_EQ(bar->gradient.Keys().size(), unit.gradient.size());
  }

  void ExpectZombie(engine::GameObject& go, const ZombieTemplate& unit) {
    const bool boss = unit.kind == Kind::Boss;
    ExpectBody(go, unit);
    ExpectCollider(go, unit);
    auto* soldier = go.GetComponent<Soldier>();
    ASSERT_TRUE(soldier);
    EXPECT_EQ(dynamic_cast<BossZombie*>(soldier) != nullptr, boss);
    ASSERT_TRUE(soldier->damageable && soldier->damageDealer && soldier->soldierAction && soldier->fsmBehaviour);
    EXPECT_EQ(typeid(*soldier->damageDealer), typeid(AgentDamageDealer));
    // Compares addresses, not contents: zombies of one kind run on the same shared machine from
    // the loaded content instead of each owning a copy.
    EXPECT_EQ(soldier->fsmBehaviour->StateMachine(),
              (boss ? content.machines->boss : content.machines->zombie).get());
    EXPECT_EQ(soldier->goldText.Name(), unit.goldText);
    ASSERT_TRUE(soldier->shadow);
    EXPECT_EQ(soldier->shadow->GetGameObject().GetComponent<engine::ModelRenderer>()->Model(), unit.shadow.model);

    AgentDamageable& damageable = *soldier->damageable;
    EXPECT_EQ(damageable.col, go.GetComponent<engine::Collider>());
    EXPECT_EQ(damageable.critVfx.Name(), unit.critEffect);
    EXPECT_EQ(damageable.damageTxt.Name(), unit.damageText);
    EXPECT_EQ(damageable.damageColor, unit.damageColor);
    // Above the feet: the pathfinding agent has put the feet on the navmesh.
    const float feet = go.GetTransform().Position().y;
    // Measured from the feet instead of from zero. A height of 1.2 at scale 1.5 must put the
    // target point 1.8 above them.
    EXPECT_NEAR(damageable.TargetPoint()->Position().y - feet, unit.targetPointHeight * unit.scale, EPS);
    EXPECT_EQ(damageable.onTakeDamage.Count(), boss ? 2u : 1u) << "the hit effect, and the boss's bar";
    EXPECT_EQ(damageable.onDead.Count(), 1u);

    auto* visual = go.GetComponent<SoldierVisualEffect>();
    ASSERT_TRUE(visual);
    EXPECT_EQ(visual->hitVfx.Name(), unit.hitEffect);
    EXPECT_EQ(visual->muzzleVfx.Name(), unit.attackEffect);
    EXPECT_EQ(visual->disappearVfx.Name(), unit.disappearEffect);

    engine::Animator* animator = soldier->soldierAction->animator;
    ASSERT_TRUE(animator);
    // The animator belongs on the body, not on the root. The hit frame component is then looked up
    // on that same object.
    EXPECT_EQ(&animator->GetGameObject(), Body(go));
    for (const char* p : {"Move", "Attack", "AttackSpeed", "Die", "Idle", "Win", "Lose"}) {
      EXPECT_TRUE(animator->HasParameter(p)) << p;
    }
    ASSERT_TRUE(animator->FindAttackClip());
    EXPECT_EQ(animator->FindAttackClip()->name, unit.attackClip.name);
    auto* hitFrame = animator->GetGameObject().GetComponent<ZombieAnimationEvent>();
    ASSERT_TRUE(hitFrame);
    EXPECT_EQ(hitFrame->onDealDamage.Count(), boss ? 2u : 1u) << "the attack effect, and the boss's barrier shake";
    EXPECT_TRUE(go.GetComponent<engine::NavMeshAgent>());
    EXPECT_EQ(soldier->soldierAction->pathFinder, go.GetComponent<engine::NavMeshAgent>());
    if (boss) {
      ProgressBarSprite* bar = static_cast<BossZombie*>(soldier)->hpBar;
      ASSERT_TRUE(bar);
      EXPECT_NEAR(bar->GetTransform().Position().y - feet, unit.hpBarHeight * unit.scale, EPS);
    }
  }

  void ExpectGun(engine::GameObject& go, const GunTemplate& unit) {
    ExpectBody(go, unit);
    auto* gun = go.GetComponent<Gun>();
    ASSERT_TRUE(gun && gun->shootPoint && gun->renderer);
    EXPECT_EQ(gun->renderer->Model(), unit.model);
    // A world position can be compared with a local offset here only because the template test
    // spawns each object at the origin without rotation. The same holds for the shoot points of
    // robots and skills below.
    EXPECT_NEAR(glm::distance(gun->shootPoint->Position(), unit.muzzleOffset * unit.scale), 0.f, EPS);
    EXPECT_EQ(gun->rotateSpeed, unit.rotateSpeed);
    auto* flame = dynamic_cast<FlameGun*>(gun);
    EXPECT_EQ(flame != nullptr, unit.kind == Kind::FlameGun);
    if (!flame) return;
    ASSERT_TRUE(flame->flameCollider);
    EXPECT_EQ(flame->flameCollider->Size(), unit.flameTriggerSize);
    EXPECT_TRUE(flame->flameCollider->IsTrigger());
    EXPECT_FALSE(flame->flameCollider->Enabled()) << "no flame before the first burst";
    EXPECT_EQ(flame->flameDuration, unit.flameDuration);
  }

  void ExpectRobot(engine::GameObject& go, const RobotTemplate& unit) {
    ExpectBody(go, unit);
    auto* robot = go.GetComponent<Robot>();
    ASSERT_TRUE(robot && robot->animator && robot->shadow && robot->shootPoint);
    const std::type_info& type = unit.kind == Kind::LaserRobot        ? typeid(LaserRobot)
                                 : unit.kind == Kind::MultiShootRobot ? typeid(MultiShootRobot)
                                                                      : typeid(Robot);
    EXPECT_EQ(typeid(*robot), type);
    EXPECT_NEAR(glm::distance(robot->shootPoint->Position(), unit.shootPoints[0] * unit.scale), 0.f, EPS);
    EXPECT_EQ(robot->moveSpeed, unit.moveSpeed);
    EXPECT_EQ(robot->rotateSpeed, unit.rotateSpeed);
    // The clip is optional. A robot with one has the Attack parameter and holds its shot until the
    // hit frame; without one, both must be absent, or the robot would wait for a frame that never
    // comes.
    EXPECT_EQ(robot->animator->HasParameter("Attack"), unit.attackClip.has_value());
    EXPECT_EQ(robot->AttackWaitsForHitFrame(), unit.attackClip.has_value());
    if (auto* laser = dynamic_cast<LaserRobot*>(robot)) {
      ASSERT_TRUE(laser->laserBeam && unit.laserBeam);
      EXPECT_EQ(laser->laserBeam->beamEndOffset, unit.laserBeam->beamEndOffset);
      EXPECT_EQ(laser->laserBeam->beam.width, unit.laserBeam->width);
      EXPECT_EQ(laser->laserBeam->beam.color, unit.laserBeam->color);
      auto* ends = laser->laserBeam->GetGameObject().GetComponent<LaserBeamEndEffects>();
      ASSERT_TRUE(ends);
      EXPECT_EQ(ends->startEffect.Name(), unit.laserBeam->startEffect);
      EXPECT_EQ(ends->endEffect.Name(), unit.laserBeam->endEffect);
      // A laser robot deals its damage through the beam, so the projectile, muzzle and barrel
      // checks below are for the other robots.
      return;
    }
    EXPECT_EQ(robot->projectile.Name(), unit.projectile);
    EXPECT_EQ(robot->muzzle.Name(), unit.muzzle);
    EXPECT_EQ(robot->moveType, unit.projectileMove);
    EXPECT_EQ(robot->bulletScale, unit.bulletScale);
    if (auto* multi = dynamic_cast<MultiShootRobot*>(robot)) {
      ASSERT_EQ(multi->shootPoints.size(), unit.shootPoints.size());
      for (std::size_t i = 0; i < unit.shootPoints.size(); ++i) {
        EXPECT_NEAR(glm::distance(multi->shootPoints[i]->Position(), unit.shootPoints[i] * unit.scale), 0.f, EPS);
      }
    }
  }

  void ExpectSkill(engine::GameObject& go, const SkillTemplate& unit) {
    ExpectBody(go, unit);
    auto* skill = go.GetComponent<TrainHeadSkill>();
    ASSERT_TRUE(skill && skill->shootPoint);
    EXPECT_EQ(skill->projectile.Template().Name(), unit.projectile);
    EXPECT_EQ(skill->muzzleFx.Name(), unit.muzzle);
    EXPECT_EQ(skill->projectileMove, unit.projectileMove);
    EXPECT_EQ(skill->spawnProjectileInSequence, unit.spawnProjectileInSequence);
    EXPECT_EQ(skill->spawnInterval, unit.spawnInterval);
    EXPECT_EQ(skill->IsRandomAngle, unit.IsRandomAngle);
    EXPECT_EQ(skill->spawnDeltaAngle, unit.spawnDeltaAngle);
    EXPECT_EQ(skill->animator != nullptr, unit.attackClip.has_value());
    if (skill->animator) { EXPECT_TRUE(skill->AttackWaitsForHitFrame()); }
    // Turns +Z by the template's Euler angles to get the direction the shoot point should face; a
    // rotation of 0, 90, 0 gives +X. The wider tolerance allows for rounding through the
    // trigonometry and the parent's transform.
    const glm::vec3 forward = engine::QuaternionFromEuler(unit.shootRotation) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(skill->shootPoint->Forward(), forward), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(skill->shootPoint->Position(), unit.shootPoint * unit.scale), 0.f, EPS);
  }

  void ExpectParts(engine::GameObject& go, const UnitTemplate& unit) {
    // The template arrives as its base type, so each case fetches the full one by name from the
    // table of its kind. A new kind needs a case here, or its template passes without having any
    // parts checked.
    switch (unit.kind) {
      case Kind::Projectile:
      case Kind::Missile:
      case Kind::InstantProjectile: ExpectProjectile(go, *Library().FindProjectile(unit.name)); break;
      case Kind::Vfx: ExpectVfx(go, *Library().FindVfx(unit.name)); break;
      case Kind::FlyText: ExpectVfx(go, *Library().FindFlyText(unit.name)); break;
      case Kind::HpBar: ExpectHpBar(go, *Library().FindHpBar(unit.name)); break;
      case Kind::Zombie:
      case Kind::Boss: ExpectZombie(go, *Library().FindZombie(unit.name)); break;
      case Kind::Gun:
      case Kind::FlameGun: ExpectGun(go, *Library().FindGun(unit.name)); break;
      case Kind::Robot:
      case Kind::LaserRobot:
      case Kind::MultiShootRobot: ExpectRobot(go, *Library().FindRobot(unit.name)); break;
      case Kind::Skill: ExpectSkill(go, *Library().FindSkill(unit.name)); break;
    }
  }
};

TEST_F(TemplatePartsTest, EveryTemplateComesFromItsPoolWithThePartsItsKindNeedsAndGoesBack) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  for (const std::string& name : content.registered) {
    SCOPED_TRACE(name);
    const UnitTemplate* unit = Library().Find(name);
    ASSERT_TRUE(unit);
    FastPool* pool = PoolOf(PoolTemplate::Resource(name));
    ASSERT_TRUE(pool);
    // Read before the spawn, so taking one copy and giving it back must end on the same number.
    // That works only if the pool already held a copy, since a newly built one would raise the
    // count.
    const int cached = pool->Cached();
    EXPECT_GT(cached, 0) << "the pool preloads copies built by the template";
    engine::GameObject* go = pool->FastInstantiate(glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->ActiveInHierarchy());
    // A failed assertion inside the helper returns only from the helper. The object still goes
    // back to its pool and the loop continues, so one run reports every template that is wrong.
    ExpectParts(*go, *unit);
    pool->FastDestroy(go);
    EXPECT_EQ(pool->Cached(), cached);
    EXPECT_FALSE(go->ActiveSelf());
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// --- what each kind does ----------------------------------------------------------------------

TEST_F(UnitBuildersTest, AZombieTakesItsHitsShowsItsEffectsAndDiesBackIntoItsPool) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  auto config = UseGameConfig(std::make_shared<GameConfig>(*Data().Get<GameConfig>()));
  ASSERT_TRUE(config->showDamageTxt) << "the shipped game shows damage texts";
  // Makes each hit critical so that the critical effect must appear. CriticalDmg is still 0, so
  // the damage itself does not grow: a hit of 20 takes 20 and shows "-20".
  BonusStatCalculator::Instance().bonusStatMultipliers[BonusStatType::CriticalRate] = 100;  // every hit
  int deaths = 0;
  EventManager::Instance().AddListener<AgentDeadEvent>(&deaths, [&](AgentDeadEvent&) { ++deaths; });
  FakeDealer& gunner = AddDealer({-4, 1, 0});

  for (const ZombieTemplate* unit : All(Library().Zombies())) {
    SCOPED_TRACE(unit->name);
    // Nothing left over from the unit before: every effect found below is this one's.
    ASSERT_TRUE(StepUntil([&] { return eng.FindObjectsOfType<Vfx>().empty(); }, 5.0));
    const bool boss = unit->kind == Kind::Boss;
    const glm::vec3 at(0.f);
    auto* zombie = FastPoolExtension::Spawn<Soldier>(unit->name, at);
    ASSERT_TRUE(zombie);
    FastPool* pool = PoolOf(PoolTemplate::Resource(unit->name));
    const int cachedBefore = pool->Cached();
    zombie->SetBoss(boss);
    AgentInfo info;
    // Chosen to survive the first hit and not the second. 50 less 20 leaves 30, which puts a
    // boss's bar at 0.6, and the hit of 100 then kills.
    info.Hp = 50;
    info.AttackSpeed = 1;
    info.AttackRange = 1.5f;
    info.MoveSpeed = 1;
    zombie->SetInfo(TeamType::Enemy, info);
    // The destination is the spot where it stands, so it has no way to walk and stays at the
    // origin.
    zombie->destination = at;
    zombie->StartFsm();
    EXPECT_EQ(zombie->GetGameObject().Tag(), boss ? "BossEnemy" : "Enemy");
    EXPECT_EQ(zombie->GetGameObject().Layer(), 7);
    // One attack fills one interval: the clip is paced by its length over 1 / AttackSpeed.
    EXPECT_NEAR(zombie->soldierAction->animator->GetFloat("AttackSpeed"), unit->attackClip.length, EPS);

    // The attack's hit frame shows the attack effect.
    zombie->soldierAction->SetAttack(true);
    EXPECT_TRUE(StepUntil([&] { return ActiveNamed<Vfx>(unit->attackEffect) > 0; }, 2.0));

    zombie->damageable->TakeDamage(20, &gunner);
    EXPECT_NEAR(zombie->info.Hp, 30.f, EPS);
    EXPECT_GE(ActiveNamed<Vfx>(unit->hitEffect), 1);
    EXPECT_GE(ActiveNamed<Vfx>(unit->critEffect), 1);
    FlyTextVfx* text = FirstActiveNamed<FlyTextVfx>(unit->damageText);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text->text, "-20");
    EXPECT_EQ(text->text->color, unit->damageColor);
    if (boss) { EXPECT_NEAR(static_cast<BossZombie*>(zombie)->hpBar->value, 30.f / 50.f, EPS); }

    const int deathsBefore = deaths;
    // No frame is stepped between this call and the checks after it, so the death event and the
    // disappear effect must both come from within TakeDamage. A normal zombie must also be back in
    // its pool by then.
    zombie->damageable->TakeDamage(100, &gunner);
    EXPECT_EQ(deaths, deathsBefore + 1);
    EXPECT_GE(ActiveNamed<Vfx>(unit->disappearEffect), 1);
    if (boss) {
      // The body lies 2 s before it goes back.
      EXPECT_TRUE(zombie->GetGameObject().ActiveSelf());
      Advance(BossZombie::DESPAWN_DELAY + 0.1);
    }
    EXPECT_FALSE(zombie->GetGameObject().ActiveSelf());
    // The count was taken after the spawn, with this zombie already out, so its return adds one.
    EXPECT_EQ(pool->Cached(), cachedBefore + 1);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// Returns the first row that uses the gun. When several levels share a gun, the test therefore
// runs with the first of them in table order. Null means that no level uses it.
const RawWagon* LevelOf(const WagonData& wagons, const std::string& gun) {
  for (const RawWagon& w : wagons.rawData.rawWagons) {
    if (w.GunTemplate == gun) return &w;
  }
  return nullptr;
}

TEST_F(UnitBuildersTest, AGunFiresItsLevelsProjectileAtATargetInRange) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  const WagonData& wagons = *Data().Get<WagonData>();
  for (const GunTemplate* unit : All(Library().Guns())) {
    SCOPED_TRACE(unit->name);
    const RawWagon* level = LevelOf(wagons, unit->name);
    ASSERT_TRUE(level) << "every gun is some wagon level's";
    // Beside the track, where the zombies come from and the flamethrower sprays.
    FakeZombie& target = AddTarget({-3, 0.5f, 0});
    auto* gun = FastPoolExtension::Spawn<Gun>(unit->name, glm::vec3(0.f));
    ASSERT_TRUE(gun);
    int shots = 0;
    int projectilesAtShot = 0;
    int muzzlesAtShot = 0;
    // Counts at the moment of the shot. By the time the target is hit, the projectile or the
    // muzzle effect may already be back in its pool, and a count taken then would miss it.
    gun->onDealDamage.Add([&](IDamageable*, float) {
      ++shots;
      projectilesAtShot = ActiveNamed<Projectile3D>(level->ProjectileTemplate);
      muzzlesAtShot = ActiveNamed<Vfx>(level->MuzzleTemplate);
    });
    gun->SetInfo(level->Level, *level, false, true);
    // Allows one full attack interval plus 3 s for turning and flight. With an AttackSpeed of 2
    // that makes 3.5 s.
    EXPECT_TRUE(StepUntil([&] { return !target.hits.empty(); }, 1.f / level->AttackSpeed + 3.0));
    ASSERT_FALSE(target.hits.empty());
    EXPECT_NEAR(target.hits[0], level->Damage, EPS);
    EXPECT_GE(shots, 1);
    EXPECT_GE(muzzlesAtShot, 1);
    if (unit->kind == Kind::FlameGun) {
      EXPECT_EQ(projectilesAtShot, 0) << "a flamethrower burns through its trigger";
    } else {
      EXPECT_EQ(projectilesAtShot, 1);
    }
    gun->ResetInfo();
    gun->SelfDespawn();
    target.GetGameObject().SetActive(false);
    // Shots of this gun still out must not reach the next gun's target.
    const ProjectileTemplate* shot = Library().FindProjectile(level->ProjectileTemplate);
    // Waits out the longest time a shot can stay in the scene, plus half a second. With a lifetime
    // of 1.2 s and no destroy wait that is 1.7 s. When the level's projectile is not in the
    // library, only the half second remains.
    Advance((shot ? shot->liveTimeMax + shot->waitDestroyTime : 0) + 0.5);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(UnitBuildersTest, AProjectileLaunchedIntoEmptySkyEndsWithinItsLifetime) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  FakeDealer& dealer = AddDealer({0, 50, 0});
  for (const ProjectileTemplate* unit : All(Library().Projectiles())) {
    SCOPED_TRACE(unit->name);
    const glm::vec3 start(0, 50, 0);
    auto* shot = FastPoolExtension::Spawn<Projectile3D>(unit->name, start);
    ASSERT_TRUE(shot);
    const double launched = Now();
    // Aims at a point instead of a target. The end lies about 141 units away, up and forward from
    // a height of 50, so there is nothing to hit and only the lifetime can end the flight.
    shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, &dealer, start, start + glm::vec3(0, 100, 100), 10));
    EXPECT_TRUE(shot->isFlying);
    // Negative means the shot has not ended yet. The condition below stores the time of the first
    // check that finds the object inactive, so the result of StepUntil itself is not needed.
    double ended = -1;
    StepUntil(
        [&] {
          if (!shot->GetGameObject().ActiveSelf()) ended = Now();
          return ended >= 0;
        },
        unit->liveTimeMax + 1.0);
    ASSERT_GE(ended, 0) << "still out after its lifetime";
    EXPECT_GE(ended - launched, unit->liveTimeMax - FIXED_STEP);
    // The shot may end up to one fixed step early, or one fixed step and one frame late. For a
    // lifetime of 1.2 s the accepted range is about 1.18 to 1.237 s.
    EXPECT_LE(ended - launched, unit->liveTimeMax + FIXED_STEP + FRAME);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(UnitBuildersTest, AProjectileThatHitsItsTargetShowsItsHitEffectAndReturns) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  FakeDealer& dealer = AddDealer({0, 1, 0});
  for (const ProjectileTemplate* unit : All(Library().Projectiles())) {
    SCOPED_TRACE(unit->name);
    FakeZombie& target = AddTarget({0, 1, 4});
    const glm::vec3 start(0, 1, 0);
    auto* shot = FastPoolExtension::Spawn<Projectile3D>(unit->name, start);
    ASSERT_TRUE(shot);
    shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, &dealer, start, &target, 25));
    int effectsAtHit = 0;
    EXPECT_TRUE(StepUntil(
        [&] {
          if (target.hits.empty()) return false;
          // Counted in the same check that first sees the hit, because a short effect could be
          // gone a few frames later.
          effectsAtHit = unit->hitEffect.empty() ? 0 : ActiveNamed<Vfx>(unit->hitEffect);
          return true;
        },
        unit->liveTimeMax));
    // Exactly one hit is allowed, so a projectile that damages the target again while it overlaps
    // the collider fails here.
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(target.hits[0], 25.f);
    if (!unit->hitEffect.empty()) { EXPECT_GE(effectsAtHit, 1); }
    EXPECT_TRUE(StepUntil([&] { return !shot->GetGameObject().ActiveSelf(); }, unit->waitDestroyTime + 0.1));
    target.GetGameObject().SetActive(false);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(UnitBuildersTest, AnEffectReturnsToItsPoolByItselfOrOnceItsOwnerStopsIt) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  // Both kinds are pooled effects with the same two wait times, so one loop over the shared base
  // type covers them.
  std::vector<const VfxTemplate*> effects;
  for (const VfxTemplate* v : All(Library().Vfxs())) effects.push_back(v);
  for (const FlyTextTemplate* t : All(Library().FlyTexts())) effects.push_back(t);
  for (const VfxTemplate* unit : effects) {
    SCOPED_TRACE(unit->name);
    auto* vfx = FastPoolExtension::Spawn<Vfx>(unit->name, glm::vec3(0.f));
    ASSERT_TRUE(vfx);
    if (auto* fly = dynamic_cast<FlyTextVfx*>(vfx)) fly->SetText("-12", 1);
    const double spawned = Now();
    const double lasts = unit->waitToStopTime + unit->waitToDestroyTime;
    if (!unit->selfStop) {
      // Five seconds without a return show that the effect does not end by itself. After Stop()
      // only the destroy wait counts, because the stop wait belongs to effects that stop
      // themselves.
      Advance(5);
      EXPECT_TRUE(vfx->GetGameObject().ActiveSelf()) << "its owner stops it";
      vfx->Stop();
    }
    const double stopped = Now();
    EXPECT_TRUE(StepUntil([&] { return !vfx->GetGameObject().ActiveSelf(); }, lasts + 0.1));
    // With waits of 1 s and 0.5 s, an effect that stops itself is due 1.5 s after the spawn, while
    // one stopped by its owner is due 0.5 s after Stop(). StepUntil returns at the first check
    // that finds it inactive, so Now() is the time it went home.
    const double expected = unit->selfStop ? spawned + lasts : stopped + unit->waitToDestroyTime;
    // Each of its waits ends on the first frame past it.
    EXPECT_GE(Now(), expected - EPS);
    EXPECT_LE(Now(), expected + 2 * FRAME + EPS);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(UnitBuildersTest, AHealthBarFollowsItsValue) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  for (const HpBarTemplate* unit : All(Library().HpBars())) {
    SCOPED_TRACE(unit->name);
    auto* bar = FastPoolExtension::Spawn<ProgressBarSprite>(unit->name, glm::vec3(0.f));
    ASSERT_TRUE(bar);
    bar->SetValue(0.25f);
    // The width may be tweened, so the check waits until the tween has surely finished.
    Advance(ProgressBarSprite::WIDTH_TWEEN_SECONDS + 0.1);
    const float s = unit->scale;
    // The value runs linearly between the two ends of the range. For a range of 0.2 to 2.2 at
    // scale 0.5, a value of 0.25 gives 0.5 * (0.2 + 2 * 0.25) = 0.35.
    EXPECT_NEAR(bar->filler->size.x, s * (unit->fillerRange.x + (unit->fillerRange.y - unit->fillerRange.x) * 0.25f),
                1e-3f);
    FastPool* pool = PoolOf(PoolTemplate::Resource(unit->name));
    const int cached = pool->Cached();
    bar->SelfDespawn();
    EXPECT_EQ(pool->Cached(), cached + 1);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// The id is the map's key and is written only when a pet matches. Callers must check for null
// before using it.
const SinglePetData* PetOf(const PetData& pets, const std::string& robot, int& id) {
  for (const auto& [petId, pet] : pets.petsData) {
    if (pet.petTemplate == robot) {
      id = petId;
      return &pet;
    }
  }
  return nullptr;
}

TEST_F(UnitBuildersTest, ARobotFiresOnItsAttackClipsHitFrame) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  const PetData& pets = *Data().Get<PetData>();
  engine::Transform& slot = eng.CreateGameObject("slot").GetTransform();
  for (const RobotTemplate* unit : All(Library().Robots())) {
    SCOPED_TRACE(unit->name);
    int petId = 0;
    ASSERT_TRUE(PetOf(pets, unit->name, petId)) << "every robot is some pet's";
    const std::optional<PetBattleInfo> info = pets.GetBattleInfo(petId, 1);
    ASSERT_TRUE(info);
    FakeZombie& target = AddTarget({-3, 0.5f, 0});
    auto* robot = FastPoolExtension::Spawn<Robot>(unit->name, glm::vec3(0.f));
    ASSERT_TRUE(robot);
    int dealt = 0;
    robot->onDealDamage.Add([&](IDamageable*, float) { ++dealt; });
    robot->SetInfo(*info, &slot, false, true);

    if (unit->kind == Kind::LaserRobot) {
      auto* laser = static_cast<LaserRobot*>(robot);
      auto* ends = laser->laserBeam->GetGameObject().GetComponent<LaserBeamEndEffects>();
      EXPECT_TRUE(StepUntil([&] { return !target.hits.empty(); }, 1.f / info->AttackSpeed + 1.0));
      // The beam must hold the target's own transform, not a copy of its position, so its end can
      // follow a target that moves.
      EXPECT_EQ(laser->laserBeam->EndPoint(), target.TargetPoint());
      ASSERT_TRUE(ends->StartShown() && ends->EndShown());
      EXPECT_EQ(ends->StartShown()->GetGameObject().Name(), unit->laserBeam->startEffect);
      EXPECT_EQ(ends->EndShown()->GetGameObject().Name(), unit->laserBeam->endEffect);
      target.GetGameObject().SetActive(false);
      Advance(0.1);
      EXPECT_FALSE(ends->StartShown()) << "the beam's ends go out with the beam";
      EXPECT_FALSE(ends->EndShown());
    } else {
      const std::size_t barrels = unit->kind == Kind::MultiShootRobot ? unit->shootPoints.size() : 1;
      double attacked = -1;
      double fired = -1;
      int firedCount = 0;
      StepUntil(
          [&] {
            // The attack state is looked at before the projectiles, so a shot in the very first
            // attack frame still records both times, with a difference of 0.
            if (attacked < 0 && robot->animator->IsInState("Attack")) attacked = Now();
            // Counts every active projectile of that name, whoever fired it. The wait at the end
            // of each round clears the last robot's shots so that they are not taken for the next
            // one's.
            firedCount = ActiveNamed<Projectile3D>(unit->projectile);
            if (fired < 0 && firedCount > 0) fired = Now();
            return fired >= 0;
          },
          1.f / info->AttackSpeed + 2.0);
      ASSERT_GE(attacked, 0) << "the attack clip never played";
      ASSERT_GE(fired, 0) << "no shot left";
      // Both times are sampled once per frame, so each can be late by up to a frame.
      EXPECT_NEAR(fired - attacked, unit->HitFrameTime(), 2 * FRAME);
      EXPECT_EQ(firedCount, static_cast<int>(barrels)) << "one shot from every barrel at once";
      // A robot with several barrels does not raise onDealDamage when it fires, unlike the
      // single-barrelled one, so its shots are checked by the projectile count alone.
      EXPECT_EQ(dealt, unit->kind == Kind::MultiShootRobot ? 0 : 1);
      target.GetGameObject().SetActive(false);
    }
    robot->Despawn();
    Advance(2.0);  // the shots of this robot end
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(UnitBuildersTest, ASkillFiresItsWholeVolleyOfItsProjectile) {
  ASSERT_TRUE(content.Ok()) << Lines(content.errors);
  const TrainHeadData& heads = *Data().Get<TrainHeadData>();
  engine::GameObject& head = eng.CreateGameObject("head");
  for (const auto& [id, data] : heads.TrainHeads) {
    if (data.skillData.Skill == TrainHeadSkillType::None) continue;
    const std::string name = TrainHeadSkillTemplateName(id);
    SCOPED_TRACE(name);
    const SkillTemplate* unit = Library().FindSkill(name);
    ASSERT_TRUE(unit);
    // Skills are created directly under the train head instead of coming from a pool, which is why
    // the round ends with Destroy and not with a despawn.
    engine::GameObject* go = eng.GetResources().Instantiate(name, head.GetTransform());
    ASSERT_TRUE(go);
    auto* skill = go->GetComponent<TrainHeadSkill>();
    ASSERT_TRUE(skill);
    FakeZombie& target = AddTarget({-3, 0.5f, 0});
    int launched = 0;
    int projectilesAtFirst = 0;
    skill->onDealDamage.Add([&](IDamageable*, float) {
      // Only the first launch takes the count. In a long volley the early projectiles may already
      // have ended when the last one leaves.
      if (++launched == 1) projectilesAtFirst = ActiveNamed<Projectile3D>(unit->projectile);
    });
    skill->SetInfo(TrainHeadSkillInfo(data.skillData, 1), false, true);
    const int count = data.skillData.ProjectileCount;
    // A sequence of n projectiles has n - 1 gaps: 5 shots at 0.1 s apart take 0.4 s. Otherwise the
    // whole volley leaves at once and adds no time.
    const double volley = unit->spawnProjectileInSequence ? unit->spawnInterval * (count - 1) : 0;
    const double clip = unit->attackClip ? unit->attackClip->length : 0;
    EXPECT_TRUE(StepUntil([&] { return launched >= count; }, 1.f / data.skillData.AtkSpeed + clip + volley + 1.0));
    // StepUntil stops at the first frame that reaches the count, so a volley that launches too
    // many in that frame is caught here.
    EXPECT_EQ(launched, count);
    EXPECT_GE(projectilesAtFirst, 1);
    // Firing is switched off before the clock runs on, so no second volley starts while the
    // launched projectiles end.
    skill->SetFire(false);
    target.GetGameObject().SetActive(false);
    eng.Destroy(go);
    Advance(2.0);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

}  // namespace
