/*
 * Gives the track tests a fixture that builds tracks as engine components, and a comparison of
 * vectors axis by axis.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include <glm/vec3.hpp>

#include "engine/engine_fixture.h"
#include "engine/track/spline_computer.h"

namespace {
// Each source file that includes this gets its own copy, so the attribute prevents a warning where
// the helper is not called.
[[maybe_unused]] void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
}  // namespace

class TrackTest : public EngineTest {
 protected:
  engine::SplineComputer& MakeTrack(std::vector<glm::vec3> points, bool closed = false) {
    return *eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(std::move(points), closed);
  }
};
