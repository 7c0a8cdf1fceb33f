/*
 * Checks a bar that turns a value into the width and colour of a filler sprite, at once or through
 * a short tween, and that turns with the main camera. MakeBar spawns a pooled bar with the tween
 * and gradient switched as the test needs; the tests then call SetValue and read the filler's size
 * and colour, stepping the engine where time matters. The colour ramp is also tested by itself,
 * including its behaviour with no keys, one key and a NaN input.
 */
#include "battle/effects/progress_bar_sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/battle_test_support.h"
#include "battle/effects/color_gradient.h"
#include "battle/effects/sprite_renderer.h"
#include "core/pool/pool_template.h"
#include "core/tick/tick_group_id.h"
#include "engine/camera/camera.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace {

const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 GREEN{0, 1, 0, 1};

class ProgressBarSpriteTest : public battle_test::BattleTest {
 protected:
  // The builder creates both sprites as children of the bar and wires them up by hand. The filler
  // starts at width 2, the full end of fillerRange, which the tween tests rely on as their
  // starting width.
  ProgressBarSprite* MakeBar(bool useTween, bool useGradient) {
    auto build = [this, useTween, useGradient](engine::GameObject& go) {
      engine::GameObject& bgGo = eng.CreateGameObject("bg", go.GetTransform());
      auto* bg = bgGo.AddComponent<SpriteRenderer>("bar_bg", glm::vec2(2.2f, 0.3f));
      engine::GameObject& fillGo = eng.CreateGameObject("fill", go.GetTransform());
      auto* fill = fillGo.AddComponent<SpriteRenderer>("bar_fill", glm::vec2(2.f, 0.25f));
      auto* bar = go.AddComponent<ProgressBarSprite>();
      bar->background = bg;
      bar->filler = fill;
      bar->fillerRange = {0.f, 2.f};
      bar->useTween = useTween;
      bar->useGradient = useGradient;
      bar->color = {0.2f, 0.4f, 0.6f, 1.f};
      bar->gradient.SetKeys({{GREEN, 1.f}, {RED, 0.f}});  // given out of order on purpose
    };
    ProgressBarSprite* bar = Spawn<ProgressBarSprite>(PoolTemplate::FromBuilder("hp_bar", build));
    EXPECT_NE(bar, nullptr);
    return bar;
  }
  float Width(const ProgressBarSprite& bar) { return bar.filler->size.x; }
};

TEST_F(ProgressBarSpriteTest, FillerWidthFollowsTheValueUnclampedAboveOne) {
  ProgressBarSprite* bar = MakeBar(false, false);
  struct Case {
    float value, stored, width;
  };
  // Width is value x 2 here: 1.4 is kept and gives 2.8, while -0.5 is stored as 0. Only the low
  // side is clamped.
  const Case cases[] = {{0.25f, 0.25f, 0.5f}, {1.4f, 1.4f, 2.8f}, {1.f, 1.f, 2.f}, {0.f, 0.f, 0.f}, {-0.5f, 0.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    bar->SetValue(c.value);
    EXPECT_FLOAT_EQ(bar->value, c.stored);
    EXPECT_FLOAT_EQ(Width(*bar), c.width);
    EXPECT_FLOAT_EQ(bar->filler->size.y, 0.25f);  // height unchanged
    EXPECT_EQ(bar->filler->color, bar->color);
  }
  EXPECT_FLOAT_EQ(bar->background->size.x, 2.2f);
}

TEST_F(ProgressBarSpriteTest, OffsetRangeStartsAtItsLowEnd) {
  ProgressBarSprite* bar = MakeBar(false, false);
  bar->fillerRange = {0.5f, 1.5f};
  bar->SetValue(0.f);
  EXPECT_FLOAT_EQ(Width(*bar), 0.5f);
  bar->SetValue(0.5f);
  // The low end plus the value's share of the span: 0.5 + 0.5 x (1.5 - 0.5) = 1.
  EXPECT_FLOAT_EQ(Width(*bar), 1.f);
}

TEST_F(ProgressBarSpriteTest, TweenMovesTheWidthOverAFifthOfASecond) {
  ProgressBarSprite* bar = MakeBar(true, false);
  bar->SetValue(0.5f);  // from 2.0 towards 1.0
  // Setting the value starts the tween but leaves the width alone until the engine steps.
  EXPECT_FLOAT_EQ(Width(*bar), 2.f);
  eng.Step(0.1f);
  // Halfway through, only a width strictly between the ends is required, so the test does not
  // depend on the easing curve.
  EXPECT_GT(Width(*bar), 1.f);
  EXPECT_LT(Width(*bar), 2.f);
  eng.Step(0.1f);
  EXPECT_FLOAT_EQ(Width(*bar), 1.f);

  // A new value mid-tween replaces the running tween and starts from where the width is.
  bar->SetValue(1.f);
  eng.Step(0.1f);
  const float mid = Width(*bar);
  EXPECT_GT(mid, 1.f);
  bar->SetValue(0.25f);
  eng.Step(0.05f);
  // The first tween was growing towards 2, so a shrinking width shows that it no longer acts.
  EXPECT_LT(Width(*bar), mid);
  // Half a second is well past the 0.2 s tween, so the width must have settled at 0.25 x 2 = 0.5.
  for (int i = 0; i < 10; ++i) eng.Step(0.05f);
  EXPECT_FLOAT_EQ(Width(*bar), 0.5f);
}

TEST_F(ProgressBarSpriteTest, InstantSetStopsARunningTween) {
  ProgressBarSprite* bar = MakeBar(true, false);
  bar->SetValue(0.f);
  eng.Step(0.05f);
  bar->useTween = false;
  bar->SetValue(1.f);
  // A surviving tween would have pulled the width down to 0 within these steps, so 2 at the end
  // shows it was stopped.
  for (int i = 0; i < 10; ++i) eng.Step(0.05f);
  EXPECT_FLOAT_EQ(Width(*bar), 2.f);
}

TEST_F(ProgressBarSpriteTest, GradientColoursTheFillerByValue) {
  ProgressBarSprite* bar = MakeBar(false, true);
  bar->SetValue(0.25f);
  const glm::vec4 c = bar->filler->color;
  // A quarter of the way from red at 0 to green at 1 leaves 0.75 red and 0.25 green.
  EXPECT_FLOAT_EQ(c.r, 0.75f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  bar->SetValue(0.f);
  EXPECT_EQ(bar->filler->color, RED);
  bar->SetValue(1.4f);  // past the end of the ramp: its last colour
  EXPECT_EQ(bar->filler->color, GREEN);
}

TEST_F(ProgressBarSpriteTest, GradientEdges) {
  // With no keys the result is opaque white; with a single key its colour holds at any position.
  EXPECT_EQ(ColorGradient().Evaluate(0.5f), glm::vec4(1.f));
  EXPECT_EQ(ColorGradient({{RED, 0.3f}}).Evaluate(0.9f), RED);
  const ColorGradient ramp({{RED, 0.2f}, {GREEN, 0.6f}});
  EXPECT_EQ(ramp.Evaluate(0.1f), RED);
  // 0.4 lies midway between the keys at 0.2 and 0.6, hence half of each colour. Outside the keys
  // the nearest end colour holds, and NaN gives the first.
  const glm::vec4 half = ramp.Evaluate(0.4f);
  EXPECT_NEAR(half.r, 0.5f, 1e-5f);
  EXPECT_NEAR(half.g, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(half.a, 1.f);
  EXPECT_EQ(ramp.Evaluate(0.9f), GREEN);
  EXPECT_EQ(ramp.Evaluate(std::nanf("")), RED);
}

TEST_F(ProgressBarSpriteTest, ValueThatIsNotAFiniteNumberIsRefused) {
  ProgressBarSprite* bar = MakeBar(false, false);
  bar->SetValue(0.5f);
  // Each refused value logs one error, hence two, and both the stored 0.5 and the width of 1 stay
  // as they were.
  bar->SetValue(std::nanf(""));
  bar->SetValue(INFINITY);
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
  EXPECT_FLOAT_EQ(Width(*bar), 1.f);
  EXPECT_EQ(Errors("not a finite number"), 2u);
}

TEST_F(ProgressBarSpriteTest, TicksInItsGroupAndFacesTheMainCameraEveryFrame) {
  ProgressBarSprite* bar = MakeBar(false, false);
  EXPECT_EQ(bar->GetId(), Kestrel::Core::Runtime::TickGroups::PROGRESS_BAR_SPRITE);
  eng.Step(0.02f);  // no camera yet: nothing to face, no error
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();

  engine::GameObject& camGo = eng.CreateGameObject("Main Camera");
  camGo.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  camGo.AddComponent<engine::Camera>();
  camGo.GetTransform().SetEulerAngles({20.f, 45.f, 0.f});
  eng.Step(0.02f);
  // abs is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(bar->GetTransform().Rotation(), camGo.GetTransform().Rotation())), 1.f, 1e-5f);
  // A second camera angle shows that the bar follows every frame and does not just align once.
  camGo.GetTransform().SetEulerAngles({35.f, -60.f, 0.f});
  eng.Step(0.02f);
  EXPECT_NEAR(std::abs(glm::dot(bar->GetTransform().Rotation(), camGo.GetTransform().Rotation())), 1.f, 1e-5f);

  // Back in its pool it is no longer stepped.
  bar->SelfDespawn();
  camGo.GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
  eng.Step(0.02f);
  // The bar should still hold the (35, -60, 0) rotation. Against the camera's new zero rotation
  // that gives cos(17.5°) x cos(30°), about 0.83, well under the limit.
  EXPECT_LT(std::abs(glm::dot(bar->GetTransform().Rotation(), camGo.GetTransform().Rotation())), 0.999f);
}

}  // namespace
