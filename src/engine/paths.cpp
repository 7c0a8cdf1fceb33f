/*
 * Builds the default places for player data and settings from the environment, and names the
 * entries inside a given data directory. The functions only compose paths; none of them creates a
 * file or directory.
 */
#include "engine/paths.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* APP_DIR = "caboose-siege";

// An unset or empty HOME falls back to the working directory, so the fallback is not resolved
// against an empty path.
std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return (home && *home) ? std::filesystem::path(home) : std::filesystem::current_path();
}

// XDG says a relative value is invalid and must be ignored.
std::filesystem::path XdgDir(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v && *v && std::filesystem::path(v).is_absolute()) return v;
  return Home() / fallback;
}
}  // namespace

std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share") / APP_DIR; }

std::filesystem::path DefaultSettingsFile() {
  return XdgDir("XDG_CONFIG_HOME", ".config") / APP_DIR / "settings.json";
}

std::filesystem::path PrefsFileIn(const std::filesystem::path& dataDir) { return dataDir / "prefs.sqlite3"; }

std::filesystem::path AnalyticsDirIn(const std::filesystem::path& dataDir) { return dataDir / "analytics"; }

}  // namespace engine
