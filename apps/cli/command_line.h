#pragma once
// The command line of the game binary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/time_scale.h"

namespace app {

// `caboose-siege sim`: the balance simulator's options.
enum class SimFormat { Table, Json };

struct SimOptions {
  static constexpr int DEFAULT_LEVELS = 10;
  static constexpr int MAX_LEVELS = 100000;
  static constexpr int MAX_JOBS = 64;
  static constexpr std::size_t MAX_SEEDS = 1000;

  int levels = DEFAULT_LEVELS;            // --levels N: campaign levels to win
  std::optional<std::uint64_t> seed;      // --seed S
  std::vector<std::uint64_t> seeds;       // --seeds LIST: one campaign per seed, in this order
  int jobs = 1;                           // --jobs N: campaigns played at once, each in a process
  SimFormat format = SimFormat::Table;    // --format table|json
  std::filesystem::path assetsDir;        // --assets DIR; empty: as for the game
};

struct LaunchOptions {
  std::filesystem::path dataDir;       // empty: the XDG default
  std::filesystem::path configFile;    // empty: the XDG default
  bool configGiven = false;
  std::filesystem::path assetsDir;     // --assets DIR; empty: beside the installed binary, else the source tree's
  bool headless = false;
  double seconds = 0;                  // headless: game seconds; window: real seconds; 0 = until quit
  int windowWidth = 540;               // --window WxH
  int windowHeight = 960;
  std::filesystem::path screenshot;    // --screenshot FILE: the window's last frame as PNG
  std::optional<std::uint64_t> seed;
  double speed = 1;                    // --speed X: the engine's tester speed
  std::optional<int> maxFps;           // --max-fps N: the frame-rate cap; unset: the max_fps setting
  std::filesystem::path script;        // hidden --script FILE: a tester's timed actions
  std::filesystem::path frameLog;      // hidden --frame-log FILE: each frame's time, vsync off (render benchmark)
  std::optional<SimOptions> sim;       // set when the sim subcommand was given
};

struct ParseResult {
  // Set when the program should end at once with this status (help, version, a usage error).
  std::optional<int> exitCode;
  std::string output;  // what to print before ending (stdout for 0, stderr otherwise)
  LaunchOptions options;
};

constexpr int EXIT_USAGE = 2;
constexpr int MIN_WINDOW_SIDE = 100;
constexpr int MAX_WINDOW_SIDE = 8192;
// The smallest window the game opens (a quarter of its 720x1280 portrait layout).
constexpr int MIN_WINDOW_WIDTH = 180;
constexpr int MIN_WINDOW_HEIGHT = 320;
constexpr int MAX_FPS = 1000;
constexpr double MIN_SPEED = engine::TimeScale::MIN_TESTER_SPEED;
constexpr double MAX_SPEED = engine::TimeScale::MAX_TESTER_SPEED;

// "3,5,9", "1-6" or a mix ("1-3,7"); false, with the output untouched, for anything else, a
// descending range, a repeated seed or more than SimOptions::MAX_SEEDS seeds.
bool ParseSeedList(const std::string& text, std::vector<std::uint64_t>& seeds);

// "540x960" (or "540X960"); false, with the outputs untouched, for anything else or a side out of
// MIN_WINDOW_SIDE..MAX_WINDOW_SIDE. The window's own minimum is checked by ParseCommandLine.
bool ParseWindowSize(const std::string& text, int& width, int& height);

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& version);

}  // namespace app
