/*
 * Turns the argument list into a ParseResult: either filled LaunchOptions or an exit code with the
 * text to print. CLI11 does the syntax and the checks on single values, writing partly into the
 * options and partly into local strings and numbers. Checks that CLI11 was not given follow, such
 * as options that need the window, and only then are most of the locals copied over. A sim command
 * branches off before the game's own checks and returns with just its options set. The options may
 * be half filled after an error, so exitCode has to be looked at first.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// A number of 0 or more; the message says what was wrong and what is taken (CLI11's own range
// check would print its maximum, a double's, in 309 digits).
CLI::Validator NonNegative(std::string expected, bool whole, double max = HUGE_VAL) {
  // An empty string from the validator means the text is accepted; anything else is the error
  // message. An infinite max stands for no upper limit, and it is tested before the cast for the
  // help text because infinity has no long long value.
  return CLI::Validator(
      [expected, whole, max](std::string& text) -> std::string {
        const char* begin = text.c_str();
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a value left
        // from an earlier call would reject a good number.
        errno = 0;
        const double v = std::strtod(begin, &end);
        // Requiring the end of the text refuses "5s", end != begin refuses text with no number in
        // it, and isfinite refuses "nan" and "inf", which strtod reads as numbers.
        const bool number = end != begin && *end == '\0' && errno == 0 && std::isfinite(v);
        if (number && v >= 0 && v <= max && (!whole || v == std::floor(v))) return {};
        return "expected " + expected + ", got \"" + text + "\"";
      },
      std::isfinite(max) ? "0 to " + std::to_string(static_cast<long long>(max)) : ">= 0");
}

// Shared by both --window errors, so that they state the same limits: widths 180 to 8192, heights
// 320 to 8192.
std::string WindowSizes() {
  return "WIDTHxHEIGHT with the width from " + std::to_string(MIN_WINDOW_WIDTH) + " to " +
         std::to_string(MAX_WINDOW_SIDE) + " and the height from " + std::to_string(MIN_WINDOW_HEIGHT) + " to " +
         std::to_string(MAX_WINDOW_SIDE) + " pixels, such as 540x960";
}

}  // namespace

// Splits at commas and reads each piece as one seed or an inclusive range. Seeds gather in a local
// list that replaces the caller's only after the last piece has passed. For example, "1-3,7" gives
// 1, 2, 3, 7.
bool ParseSeedList(const std::string& text, std::vector<std::uint64_t>& seeds) {
  std::vector<std::uint64_t> out;
  auto number = [](const std::string& t, std::uint64_t& v) {
    // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit, so stoull cannot
    // throw. Accepting digits only also refuses the signs and leading spaces stoull would take.
    if (t.empty() || t.size() > 19 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stoull(t);
    return true;
  };
  std::size_t start = 0;
  // With <= the empty piece after a trailing comma is still visited and refused: "3," has size 2
  // and start becomes 2. An empty text fails the same way. After the last piece comma equals the
  // size, so start passes it and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, comma - start);
    // Only the first dash splits, so "1-2-3" leaves "2-3" as the upper end, which the digit check
    // refuses. "-5" fails on its empty lower end.
    const std::size_t dash = piece.find('-');
    std::uint64_t a = 0, b = 0;
    if (dash == std::string::npos) {
      if (!number(piece, a)) return false;
      b = a;
    } else if (!number(piece.substr(0, dash), a) || !number(piece.substr(dash + 1), b) || b < a) {
      return false;
    }
    // Refuses an oversized range before walking it. b is at least a here, so the subtraction
    // cannot wrap; 1-1000 differs by 999 and passes, 0-1000 differs by 1000 and does not.
    if (b - a >= SimOptions::MAX_SEEDS) return false;
    // The exit test comes after the push, so both ends are included and a single seed, where b
    // equals a, runs once. The size limit counts seeds across all pieces and also bounds the
    // linear search for duplicates.
    for (std::uint64_t v = a;; ++v) {
      if (out.size() == SimOptions::MAX_SEEDS || std::find(out.begin(), out.end(), v) != out.end()) return false;
      out.push_back(v);
      if (v == b) break;
    }
    start = comma + 1;
  }
  seeds = std::move(out);
  return true;
}

// Splits at the first x: "540x960" gives "540" and "960". A second x stays in the height's text
// and fails the digit check.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto number = [](const std::string& digits, int& out) {
    // Five digits are at most 99999, which stoi can always hold; the range test below does the
    // real limiting.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(digits);
    return out >= MIN_WINDOW_SIDE && out <= MAX_WINDOW_SIDE;
  };
  // Locals keep the caller's width unchanged when only the height is bad.
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& version) {
  ParseResult result;
  LaunchOptions& o = result.options;
  CLI::App cli{
      "Caboose Siege: a train rides through a zombie-infested map while the guns on its wagons fire by\n"
      "themselves; spend gold to buy wagons, merge equal wagons and raise your bonuses.\n"};
  cli.name("caboose-siege");
  cli.footer(
      "In the window: click the four cards above the tab bar to buy a wagon, merge two equal wagons or\n"
      "raise the attack and gold bonuses; click the wagon counter for the wagon limit offer. Of the\n"
      "bottom tabs only Upgrade opens so far (the others say \"Coming Soon\"). F12 opens the developer\n"
      "options page.");
  cli.set_version_flag("--version", "caboose-siege " + version);
  std::string dataDir, config;
  cli.add_option("--data-dir", dataDir,
                 "Folder for player data (default: $XDG_DATA_HOME/caboose-siege, ~/.local/share/caboose-siege)")
      ->type_name("DIR");
  cli.add_option("--config", config,
                 "Settings file (default: $XDG_CONFIG_HOME/caboose-siege/settings.json); must exist when given")
      ->type_name("FILE");
  std::string assets;
  cli.add_option("--assets", assets,
                 "Folder of the game's assets (default: beside the installed binary, else the source tree's)")
      ->type_name("DIR");
  cli.add_flag("--headless", o.headless, "Run the game without a window, as fast as it can");
  cli.add_option("--seconds", o.seconds,
                 "Seconds to run, then quit: game time with --headless, real time in the window (0 = until closed)")
      ->type_name("S")
      ->check(NonNegative("a number of seconds, 0 or more (0 runs until the game is closed)", false));
  std::string window;
  cli.add_option("--window", window, "Size of the game window in pixels (default 540x960)")->type_name("WxH");
  std::string screenshot;
  cli.add_option("--screenshot", screenshot, "Write the window's last frame to FILE as PNG when the game quits")
      ->type_name("FILE");
  std::uint64_t seed = 0;
  // Unchecked, a negative seed would wrap round to a huge one without a word.
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's random generator (default: fixed)")
                      ->type_name("N")
                      ->check(NonNegative("a whole number, 0 or more", true));
  cli.add_option("--speed", o.speed, "Game speed for testing: the game runs X times as fast (default 1)")
      ->type_name("X")
      ->check(CLI::Range(MIN_SPEED, MAX_SPEED));
  // 0 means uncapped, so here too the option's presence, not its value, decides whether the
  // setting is overridden.
  int maxFps = 0;
  auto* maxFpsOpt =
      cli.add_option("--max-fps", maxFps,
                     "Frame-rate cap of the window where vsync does not pace it (default: the max_fps setting, "
                     "60; 0 = uncapped, to measure the renderer)")
          ->type_name("N")
          ->check(NonNegative("a whole number of frames per second from 0 (uncapped) to " + std::to_string(MAX_FPS),
                              true, MAX_FPS));
  // The testers' scripted clicks and screenshots (README, Testing); not for players.
  std::string script;
  // An empty group name keeps the option out of the help text while it still parses.
  cli.add_option("--script", script)->group("");
  // The render benchmark's measurements (bench/render_bench.sh); not for players.
  std::string frameLog;
  cli.add_option("--frame-log", frameLog)->group("");

  // The designers' balance tool; it takes only its own options.
  SimOptions sim;
  auto* simCmd = cli.add_subcommand("sim", "Balance simulator: play the campaign headless with an automatic player");
  simCmd->footer(
      "Plays the real game in memory (the player's data is not touched) and prints one row per battle: level,\n"
      "result, battle time, kills, gold earned and spent, wagon levels, whether the boss fell; then the totals\n"
      "and, on the last two lines, the wall time and the speed. Exit status 3 when a battle got stuck or a\n"
      "level was lost too often, 1 when the data cannot be used.");
  simCmd->add_option("--levels", sim.levels, "Campaign levels to win (default " +
                                                 std::to_string(SimOptions::DEFAULT_LEVELS) + ")")
      ->type_name("N")
      ->check(CLI::Range(1, SimOptions::MAX_LEVELS));
  std::uint64_t simSeed = 0;
  auto* simSeedOpt = simCmd->add_option("--seed", simSeed, "Seed of the game's random generator (default: fixed)")
                         ->type_name("S")
                         ->check(NonNegative("a whole number, 0 or more", true));
  std::string simFormat = "table";
  simCmd->add_option("--format", simFormat, "Output: a text table or one JSON document (default table)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"table", "json"}));
  std::string simAssets;
  simCmd->add_option("--assets", simAssets, "Folder of the game's assets (default: as for the game)")->type_name("DIR");
  std::string simSeeds;
  // Giving both --seed and --seeds is a parse error raised by CLI11, so the code below never has
  // to choose between them.
  auto* simSeedsOpt =
      simCmd->add_option("--seeds", simSeeds, "One campaign per seed (\"1-6\" or \"3,5,9\"): a table each, then a summary")
          ->type_name("LIST")
          ->excludes(simSeedOpt);
  simCmd->add_option("--jobs", sim.jobs, "Campaigns played at once with --seeds, each in its own process (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, SimOptions::MAX_JOBS));

  // CLI11 takes a vector of arguments from the back, so they go in reversed: "--seed", "5" is
  // passed as "5", "--seed". The program name must not be among them.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.exitCode = 0;
    result.output = "caboose-siege " + version + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = EXIT_USAGE;
    result.output = std::string("caboose-siege: ") + e.what() + "\nRun with --help for more information.\n";
    return result;
  }
  auto usage = [&](const std::string& message) {
    result.exitCode = EXIT_USAGE;
    result.output = "caboose-siege: " + message + "\nRun with --help for more information.\n";
    return result;
  };
  // An option given with an empty text (an unset shell variable) would silently fall back to its
  // default: for --data-dir, the player's real saves.
  const std::pair<const CLI::App*, std::pair<const char*, const std::string*>> textOptions[] = {
      {&cli, {"--data-dir", &dataDir}},     {&cli, {"--config", &config}},         {&cli, {"--assets", &assets}},
      {&cli, {"--window", &window}},        {&cli, {"--screenshot", &screenshot}}, {&cli, {"--script", &script}},
      {&cli, {"--frame-log", &frameLog}},   {simCmd, {"--assets", &simAssets}},    {simCmd, {"--seeds", &simSeeds}}};
  // Each option is looked up in its own app because --assets exists in both. get_option throws for
  // an unknown name, so these names must match the registrations above. Later code reads an empty
  // string as "not given", which holds only once this loop has passed.
  for (const auto& [app, option] : textOptions) {
    if (app->get_option(option.first)->count() > 0 && option.second->empty()) {
      return usage(std::string(option.first) + ": expected a value, got an empty text");
    }
  }
  if (*simCmd) {
    // The game's own options mean nothing to a balance run; silently ignoring one would mislead.
    for (const CLI::Option* opt : cli.get_options()) {
      // --help and --version are options of cli too, but they have already left through the
      // handlers above.
      if (opt->count() > 0) {
        return usage("sim takes only its own options (see caboose-siege sim --help), not " + opt->get_name());
      }
    }
    // Left unset without --seed, so that the default stays distinguishable from a given 0.
    if (*simSeedOpt) sim.seed = simSeed;
    if (*simSeedsOpt && !ParseSeedList(simSeeds, sim.seeds)) {
      return usage("--seeds: expected seeds or ranges such as 1-6 or 3,5,9 (each seed once, at most " +
                   std::to_string(SimOptions::MAX_SEEDS) + "), got \"" + simSeeds + "\"");
    }
    if (sim.jobs > 1 && sim.seeds.empty()) return usage("--jobs needs --seeds: one campaign has nothing to share");
    sim.format = simFormat == "json" ? SimFormat::Json : SimFormat::Table;
    sim.assetsDir = simAssets;
    // Setting sim is what makes RunApplication run the simulator instead of the game.
    o.sim = sim;
    return result;
  }
  if (!window.empty()) {
    if (o.headless) return usage("--window needs the window (not --headless)");
    int w = 0, h = 0;
    if (!ParseWindowSize(window, w, h))
      return usage("--window: expected " + WindowSizes() + ", got \"" + window + "\"");
    // The window cannot be made smaller than this; opening it larger without a word would mislead.
    if (w < MIN_WINDOW_WIDTH || h < MIN_WINDOW_HEIGHT) {
      return usage("--window: " + window + " is smaller than the game's smallest window, " +
                   std::to_string(MIN_WINDOW_WIDTH) + "x" + std::to_string(MIN_WINDOW_HEIGHT) + "; expected " +
                   WindowSizes());
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (*maxFpsOpt) {
    if (o.headless) return usage("--max-fps needs the window (not --headless, which runs as fast as it can)");
    o.maxFps = maxFps;
  }
  if (!screenshot.empty() && o.headless) return usage("--screenshot needs the window (not --headless)");
  if (!frameLog.empty() && o.headless) return usage("--frame-log needs the window (not --headless)");
  o.frameLog = frameLog;
  o.screenshot = screenshot;
  o.dataDir = dataDir;
  o.configFile = config;
  // A given but empty --config was refused earlier, so non-empty text is the same as given.
  o.configGiven = !config.empty();
  o.assetsDir = assets;
  // The range checks let "nan" through: NaN seconds would never end a run, a NaN time scale would
  // stop game time for good.
  if (!std::isfinite(o.speed)) return usage("--speed: expected a number from 0.05 to 20");
  if (!std::isfinite(o.seconds)) return usage("--seconds: expected a number of seconds, 0 or more");
  o.script = script;
  if (*seedOpt) o.seed = seed;
  return result;
}

}  // namespace app
