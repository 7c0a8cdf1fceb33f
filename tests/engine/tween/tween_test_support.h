/*
 * Adds tween helpers to the engine fixture: the manager, a linear tween on a plain float, and
 * frame stepping.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/engine_fixture.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace {
// Sits in an unnamed namespace, so each including source file gets its own copy and may leave it
// unused.
[[maybe_unused]] void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
}  // namespace

class TweenTest : public EngineTest {
 protected:
  engine::TweenManager& tweens = eng.Service<engine::TweenManager>();

  // A float tween on a plain variable, identified by its address.
  engine::Tween Value(float& v, float end, float duration) {
    // Both lambdas hold v by reference, so the variable must outlive the tween or the tween must
    // be killed first.
    return tweens.To([&v] { return v; }, [&v](const float& x) { v = x; }, end, duration, engine::TweenTarget::Key(&v))
        .SetEase(engine::Ease::Linear);
  }
  // Steps n frames of dt.
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng.Step(dt);
  }
};
