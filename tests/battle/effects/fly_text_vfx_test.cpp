/*
 * Runs floating texts through their one-second flight in fixed frames and checks rise, fade,
 * colour, size and wording. Each test spawns a text from a pooled template, starts it with one of
 * the text setters and steps the engine. The templates differ in whether the text returns to its
 * pool by itself, since a text that must be inspected after its flight has to stay out.
 */
#include "battle/effects/fly_text_vfx.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "battle/battle_test_support.h"
#include "battle/effects/world_text.h"
#include "core/pool/pool_template.h"
#include "engine/camera/camera.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace {

// 20 frames make the 1 s flight, so frame 19 is the last one before it ends.
constexpr float DT = 0.05f;

class FlyTextVfxTest : public battle_test::BattleTest {
 protected:
  FlyTextVfxTest() : textTemplate(TextTemplate(true)) {}

  // With selfStop false the text stays active after its flight, so its final height and opacity
  // can still be read.
  static PoolTemplate TextTemplate(bool selfStop) {
    return PoolTemplate::FromBuilder("fly_text", [selfStop](engine::GameObject& go) {
      go.AddComponent<WorldText>()->fontSize = 5.f;
      auto* fly = go.AddComponent<FlyTextVfx>();
      fly->selfStop = selfStop;
      fly->waitToStopTime = 1.f;
      // The alpha of 0.3 is unlike the 1 expected after SetText, so a test can tell that the
      // opacity was raised and not just copied.
      fly->defaultColor = {1.f, 0.8f, 0.f, 0.3f};
    });
  }
  FlyTextVfx* SpawnText(glm::vec3 at = glm::vec3(0.f)) {
    FlyTextVfx* fly = Spawn<FlyTextVfx>(textTemplate, at);
    // ASSERT_NE returns without a value and cannot be used in a function that returns a pointer.
    // After a failure here the caller still receives the null.
    EXPECT_NE(fly, nullptr);
    return fly;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(DT);
  }
  engine::Camera& MakeMainCamera(glm::vec3 euler) {
    engine::GameObject& go = eng.CreateGameObject("Main Camera");
    go.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    go.GetTransform().SetEulerAngles(euler);
    return *go.AddComponent<engine::Camera>();
  }

  PoolTemplate textTemplate;
};

TEST_F(FlyTextVfxTest, SetTextSizesColoursAndStartsTheFlight) {
  // Kept out past its flight, to see where the flight ends.
  FlyTextVfx* fly = Spawn<FlyTextVfx>(TextTemplate(false), {2.f, 1.f, 0.f});
  ASSERT_NE(fly, nullptr);
  fly->SetText("-250", 2.f);
  WorldText& text = *fly->text;
  EXPECT_EQ(text.text, "-250");
  // The second argument scales the template's size: 5 x 2 = 10.
  EXPECT_FLOAT_EQ(text.fontSize, 10.f);
  // The default colour at full opacity.
  EXPECT_EQ(text.color, glm::vec4(1.f, 0.8f, 0.f, 1.f));

  Frames(9);  // 0.45 s: still fully visible, on its way up
  EXPECT_FLOAT_EQ(text.color.a, 1.f);
  const float midY = fly->GetTransform().Position().y;
  EXPECT_GT(midY, 1.5f);
  EXPECT_LT(midY, 4.f);
  Frames(6);  // 0.75 s: fading
  EXPECT_GT(text.color.a, 0.f);
  EXPECT_LT(text.color.a, 1.f);
  Frames(5);  // 1.0 s: three units up, transparent
  // Spawned at y 1, plus the rise of 3. The x of 2 must not drift.
  EXPECT_FLOAT_EQ(fly->GetTransform().Position().y, 4.f);
  EXPECT_FLOAT_EQ(fly->GetTransform().Position().x, 2.f);
  EXPECT_FLOAT_EQ(text.color.a, 0.f);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(FlyTextVfxTest, ReturnsThroughItsSelfStopWhenTheFlightEnds) {
  FlyTextVfx* fly = SpawnText();
  fly->SetText("-5", 1.f);
  Frames(19);
  EXPECT_TRUE(fly->GetGameObject().ActiveSelf());
  Frames(1);
  EXPECT_FALSE(fly->GetGameObject().ActiveSelf());
}

TEST_F(FlyTextVfxTest, SetColorAfterSetTextKeepsTheFade) {
  FlyTextVfx* fly = SpawnText();
  fly->SetText("-9", 1.f);
  // The colour passed in is opaque, yet the running fade must go on driving alpha while the new
  // red, green and blue stay.
  fly->SetColor({0.f, 0.f, 1.f, 1.f});
  Frames(15);
  const glm::vec4 c = fly->text->color;
  EXPECT_EQ(glm::vec3(c), glm::vec3(0.f, 0.f, 1.f));
  EXPECT_LT(c.a, 1.f);
}

TEST_F(FlyTextVfxTest, ReusedTextStartsAFreshFlightFromItsNewPlace) {
  const PoolTemplate tmpl = TextTemplate(false);
  FlyTextVfx* fly = Spawn<FlyTextVfx>(tmpl, {0.f, 0.f, 0.f});
  fly->SetText("-1", 1.f);
  Frames(10);
  fly->DespawnEffect();  // mid-flight: its tweens must not follow it into the next use
  FlyTextVfx* again = Spawn<FlyTextVfx>(tmpl, {0.f, 10.f, 0.f});
  // The checks below prove something about reuse only if the pool hands back the same copy.
  ASSERT_EQ(again, fly);
  again->SetText("-2", 1.f);
  EXPECT_FLOAT_EQ(again->text->color.a, 1.f);
  Frames(20);
  // 10 + 3 = 13: the rise counts from the new place, not from where the first flight was cut off.
  EXPECT_FLOAT_EQ(again->GetTransform().Position().y, 13.f);
  EXPECT_FLOAT_EQ(again->text->color.a, 0.f);
}

TEST_F(FlyTextVfxTest, FacesTheMainCameraWhenThereIsOne) {
  FlyTextVfx* alone = SpawnText();
  alone->SetText("-1", 1.f);  // no camera: world up, no crash
  EXPECT_NEAR(alone->GetTransform().Up().y, 1.f, 1e-5f);

  engine::Camera& cam = MakeMainCamera({30.f, 180.f, 0.f});
  FlyTextVfx* fly = SpawnText();
  fly->SetText("-1", 1.f);
  const glm::quat want = cam.GetTransform().Rotation();
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; abs
  // accepts both.
  EXPECT_NEAR(std::abs(glm::dot(fly->GetTransform().Rotation(), want)), 1.f, 1e-5f);
}

TEST_F(FlyTextVfxTest, GoldTextIsShortAbove9999AndFullUpTo9999) {
  struct Case {
    engine::BigInteger value;
    std::string text;
  };
  // 9999 is the last value written in full and 10000 the first shortened, without trailing zeros.
  // 10^20 reads as 100 BB, so one BB is 10^18.
  const Case cases[] = {
      {12345, "+ 12.34 K <sprite=1>"},
      {9999, "+ 9999 <sprite=1>"},
      {10000, "+ 10 K <sprite=1>"},
      {0, "+ 0 <sprite=1>"},
      {engine::BigInteger::Pow(10, 20), "+ 100 BB <sprite=1>"},
  };
  FlyTextVfx* fly = SpawnText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.ToString());
    fly->SetGoldText(c.value, 1.5f);
    EXPECT_EQ(fly->text->text, c.text);
    // One text serves all the cases, so the scale must apply to the template's 5 each time: 5 x
    // 1.5 = 7.5, where compounding would give 11.25 on the second pass.
    EXPECT_FLOAT_EQ(fly->text->fontSize, 7.5f);
  }
}

TEST_F(FlyTextVfxTest, ExpTextShowsTheAmount) {
  FlyTextVfx* fly = SpawnText();
  fly->SetExpText(25.f, 1.f);
  EXPECT_EQ(fly->text->text, "+ 25 <sprite=2>");
  fly->SetExpText(12.5f, 1.f);
  EXPECT_EQ(fly->text->text, "+ 12.5 <sprite=2>");
}

TEST_F(FlyTextVfxTest, TextWithoutWorldTextSaysSo) {
  const PoolTemplate bare =
      PoolTemplate::FromBuilder("bare", [](engine::GameObject& go) { go.AddComponent<FlyTextVfx>(); });
  FlyTextVfx* fly = Spawn<FlyTextVfx>(bare);
  ASSERT_NE(fly, nullptr);
  fly->SetText("-3", 1.f);
  fly->SetColor(glm::vec4(1.f));
  // Two calls run without a WorldText, but only one report is required, so this does not settle
  // whether each call logs.
  EXPECT_GE(Errors("has no WorldText"), 1u);
}

}  // namespace
