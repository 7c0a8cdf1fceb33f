/*
 * Checks the totals, the text table and the JSON document made from a hand-built report, without
 * running a simulation. Sample supplies the same five battles to the tests, which then change
 * single fields. Timing on the wall clock is kept apart from the battle figures, so that two runs
 * of the same battles can be compared by leaving the timing out.
 */
#include "sim/sim_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using sim::BattleResult;
using sim::LevelRow;
using sim::SimReport;

// The fixed figures make the expected text predictable; 31.456 has a third decimal to show the
// rounding to 31.46. Without a boss argument bossFell stays empty, which is reported differently
// from false.
LevelRow Row(int stage, int level, std::string label, BattleResult result, std::optional<bool> boss = std::nullopt) {
  LevelRow r;
  r.stage = stage;
  r.level = level;
  r.label = std::move(label);
  r.result = result;
  r.battleSeconds = 31.456;
  r.kills = 10;
  r.goldEarned = engine::BigInteger(84);
  r.goldSpent = engine::BigInteger(63);
  r.wagonLevels = {3, 2, 2, 1};
  r.bossFell = boss;
  return r;
}

// Five battles over three distinct levels: 1-2 and 1-boss are each lost once and then won, giving
// three wins and two losses.
SimReport Sample() {
  SimReport report;
  report.rows = {Row(1, 1, "1-1", BattleResult::Win), Row(1, 2, "1-2", BattleResult::Lose),
                 Row(1, 2, "1-2", BattleResult::Win), Row(1, 3, "1-boss", BattleResult::Lose, false),
                 Row(1, 3, "1-boss", BattleResult::Win, true)};
  report.gameSeconds = 3725.4;
  report.wallSeconds = 12.5;
  return report;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

TEST(SimReport, TotalsCountBattlesAndDistinctLevels) {
  const sim::SimTotals t = Sample().Totals();
  EXPECT_EQ(t.levels, 3);
  EXPECT_EQ(t.battles, 5);
  EXPECT_EQ(t.wins, 3);
  EXPECT_EQ(t.losses, 2);
  EXPECT_EQ(t.stuck, 0);
  EXPECT_DOUBLE_EQ(Sample().TimesRealTime(), 3725.4 / 12.5);
  // An empty report gives a speed of 0 instead of a division by zero.
  EXPECT_EQ(SimReport{}.TimesRealTime(), 0);
}

TEST(SimReport, TextHelpers) {
  EXPECT_EQ(sim::WagonLevelsText({3, 2, 2, 1}), "3,2,2,1");
  EXPECT_EQ(sim::WagonLevelsText({12}), "12");
  EXPECT_EQ(sim::WagonLevelsText({}), "-");
  EXPECT_EQ(sim::ClockText(3725.4), "1:02:05");
  EXPECT_EQ(sim::ClockText(59.6), "0:01:00");
  EXPECT_EQ(sim::ClockText(-3), "0:00:00");
}

TEST(SimReport, TableHasOneLinePerBattleAndTheTimingLast) {
  SimReport report = Sample();
  report.stopReason = "level 1-3 was lost 20 times in a row";
  const std::vector<std::string> lines = Lines(sim::FormatTable(report));
  // The heading, five battles, one line between, then the stop reason, totals, wall time and
  // speed: 11 lines.
  ASSERT_EQ(lines.size(), 1u + 5u + 1u + 4u);
  EXPECT_EQ(lines[0].rfind("level", 0), 0u);
  EXPECT_EQ(lines[1], "1-1     Win      31.46     10           84          63  3,2,2,1  -");
  EXPECT_NE(lines[4].find("Lose"), std::string::npos);
  EXPECT_EQ(lines[4].substr(lines[4].size() - 2), "no");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 3), "yes");
  EXPECT_EQ(lines[7], "stopped: level 1-3 was lost 20 times in a row");
  EXPECT_EQ(lines[8], "totals: levels 3, battles 5, wins 3, losses 2, stuck 0, game time 3725.4 s (1:02:05)");
  EXPECT_EQ(lines[9], "wall time: 12.50 s");
  EXPECT_EQ(lines[10], "speed: 298 x real time");

  // Only the timing differs between two runs of the same battles.
  SimReport faster = Sample();
  faster.stopReason = report.stopReason;
  faster.wallSeconds = 3;
  const std::vector<std::string> other = Lines(sim::FormatTable(faster));
  ASSERT_EQ(other.size(), lines.size());
  // Leaves out the last two lines, wall time and speed, which depend on wallSeconds.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) EXPECT_EQ(other[i], lines[i]) << i;
  EXPECT_NE(other[9], lines[9]);
}

TEST(SimReport, JsonParsesWithTheSameFiguresAndTimingApart) {
  SimReport report = Sample();
  // These 24 digits do not fit in 64 bits, so the parser keeps them as a floating-point number;
  // the check is on the type and not on the exact value.
  report.rows[0].goldEarned = engine::BigInteger::Parse("123456789012345678901234");
  const nlohmann::json doc = nlohmann::json::parse(sim::FormatJson(report));
  ASSERT_EQ(doc["levels"].size(), 5u);
  const auto& first = doc["levels"][0];
  EXPECT_EQ(first["level"], "1-1");
  EXPECT_EQ(first["result"], "Win");
  EXPECT_DOUBLE_EQ(first["battleSeconds"].get<double>(), 31.46);
  EXPECT_EQ(first["kills"], 10);
  EXPECT_TRUE(first["goldEarned"].is_number()) << "gold beyond 64 bits stays a number";
  EXPECT_EQ(first["goldSpent"], 63);
  EXPECT_EQ(first["wagons"], nlohmann::json::array({3, 2, 2, 1}));
  // Null marks a level without a boss fight, false a boss that survived.
  EXPECT_TRUE(first["bossFell"].is_null());
  EXPECT_EQ(doc["levels"][3]["bossFell"], false);
  EXPECT_EQ(doc["levels"][4]["bossFell"], true);
  EXPECT_EQ(doc["levels"][4]["level"], "1-boss");
  EXPECT_EQ(doc["totals"]["wins"], 3);
  EXPECT_EQ(doc["totals"]["losses"], 2);
  EXPECT_EQ(doc["totals"]["levels"], 3);
  EXPECT_TRUE(doc["stopped"].is_null());
  EXPECT_DOUBLE_EQ(doc["timing"]["wallSeconds"].get<double>(), 12.5);
  EXPECT_NEAR(doc["timing"]["timesRealTime"].get<double>(), 298.0, 0.1);

  nlohmann::json withoutTiming = doc;
  withoutTiming.erase("timing");
  SimReport faster = report;
  faster.wallSeconds = 1;
  nlohmann::json other = nlohmann::json::parse(sim::FormatJson(faster));
  other.erase("timing");
  EXPECT_EQ(other, withoutTiming);
}
