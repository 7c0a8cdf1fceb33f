#pragma once
// The balance run: the real game (start-up, data, gameplay scene, battle controller, train) in a
// fresh engine with an in-memory preference store, so the player's own data is never read or
// written, stepped at fixed 1/60 s frames as fast as the machine allows while the AutoPlayer
// plays the campaign from its first level.
//
// The run reads only the assets folder: no user settings, no remote configuration (the authored
// defaults of remote_config.json apply), a fixed calendar date and silent sound. With the same
// seed and assets two runs give the same rows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/auto_player.h"
#include "sim/sim_report.h"

namespace sim {

struct SimConfig {
  static constexpr int DEFAULT_LEVELS = 10;

  int levels = DEFAULT_LEVELS;  // campaign levels to win
  std::optional<std::uint64_t> seed;
  std::filesystem::path assetsDir;
  double stuckAfter = AutoPlayerLimits::DEFAULT_STUCK_AFTER;
  int maxTries = AutoPlayerLimits::DEFAULT_MAX_TRIES;
};

// Exit statuses of the sim subcommand beside 0 (all levels won) and 2 (usage).
constexpr int EXIT_DATA = 1;     // the assets cannot be used
constexpr int EXIT_STOPPED = 3;  // a battle got stuck or a level was lost too often

struct SimRun {
  SimReport report;
  int status = 0;
  // The data problems that kept the game from starting (status EXIT_DATA).
  std::vector<std::string> dataErrors;
  // Errors the game logged while it ran, with how many there were in all.
  std::vector<std::string> loggedErrors;
  std::size_t loggedErrorCount = 0;
  std::int64_t frames = 0;
};

SimRun RunSim(const SimConfig& config);

}  // namespace sim
