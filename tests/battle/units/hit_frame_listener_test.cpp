#include "battle/units/hit_frame_listener.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_test_support.h"
#include "engine/anim/animator.h"

namespace {

// A looping swing whose hit frame comes halfway through each second.
std::shared_ptr<const engine::AnimatorController> Swing() {
  using namespace engine;
  AnimatorControllerDesc d;
  d.name = "swing";
  d.clips = {{"swing_attack", 1.f, true, {{0.5f, "Hit"}}}};
  d.states = {{"Swing", "swing_attack"}};
  return AnimatorController::Create(std::move(d));
}

class HitFrameListenerTest : public battle_test::BattleTest {
 protected:
  engine::Animator* MakeAnimator() { return eng.CreateGameObject("model").AddComponent<engine::Animator>(Swing()); }

  HitFrameListener hitFrame{"Hit"};
  int hits = 0;
};

// A pooled unit listens again on every enable and at every set-up: a second listener on the same
// animator would deal every blow twice.
TEST_F(HitFrameListenerTest, ListeningAgainToTheSameAnimatorKeepsOneCallPerHitFrameUntilStopped) {
  engine::Animator* animator = MakeAnimator();
  hitFrame.Listen(animator, [this] { ++hits; });
  hitFrame.Listen(animator, [this] { ++hits; });
  Advance(2);
  EXPECT_EQ(hits, 2);

  hitFrame.Stop();
  Advance(2);
  EXPECT_EQ(hits, 2);
}

TEST_F(HitFrameListenerTest, AChangeOfAnimatorLeavesTheOldOneAndAGoneOneIsNotAMistake) {
  engine::Animator* first = MakeAnimator();
  engine::Animator* second = MakeAnimator();
  int firstHits = 0;
  hitFrame.Listen(first, [&] { ++firstHits; });
  hitFrame.Listen(second, [this] { ++hits; });
  Advance(1);
  EXPECT_EQ(firstHits, 0);
  EXPECT_EQ(hits, 1);

  eng.Destroy(&second->GetGameObject());
  eng.FlushDestroyed();
  hitFrame.Listen(first, [&] { ++firstHits; });
  Advance(1);
  EXPECT_EQ(firstHits, 1);
  EXPECT_EQ(hits, 1);
  hitFrame.Stop();
}

}  // namespace
