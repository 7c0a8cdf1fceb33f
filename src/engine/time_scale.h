#pragma once
// The one writer of Time's scale. It composes
//   Time::TimeScale() = game speed (1 or 2) x tester speed (0.05 to 20) x (0 while any freeze is held)
// and hands the result to Time each time any of the three changes.
//
// Contract:
// - A freeze is a token owned by whoever took it: the game stands still while any token is held,
//   and only releasing that token (or destroying it) lifts its part. Releasing a token twice, a
//   moved-from token or one never taken changes nothing, so one owner never lifts another's freeze.
// - Game speed and tester speed outside their ranges are refused with an error and change nothing.
// - Tokens may outlive the owner (a component destroyed after its engine): they then do nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class Log;
class Time;

class TimeScale {
  struct State;

 public:
  static constexpr int NORMAL_GAME_SPEED = 1;
  static constexpr int FAST_GAME_SPEED = 2;
  static constexpr double MIN_TESTER_SPEED = 0.05;
  static constexpr double MAX_TESTER_SPEED = 20;

  // Held while it lives; moving it hands the freeze over.
  class FreezeToken {
   public:
    FreezeToken() = default;
    ~FreezeToken() { Release(); }
    FreezeToken(FreezeToken&& other) noexcept;
    FreezeToken& operator=(FreezeToken&& other) noexcept;
    FreezeToken(const FreezeToken&) = delete;
    FreezeToken& operator=(const FreezeToken&) = delete;

    // True when this call lifted the freeze; false for a token that holds none.
    bool Release();
    bool Held() const;

   private:
    friend class TimeScale;
    FreezeToken(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  TimeScale(Time& time, Log& log);
  TimeScale(const TimeScale&) = delete;
  TimeScale& operator=(const TimeScale&) = delete;

  int GameSpeed() const;
  bool SetGameSpeed(int speed);
  double TesterSpeed() const;
  bool SetTesterSpeed(double speed);

  // `owner` names the holder in the log ("PausePanel", "Tutorial", "Interstitial").
  [[nodiscard]] FreezeToken Freeze(std::string_view owner);
  bool Frozen() const;
  std::size_t FreezeCount() const;

  // The composed scale, as Time has it.
  float Value() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
