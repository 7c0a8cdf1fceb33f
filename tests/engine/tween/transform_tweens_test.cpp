/*
 * Runs the ready-made transform tweens on real game objects and compares the transform with
 * hand-worked values at chosen frames. The shake is random, so it is checked by its limits, its
 * end and its repeatability per seed, while punch, jump and single-axis moves are set to a linear
 * ease to keep the expected numbers simple.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "tween_test_support.h"

using namespace engine;

namespace {
// The positions a shake passes through, frame by frame, in a fresh engine with this seed.
std::vector<glm::vec3> ShakeTrack(std::uint64_t seed) {
  // Each track gets an engine of its own, so the random numbers depend on the seed alone and not
  // on what ran before.
  Engine e{EngineOptions{.seed = seed, .consoleLog = false, .clock = nullptr}};
  auto& barrier = e.CreateGameObject("barrier");
  barrier.GetTransform().SetLocalPosition({2, 0, 7});
  DOShakePosition(barrier.GetTransform(), 0.3f, {0.05f, 0.3f, 0.05f}, 50, 90, true).SetEase(Ease::OutSine);
  std::vector<glm::vec3> out;
  // 20 frames make 0.4 s, so the track also covers some frames after the shake has ended.
  for (int i = 0; i < 20; ++i) {
    e.Step(0.02f);
    out.push_back(barrier.GetTransform().LocalPosition());
  }
  return out;
}
}  // namespace

TEST(TransformTweenTest, ShakeStaysWithinItsStrengthAndReturnsToTheOriginalPosition) {
  const auto path = ShakeTrack(1);
  const glm::vec3 home{2, 0, 7};
  float biggest = 0;
  // Leaves out the last position, which is compared exactly after the loop.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const glm::vec3 off = path[i] - home;
    EXPECT_LE(std::abs(off.x), 0.05f + 1e-5f);
    EXPECT_LE(std::abs(off.y), 0.3f + 1e-5f);
    EXPECT_LE(std::abs(off.z), 0.05f + 1e-5f);
    biggest = std::max(biggest, std::abs(off.y));
  }
  // Without this check a shake that never moved would pass the limits above.
  EXPECT_GT(biggest, 0.05f) << "it actually shook";
  // The zero tolerance demands the exact original position, so repeated shakes cannot make an
  // object drift.
  ExpectVec3Near(path.back(), home, 0.f);  // 0.3 s is over after 15 frames

  // The same seed replays the same shake; another seed another one.
  const auto again = ShakeTrack(1), other = ShakeTrack(2);
  bool differs = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i], again[i]);
    // One differing frame is enough. Both tracks rest at home once the shake is over, so demanding
    // a difference in each frame would fail.
    differs |= path[i] != other[i];
  }
  EXPECT_TRUE(differs);
}

TEST_F(TweenTest, PunchScaleSpringsBackToItsScale) {
  auto& wagon = eng.CreateGameObject("wagon");
  wagon.GetTransform().SetLocalScale({2, 2, 2});
  DOPunchScale(wagon.GetTransform(), {0.5f, 0.5f, 0.5f}, 1, 4, 1).SetEase(Ease::Linear);
  // Four swings: out to +0.5, back past rest to -0.5·(2/3), out to +0.5·(1/3), then rest.
  eng.Step(0.25f);
  ExpectVec3Near(wagon.GetTransform().LocalScale(), glm::vec3(2.5f));
  eng.Step(0.25f);
  ExpectVec3Near(wagon.GetTransform().LocalScale(), glm::vec3(2 - 0.5f * 2 / 3));
  eng.Step(0.25f);
  eng.Step(0.25f);
  ExpectVec3Near(wagon.GetTransform().LocalScale(), glm::vec3(2), 0.f);
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheTarget) {
  auto& santa = eng.CreateGameObject("santa");
  santa.GetTransform().SetPosition({0, 1, 0});
  // Half way along, x is 2 and the hop is at its top, 2 above the line at y = 1.
  DOJump(santa.GetTransform(), {4, 1, 0}, 2, 1, 0.6f).SetEase(Ease::Linear);
  eng.Step(0.3f);
  ExpectVec3Near(santa.GetTransform().Position(), {2, 3, 0});
  eng.Step(0.3f);
  ExpectVec3Near(santa.GetTransform().Position(), {4, 1, 0}, 0.f);

  // Two hops share the second, 0.5 s each, so the first peaks at 0.25 s: x is 4 + 4/4 = 5 and y is
  // 1 + 1 = 2.
  DOJump(santa.GetTransform(), {8, 1, 0}, 1, 2, 1).SetEase(Ease::Linear);
  eng.Step(0.25f);
  ExpectVec3Near(santa.GetTransform().Position(), {5, 2, 0});  // top of the first hop
  eng.Step(0.25f);
  ExpectVec3Near(santa.GetTransform().Position(), {6, 1, 0});  // down between the hops
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesAlone) {
  auto& barrier = eng.CreateGameObject("barrier");
  Transform& t = barrier.GetTransform();
  t.SetLocalPosition({1, 0, 3});
  // Both moves write the same position in the same frame. Each has to keep the other's axis as it
  // finds it, or the later one would undo the earlier; half way this gives x = 3 and y = -1.
  DOLocalMoveY(t, -2, 1).SetEase(Ease::Linear);
  DOLocalMoveX(t, 5, 1).SetEase(Ease::Linear);
  DOScaleY(t, 1.2f, 0.5f).SetEase(Ease::Linear);
  eng.Step(0.25f);
  eng.Step(0.25f);
  ExpectVec3Near(t.LocalPosition(), {3, -1, 3});
  ExpectVec3Near(t.LocalScale(), {1, 1.2f, 1});
}
