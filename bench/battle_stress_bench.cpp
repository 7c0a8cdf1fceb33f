// One 60 Hz frame of a crowded battle, built the way the game builds it from the shipped assets:
// the gameplay scene on snowfield_junction with the battle controller, a train of 12 level-12
// wagons (their tesla guns firing), 5 pets in the train's bot slots, 300 zombies (or 1000) of
// every normal kind walking from the spawn band to the barrier, and ~400 straight shots flying
// over the map on top of the guns' own.
//
// The zombies have a huge Hp so that none dies and the population stays where it was set. Zombies that
// reached the barrier are sent back to their pool and spawned anew by the controller (outside the
// timed frames, every RECYCLE_FRAMES), so that most of the horde is always walking.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "app/game_manager.h"
#include "app/startup_data.h"
#include "battle/battle_events.h"
#include "battle/controller/game_controller.h"
#include "battle/core/projectile3d.h"
#include "battle/train/train.h"
#include "battle/units/robot.h"
#include "battle/units/soldier.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/fsm/fsm_state.h"
#include "core/pool/fast_pool_extension.h"
#include "data/enums/enemy_type.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/stage_database.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs_store.h"
#include "engine/transform.h"
#include "game/game.h"
#include "profiles/pet_profile.h"
#include "profiles/player_profile.h"

namespace {

constexpr float FRAME = 1.f / 60.f;
constexpr const char* MAP = "snowfield_junction";
constexpr int WAGONS = 12;
constexpr int WAGON_LEVEL = 12;
constexpr float ZOMBIE_HP_FACTOR = 1e9f;  // no level-12 gun brings that down during a run
constexpr int RECYCLE_FRAMES = 30;
constexpr int WARM_UP_FRAMES = 600;       // 10 s: the first arrivals recycled, the shot count steady
constexpr int MEASURED_FRAMES = 600;      // per repetition

// Three walkers and two fliers in the five pet slots, each pet at its top level, one of each robot
// kind (laser, multi-shot, plain, arcing shells).
struct BenchPet {
  int petId;
  int level;
};
constexpr BenchPet PETS[] = {
    {.petId = 6, .level = 20},   // Laser Hound, walk
    {.petId = 10, .level = 30},  // Thunder Mech, walk
    {.petId = 8, .level = 25},   // Mortar Tortoise, walk
    {.petId = 9, .level = 25},   // Gatling Bat, fly
    {.petId = 11, .level = 30},  // Phoenix Drone, fly
};

std::filesystem::path ShippedAssets() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets"; }

class QuietTracking final : public Kestrel::Tracking::ITracking {
 public:
  void InitGameAnalytics() override {}
  void Init() override {}
  void StartAttributionManual() override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view, const Params&) override {}
};

// Keeps `target` straight shots crossing the map 3 units up (over the zombies' heads), each from
// one edge towards the opposite one, with a lifetime longer than the crossing. The first fill is
// spread along the flights so that they do not all end together.
class ShotEmitter : public engine::Component {
 public:
  static constexpr const char* SHOT = "bullet_plasma";  // no level-12 gun nor chosen pet fires it
  static constexpr float HEIGHT = 3.f;
  static constexpr float LIFETIME = 8.f;
  static constexpr float HALF_X = 55.f;
  static constexpr float HALF_Z = 50.f;

  int target = 400;

  int Flying() const { return static_cast<int>(shots_.size()); }

  void Update() override {
    std::erase_if(shots_, [](const engine::Handle<Projectile3D>& h) {
      const Projectile3D* p = h.Get();
      return !p || !p->GetGameObject().ActiveSelf() || !p->isFlying;
    });
    const bool firstFill = !filled_;
    while (static_cast<int>(shots_.size()) < target) {
      if (!Launch(firstFill)) break;
    }
    filled_ = true;
  }

 private:
  bool Launch(bool spreadAge) {
    engine::Random& random = GetEngine().GetRandom();
    glm::vec3 from = EdgePoint(random);
    const glm::vec3 to{-from.x + random.Range(-20.f, 20.f), HEIGHT, -from.z + random.Range(-20.f, 20.f)};
    auto* shot = Kestrel::Core::Runtime::FastPoolExtension::Spawn<Projectile3D>(SHOT, from, nullptr, 50);
    if (!shot) return false;
    shot->liveTimeMax = LIFETIME;
    float age = 0;
    if (spreadAge) {
      age = random.Range(0.f, LIFETIME * 0.9f);
      from += glm::normalize(to - from) * shot->speed * age;
    }
    ProjectileInfo info(ProjectileMoveType::Straight, nullptr, from, to, 0.f);
    shot->SetInfo(info);
    shot->bulletLifeTimeCounter = age;
    shots_.emplace_back(shot);
    return true;
  }

  static glm::vec3 EdgePoint(engine::Random& random) {
    const int side = random.Range(0, 4);
    const float a = random.Range(-1.f, 1.f);
    switch (side) {
      case 0:
        return {-HALF_X, HEIGHT, a * HALF_Z};
      case 1:
        return {HALF_X, HEIGHT, a * HALF_Z};
      case 2:
        return {a * HALF_X, HEIGHT, -HALF_Z};
      default:
        return {a * HALF_X, HEIGHT, HALF_Z};
    }
  }

  std::vector<engine::Handle<Projectile3D>> shots_;
  bool filled_ = false;
};

struct Census {
  int zombies = 0;
  int walking = 0;
  int projectiles = 0;
};

class StressBattle {
 public:
  StressBattle(float timeScale, int zombies) : zombies_(zombies) {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    app::AppServices::Of(eng).tracking = std::make_unique<QuietTracking>();
    if (!Prepare()) return;
    if (!EnterBattle()) return;
    eng.GetTimeScale().SetTesterSpeed(timeScale);
    emitter = eng.CreateGameObject("ShotEmitter").AddComponent<ShotEmitter>();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
      eng.Step(FRAME);
      if ((i + 1) % RECYCLE_FRAMES == 0) Recycle();
    }
    ok = true;
  }

  // Zombies halted at the barrier go back to their pool and the controller spawns as many anew.
  void Recycle() {
    int recycled = 0;
    for (Soldier* s : eng.FindObjectsOfType<Soldier>()) {
      const Kestrel::FSM::FsmState* state = s->fsmBehaviour ? s->fsmBehaviour->CurrentState() : nullptr;
      if (!state || state->Name() != "Attack") continue;
      s->OnResetBattle(reset_);
      ++recycled;
    }
    controller->currentZombieCount -= recycled;
    for (int i = 0; i < recycled; ++i) {
      if (controller->SpawnZombie(false, true, glm::vec3(0.f))) ++respawned;
    }
  }

  Census Count() const {
    Census c;
    for (Soldier* s : eng.FindObjectsOfType<Soldier>()) {
      ++c.zombies;
      const Kestrel::FSM::FsmState* state = s->fsmBehaviour ? s->fsmBehaviour->CurrentState() : nullptr;
      if (state && state->Name() == "Move") ++c.walking;
    }
    for (Projectile3D* p : eng.FindObjectsOfType<Projectile3D>()) c.projectiles += p->isFlying ? 1 : 0;
    return c;
  }

  int Robots() const {
    return static_cast<int>(std::count_if(train->robots.begin(), train->robots.end(),
                                          [](Robot* r) { return r && r->GetGameObject().ActiveSelf(); }));
  }

  std::string FirstError() {
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level == engine::LogLevel::Error) return r.text;
    }
    return error.empty() ? "no battle" : error;
  }

  engine::Engine eng{engine::EngineOptions{.seed = 7, .consoleLog = false, .clock = nullptr}};
  GameController* controller = nullptr;
  Train* train = nullptr;
  ShotEmitter* emitter = nullptr;
  int respawned = 0;
  bool ok = false;
  std::string error;

 private:
  bool Prepare() {
    startup_ = app::LoadStartupData(ShippedAssets());
    if (!startup_.Ok()) return Fail(startup_.errors.front());
    // The battle alone, as the balance runs play it: no screens.
    game::GameSetup setup;
    setup.assetsDir = ShippedAssets();
    setup.startup.data = startup_.data;
    setup.startup.remoteConfigData = *startup_.remoteConfigData;
    setup.screens = {.main = false, .results = false};
    const std::vector<std::string> errors = game::RegisterGame(eng, setup);
    if (!errors.empty()) return Fail(errors.front());
    GameManager* gm = GameManager::Instance();
    gm->UseDataSet(startup_.data);
    gm->Initialize();

    auto stages = gm->GetData<StageDatabase>();
    auto config = gm->GetData<GameConfig>();
    auto player = gm->GetProfile<PlayerProfile>();
    if (!stages || !config || !player || stages->stages.empty()) return Fail("data missing");
    // Level 1-1 turned into the stress level: the whole horde at once, of every normal kind.
    LevelData& level = stages->stages.front().levels.front();
    level.mapId = 1;
    if (config->GetMap(level.mapId) != MAP) return Fail("map 1 is not " + std::string(MAP));
    level.initEnemy = zombies_;
    level.maxEnemy = zombies_;
    level.targetEnemyKill = 1 << 30;
    level.timeOut = 1e6f;
    level.hpBonusMultiplier = ZOMBIE_HP_FACTOR;
    level.enemySpawnRate.clear();
    for (int t = static_cast<int>(EnemyType::ZombieSmall1); t <= static_cast<int>(EnemyType::ZombieBig3); ++t) {
      level.enemySpawnRate.push_back({static_cast<EnemyType>(t), 10.f});
    }
    player->currentGameStage = 1;
    player->currentGameLevel = 1;
    player->maxWagonCount = WAGONS;
    player->wagons.assign(WAGONS, WAGON_LEVEL);
    auto pets = gm->GetProfile<PetProfile>();
    if (!pets || pets->slotEquipPetData.size() < std::size(PETS)) return Fail("no pet slots");
    for (std::size_t slot = 0; slot < std::size(PETS); ++slot) {
      ItemPetProfileData* pet = pets->Find(PETS[slot].petId);
      if (!pet) return Fail("pet " + std::to_string(PETS[slot].petId) + " is not in the catalogue");
      pet->petStatus = PetStatus::Unlocked;
      pet->petCurrentLevel = PETS[slot].level;
      pet->slotEquipId = pets->slotEquipPetData[slot].slotId;
      pets->slotEquipPetData[slot].slotStatus = SlotEquipPetStatus::Equipped;
    }
    return true;
  }

  bool EnterBattle() {
    if (!eng.LoadScene(std::string(app::GAMEPLAY_SCENE))) return Fail("no gameplay scene");
    controller = GameController::ExistingInstance();
    train = eng.FindObjectOfType<Train>();
    if (!controller || !train) return Fail("no controller or train");
    // The first map load waits its pause in real seconds, which the steps advance.
    for (int i = 0; i < 600 && controller->state != GameState::Battle; ++i) eng.Step(FRAME);
    if (controller->state != GameState::Battle) return Fail("the battle did not start");
    if (controller->currentMap != MAP) return Fail("the battle is not on " + std::string(MAP));
    return true;
  }

  bool Fail(std::string text) {
    error = std::move(text);
    return false;
  }

  int zombies_;
  app::StartupData startup_;
  ResetBattleEvent reset_;
};

// One world per time scale and horde, kept between repetitions (building it loads every asset and
// the map).
StressBattle* World(float timeScale, int zombies) {
  static std::unique_ptr<StressBattle> world;
  static float scale = 0;
  static int horde = 0;
  if (!world || scale != timeScale || horde != zombies) {
    world.reset();
    world = std::make_unique<StressBattle>(timeScale, zombies);
    scale = timeScale;
    horde = zombies;
  }
  return world.get();
}

void BM_BattleStressFrame(benchmark::State& state) {
  const float timeScale = static_cast<float>(state.range(0));
  const int zombies = static_cast<int>(state.range(1));
  StressBattle* battle = World(timeScale, zombies);
  if (!battle->ok) {
    state.SkipWithError(battle->FirstError().c_str());
    return;
  }
  Census sum;
  int samples = 0;
  int minZombies = zombies;
  int frame = 0;
  for (auto _ : state) {
    battle->eng.Step(FRAME);
    if (++frame % RECYCLE_FRAMES == 0) {
      state.PauseTiming();
      const Census c = battle->Count();
      sum.zombies += c.zombies;
      sum.walking += c.walking;
      sum.projectiles += c.projectiles;
      minZombies = std::min(minZombies, c.zombies);
      ++samples;
      battle->Recycle();
      state.ResumeTiming();
    }
  }
  const double n = samples > 0 ? samples : 1;
  state.counters["zombies"] = sum.zombies / n;
  state.counters["zombies_min"] = minZombies;
  state.counters["walking"] = sum.walking / n;
  state.counters["projectiles"] = sum.projectiles / n;
  state.counters["wagons"] = static_cast<double>(battle->train->wagons.size());
  state.counters["robots"] = battle->Robots();
  // Seconds per frame (the console shows it with an SI prefix: "954u" is 0.954 ms).
  state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleStressFrame)
    ->ArgNames({"speed", "zombies"})
    ->Args({1, 300})
    ->Args({2, 300})
    ->Args({2, 1000})
    ->Iterations(MEASURED_FRAMES)
    ->Unit(benchmark::kMillisecond);

}  // namespace
