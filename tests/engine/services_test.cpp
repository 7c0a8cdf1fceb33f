/*
 * Exercises the engine's small services separately: log filtering, seeded random numbers, clocks
 * and zone conversion, the choice of folders, and settings files. Only the log test runs on the
 * engine fixture. The settings tests each write files into a temporary folder of their own, named
 * with the process id, and remove it at the end. They pass a defaults file and a user file to
 * Settings::Load, which fills the error text when it refuses a file and returns lesser problems as
 * warnings on the loaded settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include <date/tz.h>

#include "engine/clock.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine_fixture.h"

using namespace engine;

TEST_F(EngineTest, LogFiltersBySeverityAndKeepsRecordsInMemory) {
  Log::Debug("hidden?");
  // The level acts when a message is logged, not on what is already stored: the debug record
  // written before this line must still be found.
  eng.GetLog().SetMinLevel(LogLevel::Error);
  Log::Warning("dropped");
  // With two arguments the first is the category, which the last check reads from the newest
  // record.
  Log::Error("battle", "kept");
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Debug, "hidden?"));
  EXPECT_FALSE(eng.GetLog().Contains(LogLevel::Warning, "dropped"));
  ASSERT_TRUE(eng.GetLog().Contains(LogLevel::Error, "kept"));
  EXPECT_EQ(eng.GetLog().Records().back().category, "battle");
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  // a and b share a seed and must agree on every draw; c has a different seed and has to differ
  // from a at least once in 1000 integers.
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    // The integer range excludes its upper end, so -3 to 4 yields -3 up to 3. The float check
    // below allows the upper end itself.
    EXPECT_LT(x, 4);
    differs |= x != c.Range(-3, 4);
    const float f = a.Range(2.f, 3.f);
    // The value is not needed, but b has to make the same draws as a; without this call the next
    // integers would be compared at different places in the sequence.
    b.Range(2.f, 3.f);
    EXPECT_GE(f, 2.f);
    EXPECT_LE(f, 3.f);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
}

TEST(RandomTest, IntegerRangeIsUniform) {
  Random r(7);
  int counts[5] = {};
  for (int i = 0; i < 50000; ++i) ++counts[r.Range(0, 5)];
  // 50000 draws over 5 values give 10000 each on average. The standard deviation is about 89, so
  // 500 is a wide margin, and the fixed seed makes the outcome repeatable.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(ClockTest, TrustedNowNeverMovesBackWhenTheDeviceClockDoes) {
  const auto zone = date::locate_zone("Europe/Berlin");
  const auto start = LocalToSystem(zone, 2026, 12, 22, 10);
  FakeClock clock(start, "Europe/Berlin");
  clock.Advance(std::chrono::hours(1));
  EXPECT_EQ(clock.TrustedNow(), start + std::chrono::hours(1));
  // Only the device clock goes back two days. Trusted time must hold at the latest moment it has
  // reached, start plus one hour.
  clock.SetDeviceOnly(start - std::chrono::hours(48));
  EXPECT_EQ(clock.TrustedNow(), start + std::chrono::hours(1));
  clock.Set(start);  // even a direct set backwards is not reported
  EXPECT_EQ(clock.TrustedNow(), start + std::chrono::hours(1));
}

TEST(ClockTest, SystemClockTrustedNowIsMonotonicAndRespectsFloor) {
  SystemClock clock;
  const auto a = clock.TrustedNow();
  const auto b = clock.TrustedNow();
  // Two quick reads may fall on the same instant, so equality is allowed.
  EXPECT_LE(a, b);
  // The floor lies five hours ahead of the device clock, so the next trusted time can only satisfy
  // the check by honouring it.
  clock.RaiseTrustedFloor(b + std::chrono::hours(5));
  EXPECT_GE(clock.TrustedNow(), b + std::chrono::hours(5));
}

TEST(ClockTest, LocalToSystemHonoursDaylightSaving) {
  const auto zone = date::locate_zone("Europe/Berlin");
  const auto winter = LocalToSystem(zone, 2026, 1, 15, 12);
  const auto summer = LocalToSystem(zone, 2026, 7, 15, 12);
  const auto utc = date::locate_zone("UTC");
  // Berlin is one hour ahead of UTC in January and two in July, so local noon is 11:00 UTC in
  // winter and 10:00 UTC in summer.
  EXPECT_EQ(LocalToSystem(utc, 2026, 1, 15, 11), winter);
  EXPECT_EQ(LocalToSystem(utc, 2026, 7, 15, 10), summer);
}

TEST(PathsTest, XdgVariablesChooseTheFolders) {
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  // The XDG rules accept absolute paths only, so this value is passed over and the settings file
  // falls back to .config under HOME. The data folder uses its absolute value until that variable
  // is unset below.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/tester", 1);
  EXPECT_EQ(DefaultDataDir(), "/tmp/xdg-data/caboose-siege");
  EXPECT_EQ(DefaultSettingsFile(), "/home/tester/.config/caboose-siege/settings.json");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/tester/.local/share/caboose-siege");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsTest, UserFileOverridesDefaultsAndBadFilesAreErrors) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Each temporary stream closes at the end of its statement, so the files are completely written
  // before Load opens them.
  std::ofstream(dir / "d.json") << R"({"remote_config": {"url": "", "timeout_seconds": 4}, "keep": true})";
  std::ofstream(dir / "u.json") << R"({"remote_config": {"url": "https://example.test/rc"}})";
  std::ofstream(dir / "bad.json") << R"(["not", "an", "object"])";
  std::string error;
  auto s = Settings::Load(dir / "d.json", dir / "u.json", true, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->GetString("remote_config.url"), "https://example.test/rc");
  // The user file has a remote_config without timeout_seconds; the 4 from the defaults survives
  // because objects are merged key by key, not replaced whole.
  EXPECT_EQ(s->GetNumber("remote_config.timeout_seconds"), 4);
  EXPECT_TRUE(s->GetBool("keep"));
  EXPECT_EQ(s->GetString("remote_config.timeout_seconds", "fallback"), "fallback") << "wrong type gives the fallback";
  EXPECT_FALSE(Settings::Load(dir / "d.json", dir / "bad.json", true, error));
  // bad.json is valid JSON, but its top level is a list, and settings need an object.
  EXPECT_NE(error.find("JSON object"), std::string::npos);
  // The third argument says whether the user file must exist: with false a missing one is
  // accepted, with true the same path is an error.
  EXPECT_TRUE(Settings::Load(dir / "d.json", dir / "missing.json", false, error));
  EXPECT_FALSE(Settings::Load(dir / "d.json", dir / "missing.json", true, error));
  std::filesystem::remove_all(dir);
}

// Only a settings file that is not there is no settings file; anything else in its place is an error.
TEST(SettingsTest, AUserFileThatIsNoFileIsAnErrorNamingWhatItIs) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-settings-k-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.json");
  // The link points to itself, so following it never reaches a file.
  std::filesystem::create_symlink("loop.json", dir / "loop.json");
  std::ofstream(dir / "d.json") << R"({"log_level": "error"})";
  const std::pair<const char*, const char*> cases[] = {{"loop.json", "(symbolic link loop, not a file)"},
                                                       {"folder.json", "(folder, not a file)"}};
  for (const auto& [name, what] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    // Passing false excuses only an absent file. Here something does exist under the name, so
    // loading must fail all the same.
    EXPECT_FALSE(Settings::Load(dir / "d.json", dir / name, false, error));
    EXPECT_NE(error.find("cannot read settings file " + (dir / name).string() + " " + what), std::string::npos)
        << error;
  }
  std::filesystem::remove_all(dir);
}

TEST(SettingsTest, ABrokenFileSaysWhereAndWhatIsExpected) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-settings-b-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* where;  // what the error must name
  };
  const Case cases[] = {
      {"{\n  \"log_level\": \"info\",\n  \"max_fps\": 60,\n}\n", "line 4, column 1"},  // a trailing comma
      {"{\"log_level\": \"info\"\n \"max_fps\": 60}", "line 2, column 10"},  // a missing comma: after the next key
      {"[1, 2", "line 1, column 6"},                                         // just past the end
      {"{\"max_fps\": 1e400}", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(dir / "u.json", std::ios::trunc) << c.text;
    std::string error;
    EXPECT_FALSE(Settings::Load({}, dir / "u.json", true, error));
    EXPECT_NE(error.find((dir / "u.json").string() + " is not valid JSON"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find("A settings file holds one JSON object of settings"), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

TEST(SettingsTest, MisspeltKeysWrongTypesAndMissingDefaultsAreWarned) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-settings-w-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "d.json") << R"({"log_level": "error", "remote_config": {"url": ""}})";
  // The defaults supply the expected type: log_level is text there, so the number 3 draws a
  // warning. The misspelt key has no default and draws the other one, while url matches and draws
  // none.
  std::ofstream(dir / "u.json") << R"({"log_levle": "debug", "log_level": 3, "remote_config": {"url": "x"}})";
  std::string error;
  auto s = Settings::Load(dir / "d.json", dir / "u.json", true, error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->Warnings().size(), 2u);
  EXPECT_NE(s->Warnings()[0].find("\"log_level\" is a number where a text is expected"), std::string::npos)
      << s->Warnings()[0];
  EXPECT_NE(s->Warnings()[1].find("unknown setting \"log_levle\""), std::string::npos) << s->Warnings()[1];
  EXPECT_EQ(s->GetString("log_levle"), "debug") << "kept for a newer game";

  auto noDefaults = Settings::Load(dir / "none.json", dir / "u.json", true, error);
  ASSERT_TRUE(noDefaults);
  // Without defaults there is nothing to compare the user's keys with, so the one warning is about
  // the defaults and the misspelt key goes unmentioned.
  ASSERT_EQ(noDefaults->Warnings().size(), 1u);
  EXPECT_NE(noDefaults->Warnings()[0].find("no settings defaults"), std::string::npos);
  std::filesystem::remove_all(dir);
}
