/*
 * Checks the event bus by letting listeners write each call into a shared journal and comparing it
 * with the expected order. Tests register target and method pairs, raise an event, and read the
 * names back in sequence. Actions hung on a listener change registrations, raise again or throw in
 * the middle of a delivery, which pins down that a delivery works on the members it started with.
 * The bus belongs to the running engine, so an engine has to exist before the bus is fetched, and
 * registrations end with that engine.
 */
#include "core/events/event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::GameEvent;
using ::testing::ElementsAre;

namespace {

struct PingEvent : GameEvent {
  int value = 0;
};
struct PongEvent : GameEvent {};
struct LoudPingEvent : PingEvent {};

using Journal = std::vector<std::string>;

// A listener object whose handlers note their calls and can run an action on their turn.
struct Ear {
  Ear(Journal& j, std::string n) : journal(&j), name(std::move(n)) {}
  void OnPing(PingEvent& e) {
    // The note is written before the action runs, so entries made by a nested raise come after
    // this listener's own. Swapping the two lines would change the expected sequences.
    journal->push_back(name + ".ping" + std::to_string(e.value));
    if (onPing) onPing(e);
  }
  void OnPong(PongEvent&) {
    journal->push_back(name + ".pong");
    if (onPong) onPong();
  }
  void OnAny(GameEvent&) { journal->push_back(name + ".any"); }
  void OnLoud(LoudPingEvent&) { journal->push_back(name + ".loud"); }
  void OnPingConst(const PingEvent&) const { journal->push_back(name + ".constping"); }

  // Not owned. Several ears point at one journal, which is what makes the order between listeners
  // visible, so the journal must outlive them.
  Journal* journal;
  std::string name;
  std::function<void(PingEvent&)> onPing;
  std::function<void()> onPong;
};

class EventManagerTest : public ::testing::Test {
 protected:
  // Must stay above bus: members are initialised in declaration order, and Instance() hands out
  // the service of an engine that already exists.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EventManager& bus = EventManager::Instance();
  Journal j;
  PingEvent ping;
};

TEST_F(EventManagerTest, SameListenerTwiceIsCalledOnceAndOneRemovalStopsIt) {
  Ear a(j, "a");
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&a, &Ear::OnPing);
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0"));
  bus.RemoveListener(&a, &Ear::OnPing);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0"));
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 0u);
  bus.RemoveListener(&a, &Ear::OnPing);  // removing again is harmless
}

// Listeners are told apart by target and method only: a key built afresh names the same one.
TEST_F(EventManagerTest, ListenerIdentityIsTargetAndMethod) {
  struct Case {
    const char* what;
    bool sameObject;
    bool sameMethod;
    bool removedByRebuilt;
  };
  for (const Case& c :
       {Case{"same object, same method", true, true, true}, Case{"other object, same method", false, true, false},
        Case{"same object, other method", true, false, false}}) {
    SCOPED_TRACE(c.what);
    j.clear();
    Ear a(j, "a"), b(j, "b");
    bus.AddListener(&a, &Ear::OnPing);
    Ear* target = c.sameObject ? &a : &b;
    // Two branches are needed because the const and the non-const handler have different pointer
    // types, so one variable could not hold either.
    if (c.sameMethod) {
      bus.RemoveListener(target, &Ear::OnPing);
    } else {
      bus.RemoveListener(target, &Ear::OnPingConst);
    }
    bus.Raise(ping);
    EXPECT_EQ(j.empty(), c.removedByRebuilt);
    // a dies at the end of this pass while the bus lives on, so a registration left behind would
    // point at a dead object in the next row.
    bus.RemoveListener(&a, &Ear::OnPing);
  }
}

// A component reached through another base class is still the same object.
TEST_F(EventManagerTest, TargetReachedThroughAnotherBaseIsTheSameListener) {
  // Being polymorphic, non-empty and first in the base list, this puts the Ear part of Listener at
  // a different address than the whole object on common ABIs. A comparison of raw pointers would
  // then count two listeners instead of one.
  struct Named {
    virtual ~Named() = default;
    int id = 7;
  };
  struct Listener : Named, Ear {
    using Ear::Ear;
  };
  Listener l(j, "l");
  bus.AddListener(static_cast<Ear*>(&l), &Ear::OnPing);
  bus.AddListener(&l, &Ear::OnPing);
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
  bus.RemoveListener(&l, &Ear::OnPing);
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 0u);
}

TEST_F(EventManagerTest, RemovalDuringDeliveryTakesEffectFromTheNextRaise) {
  Ear a(j, "a"), b(j, "b");
  a.onPing = [&](PingEvent&) { bus.RemoveListener(&b, &Ear::OnPing); };
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPing);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
  j.clear();
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0"));
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
}

TEST_F(EventManagerTest, ListenerAddedDuringDeliveryIsFirstCalledByTheNextRaise) {
  Ear a(j, "a"), b(j, "b");
  a.onPing = [&](PingEvent&) { bus.AddListener(&b, &Ear::OnPing); };
  bus.AddListener(&a, &Ear::OnPing);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0"));
  j.clear();
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
}

// During the first raise b is a member from the start, and its fresh registration neither adds a
// second call nor cancels the pending one. Re-adding puts b back behind a, so the order stays the
// same.
TEST_F(EventManagerTest, ListenerRemovedAndAddedAgainDuringDeliveryIsCalledOnce) {
  Ear a(j, "a"), b(j, "b");
  a.onPing = [&](PingEvent&) {
    bus.RemoveListener(&b, &Ear::OnPing);
    bus.AddListener(&b, &Ear::OnPing);
  };
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPing);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
  j.clear();
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 2u);
}

TEST_F(EventManagerTest, OnlyTheExactTypeIsDelivered) {
  Ear a(j, "a");
  bus.AddListener(&a, &Ear::OnAny);
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&a, &Ear::OnLoud);
  LoudPingEvent loud;
  bus.Raise(loud);
  EXPECT_THAT(j, ElementsAre("a.loud"));
  j.clear();
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0"));
  j.clear();
  GameEvent plain;
  bus.Raise(plain);
  EXPECT_THAT(j, ElementsAre("a.any"));
  j.clear();
  PingEvent& asBase = loud;  // the static type does not matter, the object's type does
  bus.Raise(asBase);
  EXPECT_THAT(j, ElementsAre("a.loud"));
}

TEST_F(EventManagerTest, NestedRaiseRunsToItsEndBeforeTheOuterGoesOn) {
  Ear a(j, "a"), b(j, "b"), c(j, "c");
  PongEvent pong;
  // Raise returns only after b and c have handled the pong, so b hears the pong before the ping
  // that set it off.
  a.onPing = [&](PingEvent&) { bus.Raise(pong); };
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPong);
  bus.AddListener(&c, &Ear::OnPong);
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.pong", "c.pong", "b.ping0"));
}

// The same type raised again from a listener: each delivery keeps the membership it began with.
TEST_F(EventManagerTest, NestedRaiseOfTheSameTypeKeepsEachDeliverysMembers) {
  Ear a(j, "a"), b(j, "b"), late(j, "late");
  PingEvent inner;
  inner.value = 1;
  a.onPing = [&](PingEvent& e) {
    // Value 1 marks the inner event. Returning here ends the recursion; otherwise a would raise
    // inner from within inner without end.
    if (e.value != 0) {
      bus.RemoveListener(&b, &Ear::OnPing);  // after both deliveries began: b still runs in both
      return;
    }
    bus.AddListener(&late, &Ear::OnPing);  // before the inner delivery began: only it calls late
    bus.Raise(inner);
  };
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPing);
  bus.Raise(ping);
  // Outer members are a and b; inner members are a, b and late. The inner delivery finishes first,
  // then the outer one resumes at b and skips late.
  EXPECT_THAT(j, ElementsAre("a.ping0", "a.ping1", "b.ping1", "late.ping1", "b.ping0"));
  j.clear();
  a.onPing = nullptr;
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "late.ping0"));
}

TEST_F(EventManagerTest, ThrowingListenerStopsTheDeliveryAndReachesTheCaller) {
  Ear a(j, "a"), b(j, "b"), c(j, "c");
  bool doThrow = true;
  a.onPing = [&](PingEvent&) { bus.RemoveListener(&c, &Ear::OnPing); };
  b.onPing = [&](PingEvent&) {
    if (doThrow) throw std::runtime_error("boom");
  };
  bus.AddListener(&a, &Ear::OnPing);
  bus.AddListener(&b, &Ear::OnPing);
  bus.AddListener(&c, &Ear::OnPing);
  // c is still a member of this delivery despite its removal by a; it is missing from the journal
  // because the exception from b ended the delivery.
  EXPECT_THROW(bus.Raise(ping), std::runtime_error);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
  // The bus is whole afterwards: the removal made during the broken delivery holds.
  j.clear();
  doThrow = false;
  a.onPing = nullptr;
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("a.ping0", "b.ping0"));
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 2u);
}

TEST_F(EventManagerTest, ConstHandlersAndClosuresReceiveTheEvent) {
  Ear a(j, "a");
  int seen = 0;
  int key = 0;
  bus.AddListener(&a, &Ear::OnPingConst);
  // The address of key takes the place of the target and method pair. Value 5 gives seen == 5;
  // 1005 would mean the second closure was added too, 1000 that it replaced the first.
  bus.AddListener<PingEvent>(&key, [&](PingEvent& e) { seen += e.value; });
  bus.AddListener<PingEvent>(&key, [&](PingEvent&) { seen += 1000; });  // same key: ignored
  ping.value = 5;
  ping.Trigger();
  EXPECT_THAT(j, ElementsAre("a.constping"));
  EXPECT_EQ(seen, 5);
  EXPECT_TRUE(bus.HasListener<PingEvent>(&key));
  EXPECT_TRUE(bus.HasListener(&a, &Ear::OnPingConst));
  bus.RemoveListener<PingEvent>(&key);
  bus.RemoveListener(&a, &Ear::OnPingConst);
  ping.Trigger();
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(j.size(), 1u);
}

// A component destroyed without removing its listener must not be called through freed memory.
TEST_F(EventManagerTest, ListenerOfDestroyedComponentIsDropped) {
  struct EarComponent : engine::Component {
    int calls = 0;
    void OnPing(PingEvent&) { ++calls; }
  };
  Ear after(j, "after");
  auto& go = eng.CreateGameObject("ear");
  auto* comp = go.AddComponent<EarComponent>();
  bus.AddListener(comp, &EarComponent::OnPing);
  bus.AddListener(&after, &Ear::OnPing);
  bus.Raise(ping);
  EXPECT_EQ(comp->calls, 1);
  // Destroy only marks the object; FlushDestroyed completes it. comp dangles from then on, so its
  // counter is read before this point.
  eng.Destroy(&go);
  eng.FlushDestroyed();
  bus.Raise(ping);
  EXPECT_THAT(j, ElementsAre("after.ping0", "after.ping0"));
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
  // A new component, even at the same address, registers anew.
  auto* fresh = eng.CreateGameObject("ear2").AddComponent<EarComponent>();
  bus.AddListener(fresh, &EarComponent::OnPing);
  bus.Raise(ping);
  EXPECT_EQ(fresh->calls, 1);
}

// Written without the fixture, whose engine would live through the whole test; here the first
// engine has to be gone before the second is built. a is not removed by hand, yet the second ping
// does not reach it.
TEST(EventManagerInstance, EachEngineStartsWithAnEmptyBus) {
  Journal j;
  Ear a(j, "a");
  PingEvent ping;
  {
    engine::Engine first{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    EventManager::Instance().AddListener(&a, &Ear::OnPing);
    EXPECT_EQ(&EventManager::Instance(), &first.Service<EventManager>());
    ping.Trigger();
  }
  engine::Engine second{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_EQ(EventManager::Instance().ListenerCount<PingEvent>(), 0u);
  ping.Trigger();
  EXPECT_THAT(j, ElementsAre("a.ping0"));
}

}  // namespace
