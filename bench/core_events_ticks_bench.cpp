// Costs of the event bus and the tick dispatcher in the shapes a battle uses them.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/events/event_manager.h"
#include "core/tick/tick_group_id.h"
#include "core/tick/tick_manager.h"
#include "core/tick/tickable_behaviour.h"
#include "engine/engine.h"

namespace {

using namespace Kestrel::Core::Runtime;

struct HitEvent : GameEvent {
  int damage = 0;
};

struct Listener {
  void OnHit(HitEvent& e) { sum += e.damage; }
  long sum = 0;
};

struct ListenerComponent : engine::Component {
  void OnHit(HitEvent& e) { sum += e.damage; }
  long sum = 0;
};

engine::EngineOptions Quiet() { return engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}; }

// `before` is the counter's value just ahead of the timed loop. The difference is divided by the
// iterations, so 500 allocations over 1000 iterations show as 0.5. The counter covers the whole
// process, so setup has to be finished before it is read.
void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_RaiseTo100PlainListeners(benchmark::State& state) {
  engine::Engine eng{Quiet()};
  EventManager& bus = EventManager::Instance();
  // Sized once and never grown: the bus is given pointers to the elements, which a reallocation
  // would leave dangling.
  std::vector<Listener> listeners(100);
  for (Listener& l : listeners) bus.AddListener(&l, &Listener::OnHit);
  HitEvent hit;
  hit.damage = 1;
  // One raise ahead of the baseline keeps first-call allocations out of the count.
  bus.Raise(hit);
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    bus.Raise(hit);
    benchmark::DoNotOptimize(listeners.front().sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseTo100PlainListeners);

// Components are checked for destruction before each call.
void BM_RaiseTo100ComponentListeners(benchmark::State& state) {
  engine::Engine eng{Quiet()};
  EventManager& bus = EventManager::Instance();
  std::vector<ListenerComponent*> listeners;
  for (int i = 0; i < 100; ++i) {
    auto* c = eng.CreateGameObject("l").AddComponent<ListenerComponent>();
    bus.AddListener(c, &ListenerComponent::OnHit);
    listeners.push_back(c);
  }
  HitEvent hit;
  hit.damage = 1;
  // Sent through the event's own Trigger(), not bus.Raise() as in the plain-listener benchmark, so
  // the two results differ in entry point as well as in listener type.
  hit.Trigger();
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    hit.Trigger();
    benchmark::DoNotOptimize(listeners.front()->sum);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseTo100ComponentListeners);

// Each callback does a single addition, which leaves the measured time mostly to the dispatcher.
// The group arrives through the constructor, so GetId() is right from the moment the component
// exists.
struct Stepper : TickableBehaviour {
  explicit Stepper(int group) : group_(group) {}
  int GetId() const override { return group_; }
  void OnTickableUpdated(float dt) override { travelled += dt; }
  void OnTickableFixedUpdated(float dt) override { travelled += dt; }
  void OnTickableLateUpdated() override { ++lates; }
  float travelled = 0;
  int lates = 0;

 private:
  int group_;
};

struct TickWorld {
  TickWorld() : eng(Quiet()) {
    tm = TickManager::Instance();
    const int groups[] = {TickGroups::AGENT, TickGroups::GUN, TickGroups::PROJECTILE_3D};
    // The groups alternate in creation order: 0 is AGENT, 1 GUN, 2 PROJECTILE_3D, 3 AGENT again.
    // 2000 does not divide by 3, so they hold 667, 667 and 666.
    for (int i = 0; i < 2000; ++i) {
      steppers.push_back(eng.CreateGameObject("t").AddComponent<Stepper>(groups[i % 3]));
    }
  }
  engine::Engine eng;
  TickManager* tm = nullptr;
  std::vector<Stepper*> steppers;
};

void BM_TickUpdatePass2000In3Groups(benchmark::State& state) {
  TickWorld w;
  // No pass runs before this baseline, so what the first dispatch allocates is averaged into the
  // result.
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    w.tm->DispatchUpdate(0.016f);
    benchmark::DoNotOptimize(w.steppers.front()->travelled);
  }
  ReportAllocations(state, before);
  // An item is one stepper's update, not one pass: 1000 iterations count as 2,000,000 items.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TickUpdatePass2000In3Groups);

// Register and unregister one object the way pooled battle objects do on spawn and despawn.
void BM_TickEnableDisableOne(benchmark::State& state) {
  TickWorld w;
  // 1000 % 3 is 1, a GUN stepper with 333 of its group created before it and 333 after, so neither
  // the first nor the last one is measured.
  Stepper* s = w.steppers[1000];
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    // An iteration is the off/on pair, so time and allocations cover both calls. Ending enabled
    // gives the next iteration the same 2000 active steppers.
    s->SetEnabled(false);
    s->SetEnabled(true);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_TickEnableDisableOne);

}  // namespace
