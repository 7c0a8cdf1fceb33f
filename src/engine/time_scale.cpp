/*
 * Combines two speed factors and a set of held freezes into one number and pushes it into Time
 * after each accepted change. The shared State belongs to TimeScale through a shared_ptr, while a
 * token keeps only a weak_ptr and an id, so a token that outlives its TimeScale finds nothing to
 * lift. Time and Log are borrowed as plain pointers and must stay alive while State is used.
 */
#include "engine/time_scale.h"

#include <cmath>
#include <map>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

namespace {
constexpr std::string_view CATEGORY = "time";
}

struct TimeScale::State {
  Time* time;
  Log* log;
  int gameSpeed = NORMAL_GAME_SPEED;
  double testerSpeed = 1;
  std::map<std::uint64_t, std::string> freezes;  // token id -> owner
  std::uint64_t nextId = 1;                      // never reused, so a stale id matches nothing

  // Speeds 2 and 0.5 give 1; a held freeze gives 0 but leaves both speeds stored, so lifting the
  // last one restores 1.
  float Value() const { return freezes.empty() ? static_cast<float>(gameSpeed * testerSpeed) : 0.f; }
  void Apply() const { time->timeScale_ = Value(); }
};

TimeScale::FreezeToken::FreezeToken(FreezeToken&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
  // Moving empties the weak_ptr, but the plain id would stay behind, so it is zeroed by hand.
  other.id_ = 0;
}

TimeScale::FreezeToken& TimeScale::FreezeToken::operator=(FreezeToken&& other) noexcept {
  if (this != &other) {
    // The freeze held so far must go first: once its id is overwritten, no token could erase its
    // entry and the scale would stay 0.
    Release();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

bool TimeScale::FreezeToken::Release() {
  const std::uint64_t id = id_;
  id_ = 0;
  std::shared_ptr<State> state = state_.lock();
  state_.reset();
  if (!state || id == 0) return false;
  auto it = state->freezes.find(id);
  if (it == state->freezes.end()) return false;
  // Logged before the erase, because the owner's name lives in the entry.
  state->log->Write(LogLevel::Debug, CATEGORY, "Time scale: " + it->second + " lifts its freeze");
  state->freezes.erase(it);
  state->Apply();
  return true;
}

bool TimeScale::FreezeToken::Held() const {
  std::shared_ptr<State> state = state_.lock();
  return state && state->freezes.contains(id_);
}

TimeScale::TimeScale(Time& time, Log& log) : state_(std::make_shared<State>(State{.time = &time, .log = &log})) {
  state_->Apply();
}

int TimeScale::GameSpeed() const { return state_->gameSpeed; }

bool TimeScale::SetGameSpeed(int speed) {
  if (speed != NORMAL_GAME_SPEED && speed != FAST_GAME_SPEED) {
    state_->log->Write(LogLevel::Error, CATEGORY,
                       "Time scale: game speed " + std::to_string(speed) + " refused (expected 1 or 2)");
    return false;
  }
  state_->gameSpeed = speed;
  state_->Apply();
  return true;
}

double TimeScale::TesterSpeed() const { return state_->testerSpeed; }

bool TimeScale::SetTesterSpeed(double speed) {
  // NaN compares false against both bounds, so the range test alone would let it through.
  if (!std::isfinite(speed) || speed < MIN_TESTER_SPEED || speed > MAX_TESTER_SPEED) {
    state_->log->Write(LogLevel::Error, CATEGORY,
                       "Time scale: tester speed " + std::to_string(speed) + " refused (expected 0.05 to 20)");
    return false;
  }
  state_->testerSpeed = speed;
  state_->Apply();
  return true;
}

TimeScale::FreezeToken TimeScale::Freeze(std::string_view owner) {
  // Two freezes under the same owner name get separate ids, and both must be released.
  const std::uint64_t id = state_->nextId++;
  state_->freezes.emplace(id, std::string(owner));
  state_->log->Write(LogLevel::Debug, CATEGORY, "Time scale: frozen by " + std::string(owner));
  state_->Apply();
  return FreezeToken(state_, id);
}

bool TimeScale::Frozen() const { return !state_->freezes.empty(); }

std::size_t TimeScale::FreezeCount() const { return state_->freezes.size(); }

float TimeScale::Value() const { return state_->Value(); }

}  // namespace engine
