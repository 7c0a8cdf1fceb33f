// The balance simulator playing the real game on a copy of the shipped assets, edited so that a
// level takes seconds: two kills win a level and stage 1 has two levels (1-1, then the boss).
#include "sim/sim_runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/sim_report.h"

namespace fs = std::filesystem;

namespace {

using sim::BattleResult;
using sim::LevelRow;

// A private copy of the assets that a test may edit freely, removed again by the destructor. The
// object must outlive every RunSim that uses its folder. The process id and the counter keep the
// folders of parallel test processes and of several objects in one process apart.
class EditedAssets {
 public:
  EditedAssets() : dir_(fs::temp_directory_path() / ("caboose-sim-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(counter_++))) {
    // A folder left by an earlier process with the same id would make the copy fail, since
    // fs::copy does not overwrite existing files by default.
    fs::remove_all(dir_);
    fs::copy(fs::path(CABOOSE_SOURCE_DIR) / "assets", dir_, fs::copy_options::recursive);
    // Short levels: two kills each, and a first stage of a level and its boss fight.
    Edit("data/stage_database/variant_0.json", [](nlohmann::json& j) {
      for (auto& stage : j["stages"]) {
        for (auto& level : stage["levels"]) level["targetEnemyKill"] = 2;
      }
      nlohmann::json& first = j["stages"][0]["levels"];
      // The new array is built from copies of the two entries before it replaces the list they
      // come from.
      first = nlohmann::json::array({first[0], first[1]});
    });
    SetBossHp(30);
  }
  ~EditedAssets() { fs::remove_all(dir_); }

  // Reads, changes and rewrites one JSON file, so later edits build on earlier ones. The input
  // stream is closed before the file is opened for writing, and the temporary output stream is
  // flushed and closed at the end of its statement, so a following RunSim reads the whole file.
  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j;
    {
      std::ifstream in(dir_ / file);
      j = nlohmann::json::parse(in);
    }
    edit(j);
    std::ofstream(dir_ / file) << j.dump(2);
  }
  // Changes only the entries named Boss1; other enemies keep their health.
  void SetBossHp(double hp) {
    Edit("data/enemy_data.json", [hp](nlohmann::json& j) {
      for (auto& e : j["Enemies"]) {
        if (e["Enemy"] == "Boss1") e["BaseHp"] = hp;
      }
    });
  }
  const fs::path& Dir() const { return dir_; }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

// The fixed seed makes runs on the same assets repeatable; tests adjust the returned config before
// they pass it on.
sim::SimConfig Config(const EditedAssets& assets, int levels) {
  sim::SimConfig c;
  c.assetsDir = assets.Dir();
  c.levels = levels;
  c.seed = 11;
  return c;
}

// One string a battle, such as "1-boss Lose", so that a whole run is compared in one expectation,
// retries included.
std::vector<std::string> Labels(const sim::SimReport& report) {
  std::vector<std::string> out;
  for (const LevelRow& row : report.rows) out.push_back(row.label + " " + sim::BattleResultName(row.result));
  return out;
}

// Wall time differs from run to run, so it has to go before two reports can be compared for
// equality.
nlohmann::json WithoutTiming(const sim::SimReport& report) {
  nlohmann::json j = nlohmann::json::parse(sim::FormatJson(report));
  j.erase("timing");
  return j;
}

}  // namespace

// Three levels cross from stage 1 into stage 2, because the edited first stage ends with its boss
// at level 2. The second run uses the same folder and seed and must match in every figure but the
// timing, down to the number of frames.
TEST(SimRunner, WinsAdvanceTheLabelAndTheSameSeedGivesTheSameRows) {
  EditedAssets assets;
  const sim::SimRun first = sim::RunSim(Config(assets, 3));
  ASSERT_EQ(first.status, 0) << first.report.stopReason;
  EXPECT_EQ(first.loggedErrorCount, 0u) << (first.loggedErrors.empty() ? "" : first.loggedErrors.front());
  EXPECT_EQ(Labels(first.report), (std::vector<std::string>{"1-1 Win", "1-boss Win", "2-1 Win"}));
  const auto& rows = first.report.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].stage, 1);
  EXPECT_EQ(rows[0].level, 1);
  EXPECT_FALSE(rows[0].bossFell.has_value());
  EXPECT_EQ(rows[1].level, 2);
  EXPECT_EQ(rows[1].bossFell, true);
  EXPECT_EQ(rows[2].stage, 2);
  EXPECT_EQ(rows[2].level, 1);
  for (const LevelRow& row : rows) {
    EXPECT_GE(row.kills, 2) << row.label;
    EXPECT_GT(row.battleSeconds, 0) << row.label;
    EXPECT_GT(row.goldEarned, engine::BigInteger(0)) << row.label;
    EXPECT_FALSE(row.wagonLevels.empty()) << row.label;
  }
  // Game time also runs between the battles, so the total is more than their sum.
  EXPECT_GT(first.report.gameSeconds, rows[0].battleSeconds + rows[1].battleSeconds + rows[2].battleSeconds);

  const sim::SimRun second = sim::RunSim(Config(assets, 3));
  EXPECT_EQ(WithoutTiming(second.report), WithoutTiming(first.report));
  EXPECT_EQ(second.frames, first.frames);

  // The JSON document of a real run.
  const nlohmann::json doc = nlohmann::json::parse(sim::FormatJson(first.report));
  ASSERT_EQ(doc["levels"].size(), 3u);
  EXPECT_EQ(doc["levels"][1]["level"], "1-boss");
  EXPECT_EQ(doc["levels"][1]["bossFell"], true);
  EXPECT_EQ(doc["totals"]["wins"], 3);
  EXPECT_GT(doc["timing"]["timesRealTime"].get<double>(), 0);
}

// Six kills at 4 gold make 24, enough for the price of 21, so a target of 8 leaves two more kills
// in which the shop can buy.
TEST(SimRunner, TheShopSpendsGoldOnceThereIsEnough) {
  EditedAssets assets;
  // Level 1-1 long enough to earn the price of a wagon (21 gold at 4 a kill).
  assets.Edit("data/stage_database/variant_0.json",
              [](nlohmann::json& j) { j["stages"][0]["levels"][0]["targetEnemyKill"] = 8; });
  const sim::SimRun run = sim::RunSim(Config(assets, 1));
  ASSERT_EQ(run.report.rows.size(), 1u);
  const LevelRow& row = run.report.rows[0];
  EXPECT_EQ(row.result, BattleResult::Win);
  EXPECT_GT(row.goldSpent, engine::BigInteger(0));
  EXPECT_GT(row.wagonLevels.size(), 2u) << "the two starting wagons and what was bought: "
                                        << sim::WagonLevelsText(row.wagonLevels);
}

// A boss with 1e9 health cannot be beaten in 5 seconds, so the level is lost until maxTries ends
// the run, well before the five levels asked for. The stop reason gives the level by number, 1-2,
// while the rows call it 1-boss.
TEST(SimRunner, ALostBossFightIsRetriedThroughTheBossButtonAndTooManyLossesStop) {
  EditedAssets assets;
  assets.SetBossHp(1e9);
  assets.Edit("data/game_config.json", [](nlohmann::json& j) { j["bossFightTime"] = 5; });
  sim::SimConfig config = Config(assets, 5);
  config.maxTries = 2;
  const sim::SimRun run = sim::RunSim(config);
  EXPECT_EQ(run.status, sim::EXIT_STOPPED);
  EXPECT_EQ(run.report.stopReason, "level 1-2 was lost 2 times in a row");
  EXPECT_EQ(Labels(run.report), (std::vector<std::string>{"1-1 Win", "1-boss Lose", "1-boss Lose"}));
  const auto& rows = run.report.rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].bossFell, false);
  EXPECT_EQ(rows[2].bossFell, false);
  // The retry has no timer: the button is pressed after 10 s of play, then the 5 s boss timer runs.
  EXPECT_GE(rows[2].battleSeconds, 15.0);
  // Allows 2.5 s on top of the 10 s wait and the 5 s fight.
  EXPECT_LT(rows[2].battleSeconds, 17.5);
}

// Neither 100000 kills nor the 3600 s time limit can be reached within stuckAfter, so the
// simulator itself has to end the battle at 20 s of game time. The unfinished battle still gets
// its row, and it is counted as stuck.
TEST(SimRunner, ABattleThatDoesNotEndIsStuckAndStopsTheRun) {
  EditedAssets assets;
  assets.Edit("data/stage_database/variant_0.json", [](nlohmann::json& j) {
    j["stages"][0]["levels"][0]["targetEnemyKill"] = 100000;
    j["stages"][0]["levels"][0]["timeOut"] = 3600;
  });
  sim::SimConfig config = Config(assets, 2);
  config.stuckAfter = 20;
  const sim::SimRun run = sim::RunSim(config);
  EXPECT_EQ(run.status, sim::EXIT_STOPPED);
  ASSERT_EQ(run.report.rows.size(), 1u);
  EXPECT_EQ(run.report.rows[0].result, BattleResult::Stuck);
  EXPECT_EQ(run.report.rows[0].label, "1-1");
  EXPECT_NEAR(run.report.rows[0].battleSeconds, 20, 0.05);
  EXPECT_EQ(run.report.stopReason, "the battle of 1-1 did not end within 20 s of game time");
  EXPECT_EQ(run.report.Totals().stuck, 1);
}

// The data is checked before the first frame, so a missing field gives EXIT_DATA, a message that
// names the field, no rows and no frames.
TEST(SimRunner, UnusableDataStopsBeforeAnythingRuns) {
  EditedAssets assets;
  assets.Edit("data/game_config.json", [](nlohmann::json& j) { j.erase("bossFightTime"); });
  const sim::SimRun run = sim::RunSim(Config(assets, 1));
  EXPECT_EQ(run.status, sim::EXIT_DATA);
  ASSERT_FALSE(run.dataErrors.empty());
  EXPECT_NE(run.dataErrors.front().find("bossFightTime"), std::string::npos) << run.dataErrors.front();
  EXPECT_TRUE(run.report.rows.empty());
  EXPECT_EQ(run.frames, 0);
}

// The message points at the entry that names the map, /maps/1, the second one as JSON pointers
// count from 0, and not just at the absent file. Exactly one error is expected for one missing
// map.
TEST(SimRunner, AMapTheDataNamesButLacksStopsBeforeAnythingRuns) {
  EditedAssets assets;
  fs::remove(assets.Dir() / "maps/snowfield_junction.json");
  const sim::SimRun run = sim::RunSim(Config(assets, 1));
  EXPECT_EQ(run.status, sim::EXIT_DATA);
  ASSERT_EQ(run.dataErrors.size(), 1u);
  EXPECT_EQ(run.dataErrors.front(),
            "data/game_config.json /maps/1: expected a map maps/snowfield_junction.json, found no such file");
  EXPECT_TRUE(run.report.rows.empty());
  EXPECT_EQ(run.frames, 0);
}

TEST(SimRunner, RewardsAreSpentOnTheTrainHeadsBetweenBattles) {
  EditedAssets assets;
  // 500 diamonds and 100 tickets a won level: Iron Mammoth (500 diamonds) after the first win.
  assets.Edit("data/stage_database/variant_0.json", [](nlohmann::json& j) {
    for (auto& reward : j["LevelItemRewards"]) {
      if (reward["rewardType"] == "Diamond") reward["baseQuantity"] = 500;
      if (reward["rewardType"] == "TrainTicket") reward["baseQuantity"] = 100;
    }
  });
  const sim::SimRun run = sim::RunSim(Config(assets, 2));
  ASSERT_EQ(run.status, 0) << run.report.stopReason;
  EXPECT_EQ(run.loggedErrorCount, 0u) << (run.loggedErrors.empty() ? "" : run.loggedErrors.front());
  ASSERT_TRUE(run.report.equipment.has_value());
  const sim::EquipmentSummary& e = *run.report.equipment;
  EXPECT_EQ(e.headInUse, "Iron Mammoth") << "the rare head bought is put in use";
  EXPECT_EQ(e.headsUnlocked, 1) << "the next one costs 1500";
  EXPECT_EQ(e.headsOwned, 2);
  // Two wins bring 2 * 500 diamonds and the head costs 500, so 500 are left, too few for the next
  // one at 1500.
  EXPECT_EQ(e.diamonds, engine::BigInteger(500));
  EXPECT_GT(e.headUpgrades, 0);
  EXPECT_GT(e.headLevel, 1);
  // Two wins bring 2 * 100 tickets; fewer than 200 left means that upgrades were paid for.
  EXPECT_LT(e.trainTickets, engine::BigInteger(200)) << "the tickets went into the head";
  EXPECT_NE(sim::FormatTable(run.report).find("equipment: head Iron Mammoth level"), std::string::npos);
}
