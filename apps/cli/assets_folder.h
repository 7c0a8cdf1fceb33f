#pragma once
// The first check of an assets folder named on the command line: before its files are read one by
// one (and every missing one listed), a folder that is missing, not a folder or empty is said to be
// so, once.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Null when the folder exists and holds something; otherwise what is wrong with it and what the
// game takes instead, in one line (`option` names where it came from, "--assets").
std::optional<std::string> CheckAssetsFolder(const std::filesystem::path& folder, const std::string& option,
                                             const std::filesystem::path& gameAssets);

}  // namespace app
