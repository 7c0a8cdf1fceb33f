/*
 * Checks a beam drawn between two transforms, with an effect at either end. Tests set the end
 * points and then step the engine, because the step is what brings beam and effects up to date.
 * The cases cover the geometry, points that move during a frame, texture scrolling, an end point
 * that goes missing and a texture length that cannot be used.
 */
#include "battle/core/laser_beam.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/engine_fixture.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Start and end lie 8 units apart along z at the same height, so lengths can be read straight from
// z.
class LaserBeamTest : public EngineTest {
 protected:
  LaserBeamTest() {
    laser = eng.CreateGameObject("laser").AddComponent<LaserBeam>();
    muzzle = &eng.CreateGameObject("muzzle").GetTransform();
    target = &eng.CreateGameObject("target").GetTransform();
    muzzle->SetPosition({0, 1, 0});
    target->SetPosition({0, 1, 8});
  }
  LaserBeam* laser = nullptr;
  engine::Transform* muzzle = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(LaserBeamTest, JoinsItsPointsStoppingShortOfTheEnd) {
  laser->beamEndOffset = 0.5f;
  laser->textureLengthScale = 2;
  EXPECT_EQ(&laser->SetStartPoint(muzzle).SetEndPoint(target), laser);
  eng.Step(0.1f);
  EXPECT_TRUE(laser->beam.enabled);
  EXPECT_TRUE(laser->startEff.IsEmitting());
  EXPECT_TRUE(laser->endEff.IsEmitting());
  ExpectNear(laser->beam.start, {0, 1, 0});
  // 8 - 0.5 = 7.5. Only the drawn end is shortened; the texture scale below still uses all 8
  // units.
  ExpectNear(laser->beam.end, {0, 1, 7.5f});
  ExpectNear(laser->startEff.position, {0, 1, 0});
  ExpectNear(laser->endEff.position, {0, 1, 7.5f});
  EXPECT_FLOAT_EQ(laser->beam.textureScale.x, 4.f);  // the full distance over the texture length
  EXPECT_FLOAT_EQ(laser->beam.textureScale.y, 1.f);
}

TEST_F(LaserBeamTest, FollowsPointsThatMovedDuringTheFrame) {
  laser->SetStartPoint(muzzle).SetEndPoint(target);
  struct Mover : engine::Component {
    engine::Transform* t = nullptr;
    void Update() override { t->SetPosition(t->Position() + glm::vec3(1, 0, 0)); }
  };
  target->GetGameObject().AddComponent<Mover>()->t = target;
  eng.Step(0.1f);
  // Mover shifts the target by one unit in x during the step, so a beam worked out before that
  // Update would end one unit off.
  ExpectNear(laser->beam.end, target->Position());
}

TEST_F(LaserBeamTest, TextureScrollsTowardsTheStartWithFrameTime) {
  laser->textureScrollSpeed = 2;
  laser->SetStartPoint(muzzle).SetEndPoint(target);
  eng.Step(0.1f);
  // Speed 2 over 0.1 s moves the offset by 0.2, downwards.
  EXPECT_NEAR(laser->beam.textureOffset.x, -0.2f, 1e-5f);
  eng.Step(0.1f);
  EXPECT_NEAR(laser->beam.textureOffset.x, -0.4f, 1e-5f);
  // Nine steps in all, 9 * 0.2 = 1.8.
  for (int i = 0; i < 7; ++i) eng.Step(0.1f);
  // -1.8 is shown as -0.8: the texture repeats, and a small offset never loses precision.
  EXPECT_NEAR(laser->beam.textureOffset.x, -0.8f, 1e-4f);
}

TEST_F(LaserBeamTest, AMissingEndHidesTheBeamAndStopsTheEffects) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&, LaserBeam&, engine::Transform&)> lose;
  };
  const Case cases[] = {
      {"cleared", [](engine::Engine&, LaserBeam& l, engine::Transform&) { l.SetEndPoint(nullptr); }},
      {"back in its pool",
       [](engine::Engine&, LaserBeam&, engine::Transform& t) { t.GetGameObject().SetActive(false); }},
      {"destroyed",
       [](engine::Engine& e, LaserBeam&, engine::Transform& t) {
         e.Destroy(&t.GetGameObject());
         e.FlushDestroyed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new end point for each case, since the previous one may be switched off or destroyed.
    engine::Transform* end = &eng.CreateGameObject("end").GetTransform();
    end->SetPosition({3, 1, 0});
    laser->SetStartPoint(muzzle).SetEndPoint(end);
    eng.Step(0.1f);
    // Without a visible beam first, finding it hidden later would prove nothing.
    ASSERT_TRUE(laser->beam.enabled);
    c.lose(eng, *laser, *end);
    eng.Step(0.1f);
    EXPECT_FALSE(laser->beam.enabled);
    EXPECT_FALSE(laser->startEff.IsEmitting());
    EXPECT_FALSE(laser->endEff.IsEmitting());
    // Reads as null even for the pooled end, whose transform still exists.
    EXPECT_EQ(laser->EndPoint(), nullptr);
  }
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LaserBeamTest, ANonPositiveTextureLengthIsReportedOnceAndDrawnAsOne) {
  laser->textureLengthScale = 0;
  laser->SetStartPoint(muzzle).SetEndPoint(target);
  eng.Step(0.1f);
  eng.Step(0.1f);
  // Dividing by 0 is avoided by using a length of 1: 8 / 1 = 8. The second step must not log
  // again.
  EXPECT_FLOAT_EQ(laser->beam.textureScale.x, 8.f);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "textureLengthScale"), 1u);
}

}  // namespace
