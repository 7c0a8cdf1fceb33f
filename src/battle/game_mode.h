#pragma once
// Which battle is being fought. The battle controller owns the current mode; units ask through
// CurrentGameMode() so they work the same in a test without a controller (normal mode).
#include <cstdint>

enum class GameMode : std::uint8_t { Normal = 0, BossHunt = 1, RescueCitizen = 2 };
enum class GameState : std::uint8_t { PreBattle = 0, Battle = 1, GameOver = 2 };

// The battle controller's mode when one runs in the current engine, else Normal.
GameMode CurrentGameMode();
// Tells CurrentGameMode what to answer (the battle controller calls it when its mode changes).
void SetCurrentGameMode(GameMode mode);
