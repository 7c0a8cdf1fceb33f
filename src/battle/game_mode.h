#pragma once
// Which battle is being fought. The battle controller owns the current mode; units ask through
// CurrentGameMode() so they work the same in a test without a controller (normal mode).
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

enum class GameMode : std::uint8_t { Normal = 0, BossHunt = 1, RescueCitizen = 2 };
enum class GameState : std::uint8_t { PreBattle = 0, Battle = 1, GameOver = 2 };

template <>
struct EnumMembers<GameMode> {
  static constexpr std::string_view TYPE_NAME = "GameMode";
  static constexpr std::array<std::pair<GameMode, std::string_view>, 3> ALL{{
      {GameMode::Normal, "Normal"},
      {GameMode::BossHunt, "BossHunt"},
      {GameMode::RescueCitizen, "RescueCitizen"},
  }};
};

// The battle controller's mode when one runs in the current engine, else Normal.
GameMode CurrentGameMode();
// Tells CurrentGameMode what to answer (the battle controller calls it when its mode changes).
void SetCurrentGameMode(GameMode mode);
