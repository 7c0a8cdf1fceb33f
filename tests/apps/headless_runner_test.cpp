/*
 * Runs app::RunHeadless on a fresh engine with two start-up conditions, one that comes true after
 * 250 ms of wall time and one that never does. The result counts start-up frames apart from the
 * requested run's frames, so each can be checked alone.
 */
#include "cli/headless_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/engine.h"

// Start-up is stepped with the wall clock, never ahead of it, and the run's seconds are counted
// from its end.
TEST(HeadlessRunner, StartUpKeepsPaceWithTheWallClockAndTheSecondsFollowIt) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  const std::atomic<bool> stop{false};
  const auto started = std::chrono::steady_clock::now();
  const auto startupDone = [started] {
    return std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(250);
  };
  const app::HeadlessResult r = app::RunHeadless(eng, 1.0, stop, startupDone);
  EXPECT_GE(r.startupSeconds, 0.25);
  EXPECT_GE(r.startupFrames, 1);
  // The extra 1 admits a frame at time zero: a start-up of 0.25 s allows at most 16 frames.
  EXPECT_LE(r.startupFrames, r.startupSeconds * 60 + 1) << "a start-up frame is never ahead of the wall clock";
  EXPECT_EQ(r.frames, 60);
  EXPECT_NEAR(r.gameSeconds, 1.0, 1e-4);
  EXPECT_FALSE(r.interrupted);
}

TEST(HeadlessRunner, AStopDuringStartUpEndsTheRunThere) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  const std::atomic<bool> stop{true};
  // Start-up never reports done here, so the stop flag, set beforehand, has to end the call.
  const app::HeadlessResult r = app::RunHeadless(eng, 1.0, stop, [] { return false; });
  EXPECT_EQ(r.startupFrames, 0);
  EXPECT_EQ(r.frames, 0);
  EXPECT_TRUE(r.interrupted);
}
