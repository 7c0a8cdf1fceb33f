#pragma once
// The command line of the game binary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct LaunchOptions {
  std::filesystem::path dataDir;       // empty: the XDG default
  std::filesystem::path configFile;    // empty: the XDG default
  bool configGiven = false;
  bool headless = false;
  double seconds = 0;                  // headless: game seconds to run; 0 = until interrupted
  std::optional<std::uint64_t> seed;
};

struct ParseResult {
  // Set when the program should end at once with this status (help, version, a usage error).
  std::optional<int> exitCode;
  std::string output;  // what to print before ending (stdout for 0, stderr otherwise)
  LaunchOptions options;
};

constexpr int EXIT_USAGE = 2;

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& version);

}  // namespace app
