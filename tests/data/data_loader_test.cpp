/*
 * Loads folders of JSON assets through DataLoader and checks both the data that comes out and the
 * errors reported for broken input. The error tests copy the minimal assets to a scratch folder,
 * break something in the copy, load it and look for an error with the expected file, JSON path and
 * message. Other tests cover variants, several errors in one load and defaults for omitted fields.
 * A load with errors yields no data object, so tests that read the data first assert that the
 * result is Ok.
 */
#include "data/game_data_set.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>

#include "data/enemy_data.h"
#include "data/game_config.h"
#include "data/stage_database.h"
#include "data/upgrade_data.h"
#include "data/weapon_data.h"
#include "data_test_support.h"

namespace {

using nlohmann::json;

// File and path have to match exactly, while the message need only contain the given text. An
// empty path stands for a problem with the file as a whole. All three have to fit the same error,
// so parts of different errors cannot add up to a match.
bool HasError(const DataLoadResult& result, std::string_view file, std::string_view path, std::string_view message) {
  for (const auto& e : result.errors) {
    if (e.file == file && e.path == path && e.message.find(message) != std::string::npos) return true;
  }
  return false;
}

// One way to break the assets, with the error it must cause. A null file marks a control case,
// which has to load without errors and leaves path and message null too.
struct BrokenCase {
  const char* name;
  std::function<void(const data_test::ScratchAssets&)> breakIt;
  const char* file;
  const char* path;
  const char* message;
};

// Goes through a parsed document, so the result is always well-formed JSON with unique keys. Cases
// that need broken syntax or a repeated field write raw text instead.
void Edit(const data_test::ScratchAssets& assets, const std::string& file,
          const std::function<void(json&)>& change) {
  json document = assets.Read(file);
  change(document);
  assets.Write(file, document);
}

// The case tables keep only its c_str() pointer, so the string has to outlive them; at namespace
// scope it does.
const std::string STAGES = "data/stage_database/variant_0.json";

}  // namespace

TEST(DataLoader, MinimalAssetsLoadCompletely) {
  engine::Engine eng{data_test::Quiet()};
  const DataLoadResult result = DataLoader::LoadAll(data_test::MinimalAssets());
  // Fatal on failure, since the lines below use result.data, which is null after a failed load.
  ASSERT_TRUE(result.Ok()) << JoinDataErrors(result.errors);
  EXPECT_TRUE(result.errors.empty());
  ASSERT_NE(result.data->Get<GameConfig>(), nullptr);
  ASSERT_NE(result.data->Get<StageDatabase>(), nullptr);
  EXPECT_EQ(result.data->Collection().Count<StageDatabase>(), 1);
  // The collection's entry 0 and the directly registered object are one and the same, so it makes
  // no difference which way code reaches it.
  EXPECT_EQ(result.data->Collection().GetData<StageDatabase>(0), result.data->Get<StageDatabase>());
  // The authored multipliers are filled in at load.
  const LevelData* second = result.data->Get<StageDatabase>()->GetLevelData(1, 2);
  ASSERT_NE(second, nullptr);
  // A bonus of 50 percent gives 1 + 50 / 100 = 1.5. The comparison is exact, so the loader has to
  // arrive at the very same float.
  EXPECT_EQ(second->hpBonusMultiplier, 1.0f + second->enemyBonusHp / 100.0f);
}

TEST(DataLoader, VariantsAreLoadedInIndexOrderAndVariantZeroIsRegistered) {
  engine::Engine eng{data_test::Quiet()};
  data_test::ScratchAssets assets(data_test::MinimalAssets());
  // Starting from variant 0 keeps the second variant valid; the one changed price is enough to
  // tell them apart.
  json second = assets.Read("data/upgrade_data/variant_0.json");
  second["rawUpgradeCosts"][0]["BaseCost"] = 999;
  assets.Write("data/upgrade_data/variant_1.json", second);
  const DataLoadResult result = DataLoader::LoadAll(assets.Root());
  ASSERT_TRUE(result.Ok()) << JoinDataErrors(result.errors);
  const DataCollection& collection = result.data->Collection();
  ASSERT_EQ(collection.Count<UpgradeData>(), 2);
  // Get returns variant 0 even when there are more; the others are reached by index only.
  EXPECT_EQ(collection.GetData<UpgradeData>(0), result.data->Get<UpgradeData>());
  // The file lists raw rows, while the loaded data groups them by upgrade type. Raw row 0 turns up
  // as the first BuyWagon row.
  EXPECT_EQ(collection.GetData<UpgradeData>(1)->UpgradeCosts.at(UpgradeType::BuyWagon).front().BaseCost, 999);
}

// One case per kind of error: each breaks one thing in a copy of the minimal assets and expects
// the message to name the file, the JSON path and what was expected there.
TEST(DataLoader, EachKindOfBrokenAssetIsReportedWithFilePathAndExpectation) {
  const BrokenCase cases[] = {
      {"missing field",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][1].erase("initEnemy"); }); },
       "data/stage_database/variant_0.json", "/stages/0/levels/1/initEnemy",
       "missing; expected an integer from 0 to 500"},
      {"wrong type",
       [](const auto& a) { Edit(a, "data/game_config.json", [](json& d) { d["maxWagonCount"] = "ten"; }); },
       "data/game_config.json", "/maxWagonCount", "expected an integer from 1 to 100, found the text \"ten\""},
      {"fraction where an integer belongs",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][0]["maxEnemy"] = 7.5; }); },
       STAGES.c_str(), "/stages/0/levels/0/maxEnemy", "expected an integer from 1 to 500, found 7.5"},
      {"out of range",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][1]["targetEnemyKill"] = -5; }); },
       STAGES.c_str(), "/stages/0/levels/1/targetEnemyKill", "expected an integer from 1 to 100000, found -5"},
      {"dangling id",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][1]["mapId"] = 99; }); },
       STAGES.c_str(), "/stages/0/levels/1/mapId", "expected a map id defined in data/game_config.json, found 99"},
      {"dangling wagon level",
       [](const auto& a) { Edit(a, "data/game_config.json", [](json& d) { d["preloadWagons"] = {1, 12}; }); },
       nullptr, nullptr, nullptr},  // 12 exists: no error (checked below as a control)
      {"malformed JSON", [](const auto& a) { a.WriteText("data/enemy_data.json", "{\n  \"Enemies\": [\n    {,\n"); },
       "data/enemy_data.json", "", "expected valid JSON, found a syntax error at line 3, column 6"},
      {"number beyond a double",
       [](const auto& a) { a.WriteText("data/idle_reward_data.json", R"({"enemyPerMinute": 1e400})"); },
       "data/idle_reward_data.json", "", "expected valid JSON, found [json.exception.out_of_range.406] number overflow"},
      {"unknown field",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][0]["initEnemyy"] = 3; }); },
       STAGES.c_str(), "/stages/0/levels/0/initEnemyy",
       "expected a field of LevelData, found the unknown field \"initEnemyy\" (did you mean initEnemy?)"},
      {"field written twice",
       [](const auto& a) { a.WriteText("data/idle_reward_data.json",
                                       R"({"enemyPerMinute": 20, "maxTimeOffline": 480, "maxTimeOffline": 9,
                                           "speedEarnRewardOffline": 1})"); },
       "data/idle_reward_data.json", "/maxTimeOffline", "expected each field once in an object, found it twice"},
      {"unknown enumeration member",
       [](const auto& a) { Edit(a, "data/enemy_data.json", [](json& d) { d["Enemies"][2]["AttackType"] = "Bite"; }); },
       "data/enemy_data.json", "/Enemies/2/AttackType", "expected one of Melee, Ranger, found the text \"Bite\""},
      {"rule across fields",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][0]["initEnemy"] = 50; }); },
       STAGES.c_str(), "/stages/0/levels/0/initEnemy", "expected at most maxEnemy (9), found 50"},
      {"numbering by position",
       [](const auto& a) { Edit(a, STAGES, [](json& d) { d["stages"][0]["levels"][1]["level"] = 3; }); },
       STAGES.c_str(), "/stages/0/levels/1/level", "expected 2 (numbered by position from 1), found 3"},
      {"duplicate id",
       [](const auto& a) {
         // The minimal file has a single weapon, so its copy lands at index 1. The error is placed
         // at the repeat, not at the first use of the id.
         Edit(a, "data/weapon_data.json", [](json& d) { d["weaponsData"].push_back(d["weaponsData"][0]); });
       },
       "data/weapon_data.json", "/weaponsData/1/Id", "expected a weapon id used only once, found 0 again"},
      {"missing file", [](const auto& a) { std::filesystem::remove(a.Root() / "data/pet_data.json"); },
       "data/pet_data.json", "", "missing file; expected a JSON object (PetData)"},
      {"variant gap",
       [](const auto& a) {
         // Leaves a variant 1 with no variant 0 before it. The error names the file that should
         // fill the gap, not the one that was found.
         std::filesystem::rename(a.Root() / "data/upgrade_data/variant_0.json",
                                 a.Root() / "data/upgrade_data/variant_1.json");
       },
       "data/upgrade_data/variant_0.json", "", "missing file; expected files variant_0.json"},
      {"stray file among variants", [](const auto& a) { a.WriteText("data/wagon_data/notes.json", "{}"); },
       "data/wagon_data/notes.json", "", "unexpected entry; expected files variant_0.json"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine and its own copy of the assets, so neither damage nor log
    // entries carry over to the next.
    engine::Engine eng{data_test::Quiet()};
    data_test::ScratchAssets assets(data_test::MinimalAssets());
    c.breakIt(assets);
    const DataLoadResult result = DataLoader::LoadAll(assets.Root());
    // The control case has to leave the loop here: its path and message are null, and the string
    // views that HasError takes cannot be built from null.
    if (c.file == nullptr) {
      EXPECT_TRUE(result.Ok()) << JoinDataErrors(result.errors);
      continue;
    }
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.data, nullptr) << "never part of the data";
    EXPECT_TRUE(HasError(result, c.file, c.path, c.message)) << JoinDataErrors(result.errors);
  }
}

// What stands where a data file or a variant folder belongs is named; none of it is "missing", and
// a named pipe is never waited on (nothing writes to these).
TEST(DataLoader, AnEntryThatIsNoFileIsReportedAsWhatItIs) {
  namespace fs = std::filesystem;
  // Returns a breakIt function that swaps whatever stands at the path for something else. Both
  // arguments are captured by value, because the returned function runs long after this call has
  // ended. remove_all serves for a single file and for a whole variant folder.
  const auto replace = [](const std::string& relative, std::function<void(const fs::path&)> make) {
    return [relative, make](const data_test::ScratchAssets& a) {
      fs::remove_all(a.Root() / relative);
      make(a.Root() / relative);
    };
  };
  // A failed assertion here returns from this lambda only, not from the test around it.
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const auto folder = [](const fs::path& p) { fs::create_directory(p); };
  // The link's target is its own name, taken relative to the folder it is in, so following it
  // leads back to itself without end.
  const auto loop = [](const fs::path& p) { fs::create_symlink(p.filename(), p); };
  // The wording depends on what was expected at the path: the same pipe is "not a file" in place
  // of a data file and "not a folder" in place of a variant folder.
  const BrokenCase cases[] = {
      {"named pipe", replace("data/pet_data.json", fifo), "data/pet_data.json", "",
       "named pipe (FIFO), not a file; expected a JSON object (PetData)"},
      {"folder", replace("data/pet_data.json", folder), "data/pet_data.json", "",
       "folder, not a file; expected a JSON object (PetData)"},
      {"link loop", replace("data/pet_data.json", loop), "data/pet_data.json", "",
       "symbolic link loop, not a file; expected a JSON object (PetData)"},
      {"variant that is a pipe", replace("data/upgrade_data/variant_0.json", fifo), "data/upgrade_data/variant_0.json",
       "", "named pipe (FIFO), not a file; expected a JSON object (UpgradeData)"},
      {"variant that is a link loop", replace("data/upgrade_data/variant_0.json", loop),
       "data/upgrade_data/variant_0.json", "", "symbolic link loop, not a file; expected a JSON object (UpgradeData)"},
      {"variant folder that is a pipe", replace("data/upgrade_data", fifo), "data/upgrade_data", "",
       "named pipe (FIFO), not a folder; expected files variant_0.json"},
      {"variant folder that is a link loop", replace("data/upgrade_data", loop), "data/upgrade_data", "",
       "symbolic link loop, not a folder; expected files variant_0.json"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine eng{data_test::Quiet()};
    data_test::ScratchAssets assets(data_test::MinimalAssets());
    c.breakIt(assets);
    // Declared outside the macro, which runs its statement in a block of its own; a result
    // declared in there would be gone before the checks below.
    DataLoadResult result;
    EXPECT_NO_THROW(result = DataLoader::LoadAll(assets.Root()));
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(HasError(result, c.file, c.path, c.message)) << JoinDataErrors(result.errors);
    // Looks at all errors, not just the expected one, so a second report calling the same entry
    // missing would fail the test.
    for (const DataError& e : result.errors) EXPECT_EQ(e.message.find("missing"), std::string::npos) << e.ToString();
  }
}

TEST(DataLoader, EveryProblemOfEveryFileIsReportedInOneLoad) {
  engine::Engine eng{data_test::Quiet()};
  data_test::ScratchAssets assets(data_test::MinimalAssets());
  // Two faults in one file and a third in another: neither the first bad field nor the first bad
  // file may end the load.
  Edit(assets, "data/game_config.json", [](json& d) {
    d["bossFightTime"] = 0;
    d["showInter"] = "yes";
  });
  Edit(assets, "data/boosters_base_data.json", [](json& d) { d["BoostersData"].erase("BonusGold"); });
  const DataLoadResult result = DataLoader::LoadAll(assets.Root());
  EXPECT_TRUE(HasError(result, "data/game_config.json", "/bossFightTime", "expected an integer from 5 to 600, found 0"));
  EXPECT_TRUE(HasError(result, "data/game_config.json", "/showInter", "expected true or false"));
  EXPECT_TRUE(HasError(result, "data/boosters_base_data.json", "/BoostersData/BonusGold",
                       "missing; expected an entry for BonusGold"));
  // The exact count also rules out follow-on errors caused by the three real ones.
  EXPECT_EQ(result.errors.size(), 3u) << JoinDataErrors(result.errors);
  // Fixes the printed form, file then path then message, and that the config's errors come ahead
  // of the boosters'.
  EXPECT_EQ(result.errors.front().ToString(),
            "data/game_config.json /bossFightTime: expected an integer from 5 to 600, found 0");
}

TEST(DataLoader, OptionalTunablesTakeTheirDefaultWhenLeftOut) {
  engine::Engine eng{data_test::Quiet()};
  data_test::ScratchAssets assets(data_test::MinimalAssets());
  // With the fields gone, the values below can only be defaults. A required field such as
  // initEnemy is reported as missing instead.
  Edit(assets, "data/game_config.json", [](json& d) {
    d.erase("defaultCriticalRate");
    d.erase("interAdsInterval");
    d.erase("showMRec");
  });
  const DataLoadResult result = DataLoader::LoadAll(assets.Root());
  ASSERT_TRUE(result.Ok()) << JoinDataErrors(result.errors);
  const auto config = result.data->Get<GameConfig>();
  EXPECT_EQ(config->defaultCriticalRate, 10);
  EXPECT_EQ(config->interAdsInterval, 30);
  EXPECT_TRUE(config->showMRec);
}
