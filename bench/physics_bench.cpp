// Costs of the physics queries and of a fixed step in the shapes a battle uses them: about a
// thousand units on a 100 x 100 m map, guns asking for targets within 10 m, a few hundred
// projectiles and effect triggers moving every step. "allocs" counts heap allocations per
// iteration, which must be 0 once the world has warmed up.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

constexpr float MAP = 100.f;

struct Battle {
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  std::vector<SphereCollider*> units;
  std::vector<Rigidbody*> shots;
  std::vector<glm::vec3> shotVelocity;
  std::mt19937 rng{42};

  explicit Battle(int unitCount, int shotCount = 0, float cellSize = PhysicsWorld::DEFAULT_CELL_SIZE) {
    PhysicsWorld::Of(eng).SetCellSize(cellSize);
    std::uniform_real_distribution<float> pos(0.f, MAP), speed(-30.f, 30.f);
    for (int i = 0; i < unitCount; ++i) {
      auto& go = eng.CreateGameObject("unit");
      go.SetLayer(i % 2 ? LayerNames::ENEMY : LayerNames::ALLY);
      go.GetTransform().SetPosition({pos(rng), 0.f, pos(rng)});
      auto* c = go.AddComponent<SphereCollider>();
      c->SetRadius(0.5f);
      units.push_back(c);
    }
    for (int i = 0; i < shotCount; ++i) {
      auto& go = eng.CreateGameObject("shot");
      go.GetTransform().SetPosition({pos(rng), 1.f, pos(rng)});
      auto* c = go.AddComponent<SphereCollider>();
      c->SetRadius(0.3f);
      c->SetIsTrigger(true);
      auto* body = go.AddComponent<Rigidbody>();
      body->SetIsKinematic(true);
      shots.push_back(body);
      shotVelocity.push_back({speed(rng), 0.f, speed(rng)});
    }
  }

  // Projectiles fly through their bodies and bounce off the map's edges; units shuffle through
  // their Transforms, as navigation moves them.
  void Move(int frame) {
    const float dt = Time::FIXED_DELTA_TIME;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      glm::vec3 p = shots[i]->Position() + shotVelocity[i] * dt;
      for (int a : {0, 2}) {
        if (p[a] < 0.f || p[a] > MAP) shotVelocity[i][a] = -shotVelocity[i][a];
      }
      shots[i]->MovePosition(p);
    }
    const float wobble = 0.02f * std::sin(static_cast<float>(frame) * 0.1f);
    for (SphereCollider* u : units) {
      Transform& t = u->GetTransform();
      t.SetPosition(t.LocalPosition() + glm::vec3(wobble, 0.f, -wobble));
    }
  }
};

// Arguments: query radius (a gun's range, an explosion), cell size x 2.
void BM_OverlapSphere(benchmark::State& state) {
  const auto radius = static_cast<float>(state.range(0));
  Battle battle(1000, 0, static_cast<float>(state.range(1)) * 0.5f);
  PhysicsWorld& world = PhysicsWorld::Of(battle.eng);
  std::uniform_real_distribution<float> pos(0.f, MAP);
  std::vector<glm::vec3> centers;
  for (int i = 0; i < 1024; ++i) centers.push_back({pos(battle.rng), 0.f, pos(battle.rng)});
  Collider* found[32];
  std::size_t i = 0;
  long total = 0;
  for (const glm::vec3& c : centers) world.OverlapSphereNonAlloc(c, radius, found, 32, 128);  // warm the buffers
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    const int n = world.OverlapSphereNonAlloc(centers[i++ & 1023], radius, found, 32, 128);
    total += n;
    benchmark::DoNotOptimize(found);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["hits"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
  state.SetLabel("cell " + std::to_string(world.CellSize()) + " m");
}
BENCHMARK(BM_OverlapSphere)->ArgsProduct({{3, 10, 25}, {8, 16}});

void BM_Raycast100m(benchmark::State& state) {
  Battle battle(1000);
  PhysicsWorld& world = PhysicsWorld::Of(battle.eng);
  std::uniform_real_distribution<float> pos(0.f, MAP), ang(0.f, 6.2831853f);
  std::vector<std::pair<glm::vec3, glm::vec3>> rays;
  for (int i = 0; i < 1024; ++i) {
    const float a = ang(battle.rng);
    rays.push_back({{pos(battle.rng), 0.f, pos(battle.rng)}, {std::cos(a), 0.f, std::sin(a)}});
  }
  RaycastHit hit;
  std::size_t i = 0;
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    const auto& r = rays[i++ & 1023];
    benchmark::DoNotOptimize(world.Raycast(r.first, r.second, 100.f, 1 << 10 | 1 << 7, hit));
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast100m);

// One fixed step: re-read 1000 units' poses, sweep 300 trigger projectiles and report contacts.
void BM_FixedStep300MovingTriggers(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), 300, static_cast<float>(state.range(1)) * 0.5f);
  PhysicsWorld& world = PhysicsWorld::Of(battle.eng);
  int frame = 0;
  for (; frame < 500; ++frame) {  // warm up: buckets and contact tables reach their sizes
    battle.Move(frame);
    world.Simulate();
  }
  std::size_t allocations = 0;  // inside the steps only: pausing the timer allocates by itself
  for (auto _ : state) {
    state.PauseTiming();
    battle.Move(frame++);
    state.ResumeTiming();
    const std::size_t before = g_allocations.load();
    world.Simulate();
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["contacts"] = static_cast<double>(world.ContactCount());
  state.SetLabel("cell " + std::to_string(world.CellSize()) + " m");
}
// Arguments: units besides the 300 projectiles, cell size x 2.
BENCHMARK(BM_FixedStep300MovingTriggers)
    ->Args({700, 16})
    ->Args({1000, 8})
    ->Args({1000, 16})
    ->Unit(benchmark::kMicrosecond);

// The same with the game's own moves included, as a frame pays for them.
void BM_MoveAndFixedStep(benchmark::State& state) {
  Battle battle(1000, 300);
  PhysicsWorld& world = PhysicsWorld::Of(battle.eng);
  int frame = 0;
  for (; frame < 500; ++frame) {
    battle.Move(frame);
    world.Simulate();
  }
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    battle.Move(frame++);
    world.Simulate();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveAndFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
