/*
 * Keeps the mode in a service of the current engine; reading it with no engine gives Normal, the
 * value a fresh service also starts with.
 */
#include "battle/game_mode.h"

#include "engine/engine.h"

namespace {
struct CurrentMode {
  GameMode mode = GameMode::Normal;
};
}  // namespace

GameMode CurrentGameMode() {
  auto* eng = engine::Engine::CurrentOrNull();
  return eng ? eng->Service<CurrentMode>().mode : GameMode::Normal;
}

void SetCurrentGameMode(GameMode mode) { engine::Engine::Current().Service<CurrentMode>().mode = mode; }
