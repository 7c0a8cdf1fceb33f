// One evaluation of a 20-point track (position, forward, right, up by length fraction), the target
// being well under 100 ns; projection of a point and a follower's move for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_follower.h"

namespace {

// Height stays 0 and the points advance in z: 9t gains 9 per step while the cosine term takes back
// less than 5. The squared term carries the road sideways, by 108.3 at the last point (t = 19).
// Point 0 is (0, 0, 4).
std::vector<glm::vec3> WindingTrack() {
  // Twenty points of a map-sized winding road: uneven spacing, gentle and tight bends.
  std::vector<glm::vec3> points;
  for (int i = 0; i < 20; ++i) {
    const float t = static_cast<float>(i);
    points.push_back({12.f * std::sin(t * 0.7f) + 0.3f * t * t, 0.f, 9.f * t + 4.f * std::cos(t * 1.3f)});
  }
  return points;
}

// Fills the table with a xorshift generator from a fixed start, so each run evaluates the same
// fractions in the same scattered order. The size is a power of two because the benchmarks wrap
// their index with & 1023: index 1024 reads entry 0 again.
std::vector<double> Percents() {
  std::vector<double> out(1024);
  // The start must not be 0, since shifting and xoring 0 gives 0 for ever.
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (double& p : out) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so even the largest
    // result, (2^53 - 1) / 2^53, stays below 1.
    p = static_cast<double>(x >> 11) / static_cast<double>(1ull << 53);
  }
  return out;
}

void BM_TrackEvaluate(benchmark::State& state) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto* track = eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(WindingTrack());
  const auto percents = Percents();
  engine::SplineSample sample;
  std::size_t i = 0;
  for (auto _ : state) {
    track->Evaluate(percents[i++ & 1023], sample);
    benchmark::DoNotOptimize(sample);
  }
  state.counters["length"] = track->Length();
}
BENCHMARK(BM_TrackEvaluate);

void BM_TrackEvaluatePosition(benchmark::State& state) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto* track = eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(WindingTrack());
  const auto percents = Percents();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(track->EvaluatePosition(percents[i++ & 1023]));
}
BENCHMARK(BM_TrackEvaluatePosition);

void BM_TrackProject(benchmark::State& state) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto* track = eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(WindingTrack());
  const auto percents = Percents();
  std::size_t i = 0;
  for (auto _ : state) {
    // The timed body includes this EvaluatePosition, so subtract BM_TrackEvaluatePosition's time
    // to estimate Project alone. The offset puts the point about 3.16 units from the sampled one.
    const glm::vec3 p = track->EvaluatePosition(percents[i++ & 1023]) + glm::vec3(3, 0, 1);
    benchmark::DoNotOptimize(track->Project(p));
  }
}
BENCHMARK(BM_TrackProject);

void BM_FollowerMove(benchmark::State& state) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto* track = eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(WindingTrack());
  auto& group = track->AddTriggerGroup();
  // Dividing by 6.0 matters: the integer k / 6 would be 0 for all five triggers.
  for (int k = 1; k <= 5; ++k) group.AddTrigger(k / 6.0, engine::SplineTriggerType::Forward);
  auto* follower = eng.CreateGameObject("train").AddComponent<engine::SplineFollower>(track);
  // Moves add up over as many iterations as the library picks; looping keeps the follower from
  // running out of track.
  follower->SetWrapMode(engine::SplineWrapMode::Loop);
  for (auto _ : state) {
    follower->Move(5.0 / 60.0);  // a train at 5 units per second, one 60 Hz frame
    benchmark::DoNotOptimize(follower->Percent());
  }
}
BENCHMARK(BM_FollowerMove);

}  // namespace
