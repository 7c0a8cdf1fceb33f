// Navigation costs: building a 100 x 100 m map's navmesh, and one crowd step of 300 zombies
// walking from beside the map's edge to the train's barrier line.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_world.h"

namespace {

using engine::NavMeshObstacle;

constexpr float HALF = 50.f;           // the map is [-50, 50] x [-50, 50]
constexpr float BARRIER_X = -4.f;      // zombies stop at this line beside the track (x = 0)
constexpr float FRAME = 1.f / 60.f;
constexpr int WALK_FRAMES = 420;       // 7 s: all still on their way

engine::NavMeshGround Ground() {
  engine::NavMeshGround g;
  g.AddRectangle({-HALF, 0, -HALF}, {HALF, 0, HALF});
  return g;
}

// Twenty rocks, crates and trees between the spawn area and the barrier, in a fixed layout.
std::vector<NavMeshObstacle> Obstacles() {
  std::vector<NavMeshObstacle> out;
  for (int i = 0; i < 20; ++i) {
    const float x = -30.f + 5.f * static_cast<float>(i % 5);
    const float z = -40.f + 20.f * static_cast<float>(i / 5) + 4.f * static_cast<float>(i % 3);
    if (i % 2 == 0) {
      out.push_back(NavMeshObstacle::Box({x, 1, z}, {1.f + 0.2f * static_cast<float>(i % 4), 1, 0.8f},
                                         15.f * static_cast<float>(i)));
    } else {
      out.push_back(NavMeshObstacle::Cylinder({x, 0, z}, 0.6f + 0.1f * static_cast<float>(i % 5), 2));
    }
  }
  return out;
}

void BM_BuildNavMesh100m(benchmark::State& state) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  const auto ground = Ground();
  const auto obstacles = Obstacles();
  engine::NavMeshBuildSettings settings;
  settings.tileSize = static_cast<int>(state.range(0));
  settings.partition = static_cast<engine::NavMeshPartition>(state.range(1));
  int polygons = 0;
  for (auto _ : state) {
    engine::NavMesh mesh;
    if (!mesh.Build(ground, obstacles, settings)) state.SkipWithError("build failed");
    polygons = mesh.PolygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildNavMesh100m)
    ->ArgNames({"tileSize", "partition"})
    ->ArgsProduct({{0, 64, 128}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

struct Horde {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  engine::NavigationWorld& world = engine::NavigationWorld::Of(eng);
  std::vector<engine::NavMeshAgent*> agents;
  std::vector<glm::vec3> spawns;

  explicit Horde(int count, engine::ObstacleAvoidanceType avoidance) {
    const auto obstacles = Obstacles();
    world.Build(Ground(), obstacles, engine::NavMeshBuildSettings{});
    for (int i = 0; i < count; ++i) {
      // Rows of zombies along the far edge, each heading for its own spot on the barrier line.
      const glm::vec3 at{-46.f + 1.2f * static_cast<float>(i % 8), 0, -45.f + 0.3f * static_cast<float>(i)};
      auto& go = eng.CreateGameObject("zombie");
      go.GetTransform().SetPosition(at);
      auto* a = go.AddComponent<engine::NavMeshAgent>();
      a->SetObstacleAvoidance(avoidance);
      agents.push_back(a);
      spawns.push_back(at);
    }
    Restart();
  }

  void Restart() {
    for (std::size_t i = 0; i < agents.size(); ++i) {
      agents[i]->Warp(spawns[i]);
      agents[i]->SetDestination({BARRIER_X, 0, spawns[i].z});
    }
  }
};

void BM_Crowd300(benchmark::State& state) {
  Horde horde(300, static_cast<engine::ObstacleAvoidanceType>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    if (++frame > WALK_FRAMES) {
      state.PauseTiming();
      horde.Restart();
      frame = 1;
      state.ResumeTiming();
    }
    horde.world.Update(FRAME);
  }
  int moving = 0;
  for (auto* a : horde.agents) moving += a->HasPath() ? 1 : 0;
  state.counters["moving"] = moving;
  state.counters["agents"] = static_cast<double>(horde.agents.size());
}
BENCHMARK(BM_Crowd300)->ArgName("avoidance")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same walk through whole engine frames (component hooks and the frame's other phases too).
void BM_EngineFrame300(benchmark::State& state) {
  Horde horde(300, engine::NavMeshAgent::DEFAULT_AVOIDANCE);
  int frame = 0;
  for (auto _ : state) {
    if (++frame > WALK_FRAMES) {
      state.PauseTiming();
      horde.Restart();
      frame = 1;
      state.ResumeTiming();
    }
    horde.eng.Step(FRAME);
  }
}
BENCHMARK(BM_EngineFrame300)->Unit(benchmark::kMicrosecond);

}  // namespace
