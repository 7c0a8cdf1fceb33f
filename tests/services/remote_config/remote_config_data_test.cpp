#include "services/remote_config/remote_config_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/remote_config/remote_config_parsing.h"
#include "services/remote_config/remote_config_fixture.h"

using rc::RemoteConfigType;
using T = rc::RemoteConfigType;

namespace {

// One row of the list-rule table. The message is compared whole, so a change of wording or spacing
// breaks the row.
struct ListCase {
  const char* name;
  std::vector<rc::RemoteConfigEntry> list;
  // Empty when the list is expected to pass.
  std::optional<std::string> message;
};

// Element numbers in the messages count from zero. White space around a default is tolerated, as
// in " -2147483648 ", but a key or default of nothing else counts as empty. Duplicates are matched
// on the key alone: "a" as INT and again as BOOL still clashes, and the later element is the one
// reported.
TEST(RemoteConfigData, ListRulesReportTheFirstFailingElement) {
  const std::vector<ListCase> cases = {
      {"empty list", {}, std::nullopt},
      {"valid of every type",
       {Entry("a", T::INT, " -2147483648 "), Entry("b", T::BOOL, " TRUE "), Entry("c", T::STRING, " x ")},
       std::nullopt},
      {"empty key", {Entry("", T::INT, "1")}, "element 0 : name or default value MUST NOT EMPTY"},
      {"white space default", {Entry("a", T::INT, "1"), Entry("b", T::STRING, " \t ")},
       "element 1 : name or default value MUST NOT EMPTY"},
      {"white space key", {Entry("  ", T::BOOL, "true")}, "element 0 : name or default value MUST NOT EMPTY"},
      {"letters as INT", {Entry("a", T::INT, "abc")}, "element 0 : default value IS INVALID"},
      {"INT beyond 32 bits", {Entry("a", T::INT, "2147483648")}, "element 0 : default value IS INVALID"},
      {"decimal INT", {Entry("a", T::INT, "1.5")}, "element 0 : default value IS INVALID"},
      {"BOOL as 1", {Entry("a", T::BOOL, "1")}, "element 0 : default value IS INVALID"},
      {"BOOL as yes", {Entry("a", T::BOOL, "yes")}, "element 0 : default value IS INVALID"},
      {"duplicate key", {Entry("a", T::INT, "1"), Entry("b", T::INT, "2"), Entry("a", T::BOOL, "true")},
       "element 2 : Key is already existed"},
      // Element 1 fails first; the duplicate at element 3 is not reported.
      {"first failure only",
       {Entry("a", T::INT, "1"), Entry("b", T::INT, "x"), Entry("c", T::INT, ""), Entry("a", T::INT, "1")},
       "element 1 : default value IS INVALID"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(rc::RemoteConfigData::ValidateList(c.list), c.message) << c.name;
  }
}

// Entries are looked up by position below, so their order in this list matters.
TEST(RemoteConfigData, DefaultsAreTrimmedLowerCasedAndTyped) {
  rc::RemoteConfigData data;
  data.RemoteConfigList() = {
      Entry("flag", T::BOOL, "  TRUE "), Entry("off", T::BOOL, "False"),  Entry("n", T::INT, " +0042 "),
      Entry("neg", T::INT, "-7"),        Entry("text", T::STRING, "  hi there "),
      Entry("bad", T::INT, "twelve"),
  };
  // Fills the dictionary and also writes the normalised text back into each entry's value, which
  // is why both are checked in pairs.
  data.SetDefaultValue();
  const auto& dict = data.RemoteConfigDict();
  const auto& list = data.RemoteConfigList();
  // The value is a variant, so equality covers the held type too: an INT 1 would not match true.
  EXPECT_EQ(dict.at("flag"), rc::RemoteConfigValue{true});
  // The stored text is "True" or "False" with a capital, whatever the case of the input.
  EXPECT_EQ(list[0].value, "True");
  EXPECT_EQ(dict.at("off"), rc::RemoteConfigValue{false});
  EXPECT_EQ(list[1].value, "False");
  // " +0042 " loses its spaces, plus sign and leading zeros, giving the number 42 and the text
  // "42".
  EXPECT_EQ(dict.at("n"), rc::RemoteConfigValue{42});
  EXPECT_EQ(list[2].value, "42");
  EXPECT_EQ(dict.at("neg"), rc::RemoteConfigValue{-7});
  EXPECT_EQ(dict.at("text"), rc::RemoteConfigValue{std::string("hi there")});
  // Only the outer white space goes; the space between the words stays.
  EXPECT_EQ(list[4].value, "hi there");
  // A default that does not parse is left out, not turned into a zero.
  EXPECT_FALSE(dict.contains("bad"));
  // The unusable entry keeps its place in the list, with an empty value.
  EXPECT_EQ(list[5].value, "");
  // Six entries went in and one did not parse.
  EXPECT_EQ(dict.size(), 5u);
}

TEST(RemoteConfigData, SetDefaultValueReplacesTheWholeMap) {
  rc::RemoteConfigData data;
  data.RemoteConfigList() = {Entry("a", T::INT, "1")};
  // No list entry declares this key, so it can disappear only if the map is rebuilt rather than
  // merged into.
  data.RemoteConfigDict()["stale"] = 5;
  data.SetDefaultValue();
  EXPECT_FALSE(data.RemoteConfigDict().contains("stale"));
  EXPECT_EQ(data.RemoteConfigDict().at("a"), rc::RemoteConfigValue{1});
}

TEST(RemoteConfigParsing, IntegersAndBooleans) {
  EXPECT_EQ(rc::ParseRemoteInt("2147483647"), 2147483647);
  EXPECT_EQ(rc::ParseRemoteInt("-2147483648"), -2147483648LL);
  // The value decides, not the number of digits, so a long run of leading zeros is accepted.
  EXPECT_EQ(rc::ParseRemoteInt("000000000000000000000012"), 12);
  EXPECT_EQ(rc::ParseRemoteInt("-2147483649"), std::nullopt);
  // Too large even for 64 bits, so this covers overflow while reading digits, beyond the 32-bit
  // range check of the line before.
  EXPECT_EQ(rc::ParseRemoteInt("99999999999999999999"), std::nullopt);
  for (const char* bad : {"", " ", "+", "-", "1 2", "0x10", "1e3", "12a", "--1"}) {
    EXPECT_EQ(rc::ParseRemoteInt(bad), std::nullopt) << '"' << bad << '"';
  }
  // An optional holding false, which differs from the empty one returned for text that is no
  // boolean.
  EXPECT_EQ(rc::ParseRemoteBool("\tfAlSe\n"), false);
  EXPECT_EQ(rc::ParseRemoteBool("t r u e"), std::nullopt);
}

// One row of the load-failure table; every row is expected to be refused.
struct JsonCase {
  const char* name;
  nlohmann::json json;
  std::string error;  // expected to be contained in the error
};

// Errors read as source, path, expectation. The path of the root is empty, hence the two colons in
// a row in the first case. The last case has fetching switched off and its list is still held to
// the rules.
TEST(RemoteConfigData, LoadingReportsSourcePathAndExpectation) {
  // The JSON library reads a brace list of string-led pairs as an object. Passing the fields
  // through here settles each entry as an object first, so the braces around the entries form an
  // array.
  const auto entry = [](nlohmann::json fields) { return fields; };
  const std::vector<JsonCase> cases = {
      {"not an object", nlohmann::json::array(), "src.json: : expected an object"},
      {"missing flag", {{"RemoteConfigList", nlohmann::json::array()}}, "src.json: /isGetRemoteConfig: missing"},
      {"flag as text", {{"isGetRemoteConfig", "true"}, {"RemoteConfigList", nlohmann::json::array()}},
       "src.json: /isGetRemoteConfig: expected a boolean"},
      {"misspelt field", {{"isGetRemoteConfig", true}, {"RemoteConfigList", nlohmann::json::array()}, {"extra", 1}},
       "src.json: /extra: unknown field"},
      {"unknown type",
       {{"isGetRemoteConfig", true},
        {"RemoteConfigList", {entry({{"key", "a"}, {"type", "FLOAT"}, {"defaultValue", "1"}})}}},
       "src.json: /RemoteConfigList/0/type: expected one of BOOL, INT, STRING"},
      {"default as number",
       {{"isGetRemoteConfig", true},
        {"RemoteConfigList", {entry({{"key", "a"}, {"type", "INT"}, {"defaultValue", 1}})}}},
       "src.json: /RemoteConfigList/0/defaultValue: expected a string"},
      {"rule failure",
       {{"isGetRemoteConfig", false},
        {"RemoteConfigList",
         {entry({{"key", "a"}, {"type", "INT"}, {"defaultValue", "1"}}),
          entry({{"key", "b"}, {"type", "INT"}, {"defaultValue", "letters"}})}}},
       "src.json: /RemoteConfigList: element 1 : default value IS INVALID"},
  };
  for (const JsonCase& c : cases) {
    std::string error;
    EXPECT_FALSE(rc::RemoteConfigData::FromJson(c.json, "src.json", error).has_value()) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(RemoteConfigData, UnreadableOrMalformedFileIsALoadErrorNamingIt) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "remote_config_data_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "broken.json";
  // The temporary stream is destroyed at the end of this statement, so the truncated text is
  // flushed and closed before the load below.
  std::ofstream(file) << "{ \"isGetRemoteConfig\": true, ";
  std::string error;
  EXPECT_FALSE(rc::RemoteConfigData::LoadFromFile(file, error));
  EXPECT_NE(error.find(file.string() + ": not valid JSON"), std::string::npos) << error;
  EXPECT_FALSE(rc::RemoteConfigData::LoadFromFile(dir / "absent.json", error));
  EXPECT_NE(error.find("absent.json: cannot be read"), std::string::npos) << error;
}

// Nothing writes to a pipe in the asset's place: the load says what it found instead of waiting.
TEST(RemoteConfigData, APipeOrAFolderInTheFilesPlaceIsNamedAndNeverWaitedOn) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "remote_config_data_kinds";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.json");
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {{"pipe.json", "named pipe (FIFO), not a file"},
                                                       {"folder.json", "folder, not a file"}};
  for (const auto& [name, what] : cases) {
    SCOPED_TRACE(name);
    const auto file = dir / name;
    std::string error;
    auto load = std::async(std::launch::async, [&file, &error] { return rc::RemoteConfigData::LoadFromFile(file, error); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the load is waiting on the pipe";
      std::ofstream{file};  // a writer that closes at once lets the load finish
      load.wait();
      continue;
    }
    EXPECT_FALSE(load.get());
    EXPECT_NE(error.find(file.string() + ": cannot be read (" + what + ")"), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

// The keys the game reads and their types; every one must be declared in the shipped asset.
const std::map<std::string, RemoteConfigType> GAME_KEYS = {
    {"stage_enable_christmas_event", T::INT},
    {"time_end_christmas_event", T::STRING},
    {"stage_enable_equip_weapons", T::INT},
    {"num_pre_open_slot_equip_weapon", T::INT},
    {"ads_summon_daily_limit", T::INT},
    {"stage_unlock_boss_hunt", T::INT},
    {"stage_unlock_rescue_citizens", T::INT},
    {"stage_enable_equip_pet", T::INT},
    {"num_pre_open_slot_equip_pet", T::INT},
    {"show_buy_upgrade_ads_btn", T::BOOL},
    {"show_banner_ads", T::BOOL},
    {"show_open_ads_after_reward_inter", T::BOOL},
    {"level_show_inter_ads", T::INT},
    {"inter_ads_interval", T::INT},
    {"reward_replace_inter_count", T::INT},
    {"show_open_app_ads", T::BOOL},
    {"show_open_app_ads_at_start", T::BOOL},
    {"show_mrec", T::BOOL},
    {"show_inter", T::BOOL},
    {"countdown_break_ads", T::INT},
    {"zombie_theme", T::INT},
    {"upgrade_data_index", T::INT},
    {"wagon_data_index", T::INT},
    {"stage_database_index", T::INT},
    {"player_level_data_index", T::INT},
    {"x2_speed_unlock_stage", T::INT},
    {"max_wagon_count", T::INT},
    {"is_sound_on", T::BOOL},
    {"is_music_on", T::BOOL},
    {"enable_leaderboard_function", T::BOOL},
    {"enable_invite_friend_function", T::BOOL},
    {"extra_mode_max_ads_per_day", T::INT},
    {"event_christmas_lucky_roll_max_ads_get_dice_per_day", T::INT},
};

TEST(RemoteConfigData, ShippedAssetDeclaresEveryGameKeyWithItsType) {
  std::string error;
  auto data = rc::RemoteConfigData::LoadFromFile(
      std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets" / rc::RemoteConfigData::ASSET_PATH, error);
  // Must stop the test on failure, because data is dereferenced from here on.
  ASSERT_TRUE(data) << error;
  EXPECT_TRUE(data->isGetRemoteConfig);
  std::map<std::string, RemoteConfigType> declared;
  // emplace keeps the first of two equal keys, so a duplicate would go unnoticed in this map; the
  // size comparison below catches it.
  for (const auto& e : data->RemoteConfigList()) declared.emplace(e.key, e.type);
  // Works both ways: a missing key, an extra key or a changed type fails.
  EXPECT_EQ(declared, GAME_KEYS);
  EXPECT_EQ(data->RemoteConfigList().size(), GAME_KEYS.size());

  // The defaults the game's tuning names, and every default usable as its type.
  data->SetDefaultValue();
  const auto& dict = data->RemoteConfigDict();
  // Defaults that do not parse are left out of the dictionary, so equal sizes mean that each one
  // was usable.
  EXPECT_EQ(dict.size(), GAME_KEYS.size());
  const std::map<std::string, rc::RemoteConfigValue> named = {
      {"inter_ads_interval", 30},        {"reward_replace_inter_count", 5}, {"level_show_inter_ads", 1},
      {"show_open_app_ads", true},       {"show_banner_ads", true},         {"show_open_app_ads_at_start", true},
      {"show_mrec", true},               {"show_inter", true},              {"x2_speed_unlock_stage", 4},
      {"ads_summon_daily_limit", 3},     {"zombie_theme", 1},               {"stage_database_index", 0},
      {"upgrade_data_index", 0},         {"wagon_data_index", 0},           {"player_level_data_index", 0},
      {"extra_mode_max_ads_per_day", 5}, {"event_christmas_lucky_roll_max_ads_get_dice_per_day", 3},
  };
  for (const auto& [key, value] : named) EXPECT_EQ(dict.at(key), value) << key;
  // The event's end must be in the form the event reads ("MM/dd/yyyy HH:mm:ss").
  const std::string end = std::get<std::string>(dict.at("time_end_christmas_event"));
  // Ten characters of date, one space and eight of time.
  EXPECT_EQ(end.size(), 19u);
  // Joins the separators at offsets 2, 5, 10, 13 and 16; "01/10/2027 23:59:59" would give two
  // slashes, a space and two colons.
  EXPECT_EQ(end.substr(2, 1) + end.substr(5, 1) + end.substr(10, 1) + end.substr(13, 1) + end.substr(16, 1),
            "// ::");
}

}  // namespace
