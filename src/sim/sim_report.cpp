/*
 * Turns the rows of a run into totals, a text table and a JSON document. Both writers take their
 * sums from Totals and their result names from BattleResultName, so the two outputs agree. Figures
 * are rounded to fixed decimals before they are written. Nothing here changes the report.
 */
#include "sim/sim_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

// Two decimals, the same on every run: the figures are meant to be diffed.
std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// Gives a number for the JSON where Fixed gives text: 12.3456 with 2 decimals becomes 1234.56,
// then 1235, then 12.35.
double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// Three answers: "-" means there was no boss result to tell, not that the boss survived.
std::string BossText(const std::optional<bool>& fell) {
  if (!fell) return "-";
  return *fell ? "yes" : "no";
}

// Gold outgrows 64 bits only far beyond the authored campaign; it stays a JSON number either way.
nlohmann::ordered_json GoldJson(const engine::BigInteger& gold) {
  // Up to 64 bits the value is exact. Past that the parser falls back to a double for a long
  // integer, so its low digits can be lost.
  if (auto exact = gold.ToInt64()) return *exact;
  return nlohmann::ordered_json::parse(gold.ToString());
}

}  // namespace

const char* BattleResultName(BattleResult result) {
  switch (result) {
    case BattleResult::Win:
      return "Win";
    case BattleResult::Lose:
      return "Lose";
    case BattleResult::Stuck:
      return "Stuck";
  }
  // Reached only by a value outside the enumerators. Without a default case, a compiler can warn
  // when a new result is not handled above.
  return "?";
}

SimTotals SimReport::Totals() const {
  SimTotals t;
  std::set<std::pair<int, int>> levels;
  for (const LevelRow& row : rows) {
    // The set counts a retried level once: 1-3 lost, 1-3 won and 1-4 won make 2 levels and 3
    // battles.
    levels.insert({row.stage, row.level});
    ++t.battles;
    switch (row.result) {
      case BattleResult::Win:
        ++t.wins;
        break;
      case BattleResult::Lose:
        ++t.losses;
        break;
      case BattleResult::Stuck:
        ++t.stuck;
        break;
    }
  }
  t.levels = static_cast<int>(levels.size());
  // Taken from the report and not summed from the rows, which hold battle time only.
  t.gameSeconds = gameSeconds;
  return t;
}

// A run without measured wall time gives 0 instead of a division by zero.
double SimReport::TimesRealTime() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }

std::string WagonLevelsText(const std::vector<int>& levels) {
  if (levels.empty()) return "-";
  std::string out;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(levels[i]);
  }
  return out;
}

std::string ClockText(double seconds) {
  // Rounded once as a whole, so no field can show 60: 3725.4 becomes 3725 and prints 1:02:05. A
  // negative time counts as 0, and hours run on past 24.
  const long long total = std::llround(std::max(0.0, seconds));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

std::string FormatTable(const SimReport& report) {
  const std::vector<std::string> header = {"level", "result", "time s", "kills", "gold earned", "gold spent", "wagons",
                                           "boss fell"};
  // Left-aligned text columns, right-aligned numbers.
  const std::vector<bool> rightAligned = {false, false, true, true, true, true, false, false};
  std::vector<std::vector<std::string>> cells;
  // The header is an ordinary line of cells, so its names also set the least width of each column.
  // A new column needs an entry in header, rightAligned and the row below.
  cells.push_back(header);
  for (const LevelRow& row : report.rows) {
    cells.push_back({row.label, BattleResultName(row.result), Fixed(row.battleSeconds, 2), std::to_string(row.kills),
                     row.goldEarned.ToString(), row.goldSpent.ToString(), WagonLevelsText(row.wagonLevels),
                     BossText(row.bossFell)});
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : cells) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  }
  std::string out;
  for (const auto& line : cells) {
    std::string text;
    for (std::size_t c = 0; c < line.size(); ++c) {
      // Never negative, since the width is the largest size in the column. Sizes are in bytes, so
      // the columns line up for plain ASCII text.
      const std::string pad(widths[c] - line[c].size(), ' ');
      if (c) text += "  ";
      text += rightAligned[c] ? pad + line[c] : line[c] + pad;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }

  const SimTotals t = report.Totals();
  out += "\n";
  if (!report.stopReason.empty()) out += "stopped: " + report.stopReason + "\n";
  out += "totals: levels " + std::to_string(t.levels) + ", battles " + std::to_string(t.battles) + ", wins " +
         std::to_string(t.wins) + ", losses " + std::to_string(t.losses) + ", stuck " + std::to_string(t.stuck) +
         ", game time " + Fixed(t.gameSeconds, 1) + " s (" + ClockText(t.gameSeconds) + ")\n";
  // The whole line is left out when no equipment was recorded.
  if (const auto& e = report.equipment) {
    out += "equipment: head " + e->headInUse + " level " + std::to_string(e->headLevel) + " in use, heads " +
           std::to_string(e->headsOwned) + " of " + std::to_string(e->headsTotal) + " (" +
           std::to_string(e->headsUnlocked) + " unlocked, " + std::to_string(e->headUpgrades) +
           " upgrades), weapons " + std::to_string(e->weaponsOwned) + " owned " + std::to_string(e->weaponsEquipped) +
           " equipped, pets " + std::to_string(e->petsOwned) + " owned " + std::to_string(e->petsEquipped) +
           " equipped, diamonds " + e->diamonds.ToString() + ", train tickets " + e->trainTickets.ToString() + "\n";
  }
  // The only lines that differ between two runs of the same seed come last.
  out += "wall time: " + Fixed(report.wallSeconds, 2) + " s\n";
  out += "speed: " + Fixed(report.TimesRealTime(), 0) + " x real time\n";
  return out;
}

std::string FormatJson(const SimReport& report) {
  using Json = nlohmann::ordered_json;
  // The ordered JSON type keeps keys in the order they are set, so the layout stays the same from
  // run to run.
  Json levels = Json::array();
  for (const LevelRow& row : report.rows) {
    Json r;
    r["level"] = row.label;
    r["stage"] = row.stage;
    r["stageLevel"] = row.level;
    r["result"] = BattleResultName(row.result);
    r["battleSeconds"] = Rounded(row.battleSeconds, 2);
    r["kills"] = row.kills;
    r["goldEarned"] = GoldJson(row.goldEarned);
    r["goldSpent"] = GoldJson(row.goldSpent);
    r["wagons"] = row.wagonLevels;
    // null for no boss result, so a reader can tell it from false.
    r["bossFell"] = row.bossFell ? Json(*row.bossFell) : Json(nullptr);
    levels.push_back(std::move(r));
  }
  const SimTotals t = report.Totals();
  Json doc;
  doc["levels"] = std::move(levels);
  doc["totals"] = {{"levels", t.levels},   {"battles", t.battles}, {"wins", t.wins},
                   {"losses", t.losses},   {"stuck", t.stuck},     {"gameSeconds", Rounded(t.gameSeconds, 2)}};
  // The key is written either way, with null for a run that was not stopped early.
  doc["stopped"] = report.stopReason.empty() ? Json(nullptr) : Json(report.stopReason);
  if (const auto& e = report.equipment) {
    doc["equipment"] = {{"headInUse", e->headInUse},         {"headLevel", e->headLevel},
                        {"headsOwned", e->headsOwned},       {"headsTotal", e->headsTotal},
                        {"headsUnlocked", e->headsUnlocked}, {"headUpgrades", e->headUpgrades},
                        {"weaponsOwned", e->weaponsOwned},   {"weaponsEquipped", e->weaponsEquipped},
                        {"petsOwned", e->petsOwned},         {"petsEquipped", e->petsEquipped},
                        {"diamonds", GoldJson(e->diamonds)}, {"trainTickets", GoldJson(e->trainTickets)}};
  }
  // Kept in an object of its own, last in the document, so that a comparison of two runs can drop
  // the wall-clock figures as one piece.
  doc["timing"] = {{"wallSeconds", Rounded(report.wallSeconds, 3)},
                   {"timesRealTime", Rounded(report.TimesRealTime(), 1)}};
  return doc.dump(2) + "\n";
}

}  // namespace sim
