/*
 * Classifies the folder by a chain of filesystem probes; the first one that fails becomes the
 * single reported problem, and passing them all returns nullopt. Errors come back through an
 * error_code.
 */
#include "cli/assets_folder.h"

#include <system_error>

namespace app {

std::optional<std::string> CheckAssetsFolder(const std::filesystem::path& folder, const std::string& option,
                                             const std::filesystem::path& gameAssets) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  std::string problem;
  if (!std::filesystem::exists(status)) {
    problem = "does not exist";
  } else if (!std::filesystem::is_directory(status)) {
    // An iterator that fails to open also equals the end iterator, so ec is what tells an
    // unreadable folder from an empty one.
    problem = "is not a folder";
  } else if (std::filesystem::directory_iterator(folder, ec) == std::filesystem::directory_iterator()) {
    problem = ec ? "cannot be read (" + ec.message() + ")" : "is empty";
  } else {
    return std::nullopt;
  }
  return option + ": the assets folder " + folder.string() + " " + problem +
         "; expected a folder holding the game's data/, maps/, units/, models/, art/ and sounds/ (the game's own is " +
         gameAssets.string() + ")";
}

}  // namespace app
