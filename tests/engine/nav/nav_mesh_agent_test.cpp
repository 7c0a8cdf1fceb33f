/*
 * Drives navigation agents through whole engine frames and checks where they end up, what state
 * they report and what they log. Spawn places an agent, SetDestination gives it a path, and Run,
 * Step or StepUntil let time pass; a path that is gone marks arrival. Exact comparison of
 * positions is used where an agent must not move at all, tolerances where it walks. The later
 * tests cover rebuilding the mesh, repeatable crowd movement and the size of the crowd.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "nav_test_support.h"

using namespace engine;
using navtest::DistanceToBox;
using navtest::Flat;
using navtest::FRAME;
using navtest::NavWorldTest;

TEST_F(NavWorldTest, AgentWalksAroundTheWallToItsDestination) {
  NavMeshAgent* agent = Spawn({0, 0, -8});
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  EXPECT_TRUE(agent->HasPath());
  EXPECT_FALSE(agent->PathPending()) << "the path is searched at once";
  EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
  // The straight line from z = -8 to z = 8 is 16 m, so anything over 17 m shows that the path
  // bends round the wall.
  EXPECT_GT(agent->RemainingDistance(), 16.f + 1.f) << "longer than the straight line through the wall";

  std::vector<glm::vec3> trail;
  // The predicate records the position each time it is asked, so the trail holds the whole walk
  // and its length serves as a clock further down.
  const bool arrived = StepUntil([&] {
    trail.push_back(agent->GetTransform().Position());
    return !agent->HasPath();
  }, 20);
  ASSERT_TRUE(arrived);
  EXPECT_LT(Flat(agent->GetTransform().Position(), {0, 0, 8}), 0.05f);
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.f));
  float widest = 0;
  for (const auto& p : trail) {
    // The position is the agent's centre, so it has to keep at least one radius away from the wall
    // for the body not to cut into it.
    ASSERT_GE(DistanceToBox(p, wall), agent->Radius()) << "at " << p.x << ", " << p.z;
    widest = std::max(widest, std::abs(p.x));
  }
  EXPECT_GT(widest, 6.f) << "went round the end of the wall";
  // Walked at about its speed: the detour is ~20 m at 3.5 m/s.
  EXPECT_LT(static_cast<float>(trail.size()) * FRAME, 9.f);
}

TEST_F(NavWorldTest, StoppedAgentHoldsStillThenResumes) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(1.0, FRAME);
  const glm::vec3 stoppedAt = agent->GetTransform().Position();
  // More than 2 m covered in the first second, so the agent is well under way when it is stopped.
  EXPECT_GT(stoppedAt.x, -8.f);
  agent->SetIsStopped(true);
  // No frame has run since the stop: the velocity is cleared by the call itself.
  EXPECT_EQ(agent->Velocity(), glm::vec3(0.f));
  eng.Run(3.0, FRAME);
  EXPECT_EQ(agent->GetTransform().Position(), stoppedAt) << "no coasting after the stop";
  EXPECT_TRUE(agent->HasPath()) << "the destination is kept";
  // The path runs along x only, so what is left is simply 10 minus the current x.
  EXPECT_NEAR(agent->RemainingDistance(), 10.f - stoppedAt.x, 0.05f);

  agent->SetIsStopped(false);
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 10));
  EXPECT_LT(Flat(agent->GetTransform().Position(), {10, 0, -8}), 0.05f);
}

TEST_F(NavWorldTest, StoppedAgentDoesNotDriftWhenOthersPushThrough) {
  // What the barrier check does: stop, and set the destination to where the zombie stands.
  NavMeshAgent* blocker = Spawn({0, 0, -8}, "blocker");
  ASSERT_TRUE(blocker->SetDestination({0, 0, 8}));
  eng.Run(0.5, FRAME);
  blocker->SetIsStopped(true);
  // A destination at its own position is accepted while the agent is stopped.
  ASSERT_TRUE(blocker->SetDestination(blocker->GetTransform().Position()));
  const glm::vec3 held = blocker->GetTransform().Position();

  // Walkers from both sides aimed through it, with and without avoidance.
  std::vector<NavMeshAgent*> walkers;
  for (int i = 0; i < 6; ++i) {
    // Even walkers start on the low x side and odd ones on the high side, each 1 m further out
    // than the one before. Walker 0 starts 4 m away with a z offset of -0.3, walker 5 starts 9 m
    // away with 0.2, so the lanes all run close to the blocker.
    const float side = i % 2 ? 1.f : -1.f;
    const float offset = 0.1f * static_cast<float>(i - 3);
    NavMeshAgent* w = Spawn({held.x + side * (4.f + static_cast<float>(i)), 0, held.z + offset}, "walker");
    // The first three ignore other agents and head straight through; the other three try to steer
    // round.
    w->SetObstacleAvoidance(i < 3 ? ObstacleAvoidanceType::None : ObstacleAvoidanceType::MediumQuality);
    ASSERT_TRUE(w->SetDestination({held.x - side * 12.f, 0, held.z + offset}));
    walkers.push_back(w);
  }
  float closest = 100;
  for (int frame = 0; frame < 600; ++frame) {
    eng.Step(FRAME);
    // Compared exactly, since even a tiny push per frame would add up to a drift.
    ASSERT_EQ(blocker->GetTransform().Position(), held) << "frame " << frame;
    ASSERT_EQ(blocker->NextPosition(), held);
    for (NavMeshAgent* w : walkers) closest = std::min(closest, Flat(w->GetTransform().Position(), held));
  }
  // Centres closer than two radii mean the bodies touched, so the blocker held its place under
  // real contact and not merely because everyone missed it.
  EXPECT_LT(closest, 2 * blocker->Radius()) << "walkers bumped into it";
  EXPECT_EQ(blocker->Velocity(), glm::vec3(0.f));
}

TEST_F(NavWorldTest, ArrivedAgentsStayWhereTheyArrivedWhileOthersPass) {
  // Crossing paths to a line of places, as zombies spread along the barrier.
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    NavMeshAgent* a = Spawn({-6.f + 1.5f * static_cast<float>(i), 0, -14.f + 0.5f * static_cast<float>(i)});
    // The goals run in the opposite x order to the starts, so the paths cross: agent 0 goes from x
    // = -6 to 6, agent 7 from 4.5 to -4.5.
    ASSERT_TRUE(a->SetDestination({6.f - 1.5f * static_cast<float>(i), 0, -5}));
    agents.push_back(a);
  }
  std::vector<glm::vec3> arrivedAt(agents.size());
  std::vector<bool> arrived(agents.size(), false);
  ASSERT_TRUE(StepUntil([&] {
    for (std::size_t i = 0; i < agents.size(); ++i) {
      // The first check that finds no path fixes the place of arrival; from then on, each check
      // compares the agent with it while the others are still walking past.
      if (!arrived[i] && !agents[i]->HasPath()) {
        arrived[i] = true;
        arrivedAt[i] = agents[i]->GetTransform().Position();
      }
      if (arrived[i]) {
        EXPECT_EQ(agents[i]->GetTransform().Position(), arrivedAt[i]) << "agent " << i;
      }
    }
    return std::all_of(arrived.begin(), arrived.end(), [](bool b) { return b; });
  }, 30)) << [&] {
    // Describes each agent by path flag, position, destination and speed. The message is built
    // only when the assertion fails, so it costs nothing in a passing run.
    std::string s;
    for (auto* a : agents) {
      const auto p = a->GetTransform().Position();
      s += std::to_string(a->HasPath()) + " " + std::to_string(p.x) + "," + std::to_string(p.z) + " -> " +
           std::to_string(a->Destination().x) + "," + std::to_string(a->Destination().z) + " v=" +
           std::to_string(glm::length(a->Velocity())) + "\n";
    }
    return s;
  }();
}

TEST_F(NavWorldTest, OffMeshDestinationIsRefusedAndChangesNothing) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(0.5, FRAME);
  const float before = agent->RemainingDistance();
  // Empties the log so that the warning looked for below can only come from the refused calls.
  eng.GetLog().ClearRecords();
  // One point far out to the side, one high above the ground, and one off the opposite side.
  for (const glm::vec3& far : {glm::vec3(100, 0, 0), glm::vec3(0, 30, 0), glm::vec3(-30, 0, 0)}) {
    EXPECT_FALSE(agent->SetDestination(far)) << far.x << ", " << far.y << ", " << far.z;
  }
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "no NavMesh near the destination"));
  EXPECT_NEAR(agent->Destination().x, 10, 1e-4);
  EXPECT_NEAR(agent->Destination().z, -8, 1e-4);
  EXPECT_TRUE(agent->HasPath());
  // No frame has run since the value was taken, so a refused call must leave the remaining
  // distance as it was.
  EXPECT_NEAR(agent->RemainingDistance(), before, 1e-4);
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 10)) << "still walks to the old destination";
  EXPECT_LT(Flat(agent->GetTransform().Position(), {10, 0, -8}), 0.05f);
}

TEST_F(NavWorldTest, WarpMovesAtOnceAndDropsThePath) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(0.5, FRAME);
  // The target floats 1.5 m above the ground; the height is corrected to the mesh while x and z
  // are kept.
  ASSERT_TRUE(agent->Warp({5, 1.5f, 10}));
  EXPECT_NEAR(agent->GetTransform().Position().x, 5, 1e-4);
  EXPECT_NEAR(agent->GetTransform().Position().y, 0, 0.15) << "snapped down onto the ground";
  EXPECT_NEAR(agent->GetTransform().Position().z, 10, 1e-4);
  EXPECT_FALSE(agent->HasPath());
  const glm::vec3 warped = agent->GetTransform().Position();
  // A second of frames shows that nothing of the old path still pulls the agent along.
  eng.Run(1.0, FRAME);
  EXPECT_EQ(agent->GetTransform().Position(), warped);

  // A refused warp changes neither the position nor the agent's place on the mesh.
  EXPECT_FALSE(agent->Warp({200, 0, 0}));
  EXPECT_EQ(agent->GetTransform().Position(), warped);
  EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavWorldTest, DisableRemovesAndEnableReaddsAtTheTransform) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(0.5, FRAME);
  EXPECT_EQ(world.ActiveAgentCount(), 1);

  agent->GetGameObject().SetActive(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(world.ActiveAgentCount(), 0);
  EXPECT_FALSE(agent->SetDestination({10, 0, 8}));
  // Moved while disabled: the agent must neither pull the transform back now nor return to its old
  // place when it is enabled again.
  agent->GetTransform().SetPosition({8, 0, 12});
  eng.Run(0.5, FRAME);
  EXPECT_EQ(agent->GetTransform().Position(), glm::vec3(8, 0, 12)) << "a disabled agent is left alone";

  agent->GetGameObject().SetActive(true);
  ASSERT_TRUE(agent->IsOnNavMesh());
  EXPECT_EQ(world.ActiveAgentCount(), 1);
  EXPECT_NEAR(agent->GetTransform().Position().x, 8, 1e-4);
  EXPECT_NEAR(agent->GetTransform().Position().z, 12, 1e-4);
  // The old path was dropped on disabling, so a new destination has to be given.
  ASSERT_TRUE(agent->SetDestination({8, 0, 16}));
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 5));

  Destroy(&agent->GetGameObject());
  // Destruction waits for the end of a frame, so the agent leaves the world's register only after
  // this step.
  eng.Step(FRAME);
  EXPECT_EQ(world.RegisteredAgentCount(), 0);
  EXPECT_EQ(world.ActiveAgentCount(), 0);
}

TEST_F(NavWorldTest, EnablingOffTheMeshWarnsAndRefusesDestinations) {
  NavMeshAgent* agent = Spawn({0, 0, 80}, "lost");
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "NavMeshAgent 'lost' is not close enough to the NavMesh"));
  EXPECT_FALSE(agent->SetDestination({0, 0, 8}));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "SetDestination can only be called on an active agent"));
  // Game code carrying it onto the mesh puts it on.
  agent->GetTransform().SetPosition({0, 0, 10});
  // The agent is not enabled a second time; the frame itself notices the new position and puts it
  // on the mesh.
  eng.Step(FRAME);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({0, 0, 15}));
}

TEST_F(NavWorldTest, MovingTheTransformRelocatesAndKeepsTheDestination) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({-10, 0, -15}));
  eng.Step(FRAME);
  agent->GetTransform().SetPosition({10, 0, -10});
  eng.Step(FRAME);
  // The tolerance leaves room for the walking the agent may already have done in the same frame.
  EXPECT_LT(Flat(agent->GetTransform().Position(), {10, 0, -10}), 0.2f);
  EXPECT_TRUE(agent->HasPath());
  // The path has to start from the new place: about 20.6 m to the old destination, roughly 6 s at
  // 3.5 m/s and well inside the limit.
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 15));
  EXPECT_LT(Flat(agent->GetTransform().Position(), {-10, 0, -15}), 0.05f);
}

TEST_F(NavWorldTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(0.5, FRAME);
  const glm::vec3 at = agent->GetTransform().Position();
  auto freeze = eng.GetTimeScale().Freeze("test");
  // An overlapping newcomer: even the crowd's collision push must wait for time to run.
  NavMeshAgent* other = Spawn(at + glm::vec3(0, 0, 0.3f));
  ASSERT_TRUE(other->SetDestination({-10, 0, -8}));
  const glm::vec3 otherAt = other->GetTransform().Position();
  eng.Run(2.0, FRAME);
  EXPECT_EQ(agent->GetTransform().Position(), at);
  EXPECT_EQ(other->GetTransform().Position(), otherAt);
  freeze.Release();
  // At double speed, half a second of frames gives one second of game time, hence about 3.5 m at
  // 3.5 m/s.
  eng.GetTimeScale().SetTesterSpeed(2);
  eng.Run(0.5, FRAME);
  EXPECT_NEAR(agent->GetTransform().Position().x - at.x, 3.5f, 0.5f) << "1 s of game time at full speed";
}

TEST_F(NavWorldTest, StoppingDistanceEndsTheWalkEarly) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  agent->SetStoppingDistance(2);
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 10));
  const float left = Flat(agent->GetTransform().Position(), {10, 0, -8});
  EXPECT_LE(left, 2.f);
  // The lower bound shows that the agent walked right up to the stopping distance and did not give
  // up earlier.
  EXPECT_GT(left, 1.8f);
  // With the path dropped the remaining distance reads 0, although the agent still stands almost 2
  // m from its destination.
  EXPECT_EQ(agent->RemainingDistance(), 0);
}

TEST_F(NavWorldTest, RotationFollowsMovementAtTheAngularSpeed) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});  // faces +Z
  agent->SetAngularSpeed(90);
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));  // walks towards +X
  eng.Run(0.5, FRAME);
  const glm::vec3 f = agent->GetTransform().Forward();
  // With x as the first argument, atan2 measures the turn from +Z towards +X; 90 degrees per
  // second for 0.5 s gives 45.
  EXPECT_NEAR(std::atan2(f.x, f.z), glm::radians(45.f), glm::radians(3.f)) << "turned 45 degrees in 0.5 s";
  eng.Run(1.0, FRAME);
  // The full quarter turn takes 1 s and 1.5 s have passed, so the agent must have settled on +X
  // without turning past it.
  EXPECT_NEAR(agent->GetTransform().Forward().x, 1, 1e-3);

  agent->SetUpdateRotation(false);
  agent->SetUpdatePosition(false);
  const glm::vec3 at = agent->GetTransform().Position();
  ASSERT_TRUE(agent->SetDestination({-10, 0, -8}));
  eng.Run(2.0, FRAME);
  EXPECT_EQ(agent->GetTransform().Position(), at) << "the transform is left to the game";
  // The agent now walks towards -X, yet the transform keeps facing +X because rotation updates are
  // off too.
  EXPECT_GT(agent->GetTransform().Forward().x, 0.99f);
  EXPECT_LT(agent->NextPosition().x, at.x - 2.f) << "while the agent walks on";
}

TEST_F(NavWorldTest, InvalidParametersAreRefusedAndKept) {
  NavMeshAgent* agent = Spawn({0, 0, -8}, "z");
  // Pairs each setter with its getter as member pointers, so one loop can check that the refused
  // value left the old one in place.
  struct Case {
    void (NavMeshAgent::*set)(float);
    float (NavMeshAgent::*get)() const;
    float bad;
    const char* message;
  };
  // NaN is false in every ordered comparison, so a plain test for a value below zero would let it
  // through.
  const float nan = std::nanf("");
  const Case cases[] = {
      {&NavMeshAgent::SetSpeed, &NavMeshAgent::Speed, -1, "speed must be a finite number >= 0"},
      {&NavMeshAgent::SetAcceleration, &NavMeshAgent::Acceleration, nan, "acceleration must be"},
      {&NavMeshAgent::SetAngularSpeed, &NavMeshAgent::AngularSpeed, -5, "angularSpeed must be"},
      {&NavMeshAgent::SetRadius, &NavMeshAgent::Radius, 0, "radius must be a finite number > 0"},
      {&NavMeshAgent::SetHeight, &NavMeshAgent::Height, -2, "height must be"},
      {&NavMeshAgent::SetStoppingDistance, &NavMeshAgent::StoppingDistance, INFINITY, "stoppingDistance must be"},
      {&NavMeshAgent::SetSeparationWeight, &NavMeshAgent::SeparationWeight, -1, "separationWeight must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const float before = (agent->*c.get)();
    (agent->*c.set)(c.bad);
    EXPECT_EQ((agent->*c.get)(), before);
    // The message names the agent's object and the parameter, which lets a log line be traced to
    // its source.
    EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, std::string("NavMeshAgent 'z': ") + c.message));
  }
  // Zero is a valid speed, unlike a zero radius: the destination is accepted and the agent simply
  // stays where it is.
  agent->SetSpeed(0);
  ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
  eng.Run(1.0, FRAME);
  EXPECT_NEAR(agent->GetTransform().Position().x, 0, 1e-4) << "speed 0 stands";
  // The destination is not set again; the path kept during the standstill is walked as soon as the
  // speed allows it.
  agent->SetSpeed(7);
  eng.Run(1.0, FRAME);
  EXPECT_GT(agent->GetTransform().Position().x, 3.f) << "a new speed applies at once";
}

TEST_F(NavWorldTest, NewNavMeshReaddsAgentsWithTheirDestinations) {
  NavMeshAgent* agent = Spawn({-10, 0, -8});
  ASSERT_TRUE(agent->SetDestination({10, 0, -8}));
  eng.Run(0.5, FRAME);
  // Replaces the mesh under a walking agent, this time larger and without obstacles. The checks
  // that follow come before any frame, so Build itself has to put the agent back together with its
  // destination.
  ASSERT_TRUE(world.Build(navtest::Square(25), {}, NavMeshBuildSettings{}));
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->HasPath());
  ASSERT_TRUE(StepUntil([&] { return !agent->HasPath(); }, 10));
  EXPECT_LT(Flat(agent->GetTransform().Position(), {10, 0, -8}), 0.05f);

  world.Clear();
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  // Runs a frame with an agent registered but no mesh to walk on; the test passes if nothing
  // breaks.
  eng.Step(FRAME);
}

namespace {

// Twenty zombies from both flanks walking through the wall's gap region; every position, in order.
std::vector<glm::vec3> RunCrowdScenario() {
  // Each run gets an engine of its own with the same seed, so no state carries over from one run
  // to the next.
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  NavigationWorld& world = NavigationWorld::Of(eng);
  const NavMeshObstacle obstacles[] = {NavMeshObstacle::Box({0, 1, 0}, {6, 1, 0.5f}),
                                       NavMeshObstacle::Cylinder({-8, 0, 5}, 1, 2)};
  EXPECT_TRUE(world.Build(navtest::Square(20), obstacles, NavMeshBuildSettings{}));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    auto& go = eng.CreateGameObject("zombie");
    // Spreads the agents from x = -15 to 13.5 in steps of 1.5, staggered over three rows at z =
    // -12, -13 and -14.
    go.GetTransform().SetPosition({-15.f + 1.5f * static_cast<float>(i), 0, -12.f - static_cast<float>(i % 3)});
    auto* a = go.AddComponent<NavMeshAgent>();
    // Mixes agents that avoid others with agents that do not, so both kinds of movement are part
    // of the comparison.
    a->SetObstacleAvoidance(i % 2 ? ObstacleAvoidanceType::LowQuality : ObstacleAvoidanceType::None);
    a->SetDestination({0, 0, 12});
    agents.push_back(a);
  }
  std::vector<glm::vec3> out;
  for (int frame = 0; frame < 400; ++frame) {
    eng.Step(FRAME);
    // Appends the positions frame by frame and, within a frame, in order of creation: 400 frames
    // of 20 agents make 8000 samples.
    for (auto* a : agents) out.push_back(a->GetTransform().Position());
  }
  return out;
}

}  // namespace

TEST(NavMeshAgentTest, SameInputsGiveTheSamePositions) {
  const auto first = RunCrowdScenario();
  const auto second = RunCrowdScenario();
  ASSERT_EQ(first.size(), second.size());
  // Exact equality, stopping at the first difference. The sample number leads back to its source:
  // divided by 20 it gives the frame, and the remainder is the agent, so sample 45 is agent 5 in
  // frame 2.
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
  EXPECT_NE(first.front(), first.back()) << "they moved";
}

// The crowd is sized to the battle: resized at once while empty, and a crowd that fills up anyway
// grows and takes every agent (with its destination) instead of leaving one off the mesh.
TEST_F(NavWorldTest, CrowdTakesItsNewSizeWhileEmptyAndGrowsWhenFull) {
  world.SetCrowdCapacity(3);
  EXPECT_EQ(world.CrowdCapacity(), 3);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 3; ++i) {
    // Starts at x = -6, -3 and 0, which fills the three places exactly.
    agents.push_back(Spawn({-6.f + 3.f * static_cast<float>(i), 0, -8}));
    ASSERT_TRUE(agents.back()->SetDestination({agents.back()->GetTransform().Position().x, 0, 8}));
  }
  world.SetCrowdCapacity(8);  // agents in the crowd: kept for the next install
  // The getter already reports the requested size, although the crowd in use still has only three
  // places.
  EXPECT_EQ(world.CrowdCapacity(), 8);
  eng.GetLog().ClearRecords();
  // The fourth agent finds no free place, which makes the crowd grow with the others still in it.
  agents.push_back(Spawn({6, 0, -8}));
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "The crowd is full"), 1u);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error), 0u);
  EXPECT_GE(world.CrowdCapacity(), 6);
  EXPECT_EQ(world.ActiveAgentCount(), 4);
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->IsOnNavMesh());
  // Only the first three were given a destination, so the fourth is left out here.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(agents[static_cast<std::size_t>(i)]->HasPath()) << "agent " << i;
  ASSERT_TRUE(StepUntil([&] { return !agents[0]->HasPath(); }, 20)) << "still walks to where it was sent";

  // Disabling takes each agent out of the crowd; once it is empty, the new size can apply at once.
  for (NavMeshAgent* a : agents) a->GetGameObject().SetActive(false);
  world.SetCrowdCapacity(2);
  EXPECT_EQ(world.CrowdCapacity(), 2);
  agents[0]->GetGameObject().SetActive(true);
  agents[1]->GetGameObject().SetActive(true);
  EXPECT_EQ(world.ActiveAgentCount(), 2);
  // The count includes the warning from the earlier growth, so an unchanged 1 means the two agents
  // fitted without growing the crowd again.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "The crowd is full"), 1u) << "two places were enough";
}
