/*
 * Steps small engines by hand and checks which tickables TickManager calls, in which order and
 * with what time step. Probe components register through being enabled and write each call to a
 * shared journal, while Counter is handed to the manager directly. Most checks compare the journal
 * or the manager's group lists after a step. The manager normally has to exist before a probe is
 * enabled, because it does not pick up objects that were enabled earlier. Singleton lifetime,
 * group ids and the return of objects to a pool are covered as well.
 */
#include "core/tick/tick_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/pool/fast_pool.h"
#include "core/pool/pool_template.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "core/tick/tick_group_id.h"
#include "core/tick/tickable_behaviour.h"
#include "engine/engine.h"

using namespace Kestrel::Core::Runtime;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// A ticked component of a chosen group that notes each step and can act during its frame step.
class Probe : public TickableBehaviour {
 public:
  // The journal is held by reference, so probes sharing one show their calls interleaved in true
  // order.
  Probe(Journal& j, std::string name, int group) : journal_(j), name_(std::move(name)), group_(group) {}
  int GetId() const override { return group_; }
  void OnTickableUpdated(float dt) override {
    // Written before onUpdate runs, so a probe that leaves during its own step still shows that
    // step.
    journal_.push_back(name_ + ".U");
    updateDts.push_back(dt);
    if (onUpdate) onUpdate();
  }
  void OnTickableFixedUpdated(float dt) override {
    journal_.push_back(name_ + ".F");
    fixedDts.push_back(dt);
  }
  void OnTickableLateUpdated() override { journal_.push_back(name_ + ".L"); }

  std::function<void()> onUpdate;
  std::vector<float> updateDts;
  std::vector<float> fixedDts;

 private:
  Journal& journal_;
  std::string name_;
  int group_;
};

// A tickable that is not a component, registered by hand.
struct Counter : ITickable {
  int GetId() const override { return TickGroupId("Counter"); }
  void OnTickableUpdated(float) override { ++updates; }
  void OnTickableFixedUpdated(float) override {}
  void OnTickableLateUpdated() override {}
  // Keeps each index it is given, not just the last, so a test can see every registration.
  void SetListIndex(int index) override { indices.push_back(index); }
  int updates = 0;
  std::vector<int> indices;
};

engine::EngineOptions Quiet() { return engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}; }

class TickManagerTest : public ::testing::Test {
 protected:
  // The active state is set before the component is added. With active false the probe is
  // therefore never enabled and stays unregistered until a test activates it.
  Probe* Make(const std::string& name, int group, bool active = true) {
    auto& go = eng.CreateGameObject(name);
    go.SetActive(active);
    return go.AddComponent<Probe>(j, name, group);
  }
  // Counts entries instead of testing for presence, so a double registration shows up as 2. A
  // group the manager has never seen counts as 0.
  std::size_t CountInGroup(const ITickable* t) const {
    auto it = tm->TickableDict().find(t->GetId());
    if (it == tm->TickableDict().end()) return 0;
    return static_cast<std::size_t>(std::count(it->second.begin(), it->second.end(), t));
  }

  // Members are initialised in declaration order, so the engine exists before the manager is asked
  // for, and the manager exists before a test makes its probes.
  engine::Engine eng{Quiet()};
  TickManager* tm = TickManager::Instance();
  Journal j;
};

TEST_F(TickManagerTest, GroupsAreSteppedInTheOrderTheyWereFirstRegistered) {
  Make("gun1", TickGroups::GUN);
  Make("agent", TickGroups::AGENT);
  Make("gun2", TickGroups::GUN);
  eng.Step(0.02f);  // one fixed step, one frame
  // The agent was made between the two guns but is stepped after both: groups go by first
  // registration, members by their order within the group. Each phase passes through all groups
  // before the next phase starts.
  EXPECT_THAT(j,
              ElementsAre("gun1.F", "gun2.F", "agent.F", "gun1.U", "gun2.U", "agent.U", "gun1.L", "gun2.L", "agent.L"));
  EXPECT_THAT(tm->KeyList(), ElementsAre(TickGroups::GUN, TickGroups::AGENT));
}

TEST(TickManagerTime, FrameStepsGetScaledTimeAndPhysicsStepsTheFixedStep) {
  struct Case {
    float timeScale;
    float frame;
    float expectedDt;
    std::size_t fixedSteps;
  };
  // The number of fixed steps follows scaled time: 0.05 s holds two whole steps, 0.05 x 2 = 0.1 s
  // holds five, and frozen time holds none.
  for (const Case& c : {Case{1.0f, 0.05f, 0.05f, 2}, Case{2.0f, 0.05f, 0.1f, 5}, Case{0.0f, 0.05f, 0.0f, 0}}) {
    SCOPED_TRACE(c.timeScale);
    engine::Engine eng{Quiet()};
    // Called for its effect: the manager has to be there before the probe is enabled.
    TickManager::Instance();
    Journal j;
    auto* p = eng.CreateGameObject("p").AddComponent<Probe>(j, "p", TickGroups::AGENT);
    // Declared outside the branch so that the token is still held when the engine steps.
    std::optional<engine::TimeScale::FreezeToken> freeze;
    if (c.timeScale == 0) {
      freeze = eng.GetTimeScale().Freeze("test");
    } else {
      eng.GetTimeScale().SetTesterSpeed(c.timeScale);
    }
    eng.Step(c.frame);
    // Fatal on failure, because the next check reads element 0.
    ASSERT_EQ(p->updateDts.size(), 1u) << "frame steps run even when time stands still";
    EXPECT_FLOAT_EQ(p->updateDts[0], c.expectedDt);
    EXPECT_EQ(p->fixedDts.size(), c.fixedSteps);
    for (float dt : p->fixedDts) EXPECT_FLOAT_EQ(dt, engine::Time::FIXED_DELTA_TIME);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.L"), 1);
  }
}

// The one leaving is removed at once; the one behind it still gets its step in that pass.
TEST_F(TickManagerTest, DisablingDuringItsOwnStepRemovesItAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Probe&)> leave;
  };
  const Case cases[] = {
      {"component disabled", [](Probe& p) { p.SetEnabled(false); }},
      {"object deactivated", [](Probe& p) { p.GetGameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe* a = Make("a", TickGroups::GUN);
    Probe* b = Make("b", TickGroups::GUN);
    Make("c", TickGroups::GUN);
    // c is captured by reference, which holds because b is destroyed before this round of the loop
    // ends.
    b->onUpdate = [&c, b] { c.leave(*b); };
    // A step of zero length runs no fixed step, so the journal has only update and late update
    // entries.
    eng.Step(0.0f);
    // c must not be skipped when b's removal shortens the list under the running pass. b has no
    // late update, since it had already left by then.
    EXPECT_THAT(j, ElementsAre("a.U", "b.U", "c.U", "a.L", "c.L"));
    j.clear();
    eng.Step(0.0f);
    EXPECT_THAT(j, ElementsAre("a.U", "c.U", "a.L", "c.L"));
    EXPECT_FALSE(b->IsAdded());
    j.clear();
    // The engine outlives the loop, so the group is emptied here; leftovers would show in the next
    // case's journal.
    for (engine::GameObject* go : {&a->GetGameObject(), &b->GetGameObject(), eng.Find("c")}) eng.Destroy(go);
    eng.FlushDestroyed();
  }
}

TEST_F(TickManagerTest, EnablingAndDisablingRepeatedlyLeavesItOnceAtMost) {
  Probe* p = Make("p", TickGroups::HUMAN);
  // Each round goes through both ways of leaving and returning, the object's active state and the
  // component's enabled flag, and must end with exactly one entry.
  for (int i = 0; i < 3; ++i) {
    p->GetGameObject().SetActive(false);
    EXPECT_EQ(CountInGroup(p), 0u);
    p->GetGameObject().SetActive(true);
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_EQ(CountInGroup(p), 1u);
  }
  p->OnTickableEnabled();  // a stray second registration must not leave an entry behind
  EXPECT_EQ(CountInGroup(p), 1u);
  eng.Destroy(&p->GetGameObject());
  eng.FlushDestroyed();
  // The emptied group keeps its key, so at() finds it.
  EXPECT_EQ(tm->TickableDict().at(TickGroups::HUMAN).size(), 0u);
  eng.Step(0.02f);  // nothing freed is stepped
}

TEST_F(TickManagerTest, ObjectAppendedDuringAPassIsSteppedInThatPass) {
  Probe* a = Make("a", TickGroups::GUN);
  Probe* sameGroup = Make("same", TickGroups::GUN, false);
  Probe* newGroup = Make("new", TickGroups::PROJECTILE_3D, false);
  a->onUpdate = [&] {
    // Lets the activation happen only once, as later updates find the probe already added.
    if (sameGroup->IsAdded()) return;
    sameGroup->GetGameObject().SetActive(true);
    newGroup->GetGameObject().SetActive(true);
  };
  eng.Step(0.0f);
  // One probe joins the group being stepped and the other opens a new group behind it. Both are
  // reached in the same update pass, so a pass has to notice growth of the member list and of the
  // group list.
  EXPECT_THAT(j, ElementsAre("a.U", "same.U", "new.U", "a.L", "same.L", "new.L"));
}

TEST_F(TickManagerTest, ObjectAddedTwiceIsSteppedTwiceAndRemovedOnceAtATime) {
  Counter c;
  tm->AddTickable(&c);
  tm->AddTickable(&c);
  // The index handed over is the position in the group's list, so the second registration gets 1.
  EXPECT_THAT(c.indices, ElementsAre(0, 1));
  tm->DispatchUpdate(0.1f);
  EXPECT_EQ(c.updates, 2);
  // Takes out one of the two entries, so the next dispatch adds one update: 2 + 1 = 3.
  tm->RemoveTickable(&c);
  tm->DispatchUpdate(0.1f);
  EXPECT_EQ(c.updates, 3);
  // The second removal also matters for lifetime: c is a local, and no entry should still point to
  // it when the test ends.
  tm->RemoveTickable(&c);
  EXPECT_TRUE(tm->TickableDict().at(c.GetId()).empty());
  EXPECT_THAT(tm->KeyList(), ElementsAre(c.GetId())) << "group ids stay registered";
}

TEST_F(TickManagerTest, RemovingFromAnUnknownGroupLogsAndOtherwiseDoesNothing) {
  // Made inactive, so it never registers and its group stays unknown to the manager.
  Probe* ghost = Make("ghost", TickGroupId("Ghost"), false);
  tm->RemoveTickable(ghost);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error,
                                    "TickableDict not contains key: " + std::to_string(TickGroupId("Ghost"))));
  // The failed lookup must not create an empty group as a side effect.
  EXPECT_TRUE(tm->TickableDict().empty());
  // Known group, but not in its list: nothing at all.
  eng.GetLog().ClearRecords();
  Make("member", TickGroups::AGENT);
  Probe* stranger = Make("stranger", TickGroups::AGENT, false);
  // The group exists here thanks to member, so this takes the quiet path, unlike the unknown group
  // above.
  tm->RemoveTickable(stranger);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(tm->TickableDict().at(TickGroups::AGENT).size(), 1u);
}

TEST_F(TickManagerTest, ManagerIsAPersistentSingletonListeningOnTheBus) {
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->GetGameObject().Name(), "TickManager");
  EXPECT_EQ(tm->GetGameObject().GetScene(), &eng.PersistentScene());
  EventManager& bus = EventManager::Instance();
  EXPECT_EQ(bus.ListenerCount<AddTickableEvent>(), 1u);
  EXPECT_EQ(bus.ListenerCount<RemoveTickableEvent>(), 1u);
  Make("in scene", TickGroups::AGENT);
  // The builder is empty because loading the level only serves to replace the scene that holds the
  // probe.
  eng.RegisterSceneBuilder("Level", [](engine::Scene&) {});
  eng.LoadScene("Level");
  EXPECT_EQ(TickManager::Instance(), tm);
  EXPECT_TRUE(tm->TickableDict().at(TickGroups::AGENT).empty()) << "the scene's object left with its scene";
  // Destroying the manager has to take its listeners off the bus, or events would still reach a
  // dead object.
  eng.Destroy(&tm->GetGameObject());
  eng.FlushDestroyed();
  EXPECT_EQ(bus.ListenerCount<AddTickableEvent>(), 0u);
  EXPECT_EQ(bus.ListenerCount<RemoveTickableEvent>(), 0u);
}

TEST(TickManagerStartUp, ObjectEnabledBeforeTheManagerExistsIsNotStepped) {
  engine::Engine eng{Quiet()};
  Journal j;
  auto* early = eng.CreateGameObject("early").AddComponent<Probe>(j, "early", TickGroups::GUN);
  eng.GetResources().Register("TickManager", [](engine::GameObject& go) { go.AddComponent<TickManager>(); });
  TickManager* tm = TickManager::Instance();
  // The probe was enabled while nobody was listening, and the new manager does not search for it.
  EXPECT_TRUE(tm->TickableDict().empty());
  eng.Step(0.0f);
  EXPECT_TRUE(j.empty());
  // Switching it off and on repeats the registration, this time with a manager to receive it.
  early->SetEnabled(false);
  early->SetEnabled(true);
  eng.Step(0.0f);
  EXPECT_THAT(j, ElementsAre("early.U", "early.L"));
}

TEST(TickGroupIdTest, IdsAreFnv1aOfTheGroupName) {
  // The three expected hashes have their top bit set, so they are negative as int; the cast keeps
  // the bit pattern.
  EXPECT_EQ(TickGroupId(""), static_cast<int>(0x811c9dc5u));
  EXPECT_EQ(TickGroupId("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(TickGroupId("foobar"), static_cast<int>(0xbf9cf968u));
  const int ids[] = {TickGroups::TICKABLE_BEHAVIOUR,  TickGroups::AGENT,         TickGroups::GUN,
                     TickGroups::PROJECTILE_2D,       TickGroups::PROJECTILE_3D, TickGroups::HUMAN,
                     TickGroups::PROGRESS_BAR_SPRITE, TickGroups::FSM_BEHAVIOUR};
  // Compares each of the 28 pairs once. Two names with the same id would share one group and so
  // lose their separate place in the order.
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    for (std::size_t k = i + 1; k < std::size(ids); ++k) EXPECT_NE(ids[i], ids[k]);
  }
}

TEST_F(TickManagerTest, SelfDespawnGivesTheObjectBackToItsPoolAndLeavesTheTickPasses) {
  struct Bullet : SelfDespawnTickableBehaviour {
    int GetId() const override { return TickGroups::PROJECTILE_3D; }
  };
  FastPool pool(PoolTemplate::FromBuilder("bullet", [](engine::GameObject& go) { go.AddComponent<Bullet>(); }), nullptr,
                false, 0, 0);
  Bullet* b = pool.FastInstantiate<Bullet>(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(b, nullptr);
  // The pool has to be set before SelfDespawn, which without one only logs an error, as the next
  // test shows.
  b->SetPool(&pool);
  EXPECT_EQ(b->Pool(), &pool);
  EXPECT_EQ(CountInGroup(b), 1u);
  b->SelfDespawn();
  // Going back to the pool deactivates the object, and that takes it off the tick list.
  EXPECT_EQ(CountInGroup(b), 0u);
  EXPECT_EQ(pool.Cached(), 1);
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

TEST_F(TickManagerTest, PlainBehaviourUsesItsOwnGroupAndSelfDespawnNeedsAPool) {
  struct Plain : SelfDespawnTickableBehaviour {};
  auto* p = eng.CreateGameObject("bullet").AddComponent<Plain>();
  EXPECT_EQ(p->GetId(), TickGroups::TICKABLE_BEHAVIOUR);
  EXPECT_EQ(p->GetListIndex(), 0);
  // With no pool the call logs the object's name and leaves it active; it is not destroyed
  // instead.
  p->SelfDespawn();
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "SelfDespawn without a pool: bullet"));
  EXPECT_TRUE(p->IsActiveAndEnabled());
}

}  // namespace
