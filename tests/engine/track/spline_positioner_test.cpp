#include "engine/track/spline_positioner.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/track/spline_follower.h"
#include "track_test_support.h"

using namespace engine;

namespace {
class PositionerTest : public TrackTest {
 protected:
  SplineComputer& track = MakeTrack({{0, 0, 0}, {0, 0, 100}});
  SplineFollower& head = *eng.CreateGameObject("train").AddComponent<SplineFollower>(&track);

  SplinePositioner& Follow(float distance, glm::vec2 offset = {0, 0}) {
    auto* p = eng.CreateGameObject("slot").AddComponent<SplinePositioner>();
    p->SetSpline(&track);
    p->SetFollowTarget(&head);
    p->SetDistance(distance);
    p->SetOffset(offset);
    p->UpdatePosition();
    return *p;
  }
  static glm::vec3 At(const SplinePositioner& p) { return p.GetTransform().Position(); }
};
}  // namespace

TEST_F(PositionerTest, NegativeDistanceIsAheadPositiveIsBehind) {
  head.SetPercent(0.5);
  // Bot slots i = 0, 1, 2 follow at i - 1: one unit ahead, level, one unit behind.
  SplinePositioner& slot0 = Follow(-1);
  SplinePositioner& slot1 = Follow(0);
  SplinePositioner& slot2 = Follow(1);
  ExpectVec3Near(At(slot0), {0, 0, 51});
  ExpectVec3Near(At(slot1), {0, 0, 50});
  ExpectVec3Near(At(slot2), {0, 0, 49});
  EXPECT_NEAR(slot0.Percent(), 0.51, 1e-9);
  ExpectVec3Near(slot0.GetTransform().Forward(), {0, 0, 1});
}

TEST_F(PositionerTest, OffsetIsAlongTheRightAndUpAxes) {
  head.SetPercent(0.2);
  SplinePositioner& fly = Follow(2, {1.5f, 0.75f});
  ExpectVec3Near(At(fly), {1.5f, 0.75f, 18});  // right of a +Z track is +X
}

TEST_F(PositionerTest, FollowsInTheSameFrameAsTheHeadMoves) {
  // Wagons: headOffset 2 + wagonDistance 3 × n behind the head. They are made before the head, so
  // their Update runs first: only placing them after every Update keeps them from lagging a frame.
  auto* w1 = eng.CreateGameObject("wagon1").AddComponent<SplinePositioner>();
  auto* w2 = eng.CreateGameObject("wagon2").AddComponent<SplinePositioner>();
  auto* lead = eng.CreateGameObject("lead").AddComponent<SplineFollower>(&track);
  for (auto [w, n] : {std::pair{w1, 1}, std::pair{w2, 2}}) {
    w->SetSpline(&track);
    w->SetFollowTarget(lead);
    w->SetDistance(2.f + 3.f * static_cast<float>(n));
  }
  lead->SetPercent(0.3);
  lead->SetFollowSpeed(12);
  eng.Step(0.25f);  // the head moves 3 units
  ExpectVec3Near(lead->GetTransform().Position(), {0, 0, 33});
  ExpectVec3Near(At(*w1), {0, 0, 28});
  ExpectVec3Near(At(*w2), {0, 0, 25});
  eng.Step(0.25f);
  ExpectVec3Near(At(*w1), {0, 0, 31});
  // Near the start they stop at the track's first point rather than leave it.
  lead->SetPercent(0.06);
  lead->SetFollowSpeed(0);
  eng.Step(0.0f);
  ExpectVec3Near(At(*w2), {0, 0, 0});
}

TEST_F(PositionerTest, HoldsItsPlaceWhileTheFollowerIsOnAnotherTrack) {
  head.SetPercent(0.5);
  SplinePositioner& group = Follow(0);
  auto& other = MakeTrack({{50, 0, 0}, {50, 0, 100}});
  head.SetSpline(&other);
  eng.Step(0.0f);
  ExpectVec3Near(At(group), {0, 0, 50});
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "on different tracks"), 1u);
  eng.Step(0.0f);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "on different tracks"), 1u) << "reported once";
  group.SetSpline(&other);
  eng.Step(0.0f);
  ExpectVec3Near(At(group), {50, 0, 50});

  // Without a track of its own it rides the follower's.
  auto* loose = eng.CreateGameObject("loose").AddComponent<SplinePositioner>();
  loose->SetFollowTarget(&head);
  loose->SetDistance(-10);
  ExpectVec3Near(At(*loose), {50, 0, 60});

  // A destroyed follower leaves it where it was.
  eng.Destroy(&head.GetGameObject());
  eng.Step(0.0f);
  EXPECT_EQ(loose->FollowTarget(), nullptr);
  ExpectVec3Near(At(*loose), {50, 0, 60});
}
