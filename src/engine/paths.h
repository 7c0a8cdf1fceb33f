#pragma once
// Where the game keeps player data and settings: the XDG base directories, overridable from the
// command line.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/caboose-siege, default ~/.local/share/caboose-siege.
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/caboose-siege/settings.json, default ~/.config/caboose-siege/settings.json.
std::filesystem::path DefaultSettingsFile();
// The preference store inside a data directory.
std::filesystem::path PrefsFileIn(const std::filesystem::path& dataDir);
// The analytics records and their outbox inside a data directory.
std::filesystem::path AnalyticsDirIn(const std::filesystem::path& dataDir);

}  // namespace engine
