#pragma once
// Frame time as the game reads it. Everything is advanced by Engine::Step; nothing here reads a
// clock, so a test that steps the engine with chosen frame times gets exactly those times. The
// scale is written by the engine's TimeScale alone (game speed, tester speed, freezes).
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr float DEFAULT_MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

  // Scaled frame time; during FixedUpdate it is the fixed step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float v) { fixedDeltaTime_ = v > 0 ? v : FIXED_DELTA_TIME; }
  float TimeScale() const { return timeScale_; }
  // A frame longer than this (a hitch) counts as this long, as game engines do.
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }

  // Scaled seconds since start (fixed-step time during FixedUpdate).
  double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
  double FixedTime() const { return fixedTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Real seconds since start: the sum of the frame times given to the engine, unclamped.
  double RealtimeSinceStartup() const { return realtime_; }
  std::int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  friend class RoutineScheduler;
  friend class TimeScale;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = FIXED_DELTA_TIME;
  float timeScale_ = 1;
  float maximumDeltaTime_ = DEFAULT_MAXIMUM_DELTA_TIME;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double fixedAccumulator_ = 0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
