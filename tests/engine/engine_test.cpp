/*
 * Checks the engine's frame loop, component lifecycle, handles, scenes, time, resources and
 * services through small scenarios. The typical test builds objects in the fixture's engine,
 * advances it with Step and a chosen number of seconds, and compares the journal that recorders
 * and hooks share with an exact sequence. Since that comparison allows no extra entries, the
 * journal is cleared once the setup has written to it. Destruction is deferred, so what holds
 * right after Destroy differs from what holds after the frame ends or FlushDestroyed runs.
 */
#include "engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

using ::testing::ElementsAre;
using namespace engine;

TEST_F(EngineTest, FrameRunsPhasesInOrder) {
  auto& go = eng.CreateGameObject("a");
  go.AddComponent<Recorder>(j, "a");
  // Each label carries the numeric value of its phase, so the expected list also ties the order of
  // the enum values to the order in which the phases run.
  for (auto phase : {FramePhase::Input, FramePhase::FixedStep, FramePhase::Update, FramePhase::LateUpdate,
                     FramePhase::Tweens, FramePhase::Render, FramePhase::EndOfFrame}) {
    eng.AddFrameHook(phase, [this, phase] { j.push_back("hook" + std::to_string(static_cast<int>(phase))); });
  }
  // Both routines are member coroutines and reach j through this, so the component has to outlive
  // them and j has to be set before either resumes.
  struct Waiter : Component {
    std::vector<std::string>* j;
    Routine Timed() {
      co_await NextFrame{};
      j->push_back("routine.NextFrame");
    }
    Routine Eof() {
      co_await EndOfFrame{};
      j->push_back("routine.EndOfFrame");
    }
  };
  auto* w = eng.CreateGameObject("w").AddComponent<Waiter>();
  w->j = &j;
  eng.Step(0.0f);  // frame 1: Start runs, no fixed step with zero time
  j.clear();
  w->StartRoutine(w->Timed());
  w->StartRoutine(w->Eof());
  eng.Step(0.02f);  // frame 2: exactly one fixed step
  // A phase hook runs after the component calls of its phase: hook1 follows FixedUpdate and hook2
  // follows Update. The NextFrame wait resumes between the Update hook and LateUpdate, the
  // EndOfFrame wait after the Render hook.
  EXPECT_THAT(j, ElementsAre("hook0", "a.FixedUpdate", "hook1", "a.Update", "hook2", "routine.NextFrame",
                             "a.LateUpdate", "hook3", "hook4", "hook5", "routine.EndOfFrame", "hook6"));
}

TEST_F(EngineTest, LifecycleHooksOnAddDisableAndDestroy) {
  auto& go = eng.CreateGameObject("a");
  go.AddComponent<Recorder>(j, "a");
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
  // 0.01 s is half a fixed step, so this frame has no FixedUpdate. The second half arrives in the
  // next frame, while the object is inactive, which is why the journal of this test never shows
  // one.
  eng.Step(0.01f);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
  j.clear();
  go.SetActive(false);
  eng.Step(0.01f);
  go.SetActive(true);
  // Reactivation repeats OnEnable but not Start, and the frame in between left no entry from the
  // inactive object.
  EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnEnable"));
  j.clear();
  eng.Destroy(&go);
  EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
  eng.Step(0.01f);
  // A doomed object still gets its Update and LateUpdate in the frame that ends it; OnDisable
  // comes before OnDestroy.
  EXPECT_THAT(j, ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(EngineTest, AwakeRunsForDisabledComponentButStartWaitsForEnable) {
  auto& go = eng.CreateGameObject("a");
  // With the object inactive, the component can be disabled before it has had a chance to become
  // enabled, so no OnEnable slips into the journal.
  go.SetActive(false);
  auto* r = go.AddComponent<Recorder>(j, "a");
  r->SetEnabled(false);
  go.SetActive(true);
  eng.Step(0.0f);
  EXPECT_THAT(j, ElementsAre("a.Awake"));
  r->SetEnabled(true);
  eng.Step(0.0f);
  EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(EngineTest, DeactivatingParentDisablesChildrenAndReactivationRestoresOnlyActiveOnes) {
  auto& parent = eng.CreateGameObject("p");
  auto& child = eng.CreateGameObject("c", parent.GetTransform());
  auto& hidden = eng.CreateGameObject("h", parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(j, "h");
  // Drops the setup entries, so that only the effect of toggling the parent is compared.
  j.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  // The child follows its parent both ways, while the other object stays silent because its own
  // active flag is still false.
  EXPECT_THAT(j, ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(EngineTest, HandlesTurnNullAfterDestructionAndSlotReuse) {
  auto& go = eng.CreateGameObject("a");
  auto* comp = go.AddComponent<Recorder>(j, "a");
  Handle<GameObject> hg(&go);
  Handle<Recorder> hc(comp);
  ASSERT_EQ(hg.Get(), &go);
  eng.Destroy(&go);
  EXPECT_TRUE(hg) << "still alive until the end of the frame";
  EXPECT_TRUE(go.IsDestroying());
  eng.Step(0.01f);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hc);
  auto& other = eng.CreateGameObject("b");  // likely reuses the slot
  // The handle has to tell the old occupant of a slot from the new one, so matching the slot alone
  // would not be enough.
  EXPECT_FALSE(hg) << "a reused slot must not revive an old handle";
  EXPECT_EQ(Handle<GameObject>(&other).Get(), &other);
}

TEST(EngineHandles, HandleFromAnotherEngineIsNull) {
  // Declared outside the block so that it outlives the engine its object belonged to.
  Handle<GameObject> h;
  {
    Engine first{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    h.Reset(&first.CreateGameObject("x"));
    EXPECT_TRUE(h);
  }
  Engine second{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  // Gives the second engine an object of its own in what may well be the same position, which the
  // old handle must not resolve to.
  second.CreateGameObject("y");
  EXPECT_FALSE(h);
}

TEST_F(EngineTest, DestroyTakesChildrenAndComponentDestroyLeavesObject) {
  auto& parent = eng.CreateGameObject("p");
  auto& child = eng.CreateGameObject("c", parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  auto* own = parent.AddComponent<Recorder>(j, "p");
  Handle<GameObject> hc(&child);
  eng.Destroy(own);
  // Carries out the pending destruction without running a frame.
  eng.FlushDestroyed();
  EXPECT_EQ(parent.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(hc);
  eng.Destroy(&parent);
  eng.FlushDestroyed();
  EXPECT_FALSE(hc);
  // Destroying the parent has to take the child along, or the count would stay at one.
  EXPECT_EQ(eng.LiveObjectCount(), 0u);
}

TEST_F(EngineTest, TimeScalesFrameTimeAndFixedStepsAccumulate) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = eng.CreateGameObject("c").AddComponent<Counter>();
  eng.Step(0.0f);
  eng.GetTimeScale().SetTesterSpeed(2);
  eng.Step(0.05f);  // 0.1 s of game time: 5 fixed steps
  EXPECT_EQ(c->fixed, 5);
  EXPECT_FLOAT_EQ(eng.GetTime().DeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(eng.GetTime().UnscaledDeltaTime(), 0.05f);
  auto freeze = eng.GetTimeScale().Freeze("test");
  eng.Step(0.05f);
  EXPECT_EQ(c->fixed, 5) << "a time scale of 0 stops the fixed steps";
  EXPECT_FLOAT_EQ(eng.GetTime().DeltaTime(), 0.0f);
  // Real time ignores the scale and the freeze: 0 + 0.05 + 0.05 = 0.1 s over the three frames so
  // far.
  EXPECT_NEAR(eng.GetTime().RealtimeSinceStartup(), 0.1, 1e-6);
  EXPECT_EQ(eng.GetTime().FrameCount(), 3);
  freeze.Release();
  eng.GetTimeScale().SetTesterSpeed(1);
  // 0.01 s alone is too short for a fixed step; the remainder is carried over, and the second
  // frame completes 0.02 s for the sixth step.
  eng.Step(0.01f);
  eng.Step(0.01f);  // two half steps make one
  EXPECT_EQ(c->fixed, 6);
}

TEST_F(EngineTest, HitchFrameIsClampedForGameTimeNotRealTime) {
  eng.Step(2.5f);
  // Components see a delta cut to the maximum, while the real-time clock still advances by the
  // full 2.5 s.
  EXPECT_FLOAT_EQ(eng.GetTime().DeltaTime(), Time::DEFAULT_MAXIMUM_DELTA_TIME);
  EXPECT_NEAR(eng.GetTime().RealtimeSinceStartup(), 2.5, 1e-6);
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  struct Spawner : Component {
    std::vector<std::string>* j;
    bool done = false;
    void Update() override {
      // Without this guard each further frame would spawn another recorder and spoil the second
      // expectation.
      if (done) return;
      done = true;
      GetEngine().CreateGameObject("late").AddComponent<Recorder>(*j, "late");
    }
  };
  auto* s = eng.CreateGameObject("s").AddComponent<Spawner>();
  s->j = &j;
  eng.Step(0.0f);
  // Awake and OnEnable run inside AddComponent, but the newcomer gets neither Start nor Update nor
  // LateUpdate in the frame that created it.
  EXPECT_THAT(j, ElementsAre("late.Awake", "late.OnEnable"));
  j.clear();
  eng.Step(0.0f);
  EXPECT_THAT(j, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

namespace {
struct NoHooks : Component {};
// LateUpdate dereferences j unchecked, so j has to be set before the first frame runs.
struct LateOnly : Component {
  std::vector<std::string>* j = nullptr;
  std::string name;
  void LateUpdate() override { j->push_back(name + ".LateUpdate"); }
};
struct FromABase : LateOnly {};  // declares nothing itself, its base does
// Two overloads make the address of Update ambiguous, the case in which a check that takes the
// member's address cannot decide by itself.
struct Overloaded : Component {
  void Update() override {}
  void Update(int) {}
};
}  // namespace

// Each hook is called only on components that declare it, still in the order they were enabled.
TEST_F(EngineTest, FrameHooksReachOnlyTheComponentsThatDeclareThemInEnableOrder) {
  // Turns a hook into its mask bit, 1 shifted by the enum value; the three frame hooks together
  // fill 0b111, as the recorder shows.
  constexpr auto bit = [](FrameHook h) { return static_cast<std::uint8_t>(1u << static_cast<int>(h)); };
  EXPECT_EQ(FrameHooksOf<NoHooks>(), 0);
  EXPECT_EQ(FrameHooksOf<LateOnly>(), bit(FrameHook::LateUpdate));
  EXPECT_EQ(FrameHooksOf<FromABase>(), bit(FrameHook::LateUpdate));
  EXPECT_EQ(FrameHooksOf<Overloaded>(), bit(FrameHook::Update));  // a name it cannot take counts as declared
  EXPECT_EQ(FrameHooksOf<Recorder>(), 0b111);

  auto& go = eng.CreateGameObject("go");
  auto* first = go.AddComponent<LateOnly>();
  go.AddComponent<NoHooks>();
  go.AddComponent<Recorder>(j, "all");
  auto* derived = go.AddComponent<FromABase>();
  first->j = derived->j = &j;
  first->name = "first";
  derived->name = "derived";
  // The first frame also runs the recorder's Start, so its entries are dropped and the second
  // frame is compared. Each 0.02 s frame holds one fixed step.
  eng.Step(0.02f);
  j.clear();
  eng.Step(0.02f);
  EXPECT_THAT(j, ElementsAre("all.FixedUpdate", "all.Update", "first.LateUpdate", "all.LateUpdate",
                             "derived.LateUpdate"));

  // Disabled and enabled again, a component goes to the end of each of its lists.
  first->SetEnabled(false);
  // Enabling appends the component again, so it now runs after the two that stayed enabled.
  first->SetEnabled(true);
  eng.Step(0.02f);
  j.clear();
  eng.Step(0.02f);
  EXPECT_THAT(j, ElementsAre("all.FixedUpdate", "all.Update", "all.LateUpdate", "derived.LateUpdate",
                             "first.LateUpdate"));
}

TEST_F(EngineTest, ScenesLoadSingleAndAdditiveAndPersistentSurvives) {
  int built = 0;
  eng.RegisterSceneBuilder("map", [&](Scene& s) {
    ++built;
    eng.CreateGameObject("ground", &s);
  });
  auto& keeper = eng.CreateGameObject("keeper");
  // Moves the object out of reach of scene unloading; the other object stays in the active scene
  // and goes with it.
  eng.DontDestroyOnLoad(keeper);
  auto& loser = eng.CreateGameObject("loser");
  Handle<GameObject> hl(&loser);
  Scene* map = eng.LoadScene("map");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(&eng.ActiveScene(), map);
  EXPECT_FALSE(hl) << "a single load unloads the old scene";
  EXPECT_EQ(eng.Find("keeper"), &keeper);
  Scene* extra = eng.LoadScene("map", LoadSceneMode::Additive);
  // An additive load builds the scene again but leaves the active one as it was.
  EXPECT_EQ(&eng.ActiveScene(), map);
  EXPECT_EQ(built, 2);
  eng.UnloadScene(*extra);
  // Both loads built an object of this name, so one remains after the additive scene is gone.
  EXPECT_NE(eng.Find("ground"), nullptr);
  EXPECT_EQ(eng.LoadScene("nope"), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "nope"));
}

TEST_F(EngineTest, FindObjectsOfTypeIsDeterministicAndSkipsInactiveAndDoomed) {
  struct Marker : Component {};
  auto& a = eng.CreateGameObject("a");
  auto* ma = a.AddComponent<Marker>();
  auto& b = eng.CreateGameObject("b");
  b.AddComponent<Marker>();
  auto& c = eng.CreateGameObject("c", a.GetTransform());
  auto* mc = c.AddComponent<Marker>();
  b.SetActive(false);
  EXPECT_THAT(eng.FindObjectsOfType<Marker>(), ElementsAre(ma, mc));
  EXPECT_EQ(eng.FindObjectsOfType<Marker>(true).size(), 3u);
  // The object is only marked here, with no frame or flush in between, and the search must already
  // leave it out.
  eng.Destroy(&c);
  EXPECT_THAT(eng.FindObjectsOfType<Marker>(), ElementsAre(ma));
}

TEST_F(EngineTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created ahead of the recorder, so the exception is thrown before the recorder's turn in the
  // same Update pass.
  eng.CreateGameObject("t").AddComponent<Thrower>();
  eng.CreateGameObject("r").AddComponent<Recorder>(j, "r");
  eng.Step(0.01f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "boom"));
  EXPECT_THAT(j, ::testing::Contains("r.Update"));
}

TEST_F(EngineTest, ResourcesInstantiateByNameAndUnknownGivesNull) {
  struct Marker : Component {};
  eng.GetResources().Register("Zombie", [](GameObject& go) { go.AddComponent<Marker>(); });
  GameObject* z = eng.GetResources().Instantiate("Zombie");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Name(), "Zombie");
  EXPECT_NE(z->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(eng.GetResources().Instantiate("Ghost"), nullptr);
}

TEST_F(EngineTest, ServicesAndInstanceSlotsBelongToTheEngine) {
  struct Counter {
    int n = 0;
  };
  eng.Service<Counter>().n = 5;
  EXPECT_EQ(eng.Service<Counter>().n, 5);
  int marker = 0;
  // The slot only needs a recognisable non-null value; the pointer is never dereferenced, so the
  // cast from an int is enough.
  eng.InstanceSlot<Counter>() = reinterpret_cast<Counter*>(&marker);
  Engine fresh{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_EQ(fresh.Service<Counter>().n, 0);
  EXPECT_EQ(fresh.InstanceSlot<Counter>(), nullptr);
}
