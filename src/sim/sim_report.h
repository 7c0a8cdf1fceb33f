#pragma once
// What a balance run found: one row per battle played (a retry is a row of its own), the totals,
// and the wall-clock timing, kept apart so that two runs with the same seed can be diffed.
#include <optional>
#include <string>
#include <vector>

#include "engine/big_integer.h"

namespace sim {

enum class BattleResult { Win, Lose, Stuck };

const char* BattleResultName(BattleResult result);

struct LevelRow {
  int stage = 0;                  // the campaign level this battle was for
  int level = 0;
  std::string label;              // "3-2", or "4-boss" for a boss fight
  BattleResult result = BattleResult::Lose;
  double battleSeconds = 0;       // game seconds from the start to the end of the battle
  int kills = 0;
  engine::BigInteger goldEarned;  // kills and level reward since the previous row
  engine::BigInteger goldSpent;   // purchases during the battle
  std::vector<int> wagonLevels;   // from the front, at the end of the battle
  std::optional<bool> bossFell;   // empty when no boss fight took place
};

struct SimTotals {
  int levels = 0;   // campaign levels played (won or not)
  int battles = 0;  // rows
  int wins = 0;
  int losses = 0;
  int stuck = 0;
  double gameSeconds = 0;  // all game time, result screens and map changes included
};

// The equipment at the end of a run.
struct EquipmentSummary {
  std::string headInUse;
  int headLevel = 0;
  int headsOwned = 0;
  int headsTotal = 0;
  int headsUnlocked = 0;  // by the run
  int headUpgrades = 0;   // by the run
  int weaponsOwned = 0;
  int weaponsEquipped = 0;
  int petsOwned = 0;
  int petsEquipped = 0;
  engine::BigInteger diamonds;
  engine::BigInteger trainTickets;
};

struct SimReport {
  std::vector<LevelRow> rows;
  double gameSeconds = 0;
  // Why the run ended before its levels were won (a stuck battle, a level lost too often, data
  // that cannot be used); empty when it played them all.
  std::string stopReason;
  double wallSeconds = 0;
  std::optional<EquipmentSummary> equipment;

  SimTotals Totals() const;
  // Game time per wall-clock second (0 when no wall time was measured).
  double TimesRealTime() const;
};

// "3,2,2,1"; "-" for a train without wagons.
std::string WagonLevelsText(const std::vector<int>& levels);
// "1:02:05" for 3725.4 s.
std::string ClockText(double seconds);

// Rows, the stop reason if any, totals, the equipment if known, then the two timing lines last.
std::string FormatTable(const SimReport& report);
// The same as one JSON document: "levels", "totals", "stopped" and a separate "timing" object.
std::string FormatJson(const SimReport& report);

}  // namespace sim
