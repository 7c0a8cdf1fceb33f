#pragma once
// Everything start-up reads from the assets folder before a window opens: the tuning assets and
// the remote keys with their defaults. Either all of it or the list of every problem found.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/remote_config/remote_config_data.h"

class GameDataSet;

namespace app {

struct StartupData {
  std::shared_ptr<GameDataSet> data;
  std::optional<Kestrel::RemoteConfig::RemoteConfigData> remoteConfigData;
  // One line per problem: the file, the JSON path and what was expected there.
  std::vector<std::string> errors;

  bool Ok() const { return errors.empty(); }
};

StartupData LoadStartupData(const std::filesystem::path& assetsDir);

}  // namespace app
