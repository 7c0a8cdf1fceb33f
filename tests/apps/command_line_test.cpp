/*
 * Tests the command line at two levels. Most tests hand argument lists straight to
 * ParseCommandLine, which returns the options, a text to print and an optional exit code; a code
 * that is set means the program ends there instead of starting. The GameBinary tests run the real
 * program through the shell and look at its exit status, its output and the files it leaves. Tests
 * that need files work in a temporary folder with the process id in its name, and remove it at the
 * end.
 */
#include "cli/command_line.h"
#include "cli/assets_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <tuple>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using app::ParseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
  auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed", "42", "--data-dir", "/tmp/d", "--config",
                             "/tmp/s.json"},
                            "1.0");
  // Asks whether a code is set, not whether it is zero: --help sets it to 0, and that also means
  // the program must not go on.
  ASSERT_FALSE(r.exitCode) << r.output;
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.seconds, 5);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_TRUE(r.options.configGiven);
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
  // An unknown option, a value that is no number, a negative time, an option without its value and
  // a stray word.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--seconds", "abc", "--headless"}, {"--seconds", "-1", "--headless"},
      {"--seed"}, {"stray"}};
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args, "1.0");
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(r.exitCode) << args.front();
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << args.front();
    EXPECT_NE(r.output.find("--help"), std::string::npos);
  }
}

TEST(CommandLine, AnEmptyTextForAnOptionIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--data-dir", ""}, {"--config", ""}, {"--assets", ""},       {"--window", ""},
      {"--screenshot", ""}, {"--script", ""}, {"sim", "--assets", ""}, {"sim", "--seeds", ""}};
  for (const auto& args : cases) {
    // Lists of two are an option and its value. Lists of three begin with the subcommand, so the
    // option is second: {"sim", "--seeds", ""} gives "--seeds".
    const std::string& name = args.size() == 2 ? args[0] : args[1];
    auto r = ParseCommandLine(args, "1.0");
    ASSERT_TRUE(r.exitCode) << name;
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << name;
    EXPECT_NE(r.output.find(name + ": expected a value, got an empty text"), std::string::npos) << r.output;
  }
  // A real value still works.
  EXPECT_FALSE(ParseCommandLine({"--data-dir", "/tmp/x"}, "1.0").exitCode);
}

TEST(CommandLine, WindowOptionsAreParsed) {
  auto r = ParseCommandLine({"--window", "720x1280", "--seconds", "3", "--screenshot", "/tmp/shot.png"}, "1.0");
  ASSERT_FALSE(r.exitCode) << r.output;
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.windowWidth, 720);
  EXPECT_EQ(r.options.windowHeight, 1280);
  EXPECT_DOUBLE_EQ(r.options.seconds, 3);  // real seconds in the window
  EXPECT_EQ(r.options.screenshot, "/tmp/shot.png");

  // No arguments at all is a valid command line: a window of the default size and no screenshot.
  auto defaults = ParseCommandLine({}, "1.0");
  ASSERT_FALSE(defaults.exitCode) << defaults.output;
  EXPECT_EQ(defaults.options.windowWidth, 540);
  EXPECT_EQ(defaults.options.windowHeight, 960);
  EXPECT_TRUE(defaults.options.screenshot.empty());
}

TEST(CommandLine, TheScriptIsAHiddenOption) {
  auto r = ParseCommandLine({"--script", "/tmp/play.txt"}, "1.0");
  ASSERT_FALSE(r.exitCode) << r.output;
  EXPECT_EQ(r.options.script, "/tmp/play.txt");
  auto help = ParseCommandLine({"--help"}, "1.0");
  // The option works but is left out of the help. The two checks that follow show that the help
  // text is really there, without which a missing word would prove nothing.
  EXPECT_EQ(help.output.find("--script"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--window"), std::string::npos);
  EXPECT_NE(help.output.find("--screenshot"), std::string::npos);
}

TEST(CommandLine, BadWindowOptionsAreUsageErrors) {
  // Besides malformed sizes, the list has sizes outside the limits (a width of 99, a height of
  // 9000) and valid window options that clash with --headless. The second element labels a
  // failure, so each list needs at least two.
  const std::vector<std::vector<std::string>> cases = {
      {"--window", "540"},        {"--window", "x960"},         {"--window", "540x"},
      {"--window", "-540x960"},   {"--window", "540x960x2"},    {"--window", "99x960"},
      {"--window", "540x9000"},   {"--window", "big"},          {"--window", "540x960", "--headless"},
      {"--headless", "--screenshot", "a.png"}};
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args, "1.0");
    ASSERT_TRUE(r.exitCode) << args[1];
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << args[1];
    EXPECT_NE(r.output.find("--help"), std::string::npos) << args[1];
  }
}

TEST(CommandLine, BadValuesSayWhatIsWrongAndWhatIsTaken) {
  // `says` is a part of the expected message, not the whole of it.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Most entries pin the rejected value or the accepted range in the message, so that the user
  // learns both. Changing a limit in the parser means changing its text here too.
  const Case cases[] = {
      {{"--seconds", "-3"},
       "--seconds: expected a number of seconds, 0 or more (0 runs until the game is closed), got \"-3\""},
      {{"--seconds", "soon"}, "got \"soon\""},
      {{"--seed", "-3"}, "--seed: expected a whole number, 0 or more, got \"-3\""},
      {{"--seed", "2.5"}, "expected a whole number, 0 or more"},
      {{"sim", "--seed", "-3"}, "--seed: expected a whole number, 0 or more, got \"-3\""},
      {{"--max-fps", "-1"}, "--max-fps: expected a whole number of frames per second from 0 (uncapped) to 1000"},
      {{"--max-fps", "5000"}, "got \"5000\""},
      {{"--max-fps", "60", "--headless"}, "--max-fps needs the window"},
      // The window cannot be smaller than 180x320: a size below it is refused, not quietly grown.
      {{"--window", "100x100"},
       "--window: 100x100 is smaller than the game's smallest window, 180x320; expected WIDTHxHEIGHT with the width "
       "from 180 to 8192 and the height from 320 to 8192 pixels"},
      {{"--window", "540x319"}, "smaller than the game's smallest window"},
      {{"--window", "big"}, "--window: expected WIDTHxHEIGHT with the width from 180"},
  };
  for (const Case& c : cases) {
    // Uses the first two arguments, so a case with only one would read past its list.
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    auto r = ParseCommandLine(c.args, "1.0");
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // One plain line and the pointer to --help, no range printed with a double's 309 digits.
    EXPECT_LT(r.output.size(), 300u) << r.output;
  }
  // The smallest size is itself allowed: 180x320 passes here, while 540x319 is refused above.
  auto smallest = ParseCommandLine({"--window", "180x320", "--max-fps", "0"}, "1.0");
  ASSERT_FALSE(smallest.exitCode) << smallest.output;
  EXPECT_EQ(smallest.options.windowWidth, 180);
  EXPECT_EQ(smallest.options.windowHeight, 320);
  // A 0 that was given, meaning uncapped. It has to stay distinct from the unset value checked
  // next, which leaves the choice to the settings.
  EXPECT_EQ(smallest.options.maxFps, 0);
  EXPECT_FALSE(ParseCommandLine({}, "1.0").options.maxFps) << "unset: the max_fps setting decides";
}

TEST(AssetsFolder, AMissingEmptyOrWrongFolderIsSaidSoOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-assets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "empty");
  // "full" holds nothing but an empty data folder and is still accepted, so this check looks only
  // at the top of the folder. What is inside the data is judged elsewhere.
  std::filesystem::create_directories(dir / "full/data");
  // A plain file, for the case where the path exists but is no folder.
  std::FILE* f = std::fopen((dir / "file").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  struct Case {
    std::filesystem::path folder;
    const char* problem;  // null: fine
  };
  const Case cases[] = {{dir / "missing", "does not exist"},
                        {dir / "file", "is not a folder"},
                        {dir / "empty", "is empty"},
                        {dir / "full", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    const auto problem = app::CheckAssetsFolder(c.folder, "--assets", "/usr/share/caboose-siege/assets");
    // For the good folder there must be no message at all, and so nothing further to look at.
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
      continue;
    }
    ASSERT_TRUE(problem);
    // The message begins with the name of the option, then the folder, then the problem, so the
    // user sees which setting to change.
    EXPECT_NE(problem->find("--assets: the assets folder " + c.folder.string() + " " + c.problem), std::string::npos)
        << *problem;
    EXPECT_NE(problem->find("expected a folder holding the game's data/"), std::string::npos) << *problem;
    EXPECT_NE(problem->find("the game's own is /usr/share/caboose-siege/assets"), std::string::npos) << *problem;
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, WindowSizeParsing) {
  // `w` and `h` are compared only when `ok` is true; the zeros in the failing rows are fillers.
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  // This function is more lenient than the --window option: 100x100 passes here, and the option
  // refuses it as smaller than 180x320. Here a capital X is accepted as well, 8192 is the largest
  // side, and zero, spaces and trailing letters are refused.
  const Case cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"100x100", true, 100, 100},
                        {"8192x8192", true, 8192, 8192}, {"8193x900", false, 0, 0}, {"0x0", false, 0, 0},
                        {"540 x 960", false, 0, 0}, {"540x96o", false, 0, 0}, {"", false, 0, 0}};
  for (const auto& c : cases) {
    // Values that no successful parse gives, so a write on the failing path would be noticed.
    int w = -1, h = -1;
    EXPECT_EQ(app::ParseWindowSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    } else {
      EXPECT_EQ(w, -1) << c.text;  // untouched on failure
    }
  }
}

TEST(CommandLine, HelpAndVersionExitZero) {
  auto help = ParseCommandLine({"--help"}, "1.2.3");
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  auto version = ParseCommandLine({"--version"}, "1.2.3");
  ASSERT_TRUE(version.exitCode);
  // The whole output is compared, line end included, so nothing else may be printed with the
  // version.
  EXPECT_EQ(version.output, "caboose-siege 1.2.3\n");
}

namespace {
struct Run {
  int status;
  std::string out;
};
// prefixBinary false: `args` is the whole command (to run the binary under `env`).
Run RunBinary(const std::string& args, bool prefixBinary = true) {
  // Goes through the shell, which splits on spaces, and stderr is merged so that error messages
  // can be found in `out`.
  const std::string cmd = (prefixBinary ? std::string(CABOOSE_BINARY) + " " : std::string()) + args + " 2>&1";
  // The -1 remains if the command could not be started, so no expected status matches it.
  Run r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // pclose gives a wait status; the exit code is taken out of it only after a normal exit, and
  // anything else becomes -1.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}
}  // namespace

TEST(GameBinary, HeadlessRunSavesIntoTheDataDirectory) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-bin-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so that prefs.sqlite3 can only
  // come from this run.
  std::filesystem::remove_all(dir);
  auto r = RunBinary("--headless --seconds 2 --seed 7 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.out;
  // 2 seconds at 60 frames a second.
  EXPECT_NE(r.out.find("Ran 120 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
  std::filesystem::remove_all(dir);
}

TEST(GameBinary, WindowWithoutADisplaySaysSo) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-nodisplay-" + std::to_string(::getpid()));
  // `env` has to be the first word of the command, which is why the prefix is turned off and the
  // binary is named by hand. Both variables are removed, so the result does not depend on whether
  // the tests run on a desktop.
  auto r = RunBinary("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CABOOSE_BINARY) + " --seconds 1 --data-dir " +
                     dir.string(), false);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("no display found: run with --headless, or under xvfb-run"), std::string::npos) << r.out;
  // A display that is named but cannot be reached is no display either (SDL would otherwise fall
  // back to drawing off screen, a game nobody sees).
  auto unreachable = RunBinary("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:64999 " + std::string(CABOOSE_BINARY) +
                                   " --seconds 1 --data-dir " + dir.string(),
                               false);
  EXPECT_NE(unreachable.status, 0);
  EXPECT_NE(unreachable.out.find("no display found"), std::string::npos) << unreachable.out;
  std::filesystem::remove_all(dir);
}

TEST(GameBinary, WrongOptionIsExitStatusTwo) {
  auto r = RunBinary("--no-such-option");
  // The number is written out here, while the parser tests compare with app::EXIT_USAGE. A change
  // of the constant's value therefore fails this test.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("--no-such-option"), std::string::npos) << r.out;
}

TEST(GameBinary, AnEmptyAssetsFolderIsSaidSoInsteadOfListingEveryFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-noassets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "assets");
  // The game and the simulator both take an assets folder, and both must report an empty one in
  // the same way.
  for (const std::string& sub :
       {std::string("--headless --seconds 0.1 --data-dir ") + (dir / "data").string(), std::string("sim --levels 1")}) {
    SCOPED_TRACE(sub);
    auto r = RunBinary(sub + " --assets " + (dir / "assets").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("the assets folder " + (dir / "assets").string() + " is empty"), std::string::npos) << r.out;
    // That wording belongs to the checks of the content. Its absence shows that the folder was
    // refused before any file in it was looked for.
    EXPECT_EQ(r.out.find("cannot be used"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "a game that cannot start touches no player data";
  std::filesystem::remove_all(dir);
}

TEST(GameBinary, MissingOrBrokenConfigFileIsAClearError) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-cfg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto missing = RunBinary("--headless --seconds 0.1 --data-dir " + dir.string() + " --config " + (dir / "none.json").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("does not exist"), std::string::npos) << missing.out;
  {
    // The file is closed before the binary runs, so the whole text is on disk. The array lacks its
    // closing bracket, which makes the file exist and yet be invalid, unlike the missing one
    // above.
    std::FILE* f = std::fopen((dir / "bad.json").c_str(), "w");
    std::fputs("[1, 2", f);
    std::fclose(f);
  }
  auto broken = RunBinary("--headless --seconds 0.1 --data-dir " + dir.string() + " --config " + (dir / "bad.json").string());
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("not valid JSON"), std::string::npos) << broken.out;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, SimSubcommandTakesItsOwnOptions) {
  auto defaults = ParseCommandLine({"sim"}, "1.0");
  ASSERT_FALSE(defaults.exitCode) << defaults.output;
  // Fatal, because `sim` is an optional that the lines below dereference. Whether it is set is
  // also how a simulator run is told from a normal game.
  ASSERT_TRUE(defaults.options.sim);
  EXPECT_EQ(defaults.options.sim->levels, app::SimOptions::DEFAULT_LEVELS);
  EXPECT_FALSE(defaults.options.sim->seed);
  EXPECT_EQ(defaults.options.sim->format, app::SimFormat::Table);
  EXPECT_TRUE(defaults.options.sim->assetsDir.empty());
  EXPECT_FALSE(ParseCommandLine({"--headless"}, "1.0").options.sim) << "no subcommand, no sim";

  auto r = ParseCommandLine({"sim", "--levels", "150", "--seed", "9", "--format", "json", "--assets", "/tmp/a"}, "1.0");
  ASSERT_FALSE(r.exitCode) << r.output;
  ASSERT_TRUE(r.options.sim);
  EXPECT_EQ(r.options.sim->levels, 150);
  EXPECT_EQ(r.options.sim->seed, 9u);
  EXPECT_EQ(r.options.sim->format, app::SimFormat::Json);
  EXPECT_EQ(r.options.sim->assetsDir, "/tmp/a");
  // A single --seed goes into `seed` and leaves the list `seeds` empty; the two are separate ways
  // to choose.
  EXPECT_TRUE(r.options.sim->seeds.empty());
  EXPECT_EQ(r.options.sim->jobs, 1);

  auto many = ParseCommandLine({"sim", "--seeds", "4-6,1,9", "--jobs", "3"}, "1.0");
  ASSERT_FALSE(many.exitCode) << many.output;
  // Ranges are spread out where they stand and the order given is kept: "4-6,1,9" becomes 4, 5, 6,
  // 1, 9 and is not sorted.
  EXPECT_EQ(many.options.sim->seeds, (std::vector<std::uint64_t>{4, 5, 6, 1, 9}));
  EXPECT_EQ(many.options.sim->jobs, 3);
  EXPECT_FALSE(many.options.sim->seed);
}

TEST(CommandLine, SimUsageErrorsExitWithTwo) {
  // Several groups are mixed here: values out of range, game options given to the simulator or
  // placed before it, and seed lists that run backwards, have an empty item or repeat a seed.
  // --jobs is refused without --seeds, and --seeds cannot be combined with --seed. The range
  // 0-1000 stands for 1001 seeds.
  const std::vector<std::vector<std::string>> cases = {
      {"sim", "--levels", "0"},          {"sim", "--levels", "many"},      {"sim", "--levels", "100001"},
      {"sim", "--format", "csv"},        {"sim", "--seed", "-3"},          {"sim", "--headless"},
      {"sim", "--bogus"},                {"sim", "stray"},                 {"--headless", "sim"},
      {"--data-dir", "/tmp/d", "sim"},   {"--seed", "4", "sim"},           {"--headless", "--seed", "-3"},
      {"sim", "--seeds", "3-1"},         {"sim", "--seeds", "1,,2"},       {"sim", "--seeds", "1,1"},
      {"sim", "--seeds", "x"},           {"sim", "--seeds", "0-1000"},     {"sim", "--seeds", "2", "--seed", "2"},
      {"sim", "--jobs", "2"},            {"sim", "--seeds", "1-2", "--jobs", "0"}};
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args, "1.0");
    std::string joined;
    // The full command labels a failure, since many cases share their first two words.
    for (const auto& a : args) joined += a + " ";
    ASSERT_TRUE(r.exitCode) << joined;
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << joined;
    EXPECT_NE(r.output.find("--help"), std::string::npos) << joined;
  }
}

TEST(CommandLine, HelpListsTheSimAndItsOptions) {
  auto help = ParseCommandLine({"--help"}, "1.0");
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_NE(help.output.find("sim"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("automatic player"), std::string::npos) << help.output;
  // After the subcommand, --help describes the simulator's options and not those of the game.
  auto simHelp = ParseCommandLine({"sim", "--help"}, "1.0");
  ASSERT_TRUE(simHelp.exitCode);
  EXPECT_EQ(*simHelp.exitCode, 0);
  for (const char* option : {"--levels", "--seed", "--format", "--assets", "--seeds", "--jobs"}) {
    EXPECT_NE(simHelp.output.find(option), std::string::npos) << option << "\n" << simHelp.output;
  }
}

TEST(GameBinary, SimPrintsJsonAndLeavesThePlayerDataAlone) {
  const auto home = std::filesystem::temp_directory_path() / ("caboose-sim-home-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  // Home, data and settings all point into the temporary folder. If the simulator did create
  // player data, it would appear there, where the checks below look, and not in the account
  // running the tests.
  const std::string env = "env HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string() +
                          " XDG_CONFIG_HOME=" + (home / "cfg").string() + " " + CABOOSE_BINARY;
  // Stdout only: the report must be the whole of it.
  const std::string cmd = env + " sim --levels 1 --seed 3 --format json 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int raw = pclose(p);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << out;
  // With exceptions turned off, bad text gives a discarded value, so the next line can fail with
  // the output shown.
  const nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << out;
  ASSERT_EQ(doc["levels"].size(), 1u);
  EXPECT_EQ(doc["levels"][0]["level"], "1-1");
  // Rests on the automatic player winning level 1-1 with seed 3.
  EXPECT_EQ(doc["totals"]["wins"], 1);
  EXPECT_TRUE(doc.contains("timing"));
  EXPECT_FALSE(std::filesystem::exists(home / "data")) << "no player data folder was made";
  // The usual place under the home folder, in case the data variable were ignored.
  EXPECT_FALSE(std::filesystem::exists(home / ".local")) << "no player data folder was made";

  // The parser's usage error must also arrive as the exit status of the real program.
  const auto bad = RunBinary(env + " sim --levels 0", false);
  EXPECT_EQ(bad.status, 2) << bad.out;
  std::filesystem::remove_all(home);
}

// Campaigns played side by side in their own processes give each seed the table it gets alone.
TEST(GameBinary, SimSeedsInParallelGiveEachSeedItsOwnTable) {
  // The timing lines differ from run to run and would spoil the comparison.
  auto table = [](const std::string& out) {  // the rows and totals, without the two timing lines
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
      // The last line may lack a line end: find then gives npos, and the minimum turns that into
      // the end of the text.
      const std::size_t end = std::min(out.find('\n', start), out.size());
      const std::string line = out.substr(start, end - start);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      if (line.rfind("wall time:", 0) != 0 && line.rfind("speed:", 0) != 0) kept += line + "\n";
      start = end + 1;
    }
    return kept;
  };
  const auto both = RunBinary("sim --levels 2 --seeds 4-5 --jobs 2");
  ASSERT_EQ(both.status, 0) << both.out;
  const std::size_t four = both.out.find("seed 4\n"), five = both.out.find("seed 5\n");
  const std::size_t summary = both.out.find("summary (2 seeds, 2 at a time)");
  ASSERT_NE(four, std::string::npos) << both.out;
  ASSERT_NE(five, std::string::npos) << both.out;
  ASSERT_NE(summary, std::string::npos) << both.out;
  // The tables must come in the order of the seeds, whichever process finishes first. The slices
  // cut below rely on this order as well.
  ASSERT_LT(four, five);
  ASSERT_LT(five, summary);
  // Each slice begins after its heading, as "seed 4\n" is 7 characters long, and ends where the
  // next part starts. A seed of two digits would need 8.
  for (const auto& [seed, from, to] : {std::tuple{"4", four + 7, five}, std::tuple{"5", five + 7, summary}}) {
    const auto alone = RunBinary(std::string("sim --levels 2 --seed ") + seed);
    ASSERT_EQ(alone.status, 0) << alone.out;
    // In the joint run a blank line follows each table; the added line end stands for it.
    EXPECT_EQ(table(both.out.substr(from, to - from)), table(alone.out) + "\n") << "seed " << seed;
  }
  // Searches from the summary onwards, so a row in one of the tables above cannot satisfy it. Each
  // seed must begin a line there.
  EXPECT_NE(both.out.find("\n4   ", summary), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("\n5   ", summary), std::string::npos) << both.out;
}
