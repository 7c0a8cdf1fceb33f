/*
 * Checks how a SplineFollower travels along a spline and which triggers it fires on the way. A
 * move comes from stepping the engine with a follow speed or from calling Move() directly; it
 * changes the percent, places the train and calls the listeners of the triggers it crosses.
 * Triggers made by Named() write into the journal j, whose order the tests compare. The journal
 * keeps growing, so tests that look at one move at a time clear it in between.
 */
#include "engine/track/spline_follower.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/track/spline_trigger.h"
#include "track_test_support.h"

using ::testing::ElementsAre;
using namespace engine;

namespace {
// A 100-unit straight along +Z, so percent × 100 is the distance.
class FollowerTest : public TrackTest {
 protected:
  // Members are initialised in the order they are declared, and the follower needs both the track
  // and the train, so it has to stay last.
  SplineComputer& track = MakeTrack({{0, 0, 0}, {0, 0, 100}});
  GameObject& train = eng.CreateGameObject("train");
  SplineFollower& follower = *train.AddComponent<SplineFollower>(&track);

  // A trigger that writes its name into the journal when fired.
  SplineTrigger& Named(SplineTriggerGroup& group, double percent, SplineTriggerType type, std::string name,
                       bool once = false) {
    SplineTrigger& t = group.AddTrigger(percent, type, once);
    // The name is captured by value because the parameter is gone by the time the trigger fires.
    t.AddListener([this, name](SplineFollower&) { j.push_back(name); });
    return t;
  }
};
}  // namespace

TEST_F(FollowerTest, MovesBySpeedInScaledTimeAndFacesAlongTheTrack) {
  follower.SetFollowSpeed(10);
  eng.Step(0.25f);
  // 10 units a second for 0.25 s is 2.5 units, or 0.025 of the track.
  EXPECT_NEAR(follower.Percent(), 0.025, 1e-9);
  ExpectVec3Near(train.GetTransform().Position(), {0, 0, 2.5f});
  ExpectVec3Near(train.GetTransform().Forward(), {0, 0, 1});
  ExpectVec3Near(train.GetTransform().Right(), follower.Result().right);

  // Half speed stays in force for the rest of the test: the next step covers 10 x 0.2 x 0.5 = 1
  // unit, and the one at -20 goes back 2 units, from 0.035 to 0.015.
  eng.GetTimeScale().SetTesterSpeed(0.5);
  eng.Step(0.2f);
  EXPECT_NEAR(follower.Percent(), 0.035, 1e-9);

  follower.SetFollowSpeed(-20);  // backs up without turning round
  eng.Step(0.2f);
  EXPECT_NEAR(follower.Percent(), 0.015, 1e-9);
  ExpectVec3Near(train.GetTransform().Forward(), {0, 0, 1});

  follower.SetFollow(false);
  eng.Step(0.2f);
  EXPECT_NEAR(follower.Percent(), 0.015, 1e-9);
}

TEST_F(FollowerTest, ClampsAtTheEndByDefaultAndLoopsWhenAsked) {
  follower.SetPercent(0.95);
  ExpectVec3Near(train.GetTransform().Position(), {0, 0, 95}, 1e-3f);
  EXPECT_NEAR(follower.Move(10), 5.0, 1e-9) << "only the room left is travelled";
  EXPECT_DOUBLE_EQ(follower.Percent(), 1.0);

  follower.SetWrapMode(SplineWrapMode::Loop);
  follower.SetPercent(0.95);
  auto& group = track.AddTriggerGroup("wrap");
  // Added against the order of travel on purpose: the move runs from 95 over the end to 5, so 0.98
  // must fire before 0.02.
  Named(group, 0.02, SplineTriggerType::Forward, "after the wrap");
  Named(group, 0.98, SplineTriggerType::Forward, "before the wrap");
  EXPECT_NEAR(follower.Move(10), 10.0, 1e-9);
  EXPECT_NEAR(follower.Percent(), 0.05, 1e-9);
  EXPECT_THAT(j, ElementsAre("before the wrap", "after the wrap"));
}

TEST_F(FollowerTest, ForwardTriggerThatFiresOnceIgnoresTheWayBackAndLaterPasses) {
  auto& group = track.AddTriggerGroup("stops");
  SplineTrigger& once = Named(group, 0.5, SplineTriggerType::Forward, "once", true);
  Named(group, 0.5, SplineTriggerType::Forward, "forward");
  Named(group, 0.5, SplineTriggerType::Backward, "backward");
  Named(group, 0.5, SplineTriggerType::Double, "double");
  follower.SetPercent(0.45);
  follower.SetFollowSpeed(20);
  eng.Step(0.25f);  // 0.45 -> 0.50: a trigger at the end of the move is crossed
  // Triggers at the same percent fire in the order they were added; the backward one stays silent
  // on a forward move.
  EXPECT_THAT(j, ElementsAre("once", "forward", "double"));
  EXPECT_TRUE(once.HasFired());
  j.clear();
  follower.SetFollowSpeed(-20);
  // The move starts on the trigger itself, at 0.50, and leaving it backwards counts as crossing
  // it.
  eng.Step(0.25f);  // back across
  EXPECT_THAT(j, ElementsAre("backward", "double"));
  j.clear();
  follower.SetFollowSpeed(20);
  eng.Step(0.25f);
  // The two steps go from 0.45 to 0.50 and on to 0.55. The trigger lies where they meet and must
  // fire once, not once for each step.
  eng.Step(0.25f);  // forward across again
  EXPECT_THAT(j, ElementsAre("forward", "double"));
  once.ResetFired();
  j.clear();
  // The jump to 0.4 fires nothing by itself; the move of 20 units then crosses 0.5, where the
  // reset trigger is ready again.
  follower.SetPercent(0.4);
  follower.Move(20);
  EXPECT_THAT(j, ElementsAre("once", "forward", "double"));
}

TEST_F(FollowerTest, TriggersCrossedInOneFrameFireInTheOrderTheyArePassed) {
  auto& a = track.AddTriggerGroup("a");
  auto& b = track.AddTriggerGroup("b");
  // Added out of order and spread over two groups, so only sorting by percent across the groups
  // gives the expected journal. The move back must give exactly the reverse.
  Named(b, 0.30, SplineTriggerType::Double, "b30");
  Named(a, 0.10, SplineTriggerType::Double, "a10");
  Named(b, 0.20, SplineTriggerType::Double, "b20");
  Named(a, 0.25, SplineTriggerType::Double, "a25");
  Named(a, 0.60, SplineTriggerType::Double, "a60");  // beyond the move
  follower.SetFollowSpeed(150);                      // one frame of 1/3 s covers 50 units
  eng.Step(1.0f / 3.0f);
  EXPECT_NEAR(follower.Percent(), 0.5, 1e-6);
  EXPECT_THAT(j, ElementsAre("a10", "b20", "a25", "b30"));
  j.clear();
  follower.Move(-50);
  EXPECT_THAT(j, ElementsAre("b30", "a25", "b20", "a10"));
}

TEST_F(FollowerTest, ListenersSeeTheFollowerAndGroupsComeAndGoAtRunTime) {
  auto& group = track.AddTriggerGroup("citizens");
  SplineTrigger& first = group.AddTrigger(0.1, SplineTriggerType::Forward, true);
  SplineTrigger& second = Named(group, 0.2, SplineTriggerType::Forward, "second");
  const SplineTriggerRef secondRef(&second);
  SplineFollower* seen = nullptr;
  first.AddListener([&](SplineFollower& f) {
    seen = &f;
    // The move from 0 to 0.30 crosses both 0.1 and 0.2, so second is already due when it is
    // removed. The firing loop must cope with its triggers changing under it.
    group.RemoveTrigger(&second);  // removed while this move is still firing
  });
  follower.Move(30);
  EXPECT_EQ(seen, &follower);
  EXPECT_TRUE(j.empty()) << "a trigger removed by an earlier one in the same move does not fire";
  EXPECT_FALSE(secondRef);

  // Jumps cross nothing unless asked; followers that ignore triggers cross nothing.
  auto& more = track.AddTriggerGroup("more");
  Named(more, 0.5, SplineTriggerType::Double, "half");
  follower.SetPercent(0.6);
  EXPECT_TRUE(j.empty());
  // With true as second argument the jump fires what lies between 0.6 and 0.4, here the trigger at
  // 0.5.
  follower.SetPercent(0.4, true);
  EXPECT_THAT(j, ElementsAre("half"));
  follower.SetUseTriggers(false);
  // Passes 0.5 again on the way from 0.4 to 0.6; the journal still holds its one entry because
  // triggers are switched off.
  follower.Move(20);
  EXPECT_THAT(j, ElementsAre("half"));
  follower.SetUseTriggers(true);

  // A removed group (or one whose listeners are gone) fires nothing.
  const SplineTriggerGroupRef moreRef(&more);
  EXPECT_TRUE(track.RemoveTriggerGroup(&more));
  EXPECT_FALSE(moreRef);
  // Goes back over 0.5 with triggers switched on again, so silence here can only come from the
  // removed group.
  follower.Move(-20);
  EXPECT_THAT(j, ElementsAre("half"));
  EXPECT_FALSE(track.RemoveTriggerGroup(&more));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Trigger group is not on this spline"));
}

TEST_F(FollowerTest, TriggerPercentOutsideTheTrackIsClampedWithAWarning) {
  auto& group = track.AddTriggerGroup();
  const SplineTrigger& t = group.AddTrigger(1.2, SplineTriggerType::Forward);
  // A percent beyond the end is pulled back to 1 and the trigger is still created.
  EXPECT_DOUBLE_EQ(t.Percent(), 1.0);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Spline trigger percent outside 0..1"));
}

TEST_F(FollowerTest, ADestroyedTrackLeavesTheFollowerWhereItWas) {
  follower.SetPercent(0.3);
  eng.Destroy(&track.GetGameObject());
  // Destroy() only marks the object, and the flush carries it out now. From here on the fixture's
  // track no longer refers to a live object, so the checks ask the follower instead.
  eng.FlushDestroyed();
  follower.SetFollowSpeed(10);
  // The follower has a speed but no spline, so the steps must neither move the train nor fail; it
  // stays at 30 units, where SetPercent put it.
  eng.Step(0.1f);
  eng.Step(0.1f);
  EXPECT_EQ(follower.Spline(), nullptr);
  ExpectVec3Near(train.GetTransform().Position(), {0, 0, 30}, 1e-3f);
}
