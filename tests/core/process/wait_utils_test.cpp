/*
 * Checks the shared wait objects of WaitUtils in two ways: a table compares the listed constants
 * with their length in seconds, and a routine awaits two of them on a stepped engine. The routine
 * writes to a log after each wait, so the test can tell in which frame it was resumed.
 */
#include "core/process/wait_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine_fixture.h"

using ::testing::ElementsAre;
using Kestrel::Core::Runtime::WaitUtils;

// decltype keeps any const on the member, so it is stripped before the types are compared. A
// changed type stops the build.
static_assert(std::is_same_v<std::remove_cv_t<decltype(WaitUtils::WaitForFrame)>, engine::EndOfFrame>);

TEST(WaitUtils, HoldsTheAuthoredDurations) {
  struct Row {
    const engine::WaitSeconds& wait;
    float seconds;
  };
  // The name does not always give the exact length: Wait0p66Sec holds 0.667, Wait1p3Sec 1.333 and
  // Text 0.08.
  const Row rows[] = {
      {WaitUtils::Wait0Sec, 0.f},         {WaitUtils::Wait0p001Sec, 0.001f}, {WaitUtils::Wait0p005Sec, 0.005f},
      {WaitUtils::Wait0p01Sec, 0.01f},    {WaitUtils::Wait0p02Sec, 0.02f},   {WaitUtils::Wait0p015Sec, 0.015f},
      {WaitUtils::Wait0p03Sec, 0.03f},    {WaitUtils::Wait0p05Sec, 0.05f},   {WaitUtils::Wait0p1Sec, 0.1f},
      {WaitUtils::Wait0p12Sec, 0.12f},    {WaitUtils::Wait0p15Sec, 0.15f},   {WaitUtils::Wait0p2Sec, 0.2f},
      {WaitUtils::Wait0p25Secs, 0.25f},   {WaitUtils::Wait0p3Sec, 0.3f},     {WaitUtils::Wait0p35Sec, 0.35f},
      {WaitUtils::Wait0p4Sec, 0.4f},      {WaitUtils::Wait0p5Sec, 0.5f},     {WaitUtils::Wait0p55Sec, 0.55f},
      {WaitUtils::Wait0p6Sec, 0.6f},      {WaitUtils::Wait0p66Sec, 0.667f},  {WaitUtils::Wait0p7Sec, 0.7f},
      {WaitUtils::Wait0p8Sec, 0.8f},      {WaitUtils::Wait0p9Sec, 0.9f},     {WaitUtils::Wait1Sec, 1.f},
      {WaitUtils::Wait1p1Sec, 1.1f},      {WaitUtils::Wait1p2Sec, 1.2f},     {WaitUtils::Wait1p3Sec, 1.333f},
      {WaitUtils::Wait1p4Sec, 1.4f},      {WaitUtils::Wait1p5Sec, 1.5f},     {WaitUtils::Wait1p533Sec, 1.533f},
      {WaitUtils::Wait1p6Sec, 1.6f},      {WaitUtils::Wait1p7Sec, 1.7f},     {WaitUtils::Wait1p8Sec, 1.8f},
      {WaitUtils::Wait1p9Sec, 1.9f},      {WaitUtils::Wait2Secs, 2.f},       {WaitUtils::Wait3Secs, 3.f},
      {WaitUtils::Wait3p5Secs, 3.5f},     {WaitUtils::Wait4Secs, 4.f},       {WaitUtils::Wait4p1Sec, 4.1f},
      {WaitUtils::Wait4p65Secs, 4.65f},   {WaitUtils::Wait5Secs, 5.f},       {WaitUtils::Wait8Secs, 8.f},
      {WaitUtils::Text, 0.08f},
  };
  for (const Row& row : rows) EXPECT_FLOAT_EQ(row.wait.seconds, row.seconds);
}

namespace {
class WaitUtilsTest : public EngineTest {};

struct Sequence : engine::Component {
  std::vector<std::string> log;
  engine::Routine Run() {
    co_await WaitUtils::Wait0p5Sec;
    log.push_back("half");
    co_await WaitUtils::WaitForFrame;
    // Read after the wait, so the number is that of the frame the routine resumed in.
    log.push_back("end of frame " + std::to_string(GetEngine().GetTime().FrameCount()));
  }
};
}  // namespace

TEST_F(WaitUtilsTest, SharedWaitsDriveARoutineInScaledTime) {
  auto* seq = eng.CreateGameObject("seq").AddComponent<Sequence>();
  seq->StartRoutine(seq->Run());
  eng.GetTimeScale().SetTesterSpeed(0.5);
  // Three steps reach 0.375 s, short of the 0.5 s wait. The fourth lands exactly on 0.5, which
  // must already count as elapsed.
  for (int i = 0; i < 3; ++i) eng.Step(0.25f);  // 0.125 s of game time each
  EXPECT_TRUE(seq->log.empty());
  eng.Step(0.25f);
  // Both entries come from one step: the end-of-frame wait begun in frame 4 also ends in frame 4.
  EXPECT_THAT(seq->log, ElementsAre("half", "end of frame 4"));
}
